// The series XML elements: exact names and formats on writing, the reading
// rules (date forms, numbers, read-error bits, merging) and round trips.

#include "SeriesTestSupport.h"

#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"
#include "series/PeakOverThreshold.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>
#include <string>
#include <vector>

using namespace series_test;

namespace
{

// Adds nothing to SeriesTest; every case below relies on the setup it provides, such as the fixed
// reading time that the peaks test expects as 14:23:45.
class SeriesXmlTest : public SeriesTest
{
};

// --- Writing

TEST_F(SeriesXmlTest, AnnualMaximaElementNamesAndFormats)
{
    // Index arguments to SetValueStatus count each water year from the first value. Here
    // 1997-10-01, 1998-12-03, 1999-11-01 and 2000-11-01 fall in consecutive water years, so index
    // 1 is the 1998 flow and index 2 is the 1999 flow.
    CAnnualMaxima series;
    // The period runs from 1975-10-01 09:00 to one second before 1981-10-01 09:00, so it ends
    // inside water year 1980. That is why it is written with end="1980" and not 1981.
    auto period = Period(CDate(1975, 10, 1, 9, 0, 0), CDate(1981, 10, 1, 8, 59, 59));
    ASSERT_TRUE(series.AddRejectedPeriod(period));
    ASSERT_TRUE(AddFlow(series, CDate(1997, 10, 1, 9, 0, 0), 123.456f));
    ASSERT_TRUE(AddFlow(series, CDate(1998, 12, 3, 9, 0, 0), 80.5f));
    ASSERT_TRUE(AddFlow(series, CDate(1999, 11, 1, 9, 0, 0), 77.0f));
    ASSERT_TRUE(AddFlow(series, CDate(2000, 11, 1, 9, 0, 0), 60.0f));
    ASSERT_TRUE(series.SetValueStatus(1, CStationValue::kStatusIgnored));
    // The 1999 flow, marked rejected, is missing from the expected text. The 1998 flow, marked
    // ignored, is written with ignored="true". Flows are written with three decimals, so 80.5
    // becomes 80.500.
    ASSERT_TRUE(series.SetValueStatus(2, CStationValue::kStatusRejected));

    // Expected text written out by hand from the element tables.
    EXPECT_EQ(Written(series),
              "<AnnualMaxima><YearType value=\"Water year\"/><StartMonth value=\"October\"/>"
              "<AMRejected><RejectedPeriod start=\"1975\" end=\"1980\"/></AMRejected>"
              "<AMValues><AMValue date=\"1997-10-01 09:00:00Z\" flow=\"123.456\"/>"
              "<AMValue date=\"1998-12-03 09:00:00Z\" flow=\"80.500\" ignored=\"true\"/>"
              "<AMValue date=\"2000-11-01 09:00:00Z\" flow=\"60.000\"/></AMValues></AnnualMaxima>");
}

TEST_F(SeriesXmlTest, PeaksOverThresholdElementNamesAndFormats)
{
    CPeakOverThreshold series;
    // The PeriodOfRecord, Threshold, Gap and RejectedPeriod elements in the expected text all come
    // from what DefinePeaksRecord put into the series.
    DefinePeaksRecord(series);
    ASSERT_TRUE(AddFlow(series, CDate(1979, 1, 15, 12, 0, 0), 119.355f));
    ASSERT_TRUE(AddFlow(series, CDate(1979, 2, 1, 12, 0, 0), 45.0f));
    ASSERT_TRUE(AddFlow(series, CDate(1979, 3, 1, 12, 0, 0), 40.0f));
    ASSERT_TRUE(series.SetValueStatus(1, CStationValue::kStatusRejected));
    // Unlike annual maxima, the rejected 45.0 peak is still written, with no mark at all. Only the
    // ignored 40.0 peak carries an attribute.
    ASSERT_TRUE(series.SetValueStatus(2, CStationValue::kStatusIgnored));

    // Gap ends name the hydrological day holding the last second; rejected
    // periods use the day without a leading zero; every value is written.
    EXPECT_EQ(Written(series),
              "<PeaksOverThreshold><PeriodOfRecord start=\"01 Oct 1978\" end=\"30 Sep 2010\"/>"
              "<Threshold value=\"30.000\"/>"
              "<POTGaps><Gap start=\"01 Oct 1980\" end=\"30 Sep 1981\"/></POTGaps>"
              "<POTRejected><RejectedPeriod start=\"5 Mar 1985\" end=\"7 Mar 1985\"/></POTRejected>"
              "<POTValues><POTValue date=\"1979-01-15 12:00:00Z\" flow=\"119.355\"/>"
              "<POTValue date=\"1979-02-01 12:00:00Z\" flow=\"45.000\"/>"
              "<POTValue date=\"1979-03-01 12:00:00Z\" flow=\"40.000\" ignored=\"true\"/></POTValues>"
              "</PeaksOverThreshold>");
}

TEST_F(SeriesXmlTest, HistoricDataElementNamesAndFormats)
{
    CHistoricData series;
    // Both settings are written as element text, not as value attributes. The threshold has six
    // decimals, while the values' flows have three.
    series.SetPerceptionThreshold(180.0f);
    series.SetPeriodYears(100);
    auto flood = std::make_unique<CStationValue>(CDate(1852, 2, 12, 9, 0, 0), 210.0f, 1);
    ASSERT_TRUE(series.AddValue(flood));
    // A zero flow is still written, as 0.000. The HistoricSettings test shows that such a value
    // counts as an event only.
    auto event = std::make_unique<CStationValue>(CDate(1866, 12, 3, 9, 0, 0), 0.0f, 1);
    ASSERT_TRUE(series.AddValue(event));
    EXPECT_EQ(Written(series),
              "<HistoricData><PerceptionThreshold>180.000000</PerceptionThreshold>"
              "<PeriodYears>100</PeriodYears><HistoricValues>"
              "<HistoricValue date=\"12 Feb 1852\" flow=\"210.000\"/>"
              "<HistoricValue date=\"03 Dec 1866\" flow=\"0.000\"/></HistoricValues></HistoricData>");
}

TEST_F(SeriesXmlTest, EmptySeriesWriteEveryElement)
{
    CAnnualMaxima am;
    CPeakOverThreshold pot;  // no period of record: none is written
    CHistoricData hist;
    // Without any setting, annual maxima write a water year starting in October, and historic data
    // write -1 for both settings. Every empty list is still written as a self-closing element.
    EXPECT_EQ(Written(am), "<AnnualMaxima><YearType value=\"Water year\"/><StartMonth value=\"October\"/>"
                           "<AMRejected/><AMValues/></AnnualMaxima>");
    // The threshold defaults to 0. A series whose period of record was never set writes no
    // PeriodOfRecord element.
    EXPECT_EQ(Written(pot), "<PeaksOverThreshold>"
                            "<Threshold value=\"0.000\"/><POTGaps/><POTRejected/><POTValues/>"
                            "</PeaksOverThreshold>");
    EXPECT_EQ(Written(hist), "<HistoricData><PerceptionThreshold>-1.000000</PerceptionThreshold>"
                             "<PeriodYears>-1</PeriodYears><HistoricValues/></HistoricData>");
}

TEST_F(SeriesXmlTest, APeriodOfRecordIsWrittenOnlyWhereTheSeriesHasOne)
{
    // A series without a peaks-over-threshold record (the test clock's day
    // would be its period) against an empty record whose file gives its
    // period, each through the element and the text file and back.
    struct Case
    {
        // Names the case in SCOPED_TRACE output, so a failure shows which case it came from.
        const char* name;
        const char* element;  // read first; null: a new series
        bool hasPeriod;
        const char* writtenPeriod;  // the element's "PeriodOfRecord", or null
        const char* textLine;       // the text file's "RECORD PERIOD" line, or null
    };
    // The second case's element is reused after the loop to clear a period read over an existing
    // one.
    const std::vector<Case> cases = {
        {"new series", nullptr, false, nullptr, nullptr},
        {"element without a period",
         "<PeaksOverThreshold><Threshold value=\"0.000\"/><POTGaps/><POTRejected/><POTValues/></PeaksOverThreshold>",
         false, nullptr, nullptr},
        {"empty record with a period",
         "<PeaksOverThreshold><PeriodOfRecord start=\"01 Oct 1978\" end=\"30 Sep 2010\"/>"
         "<Threshold value=\"30.000\"/><POTGaps/><POTRejected/><POTValues/></PeaksOverThreshold>",
         true, "<PeriodOfRecord start=\"01 Oct 1978\" end=\"30 Sep 2010\"/>",
         "RECORD PERIOD,01 Oct 1978,30 Sep 2010\n"},
    };
    // Every case writes the same file name in this folder. std::ofstream truncates by default, so
    // a later case never reads text left by an earlier one.
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPeakOverThreshold series;
        // The "new series" case reads nothing and checks only the defaults.
        if (c.element)
            ASSERT_EQ(Read(series, c.element), 0);
        EXPECT_EQ(series.HasRecordPeriod(), c.hasPeriod);
        EXPECT_EQ(series.GetValues().GetCount(), 0);

        const std::string xml = Written(series);
        EXPECT_EQ(xml.find("PeriodOfRecord") != std::string::npos, c.writtenPeriod != nullptr) << xml;
        if (c.writtenPeriod)
            EXPECT_NE(xml.find(c.writtenPeriod), std::string::npos) << xml;
        // An element that was read must be written back byte for byte, including the position of
        // PeriodOfRecord before Threshold.
        if (c.element)
            EXPECT_EQ(xml, c.element);
        CPeakOverThreshold reread;
        // Reading the written text a second time must keep whether a period exists, so the round
        // trip is stable and not just right once.
        ASSERT_EQ(Read(reread, xml), 0);
        EXPECT_EQ(reread.HasRecordPeriod(), c.hasPeriod);
        EXPECT_EQ(Written(reread), xml);

        std::string text;
        ASSERT_TRUE(series.FormatTextFile(text));
        EXPECT_EQ(text.find("RECORD PERIOD") != std::string::npos, c.textLine != nullptr) << text;
        if (c.textLine)
            EXPECT_NE(text.find(c.textLine), std::string::npos) << text;
        const std::string path = folder.File("period.PT");
        // Binary mode keeps the "\n" line endings that the textLine strings expect on platforms
        // that translate newlines.
        std::ofstream(path, std::ios::binary) << text;
        CPeakOverThreshold fromText;
        ASSERT_EQ(fromText.LoadTextFile(path), 0);
        EXPECT_EQ(fromText.HasRecordPeriod(), c.hasPeriod);
        // The text file and the element must carry the same series, so each path is checked
        // against the other.
        EXPECT_EQ(Written(fromText), xml);
    }

