// Every reader of the series area opens its file through the shared reader
// (CReadOnlyFile): a named pipe in place of a file is refused at once, and
// so is a file far larger than any real file of its kind, before any byte
// of it is read.

#include "project/TestFolders.h"

#include "series/AnnualMaxima.h"
#include "series/HistoricCsvReader.h"
#include "series/HistoricData.h"
#include "series/PdfFileCheck.h"
#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>

#include <sys/stat.h>

namespace
{

using tarnel_test::ReturnsPromptly;
using tarnel_test::TempFolder;
using tarnel_test::WriteBytes;
using tarnel_test::WriteSparseFile;

constexpr std::uint64_t kTwoGigabytes = std::uint64_t{2} << 30;

TEST(ReadOnlyFile, EveryReaderOfTheSeriesRefusesANamedPipeAtOnce)
{
    TempFolder folder;
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Each reader's answer for the pipe, as text.
    struct Case
    {
        const char* name;
        std::function<std::string()> read;
        const char* expected;
    };
    const Case cases[] = {
        {"whole series file",
         [&] {
             std::string content;
             return ReadRegularFile(pipe, content, FileSizeLimits::kSeriesText) ? "read" : "refused";
         },
         "refused"},
        {"annual maxima text file",
         [&] {
             CAnnualMaxima series;
             const int result = series.LoadTextFile(pipe);
             return fmt::format("{} {}", result, series.GetValues().GetCount());
         },
         "-1 0"},
        {"printed PDF", [&] { return IsCompletePdfFile(pipe) ? "whole" : "not whole"; }, "not whole"},
        {"historical CSV import",
         [&] {
             CHistoricData record;
             record.SetPeriodYears(120);
             const HistoricCsvImport import = ImportHistoricCsvFile(pipe, record);
             return fmt::format("opened {}, cause {}, {}; period {}", import.opened, import.fileError,
                                import.fileProblem, record.GetPeriodYears());
         },
         "opened false, cause 6, it is a named pipe, not a regular file; period 120"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string answer;
        EXPECT_TRUE(ReturnsPromptly(pipe, [&] { answer = c.read(); }));
        EXPECT_EQ(answer, c.expected);
    }
}

TEST(ReadOnlyFile, ASparseFileOfTwoGigabytesIsRefusedAtOnceByEveryReaderOfTheSeries)
{
    // A disk image picked by mistake: 2 GB that take no room on the disk.
    // Reading it whole would take seconds and gigabytes; each reader
    // refuses it from its size.
    TempFolder folder;
    const std::string huge = folder / "huge.csv";
    ASSERT_TRUE(WriteSparseFile(huge, kTwoGigabytes));
    struct Case
    {
        const char* name;
        std::function<std::string()> read;
        std::string expected;
    };
    const Case cases[] = {
        {"series file",
         [&] {
             std::string content;
             std::string problem;
             const bool read = ReadRegularFile(huge, content, FileSizeLimits::kSeriesText, &problem);
             return fmt::format("{} {}: {}", read, content.size(), problem);
         },
         "false 0: it is 2 GB (2147483648 bytes), larger than a series file can be (at most 64 MB)"},
        {"annual maxima text file",
         [&] {
             CAnnualMaxima series;
             const int result = series.LoadTextFile(huge);
             return fmt::format("{} {}", result, series.GetValues().GetCount());
         },
         "-1 0"},
        {"printed PDF", [&] { return IsCompletePdfFile(huge) ? "whole" : "not whole"; }, "not whole"},
        {"historical CSV import",
         [&] {
             CHistoricData record;
             record.SetPeriodYears(120);
             const HistoricCsvImport import = ImportHistoricCsvFile(huge, record);
             return fmt::format("opened {}, cause {}, worded {}, {}; period {}", import.opened, import.fileError,
                                IsHistoricCsvFileProblemWorded(import.fileError), import.fileProblem,
                                record.GetPeriodYears());
         },
         "opened false, cause 7, worded true, it is 2 GB (2147483648 bytes), larger than a file of historical "
         "events can be (at most 16 MB); period 120"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), c.expected);
    }
}

}  // namespace
