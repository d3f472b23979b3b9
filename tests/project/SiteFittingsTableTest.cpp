// The numbers and texts of the station fittings view, the single fitting view
// and the flood statistics calculator, on the fixture station.
//
// Independent values (python3, plain math module):
//   Gumbel by L-moments: alpha = l2 / ln 2, xi = l1 - 0.5772157 alpha;
//   generalised logistic: k = -t3, alpha = l2 sin(k pi) / (k pi),
//   xi = l1 + (l2 - alpha) / k;
//   GEV: k the root of t3 = 2 (1 - 3^-k) / (1 - 2^-k) - 3 by bisection, then
//   alpha = l2 k / ((1 - 2^-k) Gamma(1 + k)), xi = l1 - alpha (1 - Gamma(1 + k)) / k;
//   the L-median fit is the L-moment fit times QMED / its own median.

#include "project/SingleFittingTable.h"
#include "project/SiteFittingsTable.h"

#include "project/SiteFixtureStation.h"
#include "series/FittingCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace site_fixture;

constexpr int kSetLMOM = CDlgSelectFittings::kSetLMoments;
constexpr int kSetLMED = CDlgSelectFittings::kSetLMedian;
constexpr int kSetMOM = CDlgSelectFittings::kSetMoments;
constexpr int kSetMLE = CDlgSelectFittings::kSetMaximumLikelihood;

// Return-period rows of the built-in list 2, 5, 10, 20, 25, 30, 50, 75, 100,
// 200, 500, 1000.
constexpr int kRowT2 = 0;
constexpr int kRowT10 = 2;
constexpr int kRowT100 = 8;
constexpr int kRowT1000 = 11;

double Number(const std::string& text)
{
    return std::stod(text);
}

class SiteFittingsTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetFixtureSettings(m_document);
        m_station = AddFixtureStation(m_document);
    }

    CSiteFittingsTable Build()
    {
        const CSiteStandardisation standardisation = GetSiteStandardisation(m_document, m_station);
        return BuildSiteFittingsTable(m_document, *m_station, standardisation.factor);
    }

    const CSiteFittingRow& Row(const CSiteFittingsTable& table, const std::string& label)
    {
        for (const CSiteFittingRow& row : table.rows)
            if (row.label == label)
                return row;
        throw std::runtime_error("no row " + label);
    }

    CDocTarnelQOV m_document;
    COpenProjectScope m_open{m_document};
    CStation* m_station = nullptr;
};

TEST_F(SiteFittingsTableTest, SampleLMomentsOfTheFixture)
{
    double l1 = 0, l2 = 0, t3 = 0, t4 = 0, lcv = 0, t5 = 0;
    ASSERT_EQ(m_station->GetAnnualMaxima()->CalcLMoments(l1, l2, t3, t4, lcv, t5, 1.0f, false, false), 1);
    // Hand calculation of the probability-weighted moments (python3).
    EXPECT_NEAR(l1, 65.1, 1e-4);
    EXPECT_NEAR(l2, 13.557778, 1e-4);
    EXPECT_NEAR(t3, 0.357482, 1e-5);
    EXPECT_NEAR(t4, 0.272133, 1e-5);
}

