// The series text files: exact lines on writing, section and key rules on
// reading, line ends, failures, and the sample station's files.

#include "SeriesTestSupport.h"
#include "TestRecordOwner.h"

#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"
#include "series/PeakOverThreshold.h"
#include "series/StationGap.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace series_test;

namespace
{

// The sample station's files are read from this folder, which ends with a slash so that a file
// name such as "99001.AM" can be appended directly.
const std::string kSampleFolder = std::string(TARNEL_SOURCE_DIR) + "/samples/station-99001/";

// Splits text at each '\n' with std::getline. A final newline adds no empty last line, and any
// '\r' stays on its line, so "a\nb\n" gives {"a", "b"}.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Writes the series to a string stream and returns the text. A non-zero result from WriteText is
// recorded as a test failure, but the text written so far is still returned.
std::string WrittenText(CBaseRecord& series)
{
    std::ostringstream out;
    EXPECT_EQ(series.WriteText(out), 0);
    return out.str();
}

// Binary mode keeps every byte as stored, so line ends are compared exactly. A file that cannot be
// opened gives an empty string.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode writes "\n" and "\r\n" exactly as given, and it replaces any earlier content of the
// file.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Puts '\r' before every '\n', so "a\nb\n" becomes "a\r\nb\r\n". A '\r' already in the text is not
// checked, so it would be doubled.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Each test gets its own empty folder, created before the test body runs and removed afterwards,
// on top of the fixed clock and display settings from SeriesTest.
class SeriesTextFileTest : public SeriesTest
{
protected:
    ScratchFolder m_folder;
};

// --- Writing

TEST_F(SeriesTextFileTest, AnnualMaximaFileLineForLine)
{
    // The owner gives the series its station number, so 54001 appears under [STATION NUMBER].
    TestRecordOwner station;
    station.SetNumber(54001);
    CAnnualMaxima& series = *station.GetAnnualMaxima();
    // This rejected period runs from 1 Oct 1975 09:00 to 1 Oct 1981 08:59:59. It is written as the
    // years "1975,1980", so the second year is the last water year the period covers.
    auto period = Period(CDate(1975, 10, 1, 9, 0, 0), CDate(1981, 10, 1, 8, 59, 59));
    ASSERT_TRUE(series.AddRejectedPeriod(period));
    ASSERT_TRUE(AddFlow(series, CDate(1997, 10, 1, 9, 0, 0), 123.456f));

    const std::vector<std::string> expected = {
        "[STATION NUMBER]", "54001", "[END]", "[AM DETAILS]", "YEAR TYPE,Water year,October", "[END]",
        "[AM REJECTED]", "1975,1980", "[END]", "[AM VALUES]", "1997-10-01 09:00:00Z, 123.456", "[END]",
    };
    EXPECT_EQ(Lines(WrittenText(series)), expected);
    // Writing clears the modified mark, as this check shows.
    EXPECT_FALSE(series.IsModified());

    // The same through a file, which ends every line with "\n".
    const std::string path = m_folder.File("54001.AM");
    // A second value is added and then changed so that the series is modified again before saving.
    // SetValue(1, ...) gives the 1998 value the flow 2.0, which is written as "2.000".
    ASSERT_TRUE(AddFlow(series, CDate(1998, 10, 1, 9, 0, 0), 1.0f));
    ASSERT_TRUE(series.SetValue(1, 2.0f));
    ASSERT_EQ(series.SaveTextFile(path), 0);
    EXPECT_EQ(FileText(path), "[STATION NUMBER]\n54001\n[END]\n[AM DETAILS]\nYEAR TYPE,Water year,October\n[END]\n"
                              "[AM REJECTED]\n1975,1980\n[END]\n[AM VALUES]\n1997-10-01 09:00:00Z, 123.456\n"
                              "1998-10-01 09:00:00Z, 2.000\n[END]\n");
    EXPECT_FALSE(series.IsModified());
    // The explicit path is used for this save only and is not kept as the series' own file path.
    EXPECT_EQ(series.GetFilePath(), "") << "saving does not change the file path";
}

TEST_F(SeriesTextFileTest, SectionsAppearOnlyWhenTheyHaveContent)
{
    // With no owner station, the station number written is 999200, and an empty annual-maxima
    // series writes only its details section.
    CAnnualMaxima am;  // no owner station: the number of a station without one
    EXPECT_EQ(Lines(WrittenText(am)), (std::vector<std::string>{"[STATION NUMBER]", "999200", "[END]",
                                                                "[AM DETAILS]", "YEAR TYPE,Water year,October",
                                                                "[END]"}));
    // The POT details give the record period in the "01 Oct 1978" form and the threshold with a
    // leading blank and three decimals.
    CPeakOverThreshold pot;
    pot.SetThreshold(12.5f);
    pot.SetRecordPeriod(CDate(1978, 10, 1, 9, 0, 0), CDate(2010, 9, 30, 9, 0, 0));
    EXPECT_EQ(Lines(WrittenText(pot)),
              (std::vector<std::string>{"[STATION NUMBER]", "999200", "[END]", "[POT DETAILS]",
                                        "RECORD PERIOD,01 Oct 1978,30 Sep 2010", "THRESHOLD, 12.500", "[END]"}));
    // A new historical series writes -1.000000 as its perception threshold and -1 as its period
    // years.
    CHistoricData hist;
    EXPECT_EQ(Lines(WrittenText(hist)),
              (std::vector<std::string>{"[STATION NUMBER]", "999200", "[END]", "[HIST DETAILS]",
                                        "PERCEPTION THRESHOLD,-1.000000", "PERIOD YEARS,-1", "[END]"}));
}

TEST_F(SeriesTextFileTest, RejectedValuesLeaveOnlyTheAnnualMaximaFile)
{
    CAnnualMaxima am;
    ASSERT_TRUE(AddFlow(am, CDate(1997, 10, 1, 9, 0, 0), 10.0f));
    ASSERT_TRUE(AddFlow(am, CDate(1998, 10, 1, 9, 0, 0), 11.0f));
    // Index 1 (1998) is rejected and index 0 (1997) is ignored. Only the ignored value is written,
    // so rejected annual maxima are left out.
    ASSERT_TRUE(am.SetValueStatus(1, CStationValue::kStatusRejected));
    ASSERT_TRUE(am.SetValueStatus(0, CStationValue::kStatusIgnored));
    const std::vector<std::string> amLines = Lines(WrittenText(am));
    // The first six lines are the station number and details sections, which are skipped here.
    EXPECT_EQ(std::vector<std::string>(amLines.begin() + 6, amLines.end()),
              (std::vector<std::string>{"[AM VALUES]", "1997-10-01 09:00:00Z, 10.000", "[END]"}));
    // The rejected 1998 value is not written, yet its modified mark is cleared as well.
    EXPECT_EQ(am.GetValues().GetTail()->IsModified(), 0) << "also the value not written";

    CPeakOverThreshold pot;
    DefinePeaksRecord(pot);
    ASSERT_TRUE(AddFlow(pot, CDate(1997, 10, 1, 12, 0, 0), 40.0f));
    ASSERT_TRUE(AddFlow(pot, CDate(1997, 12, 2, 12, 0, 0), 41.0f));
    ASSERT_TRUE(pot.SetValueStatus(1, CStationValue::kStatusRejected));
    const std::vector<std::string> potLines = Lines(WrittenText(pot));
    // Seven lines are skipped: three for the station number and four for the POT details. The gap
    // end of 1 Oct 1981 08:59:59 is written as the day before, 30 Sep 1981. The rejected period is
    // written without leading zeros, and the rejected peak on 02 Dec 1997 is still written.
    EXPECT_EQ(std::vector<std::string>(potLines.begin() + 7, potLines.end()),
              (std::vector<std::string>{"[POT GAPS]", "01 Oct 1980,30 Sep 1981", "[END]", "[POT REJECTED]",
                                        "5 Mar 1985,7 Mar 1985", "[END]", "[POT VALUES]", "01 Oct 1997, 40.000",
                                        "02 Dec 1997, 41.000", "[END]"}));
    EXPECT_FALSE(pot.IsModified());
    // The record period gap loses its modified mark after writing, just as the series does.
    EXPECT_EQ(pot.GetRecordPeriodGap().IsModified(), 0);

    CHistoricData hist;
    auto flood = std::make_unique<CStationValue>(CDate(1852, 2, 12, 9, 0, 0), 210.0f, 1);
    ASSERT_TRUE(hist.AddValue(flood));
    ASSERT_TRUE(hist.SetValueStatus(0, CStationValue::kStatusRejected));
    const std::vector<std::string> histLines = Lines(WrittenText(hist));
    // A rejected historical value is still written, in the day-month-year form without a time.
    EXPECT_EQ(std::vector<std::string>(histLines.begin() + 7, histLines.end()),
              (std::vector<std::string>{"[HIST VALUES]", "12 Feb 1852, 210.000", "[END]"}));
}

TEST_F(SeriesTextFileTest, WritingFailureReportsAndKeepsTheMarks)
{
    CAnnualMaxima series;
    ASSERT_TRUE(AddFlow(series, CDate(1997, 10, 1, 9, 0, 0), 10.0f));

    // A stream that was never opened and one with badbit set both make WriteText return -1.
    std::ofstream notOpen;
    EXPECT_EQ(series.WriteText(notOpen), -1);
    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_EQ(series.WriteText(broken), -1);
    EXPECT_EQ(series.SaveTextFile(m_folder.File("missing-folder/54001.AM")), -1);
    // An empty path with no file path of the series' own gives nothing to save to, so the save
    // fails.
    EXPECT_EQ(series.SaveTextFile(""), -1) << "no path and no file path of its own";
    // A folder in the way of the target: the rename fails.
    std::filesystem::create_directories(m_folder.File("54001.AM") + "/inside");
    EXPECT_EQ(series.SaveTextFile(m_folder.File("54001.AM")), -1);
    // After every failed save the series and its values keep their modified marks.
    EXPECT_TRUE(series.IsModified());
    EXPECT_EQ(series.GetValues().GetHead()->IsModified(), 1);
    // Only the blocking folder may remain in the scratch folder, so a failed save must leave no
    // other file behind.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        EXPECT_EQ(entry.path().filename(), "54001.AM") << "no temporary file left behind";
}

TEST_F(SeriesTextFileTest, SavingReplacesTheOldFileWhole)
{
    const std::string path = m_folder.File("54001.PT");
    // The old file of 5000 bytes is longer than the new content. Comparing the whole file
    // afterwards proves that no old bytes remain past the new end.
    WriteFile(path, std::string(5000, 'x'));
    CPeakOverThreshold series;
    series.SetRecordPeriod(CDate(1978, 10, 1, 9, 0, 0), CDate(2010, 9, 30, 9, 0, 0));
    ASSERT_TRUE(series.SetFilePath(path));
    // An empty path makes the save use the file path set just before.
    ASSERT_EQ(series.SaveTextFile(""), 0);  // its own file path
    EXPECT_EQ(FileText(path), "[STATION NUMBER]\n999200\n[END]\n[POT DETAILS]\n"
                              "RECORD PERIOD,01 Oct 1978,30 Sep 2010\nTHRESHOLD, 0.000\n[END]\n");
}

// --- Reading

TEST_F(SeriesTextFileTest, ReadsWhatItWroteWithEitherLineEnd)
{
    CPeakOverThreshold original;
    DefinePeaksRecord(original);
    ASSERT_TRUE(AddFlow(original, CDate(1979, 1, 15, 7, 30, 0), 119.355f));
    ASSERT_TRUE(AddFlow(original, CDate(1979, 2, 1, 18, 0, 0), 45.5f));
    const std::string text = WrittenText(original);

    // The same text is read once with "\n" line ends and once with "\r\n", and both must give the
    // same series.
    for (const std::string& content : {text, WithCrLf(text)}) {
        const std::string path = m_folder.File("54001.PT");
        WriteFile(path, content);
        CPeakOverThreshold copy;
        ASSERT_EQ(copy.LoadTextFile(path), 0);
        EXPECT_EQ(copy.GetFilePath(), path);
        // Peaks come back at noon of their written day.
        EXPECT_EQ(DescribeValues(copy.GetValues()), (std::vector<std::string>{"1979-01-15 12:00:00 0 119.355",
                                                                              "1979-02-01 12:00:00 0 45.500"}));
        EXPECT_EQ(DescribePeriods(copy.GetGaps()),
                  (std::vector<std::string>{"1980-10-01 09:00:00 - 1981-10-01 08:59:59"}));
        EXPECT_EQ(DescribePeriods(copy.GetRejectedPeriods()),
                  (std::vector<std::string>{"1985-03-05 09:00:00 - 1985-03-08 08:59:59"}));
        EXPECT_FLOAT_EQ(copy.GetThreshold(), 30.0f);
        CDate start;
        CDate end;
        copy.GetRecordPeriod(start, end);
        EXPECT_EQ(start.Format(CDate::kStyleDay2MonYear), "01 Oct 1978");
        EXPECT_EQ(end.Format(CDate::kStyleDay2MonYear), "30 Sep 2010");
        EXPECT_FALSE(copy.IsModified());
        EXPECT_EQ(copy.GetRecordPeriodGap().IsModified(), 0);
        EXPECT_EQ(copy.GetLoadErrors(), 0);
        EXPECT_FALSE(copy.HasFlaggedGaps());
        // Writing the copy again reproduces the original text exactly. Peaks are written as days
        // only, so their times of 07:30 and 18:00 were already absent from the file.
        EXPECT_EQ(WrittenText(copy), text);
    }
}

TEST_F(SeriesTextFileTest, SectionRules)
{
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> values;
        const char* yearType;
    };
    // The cases cover these rules. Section and key names may be in lower case, and the year-type
    // value is trimmed of blanks. A header with a trailing blank is not recognised, so its values
    // are skipped. The end of the file also ends a section. An empty section does not stop a later
    // one from being read. Once the first value of a section is in display form, every value after
    // it is timed at noon.
    const std::vector<Case> cases = {
        {"station number only", "[STATION NUMBER]\n54001\n[END]\n", {}, "Water year"},
        {"lower-case headers",
         "[am details]\nyear type, Calender year ,January\n[end]\n[am values]\n1998-10-01 09:00:00Z, 5.5\n[end]\n",
         {"1998-10-01 09:00:00 0 5.500"},
         "Calender year"},
        {"header with a trailing blank is skipped",
         "[AM VALUES] \n1998-10-01 09:00:00Z, 5.5\n[END]\n", {}, "Water year"},
        {"section ends at the end of the file", "[AM VALUES]\n1998-10-01 09:00:00Z, 5.5\n1999-10-01 09:00:00Z, 6",
         {"1998-10-01 09:00:00 0 5.500", "1999-10-01 09:00:00 0 6.000"},
         "Water year"},
        {"other sections and lines are skipped",
         "junk\n[OTHER]\n[AM VALUES]\n[END]\n[AM VALUES]\n1998-10-01 09:00:00Z, 5.5\n[END]\n",
         {"1998-10-01 09:00:00 0 5.500"},
         "Water year"},
        {"display-form first value gives noon to all",
         "[AM VALUES]\n01 Oct 1997, 1\n1998-11-05 09:00:00Z, 2\n[END]\n",
         {"1997-10-01 12:00:00 0 1.000", "1998-11-05 12:00:00 0 2.000"},
         "Water year"},
    };
    // Each case writes over the same file and reads it into a new series, so no state carries over
    // between cases.
    for (const Case& c : cases) {
        const std::string path = m_folder.File("54001.AM");
        WriteFile(path, c.file);
        CAnnualMaxima series;
        EXPECT_EQ(series.LoadTextFile(path), 0) << c.name;
        EXPECT_EQ(DescribeValues(series.GetValues()), c.values) << c.name;
        EXPECT_EQ(series.GetYearType(), c.yearType) << c.name;
        EXPECT_FALSE(series.IsModified()) << c.name;
        EXPECT_EQ(series.GetLoadErrors(), 0) << c.name;
    }
}

