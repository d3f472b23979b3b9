#pragma once

// The buttons that only close their window and take nothing from it
// (Cancel, Close, an edit panel's Cancel), as a window tells them to its
// fields, and the holding of any other button's click after a field has
// refused the text the user left.
//
// A field that replaces a refused text (a number box, a grid cell) as the
// user clicks a button of its window would let the button act on the value
// that replaced the text before the box that tells it is up: the click on
// OK, Next or Apply is held, and the next click acts. A click on a button
// that only closes is never held: nothing of the field is used.

class QAbstractButton;
class QWidget;

// The window marks each plain button that only closes it. The reject
// button of a QDialogButtonBox and a wizard's Cancel need no mark: their
// role says it.
void MarkClosingButton(QAbstractButton& button);
bool IsClosingButton(const QAbstractButton& button);

// Called by a field of the window as it refuses a text the user left by a
// click: when the focus has gone to a push button of the same window that
// does not only close it, the press on its way to that button is eaten, and
// the button acts at the next click.
void HoldClickAfterRefusal(const QWidget& field);
