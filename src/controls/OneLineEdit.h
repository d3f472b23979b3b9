#pragma once

// A one-line field of a name or a place (a pooling group's name, a
// station's name and location): a line break or tab typed, pasted or
// dropped into it shows at once as the one blank the stored text will hold
// (OneLineText), the caret staying after what was put in; the edit counts
// as modified (QLineEdit::isModified) after every edit of the user's.

class QLineEdit;

void SetUpOneLineEdit(QLineEdit& edit);