TEST_F(SeriesTextFileTest, ValueDatesAsWrittenAndOtherwise)
{
    // Dates in the forms the files are written in are read in place; any
    // other text goes through the general date reading. An entry whose date
    // cannot be read is refused with the reading moment's date (the fixed
    // clock, 15 June 2026 14:23:45; at noon in the display form).
    struct Case {
        const char* name;
        std::string lines;
        std::vector<std::string> values;
        std::vector<std::string> refused;
    };
    const std::vector<Case> cases = {
        {"iso with zone", "1998-10-01 09:00:00Z, 5.5\n", {"1998-10-01 09:00:00 0 5.500"}, {}},
        {"iso without zone", "1998-10-01 09:00:00, 5.5\n", {"1998-10-01 09:00:00 0 5.500"}, {}},
        {"iso with single digits", "1998-10-1 9:05:00Z, 5.5\n", {"1998-10-01 09:05:00 0 5.500"}, {}},
        {"iso day that is no date", "1998-02-29 09:00:00Z, 5.5\n", {}, {"2026-06-15 14:23:45 0 5.500"}},
        {"iso hour 24", "1998-10-01 24:00:00Z, 5.5\n", {}, {"2026-06-15 14:23:45 0 5.500"}},
        {"display form", "01 Oct 1997, 1\n05 feb 1998, 2\n",
         {"1997-10-01 12:00:00 0 1.000", "1998-02-05 12:00:00 0 2.000"}, {}},
        {"display form, day that is no date", "29 Feb 1999, 1\n", {}, {"2026-06-15 12:00:00 0 1.000"}},
        {"display form, unknown month", "05 Xyz 1998, 1\n", {}, {"2026-06-15 12:00:00 0 1.000"}},
        {"display form then a one-digit day", "01 Oct 1997, 1\n5 Oct 1998, 2\n",
         {"1997-10-01 12:00:00 0 1.000", "1998-10-05 12:00:00 0 2.000"}, {}},
        {"carriage returns and a last line without an end", "1998-10-01 09:00:00Z, 5.5\r\r\n1999-10-01 09:00:00Z,7",
         {"1998-10-01 09:00:00 0 5.500", "1999-10-01 09:00:00 0 7.000"}, {}},
        {"blank line", "1998-10-01 09:00:00Z, 5.5\n\n", {"1998-10-01 09:00:00 0 5.500"},
         {"2026-06-15 14:23:45 0 0.000"}},
    };
    for (const Case& c : cases) {
        const std::string path = m_folder.File("54001.PT");
        // When the lines end with a newline, a lower-case "[end]" with CRLF is added, followed by
        // a value that lies outside any section and must be ignored. Cases without a final newline
        // end the section at the end of the file instead. Every case has non-empty lines, so
        // back() is valid.
        WriteFile(path, "[POT VALUES]\n" + c.lines + (c.lines.back() == '\n' ? "[end]\r\n1999-01-01, 9\n" : ""));
        CPeakOverThreshold series;
        ASSERT_EQ(series.LoadTextFile(path), 0) << c.name;
        EXPECT_EQ(DescribeValues(series.GetValues()), c.values) << c.name;
        // Refused entries carry the clock's date: 15 Jun 2026 14:23:45, or 12:00 in the display
        // form. A blank line is refused with flow 0.000.
        EXPECT_EQ(DescribeValues(series.GetRefusedValues()), c.refused) << c.name;
    }
}

