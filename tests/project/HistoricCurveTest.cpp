// The historical growth curve of the open project's historical method: its
// bounds, abscissae, warnings and return-period table.

#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"
#include "series/HistoricLikelihood.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// T = 2, 10 and 100 of the sample station's systematic fit at the exact
// optimum: estimates and standard deviations stated with the analysis. The
// minimiser's point is within 0.5 % and 2 % of them.
struct Row
{
    double period;
    double estimate;
    double sd;
};
constexpr Row kSystematicRows[] = {{2, 99.880, 6.350}, {10, 148.014, 12.469}, {100, 215.141, 40.423}};

// Quantiles x(F) = xi + alpha (1 - ((1 - F) / F)^k) / k of a GLO at the
// Gringorten positions of n values.
std::vector<float> GloSample(double xi, double alpha, double k, int n)
{
    std::vector<float> values;
    for (int i = 1; i <= n; ++i)
    {
        const double f = (i - 0.44) / (n + 0.12);
        values.push_back(static_cast<float>(xi + alpha * (1.0 - std::pow((1.0 - f) / f, k)) / k));
    }
    return values;
}

class HistoricCurveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = SetProjectDocument(&m_document);
        const std::string folder = std::string(TARNEL_SOURCE_DIR) + "/samples/station-99001/99001.";
        ASSERT_EQ(m_station.GetAnnualMaxima()->LoadTextFile(folder + "AM"), 0);
        ASSERT_EQ(m_station.GetHistoricData()->LoadTextFile(folder + "HIST"), 0);
    }
    void TearDown() override { SetProjectDocument(m_previous); }

    CHistoricData& Historic() { return *m_station.GetHistoricData(); }

    // A station whose annual maxima are values, one a year.
    static void SetAnnualMaxima(CStation& station, const std::vector<float>& values)
    {
        int year = 1950;
        for (float flow : values)
        {
            auto value = std::make_unique<CStationValue>(CDate(year++, 1, 15, 9, 0, 0), flow);
            ASSERT_TRUE(station.GetAnnualMaxima()->AddValue(value));
        }
    }

    // The method's result tables hold what a new record holds.
    static bool Untouched(const CHistoricData& record, int method)
    {
        const std::vector<double> zeros(CHistoricData::kCurvePoints, 0.0);
        return record.GetLowerCurves().at(method) == zeros && record.GetUpperCurves().at(method) == zeros &&
               record.GetCurveAbscissae().at(method) == zeros && record.GetReturnPeriodTables().at(method).empty();
    }

    CDocTarnelQOV m_document;
    CDocTarnelQOV* m_previous = nullptr;
    CStation m_station;
};

TEST_F(HistoricCurveTest, SystematicCurveOfTheSampleStation)
{
    m_document.SetHistoricChartOption(CHistoricData::kMethodSystematic);
    EXPECT_EQ(Historic().CalcHistoricCurve(), 0);

    const auto& table = Historic().GetReturnPeriodTables().at(0);
    const std::vector<int>& periods = m_document.GetReturnPeriodList();
    ASSERT_EQ(table.size(), periods.size());
    for (std::size_t k = 0; k < table.size(); ++k)
    {
        EXPECT_EQ(table[k].key, periods[k]);
        EXPECT_LT(table[k].lower, table[k].estimate);
        EXPECT_GT(table[k].upper, table[k].estimate);
    }
    for (const Row& row : kSystematicRows)
    {
        const auto it = std::find_if(table.begin(), table.end(), [&](const auto& p) { return p.key == row.period; });
        ASSERT_NE(it, table.end()) << row.period;
        EXPECT_NEAR(it->estimate, row.estimate, 0.005 * row.estimate) << row.period;
        EXPECT_NEAR((it->upper - it->estimate) / 1.96, row.sd, 0.02 * row.sd) << row.period;
        EXPECT_NEAR((it->estimate - it->lower) / 1.96, row.sd, 0.02 * row.sd) << row.period;
    }

    // Logistic abscissae ln(F / (1 - F)) from F = 0.005 to 0.999; point 49
    // (F = 0.99) is the 100-year flow.
    const auto& x = Historic().GetCurveAbscissae().at(0);
    const auto& lower = Historic().GetLowerCurves().at(0);
    const auto& upper = Historic().GetUpperCurves().at(0);
    ASSERT_EQ(x.size(), 150u);
    EXPECT_NEAR(x[0], std::log(0.005 / 0.995), 1e-9);
    EXPECT_NEAR(x[49], std::log(0.99 / 0.01), 1e-9);
    EXPECT_NEAR(x[149], std::log(0.999 / 0.001), 1e-9);
    EXPECT_NEAR(upper[49], 215.141 + 1.96 * 40.423, 0.02 * 1.96 * 40.423);
    EXPECT_NEAR(lower[49], 215.141 - 1.96 * 40.423, 0.02 * 1.96 * 40.423);
    for (std::size_t i = 0; i < 150; ++i)
        EXPECT_LT(lower[i], upper[i]) << i;

    // The other methods keep their entries.
    EXPECT_TRUE(Untouched(Historic(), 1));
    EXPECT_TRUE(Untouched(Historic(), 2));
}

