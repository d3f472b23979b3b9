// The read-outs, tables and conversions of the pooled result views, checked
// against values worked out by hand (or with python3) from the formulas of
// the distributions, never against the routines under test.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "pooling/DlgUserFitting.h"
#include "pooling/GoodnessOfFitResult.h"
#include "pooling/HeterogeneityResult.h"
#include "pooling/LMomentSeries.h"
#include "pooling/PoolingGroup.h"
#include "pooling/PoolingGroupTestSupport.h"
#include "project/PooledFittingsTable.h"
#include "project/PooledFloodStatCalc.h"
#include "project/PooledRegionalTestTexts.h"

namespace
{

// Stands for a failed statistic; the class and mark tests below check where it falls.
constexpr double kPooledNaN = std::numeric_limits<double>::quiet_NaN();

// --- Regional-test texts

TEST(PooledRegionalTestTexts, ClassAndAdviceThresholds)
{
    struct Case
    {
        double h;
        const char* classification;
        const char* adviceStart;
    };
    // The bands are half-open: below 1 is acceptably homogeneous, 1 up to 2 possibly
    // heterogeneous, 2 up to 4 heterogeneous, and 4 and above strongly heterogeneous. NaN fails
    // every comparison and ends in the strongest class.
    const Case cases[] = {
        {0.9999, "Acceptably homogeneous", "The pooling group is acceptably homogeneous and a review of the pooling group is not required."},
        {1.0, "Possibly heterogeneous", "The pooling group is possibly heterogeneous and a review of the pooling group is optional."},
        {1.9999, "Possibly heterogeneous", "The pooling group is possibly heterogeneous and a review of the pooling group is optional."},
        {2.0, "Heterogeneous", "The pooling group is heterogeneous and a review of the pooling group is desirable."},
        {3.9999, "Heterogeneous", "The pooling group is heterogeneous and a review of the pooling group is desirable."},
        {4.0, "Strongly Heterogeneous", "The pooling group is strongly heterogeneous and a review of the pooling group is essential."},
        {kPooledNaN, "Strongly Heterogeneous", "The pooling group is strongly heterogeneous and a review of the pooling group is essential."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.h);
        EXPECT_EQ(ClassifyHeterogeneity(c.h), c.classification);
        EXPECT_EQ(AdviseOnHeterogeneity(c.h), c.adviceStart);
    }
}

CHeterogeneityResult MakeTextsHeterogeneity()
{
    CHeterogeneityResult result;
    // The readout's two rows take elements 0 and 1 of each array, in the order observed, simulated
    // mean, simulated S.D., H.
    result.observed = {0.0625, 0.25, 0.5};
    result.simulatedMean = {0.03125, 0.125, 0.5};
    result.simulatedSd = {0.015625, 0.0625, 0.5};
    result.h = {2.0, 0.5, 9.0};
    result.simulations = 500;
    return result;
}

TEST(PooledRegionalTestTexts, HeterogeneityReadoutAndClipboard)
{
    const CHeterogeneityResult result = MakeTextsHeterogeneity();
    const CHeterogeneityReadout readout = MakeHeterogeneityReadout(&result);
    ASSERT_TRUE(readout.present);
    EXPECT_EQ(readout.simulations, 500u);
    // Each value is printed to four decimals with a trailing blank, so 0.03125 shows as 0.0312 and
    // 0.015625 as 0.0156.
    EXPECT_EQ(readout.lcvSpread, (std::array<std::string, 4>{"0.0625 ", "0.0312 ", "0.0156 ", "2.0000 "}));
    EXPECT_EQ(readout.distance, (std::array<std::string, 4>{"0.2500 ", "0.1250 ", "0.0625 ", "0.5000 "}));
    // The classification follows H1, element 0, whose 2.0 gives Heterogeneous.
    EXPECT_EQ(readout.classification, "Heterogeneous");
    EXPECT_EQ(FormatRegionalTestValue(-12.5), "-12.5000 ");

    // In the copy, the advice line follows H2 (0.5, acceptably homogeneous), while the closing
    // classification follows H1 (2.0).
    EXPECT_EQ(MakeHeterogeneityClipboardText(&result),
              "Heterogeneity measures\n\nNumber of simulations\t500\n\nL-CV/L-skewness distance\n"
              "Observed average\t0.2500 \nSimulated mean of average\t0.1250 \nSimulated S.D. of average\t0.0625 \n"
              "Standardised test value H2\t0.5000 \n"
              "The pooling group is acceptably homogeneous and a review of the pooling group is not required.\n\n"
              "Standard deviation of L-CV\nObserved\t0.0625 \nSimulated mean\t0.0312 \nSimulated S.D.\t0.0156 \n"
              "Standardised test value H1\t2.0000 \nHeterogeneous\n");

    // Without a result only the heading and a blank line are copied, and the readout is blank with
    // present false.
    EXPECT_EQ(MakeHeterogeneityClipboardText(nullptr), "Heterogeneity measures\n\n");
    const CHeterogeneityReadout none = MakeHeterogeneityReadout(nullptr);
    EXPECT_FALSE(none.present);
    EXPECT_EQ(none.lcvSpread, (std::array<std::string, 4>{}));
    EXPECT_TRUE(none.classification.empty() && none.advice.empty());
}

TEST(PooledRegionalTestTexts, GoodnessMarksAndClipboard)
{
    // A mark needs an absolute Z strictly below 1.645, so plus and minus 1.645 get none; NaN fails
    // the comparison and gets none either.
    for (const auto& [z, mark] : {std::pair{1.645, ""}, std::pair{-1.645, ""}, std::pair{1.6449, "*"},
                                  std::pair{-1.6449, "*"}, std::pair{kPooledNaN, ""}})
    {
        SCOPED_TRACE(z);
        EXPECT_EQ(GoodnessMark(z), mark);
    }

    CGoodnessOfFitResult standard;
    standard.z = {0.5, -1.645, 99.0, 2.25, 1.6449, -0.125};  // GL, GEV, LN3 (never shown), P3, GP, KAP3
    standard.simulations = 500;
    CGoodnessOfFitResult nfy;
    nfy.z = {-3.0, 0, 0, 0, 0, 0};
    nfy.simulations = 500;

    // The six rows take GL, GEV, P3, GP and KAP3 from the standard result, passing over its LN3
    // slot, and the sixth row from element 0 of the non-flood-year result.
    const CGoodnessReadout readout = MakeGoodnessReadout(&standard, &nfy);
    EXPECT_EQ(readout.values, (std::array<std::string, 6>{"0.5000 ", "-1.6450 ", "2.2500 ", "1.6449 ", "-0.1250 ",
                                                           "-3.0000 "}));
    // 0.5, 1.6449 and -0.125 lie inside the band; -1.645, 2.25 and -3.0 do not.
    EXPECT_EQ(readout.marks, (std::array<std::string, 6>{"*", "", "", "*", "*", ""}));
    // In the copy a mark follows the value's trailing blank, and an unmarked value loses that
    // blank.
    EXPECT_EQ(MakeGoodnessClipboardText(&standard, &nfy),
              "Goodness of fit details\n\nNumber of simulations\t500\n\nFitting\tZ value\n"
              "Gen. Logistic\t0.5000 *\nGen. Extreme Value\t-1.6450\nPearson Type III\t2.2500\n"
              "Gen. Pareto\t1.6449 *\nKappa 3\t-0.1250 *\nGen. Logistic NFY\t-3.0000\n"
              "Lowest absolute Z-value indicates best fit.\n"
              "* Distribution gives an acceptable fit (absolute Z value < 1.645)\n");

    // A missing result blanks its own rows only; the copy needs both.
    const CGoodnessReadout onlyStandard = MakeGoodnessReadout(&standard, nullptr);
    EXPECT_EQ(onlyStandard.values[0], "0.5000 ");
    EXPECT_EQ(onlyStandard.values[5], "");
    EXPECT_EQ(onlyStandard.marks[5], "");
    const CGoodnessReadout onlyNfy = MakeGoodnessReadout(nullptr, &nfy);
    EXPECT_EQ(onlyNfy.values[0], "");
    EXPECT_EQ(onlyNfy.values[5], "-3.0000 ");
    EXPECT_EQ(MakeGoodnessClipboardText(&standard, nullptr), "Goodness of fit details\n\n");
    EXPECT_EQ(MakeGoodnessClipboardText(nullptr, &nfy), "Goodness of fit details\n\n");
}

// --- Parameter rows

TEST(PooledFittingsTable, ParameterRows)
{
    struct Case
    {
        const char* name;
        int code;
        std::vector<double> parameters;
        std::array<std::string, 5> cells;
    };
    // Cells 0 to 3 hold the converted parameters and cell 4 the bound, blank where there is none.
    // Worked P3 row: m 1, s 0.3, g 0.5 gives 1 - 0.6 / 0.5 = -0.2, 0.3 x 0.5 / 2 = 0.075 and (2 /
    // 0.5)^2 = 16.
    const Case cases[] = {
        // Gamma form of P3: m - 2s/g, sg/2, (2/g)^2; bound m - 2s/g.
        {"P3", 4, {1.0, 0.3, 0.5}, {"-0.200", "0.075", "16.000", "", "-0.200"}},
        // Skewness 0: a normal curve, mean and standard deviation only.
        {"P3 normal", 4, {1.0, 0.3, 0.0}, {"1.000", "0.300", "", "", ""}},
        // GEV k 0.1: bound 0.9 + 0.2 / 0.1.
        {"GEV", 2, {0.9, 0.2, 0.1}, {"0.900", "0.200", "0.100", "", "2.900"}},
        {"G", 1, {0.9, 0.2, 0.0}, {"0.900", "0.200", "", "", ""}},
        {"GP k<0", 5, {0.5, 0.4, -0.2}, {"0.500", "0.400", "-0.200", "", "0.500"}},
        {"KAP3", 6, {0.9, 0.2, -0.1, -0.4}, {"0.900", "0.200", "-0.100", "-0.400", "-1.100"}},
    };
    // The KAP3 bound is 0.9 + 0.2 / -0.1 = -1.1, and the GP with negative k takes its location 0.5
    // as the bound; shape 0 rows (G and normal P3) show no bound.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CPooledParameterRow row = MakePooledParameterRow(c.name, c.code, c.parameters);
        EXPECT_EQ(row.label, c.name);
        EXPECT_EQ(row.cells, c.cells);
    }
}