TEST_F(SeriesTextFileTest, ErrorBitsPerSection)
{
    const std::string path = m_folder.File("54001.AM");
    // ISO first, then a display-form date (bit 1 from there on within the
    // section), then a fresh section starting again at 0. The entries whose
    // own date or flow cannot be read are refused, never dated or counted.
    WriteFile(path, "[AM VALUES]\n1997-10-01 09:00:00Z, 1\n01 Oct 1998, 2\n1999-12-01 09:00:00Z, 3\n[END]\n"
                    "[AM VALUES]\n2001-12-01 09:00:00Z, x\n2002-12-01 09:00:00Z, 4\n[END]\n");
    CAnnualMaxima series;
    ASSERT_EQ(series.LoadTextFile(path), 0);
    std::map<std::string, int> flags;
    // Rejected values are skipped so that only accepted entries are keyed by their date.
    for (const auto& v : series.GetValues()) {
        if (!v->IsRejected())
            flags[Iso(v->GetDate())] = v->GetFlags();
    }
    EXPECT_EQ(flags, (std::map<std::string, int>{{"1997-10-01 09:00:00", 0},
                                                 {"1999-12-01 09:00:00", 1},
                                                 {"2002-12-01 09:00:00", 2}}));
    std::vector<int> refusedFlags;
    for (const auto& v : series.GetRefusedValues())
        refusedFlags.push_back(v->GetFlags());
    EXPECT_EQ(refusedFlags, (std::vector<int>{1, 2}));
    EXPECT_EQ(series.GetUnreadableEntries(),
              (std::vector<CExtString>{"01 Oct 1998, 2", "2001-12-01 09:00:00Z, x"}));
    // Refused entries set only the refused-value bit in the load errors.
    EXPECT_EQ(series.GetLoadErrors(), CAnnualMaxima::kErrorRefusedValue);

    // Detail lines: unreadable year start, threshold, record date, historical
    // settings.
    struct Case {
        const char* name;
        const char* file;
        int bits;
    };
    // Each case expects these bits. In AM, a year type without a month sets the start-month bit.
    // In POT, "1e2" is not read as a threshold and "99/99/1990" is not read as a record date. In
    // HIST, the threshold "high" and the period years "1.5" are both refused.
    const std::vector<Case> cases = {
        {"AM", "[AM DETAILS]\nYEAR TYPE,Water year\n[END]\n", CAnnualMaxima::kErrorStartMonth},
        {"POT", "[POT DETAILS]\nTHRESHOLD, 1e2\nRECORD PERIOD,01 Oct 1978,99/99/1990\n[END]\n",
         CPeakOverThreshold::kErrorThreshold | CPeakOverThreshold::kErrorRecordPeriod},
        {"HIST", "[HIST DETAILS]\nPERCEPTION THRESHOLD,high\nPERIOD YEARS,1.5\n[END]\n",
         CHistoricData::kErrorPerceptionThreshold | CHistoricData::kErrorPeriodYears},
    };
    for (const Case& c : cases) {
        const std::string file = m_folder.File(std::string("details.") + c.name);
        WriteFile(file, c.file);
        std::unique_ptr<CBaseRecord> record;
        if (std::string(c.name) == "AM")
            record = std::make_unique<CAnnualMaxima>();
        else if (std::string(c.name) == "POT")
            record = std::make_unique<CPeakOverThreshold>();
        else
            record = std::make_unique<CHistoricData>();
        ASSERT_EQ(record->LoadTextFile(file), 0);
        EXPECT_EQ(record->GetLoadErrors(), c.bits) << c.name;
        // A file that cannot be opened returns -1, and the load errors from the previous read stay
        // as they were.
        ASSERT_EQ(record->LoadTextFile(m_folder.File("details.none")), -1);
        EXPECT_EQ(record->GetLoadErrors(), c.bits) << "kept after a failed read";
    }
}