TEST_F(HistoricCurveTest, HistoricalMethodsReplaceOnlyTheirOwnTables)
{
    // Flows 210 and 245.5 and one event above 180 in 100 years agree with
    // the systematic fit: every method fits without a warning.
    for (int method : {CHistoricData::kMethodWithFlow, CHistoricData::kMethodEventOnly})
    {
        m_document.SetHistoricChartOption(method);
        EXPECT_EQ(Historic().CalcHistoricCurve(), 0) << method;
        EXPECT_EQ(Historic().GetReturnPeriodTables().at(method).size(), m_document.GetReturnPeriodList().size());
        EXPECT_NE(Historic().GetUpperCurves().at(method)[0], 0.0) << method;
    }
    EXPECT_TRUE(Untouched(Historic(), 0));
}

TEST_F(HistoricCurveTest, GumbelScaleGivesTheLogisticResults)
{
    // The design flows do not depend on the plotting scale, and the coverage
    // of the band is judged on the logistic scale, where the historical
    // plotting positions live: under the Gumbel choice every method gives the
    // logistic run's flags, table and bounds; only the stored abscissae are
    // -ln(-ln F).
    for (int method : {CHistoricData::kMethodSystematic, CHistoricData::kMethodWithFlow,
                       CHistoricData::kMethodEventOnly})
    {
        m_document.SetHistoricChartOption(method);
        m_document.SetReducedVariate(0);
        const int logisticFlags = Historic().CalcHistoricCurve();
        const std::vector<HistoricCurvePoint> logisticTable = Historic().GetReturnPeriodTables().at(method);
        const std::vector<double> logisticUpper = Historic().GetUpperCurves().at(method);

        m_document.SetReducedVariate(1);
        EXPECT_EQ(Historic().CalcHistoricCurve(), logisticFlags) << method;
        EXPECT_EQ(logisticFlags, 0) << method;
        const auto& table = Historic().GetReturnPeriodTables().at(method);
        ASSERT_EQ(table.size(), logisticTable.size()) << method;
        ASSERT_EQ(table.size(), m_document.GetReturnPeriodList().size()) << method;
        for (std::size_t k = 0; k < table.size(); ++k)
        {
            EXPECT_EQ(table[k].key, logisticTable[k].key) << method;
            EXPECT_EQ(table[k].estimate, logisticTable[k].estimate) << method;
            EXPECT_EQ(table[k].lower, logisticTable[k].lower) << method;
            EXPECT_EQ(table[k].upper, logisticTable[k].upper) << method;
            EXPECT_GT(table[k].estimate, 0.0) << method;
        }
        EXPECT_EQ(Historic().GetUpperCurves().at(method), logisticUpper) << method;
        const auto& x = Historic().GetCurveAbscissae().at(method);
        EXPECT_NEAR(x[0], -std::log(-std::log(0.005)), 1e-9) << method;
        EXPECT_NEAR(x[49], -std::log(-std::log(0.99)), 1e-9) << method;
        EXPECT_NEAR(x[149], -std::log(-std::log(0.999)), 1e-9) << method;
    }
    // The systematic 100-year flow is still the analysis's figure.
    const auto& table = Historic().GetReturnPeriodTables().at(CHistoricData::kMethodSystematic);
    const auto it = std::find_if(table.begin(), table.end(), [](const auto& p) { return p.key == 100.0; });
    ASSERT_NE(it, table.end());
    EXPECT_NEAR(it->estimate, 215.141, 0.005 * 215.141);
}

TEST_F(HistoricCurveTest, FailedFitsChangeOnlyTheTableSize)
{
    struct Case
    {
        const char* name;
        std::vector<float> annualMaxima;  // empty: the sample station's
        int method;
        int periodYears;
        int flags;
    };
    const Case cases[] = {
        {"no period years", {}, CHistoricData::kMethodWithFlow, 0, kHistoricUnknownError},
        {"more events than years", {}, CHistoricData::kMethodEventOnly, 2, kHistoricUnknownError},
        // Three values whose likelihood grows without bound towards a
        // distribution bounded at the largest one: the simplex runs out of
        // evaluations.
        {"no convergence", {1.0f, 1.1f, 5.0f}, CHistoricData::kMethodSystematic, 100, kHistoricNoConvergence},
    };
    for (const Case& c : cases)
    {
        CStation station;
        if (c.annualMaxima.empty())
        {
            const std::string folder = std::string(TARNEL_SOURCE_DIR) + "/samples/station-99001/99001.";
            ASSERT_EQ(station.GetAnnualMaxima()->LoadTextFile(folder + "AM"), 0);
            ASSERT_EQ(station.GetHistoricData()->LoadTextFile(folder + "HIST"), 0);
        }
        else
        {
            SetAnnualMaxima(station, c.annualMaxima);
        }
        CHistoricData& record = *station.GetHistoricData();
        record.SetPeriodYears(c.periodYears);
        m_document.SetHistoricChartOption(c.method);
        EXPECT_EQ(record.CalcHistoricCurve(), c.flags) << c.name;
        const auto& table = record.GetReturnPeriodTables().at(c.method);
        ASSERT_EQ(table.size(), m_document.GetReturnPeriodList().size()) << c.name;
        for (const auto& row : table)
            EXPECT_TRUE(row.key == 0.0 && row.estimate == 0.0 && row.upper == 0.0 && row.lower == 0.0) << c.name;
        const std::vector<double> zeros(CHistoricData::kCurvePoints, 0.0);
        EXPECT_EQ(record.GetUpperCurves().at(c.method), zeros) << c.name;
        EXPECT_EQ(record.GetCurveAbscissae().at(c.method), zeros) << c.name;
    }
}

