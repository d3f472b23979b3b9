#pragma once

// The catch around a command's work. Qt's event loop must never meet an
// exception: whatever a menu command, a button or an edit of a record page
// throws (memory running out, a thread that cannot be started, any other
// failure) ends the command, not the program, and the user is told in one
// warning box; the project stays open. Every message box goes through the UI
// hooks, so tests answer it.

#include <functional>
#include <string_view>

class QWidget;

class CCommandGuard
{
public:
    // The box's text when memory ran out, unless the command gives its own.
    static constexpr char kOutOfMemoryMessage[] = "There was not enough memory to finish the command.";
    // The box's text for a thrown object that is no std::exception.
    static constexpr char kStoppedMessage[] = "The command stopped before it finished.";

    // Runs the work. True when it ended normally; false when it threw, after
    // one warning box over parent: outOfMemory for std::bad_alloc, the
    // exception's own text for any other std::exception (std::system_error
    // included), kStoppedMessage for anything else. Nothing escapes, not even
    // a failure to show the box.
    static bool Run(QWidget* parent, const std::function<void()>& work,
                    std::string_view outOfMemory = kOutOfMemoryMessage) noexcept;
};