// --- Tables of a group whose only member has L-CV 0.2 and L-skewness 0.15

class PooledTablesGroup : public ::testing::Test
{
protected:
    // The single station is both subject and only member, with 30 annual maxima whose sample L-CV
    // is 0.2 and L-skewness 0.15. The document gets this group as the active one, return periods
    // 2, 100 and 1000, and an empty fitting selection.
    void Make(int methodYear, double urbext = 0.0)
    {
        m_scope = std::make_unique<pooling_test::ProjectScope>(methodYear);
        pooling_test::CatchmentValues values;
        values.urbext2000 = urbext;
        values.urbext2015 = urbext;
        m_site = pooling_test::MakeStation(1, values);
        pooling_test::AddAnnualMaxima(*m_site, lmoment_series::SampleWithLMoments(30, 100.0, 0.2, 0.15, 0.0, 0.0));
        m_group = std::make_unique<CPoolingGroup>();
        m_group->SetSubjectStation(m_site.get());
        m_group->AddStation(m_site.get());
        m_group->SetUrbanStrategy(false);
        // The document holds a pointer to the group, so TearDown clears it before the group is
        // destroyed.
        Document().SetActivePoolingGroup(m_group.get());
        Document().SetReturnPeriods({2, 100, 1000});
        Document().GetPooledFittingsRecord().SetSelection(0);
    }
    void TearDown() override
    {
        // Guarded so that a test which never called Make tears down without touching a document;
        // tests may also call TearDown themselves and then Make again.
        if (m_scope)
            Document().SetActivePoolingGroup(nullptr);
        m_group.reset();
        m_site.reset();
        m_scope.reset();
    }
    CDocTarnelQOV& Document() { return m_scope->document; }
    // Adds codes to the selection without clearing earlier ones.
    void Select(std::initializer_list<int> codes)
    {
        for (const int code : codes)
            Document().GetPooledFittingsRecord().SetSelected(code, true);
    }
    // User fittings reach the tables through the group's fitting settings.
    void SetUsers(const std::vector<tag_user_parameters>& users)
    {
        CDlgUserFitting settings;
        settings.SetList(users);
        m_group->SetFittingSettings(settings);
    }
    // Growth factors become flows: QMED 50 (urban factor 1.2 when selected).
    void Derive(double qmed)
    {
        // SetQMEDCalculated(1) marks the flows as derived; until then the flood frequency table
        // and the calculator fall back to growth factors.
        m_group->SetQmed(qmed);
        m_group->SetUrbanAdjustmentFactor(1.2);
        m_group->SetQMEDCalculated(1);
    }

