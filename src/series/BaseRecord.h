#pragma once

// One flow series of a station: its values in date order, the periods the user
// rejects, the values a reader could not insert, the file it came from, its
// modified state, the load-error bits of the readers, the owner station and a
// cache of statistics. CAnnualMaxima, CPeakOverThreshold and CHistoricData
// derive from it.
//
// Adders take the new object by reference to a std::unique_ptr: on success the
// series takes it over (the pointer is left empty); on refusal the caller keeps
// it.

#include "text/ExtString.h"
#include "series/GapList.h"
#include "series/ParameterSet.h"
#include "series/ValueList.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi
{
class xml_node;
}

namespace SeriesReading
{
class CTextLines;
}

class CDate;
class CXmlOutput;
class CIRecordOwner;
enum class BootstrapOutcome : int;
class CStationGap;
class CStationValue;

class CBaseRecord
{
public:
    // Bits of the statistics cache (see the cache fields below).
    static constexpr int kCacheMedian = 0x04;
    static constexpr int kCacheMean = 0x08;
    static constexpr int kCacheAscending = 0x20;
    static constexpr int kCacheDescending = 0x40;

    // Modes of RemoveRejectedPeriod.
    static constexpr int kKeepValues = 0;
    static constexpr int kDeleteValues = 1;

    // An empty series of annual maxima (the derived series set their type).
    CBaseRecord();
    CBaseRecord(const CBaseRecord&) = delete;
    CBaseRecord& operator=(const CBaseRecord&) = delete;
    virtual ~CBaseRecord();

    // --- Modified state
    // The record's own flag, or any value or rejected period modified.
    virtual bool IsModified() const;
    void SetModified(int modified) { m_modified = modified; }
    // Marks the record modified and drops every cached statistic.
    void InvalidateStatistics();

    // --- Values
    // Refused when the value's date lies inside a rejected period or the value
    // list refuses it (annual maxima: one entry per water year). On success
    // drops the cached statistics.
    virtual bool AddValue(std::unique_ptr<CStationValue>& value);
    // Sets the flow of the value at index; false when there is none. Drops the
    // cached statistics when the value is then modified.
    virtual bool SetValue(int index, float flow);
    // Copies the value at index into out (the copy is marked modified); false
    // when there is none.
    bool GetValue(int index, CStationValue& out) const;
    // Sets the status of the value at index and drops the cached statistics; a
    // change that does not mark the value (ignoring it) leaves the record's
    // modified state as it was. A value made rejected is marked missing by
    // the user (CStationValue::SetMarkedMissing): the files write it only
    // where its water year holds a refused value (see IsWrittenAsIgnored),
    // and ReviveKeptEntries follows. False when there is no value at index.
    bool SetValueStatus(int index, int status);
    // CValueList::RemoveAt: annual maxima keep an inner entry as rejected.
    // Then ReviveKeptEntries.
    bool RemoveValue(int index);
    // Deletes the rejected entries at the head, then those at the tail; each
    // end stops at a year marked missing that the files write (see
    // IsWrittenAsIgnored).
    void TrimMissingYears();
    // A value the user marked missing in a water year of an annual-maximum
    // series that holds a refused value: the files write it as ignored and
    // missing, so that the year stays out of every figure and its refused
    // values stay unused when the series is read again (a year without a
    // value would take its first refused value), and it reads back marked
    // missing. The text file, which has no ignored form, leaves it out with
    // the refused values of its year (see FormatTextFile). refusedYears:
    // RefusedWaterYears().
    bool IsWrittenAsIgnored(const CStationValue& value, const std::set<int>& refusedYears) const;
    // The water years of the refused values of an annual-maximum series
    // (none for other series).
    std::set<int> RefusedWaterYears() const;

    // While a hold lives, the record's edits call for ReviveKeptEntries only
    // once, when the last hold ends: for a command that edits many values.
    // A hold that ends by an exception thrown inside it (a command cut short
    // by lack of memory) leaves the revival due: the record's next revival
    // (an edit's, or a hold's end) does it. A revival that fails at the end
    // of a hold stays due and its exception goes on to the command.
    class CRevivalHold
    {
    public:
        explicit CRevivalHold(CBaseRecord& record);
        ~CRevivalHold() noexcept(false);
        CRevivalHold(const CRevivalHold&) = delete;
        CRevivalHold& operator=(const CRevivalHold&) = delete;

