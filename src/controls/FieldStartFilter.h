#pragma once

// Keeps the start of a line edit's text in sight when the program sets the
// text: a field narrower than its text shows its first characters (a
// station number " 90001" as " 900", never "001"), as edit controls do on
// the desktop. Installed on the application, it watches every line edit as
// it is first shown. It moves a cursor only where the program has set the
// text: the cursor that the user's keys and mouse move, or that is moved
// through the accessibility interface, stays where they leave it (a move
// straight to the end of a read-only field, or of one without the focus,
// looks the same as the program's setting the text the field has, and
// shows the start), and so
// does the cursor of an editable field with the focus (the user is typing
// there) and any selection. An editable field whose text the program set
// takes the cursor to the end of its text when the keyboard or the program
// gives it the focus, so that typing goes on after the text; a field the
// user comes back to (a popup such as its context menu closing, a switch
// back from another window) keeps its cursor where the user left it. The
// line edits of spin and date boxes, which keep their own cursor, are left
// alone.

#include <QObject>

class QLineEdit;

class CFieldStartFilter : public QObject
{
    Q_OBJECT

public:
    explicit CFieldStartFilter(QObject* parent = nullptr);

    // Shows the start of the field's text whenever the program sets the
    // text (the text it has, too) while the field is read-only or has no
    // focus, and at once. Watching a field twice changes nothing.
    static void Watch(QLineEdit& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
