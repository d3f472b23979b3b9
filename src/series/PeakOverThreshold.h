#pragma once

// The peaks-over-threshold series of a station: every peak at or above the
// threshold within the period of record, except in the periods without record
// (the POT gaps).

#include "series/BaseRecord.h"
#include "series/GapList.h"
#include "series/StationGap.h"

#include <string_view>
#include <vector>

namespace pugi
{
class xml_node;
}

class CPeakOverThreshold : public CBaseRecord
{
public:
    // Load-error bits of the readers.
    static constexpr int kErrorThreshold = 1;        // threshold not readable
    static constexpr int kErrorRecordPeriod = 2;     // a date of the period of record not readable
    static constexpr int kErrorGap = 4;              // a gap not inserted
    static constexpr int kErrorRejectedPeriod = 8;   // a rejected period not inserted
    static constexpr int kErrorRefusedValue = 16;    // a value with error bits refused

    // Threshold 0, period of record from now to now (not modified), no gaps.
    CPeakOverThreshold();

    // The record, or any POT gap, modified.
    bool IsModified() const override;
    // Refused inside a POT gap or below the threshold; otherwise as the base.
    bool AddValue(std::unique_ptr<CStationValue>& value) override;
    // Refused below the threshold.
    bool SetValue(int index, float flow) override;

    float GetThreshold() const { return m_threshold; }
    // A different threshold deletes the peaks below it; the record is marked
    // modified (and its statistics dropped) only when a peak was deleted.
    void SetThreshold(float flow);

    // Whether the series has a period of record: one was set or read. A
    // station without a peaks-over-threshold record has none; its period
    // then holds the dates of its making, which no page shows and no file
    // writes.
    bool HasRecordPeriod() const { return m_hasRecordPeriod; }
    void GetRecordPeriod(CDate& start, CDate& end) const { m_recordPeriod.GetDates(start, end); }
    const CStationGap& GetRecordPeriodGap() const { return m_recordPeriod; }
    // The earlier date becomes the start; marks the record modified.
    void SetRecordPeriod(const CDate& a, const CDate& b);

    // Refused when a peak lies inside the period; otherwise merged into the
    // gaps like a rejected period.
    bool AddGap(std::unique_ptr<CStationGap>& period);
    bool GetGap(int index, CStationGap& out) const;
    int GetGapCount() const { return m_gaps.GetCount(); }
    const CStationGap* GetLastGap() const { return m_gaps.GetTail(); }
    // Deletes the gap at index and drops the statistics; false when none.
    bool RemoveGap(int index);
    // Refused when a peak lies inside the new period; when the replacement is
    // refused the old gap is put back.
    bool ReplaceGap(int index, const CStationGap& period);
    // Whether any gap absorbed another when it was read.
    bool HasFlaggedGaps() const;
    const CGapList& GetGaps() const { return m_gaps; }
    // Gaps a reader could not insert.
    const CGapList& GetRefusedGaps() const { return m_refusedGaps; }

    // Moves the peak at index to date: a copy at the new date is offered to
    // AddValue and replaces the old peak when accepted (then
    // ReviveKeptEntries). False (the peak unchanged) when refused.
    bool ChangeValueDate(int index, const CDate& date);

    // --- Water years of record (named by the calendar year in which they
    // begin at yearStart's month, day and time of day)
    // The water years of the period of record, less those any POT gap or
    // (unless includeRejected is 1) any rejected period touches (periods are
    // placed by month and day alone), plus the water year of every value that
    // no rejected period holds (of every value with includeRejected 1);
    // ascending.
    std::vector<int> GetYearsOfRecord(const CDate& yearStart, int includeRejected) const;
    int GetYearCount(const CDate& yearStart, int includeRejected) const;
    // Values (any status) in a water year of record per year of record; 0
    // without years of record.
    float GetPeaksPerYear(const CDate& yearStart, int includeRejected) const;
    // The first day after date that lies in no POT gap and no rejected period.
    CDate NextRecordedDay(const CDate& date) const;

    // Appends a "PeaksOverThreshold" element as the last child of parent; then
    // the record, every value, rejected period and gap and the period of
    // record are not modified. The element and the text file write the
    // period of record only when the series has one (HasRecordPeriod).
    void BuildXml(pugi::xml_node parent);
    // The same element through any output, leaving the marks alone; with
    // withKept false, without the kept entries (the station checksum covers
    // the values the series uses, not those it could not read or refused).
    void WriteXml(CXmlOutput& out, bool withKept = true) const override;
    // Replaces the series by the element's (without a "PeriodOfRecord"
    // child, the series has no period of record). 0 when read; -1 for an
    // empty node (the series has then been emptied); kReadOutOfMemory when
    // a value cannot be created (the series then holds a part: see
    // ReplaceFromXml).
    int LoadXml(pugi::xml_node element) override;
    // Replaces the series by the element's, whole or not at all, as
    // CAnnualMaxima::ReplaceFromXml does.
    int ReplaceFromXml(pugi::xml_node element);
    // Exchanges everything the two series hold (see SwapBaseContents) with
    // the gaps, the threshold and the period of record.
    void SwapContents(CPeakOverThreshold& other) noexcept;

protected:
    std::unique_ptr<CBaseRecord> NewEmptyRecord() const override;
    void WriteTextBody(std::ostream& out, const std::vector<std::string>& keptLines) const override;
    bool ReadTextSection(std::string_view header, SeriesReading::CTextLines& lines) override;
    void FinishTextRead() override;
    void ClearWrittenMarks() override;

private:
    // Reads the two dates of a gap or rejected period into start and end (which
    // keep what they held when a text cannot be read), at noon, then widens
    // them to whole hydrological days. Returns the read-error bits: startBit
    // and endBit for an unreadable start or end.
    static int ReadPeriodDates(std::string_view startText, std::string_view endText, CDate& start, CDate& end,
                               int startBit, int endBit);
    // Inserts a gap read from a file (merging, with the mark); a gap that
    // cannot be inserted goes to the refused gaps.
    void AddReadGap(const CDate& start, const CDate& end, int errorWord);
    void AddReadRejectedPeriod(const CDate& start, const CDate& end, int errorWord);
    void SetReadRecordPeriod(const CDate& start, const CDate& end, int errorWord);
    void ReadDetailsSection(SeriesReading::CTextLines& lines);
    void ReadPeriodSection(SeriesReading::CTextLines& lines, bool gaps);

    CGapList m_gaps;
    float m_threshold = 0.0f;
    CStationGap m_recordPeriod;
    bool m_hasRecordPeriod = false;
    CGapList m_refusedGaps;
};