    // TearDown resets these group first and scope last.
    std::unique_ptr<pooling_test::ProjectScope> m_scope;
    std::unique_ptr<CStation> m_site;
    std::unique_ptr<CPoolingGroup> m_group;
};

// Hand values: GL x_T = 1 + (b/k)(1 - (T - 1)^-k), k = -t3,
// b = t2 k sin(pi k) / (k pi (k + t2) - t2 sin(pi k)): T 2 1.0000, T 100
// 2.3400, T 1000 3.4550. GEV (k 0.031248 from t3 = 2(1 - 3^-k)/(1 - 2^-k)
// - 3) over its median: T 100 2.2301, T 1000 2.8350.
TEST_F(PooledTablesGroup, GrowthFactorsAndColumns)
{
    Make(2008);
    Select({0, 2});
    // Selections 0 and 2 give the GL and GEV columns, then the user fittings follow; Hidden is
    // excluded, so Mine becomes column 3 and Broken column 4.
    SetUsers({{CExtString("Mine"), 0, 1.0, 0.2, -0.1, 0.0, tag_user_parameters::kIncluded},
              {CExtString("Hidden"), 0, 1.0, 0.2, -0.1, 0.0, tag_user_parameters::kExcluded},
              {CExtString("Broken"), 2, 1.0, -0.2, 0.1, 0.0, tag_user_parameters::kIncluded}});
    // No QMED has been derived, so the flood frequency table shows the same growth factors as the
    // growth curve table.
    for (const bool ffc : {false, true})
    {
        SCOPED_TRACE(ffc);
        const CPooledFittingsTable table = BuildPooledFittingsTable(Document(), ffc);
        EXPECT_EQ(table.returnPeriodLabels, (std::vector<std::string>{"2", "100", "1000"}));
        ASSERT_EQ(table.columns.size(), 4u);
        EXPECT_EQ(table.columns[0].heading, "GL");
        EXPECT_EQ(table.columns[0].cells, (std::vector<std::string>{"1.000", "2.340", "3.455"}));
        EXPECT_EQ(table.columns[1].heading, "GEV");
        EXPECT_EQ(table.columns[1].cells, (std::vector<std::string>{"1.000", "2.230", "2.835"}));
        // The excluded distribution takes no column and no number.
        EXPECT_EQ(table.columns[2].number, 3);
        EXPECT_EQ(table.columns[2].heading, "Mine");
        // GL (1, 0.2, -0.1) by hand: 1 + (0.2 / -0.1)(1 - 99^0.1) = 2.1666
        // at T 100.
        EXPECT_EQ(table.columns[2].cells[1], "2.167");
        // Mine's bound is 1 + 0.2 / -0.1 = -1.
        EXPECT_EQ(table.columns[2].parameters.cells[4], "-1.000");
        EXPECT_EQ(table.columns[3].number, 4);
        // Broken keeps its column and number, but every cell reads Error.
        EXPECT_EQ(table.columns[3].cells, (std::vector<std::string>(3, "Error")));
    }
}

