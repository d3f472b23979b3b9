/*
 * Holds what every station series shares: a date-ordered value list, rejected periods, a file
 * path, modified marks, cached statistics, and the entries a read could not use. XML and text
 * readers pass each entry to AddReadValue, which inserts it or stores it as refused or unreadable,
 * keeping its attributes or line so that writers can put it back. Derived classes give the layout
 * through WriteXml, LoadXml, WriteTextBody, ReadTextSection and NewEmptyRecord. The base writes a
 * series out and reads it back into a fresh record, both to revive kept entries that now read as
 * values and to check text output. Edits clear the statistics cache and set the modified mark.
 */
#include "series/BaseRecord.h"

#include "files/AtomicFile.h"
#include "text/CaseInsensitiveLookup.h"
#include "series/Date.h"
#include "series/IRecordOwner.h"
#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"
#include "series/SeriesFormat.h"
#include "series/SeriesReading.h"
#include "series/StationGap.h"
#include "series/StationValue.h"
#include "text/XmlMemory.h"
#include "text/XmlOutput.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <new>
#include <set>
#include <sstream>
#include <utility>

CBaseRecord::CBaseRecord()
{
    ClearStatisticsCache();
    m_modified = 0;
}

CBaseRecord::~CBaseRecord() = default;

// The record counts as modified when its own mark, or the mark of any value or period, is set;
// ClearWrittenMarks clears all of them together.
bool CBaseRecord::IsModified() const
{
    if (m_modified != 0)
        return true;
    for (const auto& value : m_values) {
        if (value->IsModified() != 0)
            return true;
    }
    for (const auto& period : m_rejectedPeriods) {
        if (period->IsModified() != 0)
            return true;
    }
    return false;
}

void CBaseRecord::InvalidateStatistics()
{
    m_modified = 1;
    ClearStatisticsCache();
}

bool CBaseRecord::AddValue(std::unique_ptr<CStationValue>& value)
{
    // A value dated inside a rejected period is refused before the list is tried; the list refuses
    // by returning end.
    if (!value || m_rejectedPeriods.FindGap(value->GetDate()) != -1)
        return false;
    if (m_values.AddValue(value) == m_values.end())
        return false;
    InvalidateStatistics();
    return true;
}

bool CBaseRecord::SetValue(int index, float flow)
{
    CStationValue* value = m_values.GetAt(index);
    if (!value)
        return false;
    value->SetValue(flow);
    // Statistics are invalidated only when the value reports itself modified after the change.
    if (value->IsModified() != 0)
        InvalidateStatistics();
    return true;
}

bool CBaseRecord::GetValue(int index, CStationValue& out) const
{
    const CStationValue* value = m_values.GetAt(index);
    if (!value)
        return false;
    out = *value;
    return true;
}

bool CBaseRecord::SetValueStatus(int index, int status)
{
    CStationValue* value = m_values.GetAt(index);
    if (!value)
        return false;
    // The record mark is saved first because InvalidateStatistics always sets it; when the value's
    // own mark ends up clear, the record mark returns to what it was before.
    const bool wasModified = IsModified();
    value->SetStatus(status);
    if (value->IsRejected())
        value->SetMarkedMissing();
    InvalidateStatistics();
    if (value->IsModified() == 0)
        m_modified = wasModified ? 1 : 0;
    // A rejected value no longer holds its year, so a kept entry may now read as a value; revival
    // is tried only then.
    if (value->IsRejected())
        ReviveKeptEntries();
    return true;
}

bool CBaseRecord::RemoveValue(int index)
{
    if (!m_values.RemoveAt(index))
        return false;
    InvalidateStatistics();
    ReviveKeptEntries();
    return true;
}

void CBaseRecord::TrimMissingYears()
{
    const std::set<int> refusedYears = RefusedWaterYears();
    const auto trimmed = [&](const CStationValue& value) {
        return value.IsRejected() && !IsWrittenAsIgnored(value, refusedYears);
    };
    // Rejected entries are detached from the head, then from the tail, until a usable value or one
    // written as ignored is reached. Rejected 1990, rejected 1991, value 1992, rejected 1993
    // leaves only 1992; rejected entries between values stay as missing years.
    while (!m_values.IsEmpty() && trimmed(*m_values.GetHead())) {
        m_values.Detach(m_values.begin());
        InvalidateStatistics();
    }
    while (!m_values.IsEmpty() && trimmed(*m_values.GetTail())) {
        m_values.Detach(std::prev(m_values.end()));
        InvalidateStatistics();
    }
}

