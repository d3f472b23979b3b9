// Water years of record, peaks per year and the next recorded day of a
// peaks-over-threshold series.

#include "SeriesTestSupport.h"

#include "series/PeakOverThreshold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace series_test;

namespace
{

const CDate kYearStart(1997, 10, 1, 9, 0, 0);

std::vector<int> Years(int first, int last, std::vector<int> without = {})
{
    std::vector<int> years;
    for (int y = first; y <= last; ++y)
        if (std::find(without.begin(), without.end(), y) == without.end())
            years.push_back(y);
    return years;
}

class PeakOverThresholdYearsTest : public SeriesTest
{
protected:
    // Period of record 1 October 1990 09:00:00 to 30 September 2000, one gap
    // inside water year 1995.
    void SetUp() override
    {
        SeriesTest::SetUp();
        peaks.SetRecordPeriod(CDate(1990, 10, 1, 9, 0, 0), CDate(2000, 9, 30, 9, 0, 0));
        auto gap = Period(CDate(1996, 2, 1, 9, 0, 0), CDate(1996, 3, 1, 8, 59, 59));
        ASSERT_TRUE(peaks.AddGap(gap));
    }

    void AddPeak(const CDate& date, float flow = 10.0f)
    {
        auto value = Value(date, flow);
        ASSERT_TRUE(peaks.AddValue(value)) << Iso(date);
    }

    CPeakOverThreshold peaks;
};

TEST_F(PeakOverThresholdYearsTest, GapRemovesItsWaterYearUnlessAPeakIsRecorded)
{
    // Without a peak in water year 1995 (October 1995 - September 1996): nine
    // years; a peak in that year outside the gap brings it back.
    EXPECT_EQ(peaks.GetYearsOfRecord(kYearStart, 0), Years(1990, 1999, {1995}));
    EXPECT_EQ(peaks.GetYearCount(kYearStart, 0), 9);
    AddPeak(CDate(1996, 5, 10, 12, 0, 0));
    EXPECT_EQ(peaks.GetYearsOfRecord(kYearStart, 0), Years(1990, 1999));
    EXPECT_EQ(peaks.GetYearCount(kYearStart, 0), 10);
}

TEST_F(PeakOverThresholdYearsTest, RejectedPeriodsRemoveYearsUnlessIncluded)
{
    AddPeak(CDate(1993, 1, 10, 12, 0, 0));
    auto rejected = Period(CDate(1992, 12, 1, 9, 0, 0), CDate(1993, 2, 1, 8, 59, 59));
    ASSERT_TRUE(peaks.AddRejectedPeriod(rejected));
    // Water year 1992 goes with the rejected period, and its peak inside the
    // period does not bring it back...
    EXPECT_EQ(peaks.GetYearsOfRecord(kYearStart, 0), Years(1990, 1999, {1992, 1995}));
    // ...unless the rejected periods are included.
    EXPECT_EQ(peaks.GetYearsOfRecord(kYearStart, 1), Years(1990, 1999, {1995}));
}

TEST_F(PeakOverThresholdYearsTest, PeaksPerYear)
{
    // Peaks in water years 1990 (two) and 1991 count; a peak in a rejected
    // period in water year 2001, after the record, adds no year and is not
    // counted: 3 peaks in the 9 years 1990-1999 without 1995.
    AddPeak(CDate(1990, 11, 1, 12, 0, 0));
    AddPeak(CDate(1991, 2, 1, 12, 0, 0));
    AddPeak(CDate(1992, 1, 1, 12, 0, 0));
    AddPeak(CDate(2002, 1, 1, 12, 0, 0));
    auto rejected = Period(CDate(2001, 12, 1, 9, 0, 0), CDate(2002, 2, 1, 8, 59, 59));
    ASSERT_TRUE(peaks.AddRejectedPeriod(rejected));
    EXPECT_FLOAT_EQ(peaks.GetPeaksPerYear(kYearStart, 0), 3.0f / 9.0f);
    // With the rejected periods the year 2001 is a year of record: 4 in 10.
    EXPECT_FLOAT_EQ(peaks.GetPeaksPerYear(kYearStart, 1), 4.0f / 10.0f);
}

TEST_F(PeakOverThresholdYearsTest, NoYearsOfRecordGiveNoRate)
{
    // A one-day record inside a gap leaves no year of record.
    CPeakOverThreshold empty;
    empty.SetRecordPeriod(CDate(2000, 1, 1, 12, 0, 0), CDate(2000, 1, 1, 12, 0, 0));
    auto gap = Period(CDate(1999, 10, 1, 9, 0, 0), CDate(2000, 10, 1, 8, 59, 59));
    ASSERT_TRUE(empty.AddGap(gap));
    EXPECT_TRUE(empty.GetYearsOfRecord(kYearStart, 0).empty());
    EXPECT_EQ(empty.GetPeaksPerYear(kYearStart, 0), 0.0f);
}

TEST_F(PeakOverThresholdYearsTest, NextRecordedDay)
{
    // A free next day is returned at once.
    EXPECT_EQ(Iso(peaks.NextRecordedDay(CDate(1993, 5, 1, 12, 0, 0))), "1993-05-02 12:00:00");
    // The day after 31 January 1996 is in the gap: the day after its end.
    EXPECT_EQ(Iso(peaks.NextRecordedDay(CDate(1996, 1, 31, 12, 0, 0))), "1996-03-02 08:59:59");
}

TEST_F(PeakOverThresholdYearsTest, NextRecordedDayLeavesEveryPeriod)
{
    // Gaps, in list order: January 1991, February 1996 (the fixture's), and
    // 5-8 March 1996; one rejected period 1-5 March 1996. Pushed past the
    // second gap, the day lands in the first rejected period, and past that
    // in the third gap: every list is searched again after each move.
    auto early = Period(CDate(1991, 1, 1, 9, 0, 0), CDate(1991, 1, 10, 8, 59, 59));
    auto late = Period(CDate(1996, 3, 5, 9, 0, 0), CDate(1996, 3, 8, 8, 59, 59));
    auto rejected = Period(CDate(1996, 3, 1, 9, 0, 0), CDate(1996, 3, 5, 8, 59, 59));
    ASSERT_TRUE(peaks.AddGap(early));
    ASSERT_TRUE(peaks.AddGap(late));
    ASSERT_TRUE(peaks.AddRejectedPeriod(rejected));
    ASSERT_EQ(peaks.GetGapCount(), 3);
    // 1 Feb 12:00 (gap) -> 2 Mar 08:59:59 (rejected) -> 6 Mar 08:59:59 (gap)
    // -> 9 Mar 08:59:59.
    EXPECT_EQ(Iso(peaks.NextRecordedDay(CDate(1996, 1, 31, 12, 0, 0))), "1996-03-09 08:59:59");
    // Starting inside the rejected period.
    EXPECT_EQ(Iso(peaks.NextRecordedDay(CDate(1996, 3, 1, 12, 0, 0))), "1996-03-09 08:59:59");
}

} // namespace
