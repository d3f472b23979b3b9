#include "controls/CommandGuard.h"

#include "controls/DialogEnd.h"
#include "controls/UiHooks.h"
#include "stations/IMessageService.h"
#include "text/ExceptionText.h"

#include <QApplication>
#include <QDialog>
#include <QString>

std::string_view CCommandGuard::DescribeCurrentException(std::string& storage, std::string_view outOfMemory) noexcept
{
    return ::DescribeCurrentException(storage, outOfMemory, kStoppedMessage);
}

void CCommandGuard::ShowFailure(QWidget* parent, std::string_view text) noexcept
{
    try
    {
        QWidget* const owner = parent != nullptr ? parent : QApplication::activeWindow();
        CUiHooks::MessageBox(owner, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                             QString::fromUtf8(CIMessageService::kCaption), QMessageBox::Warning, QMessageBox::Ok);
    }
    catch (...)
    {
        // Not even the box could be made: the command has still ended and
        // the program goes on.
    }
}

void CCommandGuard::ShowKeptBox(CUiMessageBoxCall& call, QWidget* parent) noexcept
{
    try
    {
        call.parent = parent != nullptr ? parent : QApplication::activeWindow();
        CUiHooks::MessageBox(call);
    }
    catch (...)
    {
        // Not even now: the command has still ended.
    }
}

void CCommandGuard::TellCurrentException(QWidget* parent, std::string_view outOfMemory) noexcept
{
    // The failure may have come from inside a dialog's close (its hide's
    // events): whichever dialog it was, it can be closed again.
    try
    {
        for (QWidget* window : QApplication::topLevelWidgets())
        {
            if (auto* dialog = qobject_cast<QDialog*>(window))
                CDialogEnd::UndoFailedClose(*dialog);
        }
    }
    catch (...)
    {
        // No list of the windows: the box is still shown.
    }
    CUiMessageBoxCall untold;
    if (CUiHooks::TakeUntoldMessageBox(untold))
    {
        ShowKeptBox(untold, parent);
        return;
    }
    std::string storage;
    ShowFailure(parent, DescribeCurrentException(storage, outOfMemory));
}
