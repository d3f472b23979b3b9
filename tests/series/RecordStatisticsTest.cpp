// Descriptive statistics of a flow series: medians and means with their
// flood-year variants, counts, scaled arrays and their cache, extremes, first
// and last dates, plotting positions and flood seasonality.

#include "SeriesTestSupport.h"

#include "series/AnnualMaxima.h"
#include "series/PeakOverThreshold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace series_test;

namespace
{

// Lets a test plant a value in the median cache, and insert a value without
// the series' own checks.
template <typename Series>
class Probe : public Series
{
public:
    void PlantCachedMedian(float median) { this->m_median = median; }
    bool AddUnchecked(std::unique_ptr<CStationValue> value) { return this->m_values.AddValue(value) != this->m_values.end(); }
};

void AddValue(CBaseRecord& series, const CDate& date, float flow, int status = CStationValue::kStatusValid,
              int historic = 0)
{
    auto value = std::make_unique<CStationValue>(date, flow, historic);
    ASSERT_TRUE(series.AddValue(value)) << Iso(date);
    if (status != CStationValue::kStatusValid)
    {
        ASSERT_TRUE(series.SetValueStatus(series.GetValues().GetCount() - 1, status));
    }
}

void AddRejected(CBaseRecord& series, const CDate& a, const CDate& b)
{
    auto period = Period(a, b);
    ASSERT_TRUE(series.AddRejectedPeriod(period));
}

// Annual maxima with the given flows on 15 January of consecutive water years
// from 1980.
void FillAnnualMaxima(CAnnualMaxima& series, const std::vector<float>& flows)
{
    int year = 1981;
    for (float flow : flows)
        AddValue(series, CDate(year++, 1, 15, 9, 0, 0), flow);
}

std::string SampleStationFile(const char* extension)
{
    return std::string(TARNEL_SOURCE_DIR) + "/samples/station-99001/99001." + extension;
}

class RecordStatisticsTest : public SeriesTest
{
};

TEST_F(RecordStatisticsTest, FourFlowsHaveOneNonFloodYear)
{
    // Hand values: median (20 + 30) / 2 = 25, threshold 12.5, so 10 is the one
    // non-flood year; flood years 20, 30, 40: median 30, mean 30.
    CAnnualMaxima series;
    FillAnnualMaxima(series, {10.0f, 20.0f, 30.0f, 40.0f});
    EXPECT_FLOAT_EQ(series.GetNonFloodThreshold(0), 12.5f);
    EXPECT_FLOAT_EQ(series.GetMedianValue(0, 0), 25.0f);
    EXPECT_FLOAT_EQ(series.GetMedianValue(0, 1), 30.0f);
    EXPECT_FLOAT_EQ(series.GetMean(0, 0), 25.0f);
    EXPECT_FLOAT_EQ(series.GetMean(0, 1), 30.0f);
    EXPECT_EQ(series.GetValueCount(CBaseRecord::kCountNonFloodYears, 0, 1), 1);
    EXPECT_EQ(series.GetValueCount(CBaseRecord::kCountUsed, 0, 1), 3);

    // The same flows as peaks over a threshold: no flood-year variants.
    CPeakOverThreshold peaks;
    for (int i = 0; i < 4; ++i)
        AddValue(peaks, CDate(1990, 1 + i, 1, 12, 0, 0), 10.0f * static_cast<float>(i + 1));
    EXPECT_FLOAT_EQ(peaks.GetMedianValue(0, 0), 25.0f);
    EXPECT_EQ(peaks.GetMedianValue(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(peaks.GetMean(0, 0), 25.0f);
    EXPECT_EQ(peaks.GetMean(0, 1), 0.0f);
    EXPECT_TRUE(peaks.GetScaledValues(1.0f, 0, 1).empty());
}

TEST_F(RecordStatisticsTest, OneValueAndNoValue)
{
    CAnnualMaxima one;
    FillAnnualMaxima(one, {7.5f});
    EXPECT_FLOAT_EQ(one.GetMedianValue(0, 0), 7.5f);
    EXPECT_FLOAT_EQ(one.GetNonFloodThreshold(0), 3.75f);
    EXPECT_FLOAT_EQ(one.GetMean(0, 0), 7.5f);
    EXPECT_NE(one.GetCacheBits() & CBaseRecord::kCacheMean, 0);

    // A single zero flow: mean 0 and not cached.
    CAnnualMaxima zero;
    FillAnnualMaxima(zero, {0.0f});
    EXPECT_EQ(zero.GetMedianValue(0, 0), 0.0f);
    EXPECT_EQ(zero.GetNonFloodThreshold(0), 0.0f);
    EXPECT_EQ(zero.GetMean(0, 0), 0.0f);
    EXPECT_EQ(zero.GetCacheBits() & CBaseRecord::kCacheMean, 0);

    // No value at all.
    CAnnualMaxima empty;
    EXPECT_EQ(empty.GetMedianValue(0, 0), 0.0f);
    EXPECT_EQ(empty.GetMean(0, 0), 0.0f);
    EXPECT_EQ(empty.GetCacheBits(), 0);
    for (int kind = 0; kind <= 6; ++kind)
        EXPECT_EQ(empty.GetValueCount(kind, 1, 0), 0) << kind;
    EXPECT_TRUE(empty.GetScaledValues(1.0f, 0, 0).empty());
    EXPECT_TRUE(empty.GetValueArray(1.0f, 0).empty());
    EXPECT_TRUE(empty.GetPlottingPositions(0, 0).empty());
    float flow = 0.0f;
    CDate date(2001, 2, 3);
    EXPECT_FALSE(empty.GetMaxValue(flow, date, 0));
    EXPECT_EQ(flow, -1.0f);
    EXPECT_EQ(date, CDate(2001, 2, 3));
    EXPECT_FALSE(empty.GetMinValue(flow, date, 0));
    EXPECT_EQ(flow, 100000000.0f);
    EXPECT_EQ(Iso(empty.GetFirstDate(1)), Iso(CDate(FixedNow())));
    EXPECT_EQ(Iso(empty.GetLastDate(0)), Iso(CDate(FixedNow())));
}

// A POT series (threshold 0) with every kind of value: outside the rejected
// period 7 (valid), 10 (valid, historic), 20 (valid), 20 (ignored), 40
// (valid), 5 (rejected); inside it 20 (valid) and 3 (ignored, historic).
class MixedSeries : public RecordStatisticsTest
{
protected:
    void SetUp() override
    {
        RecordStatisticsTest::SetUp();
        AddValue(series, CDate(2000, 1, 1, 12, 0, 0), 7.0f);
        AddValue(series, CDate(2000, 2, 1, 12, 0, 0), 10.0f, CStationValue::kStatusValid, 1);
        AddValue(series, CDate(2000, 3, 1, 12, 0, 0), 20.0f);
        AddValue(series, CDate(2000, 4, 1, 12, 0, 0), 20.0f, CStationValue::kStatusIgnored);
        AddValue(series, CDate(2000, 5, 1, 12, 0, 0), 40.0f);
        AddValue(series, CDate(2000, 6, 1, 12, 0, 0), 5.0f, CStationValue::kStatusRejected);
        AddValue(series, CDate(2000, 7, 1, 12, 0, 0), 20.0f);
        AddValue(series, CDate(2000, 8, 1, 12, 0, 0), 3.0f, CStationValue::kStatusIgnored, 1);
        AddRejected(series, CDate(2000, 6, 15, 9, 0, 0), CDate(2000, 8, 15, 8, 59, 59));
    }

    CPeakOverThreshold series;
};

TEST_F(MixedSeries, CountsByKind)
{
    // Counted without the rejected period's values: 7, 10, 20, 40, median 15,
    // threshold 7.5 (7 is a non-flood year). With them: 7, 10, 20, 20, 40,
    // median 20, threshold 10 (7 is, 10 is not: strictly below).
    struct Case
    {
        int kind;
        int includeRejected;
        int option;
        int expected;
    };
    const Case cases[] = {
        {0, 1, 0, 8},  // every value, the ignored ones too
        {4, 1, 0, 5},  // valid values only
        {0, 0, 0, 4},  // valid values outside the rejected period
        {4, 0, 0, 4},
        {1, 0, 0, 1},  // status rejected
        {2, 0, 0, 2},  // status not valid
        {3, 0, 0, 1},  // ignored
        {5, 0, 0, 1},  // historic
        {6, 0, 0, 0},  // non-flood years need the option
        {6, 0, 1, 1},
        {4, 0, 1, 3},
        {0, 0, 1, 3},
        {1, 1, 0, 1},
        {2, 1, 0, 3},
        {3, 1, 0, 2},
        {5, 1, 0, 2},
        {6, 1, 1, 1},  // 7 below 10; 10 equal to the threshold is a flood year
        {4, 1, 1, 4},
        {0, 1, 1, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(series.GetValueCount(c.kind, c.includeRejected, c.option), c.expected)
            << "kind " << c.kind << " include " << c.includeRejected << " option " << c.option;
}

TEST_F(MixedSeries, MediansMeansAndArraysFollowTheFlag)
{
    EXPECT_FLOAT_EQ(series.GetMedianValue(0, 0), 15.0f);
    EXPECT_FLOAT_EQ(series.GetMean(0, 0), 77.0f / 4.0f);
    // A different flag recomputes (and replaces the cache).
    EXPECT_FLOAT_EQ(series.GetMedianValue(1, 0), 20.0f);
    EXPECT_FLOAT_EQ(series.GetMean(1, 0), 97.0f / 5.0f);
    EXPECT_FLOAT_EQ(series.GetNonFloodThreshold(1), 10.0f);
    EXPECT_FLOAT_EQ(series.GetNonFloodThreshold(0), 7.5f);

    EXPECT_EQ(series.GetValueArray(2.0f, 0), (std::vector<float>{3.5f, 5.0f, 10.0f, 20.0f}));
    EXPECT_EQ(series.GetValueArray(0.0f, 1), (std::vector<float>{7.0f, 10.0f, 20.0f, 40.0f, 20.0f}));
    EXPECT_EQ(series.GetScaledValues(2.0f, 1, 0), (std::vector<float>{3.5f, 5.0f, 10.0f, 10.0f, 20.0f}));
    EXPECT_EQ(series.GetScaledValuesDescending(2.0f, 0, 0), (std::vector<float>{20.0f, 10.0f, 5.0f, 3.5f}));
    // Flag 2 is not "include": the rejected period's values stay out.
    EXPECT_EQ(series.GetValueArray(1.0f, 2), (std::vector<float>{7.0f, 10.0f, 20.0f, 40.0f}));
}

TEST_F(MixedSeries, ExtremesAndEndDates)
{
    float flow = 0.0f;
    CDate date;
    ASSERT_TRUE(series.GetMaxValue(flow, date, 0));
    EXPECT_EQ(flow, 40.0f);
    EXPECT_EQ(Iso(date), "2000-05-01 12:00:00");
    ASSERT_TRUE(series.GetMinValue(flow, date, 0));
    EXPECT_EQ(flow, 7.0f);
    // With the rejected period's values: the ignored 3 still does not count.
    ASSERT_TRUE(series.GetMinValue(flow, date, 1));
    EXPECT_EQ(flow, 7.0f);

    // The last two values lie in the rejected period; status plays no part.
    EXPECT_EQ(Iso(series.GetLastDate(0)), "2000-06-01 12:00:00");
    EXPECT_EQ(Iso(series.GetLastDate(1)), "2000-08-01 12:00:00");
    EXPECT_EQ(Iso(series.GetFirstDate(0)), "2000-01-01 12:00:00");
}

TEST_F(RecordStatisticsTest, FirstOfEqualMaximaWins)
{
    CAnnualMaxima series;
    FillAnnualMaxima(series, {5.0f, 9.0f, 9.0f, 2.0f, 2.0f});
    float flow = 0.0f;
    CDate date;
    ASSERT_TRUE(series.GetMaxValue(flow, date, 0));
    EXPECT_EQ(Iso(date), "1982-01-15 09:00:00");
    ASSERT_TRUE(series.GetMinValue(flow, date, 0));
    EXPECT_EQ(Iso(date), "1984-01-15 09:00:00");
}

TEST_F(RecordStatisticsTest, SampleStationAnnualMaxima)
{
    CAnnualMaxima series;
    ASSERT_EQ(series.LoadTextFile(SampleStationFile("AM")), 0);
    // Expected values computed by hand from the file's 30 flows, in single
    // precision where the statistics use it; the exact mean is 102.9600667.
    EXPECT_NEAR(series.GetMedianValue(0, 0), 100.0045, 1e-4);
    EXPECT_NEAR(series.GetMean(0, 0), 102.96005, 3e-5);
    EXPECT_NEAR(series.GetNonFloodThreshold(0), 50.00225, 1e-4);
    EXPECT_NEAR(series.GetMedianValue(0, 1), 102.6855, 1e-4);
    EXPECT_NEAR(series.GetMean(0, 1), 107.31221, 3e-5);
    EXPECT_EQ(series.GetValueCount(CBaseRecord::kCountNonFloodYears, 0, 1), 2);  // 34.517 and 49.543
    EXPECT_EQ(series.GetValueCount(CBaseRecord::kCountUsed, 0, 1), 28);
    EXPECT_EQ(series.GetValueCount(CBaseRecord::kCountAll, 1, 0), 32);  // two missing-year entries
    EXPECT_EQ(series.GetValueCount(CBaseRecord::kCountRejected, 0, 0), 2);
    EXPECT_EQ(series.GetScaledValues(1.0f, 0, 1).size(), 28u);

    float flow = 0.0f;
    CDate date;
    ASSERT_TRUE(series.GetMaxValue(flow, date, 0));
    EXPECT_NEAR(flow, 197.359, 1e-4);
    EXPECT_EQ(Iso(date), "1982-01-15 09:00:00");
    ASSERT_TRUE(series.GetMinValue(flow, date, 0));
    EXPECT_NEAR(flow, 34.517, 1e-4);
    EXPECT_EQ(Iso(date), "1986-01-15 09:00:00");

    // Gringorten: the first of 30 has F = 0.56 / 30.12, ln(F / (1 - F)) =
    // -3.966241; the last is its mirror image.
    const std::vector<float> positions = series.GetPlottingPositions(0, 0);
    ASSERT_EQ(positions.size(), 30u);
    EXPECT_NEAR(positions.front(), -3.966241, 1e-5);
    EXPECT_NEAR(positions.back(), 3.966241, 1e-5);
}

TEST_F(RecordStatisticsTest, PlottingPositionsOfOneValue)
{
    // F = 0.56 / 1.12 = 0.5: logistic 0, Gumbel -ln(ln 2) = 0.366513.
    CAnnualMaxima series;
    FillAnnualMaxima(series, {42.0f});
    EXPECT_EQ(series.GetPlottingPositions(0, 0), std::vector<float>{0.0f});
    const std::vector<float> gumbel = series.GetPlottingPositions(1, 0);
    ASSERT_EQ(gumbel.size(), 1u);
    EXPECT_NEAR(gumbel[0], 0.366513, 1e-6);
}

TEST_F(RecordStatisticsTest, CacheIsKeptPerFlagAndScale)
{
    Probe<CAnnualMaxima> series;
    FillAnnualMaxima(series, {10.0f, 20.0f, 30.0f, 40.0f});
    ASSERT_FLOAT_EQ(series.GetMedianValue(0, 0), 25.0f);
    // A second call with the same flag answers from the cache...
    series.PlantCachedMedian(99.0f);
    EXPECT_EQ(series.GetMedianValue(0, 0), 99.0f);
    EXPECT_EQ(series.GetNonFloodThreshold(0), 49.5f);
    // ...another flag computes again.
    EXPECT_FLOAT_EQ(series.GetMedianValue(1, 0), 25.0f);

    series.GetMean(0, 0);
    series.GetScaledValues(10.0f, 0, 0);
    series.GetScaledValuesDescending(10.0f, 0, 0);
    const int all = CBaseRecord::kCacheMedian | CBaseRecord::kCacheMean | CBaseRecord::kCacheAscending |
                    CBaseRecord::kCacheDescending;
    EXPECT_EQ(series.GetCacheBits(), all);
    // The same scale keeps the arrays; a new one drops them, not the median
    // and the mean.
    series.SetScale(10.0f);
    EXPECT_EQ(series.GetCacheBits(), all);
    series.SetScale(5.0f);
    EXPECT_EQ(series.GetCacheBits(), CBaseRecord::kCacheMedian | CBaseRecord::kCacheMean);
    EXPECT_EQ(series.GetScaledValues(5.0f, 0, 0), (std::vector<float>{2.0f, 4.0f, 6.0f, 8.0f}));

    // Scale 0 is scale 1.
    EXPECT_EQ(series.GetScaledValues(0.0f, 0, 0), (std::vector<float>{10.0f, 20.0f, 30.0f, 40.0f}));
    EXPECT_EQ(series.GetScale(), 1.0f);

    // The flood years are chosen on the unscaled flows (threshold 12.5).
    EXPECT_EQ(series.GetScaledValues(10.0f, 0, 1), (std::vector<float>{2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(series.GetScaledValuesDescending(10.0f, 0, 1), (std::vector<float>{4.0f, 3.0f, 2.0f}));

    // A change of the values drops everything.
    AddRejected(series, CDate(1983, 10, 1, 9, 0, 0), CDate(1984, 10, 1, 8, 59, 59));
    EXPECT_EQ(series.GetCacheBits(), 0);
    EXPECT_FLOAT_EQ(series.GetMean(0, 0), 20.0f);
}

TEST_F(RecordStatisticsTest, SeasonalityOfPeaks)
{
    // All peaks on 1 January of non-leap years: each angle is -0.5 / 365 * 360,
    // so the mean angle is 360 - 0.5 / 365 * 360 = 359.50685, concentration 1,
    // and 359.50685 / 360 * 365 = 364.5 days after 1 January 1998 is
    // 31 December 1998 (at the current time of day).
    CPeakOverThreshold peaks;
    for (int year : {1999, 2001, 2003})
        AddValue(peaks, CDate(year, 1, 1, 12, 0, 0), 50.0f);
    CDate date;
    float concentration = 0.0f;
    float angle = 0.0f;
    peaks.GetFloodSeasonality(date, concentration, angle);
    EXPECT_NEAR(angle, 359.50685, 1e-4);
    EXPECT_NEAR(concentration, 1.0, 1e-6);
    EXPECT_EQ(Iso(date), "1998-12-31 14:23:45");

    // 1 January and 1 March of non-leap years (days 0 and 60, February counted
    // as 29 days): mean angle 29.5 / 365 * 360 = 29.09589, concentration
    // cos(30 / 365 * 360 degrees) = 0.869589, 29 days after 1 January.
    CPeakOverThreshold two;
    AddValue(two, CDate(2001, 1, 1, 12, 0, 0), 50.0f);
    AddValue(two, CDate(2001, 3, 1, 12, 0, 0), 50.0f);
    two.GetFloodSeasonality(date, concentration, angle);
    EXPECT_NEAR(angle, 29.09589, 1e-4);
    EXPECT_NEAR(concentration, 0.869589, 1e-5);
    EXPECT_EQ(Iso(date), "1998-01-30 14:23:45");
}

TEST_F(RecordStatisticsTest, SeasonalityWithoutPeaks)
{
    CDate date(2005, 5, 5);
    float concentration = 0.0f;
    float angle = 0.0f;
    CPeakOverThreshold empty;
    empty.GetFloodSeasonality(date, concentration, angle);
    EXPECT_EQ(concentration, -1.0f);
    EXPECT_EQ(angle, -1.0f);
    EXPECT_EQ(Iso(date), "1998-01-01 14:23:45");

    // A peak below the threshold (planted past the series' own check).
    Probe<CPeakOverThreshold> low;
    low.SetThreshold(50.0f);
    ASSERT_TRUE(low.AddUnchecked(Value(CDate(2001, 1, 1, 12, 0, 0), 20.0f)));
    low.GetFloodSeasonality(date, concentration, angle);
    EXPECT_EQ(concentration, -1.0f);
    EXPECT_EQ(angle, -1.0f);
    EXPECT_EQ(Iso(date), Iso(CDate(FixedNow())));
}

} // namespace
