// Only regular files are read: a named pipe, a folder or a device in place
// of a file is refused at once, with words that say what it is, by the
// shared reader and by every reader of the series area built on it.

#include "project/TestFolders.h"

#include "series/AnnualMaxima.h"
#include "series/HistoricCsvReader.h"
#include "series/HistoricData.h"
#include "series/PdfFileCheck.h"
#include "series/ReadOnlyFile.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>

#include <sys/stat.h>

namespace
{

using tarnel_test::ReturnsPromptly;
using tarnel_test::TempFolder;
using tarnel_test::WriteBytes;

// Each case checks three things together: the return value, the content (emptied on refusal) and
// the problem text; a missing file reports the system's error text for a nonexistent path rather
// than a description of the file's kind.
TEST(ReadOnlyFile, ReadsOnlyRegularFilesAndSaysWhyNot)
{
    TempFolder folder;
    const std::string regular = folder / "events.csv";
    WriteBytes(regular, "1875,200\n");
    const std::string pipe = folder / "pipe.csv";
    // The named pipe must exist before the cases list is built, since both the pipe case and every
    // ReturnsPromptly call use its path.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case
    {
        const char* name;
        std::string path;
        bool read;
        const char* problem;
    };
    const Case cases[] = {
        {"regular file", regular, true, ""},
        {"named pipe", pipe, false, "it is a named pipe, not a regular file"},
        {"folder", folder.Path().string(), false, "it is a folder, not a regular file"},
        {"device", "/dev/null", false, "it is a device, not a regular file"},
        {"missing", folder / "missing.csv", false, "No such file or directory"},  // strerror(ENOENT)
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Content starts non-empty, so the expectation of an empty string on refusal shows that
        // the reader clears it, not merely that it left it alone.
        std::string content = "left over";
        std::string problem;
        bool read = false;
        // The lambda captures by reference so that the read result, the content and the problem
        // text are set for the checks that follow.
        EXPECT_TRUE(ReturnsPromptly(
            pipe, [&] { read = ReadRegularFile(c.path, content, FileSizeLimits::kSeriesText, &problem); }));
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(content, c.read ? "1875,200\n" : "");
        EXPECT_EQ(problem, c.problem);
    }
}

// Each reader's outcome is turned into a short string so one loop can compare readers with
// different result types.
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
             // -1 with a count of 0 shows the load was refused and no value was added.
             return fmt::format("{} {}", result, series.GetValues().GetCount());
         },
         "-1 0"},
        {"printed PDF", [&] { return IsCompletePdfFile(pipe) ? "whole" : "not whole"; }, "not whole"},
        {"historical CSV import",
         [&] {
             CHistoricData record;
             // The period is set before the import so the expected text can show a refused import
             // leaves it at 120.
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
        // The answer is filled inside the lambda and compared only after ReturnsPromptly gives
        // control back.
        EXPECT_TRUE(ReturnsPromptly(pipe, [&] { answer = c.read(); }));
        EXPECT_EQ(answer, c.expected);
    }
}

}  // namespace
