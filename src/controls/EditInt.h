#pragma once

// A box for a whole number: digits and a "-" at the start. The value follows
// every change of an integer text; leaving the box restores the last good
// value for any other text and holds the value to the range, if one is set.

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
    int GetValue() const { return m_value; }

protected:
    bool AcceptsCharacter(QChar character, int caret) const override;
    void CheckText() override;
    void OnTextChanged() override;

private:
    int m_value = 0;
    int m_maximum = 0;
    int m_minimum = 0;
};