std::set<int> CBaseRecord::RefusedWaterYears() const
{
    std::set<int> years;
    if (!m_values.IsAnnualMaxima())
        return years;
    // The refused values go with the kept entries one to one, the readable
    // ones marked refused; should they not, every refused value counts.
    const bool aligned = m_refusedValues.GetCount() == static_cast<int>(m_keptEntries.size());
    // Refused values in 2001 and 2003, whose kept entries are refused and unreadable respectively,
    // give {2001}; a list that is not annual maxima always gives an empty set.
    std::size_t i = 0;
    for (const auto& value : m_refusedValues) {
        if (!aligned || m_keptEntries[i].refused)
            years.insert(value->GetDate().GetWaterYear(m_values.GetYearStart()));
        ++i;
    }
    return years;
}

bool CBaseRecord::IsWrittenAsIgnored(const CStationValue& value, const std::set<int>& refusedYears) const
{
    // All four conditions must hold; such a value is written with the ignored and missing
    // attributes instead of being skipped.
    return m_values.IsAnnualMaxima() && value.IsRejected() && value.IsMarkedMissing() &&
           refusedYears.contains(value.GetDate().GetWaterYear(m_values.GetYearStart()));
}

CBaseRecord::CRevivalHold::CRevivalHold(CBaseRecord& record)
    : m_record(record), m_exceptions(std::uncaught_exceptions())
{
    // Holds nest: only the outermost destructor can run a revival, and only when ReviveKeptEntries
    // was called while a hold was active. The exception count taken here tells the destructor
    // whether it runs during unwinding.
    ++m_record.m_revivalHolds;
}

CBaseRecord::CRevivalHold::~CRevivalHold() noexcept(false)
{
    if (--m_record.m_revivalHolds > 0 || !m_record.m_revivalDue)
        return;
    // Unwinding: a revival, which allocates, could throw again and end the
    // program. It stays due.
    if (std::uncaught_exceptions() > m_exceptions)
        return;
    m_record.m_revivalDue = false;
    try {
        m_record.ReviveKeptEntries();
    }
    catch (...) {
        // The revival is marked due again before rethrowing, so that a later hold or call tries it
        // once more.
        m_record.m_revivalDue = true;
        throw;
    }
}

bool CBaseRecord::AddRejectedPeriod(std::unique_ptr<CStationGap>& period)
{
    if (!period)
        return false;
    m_rejectedPeriods.AddGap(std::move(period), 1, 0);
    InvalidateStatistics();
    return true;
}

int CBaseRecord::FindRejectedPeriod(const CDate& date) const
{
    return m_rejectedPeriods.FindGap(date);
}

bool CBaseRecord::GetRejectedPeriod(int index, CStationGap& out) const
{
    const CStationGap* period = m_rejectedPeriods.GetAt(index);
    if (!period)
        return false;
    out = *period;
    return true;
}

bool CBaseRecord::RemoveRejectedPeriod(int index, int mode)
{
    const CStationGap* period = m_rejectedPeriods.GetAt(index);
    // With kDeleteValues, values inside the period are detached before the period goes: a positive
    // comparison ends the walk, and zero detaches the value.
    if (period && mode == kDeleteValues) {
        // Values are in date order: stop at the first one after the period.
        for (auto it = m_values.begin(); it != m_values.end();) {
            const int where = period->CompareDate((*it)->GetDate());
            if (where > 0)
                break;
            // next is taken before Detach, so the walk never steps from a detached position.
            const auto next = std::next(it);
            if (where == 0)
                m_values.Detach(it);
            it = next;
        }
    }
    if (!m_rejectedPeriods.RemoveAt(index))
        return false;
    InvalidateStatistics();
    // Revival runs only when values were deleted.
    if (mode == kDeleteValues)
        ReviveKeptEntries();
    return true;
}