// Any extension other than "AM" or "PT" gives a historical series.
std::unique_ptr<CBaseRecord> MakeSeries(const std::string& extension)
{
    if (extension == "AM")
        return std::make_unique<CAnnualMaxima>();
    if (extension == "PT")
        return std::make_unique<CPeakOverThreshold>();
    return std::make_unique<CHistoricData>();
}

// Calls BuildXml on the concrete type found by dynamic_cast. For a type that is none of the three,
// the reference cast in the last branch throws std::bad_cast.
void BuildSeriesXml(CBaseRecord& series, pugi::xml_node parent)
{
    if (auto* am = dynamic_cast<CAnnualMaxima*>(&series))
        am->BuildXml(parent);
    else if (auto* pot = dynamic_cast<CPeakOverThreshold*>(&series))
        pot->BuildXml(parent);
    else
        dynamic_cast<CHistoricData&>(series).BuildXml(parent);
}

// Chooses LoadXml in the same way as BuildSeriesXml and returns its result.
int LoadSeriesXml(CBaseRecord& series, pugi::xml_node element)
{
    if (auto* am = dynamic_cast<CAnnualMaxima*>(&series))
        return am->LoadXml(element);
    if (auto* pot = dynamic_cast<CPeakOverThreshold*>(&series))
        return pot->LoadXml(element);
    return dynamic_cast<CHistoricData&>(series).LoadXml(element);
}

