#pragma once

// Key strokes that a view sees before the normal handling: the application
// passes each key press first to the view of the active child window when
// that view implements this interface (a tab view cycles its tabs on
// Ctrl+Tab and swallows Enter and Escape, for example). A consumed key goes
// no further. A child frame that holds such a view may implement it by
// forwarding to the view.

class QKeyEvent;

class CIKeyRouting
{
public:
    virtual ~CIKeyRouting() = default;

    // True when the key press was handled and must go no further.
    virtual bool PreTranslateKey(QKeyEvent& event) = 0;
};
