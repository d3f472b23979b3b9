#pragma once

// The annual-maximum series of a station: one entry per water year, with the
// kind of year the user chose and the date at which its years begin.

#include "series/BaseRecord.h"
#include "series/Date.h"

namespace pugi
{
class xml_node;
}

class CAnnualMaxima : public CBaseRecord
{
public:
    // Load-error bits of the readers.
    static constexpr int kErrorStartMonth = 1;       // year start not readable
    static constexpr int kErrorRejectedPeriod = 2;   // a rejected period not inserted
    static constexpr int kErrorRefusedValue = 4;     // a value with error bits refused

    // Year type "Water year", year start 1 October 1997 09:00:00, not modified.
    CAnnualMaxima();

    CExtString GetYearType() const { return m_yearType; }
    // Trims; a non-empty text that differs ignoring case is stored and marks
    // the record modified.
    bool SetYearType(const CExtString& text);
    // The year start: only its month, day and time of day matter.
    CDate GetStartMonth() const { return m_yearStart; }
    // Only a valid date, only while the series holds no value, and only when
    // its month and day differ from the present year start (a change of time
    // of day alone is refused). Marks the record modified.
    bool SetYearStart(const CDate& date);
    // Moves the value at index to date. Within its water year the date changes
    // in place; otherwise a copy is added at the new date (refused when that
    // year holds a value or the date is in a rejected period) and the old
    // entry stays as the rejected entry of its year, or is removed when it was
    // the first or last; then ReviveKeptEntries.
    bool ChangeValueDate(int index, const CDate& date);

    // Appends an "AnnualMaxima" element as the last child of parent; then the
    // record, every value and every rejected period are not modified.
    void BuildXml(pugi::xml_node parent);
    // The same element through any output, leaving the marks alone; with
    // withKept false, without the kept entries (the station checksum covers
    // the values the series uses, not those it could not read or refused).
    void WriteXml(CXmlOutput& out, bool withKept = true) const override;
    // Replaces the series by the element's. 0 when read; -1 for an empty node
    // (the series has then been emptied); -2 when a value cannot be created.
    int LoadXml(pugi::xml_node element) override;
    void SwapContents(CBaseRecord& other) noexcept override;

protected:
    std::unique_ptr<CBaseRecord> NewEmptyRecord() const override;
    void WriteTextBody(std::ostream& out, const std::vector<std::string>& keptLines) const override;
    bool ReadTextSection(std::string_view header, SeriesReading::CTextLines& lines) override;

private:
    // The year start named by a month name (or a date text): the first day of
    // the named month at 09:00:00. False when the text names no date.
    static bool ReadYearStart(std::string_view text, CDate& yearStart);
    void ApplyStartMonth(std::string_view text);
    // A rejected period of whole years: from the year start in startText to
    // the last second before the year start following endText. Unreadable
    // years add kBadStart / kBadEnd to errorWord.
    void AddRejectedYears(std::string_view startText, std::string_view endText, int& errorWord);
    void ReadDetailsSection(SeriesReading::CTextLines& lines);
    void ReadRejectedSection(SeriesReading::CTextLines& lines);

    CExtString m_yearType;
    CDate m_yearStart;
};
