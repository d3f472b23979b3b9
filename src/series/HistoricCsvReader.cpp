/*
 * Parses historical flood events from comma-separated text into a record, one line at a time, and
 * describes why a reading stopped. Each line splits into a date field and an optional flow. The
 * date is read as a year, a month/year or a day/month/year, with a day picked from the middle of
 * the year or month when it is missing. The file import reads the whole text into a scratch record
 * that carries copies of the target's rejected periods, and moves the values into the target only
 * after every line, the event count and the caller's check have passed. An out-of-memory failure
 * anywhere in the import comes back as a file error.
 */
#include "series/HistoricCsvReader.h"

#include "series/Date.h"
#include "text/ExtString.h"
#include "series/HistoricData.h"
#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"
#include "series/StationGap.h"
#include "series/StationValue.h"

#include <fmt/format.h>

#include <cerrno>
#include <memory>
#include <new>

namespace
{

// Why an import that ran out of memory stopped.
constexpr char kOutOfMemoryProblem[] = "there was not enough memory to import it";
// The UTF-8 byte-order mark, dropped from the start of the text both when reading and when
// fetching a line for a message, so that line numbers agree.
constexpr std::string_view kCsvByteOrderMark = "\xEF\xBB\xBF";

// The days of the month (1-12) of the year.
int CsvMonthLength(int year, int month)
{
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 1900 is not a leap year, 2000 is. Callers pass a month from 1 to 12 only,
    // since the month is range-checked first or fixed at 2.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kLengths[month - 1];
}

bool CsvYearInRange(int year)
{
    return year >= CDateTime::kMinYear && year <= CDateTime::kMaxYear;
}

// Reads the date field into date (with the time of day of now); returns 0
// or the stop code of the field's part count.
int ReadCsvEventDate(const CExtString& field, const CDateTime& now, CDate& date)
{
    CExtStringArray parts;
    SplitString(parts, field, '/');
    if (parts.empty())
        return kHistoricCsvBadYear;
    // Four or more parts are refused before any parsing, with the day/month/year code.
    if (parts.size() > 3)
        return kHistoricCsvBadDayMonthYear;
    int numbers[3] = {0, 0, 0};
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        // A part that is not a number gets the code for the date's part count, so "x/2000" stops
        // with kHistoricCsvBadMonthYear.
        if (!parts[i].GetInt(numbers[i]))
            return parts.size() == 1 ? kHistoricCsvBadYear
                                     : parts.size() == 2 ? kHistoricCsvBadMonthYear : kHistoricCsvBadDayMonthYear;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    int code = 0;
    switch (parts.size())
    {
    case 1:
        year = numbers[0];
        code = kHistoricCsvBadYear;
        break;
    case 2:
        month = numbers[0];
        year = numbers[1];
        code = kHistoricCsvBadMonthYear;
        break;
    default:
        day = numbers[0];
        month = numbers[1];
        year = numbers[2];
        code = kHistoricCsvBadDayMonthYear;
        break;
    }
    // The year is checked before the month and the day, so an out-of-range year gives the code of
    // the part count whatever the other parts hold.
    if (!CsvYearInRange(year))
        return code;
    if (parts.size() == 1)
    {
        // The middle of the year: 1 January plus half its days, rounded down
        // (2 July in every year).
        const int half = (CsvMonthLength(year, 2) == 29 ? 366 : 365) / 2;
        date = CDate(year, 1, 1, now.GetHour(), now.GetMinute(), now.GetSecond()) + half;
        return 0;
    }
    if (month < 1 || month > 12)
        return code;
    if (parts.size() == 2)
        day = CsvMonthLength(year, month) / 2;
    else if (day < 1 || day > CsvMonthLength(year, month))
        return code;
    date = CDate(year, month, day, now.GetHour(), now.GetMinute(), now.GetSecond());
    return 0;
}

} // namespace

int ReadHistoricCsvText(std::string_view text, CHistoricData& record, const CDateTime& now, int* added,
                        int* stopLine)
{
    if (added)
        *added = 0;
    if (stopLine)
        *stopLine = 0;
    int lineNumber = 0;
    const auto stop = [&](int code) {
        if (stopLine)
            *stopLine = lineNumber;
        return code;
    };
    // Reading and LineOfText both strip the mark, so stopLine and the fetched stop text refer to
    // the same line.
    if (text.substr(0, kCsvByteOrderMark.size()) == kCsvByteOrderMark)
        text.remove_prefix(kCsvByteOrderMark.size());
    CExtStringArray lines;
    SplitLines(text, lines);
    for (CExtString& line : lines)
    {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        CExtStringArray fields;
        SplitString(fields, line, ',');
        // Zero fields or more than two stop the reading. DescribeHistoricCsvStop later tells a
        // blank line apart from a crowded one by the line's text.
        if (fields.empty() || fields.size() > 2)
            return stop(kHistoricCsvBadFieldCount);
        CDate date;
        if (const int code = ReadCsvEventDate(fields[0], now, date))
            return stop(code);
        // The flow stays 0 when the second field is missing or blank after trimming, so "1998,"
        // and "1998" both add an event with flow 0.
        float flow = 0.0f;
        if (fields.size() == 2)
        {
            CExtString flowText = fields[1];
            flowText.Trim();
            if (!flowText.empty() && !flowText.GetFloat(flow))
                return stop(kHistoricCsvBadFlow);
        }
        auto value = std::make_unique<CStationValue>(date, flow, 1);
        // The values added before a refusal stay in the record, and added counts only those.
        if (!record.AddValue(value))
            return stop(kHistoricCsvRefused);
        if (added)
            ++*added;
    }
    // An empty text also ends here with 0 events added. The import reports that case as
    // kHistoricCsvNoEvents.
    return kHistoricCsvRead;
}

