// What the historical data view shows, without widgets: the gauged and
// historical periods, the checks of the inputs, the three fits with their
// plausibility test, the design-flow rows and the warning text.

#include "project/DocTarnelQOV.h"
#include "project/HistoricDataAnalysis.h"
#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"
#include "series/HistoricLikelihood.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace
{

// Each test installs m_document as the open project document and puts back whatever was open
// before. The date separator is global, so SetUp sets it to '/' for the expected "01/Oct/1950"
// style strings, and TearDown sets it back to a space.
class HistoricDataAnalysisTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetProjectDocument returns the document it replaces. Keeping that pointer lets TearDown
        // restore it, so no test leaves this fixture's document installed after it is destroyed.
        m_previous = SetProjectDocument(&m_document);
        CDate::SetSeparator('/');
    }
    void TearDown() override
    {
        SetProjectDocument(m_previous);
        CDate::SetSeparator(' ');
    }

    // The sample station: 32 annual maxima of the water years 1978 to 2009
    // (October years), flows 210 and 245.5 and one event in 1866 above a
    // threshold of 180 over 100 years.
    static void LoadSampleAnalysisStation(CStation& station)
    {
        const std::string folder = std::string(TARNEL_SOURCE_DIR) + "/samples/station-99001/99001.";
        // ASSERT_EQ inside a void helper returns only from the helper. A load failure marks the
        // test failed, but the caller still runs on with a partly loaded station.
        ASSERT_EQ(station.GetAnnualMaxima()->LoadTextFile(folder + "AM"), 0);
        ASSERT_EQ(station.GetHistoricData()->LoadTextFile(folder + "HIST"), 0);
    }

    // Ownership of the new value passes to the record through the unique_ptr. In these tests the
    // last argument is 1 for historical entries and 0 for annual maxima.
    static void AddAnalysisValue(CBaseRecord& record, const CDate& date, float flow, int historic)
    {
        auto value = std::make_unique<CStationValue>(date, flow, historic);
        ASSERT_TRUE(record.AddValue(value));
    }

    CDocTarnelQOV m_document;
    CDocTarnelQOV* m_previous = nullptr;
};

TEST_F(HistoricDataAnalysisTest, GaugedAndHistoricalPeriods)
{
    // Annual maxima of the water years 1950 to 1979, dated in January; the
    // first historical event falls in water year 1870.
    CStation station;
    // Dates in January of 1951 to 1980 fall in the water years 1950 to 1979, which start in
    // October. The flows vary between 100 and 106.
    for (int year = 1951; year <= 1980; ++year)
        AddAnalysisValue(*station.GetAnnualMaxima(), CDate(year, 1, 15, 9, 0, 0), 100.0f + year % 7, 0);
    CHistoricData& record = *station.GetHistoricData();
    // March 1871 lies in the water year that starts on 1 October 1870.
    AddAnalysisValue(record, CDate(1871, 3, 15, 12, 0, 0), 300.0f, 1);
    AddAnalysisValue(record, CDate(1902, 7, 2, 12, 0, 0), 0.0f, 1);

    const HistoricGaugedPeriod gauged = GetHistoricGaugedPeriod(station);
    ASSERT_TRUE(gauged.known);
    EXPECT_EQ(std::string(gauged.start.Format(CDate::kStyleDay2MonYear)), "01/Oct/1950");
    EXPECT_EQ(std::string(gauged.end.Format(CDate::kStyleDay2MonYear)), "30/Sep/1980");

    // The shortest period: 1950 - 1870.
    EXPECT_EQ(GetHistoricMinimumPeriod(gauged, record), 80);
    // With a single early event, the imported period equals the minimum period of 80 years.
    EXPECT_EQ(GetImportedHistoricPeriod(gauged, record), 80);
    CDate start;
    CDate end;
    // An 80-year period ends the day before the gauged start and begins 80 years earlier, on 1
    // October 1870.
    GetHistoricPeriod(gauged, record, 80, start, end);
    EXPECT_EQ(std::string(start.Format(CDate::kStyleDay2MonYear)), "01/Oct/1870");
    EXPECT_EQ(std::string(end.Format(CDate::kStyleDay2MonYear)), "30/Sep/1950");
    GetHistoricPeriod(gauged, record, 0, start, end);  // one year when not above 0
    EXPECT_EQ(std::string(start.Format(CDate::kStyleDay2MonYear)), "01/Oct/1949");

    EXPECT_FALSE(IsHistoricAfterGaugedStart(gauged, record));
    // An entry dated 1 January 1951 falls after the gauged start of 1 October 1950, so the check
    // turns true.
    AddAnalysisValue(record, CDate(1951, 1, 1, 12, 0, 0), 0.0f, 1);
    EXPECT_TRUE(IsHistoricAfterGaugedStart(gauged, record));
    // The period then ends at the last event.
    GetHistoricPeriod(gauged, record, 10, start, end);
    EXPECT_EQ(std::string(end.Format(CDate::kStyleDay2MonYear)), "01/Jan/1951");

    // Without annual maxima nothing is known and nothing is checked.
    CStation empty;
    // The record still holds events here, yet the unknown gauged period makes the minimum period
    // 0.
    EXPECT_FALSE(GetHistoricGaugedPeriod(empty).known);
    EXPECT_EQ(GetHistoricMinimumPeriod(GetHistoricGaugedPeriod(empty), record), 0);
}