    // An element without a period read over a series with one replaces it.
    CPeakOverThreshold replaced;
    // Reading an element without PeriodOfRecord clears a period that was set earlier, rather than
    // keeping it.
    replaced.SetRecordPeriod(CDate(1978, 10, 1, 9, 0, 0), CDate(2010, 9, 30, 9, 0, 0));
    EXPECT_TRUE(replaced.HasRecordPeriod());
    ASSERT_EQ(Read(replaced, cases[1].element), 0);
    EXPECT_FALSE(replaced.HasRecordPeriod());
}

TEST_F(SeriesXmlTest, DatesIgnoreTheDisplaySeparator)
{
    // SetSeparator changes a static display setting for all later dates. The element still uses
    // spaces, so the XML form does not depend on it.
    CDate::SetSeparator('/');
    CPeakOverThreshold series;
    series.SetRecordPeriod(CDate(1978, 10, 1, 9, 0, 0), CDate(2010, 9, 30, 9, 0, 0));
    const std::string xml = Written(series);
    EXPECT_NE(xml.find("<PeriodOfRecord start=\"01 Oct 1978\" end=\"30 Sep 2010\"/>"), std::string::npos) << xml;
}

TEST_F(SeriesXmlTest, WritingClearsTheModifiedMarks)
{
    CAnnualMaxima am;
    auto amPeriod = Period(CDate(1975, 10, 1, 9, 0, 0), CDate(1976, 10, 1, 8, 59, 59));
    ASSERT_TRUE(am.AddRejectedPeriod(amPeriod));
    ASSERT_TRUE(AddFlow(am, CDate(1997, 10, 1, 9, 0, 0), 10));
    // Water years 1997 and 1999 leave 1998 without a value, so a missing-year entry sits between
    // them. The loop below checks that entry's mark too.
    ASSERT_TRUE(AddFlow(am, CDate(1999, 10, 1, 9, 0, 0), 12));  // with a missing-year entry between
    // Index 0 is the 1997 flow. Once rejected, it is not written, yet writing must still clear its
    // mark.
    ASSERT_TRUE(am.SetValueStatus(0, CStationValue::kStatusRejected));
    ASSERT_TRUE(am.IsModified());
    Written(am);
    EXPECT_FALSE(am.IsModified());
    for (const auto& v : am.GetValues())
        EXPECT_EQ(v->IsModified(), 0) << "also the values not written";

    CPeakOverThreshold pot;
    DefinePeaksRecord(pot);
    ASSERT_TRUE(AddFlow(pot, CDate(1979, 1, 15, 12, 0, 0), 50));
    ASSERT_TRUE(pot.IsModified());
    Written(pot);
    EXPECT_FALSE(pot.IsModified());
    EXPECT_EQ(pot.GetRecordPeriodGap().IsModified(), 0);
    // GetHead assumes that DefinePeaksRecord added at least one gap, as the expected text in the
    // peaks writing test shows.
    EXPECT_EQ(pot.GetGaps().GetHead()->IsModified(), 0);

    // The historical writer leaves the marks of its rejected periods alone.
    CHistoricData hist;
    auto histPeriod = Period(CDate(1850, 1, 1, 9, 0, 0), CDate(1851, 1, 1, 9, 0, 0));
    ASSERT_TRUE(hist.AddRejectedPeriod(histPeriod));
    auto flood = std::make_unique<CStationValue>(CDate(1852, 2, 12, 9, 0, 0), 210.0f, 1);
    ASSERT_TRUE(hist.AddValue(flood));
    Written(hist);
    EXPECT_EQ(hist.GetValues().GetHead()->IsModified(), 0);
    // A mark of 1 on the rejected period after writing shows that the historic writer never
    // touches it. The series therefore still reports itself as modified.
    EXPECT_EQ(hist.GetRejectedPeriods().GetHead()->IsModified(), 1);
    EXPECT_TRUE(hist.IsModified());
}

