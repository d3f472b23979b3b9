/*
 * Holds the peaks-over-threshold series on top of CBaseRecord: a peak is accepted only at or above
 * m_threshold and outside the POT gaps, and the gaps, rejected periods and period of record are
 * kept as CStationGap periods. The editing methods keep that rule when peaks, gaps or the
 * threshold change, and several of them drop cached statistics through InvalidateStatistics. The
 * XML reader (LoadXml) and the sectioned-text reader (ReadTextSection) send periods through
 * ReadPeriodDates and the AddRead helpers. Those helpers leave modified marks at 0 and collect
 * failures as kError bits in m_loadErrors. The writers emit the same content as XML or text, and
 * BuildXml then clears the marks through ClearWrittenMarks.
 */
#include "series/PeakOverThreshold.h"

#include "series/SeriesFormat.h"
#include "series/SeriesReading.h"
#include "series/StationValue.h"
#include "text/XmlOutput.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <iterator>
#include <ostream>
#include <utility>

namespace
{
// The day written for the end of a period: the hydrological day holding it.
CExtString FormatPeriodEnd(const CDate& end, int style)
{
    CDate day(end);
    day.SetToDayStart0900();
    return day.Format(style, CDate::kFileSeparator);
}
}  // namespace

// Clears the modified marks of the record period and of the record, so a new series is not
// reported as changed by them.
CPeakOverThreshold::CPeakOverThreshold()
{
    m_values.SetType(CValueList::kPeaksOverThreshold);
    m_recordPeriod.SetModified(0);
    ClearStatisticsCache();
    m_modified = 0;
}

bool CPeakOverThreshold::IsModified() const
{
    if (CBaseRecord::IsModified())
        return true;
    for (const auto& gap : m_gaps) {
        if (gap->IsModified() != 0)
            return true;
    }
    return false;
}

bool CPeakOverThreshold::AddValue(std::unique_ptr<CStationValue>& value)
{
    // Null, a date inside a gap (FindGap gives -1 for none) and a flow below the threshold are
    // refused. An equal flow is kept: with threshold 50, a peak of 50 is accepted and one of 49.9
    // is refused.
    if (!value || m_gaps.FindGap(value->GetDate()) != -1 || value->GetValue() < m_threshold)
        return false;
    return CBaseRecord::AddValue(value);
}

bool CPeakOverThreshold::SetValue(int index, float flow)
{
    // Only the flow is tested here, against the same threshold rule as AddValue.
    if (flow < m_threshold)
        return false;
    return CBaseRecord::SetValue(index, flow);
}

void CPeakOverThreshold::SetThreshold(float flow)
{
    // An equal threshold returns early, so no peak is removed and the statistics stay cached.
    if (flow == m_threshold)
        return;
    m_threshold = flow;
    bool deleted = false;
    for (auto it = m_values.begin(); it != m_values.end();) {
        // next is taken before Detach, so the loop never steps from a detached position.
        const auto next = std::next(it);
        if ((*it)->GetValue() < flow) {
            m_values.Detach(it);
            deleted = true;
        }
        it = next;
    }
    // Statistics are dropped only when at least one peak was actually removed.
    if (deleted)
        InvalidateStatistics();
}

void CPeakOverThreshold::SetRecordPeriod(const CDate& a, const CDate& b)
{
    m_recordPeriod.SetDates(a, b);
    m_hasRecordPeriod = true;
    m_modified = 1;
}

bool CPeakOverThreshold::AddGap(std::unique_ptr<CStationGap>& period)
{
    // A gap is refused when any peak lies in it, which is the AddValue rule applied from the other
    // side.
    if (!period || m_values.HasValueInPeriod(*period))
        return false;
    m_gaps.AddGap(std::move(period), 1, 0);
    return true;
}

bool CPeakOverThreshold::GetGap(int index, CStationGap& out) const
{
    const CStationGap* gap = m_gaps.GetAt(index);
    if (!gap)
        return false;
    out = *gap;
    return true;
}