TEST_F(HistoricCurveTest, Warnings)
{
    struct Case
    {
        const char* name;
        std::vector<float> annualMaxima;
        int flags;
        int checked;  // the flags compared
    };
    constexpr int kAll = ~0;
    std::vector<float> clusters;
    for (int i = 0; i < 15; ++i)
    {
        clusters.push_back(50.0f + 0.5f * i);
        clusters.push_back(150.0f + 0.5f * i);
    }
    const Case cases[] = {
        // Quantiles of a GLO with shape 0.2: the fit is bounded above.
        {"bounded", GloSample(100.0, 20.0, 0.2, 40), kHistoricBounded, kAll},
        {"heavy tailed", GloSample(100.0, 20.0, -0.2, 40), 0, kAll},
        // Two clusters 100 apart: no smooth curve's band holds them.
        {"two clusters", clusters, kHistoricPoorFit, kHistoricPoorFit},
    };
    m_document.SetHistoricChartOption(CHistoricData::kMethodSystematic);
    for (const Case& c : cases)
    {
        CStation station;
        SetAnnualMaxima(station, c.annualMaxima);
        EXPECT_EQ(station.GetHistoricData()->CalcHistoricCurve() & c.checked, c.flags) << c.name;
    }
}

TEST_F(HistoricCurveTest, StandardisedByTheMedian)
{
    // The historical option 1 divides the flows by the median of the annual
    // maxima: the curve is in growth factors. Median of the 30 values: the
    // mean of the 15th and 16th smallest, 98.676 and 101.333.
    m_document.SetHistoricStandardiseMode(CDocTarnelQOV::kStandardiseByMedian);
    m_document.SetHistoricChartOption(CHistoricData::kMethodSystematic);
    const double median = (98.676 + 101.333) / 2.0;
    EXPECT_EQ(Historic().CalcHistoricCurve(), 0);
    const auto& table = Historic().GetReturnPeriodTables().at(0);
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table[0].key, 2.0);
    EXPECT_NEAR(table[0].estimate, 99.880 / median, 0.005 * 99.880 / median);
    EXPECT_NEAR((table[0].upper - table[0].estimate) / 1.96, 6.350 / median, 0.02 * 6.350 / median);
}

TEST_F(HistoricCurveTest, CopiesForChartsAndViews)
{
    m_document.SetHistoricChartOption(CHistoricData::kMethodEventOnly);
    std::vector<double> lower;
    std::vector<double> upper;
    std::vector<double> positions = {1.0};
    EXPECT_EQ(Historic().CalcGrowthCurves(lower, upper, positions), 0);
    EXPECT_EQ(lower, Historic().GetLowerCurves().at(2));
    EXPECT_EQ(upper, Historic().GetUpperCurves().at(2));
    EXPECT_EQ(positions, Historic().GetCurveAbscissae().at(2));
    EXPECT_EQ(positions.size(), 150u);

    std::vector<HistoricCurvePoint> table;
    EXPECT_EQ(Historic().CalcGrowthCurve(table), 0);
    ASSERT_EQ(table.size(), Historic().GetReturnPeriodTables().at(2).size());
    EXPECT_EQ(table.back().key, 1000.0);
    EXPECT_EQ(table.back().estimate, Historic().GetReturnPeriodTables().at(2).back().estimate);

    // A failed fit still hands over the method's stored lists.
    Historic().SetPeriodYears(0);
    EXPECT_EQ(Historic().CalcGrowthCurves(lower, upper, positions), kHistoricUnknownError);
    EXPECT_EQ(upper, Historic().GetUpperCurves().at(2));
}

TEST_F(HistoricCurveTest, NoOpenProject)
{
    SetProjectDocument(nullptr);
    EXPECT_EQ(Historic().CalcHistoricCurve(), kHistoricUnknownError);
    EXPECT_TRUE(Untouched(Historic(), 0));
}

} // namespace
