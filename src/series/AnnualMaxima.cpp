/*
 * Holds an annual-maximum series on top of the shared record: a year type text, a year start that
 * fixes the water year of every value and period, and rejected periods of whole years. Both
 * readers, for the XML element and for text sections, apply the year start first, because periods
 * and values are placed by water year and the start can only change while the list is empty. They
 * then add rejected periods, then values through the base readers. The writers emit the same three
 * parts in that order, giving each period as a start year and an end year. A value's date changes
 * through AddValue, and then ReviveKeptEntries runs.
 */
#include "series/AnnualMaxima.h"

#include "series/SeriesFormat.h"
#include "series/SeriesReading.h"
#include "series/StationGap.h"
#include "series/StationValue.h"
#include "text/XmlOutput.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <utility>

namespace
{
const char* const kDefaultYearType = "Water year";
// Year starts are read as a day of this year at the start of the
// hydrological day; only month, day and time of day matter.
constexpr int kYearStartYear = 1997;
constexpr int kYearStartHour = 9;
}  // namespace

// The list gets the annual-maxima type and the year start before any value exists, since
// RefusedWaterYears and the read paths compute water years from the list's own copy of the start.
CAnnualMaxima::CAnnualMaxima()
    : m_yearType(kDefaultYearType), m_yearStart(kYearStartYear, 10, 1, kYearStartHour, 0, 0)
{
    m_values.SetType(CValueList::kAnnualMaxima);
    m_values.SetYearStart(m_yearStart);
    ClearStatisticsCache();
    m_modified = 0;
}

bool CAnnualMaxima::SetYearType(const CExtString& text)
{
    CExtString trimmed(text);
    trimmed.Trim();
    // An empty text, or one that differs only in letter case, returns false and leaves the
    // modified mark alone; "water YEAR" against "Water year" is refused.
    if (trimmed.empty() || trimmed.CompareNoCase(m_yearType) == 0)
        return false;
    m_yearType = trimmed;
    m_modified = 1;
    return true;
}

bool CAnnualMaxima::SetYearStart(const CDate& date)
{
    // Only month and day are compared, so 1 Oct 09:00 against 1 Oct 12:00 is refused. The
    // empty-list test keeps the water years of values already placed from shifting.
    if (!date.IsValidDate() || !date.GetOleDateTime().IsValid() || !m_values.IsEmpty() ||
        date.CompareMonthDay(m_yearStart) == 0)
        return false;
    m_yearStart = date;
    // The list holds its own copy of the year start, and the base code reads water years from it,
    // so it must follow the member.
    m_values.SetYearStart(date);
    m_modified = 1;
    return true;
}

bool CAnnualMaxima::ChangeValueDate(int index, const CDate& date)
{
    // FindIndex returns end for an index outside the list.
    const auto pos = m_values.FindIndex(index);
    if (pos == m_values.end())
        return false;
    CStationValue& value = **pos;
    // With a 1 October start, moving 15 Sep 2001 to 20 Sep 2001 stays in one water year and
    // changes in place, while 20 Oct 2001 falls in the next year and takes the add-then-remove
    // path.
    if (value.GetDate().GetWaterYear(m_yearStart) == date.GetWaterYear(m_yearStart)) {
        value.SetDate(date);
    } else {
        // The copy is added before the old entry goes, so a refused add (the year already holds a
        // value, or the date lies in a rejected period) returns false with the series unchanged.
        auto moved = std::make_unique<CStationValue>(value);
        moved->SetDate(date);
        if (!AddValue(moved))
            return false;
        // List positions stay valid across insertions; the old entry becomes
        // the rejected entry of its year, or goes when it ends the list.
        m_values.RemoveAt(pos);
    }
    // Statistics are invalidated and the record marked modified even for an in-place move; revival
    // then checks whether a kept entry now reads as a value.
    InvalidateStatistics();
    ReviveKeptEntries();
    return true;
}

// ------------------------------------------------------------------ reading

bool CAnnualMaxima::ReadYearStart(std::string_view text, CDate& yearStart)
{
    // Starting from 1 January at 09:00 lets a text naming only a month keep day 1 and the
    // hydrological hour. SetFromString returning 0 means the text was unreadable, and yearStart is
    // then left untouched.
    CDate date(kYearStartYear, 1, 1, kYearStartHour, 0, 0);
    if (date.SetFromString(text) == 0)
        return false;
    yearStart = date;
    return true;
}