bool CPeakOverThreshold::RemoveGap(int index)
{
    // A bad index returns false and leaves the statistics untouched.
    if (!m_gaps.RemoveAt(index))
        return false;
    InvalidateStatistics();
    return true;
}

bool CPeakOverThreshold::ReplaceGap(int index, const CStationGap& period)
{
    // Tested before anything is removed, so a refused period leaves the old gap exactly where it
    // was.
    if (m_values.HasValueInPeriod(period))
        return false;
    CStationGap old;
    // The old gap is copied out before removal so that it can be put back.
    if (!GetGap(index, old) || !RemoveGap(index))
        return false;
    auto replacement = std::make_unique<CStationGap>(period);
    if (AddGap(replacement))
        return true;
    // Reached only when AddGap refuses the replacement; the old period is re-added and false is
    // returned.
    auto restored = std::make_unique<CStationGap>(old);
    AddGap(restored);
    return false;
}

bool CPeakOverThreshold::HasFlaggedGaps() const
{
    for (const auto& gap : m_gaps) {
        if (gap->GetFlag() != 0)
            return true;
    }
    return false;
}

bool CPeakOverThreshold::ChangeValueDate(int index, const CDate& date)
{
    const auto pos = m_values.FindIndex(index);
    if (pos == m_values.end())
        return false;
    // The moved peak passes the same tests as a new one (threshold, gaps,
    // rejected periods).
    auto moved = std::make_unique<CStationValue>(date, (*pos)->GetValue(), 0);
    // Adding before detaching means a refusal leaves the old peak untouched. Only the date and the
    // flow carry over to the copy.
    if (!AddValue(moved))
        return false;
    m_values.Detach(pos);
    InvalidateStatistics();
    ReviveKeptEntries();
    return true;
}

// ------------------------------------------------------------------ reading

int CPeakOverThreshold::ReadPeriodDates(std::string_view startText, std::string_view endText, CDate& start,
                                        CDate& end, int startBit, int endBit)
{
    // SetFromString returns 0 when the text cannot be read; the date then keeps its earlier value
    // and only the bit is set.
    int bits = 0;
    if (start.SetFromString(startText) == 0)
        bits |= startBit;
    // Setting noon before widening makes the widened day depend on the calendar date alone,
    // whatever time the text carried.
    start.SetTimeToNoon();
    if (end.SetFromString(endText) == 0)
        bits |= endBit;
    end.SetTimeToNoon();
    start.SetToDayStart0900();
    end.SetToDayEnd0900();
    return bits;
}

void CPeakOverThreshold::AddReadGap(const CDate& start, const CDate& end, int errorWord)
{
    auto gap = std::make_unique<CStationGap>(start, end);
    gap->SetType(errorWord);
    gap->SetModified(0);
    // The copy is taken before the move, because after the move the list may own the gap.
    CStationGap kept(*gap);
    // AddGap returns end() when it does not insert. Then kErrorGap is set and a copy goes to
    // m_refusedGaps so that it can still be reported.
    if (m_gaps.AddGap(std::move(gap), 1, 1) != m_gaps.end())
        return;
    m_loadErrors |= kErrorGap;
    auto refused = std::make_unique<CStationGap>(kept);
    refused->SetModified(0);
    m_refusedGaps.AddGap(std::move(refused), 0, 0);
}

void CPeakOverThreshold::AddReadRejectedPeriod(const CDate& start, const CDate& end, int errorWord)
{
    auto period = std::make_unique<CStationGap>(start, end);
    period->SetType(errorWord);
    period->SetModified(0);
    // A rejected period that is refused is not kept anywhere; only kErrorRejectedPeriod records
    // it.
    if (m_rejectedPeriods.AddGap(std::move(period), 1, 0) == m_rejectedPeriods.end())
        m_loadErrors |= kErrorRejectedPeriod;
}