TEST_F(PooledTablesGroup, FlowsOnlyInTheFloodFrequencyTableOnceDerived)
{
    Make(2008);
    Select({0});
    SetUsers({{CExtString("Mine"), 0, 1.0, 0.2, -0.1, 0.0, tag_user_parameters::kIncluded}});
    Derive(50.0);
    // The growth curve table ignores QMED; only the flood frequency table multiplies by it.
    EXPECT_EQ(BuildPooledFittingsTable(Document(), false).columns[0].cells[1], "2.340");
    // 50 x 2.339979 = 116.999; the user column 50 x 2.166602 = 108.330.
    CPooledFittingsTable flows = BuildPooledFittingsTable(Document(), true);
    EXPECT_EQ(flows.columns[0].cells[1], "116.999");
    EXPECT_EQ(flows.columns[1].cells[1], "108.330");
    // The urban strategy multiplies the flows by the factor that Derive set: 116.999 x 1.2 =
    // 140.399.
    m_group->SetUrbanStrategy(true);
    EXPECT_EQ(BuildPooledFittingsTable(Document(), true).columns[0].cells[1], "140.399");  // x 1.2
    m_group->SetUrbanStrategy(false);

    // No QMED (method 0, failed estimates): no flows at all.
    for (const double qmed : {-1.0, -9999.0, 0.0})
    {
        // Each of these QMED values, zero or negative, turns every flow cell into '-', while
        // growth factors stay unaffected.
        SCOPED_TRACE(qmed);
        Derive(qmed);
        flows = BuildPooledFittingsTable(Document(), true);
        EXPECT_EQ(flows.columns[0].cells, (std::vector<std::string>(3, "-")));
        EXPECT_EQ(flows.columns[1].cells, (std::vector<std::string>(3, "-")));
        EXPECT_EQ(BuildPooledFittingsTable(Document(), false).columns[0].cells[1], "2.340");
    }
    // Not derived: the flood frequency table goes back to growth factors even though a QMED is
    // set.
    m_group->SetQMEDCalculated(0);
    EXPECT_EQ(BuildPooledFittingsTable(Document(), true).columns[0].cells[1], "2.340");
}