// --- Reading

TEST_F(SeriesXmlTest, RejectedYearsRoundTrip)
{
    CAnnualMaxima series;
    ASSERT_EQ(Read(series, "<AnnualMaxima><YearType value=\"Water year\"/><StartMonth value=\"October\"/>"
                           "<AMRejected><RejectedPeriod start=\"1975\" end=\"1980\"/></AMRejected>"
                           "<AMValues/></AnnualMaxima>"),
              0);
    // A year pair becomes whole water years: from 1975-10-01 09:00:00 to one second before the
    // water year after 1980 begins.
    EXPECT_EQ(DescribePeriods(series.GetRejectedPeriods()),
              (std::vector<std::string>{"1975-10-01 09:00:00 - 1981-10-01 08:59:59"}));
    // Periods that come from reading start unmodified, so a freshly read series does not look
    // edited.
    EXPECT_EQ(series.GetRejectedPeriods().GetHead()->IsModified(), 0);
    EXPECT_NE(Written(series).find("<RejectedPeriod start=\"1975\" end=\"1980\"/>"), std::string::npos);
}

TEST_F(SeriesXmlTest, GapRoundTripsOnHydrologicalDays)
{
    // Both the space and the slash separator are accepted on reading. Writing always uses spaces,
    // as checked below.
    for (const char* text : {"<Gap start=\"01 Oct 1980\" end=\"30 Sep 1981\"/>",
                             "<Gap start=\"01/Oct/1980\" end=\"30/Sep/1981\"/>"}) {
        CPeakOverThreshold series;
        ASSERT_EQ(Read(series, std::string("<PeaksOverThreshold><POTGaps>") + text +
                                   "</POTGaps></PeaksOverThreshold>"),
                  0);
        // A day-named gap end covers the whole hydrological day, so 30 Sep 1981 reaches 1981-10-01
        // 08:59:59.
        EXPECT_EQ(DescribePeriods(series.GetGaps()),
                  (std::vector<std::string>{"1980-10-01 09:00:00 - 1981-10-01 08:59:59"}))
            << text;
        EXPECT_NE(Written(series).find("<Gap start=\"01 Oct 1980\" end=\"30 Sep 1981\"/>"), std::string::npos);
    }
}

