#pragma once

// Keeps the start of a line edit's text in sight when the program sets the
// text: a field narrower than its text shows its first characters (a
// station number " 90001" as " 900", never "001"), as edit controls do on
// the desktop. Installed on the application, it watches every line edit as
// it is first shown. The cursor that the user's keys and mouse move stays
// where they leave it, and so does the cursor of an editable field with the
// focus (the user is typing there) and any selection. An editable field
// that the keyboard or the program gives the focus takes the cursor to the
// end of its text, where typing goes on. The line edits of spin and date
// boxes, which keep their own cursor, are left alone.

#include <QObject>

class QLineEdit;

class CFieldStartFilter : public QObject
{
    Q_OBJECT

public:
    explicit CFieldStartFilter(QObject* parent = nullptr);

    // Shows the start of the field's text whenever the program sets the
    // text or moves the cursor while the field is read-only or has no
    // focus, and at once. Watching a field twice changes nothing.
    static void Watch(QLineEdit& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