TEST_F(PooledTablesGroup, NothingSelected)
{
    Make(2008);
    // Return period labels are built even when there are no columns.
    const CPooledFittingsTable table = BuildPooledFittingsTable(Document(), false);
    EXPECT_EQ(table.returnPeriodLabels.size(), 3u);
    EXPECT_TRUE(table.columns.empty());
}

// Urbanised by hand: 2008 U = 1.567 x 0.1, L-CV 0.2 x 0.68654^U = 0.1886,
// L-skewness 1.15 x 1.096017^U - 1 = 0.1666; 2025 L-CV 0.2 x 0.5269^0.1 =
// 0.1876, L-skewness unchanged.
TEST_F(PooledTablesGroup, GrowthCurveReadoutAndTitles)
{
    struct Case
    {
        int year;
        bool urban;
        const char* lcv;
        const char* lskew;
        const char* title;
    };
    // Readouts round to three decimals, so 0.1886 shows as 0.189, 0.1666 as 0.167 and 0.1876 as
    // 0.188; the non-flood-year values appear only for method 2025.
    const Case cases[] = {
        {2008, false, "0.200", "0.150", "Growth Curve fittings - rural. Method: 2008"},
        {2008, true, "0.189", "0.167", "Growth Curve fittings - urban. Method: 2008"},
        {2025, true, "0.188", "0.150", "Growth Curve fittings - urban. Method: 2025"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        Make(c.year, 0.1);
        m_group->SetUrbanStrategy(c.urban);
        const CPooledGrowthCurveReadout readout = MakePooledGrowthCurveReadout(Document(), *m_group);
        EXPECT_EQ(readout.lcv, c.lcv);
        EXPECT_EQ(readout.lskew, c.lskew);
        EXPECT_EQ(readout.nonFloodYearsShown, c.year == 2025);
        EXPECT_EQ(readout.lcvNonFloodYears.empty(), c.year != 2025);
        EXPECT_EQ(MakePooledFittingsTitle(Document(), *m_group, false), c.title);
        EXPECT_EQ(readout.standardisation, "Standardised by median");
        // The manual TearDown lets the next pass call Make with a new year; the framework's own
        // TearDown later handles the group from Make(2025).
        TearDown();
    }
    Make(2025);
    EXPECT_EQ(MakePooledFittingsTitle(Document(), *m_group, true),
              "Fittings for Flood Frequency Curve - rural. Method: 2025");
    // A group with no stations gives Error in the readout fields.
    CPoolingGroup empty;
    const CPooledGrowthCurveReadout failed = MakePooledGrowthCurveReadout(Document(), empty);
    EXPECT_EQ(failed.lcv, "Error");
    EXPECT_EQ(failed.lskewNonFloodYears, "Error");
}

// The series 12.1 .. 10.4 by hand (unbiased PWMs): L-CV 0.2182, L-skewness
// 0.2921; GL growth factors T 10 1.6468, T 100 3.0323.
TEST(PooledFittingsTableSample, GaugedSiteAlone)
{
    pooling_test::ProjectScope scope(2008);
    auto site = pooling_test::MakeStation(1);
    pooling_test::AddAnnualMaxima(*site, {12.1f, 15.3f, 9.8f, 22.4f, 18.0f, 11.2f, 30.5f, 14.7f, 16.9f, 13.3f,
                                          25.1f, 10.4f});
    CPoolingGroup group;
    group.SetSubjectStation(site.get());
    group.AddStation(site.get());
    // The at-site growth curve makes the readout show the station's own L-moments from these
    // twelve maxima.
    group.SetUseAtSiteGrowthCurve(true);
    scope.document.SetActivePoolingGroup(&group);
    scope.document.SetReturnPeriods({10, 100});
    // One fitting is selected, and its column must match the GL factors above: 1.6468 and 3.0323
    // round to 1.647 and 3.032.
    scope.document.GetPooledFittingsRecord().SetSelection(1u);
    const CPooledGrowthCurveReadout readout = MakePooledGrowthCurveReadout(scope.document, group);
    EXPECT_EQ(readout.lcv, "0.218");
    EXPECT_EQ(readout.lskew, "0.292");
    const CPooledFittingsTable table = BuildPooledFittingsTable(scope.document, false);
    ASSERT_EQ(table.columns.size(), 1u);
    EXPECT_EQ(table.columns[0].cells, (std::vector<std::string>{"1.647", "3.032"}));
    // Cleared before the local group goes out of scope, since the document holds a pointer to it.
    scope.document.SetActivePoolingGroup(nullptr);
}

// --- Calculator

TEST_F(PooledTablesGroup, CalculatorBeforeAndAfterDerived)
{
    Make(2008);
    Select({0, 2, 5});
    m_group->SetQmed(50.0);
    // QMED is set but not derived, the state in which the calculator works in growth factors.
    m_group->SetQMEDCalculated(0);
    const CPooledFloodStatCalc calculator(&Document(), m_group.get());

    // Before: the flow is the growth factor, a typed flow still divided by
    // QMED: 117 / 50 = 2.34, the GL's 100-year factor.
    CFloodStatOutcome flow = calculator.CalcPeakFlow(0, 100.0);
    ASSERT_TRUE(flow.computed);
    EXPECT_NEAR(flow.value, 2.3400, 5e-4);
    CFloodStatOutcome period = calculator.CalcReturnPeriod(0, 117.0);
    ASSERT_TRUE(period.computed);
    EXPECT_NEAR(period.value, 100.0, 0.05);

    Derive(50.0);
    // Once derived, each selected fitting must invert itself: T 100 goes to a flow and back within
    // 0.005 years.
    for (const int code : {0, 2})
    {
        SCOPED_TRACE(code);
        flow = calculator.CalcPeakFlow(code, 100.0);
        ASSERT_TRUE(flow.computed);
        period = calculator.CalcReturnPeriod(code, flow.value);
        ASSERT_TRUE(period.computed);
        EXPECT_NEAR(period.value, 100.0, 0.005);
    }
    // 50 x 2.34 = 117.
    EXPECT_NEAR(calculator.CalcPeakFlow(0, 100.0).value, 117.0, 0.02);
    EXPECT_NEAR(calculator.CalcPeakFlow(2, 100.0).value, 111.505, 0.02);  // 50 x 2.2301
    m_group->SetUrbanStrategy(true);
    // 117 x 1.2 = 140.4, and the return period inverts through the same factor.
    EXPECT_NEAR(calculator.CalcPeakFlow(0, 100.0).value, 140.4, 0.03);
    EXPECT_NEAR(calculator.CalcReturnPeriod(0, 140.4).value, 100.0, 0.05);
}

TEST_F(PooledTablesGroup, CalculatorMessagesAndEdges)
{
    Make(2008);
    Select({0, 5});
    Derive(50.0);
    const CPooledFloodStatCalc calculator(&Document(), m_group.get());
    using C = CPooledFloodStatCalc;
    struct PeakCase
    {
        double t;
        const char* message;  // null: computed
    };
    // Return periods from 1 to one million inclusive are computed; 0.999 and 1000000.5 get their
    // limit messages.
    const PeakCase peaks[] = {
        {0.999, C::kMessageBelowOneYear}, {1.0, nullptr},  {1000000.0, nullptr},
        {1000000.5, C::kMessageAboveMillion},
    };
    for (const PeakCase& c : peaks)
    {
        SCOPED_TRACE(c.t);
        const CFloodStatOutcome outcome = calculator.CalcPeakFlow(0, c.t);
        EXPECT_EQ(outcome.computed, c.message == nullptr);
        EXPECT_EQ(outcome.message, c.message ? c.message : "");
    }
    // T 1 is computed at 1.00001: GL 1 + (b/k)(1 - 0.00001^0.15) = -0.1103.
    EXPECT_NEAR(calculator.CalcPeakFlow(0, 1.0).value, 50.0 * -0.11029, 0.01);
    // A flow below the curve at 1.00001 years.
    EXPECT_EQ(calculator.CalcReturnPeriod(0, -6.0).message, C::kMessageBelowOneYear);
    // Not selected, not positive: silent.
    for (const auto& [code, q] : {std::pair{2, 100.0}, std::pair{0, 0.0}})
    {
        const CFloodStatOutcome silent = calculator.CalcReturnPeriod(code, q);
        EXPECT_FALSE(silent.computed);
        EXPECT_TRUE(silent.message.empty());
    }
    // Code 2 is not selected here: CalcPeakFlow reports this with the no-flow message, while
    // CalcReturnPeriod stays silent.
    EXPECT_EQ(calculator.CalcPeakFlow(2, 100.0).message, C::kMessageNoFlow);
    // GP (k 0.478) ends at growth factor 2.1742: 50 x 2.1742 = 108.7.
    EXPECT_TRUE(calculator.CalcReturnPeriod(5, 108.0).computed);
    // 109.5 lies above 108.7, beyond the GP's upper end, so no return period exists.
    EXPECT_EQ(calculator.CalcReturnPeriod(5, 109.5).message, C::kMessageNoReturnPeriod);

    // Derived without a QMED: neither direction gives a number.
    for (const double qmed : {-1.0, -9999.99, 0.0})
    {
        SCOPED_TRACE(qmed);
        // Each invalid QMED gives both messages, where the table instead shows '-'.
        Derive(qmed);
        EXPECT_EQ(calculator.CalcPeakFlow(0, 100.0).message, C::kMessageNoFlow);
        EXPECT_EQ(calculator.CalcReturnPeriod(0, 100.0).message, C::kMessageNoReturnPeriod);
    }
    // Before derived, a typed flow is still divided by QMED.
    m_group->SetQMEDCalculated(0);
    // The last loop pass left QMED at 0, so dividing the typed flow by it gives the
    // no-return-period message.
    EXPECT_EQ(calculator.CalcReturnPeriod(0, 100.0).message, C::kMessageNoReturnPeriod);

    // No group: nothing computed.
    const CPooledFloodStatCalc none(&Document(), nullptr);
    // A null group gives the no-flow message for a peak flow, but silence for a return period.
    EXPECT_EQ(none.CalcPeakFlow(0, 100.0).message, C::kMessageNoFlow);
    EXPECT_TRUE(none.CalcReturnPeriod(0, 100.0).message.empty());
}

}  // namespace