TEST_F(SeriesXmlTest, AnnualMaximaRoundTripKeepsDatesFlowsAndIgnoredMarks)
{
    CAnnualMaxima original;
    // A time other than 09:00 (here 09:15) is kept through the round trip.
    ASSERT_TRUE(AddFlow(original, CDate(1978, 12, 1, 9, 15, 0), 119.355f));
    ASSERT_TRUE(AddFlow(original, CDate(1980, 1, 15, 9, 0, 0), 72.391f));
    ASSERT_TRUE(AddFlow(original, CDate(1983, 2, 28, 23, 59, 59), 0.001f));
    ASSERT_TRUE(original.SetValueStatus(1, CStationValue::kStatusIgnored));
    const std::string xml = Written(original);

    CAnnualMaxima copy;
    ASSERT_EQ(Read(copy, xml), 0);
    // Each line shows the date, the status (0 used, 1 rejected, 2 ignored) and the flow. The flows
    // fall in water years 1978, 1979 and 1982, so reading adds rejected zero-flow entries for 1980
    // and 1981 at 1 October 09:00.
    EXPECT_EQ(DescribeValues(copy.GetValues()), (std::vector<std::string>{
                                                    "1978-12-01 09:15:00 0 119.355",
                                                    "1980-01-15 09:00:00 2 72.391",
                                                    "1980-10-01 09:00:00 1 0.000",
                                                    "1981-10-01 09:00:00 1 0.000",
                                                    "1983-02-28 23:59:59 0 0.001",
                                                }));
    EXPECT_FALSE(copy.IsModified());
    EXPECT_EQ(copy.GetLoadErrors(), 0);
    // The added missing-year entries are rejected, so they are not written and the text matches
    // the original.
    EXPECT_EQ(Written(copy), xml);
}

TEST_F(SeriesXmlTest, FirstValueFixesTheDateForm)
{
    struct Case {
        std::vector<std::string> dates;
        std::vector<std::string> read;  // date and time of each value, date order
        std::vector<int> flags;
    };
    const std::vector<Case> cases = {
        // The display form gives every value noon, also an ISO one.
        {{"01 Oct 1997", "1998-11-05 09:00:00Z", "01/Oct/1999"},
         {"1997-10-01 12:00:00", "1998-11-05 12:00:00", "1999-10-01 12:00:00"},
         {0, 0, 0}},
        // After an ISO first date, a display-form date cannot be read: it is
        // refused (never dated at the reading time), and its bit stays for
        // the rest. (Missing-year entries left out.)
        {{"1997-10-01 09:00:00Z", "01 Oct 1998", "2000-12-01 09:00:00"},
         {"1997-10-01 09:00:00", "2000-12-01 09:00:00"},
         {0, 1}},
    };
    // The flow "10.000" is the same for every value, so only the dates decide what is read.
    for (const Case& c : cases) {
        std::string xml = "<AnnualMaxima><YearType value=\"Water year\"/><StartMonth value=\"October\"/><AMValues>";
        for (const std::string& date : c.dates)
            xml += "<AMValue date=\"" + date + "\" flow=\"10.000\"/>";
        xml += "</AMValues></AnnualMaxima>";
        CAnnualMaxima series;
        ASSERT_EQ(Read(series, xml), 0);
        std::vector<std::string> read;
        std::vector<int> flags;
        for (const auto& v : series.GetValues()) {
            // Skips the rejected missing-year entries that reading adds for years with no value,
            // such as 1998 and 1999 in the second case.
            if (v->IsRejected())
                continue;
            read.push_back(Iso(v->GetDate()));
            // In the second case, flag 1 appears on the 2000 value. The refused 1998 date set the
            // bit, and the bit carries on to every value read after it.
            flags.push_back(v->GetFlags());
        }
        EXPECT_EQ(read, c.read) << xml;
        EXPECT_EQ(flags, c.flags) << xml;
    }
}

