// Dates read from text: the date cells of series files, the ISO date-times
// of XML files and the times of day typed by the user.
//
// Input: any bytes, read as one text.

#include "FuzzSupport.h"

#include "series/Date.h"

#include <string>
#include <string_view>

namespace
{

// The date every read starts from: not midnight, so the kept time of day shows.
CDate StartDate()
{
    return CDate(2005, 10, 1, 9, 30, 15);
}

bool SameState(const CDate& a, const CDate& b)
{
    return a.GetPackedDate() == b.GetPackedDate() && a.GetOleDateTime().GetStatus() == b.GetOleDateTime().GetStatus() &&
           a.GetOleDateTime().GetSeconds() == b.GetOleDateTime().GetSeconds();
}

// The packed date and the date-time part name the same calendar day.
bool PartsInStep(const CDate& date)
{
    const CDateTime& value = date.GetOleDateTime();
    return value.IsValid() && date.IsValidDate() && value.GetYear() == date.GetYear() &&
           value.GetMonth() == date.GetMonth() && value.GetDay() == date.GetDay();
}

void CheckSetFromString(std::string_view text)
{
    const CDate before = StartDate();
    CDate date = before;
    const int result = date.SetFromString(text);
    fuzz::Check(result == 0 || result == 1, "SetFromString returns 0 or 1");
    if (result == 0)
    {
        fuzz::Check(SameState(date, before), "a refused text leaves the date unchanged");
        return;
    }
    fuzz::Check(PartsInStep(date), "a date read from text is valid in both parts");

    // The ISO text of the date reads back to the same second.
    CDate again = StartDate();
    fuzz::Check(again.SetFromString(date.FormatIso()) == 1, "the ISO text of a date reads");
    fuzz::Check(SameState(again, date), "the ISO text of a date reads back to it");

    // Every displayed form with day, month and year reads back to the same day,
    // with the time of day of the date it is read into.
    for (const int style : {CDate::kStyleDayMonthNumberYear, CDate::kStyleDayMonYear, CDate::kStyleDay2MonYear,
                            CDate::kStyleDayMonthYear})
    {
        CDate shown = StartDate();
        fuzz::Check(shown.SetFromString(date.Format(style)) == 1, "a displayed date reads");
        fuzz::Check(shown.GetPackedDate() == date.GetPackedDate(), "a displayed date reads back to its day");
        fuzz::Check(shown.GetHour() == 9 && shown.GetMinute() == 30 && shown.GetSecond() == 15,
                    "reading a displayed date keeps the time of day");
    }
    for (int style = CDate::kStyleDefault; style <= CDate::kStyleYear; ++style)
        fuzz::Check(!date.Format(style).empty(), "every display style shows something");
}

void CheckOtherReaders(std::string_view text)
{
    const CDate constructed(text);
    fuzz::Check(PartsInStep(constructed), "a date constructed from any text is valid");

    const int month = CDate::GetMonthFromName(text);
    fuzz::Check(month == -1 || (month >= 1 && month <= 12), "a month name gives 1 to 12 or -1");

    const CDate before = StartDate();
    CDate timed = before;
    if (timed.SetTimeFromText(text))
        fuzz::Check(timed.GetPackedDate() == before.GetPackedDate() && PartsInStep(timed),
                    "a time read from text keeps the date");
    else
        fuzz::Check(SameState(timed, before), "a refused time leaves the date unchanged");

    // The text is read into a new date, which starts from the current date.
    const bool equal = before == text;
    CDate read;
    fuzz::Check(equal == (read.SetFromString(text) == 1 && read.GetPackedDate() == before.GetPackedDate()),
                "comparing with a text reads the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FixClock();
    const std::string_view text = fuzz::AsText(data, size);
    CheckSetFromString(text);
    CheckOtherReaders(text);
    return 0;
}
