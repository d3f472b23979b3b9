#pragma once

// The end of a modal dialog whose close failed part way. Qt marks a widget
// hidden before it takes it off the screen: when what follows fails (memory
// running out in the hide's events, the focus change, the window's
// release), the dialog stays on the screen marked hidden, and every later
// hide, and so its OK, Cancel and close box, does nothing: a modal dialog
// that nothing closes. And a dialog whose OK stored its choices and then
// failed to close must end as OK, or its Cancel would seem to cancel what
// the project already holds.

class QDialog;

class CDialogEnd
{
public:
    // A dialog left on the screen by a failed close can be closed again.
    // Never throws.
    static void UndoFailedClose(QDialog& dialog) noexcept;
    // The dialog ends as OK (its choices are stored): a close that failed is
    // done again, under the command guard. Never throws.
    static void EndAccepted(QDialog& dialog) noexcept;
};