void CPeakOverThreshold::SetReadRecordPeriod(const CDate& start, const CDate& end, int errorWord)
{
    m_recordPeriod.SetDates(start, end);
    m_recordPeriod.SetType(errorWord);
    // A period read from a file starts unmodified; only SetRecordPeriod marks the record as
    // changed.
    m_recordPeriod.SetModified(0);
    m_hasRecordPeriod = true;
    if (errorWord != 0)
        m_loadErrors |= kErrorRecordPeriod;
}

void CPeakOverThreshold::SwapContents(CPeakOverThreshold& series) noexcept
{
    SwapBaseContents(series);
    std::swap(m_gaps, series.m_gaps);
    std::swap(m_threshold, series.m_threshold);
    std::swap(m_recordPeriod, series.m_recordPeriod);
    std::swap(m_hasRecordPeriod, series.m_hasRecordPeriod);
    std::swap(m_refusedGaps, series.m_refusedGaps);
}

int CPeakOverThreshold::ReplaceFromXml(pugi::xml_node element)
{
    // ReplaceWithWholeRead gives the whole-or-nothing behaviour; LoadXml on its own may leave a
    // partly read series.
    return ReplaceWithWholeRead(*this, element);
}

int CPeakOverThreshold::LoadXml(pugi::xml_node element)
{
    namespace X = SeriesXml;
    // Everything is cleared before the null test, so an empty node returns -1 with the series
    // already emptied.
    ClearReadValues();
    m_gaps.DeleteAll();
    m_refusedGaps.DeleteAll();
    m_hasRecordPeriod = false;
    if (!element)
        return -1;

    if (pugi::xml_node threshold = element.child(X::kThreshold)) {
        CExtString text(threshold.attribute(X::kValue).value());
        // An unreadable threshold sets kErrorThreshold, but the rest of the element is still read.
        if (!text.GetFloat(m_threshold))
            m_loadErrors |= kErrorThreshold;
    }

    // One start and one end date serve the whole element: a date that cannot
    // be read keeps what its object held before.
    CDate start;
    CDate end;
    if (pugi::xml_node period = element.child(X::kPeriodOfRecord)) {
        int recordWord = 0;
        if (start.SetFromString(period.attribute(X::kStart).value()) == 0)
            recordWord |= SeriesReading::kBadStart;
        if (end.SetFromString(period.attribute(X::kEnd).value()) == 0)
            recordWord |= SeriesReading::kBadStart;
        SetReadRecordPeriod(start, end, recordWord);
    }

    // The element marks an unreadable date of a period with bit 1 alone.
    int errorWord = 0;
    for (pugi::xml_node gap = element.child(X::kPotGaps).child(X::kGap); gap; gap = gap.next_sibling(X::kGap)) {
        errorWord |= ReadPeriodDates(gap.attribute(X::kStart).value(), gap.attribute(X::kEnd).value(), start, end,
                                     SeriesReading::kBadStart, SeriesReading::kBadStart);
        AddReadGap(start, end, errorWord);
    }
    for (pugi::xml_node period = element.child(X::kPotRejected).child(X::kRejectedPeriod); period;
         period = period.next_sibling(X::kRejectedPeriod)) {
        errorWord |= ReadPeriodDates(period.attribute(X::kStart).value(), period.attribute(X::kEnd).value(),
                                     start, end, SeriesReading::kBadStart, SeriesReading::kBadStart);
        AddReadRejectedPeriod(start, end, errorWord);
    }

    const int result = ReadXmlValues(element.child(X::kPotValues), X::kPotValue, errorWord, kErrorRefusedValue);
    InvalidateStatistics();
    // Reading is not an edit: the marks are cleared after all insertion so the loaded series
    // reports no change.
    m_modified = 0;
    m_recordPeriod.SetModified(0);
    return result;
}

