/*
 * Builds the dialogs' shared OK/Cancel row, parented to the dialog and wired to its accept and
 * reject, and shows plain messages through the program's message-box hook.
 */
#include "siteui/SiteDialogHelpers.h"

#include "controls/UiHooks.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

void ShowPlainBox(QWidget* parent, const QString& text)
{
    // Caption, icon and button are fixed; only the text varies.
    CUiHooks::MessageBox(parent, text, QStringLiteral("TARNEL 5"), QMessageBox::NoIcon, QMessageBox::Ok);
}
