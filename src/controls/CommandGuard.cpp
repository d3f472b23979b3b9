#include "controls/CommandGuard.h"

#include "controls/UiHooks.h"
#include "stations/IMessageService.h"
#include "text/ExceptionText.h"

#include <QApplication>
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
    CUiMessageBoxCall untold;
    if (CUiHooks::TakeUntoldMessageBox(untold))
    {
        ShowKeptBox(untold, parent);
        return;
    }
    std::string storage;
    ShowFailure(parent, DescribeCurrentException(storage, outOfMemory));
}
