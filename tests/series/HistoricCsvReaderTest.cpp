// Historical events read from comma-separated files: the dates and flows
// of each line form, the stop codes and lines of lines that cannot be read
// (which, like a file without events or one that cannot be opened, leave
// the record as it was).

#include "SeriesTestSupport.h"

#include "series/HistoricCsvReader.h"
#include "series/HistoricData.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Fixture that writes CSV text into a scratch folder, so the file importer is tested on real files
// as well as on text.
class HistoricCsvReaderTest : public series_test::SeriesTest
{
protected:
    // Binary mode writes \r\n line ends and the byte order mark unchanged. The temporary stream
    // closes at the end of the statement, so the file is complete before its path is returned.
    std::string WriteCsv(const std::string& name, const std::string& bytes) const
    {
        const std::string path = m_folder.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // "yyyy-mm-dd flow" of the record's values.
    static std::vector<std::string> DescribeCsvEvents(const CHistoricData& record)
    {
        std::vector<std::string> out;
        // The flow prints with one decimal, so a line without a flow shows 0.0, and a value that
        // is not historic gets a suffix that no expected string carries.
        for (const auto& value : record.GetValues())
            out.push_back(fmt::format("{:04d}-{:02d}-{:02d} {:.1f}{}", value->GetDate().GetYear(),
                                      value->GetDate().GetMonth(), value->GetDate().GetDay(),
                                      static_cast<double>(value->GetValue()), value->IsHistoric() ? "" : " not historic"));
        return out;
    }

    series_test::ScratchFolder m_folder;
};

TEST_F(HistoricCsvReaderTest, DatesAndFlowsOfEachLineForm)
{
    const struct
    {
        const char* line;
        const char* event;
    } cases[] = {
        {"1875", "1875-07-02 0.0"},            // the middle of the year
        {"1876", "1876-07-02 0.0"},            // a leap year too: 1 January + 183 days
        {"03/1875", "1875-03-15 0.0"},         // the middle of the month: 31 / 2
        {"02/1876", "1876-02-14 0.0"},         // 29 / 2
        {"02/1875", "1875-02-14 0.0"},         // 28 / 2
        {"04/1875", "1875-04-15 0.0"},         // 30 / 2
        {"12/03/1875,150.5", "1875-03-12 150.5"},
        {"1875,", "1875-07-02 0.0"},           // a closing comma adds no field
        {"1875, ", "1875-07-02 0.0"},          // a blank flow is no flow
        {" 1 / 3 / 1875 , 20 ", "1875-03-01 20.0"},
    };
    // A month/year line lands on day month-length/2 rounded down (31 gives 15, 30 gives 15, 29 and
    // 28 give 14), and a year alone lands on 2 July in both common and leap years.
    for (const auto& c : cases)
    {
        CHistoricData record;
        int added = -1;
        // The date-time argument gives each event its time of day. added reports how many events
        // were read and is preset to -1, so a call that never sets it fails the check.
        EXPECT_EQ(ReadHistoricCsvText(c.line, record, CDateTime(2026, 6, 15, 14, 23, 45), &added), kHistoricCsvRead)
            << c.line;
        EXPECT_EQ(added, 1) << c.line;
        EXPECT_EQ(DescribeCsvEvents(record), std::vector<std::string>{c.event}) << c.line;
    }
    // The time of day is the import's.
    CHistoricData record;
    ReadHistoricCsvText("1875", record, CDateTime(2026, 6, 15, 14, 23, 45));
    EXPECT_EQ(series_test::Iso(record.GetValues().GetHead()->GetDate()), "1875-07-02 14:23:45");
}

TEST_F(HistoricCsvReaderTest, WindowsLineEndsAndByteOrderMarkReadTheSame)
{
    const std::string lines[] = {"1875", "03/1875", "12/03/1880,150.5", "1890,"};
    std::string unix;
    // The Windows text starts with the UTF-8 byte order mark and ends its lines with \r\n; the
    // Unix text has neither, and both must give the same four events.
    std::string windows = "\xEF\xBB\xBF";
    for (const std::string& line : lines)
    {
        unix += line + "\n";
        windows += line + "\r\n";
    }
    CHistoricData fromUnix;
    CHistoricData fromWindows;
    const HistoricCsvImport a = ImportHistoricCsvFile(WriteCsv("unix.csv", unix), fromUnix);
    const HistoricCsvImport b = ImportHistoricCsvFile(WriteCsv("windows.csv", windows), fromWindows);
    EXPECT_TRUE(a.opened && b.opened);
    EXPECT_EQ(a.stopCode, kHistoricCsvRead);
    EXPECT_EQ(b.stopCode, kHistoricCsvRead);
    EXPECT_EQ(b.added, 4);
    EXPECT_EQ(DescribeCsvEvents(fromWindows), DescribeCsvEvents(fromUnix));
    // The events come out in date order, not file order: 03/1875 (15 March) comes before the 1875
    // line (2 July).
    EXPECT_EQ(DescribeCsvEvents(fromUnix),
              (std::vector<std::string>{"1875-03-15 0.0", "1875-07-02 0.0", "1880-03-12 150.5", "1890-07-02 0.0"}));
}

TEST_F(HistoricCsvReaderTest, AStopLeavesTheRecordAsItWasAndNamesTheLine)
{
    // In these cases a date with one slash is read as month/year and one with two or more as
    // day/month/year, so 1/1/1/1875 fails as a day/month/year. A date with no slash fails as a
    // year, whether it is a header, an ISO date, an empty field or 99, which is below 100.
    const struct
    {
        const char* bad;  // the second line of the file
        int code;
        const char* problem;
    } cases[] = {
        // A spreadsheet's header and its ISO dates.
        {"Date,Flow", kHistoricCsvBadYear,
         "the date is not a year, a month/year or a day/month/year (years 100 to 9999)"},
        {"1880-03-12,50.5", kHistoricCsvBadYear,
         "the date is not a year, a month/year or a day/month/year (years 100 to 9999)"},
        {",150", kHistoricCsvBadYear, "the date is not a year, a month/year or a day/month/year (years 100 to 9999)"},
        {"1875,,3", kHistoricCsvBadFieldCount, "the line holds more than a date and a flow separated by a comma"},
        {"", kHistoricCsvBadFieldCount, "the line is empty"},
        {"1875,abc", kHistoricCsvBadFlow, "the flow is not a number"},
        {"xx/1875", kHistoricCsvBadMonthYear,
         "the date is not a month/year (a month from 1 to 12, a year from 100 to 9999)"},
        {"13/1875", kHistoricCsvBadMonthYear,
         "the date is not a month/year (a month from 1 to 12, a year from 100 to 9999)"},
        {"1/xx/1875", kHistoricCsvBadDayMonthYear,
         "the date is not a day/month/year (a day of the month, a month from 1 to 12, a year from 100 to 9999)"},
        {"31/02/1875", kHistoricCsvBadDayMonthYear,
         "the date is not a day/month/year (a day of the month, a month from 1 to 12, a year from 100 to 9999)"},
        {"1/1/1/1875", kHistoricCsvBadDayMonthYear,
         "the date is not a day/month/year (a day of the month, a month from 1 to 12, a year from 100 to 9999)"},
        {"99", kHistoricCsvBadYear, "the date is not a year, a month/year or a day/month/year (years 100 to 9999)"},
        // In the rejected period of the record (the whole of 1890).
        {"12/06/1890,75", kHistoricCsvRefused, "the date lies in a rejected period of the record"},
    };
    for (const auto& c : cases)
    {
        // A record as saved: two events, a period and a rejected period,
        // nothing modified.
        CHistoricData record;
        ASSERT_EQ(ReadHistoricCsvText("1860,300\n1870", record, CDateTime(2026, 6, 15, 14, 23, 45)), kHistoricCsvRead);
        auto rejected = series_test::Period(CDate(1890, 1, 1, 0, 0, 0), CDate(1890, 12, 31, 23, 59, 59));
        rejected->SetModified(0);
        ASSERT_TRUE(record.AddRejectedPeriod(rejected));
        record.SetPeriodYears(140);
        // The record is brought to an unmodified state first, so the IsModified check after the
        // failed import shows that the import itself changed nothing.
        record.MarkTextFileWritten();
        ASSERT_FALSE(record.IsModified());
        const std::string text = std::string("\xEF\xBB\xBF" "1850,200\r\n") + c.bad + "\r\n1880\r\n";
        const HistoricCsvImport import = ImportHistoricCsvFile(WriteCsv("stop.csv", text), record);
        EXPECT_TRUE(import.opened) << c.bad;
        EXPECT_FALSE(import.replaced) << c.bad;
        EXPECT_EQ(import.added, 0) << c.bad;
        EXPECT_EQ(import.stopCode, c.code) << c.bad;
        EXPECT_EQ(import.stopLine, 2) << c.bad;
        EXPECT_EQ(import.stopText, c.bad);
        // DescribeHistoricCsvStop uses the line's text as well as the code: an empty line and a
        // three-field line share kHistoricCsvBadFieldCount but get different descriptions.
        EXPECT_EQ(DescribeHistoricCsvStop(import.stopCode, import.stopText), c.problem) << c.bad;
        EXPECT_EQ(DescribeCsvEvents(record), (std::vector<std::string>{"1860-07-02 300.0", "1870-07-02 0.0"}))
            << c.bad;
        EXPECT_EQ(record.GetPeriodYears(), 140) << c.bad;
        EXPECT_FALSE(record.IsModified()) << c.bad;
    }
}

// An import over a record whose statistics were read gives the new file's
// statistics, not those the record held before.
TEST_F(HistoricCsvReaderTest, AnImportGivesTheStatisticsOfTheNewFile)
{
    CHistoricData record;
    // replaced is true once the whole file is read and its events stand in the record, and the
    // statistics asked for next must come from these three flows.
    ASSERT_TRUE(ImportHistoricCsvFile(WriteCsv("first.csv", "1852,210\n1866,245.5\n1899,300\n"), record).replaced);
    // Hand figures: (210 + 245.5 + 300) / 3 = 251.8333; the middle value 245.5.
    ASSERT_NEAR(record.GetMean(1), 251.8333f, 1e-3f);
    ASSERT_FLOAT_EQ(record.GetMedianValue(1), 245.5f);

    ASSERT_TRUE(ImportHistoricCsvFile(WriteCsv("second.csv", "1870,100\n1880,140\n"), record).replaced);
    // (100 + 140) / 2 = 120, the median of two values their mean.
    EXPECT_FLOAT_EQ(record.GetMean(1), 120.0f);
    EXPECT_FLOAT_EQ(record.GetMedianValue(1), 120.0f);
    // kCountAll finds just the two events of the second file, so none of the first file's three
    // events remain.
    EXPECT_EQ(record.GetValueCount(CBaseRecord::kCountAll, 1, 0), 2);
}

TEST_F(HistoricCsvReaderTest, AFileWithoutEventsLeavesTheRecord)
{
    CHistoricData record;
    ASSERT_EQ(ReadHistoricCsvText("1860,300", record, CDateTime(2026, 6, 15, 14, 23, 45)), kHistoricCsvRead);
    record.SetPeriodYears(140);
    // An empty file and one holding only the byte order mark both count as holding no events.
    // stopLine 0 says no line was at fault, and the record keeps its event and its 140 period
    // years.
    for (const char* text : {"", "\xEF\xBB\xBF"})
    {
        const HistoricCsvImport import = ImportHistoricCsvFile(WriteCsv("empty.csv", text), record);
        EXPECT_TRUE(import.opened);
        EXPECT_FALSE(import.replaced);
        EXPECT_EQ(import.stopCode, kHistoricCsvNoEvents);
        EXPECT_EQ(import.stopLine, 0);
        EXPECT_EQ(DescribeHistoricCsvStop(import.stopCode, ""), "the file holds no events");
        EXPECT_EQ(DescribeCsvEvents(record), std::vector<std::string>{"1860-07-02 300.0"});
        EXPECT_EQ(record.GetPeriodYears(), 140);
    }
}

TEST_F(HistoricCsvReaderTest, FileThatCannotBeOpenedLeavesTheRecord)
{
    CHistoricData record;
    ASSERT_EQ(ReadHistoricCsvText("1860,300\n1870", record, CDateTime(2026, 6, 15, 14, 23, 45)), kHistoricCsvRead);
    record.SetPeriodYears(120);
    // A missing file in an existing folder, a path that runs through a regular file as if it were
    // a folder, and the scratch folder itself, opened as a file, each give their own cause and
    // leave the record untouched.
    const struct
    {
        std::string path;
        int cause;
    } cases[] = {
        {m_folder.File("missing.csv"), kHistoricCsvFileNotFound},
        {WriteCsv("file.csv", "1875") + "/below.csv", kHistoricCsvFileBadPath},
        {m_folder.Path().string(), kHistoricCsvFileAccessDenied},  // a folder
    };
    for (const auto& c : cases)
    {
        const HistoricCsvImport import = ImportHistoricCsvFile(c.path, record);
        EXPECT_FALSE(import.opened) << c.path;
        EXPECT_EQ(import.fileError, c.cause) << c.path;
        EXPECT_EQ(record.GetPeriodYears(), 120) << c.path;
        EXPECT_EQ(DescribeCsvEvents(record), (std::vector<std::string>{"1860-07-02 300.0", "1870-07-02 0.0"}));
    }
    // A readable file replaces the events and the period.
    const HistoricCsvImport import = ImportHistoricCsvFile(WriteCsv("new.csv", "1850,400"), record);
    EXPECT_TRUE(import.opened);
    EXPECT_TRUE(import.replaced);
    EXPECT_EQ(import.added, 1);
    // The CSV holds only dates and flows, so a successful import sets the period years to 0 rather
    // than keeping 120.
    EXPECT_EQ(record.GetPeriodYears(), 0);
    EXPECT_EQ(DescribeCsvEvents(record), std::vector<std::string>{"1850-07-02 400.0"});
}

TEST_F(HistoricCsvReaderTest, CauseCodesOfFileErrors)
{
    // HistoricCsvFileErrorCause maps an errno value to a cause. ENOTDIR and ENAMETOOLONG share one
    // cause, EMFILE and ENFILE share another, and EACCES, EPERM and EISDIR share a third; EIO and
    // 0 both give 1.
    const struct
    {
        int error;
        int cause;
    } cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4}, {ENFILE, 4},
                 {EACCES, 5}, {EPERM, 5},   {EISDIR, 5},       {EIO, 1},    {0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(HistoricCsvFileErrorCause(c.error), c.cause) << c.error;
}

} // namespace
