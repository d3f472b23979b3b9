#pragma once

// Names of the series XML elements and of the sections and keys of the series
// text files, in one place. The three series share the reading rules of
// SeriesReading.h.

namespace SeriesXml
{
// Annual maxima
inline constexpr const char* kAnnualMaxima = "AnnualMaxima";
inline constexpr const char* kYearType = "YearType";
inline constexpr const char* kStartMonth = "StartMonth";
inline constexpr const char* kAmRejected = "AMRejected";
inline constexpr const char* kAmValues = "AMValues";
inline constexpr const char* kAmValue = "AMValue";

// Peaks over threshold
inline constexpr const char* kPeaksOverThreshold = "PeaksOverThreshold";
inline constexpr const char* kPeriodOfRecord = "PeriodOfRecord";
inline constexpr const char* kThreshold = "Threshold";
inline constexpr const char* kPotGaps = "POTGaps";
inline constexpr const char* kGap = "Gap";
inline constexpr const char* kPotRejected = "POTRejected";
inline constexpr const char* kPotValues = "POTValues";
inline constexpr const char* kPotValue = "POTValue";

// Shared by the annual maxima and the peaks over threshold
inline constexpr const char* kRejectedPeriod = "RejectedPeriod";

// Historical record
inline constexpr const char* kHistoricData = "HistoricData";
inline constexpr const char* kPerceptionThreshold = "PerceptionThreshold";
inline constexpr const char* kPeriodYears = "PeriodYears";
inline constexpr const char* kHistoricValues = "HistoricValues";
inline constexpr const char* kHistoricValue = "HistoricValue";

// Attributes
inline constexpr const char* kValue = "value";
inline constexpr const char* kStart = "start";
inline constexpr const char* kEnd = "end";
inline constexpr const char* kDate = "date";
inline constexpr const char* kFlow = "flow";
inline constexpr const char* kIgnored = "ignored";
// Beside "ignored": an annual maximum the user marked missing.
inline constexpr const char* kMissing = "missing";
inline constexpr const char* kTrue = "true";
}  // namespace SeriesXml

namespace SeriesText
{
inline constexpr const char* kEnd = "[END]";
inline constexpr const char* kStationNumber = "[STATION NUMBER]";

inline constexpr const char* kAmDetails = "[AM DETAILS]";
inline constexpr const char* kAmRejected = "[AM REJECTED]";
inline constexpr const char* kAmValues = "[AM VALUES]";

inline constexpr const char* kPotDetails = "[POT DETAILS]";
inline constexpr const char* kPotGaps = "[POT GAPS]";
inline constexpr const char* kPotRejected = "[POT REJECTED]";
inline constexpr const char* kPotValues = "[POT VALUES]";

inline constexpr const char* kHistDetails = "[HIST DETAILS]";
inline constexpr const char* kHistValues = "[HIST VALUES]";

// Keys of the detail lines (first comma-separated field).
inline constexpr const char* kYearType = "YEAR TYPE";
inline constexpr const char* kRecordPeriod = "RECORD PERIOD";
inline constexpr const char* kThreshold = "THRESHOLD";
inline constexpr const char* kPerceptionThreshold = "PERCEPTION THRESHOLD";
inline constexpr const char* kPeriodYears = "PERIOD YEARS";

inline constexpr char kFieldSeparator = ',';
}  // namespace SeriesText