    private:
        CBaseRecord& m_record;
        // The exceptions in flight when the hold began.
        int m_exceptions;
    };
    const CValueList& GetValues() const { return m_values; }

    // --- Rejected periods
    // Merges with overlapping or touching periods; drops the cached statistics.
    virtual bool AddRejectedPeriod(std::unique_ptr<CStationGap>& period);
    // Index of the first rejected period containing the date, -1 when none.
    int FindRejectedPeriod(const CDate& date) const;
    bool GetRejectedPeriod(int index, CStationGap& out) const;
    int GetRejectedPeriodCount() const { return m_rejectedPeriods.GetCount(); }
    const CStationGap* GetLastRejectedPeriod() const { return m_rejectedPeriods.GetTail(); }
    // Deletes the period at index (with kDeleteValues, first the values inside
    // it, then ReviveKeptEntries) and drops the cached statistics; false when
    // there is none.
    bool RemoveRejectedPeriod(int index, int mode);
    // Replaces the period at index by a copy of period; when the copy is refused
    // the old period is put back and the result is false.
    bool ReplaceRejectedPeriod(int index, const CStationGap& period);
    const CGapList& GetRejectedPeriods() const { return m_rejectedPeriods; }

    // --- Descriptive statistics
    // A value is counted when its status is valid and, unless includeRejected
    // is 1, no rejected period contains its date. A counted annual maximum
    // below the non-flood-year threshold (half the median) is a non-flood
    // year; the flood-year variants use the counted values at or above it and
    // are 0 for other series. Results are cached where stated (cache bits).

    // Kinds of GetValueCount.
    static constexpr int kCountAll = 0;       // with includeRejected 1 and no option: every value
    static constexpr int kCountRejected = 1;  // status rejected
    static constexpr int kCountNotValid = 2;  // status not valid
    static constexpr int kCountIgnored = 3;   // status ignored
    static constexpr int kCountUsed = 4;      // counted values (flood years with the option)
    static constexpr int kCountHistoric = 5;  // historic field set
    static constexpr int kCountNonFloodYears = 6;  // non-flood years (only with the option)

    // Half the median of the counted values (the cached median when it was
    // made for the same flag; nothing is stored); 0 without counted values.
    float GetNonFloodThreshold(int includeRejected) const;
    // The median (floodYear 0) or, for annual maxima, the flood-year median
    // (floodYear 1); cached under kCacheMedian. 0 without counted values
    // (then not cached).
    float GetMedianValue(int includeRejected, int floodYear = 0);
    // The mean (floodYear 0) or flood-year mean (floodYear 1), summed in
    // single precision in date order; cached under kCacheMean. A zero sum
    // gives 0 and is not cached.
    float GetMean(int includeRejected, int floodYear = 0);
    // Values by kind (kCount...). Values inside rejected periods, unless
    // includeRejected is 1, take part in no count of a kind 1 to 6. With
    // nonFloodOption 1 the non-flood years (counted flows strictly below the
    // threshold) are counted (kind 6) and left out of kinds 0 and 4.
    int GetValueCount(int kind, int includeRejected, int nonFloodOption) const;
    // The counted flows divided by scale (0 counts as 1; SetScale takes it),
    // ascending, or the flood-year flows (compared with the threshold before
    // scaling; annual maxima only). Cached under kCacheAscending with the
    // scale; the caller gets a copy.
    std::vector<float> GetScaledValues(float scale, int includeRejected, int floodYear);
    // The same in descending order, cached under kCacheDescending.
    std::vector<float> GetScaledValuesDescending(float scale, int includeRejected, int floodYear);
    // The counted flows divided by divisor (0 counts as 1) in date order; not
    // cached.
    std::vector<float> GetValueArray(float divisor, int includeRejected) const;
    // The largest (first of equal ones) or smallest counted flow and its
    // date. False when there is none: flow is then -1 or 100000000 and date
    // is untouched.
    bool GetMaxValue(float& flow, CDate& date, int includeRejected) const;
    bool GetMinValue(float& flow, CDate& date, int includeRejected) const;
    // The date of the first or last value; mode 1 includes values inside
    // rejected periods, other modes skip them; the status plays no part. The
    // current date and time when there is no such value.
    CDate GetFirstDate(int mode) const;
    CDate GetLastDate(int mode) const;
    // Gringorten positions F = (i - 0.44) / (n + 0.12), i = 1..n, of the n
    // values of GetValueCount(kCountUsed, includeRejected, 0) sorted
    // ascending, as Gumbel (gumbel 1: -ln(-ln F)) or logistic (ln(F / (1 - F)))
    // reduced variates.
    std::vector<float> GetPlottingPositions(int gumbel, int includeRejected) const;
    // Seasonality of the values at or above the threshold (the POT threshold,
    // 0 for other series), whatever their status: each date is an angle
    // (d - 0.5) / (365 + leap) * 360 degrees with d the day of the year from 0
    // on 1 January (February counted as 29 days); concentration is the length
    // of the mean unit vector and meanAngle its direction in degrees [0, 360);
    // date is 1 January 1998 (at the current time of day) moved forward by
    // the whole days of meanAngle / 360 * 365. Without values: -1, -1 and
    // 1 January 1998; without values at or above the threshold: -1, -1 and
    // the current date and time.
    void GetFloodSeasonality(CDate& date, float& concentration, float& meanAngle) const;