bool CBaseRecord::ReplaceRejectedPeriod(int index, const CStationGap& period)
{
    CStationGap old;
    // The old period is copied before removal so that it can be put back when adding the
    // replacement fails.
    if (!GetRejectedPeriod(index, old) || !RemoveRejectedPeriod(index, kKeepValues))
        return false;
    auto replacement = std::make_unique<CStationGap>(period);
    if (AddRejectedPeriod(replacement))
        return true;
    auto restored = std::make_unique<CStationGap>(old);
    AddRejectedPeriod(restored);
    return false;
}

void CBaseRecord::ClearArrayCache()
{
    m_cacheBits &= ~(kCacheAscending | kCacheDescending);
}

void CBaseRecord::SetScale(float scale)
{
    // The sorted-array caches depend on the scale, so they are cleared only on a real change.
    if (scale != m_scale) {
        ClearArrayCache();
        m_scale = scale;
    }
}

bool CBaseRecord::SetFilePath(const CExtString& path)
{
    CExtString trimmed(path);
    trimmed.Trim();
    // An empty or all-blank path returns false and keeps the present path.
    if (trimmed.empty())
        return false;
    m_filePath = trimmed;
    m_modified = 1;
    return true;
}

std::uint32_t CBaseRecord::GetStationNumber() const
{
    // Without an owner, the number is kNumberNone.
    return m_owner ? m_owner->GetNumber() : CIRecordOwner::kNumberNone;
}

CStationValue* CBaseRecord::AddReadValue(const CDate& date, float flow, int historic, bool ignored, int errorWord,
                                         int ownErrors, std::string_view entryText, int refusedBit)
{
    auto value = std::make_unique<CStationValue>(date, flow, historic);
    // The flags take the running errorWord, so even a readable value carries the bits of earlier
    // bad entries; the modified mark is cleared because reading is not an edit.
    value->SetFlags(errorWord);
    if (ignored)
        value->SetIgnored(1);
    value->SetModified(0);
    if (ownErrors == 0) {
        if (const auto inserted = m_values.AddValue(value); inserted != m_values.end())
            return inserted->get();
    }
    // An entry with its own errors is never tried in the list: its text goes to the unreadable
    // list. A readable one that the list refused goes to the refused list. Either way its value
    // object joins m_refusedValues, one for each null return.
    if (ownErrors != 0) {
        m_unreadableEntries.emplace_back(entryText);
    } else {
        // Only an annual-maximum list refuses a readable value: its water
        // year already holds one, which stays.
        const int waterYear = date.GetWaterYear(m_values.GetYearStart());
        std::string kept;
        // The first non-rejected value of the same water year gives the kept flow, as in: water
        // year 2001 keeps 12.5, refused "...". With none found, "an earlier entry" is written
        // instead.
        for (const auto& present : m_values) {
            if (!present->IsRejected() && present->GetDate().GetWaterYear(m_values.GetYearStart()) == waterYear) {
                kept = SeriesReading::FormatFlow(present->GetValue());
                break;
            }
        }
        m_refusedEntries.emplace_back(fmt::format("water year {} keeps {}, refused \"{}\"", waterYear,
                                                  kept.empty() ? "an earlier entry" : kept, entryText));
    }
    m_refusedValues.AddTail(std::move(value));
    if (errorWord != 0)
        m_loadErrors |= refusedBit;
    return nullptr;
}

int CBaseRecord::ReadXmlValues(pugi::xml_node container, const char* childName, int& errorWord, int refusedBit)
{
    namespace X = SeriesXml;
    SeriesReading::CValueDateReader dates;
    // Values marked missing are collected and marked only after the loop, because
    // RefusedWaterYears needs every refused entry of the element first.
    std::vector<CStationValue*> markedMissing;
    try {
        for (pugi::xml_node node = container.child(childName); node; node = node.next_sibling(childName)) {
            const char* dateText = node.attribute(X::kDate).value();
            const char* flowText = node.attribute(X::kFlow).value();
            CDate date;
            int ownErrors = 0;
            if (!dates.Read(dateText, date))
                ownErrors |= SeriesReading::kBadDate;
            float flow = 0.0f;
            if (!SeriesReading::ReadFlow(flowText, flow))
                ownErrors |= SeriesReading::kBadFlow;
            errorWord |= ownErrors;
            const bool ignored = SeriesReading::IsIgnoredText(node.attribute(X::kIgnored).value());
            CStationValue* value = AddReadValue(date, flow, 0, ignored, errorWord, ownErrors,
                                                SeriesReading::DescribeXmlEntry(dateText, flowText), refusedBit);
            if (!value)
                KeepXmlEntry(node, ownErrors == 0);
            else if (ignored && m_values.IsAnnualMaxima() &&
                     SeriesReading::IsIgnoredText(node.attribute(X::kMissing).value()))
                markedMissing.push_back(value);
        }
        MarkReadValuesMissing(markedMissing);
    } catch (const std::bad_alloc&) {
        // Values not marked yet stay ignored: out of every figure all the same.
        return kReadOutOfMemory;
    }
    return 0;
}

