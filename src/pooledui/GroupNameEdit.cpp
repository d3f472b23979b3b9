/*
 * Applies the group-name length limit, then the shared one-line edit setup.
 */
#include "pooledui/GroupNameEdit.h"

#include <QLineEdit>

#include "controls/OneLineEdit.h"
#include "pooling/GroupName.h"

void SetUpGroupNameEdit(QLineEdit& edit)
{
    edit.setMaxLength(kGroupNameLimit);
    SetUpOneLineEdit(edit);
}