TEST_F(SeriesTextFileTest, FilesDoNotDependOnTheDisplaySettings)
{
    struct Display
    {
        char separator;
        int style;
    };
    const Display standard = {' ', CDate::kStyleDayMonYear};
    const Display others[] = {{',', CDate::kStyleDayMonthNumberYear}, {'/', CDate::kStyleDayMonYear}};
    const auto apply = [](const Display& display) {
        CDate::SetSeparator(display.separator);
        CDate::SetDefaultStyle(display.style);
    };
    // For each sample file, a reference text is written under the standard settings. Text and XML
    // written under one group of settings and read under another must then reproduce that
    // reference.
    for (const char* extension : {"AM", "PT", "HIST"})
    {
        apply(standard);
        std::unique_ptr<CBaseRecord> original = MakeSeries(extension);
        ASSERT_EQ(original->LoadTextFile(kSampleFolder + "99001." + extension), 0) << extension;
        if (std::string(extension) == "PT")
        {
            // A rejected period too, written in a style of its own.
            auto period = Period(CDate(1985, 3, 5), CDate(1985, 3, 7));
            ASSERT_TRUE(original->AddRejectedPeriod(period));
        }
        // The reference is written under the standard settings applied just above.
        const std::string reference = WrittenText(*original);
        for (const Display& other : others)
        {
            // Written under the other settings and read under the standard
            // ones, then the other way round.
            for (const bool otherWrites : {true, false})
            {
                const std::string what = std::string(extension) + " separator '" + other.separator + "'" +
                                         (otherWrites ? " on writing" : " on reading");
                apply(otherWrites ? other : standard);
                const std::string file = m_folder.File(std::string("round.") + extension);
                ASSERT_EQ(original->SaveTextFile(file), 0) << what;
                pugi::xml_document document;
                // The XML document acts as the parent node, so the series element becomes its
                // first child, which is read back below.
                BuildSeriesXml(*original, document);

                apply(otherWrites ? standard : other);
                std::unique_ptr<CBaseRecord> fromText = MakeSeries(extension);
                ASSERT_EQ(fromText->LoadTextFile(file), 0) << what;
                std::unique_ptr<CBaseRecord> fromXml = MakeSeries(extension);
                ASSERT_EQ(LoadSeriesXml(*fromXml, document.first_child()), 0) << what;

                // The standard settings are restored before comparing, so both reads are written
                // the same way as the reference.
                apply(standard);
                EXPECT_EQ(WrittenText(*fromText), reference) << what;
                EXPECT_EQ(WrittenText(*fromXml), reference) << what;
                EXPECT_EQ(fromText->GetLoadErrors(), 0) << what;
                EXPECT_EQ(fromXml->GetLoadErrors(), 0) << what;
            }
        }
    }
}