void CBaseRecord::MarkReadValuesMissing(const std::vector<CStationValue*>& values)
{
    if (values.empty())
        return;
    const std::set<int> refusedYears = RefusedWaterYears();
    for (CStationValue* value : values) {
        const int waterYear = value->GetDate().GetWaterYear(m_values.GetYearStart());
        // A value read as ignored and missing is marked missing only when its water year also
        // holds a refused value; otherwise it stays merely ignored.
        if (!refusedYears.contains(waterYear))
            continue;
        value->SetMarkedMissing();
        // Marking counts as part of reading, so the value is left unmodified.
        value->SetModified(0);
    }
}

void CBaseRecord::WriteXmlValues(CXmlOutput& out, const char* childName, bool skipRejected, bool withKept) const
{
    namespace X = SeriesXml;
    const std::set<int> refusedYears = RefusedWaterYears();
    // One buffer for every value's date and flow: a series of many values
    // asks for memory once, not for each date.
    std::string text;
    for (const auto& value : m_values) {
        const bool asIgnored = IsWrittenAsIgnored(*value, refusedYears);
        if (skipRejected && value->IsRejected() && !asIgnored)
            continue;
        out.StartElement(childName);
        text.clear();
        value->GetDate().AppendIso(text);
        out.Attribute(X::kDate, text);
        text.clear();
        SeriesReading::AppendFlow(text, value->GetValue());
        out.Attribute(X::kFlow, text);
        if (value->IsIgnored() || asIgnored)
            out.Attribute(X::kIgnored, X::kTrue);
        if (asIgnored)
            out.Attribute(X::kMissing, X::kTrue);
        out.EndElement();
    }
    if (withKept)
        WriteKeptXmlEntries(out, childName);
}

void CBaseRecord::KeepXmlEntry(pugi::xml_node node, bool refused)
{
    KeptEntry entry;
    // Every attribute is kept in order, including unknown ones, so the element can be written back
    // as it was read.
    for (const pugi::xml_attribute attribute : node.attributes())
        entry.attributes.emplace_back(attribute.name(), attribute.value());
    entry.refused = refused;
    m_keptEntries.push_back(std::move(entry));
}

void CBaseRecord::KeepTextEntry(std::string_view line, std::string_view dateText, std::string_view flowText,
                                bool refused)
{
    namespace X = SeriesXml;
    KeptEntry entry;
    // The trimmed date and flow let a text entry be written as an element; the raw line is kept
    // for text output.
    entry.attributes = {{X::kDate, std::string(SeriesReading::Trimmed(dateText))},
                        {X::kFlow, std::string(SeriesReading::Trimmed(flowText))}};
    entry.line = std::string(line);
    entry.refused = refused;
    m_keptEntries.push_back(std::move(entry));
}

std::string CBaseRecord::DescribeKeptEntry(const KeptEntry& entry)
{
    if (entry.line)
        return *entry.line;
    std::string text;
    for (const auto& [name, value] : entry.attributes)
        text += fmt::format("{}{}=\"{}\"", text.empty() ? "" : " ", name, value);
    return text;
}

void CBaseRecord::WriteKeptXmlEntries(CXmlOutput& out, const char* childName) const
{
    for (const KeptEntry& entry : m_keptEntries) {
        out.StartElement(childName);
        for (const auto& [name, value] : entry.attributes)
            out.Attribute(name.c_str(), value);
        out.EndElement();
    }
}

