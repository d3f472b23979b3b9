#pragma once

// Keeps the start of a line edit's text in sight when the program sets the
// text: a field narrower than its text shows its first characters (a
// station number " 90001" as " 900", never "001"), as edit controls do on
// the desktop. Installed on the application, it watches every line edit as
// it is first shown; a text the user types in an editable field with the
// focus keeps the cursor where the typing leaves it. The line edits of spin
// and date boxes, which keep their own cursor, are left alone.

#include <QObject>

class QLineEdit;

class CFieldStartFilter : public QObject
{
    Q_OBJECT

public:
    explicit CFieldStartFilter(QObject* parent = nullptr);

    // Shows the start of the field's text whenever the text is set while
    // the field is read-only or has no focus, and at once. Watching a field
    // twice changes nothing.
    static void Watch(QLineEdit& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
