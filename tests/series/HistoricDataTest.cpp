// Defaults and maintenance of the historical flood record, and the trend-test
// record.

#include "SeriesTestSupport.h"

#include "series/HistoricData.h"
#include "series/NonStationarity.h"

#include <gtest/gtest.h>

#include <vector>

using namespace series_test;

namespace
{

class HistoricDataTest : public SeriesTest
{
};

TEST_F(HistoricDataTest, NewRecordDefaults)
{
    CHistoricData record;
    // Threshold and period years start at -1, while Clear sets the period years to 0, so a new
    // record and a cleared one differ.
    EXPECT_EQ(record.GetPerceptionThreshold(), -1.0f);
    EXPECT_EQ(record.GetPeriodYears(), -1);
    EXPECT_EQ(record.GetTolerance(), 1e-8);
    EXPECT_EQ(record.GetDifferenceStep(), 1e-5);
    EXPECT_EQ(record.GetValues().GetType(), CValueList::kHistorical);
    EXPECT_FALSE(record.IsModified());
    // Start and end of the record: construction time (the test clock).
    EXPECT_EQ(Iso(record.GetStartDate()), "2026-06-15 14:23:45");
    EXPECT_EQ(Iso(record.GetEndDate()), "2026-06-15 14:23:45");

    // Each of the three curve tables holds one row per method (0, 1 and 2) of 150 zeros, while the
    // return period tables hold one empty entry per method.
    const std::vector<double> zeros(150, 0.0);
    for (const auto* table : {&record.GetLowerCurves(), &record.GetUpperCurves(), &record.GetCurveAbscissae()}) {
        ASSERT_EQ(table->size(), 3u);
        for (int method : {0, 1, 2})
            EXPECT_EQ(table->at(method), zeros) << "method " << method;
    }
    ASSERT_EQ(record.GetReturnPeriodTables().size(), 3u);
    for (int method : {0, 1, 2})
        EXPECT_TRUE(record.GetReturnPeriodTables().at(method).empty());
}

TEST_F(HistoricDataTest, ClearKeepsThresholdAndToleranceAndZeroesThePeriod)
{
    CHistoricData record;
    record.SetPerceptionThreshold(180.0f);
    record.SetPeriodYears(100);
    record.SetTolerance(1e-6);
    EXPECT_FALSE(record.IsModified()) << "the setters mark nothing";
    // The third CStationValue argument marks a value historic (1) or not (0), as the counts below
    // bear out.
    for (const auto& [date, flow] : std::vector<std::pair<CDate, float>>{
             {CDate(1852, 2, 12, 9, 0, 0), 210.0f}, {CDate(1866, 12, 3, 9, 0, 0), 0.0f},
             {CDate(1899, 1, 19, 9, 0, 0), 245.5f}}) {
        auto value = std::make_unique<CStationValue>(date, flow, 1);
        ASSERT_TRUE(record.AddValue(value));
    }
    // The negative flow shows that a non-historic value adds to neither count, even though its
    // stored flow is 0, like an event's.
    auto systematic = std::make_unique<CStationValue>(CDate(1901, 1, 1, 9, 0, 0), -4.0f, 0);
    ASSERT_TRUE(record.AddValue(systematic));
    // Hand count: three historic values, one of them without a flow; the
    // non-historic value (stored as 0) is neither.
    EXPECT_EQ(record.GetHistoricCount(), 3);
    // Only the 1866 value, a historic value with flow 0, counts as event-only.
    EXPECT_EQ(record.GetEventOnlyCount(), 1);

    // Clear empties the values and zeroes the period, but keeps settings such as the threshold and
    // tolerance and leaves the curve tables at their full size.
    record.Clear();
    EXPECT_TRUE(record.GetValues().IsEmpty());
    EXPECT_EQ(record.GetPeriodYears(), 0);
    EXPECT_EQ(record.GetPerceptionThreshold(), 180.0f);
    EXPECT_EQ(record.GetTolerance(), 1e-6);
    EXPECT_EQ(record.GetHistoricCount(), 0);
    EXPECT_EQ(record.GetEventOnlyCount(), 0);
    EXPECT_EQ(record.GetLowerCurves().at(2).size(), 150u);
}

TEST(NonStationarityTest, DefaultsAndCopies)
{
    CNonStationarity empty;
    EXPECT_EQ(empty.GetType(), "");
    EXPECT_EQ(empty.GetValue(), 0.0);
    EXPECT_EQ(empty.GetSignificance(), 0);
    EXPECT_EQ(empty.GetComment(), "");

    CNonStationarity trend;
    trend.SetType("Mann-Kendall");
    trend.SetValue(-2.75);
    trend.SetSignificance(5);
    trend.SetComment("Significant at 5%");
    // The copy constructor and the assignment operator are each checked to carry all four fields.
    CNonStationarity copy(trend);
    empty = trend;
    for (const CNonStationarity* t : {&copy, &empty}) {
        EXPECT_EQ(t->GetType(), "Mann-Kendall");
        EXPECT_EQ(t->GetValue(), -2.75);
        EXPECT_EQ(t->GetSignificance(), 5);
        EXPECT_EQ(t->GetComment(), "Significant at 5%");
    }
}

}  // namespace