void CAnnualMaxima::ApplyStartMonth(std::string_view text)
{
    CDate yearStart;
    // A readable start that SetYearStart refuses (values present, or the same month and day) is
    // dropped without an error bit; only an unreadable text sets kErrorStartMonth.
    if (ReadYearStart(text, yearStart))
        SetYearStart(yearStart);
    else
        m_loadErrors |= kErrorStartMonth;
}

void CAnnualMaxima::AddRejectedYears(std::string_view startText, std::string_view endText, int& errorWord)
{
    // Both ends start from the year start, so the parts a text does not set keep its month, day
    // and time. An unreadable end still yields a period, flagged in errorWord.
    CDate start(m_yearStart);
    CDate end(m_yearStart);
    if (start.SetFromString(startText) == 0)
        errorWord |= SeriesReading::kBadStart;
    if (end.SetFromString(endText) == 0)
        errorWord |= SeriesReading::kBadEnd;
    // The period ends where the year after the end year begins.
    end.SetYear(end.GetYear() + 1);
    // With a 1 October 09:00 start, end text 2003 becomes 1 Oct 2004 09:00, then 1 Oct 2004
    // 08:59:59.
    end.SubtractSecond();

    auto period = std::make_unique<CStationGap>(start, end);
    // errorWord is shared across every period of one read, so a period also carries the bits of
    // earlier bad ones.
    period->SetType(errorWord);
    period->SetModified(0);
    // AddGap returns end when the period is not inserted; the period is then lost, and only
    // kErrorRejectedPeriod records it.
    if (m_rejectedPeriods.AddGap(std::move(period), 1, 0) == m_rejectedPeriods.end())
        m_loadErrors |= kErrorRejectedPeriod;
}

// Only the head and tail of the value list are read, since values are held in date order, while
// every period gives both its ends. Head 1998, tail 2005 and a period 1990 to 1992 give 1990 and
// 2005.
bool CAnnualMaxima::GetWaterYearRange(int& first, int& last) const
{
    bool any = false;
    const auto take = [&](int year) {
        first = any ? std::min(first, year) : year;
        last = any ? std::max(last, year) : year;
        any = true;
    };
    if (m_values.GetCount() > 0) {
        take(m_values.GetHead()->GetDate().GetWaterYear(m_yearStart));
        take(m_values.GetTail()->GetDate().GetWaterYear(m_yearStart));
    }
    for (const auto& period : m_rejectedPeriods) {
        take(period->GetStart().GetWaterYear(m_yearStart));
        take(period->GetEnd().GetWaterYear(m_yearStart));
    }
    return any;
}

void CAnnualMaxima::SwapContents(CAnnualMaxima& series) noexcept
{
    SwapBaseContents(series);
    std::swap(m_yearType, series.m_yearType);
    std::swap(m_yearStart, series.m_yearStart);
}

int CAnnualMaxima::ReplaceFromXml(pugi::xml_node element)
{
    return ReplaceWithWholeRead(*this, element);
}

int CAnnualMaxima::LoadXml(pugi::xml_node element)
{
    namespace X = SeriesXml;
    // Values, kept entries and periods are emptied first, so a failed read never mixes old and new
    // values; the file path and load errors stay.
    ClearReadValues();
    if (!element)
        return -1;

    // A missing child or attribute yields an empty string from pugixml, so the year type becomes
    // empty.
    m_yearType = element.child(X::kYearType).attribute(X::kValue).value();
    ApplyStartMonth(element.child(X::kStartMonth).attribute(X::kValue).value());

    // One error word runs through the periods and then the values, so every value's flags include
    // the bits of any bad period before it.
    int errorWord = 0;
    for (pugi::xml_node period = element.child(X::kAmRejected).child(X::kRejectedPeriod); period;
         period = period.next_sibling(X::kRejectedPeriod)) {
        AddRejectedYears(period.attribute(X::kStart).value(), period.attribute(X::kEnd).value(), errorWord);
    }

    const int result = ReadXmlValues(element.child(X::kAmValues), X::kAmValue, errorWord, kErrorRefusedValue);
    // InvalidateStatistics sets the modified mark, so it is cleared afterwards: a freshly read
    // series counts as unchanged.
    InvalidateStatistics();
    m_modified = 0;
    return result;
}