TEST_F(SeriesXmlTest, FlowTextRules)
{
    struct Case {
        const char* text;
        int flags;
        float flow;
    };
    // Digits, one point and a leading minus only; a negative flow is stored as 0.
    const std::vector<Case> cases = {
        {"12.25", 0, 12.25f}, {"-0.5", 0, 0.0f}, {"1.5e3", 2, 0.0f}, {"+3", 2, 0.0f}, {"", 2, 0.0f},
    };
    for (const Case& c : cases) {
        CPeakOverThreshold series;
        ASSERT_EQ(Read(series, std::string("<PeaksOverThreshold><POTValues><POTValue date=\"1990-01-01 12:00:00Z\" "
                                           "flow=\"") +
                                   c.text + "\"/></POTValues></PeaksOverThreshold>"),
                  0);
        // A flow that cannot be read leaves its value out of the series.
        const CValueList& values = c.flags == 0 ? series.GetValues() : series.GetRefusedValues();
        EXPECT_EQ(series.GetValues().GetCount() + series.GetRefusedValues().GetCount(), 1) << c.text;
        ASSERT_EQ(values.GetCount(), 1) << c.text;
        EXPECT_EQ(values.GetHead()->GetFlags(), c.flags) << c.text;
        EXPECT_EQ(values.GetHead()->GetValue(), c.flow) << c.text;
    }
}

TEST_F(SeriesXmlTest, IgnoredAttributeRules)
{
    struct Case {
        const char* attribute;  // empty: no attribute
        int status;
    };
    const std::vector<Case> cases = {
        {" ignored=\"yes\"", 2}, {" ignored=\"1\"", 2},  {" ignored=\"true\"", 2}, {" ignored=\"T\"", 2},
        {" ignored=\"false\"", 0}, {" ignored=\"no\"", 0}, {" ignored=\"0\"", 0},  {"", 0},
    };
    for (const Case& c : cases) {
        CAnnualMaxima series;
        ASSERT_EQ(Read(series, std::string("<AnnualMaxima><StartMonth value=\"October\"/><AMValues>"
                                           "<AMValue date=\"1990-01-01 09:00:00Z\" flow=\"5\"") +
                                   c.attribute + "/></AMValues></AnnualMaxima>"),
                  0);
        ASSERT_EQ(series.GetValues().GetCount(), 1);
        EXPECT_EQ(series.GetValues().GetHead()->GetStatus(), c.status) << c.attribute;
        // Setting the status from the attribute must not mark the value as modified.
        EXPECT_EQ(series.GetValues().GetHead()->IsModified(), 0);
    }
}

TEST_F(SeriesXmlTest, OverlappingGapsMergeWithTheFlag)
{
    struct Case {
        const char* second;
        const char* merged;
        bool flagged;
    };
    const std::vector<Case> cases = {
        // Partly overlapping: one gap covering both, flagged.
        {"<Gap start=\"01 Mar 1981\" end=\"30 Sep 1982\"/>", "1980-10-01 09:00:00 - 1982-10-01 08:59:59", true},
        // Wholly inside the first: the first unchanged and not flagged.
        {"<Gap start=\"01 Jan 1981\" end=\"31 Jan 1981\"/>", "1980-10-01 09:00:00 - 1981-10-01 08:59:59", false},
    };
    for (const Case& c : cases) {
        CPeakOverThreshold series;
        ASSERT_EQ(Read(series, std::string("<PeaksOverThreshold><POTGaps><Gap start=\"01 Oct 1980\" "
                                           "end=\"30 Sep 1981\"/>") +
                                   c.second + "</POTGaps></PeaksOverThreshold>"),
                  0);
        EXPECT_EQ(DescribePeriods(series.GetGaps()), std::vector<std::string>{c.merged}) << c.second;
        EXPECT_EQ(series.HasFlaggedGaps(), c.flagged) << c.second;
        // Merging while reading still leaves the series unmodified, with no load-error bits.
        EXPECT_FALSE(series.IsModified());
        EXPECT_EQ(series.GetLoadErrors(), 0);
    }
}

TEST_F(SeriesXmlTest, PeaksOverThresholdDetailsAndTheirErrorBits)
{
    CPeakOverThreshold series;
    // The period of record is given latest date first. Reading swaps the two so that start is
    // 1978.
    ASSERT_EQ(Read(series, "<PeaksOverThreshold><PeriodOfRecord start=\"30 Sep 2010\" end=\"01 Oct 1978\"/>"
                           "<Threshold value=\"12.500\"/><POTRejected>"
                           "<RejectedPeriod start=\"5 Mar 1985\" end=\"7 Mar 1985\"/></POTRejected>"
                           "</PeaksOverThreshold>"),
              0);
    EXPECT_FLOAT_EQ(series.GetThreshold(), 12.5f);
    CDate start;
    CDate end;
    series.GetRecordPeriod(start, end);
    // Earlier date first; the time of day is that of the reading.
    EXPECT_EQ(Iso(start), "1978-10-01 14:23:45");
    EXPECT_EQ(Iso(end), "2010-09-30 14:23:45");
    EXPECT_EQ(series.GetRecordPeriodGap().IsModified(), 0);
    EXPECT_EQ(DescribePeriods(series.GetRejectedPeriods()),
              (std::vector<std::string>{"1985-03-05 09:00:00 - 1985-03-08 08:59:59"}));
    EXPECT_EQ(series.GetLoadErrors(), 0);

    // Unreadable threshold (kept) and record date: bits 1 and 2.
    ASSERT_EQ(Read(series, "<PeaksOverThreshold><PeriodOfRecord start=\"x\" end=\"01 Oct 1978\"/>"
                           "<Threshold value=\"1e2\"/></PeaksOverThreshold>"),
              0);
    EXPECT_FLOAT_EQ(series.GetThreshold(), 12.5f);
    // An unreadable start date leaves the record-period gap at type 1. This case sets
    // kErrorRecordPeriod, and the first read set no bit.
    EXPECT_EQ(series.GetRecordPeriodGap().GetType(), 1);
    EXPECT_EQ(series.GetLoadErrors(), CPeakOverThreshold::kErrorThreshold | CPeakOverThreshold::kErrorRecordPeriod);
}

