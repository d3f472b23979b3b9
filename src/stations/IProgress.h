#pragma once

// Feedback during long work on the user-interface thread: a modeless wait
// notice in front of the other windows and a progress bar in the first pane
// of the main window's status bar. The Qt program implements it with a
// modeless dialog and a QProgressBar; the core calls it only when one is
// given, and tests record the calls.

#include <string_view>

class CIProgress
{
public:
    virtual ~CIProgress() = default;

    // Shows the wait notice with its title and text, brought to the front.
    virtual void ShowWaitNotice(std::string_view title, std::string_view text) = 0;
    virtual void HideWaitNotice() = 0;

    // The progress bar: range 0 to total, one step at a time, then removed.
    virtual void StartProgress(int total) = 0;
    virtual void StepProgress() = 0;
    virtual void EndProgress() = 0;
};
