#include "series/HistoricCsvReader.h"

#include "series/Date.h"
#include "text/ExtString.h"
#include "series/HistoricData.h"
#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"
#include "series/StationGap.h"
#include "series/StationValue.h"

#include <cerrno>
#include <memory>
#include <new>

namespace
{

// Why an import that ran out of memory stopped.
constexpr char kOutOfMemoryProblem[] = "there was not enough memory to import it";
constexpr std::string_view kCsvByteOrderMark = "\xEF\xBB\xBF";

// The days of the month (1-12) of the year.
int CsvMonthLength(int year, int month)
{
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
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
    if (parts.size() > 3)
        return kHistoricCsvBadDayMonthYear;
    int numbers[3] = {0, 0, 0};
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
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

int ReadHistoricCsvText(std::string_view text, CHistoricData& record, const CDateTime& now, int* added)
{
    if (added)
        *added = 0;
    if (text.substr(0, kCsvByteOrderMark.size()) == kCsvByteOrderMark)
        text.remove_prefix(kCsvByteOrderMark.size());
    CExtStringArray lines;
    SplitLines(text, lines);
    for (CExtString& line : lines)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        CExtStringArray fields;
        SplitString(fields, line, ',');
        if (fields.empty() || fields.size() > 2)
            return kHistoricCsvBadFieldCount;
        CDate date;
        if (const int code = ReadCsvEventDate(fields[0], now, date))
            return code;
        float flow = 0.0f;
        if (fields.size() == 2)
        {
            CExtString flowText = fields[1];
            flowText.Trim();
            if (!flowText.empty() && !flowText.GetFloat(flow))
                return kHistoricCsvBadFlow;
        }
        auto value = std::make_unique<CStationValue>(date, flow, 1);
        if (!record.AddValue(value))
            return kHistoricCsvRefused;
        if (added)
            ++*added;
    }
    return kHistoricCsvRead;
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
    return cause == kHistoricCsvFileNotRegular || cause == kHistoricCsvFileTooLarge ||
           cause == kHistoricCsvFileOutOfMemory;
}

namespace
{

HistoricCsvImport ImportHistoricCsvFileOrThrow(const std::string& path, CHistoricData& record,
                                               const HistoricCsvCheck& check)
{
    HistoricCsvImport result;
    CReadOnlyFile file(path, FileSizeLimits::kHistoricCsv);
    std::string text;
    if (!file.IsOpen() || !file.ReadRest(text))
    {
        result.fileError = file.IsTooLarge()                            ? kHistoricCsvFileTooLarge
                           : file.IsOutOfMemory()                       ? kHistoricCsvFileOutOfMemory
                           : file.IsNotRegular() && file.GetError() == 0 ? kHistoricCsvFileNotRegular
                                                                        : HistoricCsvFileErrorCause(file.GetError());
        result.fileProblem = DescribeReadProblem(file);
        return result;
    }
    result.opened = true;
    const CDateTime now = CDateTime::Now();
    if (check)
    {
        // The events are read first into a record that holds nothing else
        // but the same rejected periods, which refuses what the record would.
        CHistoricData read;
        for (int i = 0; i < record.GetRejectedPeriodCount(); ++i)
        {
            auto period = std::make_unique<CStationGap>();
            if (record.GetRejectedPeriod(i, *period))
                read.AddRejectedPeriod(period);
        }
        const int stopCode = ReadHistoricCsvText(text, read, now);
        if (!check(read, stopCode))
        {
            result.refused = true;
            result.stopCode = stopCode;
            return result;
        }
    }
    record.Clear();
    result.stopCode = ReadHistoricCsvText(text, record, now, &result.added);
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
        HistoricCsvImport result;
        result.fileError = kHistoricCsvFileOutOfMemory;
        result.fileProblem = kOutOfMemoryProblem;
        return result;
    }
}
