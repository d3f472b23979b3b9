#pragma once

// A box for a whole number: digits and a "-" at the start. A comma or a
// point is refused with a box, never dropped ("1,5" must not become 15).
// Leaving the box, Return in it, and the owner's reading of the value
// restore the value held before the edit (set by the program or accepted
// by the last check) for a text that is no whole number, and hold the
// value to the range, if one is set.

#include "controls/ValidatingEdit.h"

class CEditInt : public CValidatingEdit
{
    Q_OBJECT

public:
    explicit CEditInt(QWidget* parent = nullptr);

    // Store the value and show it in the format (printf style), else "%ld".
    void SetValue(int value, const char* format = nullptr);
    // The smaller number becomes the minimum, the larger the maximum; equal
    // numbers turn the range check off.
    void SetRange(int a, int b);
    // Checks the current text first (with its beeps and corrections), so
    // that the value is the one the box names.
    int GetValue();
    // The last whole number typed, unchecked: for change handlers while the
    // user is still typing.
    int GetTypedValue() const { return m_typed; }

protected:
    SKeyReading ReadKey(const QString& text, int at) const override;
    bool CheckText() override;
    void OnTextChanged() override;

private:
    enum class EReading
    {
        Empty,    // no text: the value stays
        Number,   // a whole number within the range
        Held,     // a whole number outside the range: the value is the limit
        NoNumber  // no whole number the box can hold: the value stays
    };
    struct SReading
    {
        EReading kind = EReading::Empty;
        int typed = 0;  // the whole number as typed (Number, Held)
        int value = 0;  // held to the range (Number, Held)
        // What the box says of a refused text or key; empty for a key
        // dropped without a word.
        QString told;
    };
    // The one reading of a text: with typedAt, of the character just typed
    // at that index in it (a refused one is NoNumber); without, of the
    // whole text.
    SReading Read(const QString& text, int typedAt = -1) const;

    // The value set by the program or accepted by the check: what a refused
    // text falls back to.
    int m_value = 0;
    // The last whole number typed, for GetTypedValue.
    int m_typed = 0;
    int m_maximum = 0;
    int m_minimum = 0;
};