    // --- Sample L-moments, distribution fits and quantiles
    // (series/Fitting.h and series/Quantiles.h on the record's counted values;
    // keepRejected includes the values inside rejected periods.) The fits and
    // their quantiles read the open project and the station's QMED: they are
    // defined with the project document (project/BaseRecordSiteFitting.cpp),
    // so code that calls them links the project library.

    // Sample L-moments of the counted values divided by divisor
    // (GetScaledValues), with nonFloodYears of the flood years only, adjusted
    // to all years (CalcSampleLMoments). 1 on success; 0 with all six outputs
    // 0 when there is no sample or too few distinct values.
    int CalcLMoments(double& l1, double& l2, double& t3, double& t4, double& lcv, double& t5, float divisor,
                     bool keepRejected, bool nonFloodYears);
    // FitDistribution of the counted values divided by divisor, in date order.
    // An L-median fit (method 2) takes the open project's site
    // standardisation and the QMED estimate of the owner station; without an
    // open project its median is 1. Status 1 without values.
    ParameterSet FitDistribution(int code, int method, int skewCode, float divisor, bool keepRejected) const;
    // The same with the caller's standardisation choice.
    ParameterSet FitDistributionScaled(int code, int method, int skewCode, int standardisation, float divisor,
                                       bool keepRejected) const;
    // The quantiles at the probabilities F, or the distribution function at
    // the flows x, of FitDistribution; empty when F (x) is null, the fit
    // fails or the evaluation gives no result.
    std::vector<double> CalcQuantiles(int code, int method, int skewCode, std::span<const double> F, float divisor,
                                      bool keepRejected) const;
    std::vector<double> CalcCdf(int code, int method, int skewCode, std::span<const double> x, float divisor,
                                bool keepRejected) const;
    // Generalised logistic quantiles of a parameter set (the historical fits);
    // empty when F is null or the set's status is not 0.
    std::vector<double> CalcQuantilesForParameters(const ParameterSet& parameters, std::span<const double> F) const;
    // The quantiles at F of FitDistributionScaled; empty when F is null or the
    // fit fails.
    std::vector<double> CalcScaledQuantiles(int code, int method, int skewCode, std::span<const double> F,
                                            int standardisation, float scale, bool keepRejected) const;

    // --- Bootstrap confidence intervals (series/BootstrapConfidence.h), by
    // the open project's confidence settings, resample count, seed, level,
    // return periods and standardisation, on the counted values (rejected
    // periods left out) divided by the station's standardisation factor.
    // Like the fits they read the open project: they are defined with the
    // project document (project/BaseRecordConfidence.cpp).
    // Modes of CalcConfidenceIntervals.
    static constexpr int kConfidenceBounds = 1;  // the stored lower and upper bounds
    static constexpr int kResampleCurves = 2;    // one quantile curve per resample (any mode but 1)
    // Mode kConfidenceBounds: RunPercentileBootstrap, then copies of the
    // stored lower and upper bounds, curveCount 2 and curveLength their
    // point count (both empty and 0 when there are none). Any other mode: the
    // quantile curve of each resample at the return periods (empty where the
    // resample gave none), curveCount W and curveLength m; only the stored
    // success and fallback counts change. Without an open project: no bounds
    // (mode 1) or no curves.
    std::vector<std::vector<double>> CalcConfidenceIntervals(int mode, int& curveCount, int& curveLength);
    // The percentile bootstrap into the program's store (CBootstrapStore);
    // stored bounds of the same station, factor, record, data and settings
    // stand while the project reports its confidence settings unchanged.
    BootstrapOutcome RunPercentileBootstrap();
    // The success and fallback counts of the last run.
    static void GetResampleInfo(int& successCount, int& fallbackCount);