TEST_F(SeriesXmlTest, RefusedValuesAreKeptAndFlaggedWhenTheyCarryErrors)
{
    struct Case {
        const char* secondFlow;
        int loadErrors;
    };
    // The second value falls in the water year of the first and is refused.
    for (const Case c : {Case{"60", 0}, Case{"abc", CAnnualMaxima::kErrorRefusedValue}}) {
        CAnnualMaxima series;
        ASSERT_EQ(Read(series, std::string("<AnnualMaxima><StartMonth value=\"October\"/><AMValues>"
                                           "<AMValue date=\"1997-11-01 09:00:00Z\" flow=\"50\"/>"
                                           "<AMValue date=\"1998-01-01 09:00:00Z\" flow=\"") +
                                   c.secondFlow + "\"/></AMValues></AnnualMaxima>"),
                  0);
        EXPECT_EQ(series.GetValues().GetCount(), 1);
        ASSERT_EQ(series.GetRefusedValues().GetCount(), 1);
        EXPECT_EQ(Iso(series.GetRefusedValues().GetHead()->GetDate()), "1998-01-01 09:00:00");
        EXPECT_EQ(series.GetLoadErrors(), c.loadErrors) << c.secondFlow;
    }
}

TEST_F(SeriesXmlTest, UnreadableEntriesAreWrittenBackUnchangedAfterTheValues)
{
    // Entries whose own date or flow cannot be read, each with the text it
    // must come back with (attributes in their order, the markup escaped as
    // the writer escapes it).
    const std::vector<std::string> unreadable = {
        R"(<AMValue date="1991-11-02 09:00:00Z" flow="11,639"/>)",
        R"(<AMValue date="1992-11-02 09:00:00Z" flow="abc" ignored="true"/>)",
        R"(<AMValue date="1993-11-02 09:00:00Z" flow="1e39"/>)",
        R"(<AMValue date="1994-11-02 09:00:00Z" flow="1e300"/>)",
        R"(<AMValue flow="40.000" date="1995-13-02 09:00:00Z"/>)",
        R"(<AMValue date="1996-11-02 09:00:00Z" flow="&lt;5 &amp; &quot;odd&quot;"/>)",
    };
    // The readable 1990 value comes first and the readable 1997 value comes last, so that the
    // written order can be seen to differ from the reading order.
    std::string xml = "<AnnualMaxima><YearType value=\"Water year\"/><StartMonth value=\"October\"/><AMValues>"
                      "<AMValue date=\"1990-11-02 09:00:00Z\" flow=\"12.500\"/>";
    for (const std::string& entry : unreadable)
        xml += entry;
    xml += "<AMValue date=\"1997-11-02 09:00:00Z\" flow=\"30.000\"/></AMValues></AnnualMaxima>";

    CAnnualMaxima series;
    ASSERT_EQ(Read(series, xml), 0);
    // Only the two readable years take part in the figures.
    EXPECT_EQ(series.GetValueCount(CBaseRecord::kCountUsed, 1, 0), 2);
    EXPECT_EQ(series.GetUnreadableEntries().size(), unreadable.size());
    ASSERT_EQ(series.GetKeptEntries().size(), unreadable.size());

    // The values in date order, then the unread entries in reading order.
    std::string expected = "<AnnualMaxima><YearType value=\"Water year\"/><StartMonth value=\"October\"/>"
                           "<AMRejected/><AMValues>"
                           "<AMValue date=\"1990-11-02 09:00:00Z\" flow=\"12.500\"/>"
                           "<AMValue date=\"1997-11-02 09:00:00Z\" flow=\"30.000\"/>";
    for (const std::string& entry : unreadable)
        expected += entry;
    expected += "</AMValues></AnnualMaxima>";
    const std::string written = Written(series);
    EXPECT_EQ(written, expected);

    // Read again, the same entries stay unread and come back the same.
    CAnnualMaxima again;
    ASSERT_EQ(Read(again, written), 0);
    EXPECT_EQ(again.GetValueCount(CBaseRecord::kCountUsed, 1, 0), 2);
    // The kept entries survive a second round trip unchanged, so unread text is never lost however
    // often the series is saved.
    EXPECT_EQ(again.GetKeptEntries(), series.GetKeptEntries());
    EXPECT_EQ(Written(again), expected);

    // A new reading replaces them.
    ASSERT_EQ(Read(again, "<AnnualMaxima><StartMonth value=\"October\"/><AMValues/></AnnualMaxima>"), 0);
    EXPECT_TRUE(again.GetKeptEntries().empty());
}

