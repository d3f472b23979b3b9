#pragma once

// The catch around a command's work, and the one box that tells a failure.
// Qt's event loop must never meet an exception: whatever a menu command, a
// button or an edit of a record page throws (memory running out, a thread
// that cannot be started, any other failure) ends the command, not the
// program, and the user is told in one warning box; the project stays open.
// What escapes every command's own catch is caught below the event handlers
// by the application object (CTarnelApplication::notify), which tells it in
// the same box. Every message box goes through the UI hooks, so tests answer
// it.

#include <string>
#include <string_view>

#include "controls/UiHooks.h"

class QWidget;

class CCommandGuard
{
public:
    // The box's text when memory ran out, unless the command gives its own.
    static constexpr char kOutOfMemoryMessage[] = "There was not enough memory to finish the command.";
    // The box's text for a thrown object that is no std::exception.
    static constexpr char kStoppedMessage[] = "The command stopped before it finished.";

    // Runs the work. True when it ended normally; false when it threw, after
    // one warning box over parent (TellCurrentException). Nothing escapes,
    // not even a failure to show the box. The work is called as it is given:
    // a lambda is not wrapped into anything that allocates, so nothing can
    // fail before the catch is entered.
    template <class Work>
    static bool Run(QWidget* parent, Work&& work, std::string_view outOfMemory = kOutOfMemoryMessage) noexcept
    {
        // A box an earlier command could not show is not this one's.
        CUiHooks::ForgetUntoldMessageBox();
        try
        {
            work();
            return true;
        }
        catch (...)
        {
            TellCurrentException(parent, outOfMemory);
            return false;
        }
    }

    // Only inside a catch block: the box's text for the exception being
    // handled, by the program's one rule (text/ExceptionText.h) with
    // kStoppedMessage for anything that is no std::exception or has an
    // empty text.
    static std::string_view DescribeCurrentException(std::string& storage, std::string_view outOfMemory) noexcept;
    // The one warning box of a failure, over parent (the active window when
    // null). Never throws: a box that cannot be shown is left out.
    static void ShowFailure(QWidget* parent, std::string_view text) noexcept;
    // Only inside a catch block: the box of the exception being handled,
    // after the program's dialogs whose close the failure stopped part way
    // are made closable again (CDialogEnd::UndoFailedClose). When the
    // failure began with a box of the command's own words that could not
    // be made (CUiHooks::TakeUntoldMessageBox), that box is shown instead.
    static void TellCurrentException(QWidget* parent, std::string_view outOfMemory = kOutOfMemoryMessage) noexcept;
    // Shows a box of a command's own words that could not be made when it
    // was asked for, over parent (the active window when null). Never
    // throws: a box that still cannot be shown is left out.
    static void ShowKeptBox(CUiMessageBoxCall& call, QWidget* parent) noexcept;
};