TEST_F(HistoricDataAnalysisTest, ThresholdMustNotExceedTheHistoricalFlows)
{
    CHistoricData record;
    AddAnalysisValue(record, CDate(1870, 7, 2, 12, 0, 0), 150.0f, 1);
    AddAnalysisValue(record, CDate(1880, 7, 2, 12, 0, 0), 0.0f, 1);  // an event: no flow to compare
    const struct
    {
        double threshold;
        bool accepted;
    } cases[] = {{200.0, false}, {150.0, true}, {149.9, true}, {0.0, true}, {-1.0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsHistoricThresholdBelowFlows(record, c.threshold), c.accepted) << c.threshold;
}

TEST_F(HistoricDataAnalysisTest, RowsFittedOnlyWhenTheirConditionsHold)
{
    CStation station;
    LoadSampleAnalysisStation(station);
    CHistoricData& record = *station.GetHistoricData();

    // With a negative threshold only the systematic row is fitted. The two historical rows stay
    // unfitted.
    record.SetPerceptionThreshold(-1.0f);
    HistoricParameterRows rows = FitHistoricParameterRows(m_document, station);
    EXPECT_TRUE(rows[0].fitted);
    EXPECT_FALSE(rows[1].fitted);
    EXPECT_FALSE(rows[2].fitted);
    // An unfitted row formats to no cells at all, not to empty strings.
    EXPECT_EQ(FormatHistoricParameterCells(rows[1]).size(), 0u);

    // With a threshold of 180, all three rows fit. Only the historical rows count events above it.
    record.SetPerceptionThreshold(180.0f);
    rows = FitHistoricParameterRows(m_document, station);
    const int events[] = {0, 2, 3};  // flows 210 and 245.5; with the 1866 event three
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_TRUE(rows[i].fitted) << i;
        EXPECT_EQ(rows[i].events, events[i]) << i;
        EXPECT_EQ(std::string(rows[i].label), kHistoricRowLabels[i]);
        ASSERT_EQ(rows[i].fit.status, ParameterSet::kFitted) << i;
        const std::vector<std::string> cells = FormatHistoricParameterCells(rows[i]);
        ASSERT_EQ(cells.size(), 3u);
        // The first cell is p1 in fmt's "{:f}" form, with six decimals.
        EXPECT_EQ(cells[0], fmt::format("{:f}", rows[i].fit.p1));
    }
    // The systematic fit agrees with the analysis's 2-year flow (the GLO
    // median is its location).
    EXPECT_NEAR(rows[0].fit.p1, 99.880, 0.005 * 99.880);
}

