#pragma once

// Helpers of the sample L-moment and fitting tests.

#include "SeriesTestSupport.h"
#include "lmom/FitTestSupport.h"
#include "series/AnnualMaxima.h"

#include <gtest/gtest.h>

namespace fitting_test
{

// The six L-moment outputs and the result, preset to values no routine gives.
struct SixLMoments
{
    double l1 = -1, l2 = -1, t3 = -1, t4 = -1, lcv = -1, t5 = -1;
    int result = -1;
};

// The sample L-moments of the sample station's 30 annual maxima: issue values,
// from the U-statistic definition (the float inputs move them by about 1e-8
// relative).
inline void ExpectSampleStationLMoments(const SixLMoments& m)
{
    using lmomtest::NearRelative;
    EXPECT_EQ(m.result, 1);
    EXPECT_TRUE(NearRelative(m.l1, 102.960067, 1e-6));
    EXPECT_TRUE(NearRelative(m.l2, 20.173382, 1e-6));
    EXPECT_TRUE(NearRelative(m.t3, 0.0922261, 1e-5));
    EXPECT_TRUE(NearRelative(m.t4, 0.1739130, 1e-5));
    EXPECT_TRUE(NearRelative(m.t5, 0.0376072, 1e-5));
    EXPECT_TRUE(NearRelative(m.lcv, 0.1959340, 1e-6));
}

inline SixLMoments LMomentsOf(CBaseRecord& record, float divisor, bool keepRejected, bool nonFloodYears)
{
    SixLMoments m;
    m.result = record.CalcLMoments(m.l1, m.l2, m.t3, m.t4, m.lcv, m.t5, divisor, keepRejected, nonFloodYears);
    return m;
}

inline const char* const kSampleStationAm = TARNEL_SOURCE_DIR "/samples/station-99001/99001.AM";

// The sample station's 30 annual maxima as a series, read from its AM file.
class SampleStationRecordTest : public series_test::SeriesTest
{
protected:
    void SetUp() override
    {
        SeriesTest::SetUp();
        ASSERT_EQ(m_record.LoadTextFile(kSampleStationAm), 0);
        ASSERT_EQ(m_record.GetValueCount(CBaseRecord::kCountUsed, 0, 0), 30);
    }

    CAnnualMaxima m_record;
};

}  // namespace fitting_test