TEST_F(SiteFittingsTableTest, NotStandardisedTableMatchesTheIndependentFits)
{
    m_document.SetSelectedFittingOption(kDistributionGL, kSetLMOM);
    m_document.SetSelectedFittingOption(kDistributionG, kSetLMOM | kSetLMED);
    m_document.SetSelectedFittingOption(kDistributionGEV, kSetLMOM);
    EXPECT_EQ(GetSiteStandardisation(m_document, m_station).text, "Not standardised.");
    const CSiteFittingsTable table = Build();
    ASSERT_EQ(table.rows.size(), 4u);
    // Codes ascending, methods by bit inside a code.
    EXPECT_EQ(table.rows[0].label, "GL - LMOM");
    EXPECT_EQ(table.rows[1].label, "G - LMOM");
    EXPECT_EQ(table.rows[2].label, "G - LMED");
    EXPECT_EQ(table.rows[3].label, "GEV - LMOM");

    struct Case
    {
        const char* label;
        const char* location;
        const char* scale;
        const char* shape;
        const char* bound;
        double t2, t10, t100, t1000;
    };
    // Values from the formulas in the file comment (python3).
    const Case cases[] = {
        {"G - LMOM", "53.810", "19.560", "", "", 60.979, 97.826, 143.788, 188.914},
        {"GL - LMOM", "57.615", "10.882", "-0.357", "27.174", 57.615, 93.945, 184.524, 386.720},
        {"GEV - LMOM", "51.786", "14.143", "-0.272", "-0.121", 57.237, 95.712, 181.669, 340.739},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const CSiteFittingRow& row = Row(table, c.label);
        EXPECT_EQ(row.parameters[kColumnLocation], c.location);
        EXPECT_EQ(row.parameters[kColumnScale], c.scale);
        EXPECT_EQ(row.parameters[kColumnShape], c.shape);
        EXPECT_EQ(row.parameters[kColumnH], "");
        EXPECT_EQ(row.parameters[kColumnBound], c.bound);
        ASSERT_EQ(row.quantiles.size(), 12u);
        // Single-precision fits: within a unit of the last digit, 0.002 at T 1000.
        EXPECT_NEAR(Number(row.quantiles[kRowT2]), c.t2, 0.0015);
        EXPECT_NEAR(Number(row.quantiles[kRowT10]), c.t10, 0.0015);
        EXPECT_NEAR(Number(row.quantiles[kRowT100]), c.t100, 0.0015);
        EXPECT_NEAR(Number(row.quantiles[kRowT1000]), c.t1000, 0.002);
    }
    EXPECT_EQ(Row(table, "G - LMOM").quantiles[kRowT2], "60.979");
    // The L-median anchor: T 2 is the station's QMED, 58.05.
    EXPECT_EQ(Row(table, "G - LMED").quantiles[kRowT2], "58.050");
    EXPECT_EQ(Row(table, "G - LMED").quantiles[kRowT100], "136.882");
}

TEST_F(SiteFittingsTableTest, StandardisedByTheMedian)
{
    m_document.SetSiteStandardisation(CDocTarnelQOV::kStandardiseByMedian);
    m_document.SetSelectedFittingOption(kDistributionGL, kSetLMOM);
    m_document.SetSelectedFittingOption(kDistributionG, kSetLMOM | kSetLMED);
    const CSiteStandardisation standardisation = GetSiteStandardisation(m_document, m_station);
    EXPECT_EQ(standardisation.text, "Standardised by median : 58.050");
    const CSiteFittingsTable table = Build();
    // The unstandardised values above divided by 58.05 (python3).
    EXPECT_EQ(Row(table, "G - LMOM").parameters[kColumnLocation], "0.927");
    EXPECT_EQ(Row(table, "G - LMOM").parameters[kColumnScale], "0.337");
    EXPECT_EQ(Row(table, "G - LMOM").quantiles[kRowT100], "2.477");
    EXPECT_EQ(Row(table, "GL - LMOM").quantiles[kRowT100], "3.179");
    EXPECT_EQ(Row(table, "G - LMED").quantiles[kRowT2], "1.000");
    EXPECT_EQ(Row(table, "G - LMED").quantiles[kRowT100], "2.358");
}

TEST_F(SiteFittingsTableTest, StandardisationTexts)
{
    struct Case
    {
        int mode;
        const char* text;
        float factor;
    };
    // Mean 65.1 and median 58.05 of the flows; a user value has no divisor of
    // its own (the project stores none), so the fits use 1.
    const Case cases[] = {
        {CDocTarnelQOV::kStandardiseByMean, "Standardised by mean : 65.100", 65.1f},
        {CDocTarnelQOV::kStandardiseByMedian, "Standardised by median : 58.050", 58.05f},
        {CDocTarnelQOV::kStandardiseByUserValue, "Standardised by user defined value : 1.000000", 1.0f},
        {CDocTarnelQOV::kNotStandardised, "Not standardised.", 1.0f},
    };
    for (const Case& c : cases)
    {
        m_document.SetSiteStandardisation(c.mode);
        const CSiteStandardisation standardisation = GetSiteStandardisation(m_document, m_station);
        EXPECT_EQ(standardisation.mode, c.mode);
        EXPECT_EQ(standardisation.text, c.text);
        EXPECT_NEAR(standardisation.factor, c.factor, 1e-4);
    }
}

