#pragma once

// The base of the program's number and date boxes: a
// single-line edit that drops the typed characters its kind refuses (or says
// why, where losing the key would change what the rest of the text means),
// checks its text when the focus leaves and when Return is pressed in it,
// and announces every change of its text. Each kind reads a text in one
// function, which gives its value or why it is refused: the key filter asks
// it about the character just typed, and the check at the focus's leaving,
// at Return and at the owner's reading of the value asks it about the whole
// text. A refused text keeps the window's action from running on the value
// that replaced it before its box is up: Return does not reach the default
// button, and the click of a button that took the focus is held unless the
// window marked the button as one that only closes it (ClosingButton.h);
// the next click acts.

#include <QLineEdit>

#include <string>

class CValidatingEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CValidatingEdit(QWidget* parent = nullptr);

signals:
    // Every change of the text, typed or set by the program (a kind may keep
    // back its own changes).
    void changed();

protected:
    // What the kind's reading says of a character just typed.
    struct SKeyReading
    {
        bool taken = true;
        // For a refused character whose loss would change what the rest of
        // the text means (a decimal comma: 22,5 would read 225), the
        // sentences of the box that says so; empty for a character that is
        // dropped without a word.
        QString told;
    };
    // The kind's reading of the text the typed character makes, the
    // character at index at (the selection it replaces left out). A text
    // on its way to a value ("-", "1.") takes the key. Keys that type
    // nothing (navigation, Tab, Enter, Backspace, Delete, shortcut chords)
    // are never asked about.
    virtual SKeyReading ReadKey(const QString& text, int at) const = 0;
    // The sentence of a number's minus typed after its start: dropped, it
    // would join the digits on either side (10-5 into 105).
    static QString MinusAfterStartText();
    // The check of the text when the focus leaves, when Return is pressed in
    // the box and when a kind's owner asks for the value; false when the
    // text was refused and replaced.
    virtual bool CheckText() = 0;
    // Called at every change of the text; announces it unless kept back.
    virtual void OnTextChanged();

    // The check replaced a text the field refuses: a beep and, when the user
    // typed the text (the field's modified flag, read before the check
    // changed the text) and the field is still shown, once the focus has moved on and any mouse button is up,
    // one box that says what the field takes and what it holds now, the
    // value its owner uses (or that it is empty). The rule is a sentence
    // ("Enter a whole number from 1 to 10."); empty for none.
    void TellReplaced(bool typedByUser, const QString& typed, const QString& rule);
    // The check run when the owner asks for the value, which it then uses.
    void CheckForOwner();
    // The rules in the words the grids use.
    static QString WholeNumberRule(int minimum, int maximum);
    static QString NumberRule(double minimum, double maximum);

    // While false, changes of the text are not announced.
    void SetNotify(bool notify) { m_notify = notify; }
    bool GetNotify() const { return m_notify; }

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Return and Enter check the text before the window's default button
    // reads it; a refused text keeps the key, so the button is not pressed.
    bool CheckBeforeReturn(QKeyEvent& event);

    bool m_notify = true;
    bool m_ownerReading = false;
};

// The text as UTF-8, for the core's readers.
std::string ToUtf8(const QString& text);

// The value printed with a printf-style format (without the C locale); with
// the fallback format when the format does not suit the value.
QString FormatNumber(const char* format, const char* fallback, double value);
QString FormatNumber(const char* format, const char* fallback, int value);