void CBaseRecord::WriteXml(CXmlOutput&, bool) const
{
}

int CBaseRecord::LoadXml(pugi::xml_node)
{
    // The base reads no element, so a plain record never completes a read-back.
    return -1;
}

void CBaseRecord::SwapBaseContents(CBaseRecord& other) noexcept
{
    using std::swap;
    swap(m_filePath, other.m_filePath);
    swap(m_values, other.m_values);
    swap(m_modified, other.m_modified);
    swap(m_loadErrors, other.m_loadErrors);
    swap(m_refusedValues, other.m_refusedValues);
    swap(m_unreadableEntries, other.m_unreadableEntries);
    swap(m_refusedEntries, other.m_refusedEntries);
    swap(m_keptEntries, other.m_keptEntries);
    swap(m_revivedValues, other.m_revivedValues);
    swap(m_revivalDue, other.m_revivalDue);
    swap(m_rejectedPeriods, other.m_rejectedPeriods);
    swap(m_mean, other.m_mean);
    swap(m_upperMean, other.m_upperMean);
    swap(m_meanOption, other.m_meanOption);
    swap(m_median, other.m_median);
    swap(m_upperMedian, other.m_upperMedian);
    swap(m_medianOption, other.m_medianOption);
    swap(m_ascending, other.m_ascending);
    swap(m_ascendingUpper, other.m_ascendingUpper);
    swap(m_ascendingOption, other.m_ascendingOption);
    swap(m_descending, other.m_descending);
    swap(m_descendingUpper, other.m_descendingUpper);
    swap(m_descendingOption, other.m_descendingOption);
    swap(m_scale, other.m_scale);
    swap(m_cacheBits, other.m_cacheBits);
}

void CBaseRecord::KeepUnreadParts(CBaseRecord& fresh) noexcept
{
    using std::swap;
    // After SwapBaseContents with the same record, this swap gives this record back its own path,
    // and the OR joins the load errors of both records.
    swap(m_filePath, fresh.m_filePath);
    m_loadErrors |= fresh.m_loadErrors;
}

std::vector<CBaseRecord::RevivedValue> CBaseRecord::TakeRevivedValues()
{
    // The list is left empty, so each revival is reported once.
    return std::exchange(m_revivedValues, {});
}