TEST_F(SiteFittingsTableTest, EveryOfferedFittingScalesWithTheFactor)
{
    for (int code = 0; code <= kDistributionKAP3; ++code)
        m_document.SetSelectedFittingOption(code, kSetLMOM | kSetLMED | kSetMOM | kSetMLE | 0x3C);
    const CSiteFittingsTable plain = Build();
    m_document.SetSiteStandardisation(CDocTarnelQOV::kStandardiseByMean);
    const float factor = GetSiteStandardisation(m_document, m_station).factor;
    const CSiteFittingsTable scaled = Build();
    ASSERT_EQ(plain.rows.size(), scaled.rows.size());
    int compared = 0;
    for (std::size_t r = 0; r < plain.rows.size(); ++r)
    {
        const CSiteFittingRow& a = plain.rows[r];
        const CSiteFittingRow& b = scaled.rows[r];
        SCOPED_TRACE(a.label);
        ASSERT_EQ(a.label, b.label);
        EXPECT_EQ(a.parameters[kColumnLocation] == "Error", b.parameters[kColumnLocation] == "Error");
        // The L-median fits are anchored to QMED, not to the factor: the
        // anchor has its own checks.
        if (a.parameters[kColumnLocation] == "Error" || a.method == kMethodLMED)
            continue;
        EXPECT_EQ(a.parameters[kColumnShape], b.parameters[kColumnShape]);
        for (std::size_t i = 0; i < a.quantiles.size(); ++i)
        {
            const double unscaled = Number(a.quantiles[i]);
            // Display precision of the standardised value, times the factor.
            EXPECT_NEAR(unscaled, Number(b.quantiles[i]) * factor, 0.0005 * factor + 1e-4 * unscaled);
        }
        ++compared;
    }
    EXPECT_GE(compared, 15);
}

TEST_F(SiteFittingsTableTest, LabelsAndRecordLengthMarks)
{
    m_document.SetSelectedFittingOption(kDistributionP3, 0x8);  // moments with skew option 2
    const CSiteFittingsTable table = Build();
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].label, "P3 - MOM, WRC");
    EXPECT_EQ(table.rows[0].skew, kSkewCorrectionWRC);
    EXPECT_EQ(FormatFittingLabel(kDistributionGEV, kMethodLMOM, 0), "GEV - LMOM");
    // 10 years: 10 is not beyond the record, 20 is.
    const std::vector<std::string> labels = {"2",    "5",    "10",    "* 20",  "* 25",  "* 30",
                                             "* 50", "* 75", "* 100", "* 200", "* 500", "* 1000"};
    EXPECT_EQ(table.returnPeriodLabels, labels);
}

TEST_F(SiteFittingsTableTest, PearsonTypeIIIRowsPerSkewOption)
{
    m_document.SetSelectedFittingOption(kDistributionP3, 0x4 | 0x20);  // "None" and "B. & R."
    const CSiteFittingsTable table = Build();
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].label, "P3 - MOM, None");
    EXPECT_EQ(table.rows[1].label, "P3 - MOM, B. & R.");
    // Each row has its own skew correction: the sample skewness and the
    // Bobee-Robitaille corrected one differ.
    EXPECT_NE(table.rows[0].parameters[kColumnShape], table.rows[1].parameters[kColumnShape]);
    EXPECT_EQ(CountSelectedSiteFittings(m_document), 3);
}

TEST_F(SiteFittingsTableTest, NoFittingAndFewReturnPeriods)
{
    m_document.SetReturnPeriods({2, 10, 100});
    const CSiteFittingsTable table = Build();
    EXPECT_TRUE(table.rows.empty());
    EXPECT_EQ(CountSelectedSiteFittings(m_document), 1);
    const std::vector<std::string> labels = {"2", "10", "* 100", " ", " ", " ", " ", " "};
    EXPECT_EQ(table.returnPeriodLabels, labels);
}

TEST_F(SiteFittingsTableTest, FailedFitsAndMissingReturnPeriods)
{
    // Equal flows: no spread, so no L-moment fit.
    for (int i = 0; i < 10; ++i)
        m_station->GetAnnualMaxima()->SetValue(i, 50.0f);
    m_document.SetSelectedFittingOption(kDistributionGEV, kSetLMOM);
    CSiteFittingsTable table = Build();
    ASSERT_EQ(table.rows.size(), 1u);
    for (const std::string& text : table.rows[0].parameters)
        EXPECT_EQ(text, "Error");
    EXPECT_EQ(table.rows[0].quantiles, std::vector<std::string>(12, "Error"));

    m_document.GetReturnPeriodsRecord().CommitEditedList({0, 0});
    ASSERT_TRUE(m_document.GetReturnPeriods(CDocTarnelQOV::kScaleYears).empty());
    table = Build();
    EXPECT_EQ(table.returnPeriodLabels, std::vector<std::string>(8, "<Error>"));
    EXPECT_EQ(table.rows[0].quantiles, std::vector<std::string>(8, "Error"));
}