TEST_F(SeriesTextFileTest, PotDetailsAndPeriodLines)
{
    const std::string path = m_folder.File("54001.PT");
    // This file shows three things. A record date in the "01/Oct/1978" form is accepted. Two gaps
    // that overlap, 1980–81 and Mar 1981–82, are joined into one gap, and joining them sets the
    // flagged-gaps mark. The rejected period is read without leading zeros.
    WriteFile(path, "[POT DETAILS]\nTHRESHOLD, 12.500\nRECORD PERIOD,01/Oct/1978,30 Sep 2010\n[END]\n"
                    "[POT GAPS]\n01 Oct 1980,30 Sep 1981\n01 Mar 1981,30 Sep 1982\n[END]\n"
                    "[POT REJECTED]\n5 Mar 1985,7 Mar 1985\n[END]\n");
    CPeakOverThreshold series;
    ASSERT_EQ(series.LoadTextFile(path), 0);
    EXPECT_FLOAT_EQ(series.GetThreshold(), 12.5f);
    EXPECT_EQ(DescribePeriods(series.GetGaps()),
              (std::vector<std::string>{"1980-10-01 09:00:00 - 1982-10-01 08:59:59"}));
    EXPECT_TRUE(series.HasFlaggedGaps());
    EXPECT_EQ(DescribePeriods(series.GetRejectedPeriods()),
              (std::vector<std::string>{"1985-03-05 09:00:00 - 1985-03-08 08:59:59"}));
    EXPECT_EQ(series.GetLoadErrors(), 0);
    const std::vector<std::string> lines = Lines(WrittenText(series));
    EXPECT_EQ(lines[4], "RECORD PERIOD,01 Oct 1978,30 Sep 2010");
    EXPECT_EQ(lines[8], "01 Oct 1980,30 Sep 1982");
}