// Judged from the cases, a 30 % gap from the systematic location sets status 2 and a 25 % gap does
// not. Negative locations are compared by size, so -130 against -100 is flagged. A zero or
// unfitted systematic location skips the test.
TEST_F(HistoricDataAnalysisTest, PlausibilityTestAgainstTheSystematicLocation)
{
    const struct
    {
        double systematic;
        int systematicStatus;
        double method;
        int expected;
    } cases[] = {
        {100.0, 0, 130.0, 2},  // 30 % above
        {100.0, 0, 70.0, 2},   // 30 % below
        {100.0, 0, 125.0, 0},  // 25 % is still believed
        {100.0, 0, 80.0, 0},
        {-100.0, 0, -130.0, 2},
        {0.0, 0, 50.0, 0},     // no systematic location to compare with
        {100.0, 1, 300.0, 0},  // no systematic fit
    };
    for (const auto& c : cases)
    {
        // Value-initialised, so every field the case does not set starts at zero.
        HistoricParameterRows rows{};
        for (auto& row : rows)
            row.fitted = true;
        rows[0].fit.p1 = c.systematic;
        rows[0].fit.status = c.systematicStatus;
        rows[1].fit.p1 = c.method;
        rows[1].fit.status = 0;
        rows[2].fit.status = 1;  // a failed fit stays as it is
        ApplyHistoricPlausibilityTest(rows);
        EXPECT_EQ(rows[1].fit.status, c.expected) << c.systematic << " " << c.method;
        EXPECT_EQ(rows[2].fit.status, 1);
    }
    HistoricParameterRow failed;
    failed.fitted = true;
    failed.fit.status = 2;
    // Statuses 2 and 3 each turn the row into a single message cell in place of the three
    // parameter values.
    EXPECT_EQ(FormatHistoricParameterCells(failed), std::vector<std::string>{"Convergence failed - see guidance"});
    failed.fit.status = 3;
    EXPECT_EQ(FormatHistoricParameterCells(failed), std::vector<std::string>{"An unknown error occurred"});
}

TEST_F(HistoricDataAnalysisTest, ResultRowTexts)
{
    // The fields are key, estimate, upper and lower, in that order, so the interval below reads
    // "lower - upper".
    const HistoricCurvePoint point{100.0, 215.1414, 294.37, 135.91};
    const HistoricCurvePoint negative{2.0, 10.0, 25.5, -5.25};
    const struct
    {
        HistoricCurvePoint point;
        int status;
        const char* period;
        const char* magnitude;
        const char* interval;
    } cases[] = {
        {point, 0, "100 years", "215.141", "135.910 - 294.370"},
        {negative, 0, "2 years", "10.000", "0.000 - 25.500"},
        {point, kHistoricBounded, "100 years", "215.141", "-"},
        {point, kHistoricUnstable | kHistoricPoorFit, "100 years", "215.141", "-"},
        {point, kHistoricNoConvergence, "-", "-", "-"},
        {point, kHistoricUnknownError, "-", "-", "-"},
    };
    for (const auto& c : cases)
    {
        const HistoricResultRow row = FormatHistoricResultRow(c.point, c.status);
        EXPECT_EQ(row.period, c.period) << c.status;
        EXPECT_EQ(row.magnitude, c.magnitude) << c.status;
        EXPECT_EQ(row.interval, c.interval) << c.status;
    }
}

TEST_F(HistoricDataAnalysisTest, WarningLinesInTheirOrder)
{
    EXPECT_EQ(FormatHistoricWarning(0), "");
    // Each flag adds one "- " line ending in a newline. The order is fixed whatever the bit
    // values: no convergence, unstable, bounded, poor fit, unknown error. Zero gives an empty
    // string.
    EXPECT_EQ(FormatHistoricWarning(kHistoricUnknownError | kHistoricBounded | kHistoricNoConvergence |
                                    kHistoricUnstable | kHistoricPoorFit),
              "- The Historical data tool has failed to converge.\n"
              "- The solution identified is not stable and confidence intervals are not available.\n"
              "- Warning, this is a bounded distribution.\n"
              "- This data does not appear to fit a generalised logistic distribution.\n"
              "- An unknown error occurred.\n");
    EXPECT_EQ(FormatHistoricWarning(kHistoricBounded), "- Warning, this is a bounded distribution.\n");
}

