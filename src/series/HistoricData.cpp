/*
 * Keeps a station's historical flood values together with the perception threshold, the period
 * length and per-method result tables, and moves them to and from XML and the sectioned text
 * format. Readers parse the settings first, then hand each dated flow to AddReadHistoricValue,
 * which either inserts it through the base record or leaves it to be kept as a raw entry marked
 * readable or not. Writers emit the settings, then every stored value, then the kept entries, so
 * lines that could not be used are written back. Clear, TakeValues and LoadXml reset the cached
 * statistics after they change the values.
 */
#include "series/HistoricData.h"

#include "series/SeriesFormat.h"
#include "series/SeriesReading.h"
#include "series/StationValue.h"
#include "text/XmlOutput.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <new>
#include <ostream>
#include <utility>

namespace
{
// Shared by WriteXml and WriteTextBody, so both formats write dates in the same style.
constexpr int kDateStyle = CDate::kStyleDay2MonYear;
}  // namespace

CHistoricData::CHistoricData()
{
    // The list is marked historical before anything is added to it. Construction does not count as
    // a change, which is why m_modified is set to 0 last.
    m_values.SetType(CValueList::kHistorical);
    for (int method = 0; method < kMethodCount; ++method) {
        // Each method key from 0 to kMethodCount - 1 gets 150 zeros in every curve table and an
        // empty return-period table, so a lookup by method never meets a missing key.
        m_lowerCurves[method].assign(kCurvePoints, 0.0);
        m_upperCurves[method].assign(kCurvePoints, 0.0);
        m_curveAbscissae[method].assign(kCurvePoints, 0.0);
        m_returnPeriodTables[method].clear();
    }
    ClearStatisticsCache();
    m_modified = 0;
}

void CHistoricData::Clear()
{
    m_values.DeleteAll();
    ClearStatisticsCache();
    // This sets 0, not kPeriodYearsUnset (-1). The threshold and the result tables are left as
    // they were.
    m_periodYears = 0;
}

void CHistoricData::TakeValues(CHistoricData& read) noexcept
{
    using std::swap;
    // Only the value lists change hands. Both caches are cleared because each record now holds the
    // other's values, and this record's period years fall to 0 whatever read held.
    swap(m_values, read.m_values);
    ClearStatisticsCache();
    read.ClearStatisticsCache();
    m_periodYears = 0;
}

int CHistoricData::GetHistoricCount() const
{
    int count = 0;
    for (const auto& value : m_values) {
        if (value->IsHistoric() != 0)
            ++count;
    }
    return count;
}

int CHistoricData::GetEventOnlyCount() const
{
    int count = 0;
    for (const auto& value : m_values) {
        // A historic value counts as event-only whenever its flow is not greater than 0, so 0,
        // negative flows and NaN all count here.
        if (value->IsHistoric() != 0 && !(value->GetValue() > 0.0f))
            ++count;
    }
    return count;
}

// ------------------------------------------------------------------ reading

void CHistoricData::ReadPerceptionThreshold(std::string_view text)
{
    CExtString number(text);
    // A failed parse only sets bit 8 in m_loadErrors; reading goes on with the other fields.
    if (!number.GetFloat(m_perceptionThreshold))
        m_loadErrors |= kErrorPerceptionThreshold;
}

void CHistoricData::ReadPeriodYears(std::string_view text)
{
    CExtString number(text);
    if (!number.GetInt(m_periodYears))
        m_loadErrors |= kErrorPeriodYears;
}

int CHistoricData::AddReadHistoricValue(std::string_view dateText, std::string_view flowText,
                                       std::string_view entryText, int& errorWord)
{
    // Dates carry no time: the value keeps the time of day of the reading.
    CDate date;
    int ownErrors = 0;
    if (date.SetFromString(dateText) == 0)
        ownErrors |= SeriesReading::kBadDate;
    float flow = 0.0f;
    if (!SeriesReading::ReadFlow(flowText, flow))
        ownErrors |= SeriesReading::kBadFlow;
    // The caller's word gets the date and flow bits before the insert is tried, so it records them
    // even when the value is refused.
    errorWord |= ownErrors;
    // When AddReadValue returns true the value went in, and -1 is returned. Otherwise the value's
    // own bits come back: 0 means readable but refused, and the caller then keeps the raw entry.
    if (AddReadValue(date, flow, 1, false, errorWord, ownErrors, entryText, kErrorRefusedValue))
        return -1;
    return ownErrors;
}

void CHistoricData::SwapContents(CHistoricData& series) noexcept
{
    SwapBaseContents(series);
    std::swap(m_startDate, series.m_startDate);
    std::swap(m_endDate, series.m_endDate);
    std::swap(m_perceptionThreshold, series.m_perceptionThreshold);
    std::swap(m_periodYears, series.m_periodYears);
    std::swap(m_tolerance, series.m_tolerance);
    std::swap(m_lowerCurves, series.m_lowerCurves);
    std::swap(m_upperCurves, series.m_upperCurves);
    std::swap(m_curveAbscissae, series.m_curveAbscissae);
    std::swap(m_returnPeriodTables, series.m_returnPeriodTables);
    std::swap(m_differenceStep, series.m_differenceStep);
}

