#pragma once

// A box for a date, shown in one of the date display styles. Any key may be
// typed, except in the year-only style (digits only); leaving the box reads
// the text as a date, shows it in the display style and holds it between
// 1 January 1000 and 1 January 2099. Return in the box and the owner's
// reading of the date do the same first, so that the date is the one the
// box names.

#include "controls/ValidatingEdit.h"
#include "series/Date.h"

#include <string_view>

class CEditDate : public CValidatingEdit
{
    Q_OBJECT

public:
    explicit CEditDate(QWidget* parent = nullptr);

    // Each sets the display style when style is not 0, then the value; on
    // success the value is shown in the style and 1 returned, otherwise 0
    // with value and text unchanged.
    int SetDate(int dateNumber, int style = 0);  // yyyymmdd
    int SetDate(const CDate& date, int style = 0);
    int SetDate(int year, int month, int day, int style);
    int SetDateText(std::string_view text, int style = 0);
    // A style of 0 keeps the display style.
    void SetFormat(int style);
    // Checks the current text first (with its beeps and corrections).
    CDate GetDate();

protected:
    SKeyReading ReadKey(const QString& text, int at) const override;
    bool CheckText() override;

private:
    enum class EReading
    {
        Blank,   // no text: the date stays
        Date,    // a date within the limits
        Held,    // a date outside the limits: the value is the limit
        NoDate   // no date: the date stays
    };
    struct SReading
    {
        EReading kind = EReading::Blank;
        CDate value;
        QString told;  // what the box says of a refused text
    };
    // The one reading of a text: with typedAt, of the character just typed
    // at that index in it (a refused one is NoDate); without, of the whole
    // text.
    SReading Read(const QString& text, int typedAt = -1) const;

    // Keeps a non-zero style and shows the value in the display style.
    void UseStyle(int style);
    void ShowValue();

    CDate m_value;
    int m_style = CDate::kStyleDayMonthYear;
    CDate m_minimum;
    CDate m_maximum;
};