TEST_F(SeriesTextFileTest, RejectedYearsUseTheYearStartHeldBeforeTheDetails)
{
    const std::string path = m_folder.File("54001.AM");
    // The first rejected years are read before the details, so they use the October 09:00 year
    // start: 1975–1980 becomes 1 Oct 1975 to 1 Oct 1981 08:59:59. The January start applies only
    // to the later 1990 section.
    WriteFile(path, "[AM REJECTED]\n1975,1980\n[END]\n[AM DETAILS]\nYEAR TYPE,Calender year,January\n[END]\n"
                    "[AM REJECTED]\n1990,1990\n[END]\n");
    CAnnualMaxima series;
    ASSERT_EQ(series.LoadTextFile(path), 0);
    EXPECT_EQ(DescribePeriods(series.GetRejectedPeriods()),
              (std::vector<std::string>{"1975-10-01 09:00:00 - 1981-10-01 08:59:59",
                                        "1990-01-01 09:00:00 - 1991-01-01 08:59:59"}));
    // Characters 5 to 18 of the ISO text give "mm-dd hh:mm:ss", so the year is not compared.
    EXPECT_EQ(series.GetStartMonth().FormatIso().substr(5, 14), "01-01 09:00:00");
}

TEST_F(SeriesTextFileTest, UnopenableFileChangesNothing)
{
    CAnnualMaxima series;
    ASSERT_TRUE(AddFlow(series, CDate(1997, 10, 1, 9, 0, 0), 10.0f));
    ASSERT_TRUE(series.SetFilePath("/data/old.AM"));
    // A file that cannot be opened leaves the file path, the values and the modified mark as they
    // were.
    EXPECT_EQ(series.LoadTextFile(m_folder.File("absent.AM")), -1);
    EXPECT_EQ(series.GetFilePath(), "/data/old.AM");
    EXPECT_EQ(series.GetValues().GetCount(), 1);
    EXPECT_TRUE(series.IsModified());
}

TEST_F(SeriesTextFileTest, FileNameCaseFromWindowsIsFound)
{
    // The file exists only with a lower-case extension. Asking for "54001.AM" finds it, and the
    // file path records the name as it exists on disk.
    WriteFile(m_folder.File("54001.am"), "[AM VALUES]\n1998-10-01 09:00:00Z, 5.5\n[END]\n");
    CAnnualMaxima series;
    ASSERT_EQ(series.LoadTextFile(m_folder.File("54001.AM")), 0);
    EXPECT_EQ(series.GetValues().GetCount(), 1);
    EXPECT_EQ(series.GetFilePath(), m_folder.File("54001.am"));
}

TEST_F(SeriesTextFileTest, HistoricalFileAddsToTheSeries)
{
    const std::string path = m_folder.File("54001.HIST");
    WriteFile(path, "[HIST DETAILS]\nPERCEPTION THRESHOLD,180.000000\nPERIOD YEARS,100\n[END]\n"
                    "[HIST VALUES]\n12 Feb 1852, 210.000\n03/Dec/1866, 0.000\n[END]\n");
    CHistoricData series;
    ASSERT_EQ(series.LoadTextFile(path), 0);
    // Reading the same file twice adds its values again rather than replacing them: two values per
    // read give four in all.
    ASSERT_EQ(series.LoadTextFile(path), 0);
    EXPECT_EQ(series.GetValues().GetCount(), 4);
    EXPECT_EQ(series.GetHistoricCount(), 4);
    EXPECT_EQ(series.GetEventOnlyCount(), 2);
    EXPECT_FLOAT_EQ(series.GetPerceptionThreshold(), 180.0f);
    EXPECT_EQ(series.GetPeriodYears(), 100);
    EXPECT_FALSE(series.IsModified());
}

// --- The sample station 99001

// Its annual maxima as listed in samples/README.md, water years 1978-1989 and
// 1992-2009.
const std::vector<float> kSampleMaxima = {
    119.355f, 72.391f,  101.333f, 197.359f, 79.287f,  167.481f, 85.257f,  34.517f,  96.042f,  82.353f,
    153.649f, 123.106f, 144.516f, 98.676f,  127.278f, 132.031f, 112.716f, 75.996f,  104.038f, 137.624f,
    109.697f, 90.752f,  63.588f,  106.816f, 57.698f,  49.543f,  115.917f, 93.409f,  68.333f,  88.044f,
};

