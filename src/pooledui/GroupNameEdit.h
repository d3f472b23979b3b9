#pragma once

// The edit of a pooling group's name, the same in every dialog that names a
// group (a new group, a rename): it takes at most kGroupNameLimit characters
// and shows a pasted line break or tab as the one blank the name will hold.
// The group's name setter applies the same rule to what is stored.

class QLineEdit;

void SetUpGroupNameEdit(QLineEdit& edit);
