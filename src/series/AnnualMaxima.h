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
    // The water years the record spans: from the earliest water year of a
    // value or rejected period to the latest (the water year a period ends
    // in). False, and nothing set, when it holds neither.
    bool GetWaterYearRange(int& first, int& last) const;

    // Appends an "AnnualMaxima" element as the last child of parent; then the
    // record, every value and every rejected period are not modified.
    void BuildXml(pugi::xml_node parent);
    // The same element through any output, leaving the marks alone; with
    // withKept false, without the kept entries (the station checksum covers
    // the values the series uses, not those it could not read or refused).
    void WriteXml(CXmlOutput& out, bool withKept = true) const override;
    // Replaces the series by the element's. 0 when read; -1 for an empty node
    // (the series has then been emptied); kReadOutOfMemory when a value
    // cannot be created (the series then holds a part: see ReplaceFromXml).
    int LoadXml(pugi::xml_node element) override;
    // Replaces the series by the element's, whole or not at all: the element
    // is read into a series of its own, which takes this one's place only
    // when it was read whole; the file path and the load errors of earlier
    // reads stay. 0 when replaced; -1 for an empty node (nothing changes).
    // Throws std::bad_alloc when memory runs out: the series is then as it
    // was.
    int ReplaceFromXml(pugi::xml_node element);
    // Exchanges everything the two series hold (see SwapBaseContents) with
    // the year type and the year start.
    void SwapContents(CAnnualMaxima& other) noexcept;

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
