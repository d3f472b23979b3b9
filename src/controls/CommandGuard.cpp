#include "controls/CommandGuard.h"

#include "controls/UiHooks.h"
#include "stations/IMessageService.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <new>

std::string_view CCommandGuard::DescribeCurrentException(std::string& storage, std::string_view outOfMemory) noexcept
{
    // The reason is copied only once the exception is caught: when memory
    // ran out the text is a constant, and a copy that fails falls back to
    // one.
    std::string_view text;
    try
    {
        throw;
    }
    catch (const std::bad_alloc&)
    {
        text = outOfMemory;
    }
    catch (const std::exception& error)
    {
        try
        {
            storage = error.what();
            text = storage;
        }
        catch (...)
        {
            text = outOfMemory;
        }
    }
    catch (...)
    {
        text = kStoppedMessage;
    }
    return text.empty() ? std::string_view(kStoppedMessage) : text;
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
