#pragma once

// The reader of historical flood events from a comma-separated text file:
// one event a line, "date" or "date,flow", the date as "year",
// "month/year" or "day/month/year". An event known only as a date gets the
// flow 0, as the record keeps such events. The first line that cannot be
// read stops the reading; the events read before it stay.

#include <functional>
#include <string>
#include <string_view>

class CDateTime;
class CHistoricData;

// Why the reading stopped (0: every line was read).
inline constexpr int kHistoricCsvRead = 0;
inline constexpr int kHistoricCsvBadYear = 1;         // a one-part date, or an empty date field
inline constexpr int kHistoricCsvBadMonthYear = 2;    // a two-part date
inline constexpr int kHistoricCsvBadDayMonthYear = 4; // a three-part date, or more parts
inline constexpr int kHistoricCsvBadFieldCount = 8;   // a blank line, or more than two fields
inline constexpr int kHistoricCsvBadFlow = 16;        // a flow that is not a number
inline constexpr int kHistoricCsvRefused = 32;        // the record refused an event
inline constexpr int kHistoricCsvNoEvents = 64;       // a file without a line (an import only)

// Causes of a file that cannot be opened.
inline constexpr int kHistoricCsvFileGeneric = 1;
inline constexpr int kHistoricCsvFileNotFound = 2;
inline constexpr int kHistoricCsvFileBadPath = 3;
inline constexpr int kHistoricCsvFileTooManyOpen = 4;
inline constexpr int kHistoricCsvFileAccessDenied = 5;  // also a folder
inline constexpr int kHistoricCsvFileNotRegular = 6;    // a named pipe, a device or a socket
inline constexpr int kHistoricCsvFileTooLarge = 7;      // larger than any file of events can be
inline constexpr int kHistoricCsvFileOutOfMemory = 8;   // not enough memory to read or import it

struct HistoricCsvImport
{
    bool opened = false;
    int fileError = 0;        // the cause when the file was not opened
    std::string fileProblem;  // why, in words (DescribeReadProblem)
    int stopCode = kHistoricCsvRead;
    int stopLine = 0;         // the line (from 1) that stopped the reading; 0 for none
    std::string stopText;     // that line as the file gives it, without its line end
    int added = 0;            // events added to the record
    bool refused = false;     // the caller's check refused the events read
    bool replaced = false;    // the record's events are now the file's
};

// A caller's check of the events of a file read to its end, before they
// replace the record's: the events read (in a record of their own). False
// refuses the import.
using HistoricCsvCheck = std::function<bool(const CHistoricData& read)>;

// Adds the events of the text to the record, every one with the time of day
// of now; returns the stop code, and in stopLine the number (from 1) of the
// line that stopped the reading (0 for none). A byte-order mark at the start
// and a carriage return at the end of each line are ignored.
int ReadHistoricCsvText(std::string_view text, CHistoricData& record, const CDateTime& now, int* added = nullptr,
                        int* stopLine = nullptr);

// What is wrong with the line that stopped a reading, in words, for the
// stop code (not kHistoricCsvRead) and the line's text: "the date is not a
// year, a month/year or a day/month/year".
std::string DescribeHistoricCsvStop(int stopCode, std::string_view line);

// Opens the file (only a regular file of at most
// FileSizeLimits::kHistoricCsv, CReadOnlyFile); when it cannot be opened or
// read the record is left as it was. Not enough memory to read the file or
// its events is told as a file that could not be opened
// (kHistoricCsvFileOutOfMemory). Otherwise the file's events are read, with
// the time of day of the import, into a record of their own that holds the
// record's rejected periods (so that it refuses what the record would). A
// reading that stops (stopCode, stopLine, stopText), a file without events
// (kHistoricCsvNoEvents) and events the check (when given) refuses leave
// the record as it was. Otherwise the record's values are replaced whole by
// the file's (CHistoricData::TakeValues, which sets the period years to 0):
// replaced and added tell it.
HistoricCsvImport ImportHistoricCsvFile(const std::string& path, CHistoricData& record,
                                        const HistoricCsvCheck& check = {});

// The cause code of an errno value of a failed open.
int HistoricCsvFileErrorCause(int error);

// True when the cause of a file that could not be opened is told in words
// (HistoricCsvImport::fileProblem) rather than by its code.
bool IsHistoricCsvFileProblemWorded(int cause);