TEST_F(SiteFittingsTableTest, ShapeOfZeroAndTheKappaSecondShape)
{
    m_document.SetSelectedFittingOption(kDistributionG, kSetLMOM);
    m_document.SetSelectedFittingOption(kDistributionKAP3, kSetLMED);
    const CSiteFittingsTable table = Build();
    EXPECT_EQ(Row(table, "G - LMOM").parameters[kColumnShape], "");
    EXPECT_FALSE(Row(table, "G - LMOM").hasFourthParameter);
    EXPECT_EQ(Row(table, "KAP3 - LMED").parameters[kColumnH], "-0.400");
    EXPECT_TRUE(Row(table, "KAP3 - LMED").hasFourthParameter);
}

TEST_F(SiteFittingsTableTest, UserDistributionsKeepTheirOwnParameters)
{
    m_document.SetSiteStandardisation(CDocTarnelQOV::kStandardiseByMedian);
    std::vector<tag_user_parameters> users(4);
    users[0] = {"Left out", kDistributionG, 50.0, 20.0, 0.0, 0.0, tag_user_parameters::kExcluded};
    users[1] = {"Design curve", kDistributionG, 50.0, 20.0, 0.0, 0.0, tag_user_parameters::kIncluded};
    users[2] = {"", kDistributionG, 1.0, 1.0, 0.0, 0.0, tag_user_parameters::kIncluded};
    users[3] = {"After the end", kDistributionG, 1.0, 1.0, 0.0, 0.0, tag_user_parameters::kIncluded};
    m_document.SetUserFittings(users);
    const CSiteFittingsTable table = Build();
    ASSERT_EQ(table.rows.size(), 1u);
    const CSiteFittingRow& row = table.rows[0];
    EXPECT_TRUE(row.user);
    EXPECT_EQ(row.label, "Design curve");
    EXPECT_EQ(row.parameters[kColumnLocation], "50.000");
    EXPECT_EQ(row.parameters[kColumnScale], "20.000");
    // Gumbel quantile 50 - 20 ln(-ln 0.99) = 142.003 (hand calculation), not
    // divided by the factor.
    EXPECT_EQ(row.quantiles[kRowT100], "142.003");
}

// --- The single fitting view's table.

TEST(SingleFittingTextTest, ReturnPeriodLabelsAndPadding)
{
    // A 60-year record: "*", eight blanks, "100"; eleven blanks, "50"; "*",
    // six blanks, "1000".
    EXPECT_EQ(FormatSingleFittingReturnPeriod(100, 60), "*        100");
    EXPECT_EQ(FormatSingleFittingReturnPeriod(50, 60), "           50");
    EXPECT_EQ(FormatSingleFittingReturnPeriod(1000, 60), "*      1000");
    EXPECT_EQ(PadLeft("x", '-', 0), "x");
    EXPECT_EQ(PadLeft("x", '-', -2), "x");
    EXPECT_EQ(PadLeft("x", '-', 3), "---x");
}