    // --- Statistics cache
    // Drops the cached value arrays only.
    virtual void ClearArrayCache();
    // A new divisor for the cached arrays; a different one drops them.
    void SetScale(float scale);
    float GetScale() const { return m_scale; }
    int GetCacheBits() const { return m_cacheBits; }

    // --- File, owner and reading problems
    CExtString GetFilePath() const { return m_filePath; }
    // Trims; a non-empty path is stored and marks the record modified.
    bool SetFilePath(const CExtString& path);
    void SetOwner(CIRecordOwner* owner) { m_owner = owner; }
    CIRecordOwner* GetOwner() const { return m_owner; }
    // Problems met by the readers; the bits depend on the series. Readers only
    // ever add bits.
    int GetLoadErrors() const { return m_loadErrors; }
    // Values a reader read but the series refused, and values whose own date
    // or flow text could not be read (these take part in no figure).
    const CValueList& GetRefusedValues() const { return m_refusedValues; }
    // The entries behind them, in reading order, as the file wrote them: the
    // unreadable ones, and the refused ones each with the value its water
    // year keeps. Readers only ever add to them.
    const std::vector<CExtString>& GetUnreadableEntries() const { return m_unreadableEntries; }
    const std::vector<CExtString>& GetRefusedEntries() const { return m_refusedEntries; }
    // An entry of a values list that takes part in no figure: one whose own
    // date or flow could not be read, or one the series refused (a second
    // value of a water year, whose first value is the one used). It is kept
    // as read, and every writer of the series writes it back unchanged after
    // the values, so that saving never drops it. attributes: those of the
    // element (name and value, in document order), or for a line of a text
    // file its date and flow fields, trimmed; line: the line as the text
    // file had it, none for an element.
    struct KeptEntry
    {
        std::vector<std::pair<std::string, std::string>> attributes;
        std::optional<std::string> line;
        bool refused = false;
        bool operator==(const KeptEntry&) const = default;
    };
    const std::vector<KeptEntry>& GetKeptEntries() const { return m_keptEntries; }
    // The entry as messages name it: its line, or its attributes as written
    // (date="..." flow="...").
    static std::string DescribeKeptEntry(const KeptEntry& entry);
    // A kept entry that an edit made a value of the series (see
    // ReviveKeptEntries): its date in the display style "01 Oct 1975", its
    // flow as files write it, and the water year of an annual maximum (-1
    // for other series).
    struct RevivedValue
    {
        std::string date;
        std::string flow;
        int waterYear = -1;
        bool operator==(const RevivedValue&) const = default;
    };
    // The values revived since the last call, in the order they were
    // revived; the list is emptied.
    std::vector<RevivedValue> TakeRevivedValues();

    // --- The series as the project file holds it
    // The series' element through any output, leaving the marks alone; with
    // withKept false, without the kept entries. The base series has no
    // element and writes nothing.
    virtual void WriteXml(CXmlOutput& out, bool withKept = true) const;
    // Reads the series' element (see the derived series); the base series
    // reads nothing and answers -1.
    virtual int LoadXml(pugi::xml_node element);
    // The answer of LoadXml when memory ran out while the values were read:
    // the series then holds a part of them and is no whole series.
    static constexpr int kReadOutOfMemory = -2;