TEST_F(SeriesXmlTest, UnreadablePeaksAndHistoricFloodsAreWrittenBackToo)
{
    CPeakOverThreshold pot;
    ASSERT_EQ(Read(pot, "<PeaksOverThreshold><POTValues>"
                        "<POTValue date=\"1990-01-01 12:00:00Z\" flow=\"80.000\"/>"
                        "<POTValue date=\"1990-13-01 12:00:00Z\" flow=\"90.000\"/>"
                        "</POTValues></PeaksOverThreshold>"),
              0);
    EXPECT_EQ(pot.GetValues().GetCount(), 1);
    // The peak dated in month 13 is kept and written after the readable peak.
    EXPECT_NE(Written(pot).find(R"(<POTValue date="1990-01-01 12:00:00Z" flow="80.000"/>)"
                                R"(<POTValue date="1990-13-01 12:00:00Z" flow="90.000"/></POTValues>)"),
              std::string::npos)
        << Written(pot);

    CHistoricData historic;
    ASSERT_EQ(Read(historic, "<HistoricData><HistoricValues>"
                             "<HistoricValue date=\"12 Feb 1852\" flow=\"210.000\"/>"
                             "<HistoricValue date=\"12 Feb 1853\" flow=\"abc\"/>"
                             "<HistoricValue date=\"12 Feb 1854\" flow=\"2,200\"/>"
                             "</HistoricValues></HistoricData>"),
              0);
    EXPECT_EQ(historic.GetValues().GetCount(), 1);
    // Historic flows "abc" and "2,200" are not read and come back as they were given.
    EXPECT_NE(Written(historic).find(R"(<HistoricValue date="12 Feb 1853" flow="abc"/>)"
                                     R"(<HistoricValue date="12 Feb 1854" flow="2,200"/></HistoricValues>)"),
              std::string::npos)
        << Written(historic);
}

TEST_F(SeriesXmlTest, StartMonthGivesTheFirstOfTheMonthAt0900)
{
    struct Case {
        CDate yearStartBefore;
        const char* startMonth;
        const char* monthDayTime;  // of the year start after reading
    };
    const std::vector<Case> cases = {
        {CDate(1997, 10, 1, 9, 0, 0), "January", "01-01 09:00:00"},
        {CDate(1997, 1, 1, 0, 0, 0), "October", "10-01 09:00:00"},
        {CDate(1997, 10, 1, 9, 0, 0), "October", "10-01 09:00:00"},  // kept as it was
    };
    for (const Case& c : cases) {
        CAnnualMaxima series;
        // SetYearStart is called only when the case's month and day differ from the series'
        // current start. In the third case they are equal, so the default start is kept.
        if (c.yearStartBefore.CompareMonthDay(series.GetStartMonth()) != 0) {
            ASSERT_TRUE(series.SetYearStart(c.yearStartBefore));
        }
        ASSERT_EQ(Read(series, std::string("<AnnualMaxima><StartMonth value=\"") + c.startMonth +
                                   "\"/><AMRejected/><AMValues/></AnnualMaxima>"),
                  0);
        // Here substr(5, 14) keeps month through seconds: in "1997-10-01 09:00:00" it is "10-01
        // 09:00:00". Case 2 shows that reading October moves a 1 January 00:00 start to 1 October
        // 09:00.
        EXPECT_EQ(series.GetStartMonth().FormatIso().substr(5, 14), c.monthDayTime) << c.startMonth;
        EXPECT_EQ(series.GetLoadErrors(), 0);
    }

    // A user year start of 15 March keeps only its month through the element.
    CAnnualMaxima user;
    ASSERT_TRUE(user.SetYearStart(CDate(2001, 3, 15, 9, 0, 0)));
    // Only the month name is written, so the 15th day is lost in the element.
    const std::string xml = Written(user);
    EXPECT_NE(xml.find("<StartMonth value=\"March\"/>"), std::string::npos);
    CAnnualMaxima fresh;
    ASSERT_EQ(Read(fresh, xml), 0);
    EXPECT_EQ(fresh.GetStartMonth().FormatIso().substr(5, 14), "03-01 09:00:00");
    // After reading, the value list's own year start is changed too, not just the series' start
    // month.
    EXPECT_EQ(fresh.GetValues().GetYearStart().FormatIso().substr(5, 14), "03-01 09:00:00");
}

