#include "controls/DialogEnd.h"

#include "controls/CommandGuard.h"

#include <QDialog>

void CDialogEnd::UndoFailedClose(QDialog& dialog) noexcept
{
    // Shown and marked hidden at once only after a hide that did not finish.
    if (dialog.isVisible() && dialog.isHidden())
        dialog.setAttribute(Qt::WA_WState_Hidden, false);
}

void CDialogEnd::EndAccepted(QDialog& dialog) noexcept
{
    UndoFailedClose(dialog);
    if (!dialog.isVisible() && dialog.result() == QDialog::Accepted)
        return;
    CCommandGuard::Run(&dialog, [&dialog] { dialog.QDialog::done(QDialog::Accepted); });
    UndoFailedClose(dialog);
}