TEST_F(SeriesTextFileTest, SampleFilesReadAndWriteBackUnchanged)
{
    TestRecordOwner station;
    station.SetNumber(99001);
    struct Case {
        CBaseRecord* series;
        const char* file;
    };
    // Each case holds a pointer to one of the station's three series together with its sample
    // file.
    for (const Case c : {Case{station.GetAnnualMaxima(), "99001.AM"}, Case{station.GetPeakOverThreshold(), "99001.PT"},
                         Case{station.GetHistoricData(), "99001.HIST"}}) {
        const std::string path = kSampleFolder + c.file;
        ASSERT_EQ(c.series->LoadTextFile(path), 0) << path;
        EXPECT_EQ(c.series->GetLoadErrors(), 0) << c.file;
        EXPECT_TRUE(c.series->GetRefusedValues().IsEmpty()) << c.file;
        // The rewritten text must match the sample file byte for byte, so the samples are in
        // exactly the form the writer produces.
        EXPECT_EQ(WrittenText(*c.series), FileText(path)) << c.file;
    }
}

TEST_F(SeriesTextFileTest, SamplePeaksAgreeWithTheAnnualMaxima)
{
    CAnnualMaxima am;
    ASSERT_EQ(am.LoadTextFile(kSampleFolder + "99001.AM"), 0);
    CPeakOverThreshold pot;
    ASSERT_EQ(pot.LoadTextFile(kSampleFolder + "99001.PT"), 0);

    EXPECT_FLOAT_EQ(pot.GetThreshold(), 30.0f);
    CDate start;
    CDate end;
    pot.GetRecordPeriod(start, end);
    EXPECT_EQ(start.Format(CDate::kStyleDay2MonYear), "01 Oct 1978");
    EXPECT_EQ(end.Format(CDate::kStyleDay2MonYear), "30 Sep 2010");
    EXPECT_EQ(DescribePeriods(pot.GetGaps()),
              (std::vector<std::string>{"1990-10-01 09:00:00 - 1992-10-01 08:59:59"}));
    // Only a range is checked for the number of peaks, not an exact count.
    EXPECT_GE(pot.GetValues().GetCount(), 85);
    EXPECT_LE(pot.GetValues().GetCount(), 95);

    // Largest peak of each water year, with its day.
    const CDate yearStart = am.GetStartMonth();
    std::map<int, std::pair<float, std::string>> largest;
    int winter = 0;
    for (const auto& v : pot.GetValues()) {
        EXPECT_GE(v->GetValue(), 30.0f);
        // FindGap returns -1 when the date lies in no gap, so no peak falls inside the 1990–1992
        // gap.
        EXPECT_EQ(pot.GetGaps().FindGap(v->GetDate()), -1);
        const int month = v->GetDate().GetMonth();
        // October to March counts as winter. More than half of the peaks must fall in those
        // months.
        if (month >= 10 || month <= 3)
            ++winter;
        // A new water year's entry starts at a flow of 0 and an empty day. Every peak is at least
        // 30, so the first peak always replaces it.
        auto& entry = largest[v->GetDate().GetWaterYear(yearStart)];
        if (v->GetValue() > entry.first)
            entry = {v->GetValue(), v->GetDate().Format(CDate::kStyleDay2MonYear)};
    }
    EXPECT_GT(winter, pot.GetValues().GetCount() / 2);

    std::vector<float> maxima;
    for (const auto& v : am.GetValues()) {
        if (v->IsRejected())
            continue;
        const int year = v->GetDate().GetWaterYear(yearStart);
        // Every accepted annual maximum must have peaks in its water year, and its flow and day
        // must equal those of the largest peak.
        ASSERT_EQ(largest.count(year), 1u) << year;
        EXPECT_EQ(largest[year].first, v->GetValue()) << year;
        EXPECT_EQ(largest[year].second, v->GetDate().Format(CDate::kStyleDay2MonYear)) << year;
        maxima.push_back(v->GetValue());
    }
    EXPECT_EQ(maxima, kSampleMaxima);
    // The map may hold no water year beyond those of the annual maxima.
    EXPECT_EQ(largest.size(), kSampleMaxima.size()) << "no peaks in other water years";
}

TEST_F(SeriesTextFileTest, SampleHistoricalRecord)
{
    CHistoricData hist;
    ASSERT_EQ(hist.LoadTextFile(kSampleFolder + "99001.HIST"), 0);
    EXPECT_FLOAT_EQ(hist.GetPerceptionThreshold(), 180.0f);
    EXPECT_EQ(hist.GetPeriodYears(), 100);
    std::vector<std::string> values;
    for (const auto& v : hist.GetValues())
        values.push_back(fmt::format("{} {:.3f}", v->GetDate().Format(CDate::kStyleDay2MonYear),
                                     static_cast<double>(v->GetValue())));
    EXPECT_EQ(values, (std::vector<std::string>{"12 Feb 1852 210.000", "03 Dec 1866 0.000", "19 Jan 1899 245.500"}));
    // All three values count as historic, and one of them counts as event-only.
    EXPECT_EQ(hist.GetHistoricCount(), 3);
    EXPECT_EQ(hist.GetEventOnlyCount(), 1);
}

}  // namespace