    // --- Text file
    // Reads the file at path (empty: the record's own file path) and adds what
    // it holds to the series. -1 when the file cannot be opened (nothing
    // changes); std::bad_alloc when memory runs out reading it; otherwise
    // the file path becomes the path read and the result is 0, whatever the
    // content.
    int LoadTextFile(const std::string& path);
    // Writes the series to path (empty: the record's own file path, which is
    // not changed) through a temporary file renamed over the target. -1 when
    // that fails: an existing file is then left as it was and the modified
    // marks stay set. Otherwise 0 and the written marks are cleared.
    int SaveTextFile(const std::string& path);
    // The whole file as SaveTextFile writes it; false when it cannot be made.
    // The kept entries follow the values, each line as it was read (an entry
    // read from an element as "date, flow"). An entry the file cannot hold
    // (an element with other attributes, a text with a comma or a line
    // break, or a line that would not read back as the same unused entry)
    // is left out; leftOut, when given, receives the description of each
    // (DescribeKeptEntry).
    bool FormatTextFile(std::string& content, std::vector<std::string>* leftOut = nullptr) const;
    // For a caller that wrote FormatTextFile's text itself: clears the
    // written marks as SaveTextFile does.
    void MarkTextFileWritten() { ClearWrittenMarks(); }
    // Writes the whole file to an open stream. -1 when the stream is not open
    // or writing fails (the modified marks then stay set); otherwise 0.
    int WriteText(std::ostream& out);

protected:
    // One of the two cached pairs of scaled arrays (ascending or descending)
    // with its option and cache bit.
    struct ScaledArrayCache
    {
        std::vector<float>& all;
        std::vector<float>& upper;
        int& option;
        int bit;
        bool descending;
    };
    // GetScaledValues and GetScaledValuesDescending on their own cache.
    std::vector<float> ScaledValues(const ScaledArrayCache& cache, float scale, int includeRejected, int floodYear);

    // Exchanges what the base part holds (values, periods, kept entries,
    // marks, statistics) with other; the owners and the revival holds stay
    // with their series. Each series kind offers the exchange only with a
    // series of its own kind (SwapContents), which calls this.
    void SwapBaseContents(CBaseRecord& other) noexcept;
    // After fresh, a series read whole from an element, was exchanged with
    // this one (fresh now holds what this series held): what an element does
    // not hold comes back, the file path and the load errors of earlier
    // reads.
    void KeepUnreadParts(CBaseRecord& fresh) noexcept;
    // ReplaceFromXml of the series kinds: series read whole into a fresh
    // Series, then the exchange.
    template <class Series, class Node>
    static int ReplaceWithWholeRead(Series& series, const Node& element)
    {
        Series fresh;
        const int result = fresh.LoadXml(element);
        if (result == kReadOutOfMemory)
            throw std::bad_alloc();
        if (result != 0)
            return result;
        series.SwapContents(fresh);
        series.KeepUnreadParts(fresh);
        return 0;
    }

    // Drops the cached statistics without marking the record modified.
    void ClearStatisticsCache() { m_cacheBits = 0; }
    // Forgets everything a read filled in before another read: the values,
    // the refused values, the entries that could not be read or were
    // refused, the kept entries, the rejected periods and the cached
    // statistics.
    void ClearReadValues();
    // Number written in the station-number section: the owner's, or the
    // number of a station without one when the series has no owner.
    std::uint32_t GetStationNumber() const;

    // Creates a value read from a file with the read-error word as its flags,
    // not modified, and inserts it with CValueList::AddValue. ownErrors are the
    // read-error bits of this value's own fields: a value with any is never
    // inserted (its date or flow is unknown) and goes, like a value the list
    // refuses, to the refused values; entryText, the entry as written, goes to
    // the unreadable or refused entries. When the value carries error bits,
    // refusedBit is added to the load errors. The inserted value, or null
    // when it was not inserted: the caller then keeps the entry
    // (KeepXmlEntry, KeepTextEntry).
    CStationValue* AddReadValue(const CDate& date, float flow, int historic, bool ignored, int errorWord,
                                int ownErrors, std::string_view entryText, int refusedBit);
    void AddLoadErrors(int bits) { m_loadErrors |= bits; }
    // Keeps the element, or the line with its date and flow fields, as a
    // kept entry (see KeptEntry); refused: the entry was readable.
    void KeepXmlEntry(pugi::xml_node node, bool refused);
    void KeepTextEntry(std::string_view line, std::string_view dateText, std::string_view flowText, bool refused);
    // Appends one childName child per kept entry, in reading order, with
    // its attributes.
    void WriteKeptXmlEntries(CXmlOutput& out, const char* childName) const;
    // After an edit that removes a value, moves one to another date or makes
    // one rejected: a kept entry that the series, as the project file now
    // holds it, would read as a value becomes that value now, as reopening
    // the project would take it, so that what the session shows is what the
    // saved series reads back as. Such an entry is a refused second value of
    // a water year that no longer holds a value, or an entry whose date
    // could be read only in a form the values no longer fix. Each is noted
    // for TakeRevivedValues. Nothing changes when the written series does
    // not read back as the session's values and kept entries. Under a
    // CRevivalHold it only notes that it is due.
    void ReviveKeptEntries();

