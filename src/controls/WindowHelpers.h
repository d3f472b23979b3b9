#pragma once

// Small helpers over windows and file names that dialogs and pages all over
// the program use. They keep no state.

#include "text/ExtString.h"

#include <initializer_list>

class QLineEdit;
class QString;
class QTextEdit;
class QWidget;

// True when the window's text is empty: the text of an edit, label, button,
// text box or combo box, the title of any other window. Blanks count as
// text. A null window has no text.
bool IsWindowTextEmpty(const QWidget* window);

// The text the user sees of a window: a label's or button's text, a check
// box's, a group box's title, an edit's, text box's or combo box's text, the
// title of any other window. Mnemonic markers ("&") of buttons, group boxes
// and labels with a buddy are left out. Empty for a null window.
QString GetWindowTextString(const QWidget* window);
// The same for the dialog's item: its child whose object name is the id
// ("1156"); empty when the dialog has no such child.
QString GetDlgItemTextString(const QWidget* dialog, int itemId);

// Finds the first occurrence of text in the control without regard to case,
// selects it and lowers it by a quarter of its height (the index part of a
// label such as "QMEDobs"). False, and the control unchanged, when the text
// does not occur.
bool SetRichTextSubscript(QTextEdit& control, const QString& text);

// Sets the whole text of the control in italics (the characters from the
// first to the end); the cursor is left at the start.
void SetRichTextItalic(QTextEdit& control);

// Sets the text of a read-only field and makes the field at least wide
// enough to show all of it.
void SetFieldTextFitted(QLineEdit& field, const QString& text);

// Puts the buttons, in the order given, last in the window's Tab order,
// after every other widget that takes the focus by Tab: a dialog's fields
// come first, then its OK, Cancel and Apply, whatever order the widgets were
// made in. Null buttons are left out.
void PutButtonsLastInTabOrder(QWidget& window, std::initializer_list<QWidget*> buttons);
// Gives the focus to the first widget of the window's Tab order that takes
// it (enabled and shown): a dialog shown opens on its first field, not on
// its default button.
void FocusFirstField(QWidget& window);

// The display title of a file: its name with the extension, without the
// folder ("/a/b/c.d.txml" gives "c.d.txml"). The file is not opened; a path
// that ends in "/" names no file and gives an empty text.
CExtString GetPathFileTitle(const CExtString& path);