TEST_F(SeriesXmlTest, MinimalAnnualMaximaElementReadsAsAnEmptySeries)
{
    CAnnualMaxima series;
    ASSERT_TRUE(AddFlow(series, CDate(1997, 10, 1, 9, 0, 0), 10));
    // "Calender year" is stored exactly as written. The read replaces the 1997 flow already held,
    // leaving no values.
    ASSERT_EQ(Read(series, "<AnnualMaxima><YearType value=\"Calender year\"/><StartMonth value=\"October\"/>"
                           "<AMRejected/><AMValues/></AnnualMaxima>"),
              0);
    EXPECT_TRUE(series.GetValues().IsEmpty());
    EXPECT_EQ(series.GetYearType(), "Calender year");
    EXPECT_FALSE(series.IsModified());
    EXPECT_EQ(series.GetLoadErrors(), 0);

    // A missing StartMonth keeps the year start and sets bit 1; a missing
    // YearType empties the year type. Bits are never cleared by a reader.
    ASSERT_EQ(Read(series, "<AnnualMaxima><AMValues/></AnnualMaxima>"), 0);
    EXPECT_EQ(series.GetYearType(), "");
    EXPECT_EQ(series.GetLoadErrors(), CAnnualMaxima::kErrorStartMonth);
    // This element has a StartMonth, yet the bit from the earlier read remains because readers
    // only add bits.
    ASSERT_EQ(Read(series, "<AnnualMaxima><StartMonth value=\"October\"/></AnnualMaxima>"), 0);
    EXPECT_EQ(series.GetLoadErrors(), CAnnualMaxima::kErrorStartMonth);
}

TEST_F(SeriesXmlTest, EmptyNodeEmptiesAnnualMaximaAndPeaksButNotHistory)
{
    CAnnualMaxima am;
    ASSERT_TRUE(AddFlow(am, CDate(1997, 10, 1, 9, 0, 0), 10));
    auto amPeriod = Period(CDate(1975, 10, 1, 9, 0, 0), CDate(1976, 10, 1, 8, 59, 59));
    ASSERT_TRUE(am.AddRejectedPeriod(amPeriod));
    // A null node returns -1 after emptying the values and the rejected periods.
    EXPECT_EQ(am.LoadXml(pugi::xml_node()), -1);
    EXPECT_TRUE(am.GetValues().IsEmpty());
    EXPECT_EQ(am.GetRejectedPeriodCount(), 0);

    CPeakOverThreshold pot;
    auto gap = Period(CDate(1980, 10, 1, 9, 0, 0), CDate(1981, 10, 1, 8, 59, 59));
    ASSERT_TRUE(pot.AddGap(gap));
    ASSERT_TRUE(AddFlow(pot, CDate(1979, 1, 15, 12, 0, 0), 50));
    // For peaks, a null node clears the gaps as well as the values.
    EXPECT_EQ(pot.LoadXml(pugi::xml_node()), -1);
    EXPECT_TRUE(pot.GetValues().IsEmpty());
    EXPECT_EQ(pot.GetGapCount(), 0);

    CHistoricData hist;
    auto flood = std::make_unique<CStationValue>(CDate(1852, 2, 12, 9, 0, 0), 210.0f, 1);
    ASSERT_TRUE(hist.AddValue(flood));
    // Historic data return -1 too, but keep the value already held.
    EXPECT_EQ(hist.LoadXml(pugi::xml_node()), -1);
    EXPECT_EQ(hist.GetValues().GetCount(), 1);
}

TEST_F(SeriesXmlTest, HistoricSettingsAreElementTextAndValuesAreAdded)
{
    CHistoricData series;
    const std::string xml = "<HistoricData><PerceptionThreshold>180.5</PerceptionThreshold>"
                            "<PeriodYears>120</PeriodYears><HistoricValues>"
                            "<HistoricValue date=\"12 Feb 1852\" flow=\"210.000\"/>"
                            "<HistoricValue date=\"03/Dec/1866\" flow=\"0.000\"/>"
                            "</HistoricValues></HistoricData>";
    ASSERT_EQ(Read(series, xml), 0);
    EXPECT_FLOAT_EQ(series.GetPerceptionThreshold(), 180.5f);
    EXPECT_EQ(series.GetPeriodYears(), 120);
    std::vector<std::string> days;
    for (const auto& v : series.GetValues()) {
        days.push_back(v->GetDate().Format(CDate::kStyleDay2MonYear));
        // Every value read here is marked historic and left unmodified.
        EXPECT_EQ(v->IsHistoric(), 1);
        EXPECT_EQ(v->IsModified(), 0);
    }
    EXPECT_EQ(days, (std::vector<std::string>{"12 Feb 1852", "03 Dec 1866"}));
    // Only the zero-flow 1866 value counts as an event only. The 210.000 flood is not counted.
    EXPECT_EQ(series.GetEventOnlyCount(), 1);
    EXPECT_FALSE(series.IsModified());

    // The reader adds to what the series holds.
    ASSERT_EQ(Read(series, xml), 0);
    // Reading the same element again adds its two values a second time, with no check for
    // duplicates, which makes 4.
    EXPECT_EQ(series.GetValues().GetCount(), 4);

    // A value attribute is not read: bits 8 and 16, the settings kept.
    ASSERT_EQ(Read(series, "<HistoricData><PerceptionThreshold value=\"200\"/><PeriodYears value=\"50\"/>"
                           "</HistoricData>"),
              0);
    EXPECT_FLOAT_EQ(series.GetPerceptionThreshold(), 180.5f);
    EXPECT_EQ(series.GetPeriodYears(), 120);
    EXPECT_EQ(series.GetLoadErrors(),
              CHistoricData::kErrorPerceptionThreshold | CHistoricData::kErrorPeriodYears);
}

}  // namespace