bool CAnnualMaxima::ReadTextSection(std::string_view header, SeriesReading::CTextLines& lines)
{
    using SeriesReading::EqualsNoCase;
    // Headers match ignoring case; an unknown header returns false and its section is not read.
    if (EqualsNoCase(header, SeriesText::kAmDetails))
        ReadDetailsSection(lines);
    else if (EqualsNoCase(header, SeriesText::kAmRejected))
        ReadRejectedSection(lines);
    else if (EqualsNoCase(header, SeriesText::kAmValues))
        ReadTextValues(lines, kErrorRefusedValue);
    else
        return false;
    return true;
}

void CAnnualMaxima::ReadDetailsSection(SeriesReading::CTextLines& lines)
{
    std::string_view text;
    while (lines.NextInSection(text)) {
        CExtString line(text);
        // The line WriteTextBody writes holds the key, the year type and the start month; lines
        // with another key are skipped.
        const CExtString key = line.TakeToken(SeriesText::kFieldSeparator);
        if (!SeriesReading::EqualsNoCase(key, SeriesText::kYearType))
            continue;
        m_yearType = SeriesReading::TakeTrimmedField(line);
        ApplyStartMonth(line);
    }
}

void CAnnualMaxima::ReadRejectedSection(SeriesReading::CTextLines& lines)
{
    int errorWord = 0;
    std::string_view text;
    // Each line holds a start year and an end year, and errorWord accumulates over the whole
    // section.
    while (lines.NextInSection(text)) {
        CExtString line(text);
        const CExtString start = SeriesReading::TakeTrimmedField(line);
        const CExtString end = SeriesReading::TakeTrimmedField(line);
        AddRejectedYears(start, end, errorWord);
    }
}

// ------------------------------------------------------------------ writing

void CAnnualMaxima::BuildXml(pugi::xml_node parent)
{
    CXmlTreeOutput out(parent);
    WriteXml(out);
    // The marks are cleared only after the whole element has been written.
    ClearWrittenMarks();
}

void CAnnualMaxima::WriteXml(CXmlOutput& out, bool withKept) const
{
    namespace X = SeriesXml;
    out.StartElement(X::kAnnualMaxima);
    out.StartElement(X::kYearType);
    out.Attribute(X::kValue, m_yearType);
    out.EndElement();
    out.StartElement(X::kStartMonth);
    // Only the month is written, which ReadYearStart reads back as day 1 at 09:00.
    out.Attribute(X::kValue, m_yearStart.Format(CDate::kStyleMonth));
    out.EndElement();

    out.StartElement(X::kAmRejected);
    for (const auto& period : m_rejectedPeriods) {
        out.StartElement(X::kRejectedPeriod);
        // Whole years: the year of the start and the year before that of the end.
        out.Attribute(X::kStart, fmt::format("{}", static_cast<unsigned>(period->GetStart().GetYear())));
        // A period from 1 Oct 1990 09:00 to 1 Oct 1993 08:59:59 writes start 1990 and end 1992,
        // which AddRejectedYears turns back into the same period.
        out.Attribute(X::kEnd, fmt::format("{}", static_cast<unsigned>(period->GetEnd().GetYear() - 1)));
        out.EndElement();
    }
    out.EndElement();

    // Rejected entries (missing years among them) are not written, but for
    // a year marked missing that holds a refused value (written as ignored).
    out.StartElement(X::kAmValues);
    WriteXmlValues(out, X::kAmValue, true, withKept);
    out.EndElement();
    out.EndElement();
}

std::unique_ptr<CBaseRecord> CAnnualMaxima::NewEmptyRecord() const
{
    // The base uses this to build read-back copies in ReviveKeptEntries and FormatTextFile, so it
    // must return a series of this type.
    return std::make_unique<CAnnualMaxima>();
}

void CAnnualMaxima::WriteTextBody(std::ostream& out, const std::vector<std::string>& keptLines) const
{
    namespace T = SeriesText;
    // The details section is always written; the rejected section only when periods exist. Values
    // go through the base writer with ISO dates, with rejected entries skipped.
    out << fmt::format("{}\n{},{},{}\n{}\n", T::kAmDetails, T::kYearType, m_yearType.c_str(),
                       m_yearStart.Format(CDate::kStyleMonth), T::kEnd);
    if (!m_rejectedPeriods.IsEmpty()) {
        out << T::kAmRejected << '\n';
        for (const auto& period : m_rejectedPeriods) {
            out << fmt::format("{},{}\n", static_cast<unsigned>(period->GetStart().GetYear()),
                               static_cast<unsigned>(period->GetEnd().GetYear() - 1));
        }
        out << T::kEnd << '\n';
    }
    WriteTextValues(out, T::kAmValues, kIsoDates, true, keptLines);
}