TEST(SingleFittingTextTest, MagnitudeDecimalsFollowTheFirstQuantile)
{
    struct Case
    {
        std::vector<double> quantiles;
        std::vector<std::string> texts;
    };
    // 2 x (9 - length) blanks in front of each text.
    const Case cases[] = {
        {{9.999, 150.25}, {"        9.999", "    150.250"}},
        {{10.0, 150.25}, {"        10.00", "      150.25"}},
        {{150.2, 9.5}, {"        150.2", "            9.5"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMagnitudes(c.quantiles), c.texts);
}

TEST_F(SiteFittingsTableTest, SingleFittingResultsOfTheFixture)
{
    m_document.SetSiteCISettings(kDistributionGL, kMethodLMOM, 0);  // not the fitting shown
    CSingleFittingResults results = CalcSingleFittingResults(m_document, *m_station, kDistributionG, kMethodLMOM, 0);
    EXPECT_TRUE(results.shown);
    EXPECT_EQ(results.recordLength, 10);
    // 2 x (8 - 1) - 1 blanks in front of a period within the record.
    EXPECT_EQ(results.returnPeriods[0], "             2");
    EXPECT_EQ(results.magnitudes[0], "        60.98");
    EXPECT_EQ(results.boundText, "No bound");
    EXPECT_TRUE(results.intervals.empty());
    EXPECT_TRUE(results.confidenceEnabled);

    m_document.SetSiteCISettings(kDistributionG, kMethodLMOM, 0);
    results = CalcSingleFittingResults(m_document, *m_station, kDistributionG, kMethodLMOM, 0);
    int count = 0;
    int length = 0;
    CBootstrapStore::Instance().Reset();
    const auto bounds =
        m_station->GetAnnualMaxima()->CalcConfidenceIntervals(CBaseRecord::kConfidenceBounds, count, length);
    ASSERT_EQ(bounds.size(), 2u);
    ASSERT_EQ(results.intervals.size(), 12u);
    EXPECT_EQ(results.intervals, FormatIntervals(bounds[0], bounds[1]));
    for (std::size_t i = 0; i < 12; ++i)
    {
        EXPECT_LT(bounds[0][i], results.quantiles[i]);
        EXPECT_GT(bounds[1][i], results.quantiles[i]);
    }
    EXPECT_EQ(FormatIntervals({1.5}, {123.25}), std::vector<std::string>{"   1.500 -  123.250"});

    // The flood above the median edited: the intervals follow the data.
    m_station->GetAnnualMaxima()->SetValue(7, 150.0f);
    const CSingleFittingResults edited =
        CalcSingleFittingResults(m_document, *m_station, kDistributionG, kMethodLMOM, 0);
    EXPECT_NE(edited.intervals, results.intervals);
}

TEST_F(SiteFittingsTableTest, SingleFittingBoundsButtonsAndUnknownCodes)
{
    CSingleFittingResults results =
        CalcSingleFittingResults(m_document, *m_station, kDistributionGL, kMethodLMOM, 0);
    EXPECT_EQ(results.boundText, "Bound = 27.174");
    results = CalcSingleFittingResults(m_document, *m_station, 7, kMethodLMOM, 0);
    EXPECT_FALSE(results.shown);
    EXPECT_FALSE(results.confidenceEnabled);
    EXPECT_FALSE(results.calculatorEnabled);
    EXPECT_EQ(results.magnitudes, std::vector<std::string>(12, "<Error>"));

    // Six years enable the intervals, five do not.
    for (const int years : {6, 5})
    {
        CDocTarnelQOV document;
        SetFixtureSettings(document);
        auto station = std::make_unique<CStation>();
        FillAnnualMaxima(*station->GetAnnualMaxima(), kFlows.data(), years, kFirstWaterYear);
        COpenProjectScope open(document);
        results = CalcSingleFittingResults(document, *station, kDistributionG, kMethodLMOM, 0);
        EXPECT_EQ(results.confidenceEnabled, years == 6);
    }
}

TEST_F(SiteFittingsTableTest, CalculatorConversions)
{
    const CSingleFittingResults results =
        CalcSingleFittingResults(m_document, *m_station, kDistributionG, kMethodLMOM, 0);
    const std::string flow = CalcPeakFlowText(m_document, *m_station, kDistributionG, kMethodLMOM, 0, 100.0);
    // 143.788 by hand; the view shows the same flow at 100 years.
    EXPECT_EQ(flow, "143.788");
    EXPECT_NEAR(Number(flow), Number(results.magnitudes[kRowT100]), 0.05);
    const std::string period =
        CalcReturnPeriodText(m_document, *m_station, kDistributionG, kMethodLMOM, 0, Number(flow));
    EXPECT_NEAR(Number(period), 100.0, 0.1);

    for (const double returnPeriod : {1.0, 0.5, -3.0, std::nan("")})
        EXPECT_EQ(CalcPeakFlowText(m_document, *m_station, kDistributionG, kMethodLMOM, 0, returnPeriod), "Error");
    // Far above the Gumbel's range of double precision: F is 1.
    EXPECT_EQ(CalcReturnPeriodText(m_document, *m_station, kDistributionG, kMethodLMOM, 0, 1e7), "Error");
    // Above the generalised logistic's lower bound 27.174 only.
    EXPECT_EQ(CalcReturnPeriodText(m_document, *m_station, kDistributionGL, kMethodLMOM, 0, 20.0), "1.000");
    // A failed fit.
    for (int i = 0; i < 10; ++i)
        m_station->GetAnnualMaxima()->SetValue(i, 50.0f);
    EXPECT_EQ(CalcPeakFlowText(m_document, *m_station, kDistributionG, kMethodLMOM, 0, 100.0), "Error");
    EXPECT_EQ(CalcReturnPeriodText(m_document, *m_station, kDistributionG, kMethodLMOM, 0, 60.0), "Error");
}

}  // namespace