void CBaseRecord::ReviveKeptEntries()
{
    if (m_keptEntries.empty())
        return;
    if (m_revivalHolds > 0) {
        // While a hold is active, the revival is only marked due and runs when the last hold ends.
        m_revivalDue = true;
        return;
    }
    // The series as the project file would now hold it, read back; not
    // from a tree that lost a part.
    const CXmlMemory::CCheck whole;
    pugi::xml_document document;
    {
        CXmlTreeOutput out(document);
        WriteXml(out, true);
    }
    const std::unique_ptr<CBaseRecord> readBack = NewEmptyRecord();
    // A write that lost memory, an empty tree or a failed read-back leaves everything as it was.
    if (!whole.IsWhole() || !document.first_child() || readBack->LoadXml(document.first_child()) != 0)
        return;

    // The written elements are the values, then the kept entries in order;
    // the reader keeps some of the latter again, in the same order, and
    // makes values of the others.
    std::vector<std::size_t> revived;
    std::size_t matched = 0;
    const std::vector<KeptEntry>& keptAgain = readBack->m_keptEntries;
    // Both lists are in the same order, so one pass suffices: kept A, B and C, with A and C kept
    // again on reading back, give revived {1}.
    for (std::size_t i = 0; i < m_keptEntries.size(); ++i) {
        if (matched < keptAgain.size() && keptAgain[matched].attributes == m_keptEntries[i].attributes)
            ++matched;
        else
            revived.push_back(i);
    }
    // Proceeds only if every entry kept again was matched to an original one.
    if (revived.empty() || matched != keptAgain.size())
        return;

    // The values read back that are none of the written ones are the
    // revived entries; anything else read back differently is left alone.
    const auto key = [](const CStationValue& value) {
        // Values are compared by ISO date and formatted flow, the form they take in the written
        // element.
        return std::pair(std::string(value.GetDate().FormatIso()), SeriesReading::FormatFlow(value.GetValue()));
    };
    std::multiset<std::pair<std::string, std::string>> written;
    const bool skipRejected = m_values.IsAnnualMaxima();
    const std::set<int> refusedYears = RefusedWaterYears();
    // Collects exactly the values WriteXmlValues wrote, including those written as ignored.
    for (const auto& value : m_values) {
        if (!(skipRejected && value->IsRejected()) || IsWrittenAsIgnored(*value, refusedYears))
            written.insert(key(*value));
    }
    std::vector<const CStationValue*> newValues;
    for (const auto& value : readBack->m_values) {
        if (value->IsRejected() && !value->IsMarkedMissing() && readBack->m_values.IsAnnualMaxima())
            continue;  // a missing year between values
        const auto found = written.find(key(*value));
        if (found != written.end())
            written.erase(found);
        else
            newValues.push_back(value.get());
    }
    // Every written value must come back, and the new values must match the revived entries in
    // number; otherwise nothing changes.
    if (!written.empty() || newValues.size() != revived.size())
        return;

    for (const CStationValue* value : newValues) {
        auto copy = std::make_unique<CStationValue>(*value);
        copy->SetModified(1);
        if (m_values.AddValue(copy) == m_values.end())
            return;  // not expected: the reader took it into the same list
        m_revivedValues.push_back(
            {std::string(value->GetDate().Format(CDate::kStyleDay2MonYear)), SeriesReading::FormatFlow(value->GetValue()),
             m_values.IsAnnualMaxima() ? value->GetDate().GetWaterYear(m_values.GetYearStart()) : -1});
    }

    // The revived entries leave the kept entries, the refused values
    // (one per kept entry) and the lists of unreadable and refused entries.
    const bool refusedValuesAligned = m_refusedValues.GetCount() == static_cast<int>(m_keptEntries.size());
    std::size_t refusedSeen = 0;
    std::size_t unreadableSeen = 0;
    std::vector<std::size_t> refusedGone;
    std::vector<std::size_t> unreadableGone;
    // Each kept entry's position is counted among its own kind, because the description lists hold
    // one kind each. Kept U, R, U, R with revived {1, 2} give refusedGone {0} and unreadableGone
    // {1}.
    for (std::size_t i = 0, next = 0; i < m_keptEntries.size(); ++i) {
        const bool gone = next < revived.size() && revived[next] == i;
        if (gone)
            ++next;
        std::size_t& seen = m_keptEntries[i].refused ? refusedSeen : unreadableSeen;
        if (gone)
            (m_keptEntries[i].refused ? refusedGone : unreadableGone).push_back(seen);
        ++seen;
    }
    const auto eraseAt = [](auto& list, const std::vector<std::size_t>& indices) {
        // Erasing from the back keeps the remaining indices valid.
        for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
            if (*it < list.size())
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(*it));
        }
    };
    // A description list is trimmed only when its length equals the count of kept entries of its
    // kind.
    if (refusedSeen == m_refusedEntries.size())
        eraseAt(m_refusedEntries, refusedGone);
    if (unreadableSeen == m_unreadableEntries.size())
        eraseAt(m_unreadableEntries, unreadableGone);
    for (auto it = revived.rbegin(); it != revived.rend(); ++it) {
        if (refusedValuesAligned)
            m_refusedValues.Detach(m_refusedValues.FindIndex(static_cast<int>(*it)));
        m_keptEntries.erase(m_keptEntries.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    InvalidateStatistics();
}

void CBaseRecord::ReadTextValues(SeriesReading::CTextLines& lines, int refusedBit)
{
    int errorWord = 0;
    SeriesReading::CValueDateReader dates;
    // Each value's date is set in full from its text (or built now when the
    // text cannot be read).
    CDate date;
    std::string_view text;
    while (lines.NextInSection(text)) {
        std::string_view line = text;
        const std::string_view dateText = SeriesReading::TakeTrimmedField(line);
        // The date is trimmed but the flow is not, and the whole raw line is what gets kept.
        const std::string_view flowText = SeriesReading::TakeField(line);
        int ownErrors = 0;
        if (!dates.ReadNew(dateText, date))
            ownErrors |= SeriesReading::kBadDate;
        float flow = 0.0f;
        if (!SeriesReading::ReadFlow(flowText, flow))
            ownErrors |= SeriesReading::kBadFlow;
        errorWord |= ownErrors;
        if (!AddReadValue(date, flow, 0, false, errorWord, ownErrors, text, refusedBit))
            KeepTextEntry(text, dateText, flowText, ownErrors == 0);
    }
}

void CBaseRecord::WriteTextValues(std::ostream& out, const char* header, int dateStyle, bool skipRejected,
                                  const std::vector<std::string>& keptLines) const
{
    // With no values and no kept lines, not even the header is written.
    if (m_values.IsEmpty() && keptLines.empty())
        return;
    out << header << '\n';
    for (const auto& value : m_values) {
        if (skipRejected && value->IsRejected())
            continue;
        const CDate& date = value->GetDate();
        const CExtString dateText =
            dateStyle == kIsoDates ? date.FormatIso() : date.Format(dateStyle, CDate::kFileSeparator);
        out << fmt::format("{}, {}\n", dateText.c_str(), SeriesReading::FormatFlow(value->GetValue()));
    }
    for (const std::string& line : keptLines)
        out << line << '\n';
    out << SeriesText::kEnd << '\n';
}

// ------------------------------------------------------------------ text files

int CBaseRecord::LoadTextFile(const std::string& path)
{
    // An empty path falls back to the stored path; with neither, the result is -1.
    std::string target = path.empty() ? std::string(m_filePath) : path;
    if (target.empty())
        return -1;
    // Dataset files come from Windows, where names ignore letter case.
    if (const auto found = FindPathIgnoringCase(target))
        target = *found;
    std::string content;
    // The file is read only up to the series text size limit.
    CReadOnlyFile file(target, FileSizeLimits::kSeriesText);
    if (!file.IsOpen() || !file.ReadRest(content)) {
        // A file that memory ran out reading is not a file missing: the
        // read fails as a value that cannot be created does.
        if (file.IsOutOfMemory())
            throw std::bad_alloc();
        return -1;
    }

    // The path is stored only after the file has been read.
    m_filePath = target;
    ReadTextContent(content);
    return 0;
}

void CBaseRecord::ReadTextContent(std::string_view content)
{
    SeriesReading::CTextLines lines(content);
    std::string_view line;
    // A value that cannot be created for want of memory fails the read
    // (std::bad_alloc): a series read in part is never taken as the file.
    while (lines.Next(line))
        ReadTextSection(line, lines);
    // The base FinishTextRead invalidates statistics and then clears the mark again.
    m_modified = 0;
    FinishTextRead();
}

int CBaseRecord::SaveTextFile(const std::string& path)
{
    const std::string target = path.empty() ? std::string(m_filePath) : path;
    if (target.empty())
        return -1;
    std::string content;
    if (!FormatTextFile(content) || !WriteFileAtomically(target, content))
        return -1;
    // Marks are cleared only after the atomic write has succeeded.
    ClearWrittenMarks();
    return 0;
}

bool CBaseRecord::FormatTextFile(std::string& content, std::vector<std::string>* leftOut) const
{
    struct Candidate
    {
        const KeptEntry* entry;
        std::string line;
    };
    std::vector<Candidate> candidates;
    std::vector<const KeptEntry*> dropped;
    for (const KeptEntry& entry : m_keptEntries) {
        // An element entry that cannot form a line is dropped at once.
        if (std::optional<std::string> line = KeptEntryLine(entry))
            candidates.push_back({&entry, std::move(*line)});
        else
            dropped.push_back(&entry);
    }

    // Formats the station number lines and then the body, with the candidate lines as the kept
    // lines.
    const auto format = [this, &candidates](std::string& text) {
        std::vector<std::string> lines;
        lines.reserve(candidates.size());
        for (const Candidate& candidate : candidates)
            lines.push_back(candidate.line);
        std::ostringstream out;
        SeriesReading::WriteStationNumberLines(out, GetStationNumber());
        WriteTextBody(out, lines);
        if (!out)
            return false;
        text = std::move(out).str();
        return true;
    };
    if (!format(content))
        return false;
    // Read back, each line must be a kept entry again: one that would read
    // as a value (its date read in the form the file's first value fixes,
    // say) or not at all is left out. Leaving one out can change how the
    // others read, so the check runs until every line written passes.
    while (!candidates.empty()) {
        const std::unique_ptr<CBaseRecord> readBack = NewEmptyRecord();
        readBack->ReadTextContent(content);
        std::multiset<std::string> keptLines;
        // Only entries kept with a line count; a multiset matches duplicate lines one each.
        for (const KeptEntry& entry : readBack->m_keptEntries) {
            if (entry.line)
                keptLines.insert(*entry.line);
        }
        std::vector<Candidate> held;
        for (Candidate& candidate : candidates) {
            const auto found = keptLines.find(candidate.line);
            if (found != keptLines.end()) {
                keptLines.erase(found);
                held.push_back(std::move(candidate));
            } else {
                dropped.push_back(candidate.entry);
            }
        }
        const bool allHeld = held.size() == candidates.size();
        candidates = std::move(held);
        // Three candidates, one of which reads back as a value: that one is dropped, the text is
        // formatted with two, and it is read back again.
        if (allHeld)
            break;
        if (!format(content))
            return false;
    }
    if (leftOut) {
        // In reading order.
        for (const KeptEntry& entry : m_keptEntries) {
            if (std::find(dropped.begin(), dropped.end(), &entry) != dropped.end())
                leftOut->push_back(DescribeKeptEntry(entry));
        }
    }
    return true;
}

std::optional<std::string> CBaseRecord::KeptEntryLine(const KeptEntry& entry)
{
    if (entry.line)
        return entry.line;
    // An element: its date and flow, each once and nothing else, as one line
    // that reads back into the same two texts.
    namespace X = SeriesXml;
    const std::string* date = nullptr;
    const std::string* flow = nullptr;
    for (const auto& [name, value] : entry.attributes) {
        // Each attribute must be the date or the flow, and neither may repeat; anything else gives
        // nullopt.
        const std::string** field = name == X::kDate ? &date : name == X::kFlow ? &flow : nullptr;
        if (!field || *field)
            return std::nullopt;
        *field = &value;
    }
    if (!date || !flow)
        return std::nullopt;
    for (const std::string* text : {date, flow}) {
        // A comma or a line break would split the line, and outer spaces would be trimmed on
        // reading. Date 2001-01-01 with flow bad gives "2001-01-01, bad".
        if (text->find_first_of(",\r\n") != std::string::npos || SeriesReading::Trimmed(*text) != *text)
            return std::nullopt;
    }
    return fmt::format("{}, {}", *date, *flow);
}

std::unique_ptr<CBaseRecord> CBaseRecord::NewEmptyRecord() const
{
    // A plain record loads no XML, so revival in a plain record never goes ahead.
    return std::make_unique<CBaseRecord>();
}

int CBaseRecord::WriteText(std::ostream& out)
{
    if (!SeriesReading::IsOpenForWriting(out))
        return -1;
    std::string content;
    if (!FormatTextFile(content))
        return -1;
    out << content;
    out.flush();
    // Marks are cleared only after the flush has succeeded.
    if (!out.good())
        return -1;
    ClearWrittenMarks();
    return 0;
}

void CBaseRecord::WriteTextBody(std::ostream&, const std::vector<std::string>&) const
{
}

bool CBaseRecord::ReadTextSection(std::string_view, SeriesReading::CTextLines&)
{
    return false;
}

void CBaseRecord::FinishTextRead()
{
    InvalidateStatistics();
    m_modified = 0;
}

void CBaseRecord::ClearRecordAndValueMarks()
{
    m_modified = 0;
    for (auto& value : m_values)
        value->SetModified(0);
}

void CBaseRecord::ClearWrittenMarks()
{
    ClearRecordAndValueMarks();
    for (auto& period : m_rejectedPeriods)
        period->SetModified(0);
}

void CBaseRecord::ClearReadValues()
{
    // The file path, the load errors and the record's modified mark are left as they are.
    m_values.DeleteAll();
    m_refusedValues.DeleteAll();
    m_unreadableEntries.clear();
    m_refusedEntries.clear();
    m_keptEntries.clear();
    m_revivedValues.clear();
    m_rejectedPeriods.DeleteAll();
    ClearStatisticsCache();
}
