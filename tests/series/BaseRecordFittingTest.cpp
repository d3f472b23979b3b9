#include "series/FittingCodes.h"
#include "series/PeakOverThreshold.h"
#include "series/StationValue.h"

#include "FittingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using fitting_test::LMomentsOf;
using fitting_test::SixLMoments;
using lmomtest::NearRelative;

using BaseRecordFittingTest = fitting_test::SampleStationRecordTest;

TEST_F(BaseRecordFittingTest, LMomentsOfTheCountedValues)
{
    fitting_test::ExpectSampleStationLMoments(LMomentsOf(m_record, 1.0f, false, false));

    // Divided by 100: the U-statistics of the 30 float quotients.
    SixLMoments m = LMomentsOf(m_record, 100.0f, false, false);
    EXPECT_TRUE(NearRelative(m.l1, 1.02960067, 1e-6));
    EXPECT_TRUE(NearRelative(m.l2, 0.201733815, 1e-6));
    EXPECT_TRUE(NearRelative(m.t3, 0.0922260581, 1e-5));
    EXPECT_TRUE(NearRelative(m.lcv, 0.195934037, 1e-6));

    // Flood years only (34.517 and 49.543 lie below half the median): the
    // flood-year l1 and l2, and the all-years L-CV and t3 of the adjustment
    // (values from 30-digit evaluations of the formulas, see FittingTest).
    m = LMomentsOf(m_record, 1.0f, false, true);
    EXPECT_EQ(m.result, 1);
    EXPECT_TRUE(NearRelative(m.l1, 107.312215, 1e-6));
    EXPECT_TRUE(NearRelative(m.l2, 18.3598043, 1e-6));
    EXPECT_TRUE(NearRelative(m.lcv, 0.178867724, 1e-5));
    EXPECT_TRUE(NearRelative(m.t3, 0.151159752, 1e-5));
}

TEST_F(BaseRecordFittingTest, RejectedPeriodsLeaveTheirValuesOut)
{
    // Reject the water year of 197.359 (15 January 1982).
    auto period = series_test::Period(CDate(1981, 12, 1, 9, 0, 0), CDate(1982, 2, 1, 8, 59, 59));
    ASSERT_TRUE(m_record.AddRejectedPeriod(period));
    // The other 29 values (U-statistics, exact arithmetic).
    SixLMoments m = LMomentsOf(m_record, 1.0f, false, false);
    EXPECT_EQ(m.result, 1);
    EXPECT_TRUE(NearRelative(m.l1, 99.7049319, 1e-6));
    EXPECT_TRUE(NearRelative(m.l2, 18.1266926, 1e-6));
    EXPECT_TRUE(NearRelative(m.t3, 0.0256249277, 1e-5));
    // Kept: all 30.
    fitting_test::ExpectSampleStationLMoments(LMomentsOf(m_record, 1.0f, true, false));
}

TEST(BaseRecordLMomentsTest, NoSampleGivesZeros)
{
    // No value, and values that are not annual maxima asked for flood years.
    CAnnualMaxima empty;
    CPeakOverThreshold peaks;
    for (int i = 0; i < 6; ++i)
    {
        auto value = std::make_unique<CStationValue>(CDate(2000 + i, 1, 15, 9, 0, 0), 50.0f + i);
        ASSERT_TRUE(peaks.AddValue(value));
    }
    EXPECT_EQ(LMomentsOf(peaks, 1.0f, false, false).result, 1);
    for (CBaseRecord* record : {static_cast<CBaseRecord*>(&empty), static_cast<CBaseRecord*>(&peaks)})
    {
        const SixLMoments m = LMomentsOf(*record, 1.0f, false, true);
        EXPECT_EQ(m.result, 0);
        for (double v : {m.l1, m.l2, m.t3, m.t4, m.lcv, m.t5})
            EXPECT_EQ(v, 0.0);
    }
}

TEST_F(BaseRecordFittingTest, QuantilesForAParameterSet)
{
    // Always the generalised logistic (the historical fits).
    const ParameterSet gl{100, 20, -0.1, 0, 0};
    const std::vector<double> F = {0.5, 0.99};
    const std::vector<double> q = m_record.CalcQuantilesForParameters(gl, F);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_NEAR(q[0], 100.0, 1e-9);
    EXPECT_NEAR(q[1], 100 + 20 * (1 - std::pow(1.0 / 99.0, -0.1)) / -0.1, 1e-9);
    ParameterSet failed = gl;
    failed.status = 2;
    EXPECT_TRUE(m_record.CalcQuantilesForParameters(failed, F).empty());
    EXPECT_TRUE(m_record.CalcQuantilesForParameters(gl, {}).empty());
}

}  // namespace