bool CPeakOverThreshold::ReadTextSection(std::string_view header, SeriesReading::CTextLines& lines)
{
    using SeriesReading::EqualsNoCase;
    // Headers are compared case-insensitively. An unknown header returns false so the caller can
    // deal with that section.
    if (EqualsNoCase(header, SeriesText::kPotDetails))
        ReadDetailsSection(lines);
    else if (EqualsNoCase(header, SeriesText::kPotGaps))
        ReadPeriodSection(lines, true);
    else if (EqualsNoCase(header, SeriesText::kPotRejected))
        ReadPeriodSection(lines, false);
    else if (EqualsNoCase(header, SeriesText::kPotValues))
        ReadTextValues(lines, kErrorRefusedValue);
    else
        return false;
    return true;
}

void CPeakOverThreshold::ReadDetailsSection(SeriesReading::CTextLines& lines)
{
    CDate start;
    CDate end;
    std::string_view text;
    while (lines.NextInSection(text)) {
        CExtString line(text);
        // The key is the text before the first field separator; lines with any other key are
        // skipped.
        const CExtString key = line.TakeToken(SeriesText::kFieldSeparator);
        if (SeriesReading::EqualsNoCase(key, SeriesText::kThreshold)) {
            CExtString value = SeriesReading::TakeTrimmedField(line);
            if (!value.GetFloat(m_threshold))
                m_loadErrors |= kErrorThreshold;
        } else if (SeriesReading::EqualsNoCase(key, SeriesText::kRecordPeriod)) {
            int recordWord = 0;
            if (start.SetFromString(SeriesReading::TakeTrimmedField(line)) == 0)
                recordWord |= SeriesReading::kBadStart;
            if (end.SetFromString(SeriesReading::TakeTrimmedField(line)) == 0)
                recordWord |= SeriesReading::kBadStart;
            SetReadRecordPeriod(start, end, recordWord);
        }
    }
}

void CPeakOverThreshold::ReadPeriodSection(SeriesReading::CTextLines& lines, bool gaps)
{
    // start and end live across lines, so an unreadable date on one line takes the date from the
    // line before.
    CDate start;
    CDate end;
    int errorWord = 0;
    std::string_view text;
    while (lines.NextInSection(text)) {
        CExtString line(text);
        const CExtString startText = SeriesReading::TakeTrimmedField(line);
        const CExtString endText = SeriesReading::TakeTrimmedField(line);
        errorWord |= ReadPeriodDates(startText, endText, start, end, SeriesReading::kBadStart,
                                     SeriesReading::kBadEnd);
        if (gaps)
            AddReadGap(start, end, errorWord);
        else
            AddReadRejectedPeriod(start, end, errorWord);
    }
}

void CPeakOverThreshold::FinishTextRead()
{
    // Clearing the record period's mark here means a text file that was just loaded leaves the
    // period of record unmodified.
    CBaseRecord::FinishTextRead();
    m_recordPeriod.SetModified(0);
}

// ------------------------------------------------------------------ writing

void CPeakOverThreshold::ClearWrittenMarks()
{
    CBaseRecord::ClearWrittenMarks();
    for (auto& gap : m_gaps)
        gap->SetModified(0);
    m_recordPeriod.SetModified(0);
}

void CPeakOverThreshold::BuildXml(pugi::xml_node parent)
{
    CXmlTreeOutput out(parent);
    WriteXml(out);
    // WriteXml is const and leaves the marks alone; clearing them afterwards records that the tree
    // just built matches the series.
    ClearWrittenMarks();
}

