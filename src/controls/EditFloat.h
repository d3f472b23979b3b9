#pragma once

// A box for a decimal number: digits, one "." and a "-" at the start. The
// number is read when the focus leaves, at Return and when the owner asks
// for it, and held to the range, if one is set; a text that is no number
// leaves the value as it was, and an empty box (no value, read as 0) empty.
// A comma is refused with a box, never dropped: "22,5" must not become 225,
// and a comma cannot be told apart from a thousands separator ("1,250").

#include "controls/ValidatingEdit.h"

#include <string>

class CEditFloat : public CValidatingEdit
{
    Q_OBJECT

public:
    explicit CEditFloat(QWidget* parent = nullptr);

    // Store the value and show it in the format (printf style, "%.3f"), else
    // the display format.
    void SetValue(double value, const char* format = nullptr);
    void SetValueFloat(float value, const char* format = nullptr);
    // The text becomes the value in the given format for this call, else the
    // stored display format, else "%lf".
    virtual void UpdateText(const char* format = nullptr);
    // The display format of later texts.
    void SetFormat(const char* format);
    // The smaller number becomes the minimum, the larger the maximum; equal
    // numbers turn the range check off.
    void SetRange(double a, double b);
    // Checks the current text first (with its beeps and corrections).
    double GetValue();

protected:
    // The value in the format, the display format or "%lf".
    QString FormatValue(const char* format) const;
    SKeyReading ReadKey(const QString& text, int at) const override;
    bool CheckText() override;
    void OnTextChanged() override;

private:
    enum class EReading
    {
        Empty,    // no text: no value, read as 0
        Number,   // a number within the range
        Held,     // a number outside the range: the value is the limit
        NoNumber  // no number: the value stays
    };
    struct SReading
    {
        EReading kind = EReading::Empty;
        double value = 0.0;
        // What the box says of a refused text or key; empty for a key
        // dropped without a word.
        QString told;
    };
    // The one reading of a text: with typedAt, of the character just typed
    // at that index in it (a refused one is NoNumber); without, of the
    // whole text.
    SReading Read(const QString& text, int typedAt = -1) const;
    double Held(double value) const;
    QString Rule() const;

    double m_value = 0.0;
    // The box was empty before the edit (the program's last text, or the
    // text the last check accepted): a refused text leaves the box empty
    // rather than show a value never seen.
    bool m_emptyBefore = true;
    double m_maximum = 0.0;
    double m_minimum = 0.0;
    std::string m_format;
};

// The same box whose own changes of its text are not announced, so that
// only the user's typing reaches the owner's change handlers.
class CEditFloatNoNotify : public CEditFloat
{
    Q_OBJECT

public:
    explicit CEditFloatNoNotify(QWidget* parent = nullptr) : CEditFloat(parent) {}

    void UpdateText(const char* format = nullptr) override;
    // Shows the text unless it is shown already; without announcing it.
    void SetText(const QString& text);
};
