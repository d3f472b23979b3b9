// The combined sample, plotting positions and nearest grid index of the
// historical analysis.

#include "SeriesTestSupport.h"
#include "TestRecordOwner.h"

#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace series_test;

namespace
{

using Sample = CHistoricData::CombinedSample;

void AddAnnualMaxima(TestRecordOwner& station, const std::vector<float>& flows)
{
    int year = 1981;
    for (float flow : flows)
    {
        auto value = Value(CDate(year++, 1, 15, 9, 0, 0), flow);
        ASSERT_TRUE(station.GetAnnualMaxima()->AddValue(value));
    }
}

void AddHistoric(TestRecordOwner& station, const CDate& date, float flow)
{
    auto value = std::make_unique<CStationValue>(date, flow, 1);
    ASSERT_TRUE(station.GetHistoricData()->AddValue(value));
}

// (value, origin) pairs as text, for readable failures.
std::vector<std::string> Describe(const Sample& sample)
{
    std::vector<std::string> out;
    for (const auto& point : sample)
        out.push_back(fmt::format("{:.3f}/{}", point.value, point.origin));
    return out;
}

class HistoricStatisticsTest : public SeriesTest
{
};

TEST_F(HistoricStatisticsTest, CombinedSampleOfTheSampleStation)
{
    TestRecordOwner station;
    const std::string folder = std::string(TARNEL_SOURCE_DIR) + "/samples/station-99001/99001.";
    ASSERT_EQ(station.GetAnnualMaxima()->LoadTextFile(folder + "AM"), 0);
    ASSERT_EQ(station.GetHistoricData()->LoadTextFile(folder + "HIST"), 0);
    CHistoricData& historic = *station.GetHistoricData();

    const Sample systematic = historic.GetCombinedSample(CHistoricData::kMethodSystematic, 1.0f, 0);
    ASSERT_EQ(systematic.size(), 30u);
    for (const auto& point : systematic)
        EXPECT_EQ(point.origin, CHistoricData::kOriginSystematic);

    // Method 1 adds the two flows above 0 (210 and 245.5; the event without
    // flow stays out), which are the two largest values.
    const Sample withFlow = historic.GetCombinedSample(CHistoricData::kMethodWithFlow, 1.0f, 0);
    ASSERT_EQ(withFlow.size(), 32u);
    EXPECT_EQ(Describe(withFlow).back(), "245.500/1");
    EXPECT_EQ(Describe(withFlow)[30], "210.000/1");
    EXPECT_EQ(Describe(withFlow)[29], "197.359/0");
    EXPECT_EQ(historic.GetWithFlowCount(), 2);

    // Method 2 uses the annual maxima alone.
    EXPECT_EQ(historic.GetCombinedSample(CHistoricData::kMethodEventOnly, 1.0f, 0).size(), 30u);
}

TEST_F(HistoricStatisticsTest, CombinedSampleIsScaledAndOrderedByValueThenOrigin)
{
    TestRecordOwner station;
    AddAnnualMaxima(station, {200.0f, 100.0f});
    AddHistoric(station, CDate(1890, 3, 1, 12, 0, 0), 200.0f);
    AddHistoric(station, CDate(1900, 3, 1, 12, 0, 0), 0.0f);
    const Sample sample = station.GetHistoricData()->GetCombinedSample(CHistoricData::kMethodWithFlow, 100.0f, 0);
    EXPECT_EQ(Describe(sample), (std::vector<std::string>{"1.000/0", "2.000/0", "2.000/1"}));

    // A record without an owner has no annual maxima.
    CHistoricData alone;
    EXPECT_TRUE(alone.GetCombinedSample(CHistoricData::kMethodSystematic, 1.0f, 0).empty());
}

// Annual maxima 10, 20, 30, 40, 50; perception threshold 35, 10 period years;
// historical values 60 (with flow) and an event without flow.
class HistoricPositions : public HistoricStatisticsTest
{
protected:
    void SetUp() override
    {
        HistoricStatisticsTest::SetUp();
        AddAnnualMaxima(station, {10.0f, 20.0f, 30.0f, 40.0f, 50.0f});
        AddHistoric(station, CDate(1850, 2, 1, 12, 0, 0), 60.0f);
        AddHistoric(station, CDate(1870, 2, 1, 12, 0, 0), 0.0f);
        historic().SetPerceptionThreshold(35.0f);
        historic().SetPeriodYears(10);
    }
    CHistoricData& historic() { return *station.GetHistoricData(); }
    std::vector<float> Positions(int method, int gumbel = 0)
    {
        const Sample sample = historic().GetCombinedSample(method, 1.0f, 0);
        return historic().GetPlottingPositions(method, gumbel, sample, 1.0f, 0);
    }

    TestRecordOwner station;
};

void ExpectPositions(const std::vector<float>& actual, const std::vector<double>& expected, const char* name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 2e-6) << name << " " << i;
}

TEST_F(HistoricPositions, ByMethod)
{
    // Hand calculations (s = 5 annual maxima, M = 10, N = 15, T = 35).
    // Method 0: Gringorten F = (i - 0.44) / 5.12, ln(F / (1 - F)).
    ExpectPositions(Positions(CHistoricData::kMethodSystematic),
                    {-2.0971411, -0.8250747, 0.0, 0.8250747, 2.0971411}, "systematic");
    // Method 1: sample 10..60, k = 3 above T, e = 1 with flow; below T
    // F = 3/15 + 12/15 (b - 0.44) / 3.12, above F = (a - 0.44) / 3.12 * 3/15,
    // stored as ln((1 - F) / F).
    ExpectPositions(Positions(CHistoricData::kMethodWithFlow),
                    {-1.7857893, -0.4054651, 0.6473376, 1.6280143, 2.1972246, 3.2905318}, "with flow");
    // Method 2: the annual maxima, k = 2 above T + e = 2 historical values;
    // count 5 - 4 = 1: the smallest, F = 4/15 + 11/15 * 2.56 / 3.12.
    ExpectPositions(Positions(CHistoricData::kMethodEventOnly), {-1.8866760}, "event only");
}

TEST_F(HistoricPositions, NoneOnTheGumbelScale)
{
    EXPECT_TRUE(Positions(CHistoricData::kMethodSystematic, 1).empty());
    EXPECT_TRUE(Positions(CHistoricData::kMethodWithFlow, 1).empty());
}

TEST_F(HistoricStatisticsTest, FindNearestIndex)
{
    const std::vector<double> grid = {1.0, 2.0, 4.0};
    struct Case
    {
        double x;
        int expected;
    };
    const Case cases[] = {
        {0.5, 0},  // below the first
        {1.0, 0},  // equal to the first
        {1.5, 0},  // halfway: the lower
        {1.6, 1},
        {2.0, 1},
        {3.0, 1},  // halfway between 2 and 4
        {3.5, 2},
        {4.0, 2},
        {9.0, 2},  // above the last
        {std::numeric_limits<double>::quiet_NaN(), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHistoricData::FindNearestIndex(grid, c.x), c.expected) << c.x;
    EXPECT_EQ(CHistoricData::FindNearestIndex({}, 1.0), -1);
}

} // namespace
