#pragma once

// What the window bases need of the program's main window, which implements
// this interface and registers itself while it exists.

class QMdiArea;
class QMdiSubWindow;
struct CCommandState;

class CIMainFrame
{
public:
    virtual ~CIMainFrame() = default;

    // The main window's own handling of a command (its table only, not the
    // active child's): the state, and running it. True when it was handled
    // (it ran, or it failed and the failure was told).
    virtual CCommandState GetOwnCommandState(int id) const = 0;
    virtual bool ExecuteOwnCommand(int id) = 0;
    // A child frame was activated (activated true) or deactivated.
    virtual void OnChildActivate(bool activated, QMdiSubWindow* activatedWindow, QMdiSubWindow* deactivatedWindow) = 0;
    virtual QMdiArea* GetMdiArea() const = 0;
};

// The registered main window; null when there is none.
CIMainFrame* GetMainFrameLink();
// Registers the main window (null: none); returns the one before.
CIMainFrame* SetMainFrameLink(CIMainFrame* frame);