int CHistoricData::LoadXml(pugi::xml_node element)
{
    namespace X = SeriesXml;
    // A null node ends the load before any setting or value is touched.
    if (!element)
        return -1;
    // The settings are read before any value.
    ReadPerceptionThreshold(element.child(X::kPerceptionThreshold).text().get());
    ReadPeriodYears(element.child(X::kPeriodYears).text().get());

    int errorWord = 0;
    int result = 0;
    try {
        for (pugi::xml_node node = element.child(X::kHistoricValues).child(X::kHistoricValue); node;
             node = node.next_sibling(X::kHistoricValue)) {
            const char* dateText = node.attribute(X::kDate).value();
            const char* flowText = node.attribute(X::kFlow).value();
            const int ownErrors = AddReadHistoricValue(
                dateText, flowText, SeriesReading::DescribeXmlEntry(dateText, flowText), errorWord);
            // Only entries that were not inserted are kept. Each is flagged readable (own bits 0)
            // or not, so WriteXml can write it back after the stored values.
            if (ownErrors >= 0)
                KeepXmlEntry(node, ownErrors == 0);
        }
    } catch (const std::bad_alloc&) {
        // Values added before the allocation failed stay in the series. The statistics reset and
        // the modified reset below still run.
        result = kReadOutOfMemory;
    }
    InvalidateStatistics();
    // Loading does not count as a change to the record.
    m_modified = 0;
    return result;
}

bool CHistoricData::ReadTextSection(std::string_view header, SeriesReading::CTextLines& lines)
{
    std::string_view text;
    if (SeriesReading::EqualsNoCase(header, SeriesText::kHistDetails)) {
        while (lines.NextInSection(text)) {
            CExtString line(text);
            const CExtString key = line.TakeToken(SeriesText::kFieldSeparator);
            // The rest of the line is the value.
            if (SeriesReading::EqualsNoCase(key, SeriesText::kPerceptionThreshold))
                ReadPerceptionThreshold(line);
            else if (SeriesReading::EqualsNoCase(key, SeriesText::kPeriodYears))
                ReadPeriodYears(line);
        }
        // A recognised header returns true even when its section is empty or every line fails.
        // Keys other than the two settings are skipped.
        return true;
    }
    if (SeriesReading::EqualsNoCase(header, SeriesText::kHistValues)) {
        int errorWord = 0;
        while (lines.NextInSection(text)) {
            CExtString line(text);
            // The date is a trimmed field and the flow is the next separator-delimited token. The
            // whole line, text, is what gets kept when the value is not inserted.
            const CExtString dateText = SeriesReading::TakeTrimmedField(line);
            const CExtString flowText = line.TakeToken(SeriesText::kFieldSeparator);
            const int ownErrors = AddReadHistoricValue(dateText, flowText, text, errorWord);
            if (ownErrors >= 0)
                KeepTextEntry(text, dateText, flowText, ownErrors == 0);
        }
        return true;
    }
    // false tells the caller that the header is not one of this record's sections.
    return false;
}

// ------------------------------------------------------------------ writing

void CHistoricData::ClearWrittenMarks()
{
    ClearRecordAndValueMarks();
}

void CHistoricData::BuildXml(pugi::xml_node parent)
{
    CXmlTreeOutput out(parent);
    WriteXml(out);
    ClearWrittenMarks();
}

void CHistoricData::WriteXml(CXmlOutput& out, bool withKept) const
{
    namespace X = SeriesXml;
    out.StartElement(X::kHistoricData);
    out.StartElement(X::kPerceptionThreshold);
    // Written with six fixed decimals: a threshold of 150.5 becomes 150.500000, and the unset -1
    // becomes -1.000000.
    out.Text(fmt::format("{:f}", static_cast<double>(m_perceptionThreshold)));
    out.EndElement();
    out.StartElement(X::kPeriodYears);
    // Written as a plain integer, -1 while unset.
    out.Text(fmt::format("{}", m_periodYears));
    out.EndElement();
    out.StartElement(X::kHistoricValues);
    for (const auto& value : m_values) {
        out.StartElement(X::kHistoricValue);
        out.Attribute(X::kDate, value->GetDate().Format(kDateStyle, CDate::kFileSeparator));
        out.Attribute(X::kFlow, SeriesReading::FormatFlow(value->GetValue()));
        out.EndElement();
    }
    // Kept entries go inside the same HistoricValues element, after the stored values.
    if (withKept)
        WriteKeptXmlEntries(out, X::kHistoricValue);
    out.EndElement();
    out.EndElement();
}

std::unique_ptr<CBaseRecord> CHistoricData::NewEmptyRecord() const
{
    // A fresh record with default settings and zero-filled result tables, exactly as the
    // constructor builds it.
    return std::make_unique<CHistoricData>();
}

void CHistoricData::WriteTextBody(std::ostream& out, const std::vector<std::string>& keptLines) const
{
    namespace T = SeriesText;
    // The details section is its header, one key,value line for the threshold (six decimals), one
    // for the period years, then the end marker. The values section with the kept lines follows.
    out << fmt::format("{}\n{},{:f}\n{},{}\n{}\n", T::kHistDetails, T::kPerceptionThreshold,
                       static_cast<double>(m_perceptionThreshold), T::kPeriodYears, m_periodYears, T::kEnd);
    WriteTextValues(out, T::kHistValues, kDateStyle, false, keptLines);
}