std::string DescribeHistoricCsvStop(int stopCode, std::string_view line)
{
    switch (stopCode)
    {
    case kHistoricCsvBadYear:
        return fmt::format("the date is not a year, a month/year or a day/month/year (years {} to {})",
                           CDateTime::kMinYear, CDateTime::kMaxYear);
    case kHistoricCsvBadMonthYear:
        return fmt::format("the date is not a month/year (a month from 1 to 12, a year from {} to {})",
                           CDateTime::kMinYear, CDateTime::kMaxYear);
    case kHistoricCsvBadDayMonthYear:
        return fmt::format("the date is not a day/month/year (a day of the month, a month from 1 to 12, a year "
                           "from {} to {})",
                           CDateTime::kMinYear, CDateTime::kMaxYear);
    case kHistoricCsvBadFieldCount:
    {
        // Only spaces, tabs and carriage returns count as blank.
        const bool blank = line.find_first_not_of(" \t\r") == std::string_view::npos;
        return blank ? "the line is empty" : "the line holds more than a date and a flow separated by a comma";
    }
    case kHistoricCsvBadFlow:
        return "the flow is not a number";
    case kHistoricCsvRefused:
        return "the date lies in a rejected period of the record";
    case kHistoricCsvNoEvents:
        return "the file holds no events";
    // kHistoricCsvRead and unknown codes give an empty description.
    default:
        return {};
    }
}

int HistoricCsvFileErrorCause(int error)
{
    switch (error)
    {
    case ENOENT:
        return kHistoricCsvFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return kHistoricCsvFileBadPath;
    case EMFILE:
    case ENFILE:
        return kHistoricCsvFileTooManyOpen;
    case EACCES:
    case EPERM:
    case EISDIR:
        return kHistoricCsvFileAccessDenied;
    default:
        return kHistoricCsvFileGeneric;
    }
}

bool IsHistoricCsvFileProblemWorded(int cause)
{
    // These three causes come from the file checks rather than from errno, so their meaning lies
    // in fileProblem, not in an errno-based code.
    return cause == kHistoricCsvFileNotRegular || cause == kHistoricCsvFileTooLarge ||
           cause == kHistoricCsvFileOutOfMemory;
}

namespace
{

// The line of the text (from 1) without its line end; the byte-order mark
// of the first line left out, as the reading leaves it out.
std::string LineOfText(std::string_view text, int number)
{
    if (text.substr(0, kCsvByteOrderMark.size()) == kCsvByteOrderMark)
        text.remove_prefix(kCsvByteOrderMark.size());
    // A line number of 0 or 1 gives the first line, and a number past the last line gives an empty
    // string.
    for (int line = 1; line < number; ++line)
    {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return {};
        text.remove_prefix(end + 1);
    }
    text = text.substr(0, text.find('\n'));
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    return std::string(text);
}

HistoricCsvImport ImportHistoricCsvFileOrThrow(const std::string& path, CHistoricData& record,
                                               const HistoricCsvCheck& check)
{
    HistoricCsvImport result;
    CReadOnlyFile file(path, FileSizeLimits::kHistoricCsv);
    std::string text;
    if (!file.IsOpen() || !file.ReadRest(text))
    {
        // Size, memory and kind are checked before errno. A non-regular file counts as such only
        // when no errno was recorded, and otherwise its errno decides the cause.
        result.fileError = file.IsTooLarge()                            ? kHistoricCsvFileTooLarge
                           : file.IsOutOfMemory()                       ? kHistoricCsvFileOutOfMemory
                           : file.IsNotRegular() && file.GetError() == 0 ? kHistoricCsvFileNotRegular
                                                                        : HistoricCsvFileErrorCause(file.GetError());
        result.fileProblem = DescribeReadProblem(file);
        return result;
    }
    result.opened = true;
    // The events are read first into a record that holds nothing else but
    // the same rejected periods, which refuses what the record would; the
    // record changes only when the whole file was read.
    CHistoricData read;
    // A rejected period that GetRejectedPeriod does not hand back is skipped, so the scratch
    // record refuses only dates in the periods it did copy.
    for (int i = 0; i < record.GetRejectedPeriodCount(); ++i)
    {
        auto period = std::make_unique<CStationGap>();
        if (record.GetRejectedPeriod(i, *period))
            read.AddRejectedPeriod(period);
    }
    int added = 0;
    result.stopCode = ReadHistoricCsvText(text, read, CDateTime::Now(), &added, &result.stopLine);
    if (result.stopCode != kHistoricCsvRead)
    {
        result.stopText = LineOfText(text, result.stopLine);
        return result;
    }
    // A reading that ran to the end without adding anything had no lines, since every line either
    // adds an event or stops the reading.
    if (added == 0)
    {
        result.stopCode = kHistoricCsvNoEvents;
        return result;
    }
    // An empty std::function converts to false, so no check given means the import is accepted.
    if (check && !check(read))
    {
        result.refused = true;
        return result;
    }
    // The target changes only here, after every refusal path has returned, so a failed import
    // leaves its values untouched.
    record.TakeValues(read);
    result.added = added;
    result.replaced = true;
    return result;
}

}  // namespace

HistoricCsvImport ImportHistoricCsvFile(const std::string& path, CHistoricData& record, const HistoricCsvCheck& check)
{
    try
    {
        return ImportHistoricCsvFileOrThrow(path, record, check);
    }
    catch (const std::bad_alloc&)
    {
        // opened stays false even when the file had been opened before memory ran out, so callers
        // see this case as a file that could not be opened.
        HistoricCsvImport result;
        result.fileError = kHistoricCsvFileOutOfMemory;
        result.fileProblem = kOutOfMemoryProblem;
        return result;
    }
}
