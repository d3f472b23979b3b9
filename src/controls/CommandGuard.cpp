#include "controls/CommandGuard.h"

#include "controls/UiHooks.h"
#include "stations/IMessageService.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <new>
#include <string>

bool CCommandGuard::Run(QWidget* parent, const std::function<void()>& work, std::string_view outOfMemory) noexcept
{
    // The reason is copied only once the exception is caught: when memory
    // ran out the text is a constant, and a copy that fails falls back to
    // one.
    std::string reason;
    std::string_view text;
    try
    {
        work();
        return true;
    }
    catch (const std::bad_alloc&)
    {
        text = outOfMemory;
    }
    catch (const std::exception& error)
    {
        try
        {
            reason = error.what();
            text = reason;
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
    if (text.empty())
        text = kStoppedMessage;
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
    return false;
}