TEST_F(HistoricDataAnalysisTest, ResultsOfEachMethodAgreeWithTheFit)
{
    CStation station;
    LoadSampleAnalysisStation(station);
    for (int method = 0; method < CHistoricData::kMethodCount; ++method)
    {
        // The chart option chooses which of the three rows the results are built from.
        m_document.SetHistoricChartOption(method);
        const HistoricParameterRows rows = FitHistoricParameterRows(m_document, station);
        const HistoricResults logistic = CalcHistoricResults(m_document, station, rows);
        ASSERT_EQ(logistic.status, 0) << method;
        EXPECT_EQ(logistic.warning, "");
        ASSERT_EQ(logistic.rows.size(), m_document.GetReturnPeriodList().size());

        // The GLO quantile at F = 0.5 is the location; the delta-method band
        // is symmetric about the estimate.
        const double location = rows[static_cast<std::size_t>(method)].fit.p1;
        for (const HistoricResultRow& row : logistic.rows)
        {
            // Magnitudes are read back from three-decimal text. The tolerance of 0.0006 covers a
            // rounding error of up to 0.0005.
            const double magnitude = std::stod(row.magnitude);
            if (row.period == "2 years")
                EXPECT_NEAR(magnitude, location, 0.0006) << method;
            double lower = 0.0;
            double upper = 0.0;
            // Each interval must parse as two numbers. A "-" interval would stop the test here.
            ASSERT_EQ(std::sscanf(row.interval.c_str(), "%lf - %lf", &lower, &upper), 2) << row.interval;
            // Rows whose lower bound was clipped to 0 are not symmetric, so they are skipped. The
            // 0.002 tolerance covers three values rounded by up to 0.0005 each, 0.0015 in all.
            if (lower > 0.0)
                EXPECT_NEAR(upper - magnitude, magnitude - lower, 0.002) << method << " " << row.period;
        }

        // The Gumbel reduced variate changes no figure and no warning.
        m_document.SetReducedVariate(1);
        const HistoricParameterRows gumbelRows = FitHistoricParameterRows(m_document, station);
        const HistoricResults gumbel = CalcHistoricResults(m_document, station, gumbelRows);
        // Setting the variate back to 0 here means the next method's first run is again on the
        // logistic scale.
        m_document.SetReducedVariate(0);
        EXPECT_EQ(gumbel.status, logistic.status) << method;
        EXPECT_EQ(gumbel.warning, logistic.warning) << method;
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(FormatHistoricParameterCells(gumbelRows[i]), FormatHistoricParameterCells(rows[i]));
        for (std::size_t i = 0; i < logistic.rows.size(); ++i)
        {
            EXPECT_EQ(gumbel.rows[i].period, logistic.rows[i].period);
            EXPECT_EQ(gumbel.rows[i].magnitude, logistic.rows[i].magnitude);
            EXPECT_EQ(gumbel.rows[i].interval, logistic.rows[i].interval);
        }
    }
}

TEST_F(HistoricDataAnalysisTest, RejectedChosenMethodShowsNoFigures)
{
    CStation station;
    LoadSampleAnalysisStation(station);
    m_document.SetHistoricChartOption(CHistoricData::kMethodWithFlow);
    HistoricParameterRows rows = FitHistoricParameterRows(m_document, station);
    // The results take the chosen method's row, so its failure status becomes the overall status.
    rows[1].fit.status = 2;  // as the plausibility test leaves an implausible fit
    const HistoricResults results = CalcHistoricResults(m_document, station, rows);
    EXPECT_EQ(results.status, kHistoricNoConvergence);
    EXPECT_EQ(results.warning, "- The Historical data tool has failed to converge.\n");
    ASSERT_FALSE(results.rows.empty());
    // There is still one row per return period, but every cell shows "-".
    for (const HistoricResultRow& row : results.rows)
        EXPECT_TRUE(row.period == "-" && row.magnitude == "-" && row.interval == "-");
}

} // namespace