    // The values of an annual-maximum or peaks-over-threshold list: the
    // childName children of container ("date", "flow", "ignored", "missing"),
    // dates in the form fixed by the first one. errorWord collects the
    // read-error bits of the whole element. An annual maximum written as
    // ignored and missing is marked missing again once the whole list is
    // read (marked earlier, the first refused value of its year would take
    // its place), where IsWrittenAsIgnored then holds for it; elsewhere it
    // stays ignored, so that it is written back as it was read.
    // kReadOutOfMemory when a value cannot be created: what was read stays,
    // for the reader's messages only; the series is then no whole series,
    // and no caller may take it for one (see ReplaceFromXml of the series).
    // Else 0.
    int ReadXmlValues(pugi::xml_node container, const char* childName, int& errorWord, int refusedBit);
    // ReadXmlValues' last step on the values read as ignored and missing.
    void MarkReadValuesMissing(const std::vector<CStationValue*>& values);
    // Appends one childName child per value to container: ISO date, flow and
    // ignored="true" for ignored values; rejected values are left out when
    // skipRejected is set, but for those IsWrittenAsIgnored names, written
    // as ignored with missing="true" beside it (a reader that knows only
    // "ignored" keeps the year out of every figure all the same). The kept
    // entries follow the values when withKept is set.
    void WriteXmlValues(CXmlOutput& out, const char* childName, bool skipRejected, bool withKept) const;
    // The lines of a values section of an annual-maximum or peaks-over-
    // threshold file ("date, flow"), with one read-error word for the section.
    void ReadTextValues(SeriesReading::CTextLines& lines, int refusedBit);
    // A values section, written only when the series holds values or
    // keptLines is not empty: "date, flow" per value, the date in display
    // style dateStyle or ISO when dateStyle is kIsoDates; rejected values
    // left out when skipRejected is set; then keptLines as they are.
    static constexpr int kIsoDates = -1;
    void WriteTextValues(std::ostream& out, const char* header, int dateStyle, bool skipRejected,
                         const std::vector<std::string>& keptLines) const;
    // Reads a whole text file held in memory (LoadTextFile without the file).
    void ReadTextContent(std::string_view content);

    // Hooks of the text files, implemented by the derived series.
    // An empty series of the same kind (to read a written file back).
    virtual std::unique_ptr<CBaseRecord> NewEmptyRecord() const;
    // The sections after the station-number section, with keptLines at the
    // end of the values section.
    virtual void WriteTextBody(std::ostream& out, const std::vector<std::string>& keptLines) const;
    // Reads the section that header opens; false when header is not one of
    // the series' section headers.
    virtual bool ReadTextSection(std::string_view header, SeriesReading::CTextLines& lines);
    // Called after a whole file was read.
    virtual void FinishTextRead();
    // After writing: the record, every value and every rejected period are
    // marked not modified.
    virtual void ClearWrittenMarks();
    void ClearRecordAndValueMarks();

    // The line a kept entry is written as in a text file: the line as read,
    // or "date, flow" of an element whose only attributes are its date and
    // flow, neither holding a comma or line break or white space at an end.
    // None when the entry has no such line.
    static std::optional<std::string> KeptEntryLine(const KeptEntry& entry);

    CExtString m_filePath;
    CValueList m_values;
    int m_modified = 0;
    int m_loadErrors = 0;
    CValueList m_refusedValues;
    std::vector<CExtString> m_unreadableEntries;
    std::vector<CExtString> m_refusedEntries;
    std::vector<KeptEntry> m_keptEntries;
    std::vector<RevivedValue> m_revivedValues;
    int m_revivalHolds = 0;
    bool m_revivalDue = false;
    CGapList m_rejectedPeriods;

    // Statistics cache, valid per item while its bit is set in m_cacheBits.
    // The option is the include-rejected-periods flag the item was made for.
    float m_mean = 0.0f;
    float m_upperMean = 0.0f;  // mean of the flood years
    int m_meanOption = 0;
    float m_median = 0.0f;
    float m_upperMedian = 0.0f;  // median of the flood years
    int m_medianOption = 0;
    std::vector<float> m_ascending;  // scaled counted values, ascending
    std::vector<float> m_ascendingUpper;
    int m_ascendingOption = 0;
    std::vector<float> m_descending;  // the same, descending
    std::vector<float> m_descendingUpper;
    int m_descendingOption = 0;
    float m_scale = 1.0f;  // divisor the arrays were built for
    int m_cacheBits = 0;

    CIRecordOwner* m_owner = nullptr;
};