void CPeakOverThreshold::WriteXml(CXmlOutput& out, bool withKept) const
{
    namespace X = SeriesXml;
    // Gaps and the period of record share one date style, while rejected periods use another.
    constexpr int kGapStyle = CDate::kStyleDay2MonYear;
    constexpr int kRejectedStyle = CDate::kStyleDayMonYear;

    out.StartElement(X::kPeaksOverThreshold);
    if (m_hasRecordPeriod) {
        out.StartElement(X::kPeriodOfRecord);
        // The period of record writes its stored end as it is, whereas gap and rejected ends go
        // through FormatPeriodEnd to the hydrological day holding them.
        out.Attribute(X::kStart, m_recordPeriod.GetStart().Format(kGapStyle, CDate::kFileSeparator));
        out.Attribute(X::kEnd, m_recordPeriod.GetEnd().Format(kGapStyle, CDate::kFileSeparator));
        out.EndElement();
    }
    out.StartElement(X::kThreshold);
    out.Attribute(X::kValue, SeriesReading::FormatFlow(m_threshold));
    out.EndElement();

    out.StartElement(X::kPotGaps);
    for (const auto& gap : m_gaps) {
        out.StartElement(X::kGap);
        out.Attribute(X::kStart, gap->GetStart().Format(kGapStyle, CDate::kFileSeparator));
        out.Attribute(X::kEnd, FormatPeriodEnd(gap->GetEnd(), kGapStyle));
        out.EndElement();
    }
    out.EndElement();
    out.StartElement(X::kPotRejected);
    for (const auto& period : m_rejectedPeriods) {
        out.StartElement(X::kRejectedPeriod);
        out.Attribute(X::kStart, period->GetStart().Format(kRejectedStyle, CDate::kFileSeparator));
        out.Attribute(X::kEnd, FormatPeriodEnd(period->GetEnd(), kRejectedStyle));
        out.EndElement();
    }
    out.EndElement();

    out.StartElement(X::kPotValues);
    WriteXmlValues(out, X::kPotValue, false, withKept);
    out.EndElement();
    // This second EndElement closes the PeaksOverThreshold element opened at the start.
    out.EndElement();
}

std::unique_ptr<CBaseRecord> CPeakOverThreshold::NewEmptyRecord() const
{
    return std::make_unique<CPeakOverThreshold>();
}

void CPeakOverThreshold::WriteTextBody(std::ostream& out, const std::vector<std::string>& keptLines) const
{
    namespace T = SeriesText;
    constexpr int kGapStyle = CDate::kStyleDay2MonYear;
    constexpr int kRejectedStyle = CDate::kStyleDayMonYear;

    // The details section is always written and ends with the end marker after the threshold line.
    // The gap and rejected sections appear only when they are not empty, so no empty section is
    // ever written.
    out << T::kPotDetails << '\n';
    if (m_hasRecordPeriod) {
        out << fmt::format("{},{},{}\n", T::kRecordPeriod,
                           m_recordPeriod.GetStart().Format(kGapStyle, CDate::kFileSeparator).c_str(),
                           m_recordPeriod.GetEnd().Format(kGapStyle, CDate::kFileSeparator).c_str());
    }
    out << fmt::format("{}, {}\n{}\n", T::kThreshold, SeriesReading::FormatFlow(m_threshold), T::kEnd);
    if (!m_gaps.IsEmpty()) {
        out << T::kPotGaps << '\n';
        for (const auto& gap : m_gaps) {
            out << fmt::format("{},{}\n", gap->GetStart().Format(kGapStyle, CDate::kFileSeparator).c_str(),
                               FormatPeriodEnd(gap->GetEnd(), kGapStyle).c_str());
        }
        out << T::kEnd << '\n';
    }
    if (!m_rejectedPeriods.IsEmpty()) {
        out << T::kPotRejected << '\n';
        for (const auto& period : m_rejectedPeriods) {
            out << fmt::format("{},{}\n", period->GetStart().Format(kRejectedStyle, CDate::kFileSeparator).c_str(),
                               FormatPeriodEnd(period->GetEnd(), kRejectedStyle).c_str());
        }
        out << T::kEnd << '\n';
    }
    // kGapStyle also serves the value dates.
    WriteTextValues(out, T::kPotValues, kGapStyle, false, keptLines);
}
