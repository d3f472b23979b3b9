// Maintenance operations of the flow series: values, rejected periods, the
// annual-maximum year rules and the peaks-over-threshold threshold and gaps.

#include "SeriesTestSupport.h"

#include "series/AnnualMaxima.h"
#include "series/PeakOverThreshold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace series_test;

namespace
{

// Lets a test see and fill the statistics cache, and refuse rejected periods
// that start in a chosen year.
template <typename Series>
class RecordProbe : public Series
{
public:
    // Sets four bits directly in the protected cache mask, so a test can see which operations
    // clear which bits afterwards.
    void FillCache() { this->m_cacheBits = CBaseRecord::kCacheMean | CBaseRecord::kCacheMedian |
                                           CBaseRecord::kCacheAscending | CBaseRecord::kCacheDescending; }
    int refusedStartYear = 0;
    // A period that starts in refusedStartYear is refused before the base class sees it, which
    // lets a test force a refusal. Any other period goes through the series' own checks.
    bool AddRejectedPeriod(std::unique_ptr<CStationGap>& period) override
    {
        if (period && period->GetStart().GetYear() == refusedStartYear)
            return false;
        return Series::AddRejectedPeriod(period);
    }
};

// The value goes to AddValue through a pointer that the series may take. The expectation ties the
// result to ownership: true only when the series emptied the pointer, and false only when the
// caller still holds the value.
bool Add(CBaseRecord& series, const CDate& date, float flow)
{
    auto value = Value(date, flow);
    const bool added = series.AddValue(value);
    EXPECT_EQ(added, value == nullptr) << "a refused value stays with the caller";
    return added;
}

// An annual-maximum series with values on 15 January of water years
// first..last (year start 1 October 09:00:00), flow 100 + water year - first.
void FillYears(CAnnualMaxima& series, int first, int last)
{
    // Water year Y starts on 1 October of Y, so 15 January of Y+1 falls inside it. For example,
    // first=2000 and last=2002 give 2001-01-15, 2002-01-15 and 2003-01-15 with flows 100, 101 and
    // 102. ASSERT_TRUE needs this function to return void.
    for (int year = first; year <= last; ++year)
        ASSERT_TRUE(Add(series, CDate(year + 1, 1, 15, 9, 0, 0), static_cast<float>(100 + year - first)));
}

class SeriesRecordTest : public SeriesTest
{
};

TEST_F(SeriesRecordTest, NewAnnualMaximaHasWaterYearDefaultsWhateverTheDay)
{
    // Two different "today"s give the same defaults.
    for (auto clock : {+[] { return CDateTime(2026, 6, 15, 14, 23, 45); },
                       +[] { return CDateTime(2003, 2, 1, 7, 5, 9); }}) {
        // The unary + turns each capture-less lambda into the same function pointer type, so the
        // braced list has one element type. Each pass builds a fresh series under a different
        // clock.
        SetLocalClock(clock);
        CAnnualMaxima series;
        EXPECT_EQ(series.GetYearType(), "Water year");
        // The expected start month does not follow either clock's date.
        EXPECT_EQ(Iso(series.GetStartMonth()), "1997-10-01 09:00:00");
        EXPECT_EQ(Iso(series.GetValues().GetYearStart()), "1997-10-01 09:00:00");
        EXPECT_FALSE(series.IsModified());
        EXPECT_EQ(series.GetLoadErrors(), 0);
        EXPECT_EQ(series.GetCacheBits(), 0);
        EXPECT_EQ(series.GetScale(), 1.0f);
        EXPECT_EQ(series.GetOwner(), nullptr);
    }
}

TEST_F(SeriesRecordTest, ValueInsideEitherRejectedPeriodIsRefused)
{
    CAnnualMaxima series;
    auto first = Period(CDate(1980, 10, 1, 9, 0, 0), CDate(1982, 10, 1, 8, 59, 59));
    auto second = Period(CDate(1990, 10, 1, 9, 0, 0), CDate(1991, 10, 1, 8, 59, 59));
    ASSERT_TRUE(series.AddRejectedPeriod(first));
    ASSERT_TRUE(series.AddRejectedPeriod(second));
    EXPECT_FALSE(Add(series, CDate(1981, 3, 1, 9, 0, 0), 50));
    EXPECT_FALSE(Add(series, CDate(1991, 1, 1, 9, 0, 0), 50));
    // The period's end is inclusive, so its last second is refused and the next second is
    // accepted.
    EXPECT_FALSE(Add(series, CDate(1991, 10, 1, 8, 59, 59), 50));  // last second of the period
    EXPECT_TRUE(Add(series, CDate(1991, 10, 1, 9, 0, 0), 50));     // first second after it
    // FindRejectedPeriod returns the index of the period that holds the date: 1 for the second
    // period, and -1 when no period holds it.
    EXPECT_EQ(series.FindRejectedPeriod(CDate(1991, 5, 5, 0, 0, 0)), 1);
    EXPECT_EQ(series.FindRejectedPeriod(CDate(1985, 5, 5, 0, 0, 0)), -1);
}

TEST_F(SeriesRecordTest, AddingRejectedPeriodDropsCachedStatistics)
{
    RecordProbe<CAnnualMaxima> series;
    FillYears(series, 2000, 2003);
    // Modified and cache are cleared first, so the checks below can only come from adding the
    // period.
    series.SetModified(0);
    series.FillCache();
    auto period = Period(CDate(2001, 10, 1, 9, 0, 0), CDate(2002, 10, 1, 8, 59, 59));
    ASSERT_TRUE(series.AddRejectedPeriod(period));
    // Adding a period clears at least the mean and median bits and marks the series modified.
    EXPECT_EQ(series.GetCacheBits() & (CBaseRecord::kCacheMean | CBaseRecord::kCacheMedian), 0);
    EXPECT_TRUE(series.IsModified());
    EXPECT_EQ(series.GetRejectedPeriodCount(), 1);
}

TEST_F(SeriesRecordTest, ScaleChangeDropsOnlyTheArrays)
{
    RecordProbe<CAnnualMaxima> series;
    series.FillCache();
    series.SetScale(1.0f);  // the same scale keeps everything
    EXPECT_EQ(series.GetCacheBits(), 0x6C);
    // A different scale clears the sorted-array bits but keeps mean and median, and does not mark
    // the series modified.
    series.SetScale(2.5f);
    EXPECT_EQ(series.GetCacheBits(), CBaseRecord::kCacheMean | CBaseRecord::kCacheMedian);
    EXPECT_EQ(series.GetScale(), 2.5f);
    EXPECT_FALSE(series.IsModified());
}

TEST_F(SeriesRecordTest, SetValueStatusKeepsRecordStateWhenIgnoring)
{
    struct Case {
        int status;
        bool modifiedAfter;
    };
    // Ignoring (2) does not mark the value; rejecting (1) does.
    for (const Case c : {Case{2, false}, Case{1, true}}) {
        RecordProbe<CAnnualMaxima> series;
        FillYears(series, 2000, 2002);
        for (const auto& v : series.GetValues())
            v->SetModified(0);
        series.SetModified(0);
        series.FillCache();
        ASSERT_FALSE(series.IsModified());
        EXPECT_TRUE(series.SetValueStatus(1, c.status));
        EXPECT_EQ(series.GetValues().GetAt(1)->GetStatus(), c.status);
        EXPECT_EQ(series.IsModified(), c.modifiedAfter) << "status " << c.status;
        // Both statuses clear the whole cache, whether or not the series becomes modified.
        EXPECT_EQ(series.GetCacheBits(), 0);
        // Index 3 is past the end of the three values (0..2), so the call fails.
        EXPECT_FALSE(series.SetValueStatus(3, 0));
    }
}

TEST_F(SeriesRecordTest, SetValueRefreshesStatisticsOnlyWhenTheFlowChanges)
{
    RecordProbe<CAnnualMaxima> series;
    FillYears(series, 2000, 2001);
    for (const auto& v : series.GetValues())
        v->SetModified(0);
    series.SetModified(0);
    series.FillCache();
    // Setting the flow the value already has leaves the cache as FillCache left it.
    EXPECT_TRUE(series.SetValue(0, 100.0f));  // the same flow
    EXPECT_EQ(series.GetCacheBits(), 0x6C);
    EXPECT_TRUE(series.SetValue(0, 250.5f));
    EXPECT_EQ(series.GetCacheBits(), 0);
    EXPECT_FLOAT_EQ(series.GetValues().GetHead()->GetValue(), 250.5f);
    // Index 5 is outside the two values. GetValue copies into the caller's object and also fails
    // for -1.
    EXPECT_FALSE(series.SetValue(5, 1.0f));
    CStationValue copy;
    ASSERT_TRUE(series.GetValue(0, copy));
    EXPECT_FLOAT_EQ(copy.GetValue(), 250.5f);
    EXPECT_FALSE(series.GetValue(-1, copy));
}

TEST_F(SeriesRecordTest, YearStartChangesOnlyOnAnEmptySeriesAndByMonthOrDay)
{
    CAnnualMaxima series;
    // The default start is 1997-10-01 09:00:00, so this date differs only in time of day. It is
    // refused and nothing is marked.
    EXPECT_FALSE(series.SetYearStart(CDate(1997, 10, 1, 0, 0, 0))) << "time of day alone";
    EXPECT_FALSE(series.IsModified());
    EXPECT_TRUE(series.SetYearStart(CDate(2001, 1, 1, 9, 0, 0)));
    EXPECT_TRUE(series.IsModified());
    EXPECT_EQ(Iso(series.GetValues().GetYearStart()), "2001-01-01 09:00:00");
    ASSERT_TRUE(Add(series, CDate(2005, 6, 1, 9, 0, 0), 10));
    // Once the series holds a value, the year start is fixed, and the earlier 1 January start
    // remains.
    EXPECT_FALSE(series.SetYearStart(CDate(2001, 4, 1, 9, 0, 0))) << "the series holds a value";
    EXPECT_EQ(Iso(series.GetStartMonth()), "2001-01-01 09:00:00");
}

TEST_F(SeriesRecordTest, YearTypeIsTrimmedAndComparedIgnoringCase)
{
    CAnnualMaxima series;
    // After trimming and ignoring case, this equals the current type, so it counts as no change
    // and returns false. A blank type is refused.
    EXPECT_FALSE(series.SetYearType("  WATER YEAR "));
    EXPECT_FALSE(series.SetYearType("   "));
    EXPECT_FALSE(series.IsModified());
    // The new type is stored trimmed, spelling as given.
    EXPECT_TRUE(series.SetYearType(" Calender year "));
    EXPECT_EQ(series.GetYearType(), "Calender year");
    EXPECT_TRUE(series.IsModified());
}

TEST_F(SeriesRecordTest, ChangeValueDateMovesAcrossWaterYears)
{
    // Water years 2000, 2001, 2002 (dates 15 January of the next year).
    CAnnualMaxima series;
    // Index 1 is 2002-01-15 (water year 2001). The target 2003-03-01 lies in water year 2002,
    // which already holds 2003-01-15.
    FillYears(series, 2000, 2002);

    // Into the last year, which holds a value: refused, nothing changes.
    EXPECT_FALSE(series.ChangeValueDate(1, CDate(2003, 3, 1, 9, 0, 0)));
    EXPECT_EQ(DescribeValues(series.GetValues()), (std::vector<std::string>{
                                                      "2001-01-15 09:00:00 0 100.000",
                                                      "2002-01-15 09:00:00 0 101.000",
                                                      "2003-01-15 09:00:00 0 102.000",
                                                  }));

    // Within its own water year: in place.
    EXPECT_TRUE(series.ChangeValueDate(1, CDate(2002, 3, 2, 10, 0, 0)));
    // 2002-03-02 still lies in water year 2001 (2001-10-01 to 2002-09-30), so the entry keeps its
    // place and only its date changes.
    EXPECT_EQ(Iso(series.GetValues().GetAt(1)->GetDate()), "2002-03-02 10:00:00");

    // Into water year 1997, before the first: the moved copy goes to the head,
    // missing years 1998 and 1999 are filled, the old entry stays rejected.
    EXPECT_TRUE(series.ChangeValueDate(1, CDate(1998, 2, 20, 9, 0, 0)));
    // Status 1 marks the old entry and the year fillers. Each filler is dated at its year start
    // with flow 0. The moved copy keeps its flow of 101 and status 0.
    EXPECT_EQ(DescribeValues(series.GetValues()), (std::vector<std::string>{
                                                      "1998-02-20 09:00:00 0 101.000",
                                                      "1998-10-01 09:00:00 1 0.000",
                                                      "1999-10-01 09:00:00 1 0.000",
                                                      "2001-01-15 09:00:00 0 100.000",
                                                      "2002-03-02 10:00:00 1 101.000",
                                                      "2003-01-15 09:00:00 0 102.000",
                                                  }));
    // Six entries make 0..5 valid, so index 6 is refused.
    EXPECT_FALSE(series.ChangeValueDate(6, CDate(1998, 2, 20, 9, 0, 0)));
}

// The old entry is removed only when it still ends the list once the moved
// copy (and any missing years) are in.
TEST_F(SeriesRecordTest, ChangeValueDateRemovesTheOldEntryOnlyAtAnEnd)
{
    struct Case {
        int index;
        CDate date;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        // The last value later: it is no longer last, so it stays rejected.
        {2, CDate(2005, 1, 15, 9, 0, 0),
         {"2001-01-15 09:00:00 0 100.000", "2002-01-15 09:00:00 0 101.000", "2003-01-15 09:00:00 1 102.000",
          "2003-10-01 09:00:00 1 0.000", "2005-01-15 09:00:00 0 102.000"}},
        // The first value later: it is still first, so it goes.
        {0, CDate(2005, 1, 15, 9, 0, 0),
         {"2002-01-15 09:00:00 0 101.000", "2003-01-15 09:00:00 0 102.000", "2003-10-01 09:00:00 1 0.000",
          "2005-01-15 09:00:00 0 100.000"}},
    };
    for (const Case& c : cases) {
        CAnnualMaxima series;
        FillYears(series, 2000, 2002);
        EXPECT_TRUE(series.ChangeValueDate(c.index, c.date));
        EXPECT_EQ(DescribeValues(series.GetValues()), c.after) << "index " << c.index;
    }
}

TEST_F(SeriesRecordTest, TrimMissingYearsKeepsInnerRejectedEntries)
{
    CAnnualMaxima series;
    FillYears(series, 2000, 2004);
    // The five values are dated 2001..2005 with flows 100..104. Indexes 0, 2 and 4 are the first,
    // middle and last.
    for (int index : {0, 2, 4})
        ASSERT_TRUE(series.SetValueStatus(index, CStationValue::kStatusRejected));
    // The rejected entries at the two ends are removed. The rejected 2003 entry sits between
    // accepted ones and stays.
    series.TrimMissingYears();
    EXPECT_EQ(DescribeValues(series.GetValues()), (std::vector<std::string>{
                                                      "2002-01-15 09:00:00 0 101.000",
                                                      "2003-01-15 09:00:00 1 102.000",
                                                      "2004-01-15 09:00:00 0 103.000",
                                                  }));
}

TEST_F(SeriesRecordTest, RemoveValueKeepsInnerAnnualMaximaAsRejected)
{
    CAnnualMaxima series;
    FillYears(series, 2000, 2002);
    series.SetModified(0);
    // An inner value is only marked rejected, so the count stays 3. Removing the first value
    // shortens the list, and index 7 is refused.
    EXPECT_TRUE(series.RemoveValue(1));
    EXPECT_EQ(series.GetValues().GetCount(), 3);
    EXPECT_TRUE(series.GetValues().GetAt(1)->IsRejected());
    EXPECT_TRUE(series.RemoveValue(0));
    EXPECT_EQ(series.GetValues().GetCount(), 2);
    EXPECT_FALSE(series.RemoveValue(7));
}

TEST_F(SeriesRecordTest, RemoveRejectedPeriodModeDecidesAboutTheValuesInside)
{
    struct Case {
        int mode;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {CBaseRecord::kDeleteValues, {"2000-01-05 12:00:00 0 40.000", "2000-03-01 12:00:00 0 43.000"}},
        {CBaseRecord::kKeepValues,
         {"2000-01-05 12:00:00 0 40.000", "2000-02-01 12:00:00 0 41.000", "2000-02-10 09:00:00 0 42.000",
          "2000-03-01 12:00:00 0 43.000"}},
    };
    for (const Case& c : cases) {
        CPeakOverThreshold series;
        ASSERT_TRUE(Add(series, CDate(2000, 1, 5, 12, 0, 0), 40));
        ASSERT_TRUE(Add(series, CDate(2000, 2, 1, 12, 0, 0), 41));
        ASSERT_TRUE(Add(series, CDate(2000, 2, 10, 9, 0, 0), 42));
        ASSERT_TRUE(Add(series, CDate(2000, 3, 1, 12, 0, 0), 43));
        // 2000-02-01 12:00 and 2000-02-10 09:00 fall inside, the second exactly on the end. The
        // values were added before the period existed.
        auto period = Period(CDate(2000, 2, 1, 9, 0, 0), CDate(2000, 2, 10, 9, 0, 0));  // both ends included
        ASSERT_TRUE(series.AddRejectedPeriod(period));
        // Only period 0 exists. kDeleteValues also drops the values inside, while kKeepValues
        // leaves all four.
        EXPECT_FALSE(series.RemoveRejectedPeriod(1, c.mode));
        EXPECT_TRUE(series.RemoveRejectedPeriod(0, c.mode));
        EXPECT_EQ(series.GetRejectedPeriodCount(), 0);
        EXPECT_EQ(DescribeValues(series.GetValues()), c.left) << "mode " << c.mode;
    }
}

TEST_F(SeriesRecordTest, ReplaceRejectedPeriodPutsTheOldOneBackWhenRefused)
{
    RecordProbe<CAnnualMaxima> series;
    auto period = Period(CDate(1990, 10, 1, 9, 0, 0), CDate(1991, 10, 1, 8, 59, 59));
    ASSERT_TRUE(series.AddRejectedPeriod(period));
    series.refusedStartYear = 2020;

    // The probe refuses the new period's start year. The old period is put back unchanged, and the
    // call reports failure.
    EXPECT_FALSE(series.ReplaceRejectedPeriod(0, CStationGap(CDate(2020, 1, 1, 9, 0, 0), CDate(2021, 1, 1, 9, 0, 0))));
    EXPECT_EQ(DescribePeriods(series.GetRejectedPeriods()),
              (std::vector<std::string>{"1990-10-01 09:00:00 - 1991-10-01 08:59:59"}));

    EXPECT_TRUE(series.ReplaceRejectedPeriod(0, CStationGap(CDate(1995, 1, 1, 9, 0, 0), CDate(1996, 1, 1, 9, 0, 0))));
    EXPECT_EQ(DescribePeriods(series.GetRejectedPeriods()),
              (std::vector<std::string>{"1995-01-01 09:00:00 - 1996-01-01 09:00:00"}));
    // Index 3 does not exist, so the empty gap is never tried.
    EXPECT_FALSE(series.ReplaceRejectedPeriod(3, CStationGap()));

    CStationGap copy;
    EXPECT_TRUE(series.GetRejectedPeriod(0, copy));
    EXPECT_EQ(Iso(copy.GetStart()), "1995-01-01 09:00:00");
    EXPECT_FALSE(series.GetRejectedPeriod(1, copy));
    // GetLastRejectedPeriod gives a pointer into the series, and GetRejectedPeriod gives a copy.
    ASSERT_NE(series.GetLastRejectedPeriod(), nullptr);
    EXPECT_EQ(Iso(series.GetLastRejectedPeriod()->GetEnd()), "1996-01-01 09:00:00");
}

TEST_F(SeriesRecordTest, FilePathIsTrimmedAndNeverEmpty)
{
    CAnnualMaxima series;
    // A blank path is refused without marking. An accepted path is stored trimmed and marks the
    // series.
    EXPECT_FALSE(series.SetFilePath("  "));
    EXPECT_FALSE(series.IsModified());
    EXPECT_TRUE(series.SetFilePath(" /data/54001.AM "));
    EXPECT_EQ(series.GetFilePath(), "/data/54001.AM");
    EXPECT_TRUE(series.IsModified());
}

// --- Peaks over threshold

class PeaksOverThresholdTest : public SeriesTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first. Then every test starts with threshold 30 and one gap from
        // 1990-10-01 09:00:00 to 1992-10-01 08:59:59.
        SeriesTest::SetUp();
        m_series.SetThreshold(30.0f);
        auto gap = Period(CDate(1990, 10, 1, 9, 0, 0), CDate(1992, 10, 1, 8, 59, 59));
        ASSERT_TRUE(m_series.AddGap(gap));
    }
    RecordProbe<CPeakOverThreshold> m_series;
};

TEST_F(PeaksOverThresholdTest, AddValueTestsThresholdAndGaps)
{
    struct Case {
        CDate date;
        float flow;
        bool accepted;
    };
    // The threshold is inclusive (30 is accepted, 29.999 is not), and the gap is inclusive of its
    // last second.
    const std::vector<Case> cases = {
        {CDate(1985, 1, 15, 12, 0, 0), 30.0f, true},      // equal to the threshold
        {CDate(1985, 2, 15, 12, 0, 0), 29.999f, false},   // below it
        {CDate(1991, 1, 15, 12, 0, 0), 80.0f, false},     // inside the gap
        {CDate(1992, 10, 1, 8, 59, 59), 80.0f, false},    // last second of the gap
        {CDate(1992, 10, 1, 9, 0, 0), 80.0f, true},       // first second after it
    };
    for (const Case& c : cases)
        EXPECT_EQ(Add(m_series, c.date, c.flow), c.accepted) << Iso(c.date) << " " << c.flow;
    EXPECT_EQ(m_series.GetValues().GetCount(), 2);
    // SetValue applies the same threshold, so 29 is refused on peak 0 and 31 is accepted.
    EXPECT_FALSE(m_series.SetValue(0, 29.0f));
    EXPECT_TRUE(m_series.SetValue(0, 31.0f));
}

TEST_F(PeaksOverThresholdTest, GapOverAPeakIsRefused)
{
    ASSERT_TRUE(Add(m_series, CDate(1985, 1, 15, 12, 0, 0), 50));
    auto over = Period(CDate(1985, 1, 1, 9, 0, 0), CDate(1985, 2, 1, 8, 59, 59));
    EXPECT_FALSE(m_series.AddGap(over));
    // A refused gap stays with the caller.
    EXPECT_NE(over, nullptr);
    auto beside = Period(CDate(1985, 3, 1, 9, 0, 0), CDate(1985, 4, 1, 8, 59, 59));
    EXPECT_TRUE(m_series.AddGap(beside));
    EXPECT_EQ(m_series.GetGapCount(), 2);
    ASSERT_NE(m_series.GetLastGap(), nullptr);
    // The gap added later (1985) is not the last one. The 1990 gap is reported last.
    EXPECT_EQ(Iso(m_series.GetLastGap()->GetStart()), "1990-10-01 09:00:00");
    EXPECT_FALSE(m_series.HasFlaggedGaps());
}

TEST_F(PeaksOverThresholdTest, ReplaceGapRefusesAPeakInsideAndKeepsTheOld)
{
    ASSERT_TRUE(Add(m_series, CDate(1985, 1, 15, 12, 0, 0), 50));
    EXPECT_FALSE(m_series.ReplaceGap(0, CStationGap(CDate(1984, 10, 1, 9, 0, 0), CDate(1985, 10, 1, 8, 59, 59))));
    EXPECT_EQ(DescribePeriods(m_series.GetGaps()),
              (std::vector<std::string>{"1990-10-01 09:00:00 - 1992-10-01 08:59:59"}));
    EXPECT_TRUE(m_series.ReplaceGap(0, CStationGap(CDate(1995, 10, 1, 9, 0, 0), CDate(1996, 10, 1, 8, 59, 59))));
    EXPECT_EQ(DescribePeriods(m_series.GetGaps()),
              (std::vector<std::string>{"1995-10-01 09:00:00 - 1996-10-01 08:59:59"}));
    CStationGap copy;
    EXPECT_TRUE(m_series.GetGap(0, copy));
    EXPECT_FALSE(m_series.GetGap(1, copy));
    EXPECT_TRUE(m_series.RemoveGap(0));
    EXPECT_FALSE(m_series.RemoveGap(0));
}

// Each peak in the table is kept or deleted by comparison with the new threshold.
TEST_F(PeaksOverThresholdTest, RaisingTheThresholdDeletesLowerPeaks)
{
    ASSERT_TRUE(Add(m_series, CDate(1985, 1, 15, 12, 0, 0), 35));
    ASSERT_TRUE(Add(m_series, CDate(1985, 2, 15, 12, 0, 0), 45));
    ASSERT_TRUE(Add(m_series, CDate(1985, 3, 15, 12, 0, 0), 40));
    for (const auto& v : m_series.GetValues())
        v->SetModified(0);
    m_series.SetModified(0);
    // Values, series and the one gap are all cleared, so IsModified reports only what SetThreshold
    // deletes.
    m_series.GetGaps().GetHead()->SetModified(0);

    // Changing the threshold without deleting a peak does not mark the series.
    m_series.SetThreshold(20.0f);  // lowering deletes nothing
    EXPECT_FALSE(m_series.IsModified());
    m_series.SetThreshold(34.0f);  // raising past no peak deletes nothing
    EXPECT_FALSE(m_series.IsModified());
    // 35 < 40 is deleted, and 40 is kept because the threshold is inclusive. The deletion marks
    // the series.
    m_series.SetThreshold(40.0f);  // 35 goes, 40 (equal) stays
    EXPECT_TRUE(m_series.IsModified());
    EXPECT_FLOAT_EQ(m_series.GetThreshold(), 40.0f);
    EXPECT_EQ(DescribeValues(m_series.GetValues()), (std::vector<std::string>{
                                                        "1985-02-15 12:00:00 0 45.000",
                                                        "1985-03-15 12:00:00 0 40.000",
                                                    }));
}

TEST_F(PeaksOverThresholdTest, ChangeValueDateAppliesTheTestsOfANewPeak)
{
    ASSERT_TRUE(Add(m_series, CDate(1985, 1, 15, 12, 0, 0), 50));
    ASSERT_TRUE(Add(m_series, CDate(1986, 1, 15, 12, 0, 0), 60));
    // The ASSERT makes sure the peak starts accepted, so a status change later would show.
    ASSERT_TRUE(m_series.GetValues().GetAt(1)->GetStatus() == 0);

    // Into the POT gap: refused, the peak unchanged.
    EXPECT_FALSE(m_series.ChangeValueDate(1, CDate(1991, 5, 1, 12, 0, 0)));
    EXPECT_FALSE(m_series.ChangeValueDate(2, CDate(1987, 5, 1, 12, 0, 0)));
    EXPECT_EQ(DescribeValues(m_series.GetValues()), (std::vector<std::string>{
                                                        "1985-01-15 12:00:00 0 50.000",
                                                        "1986-01-15 12:00:00 0 60.000",
                                                    }));

    // Before the first peak: moved into date order, statistics dropped.
    m_series.FillCache();
    // The 60 peak moves ahead of the 50 peak to keep date order, and all cached statistics are
    // cleared.
    EXPECT_TRUE(m_series.ChangeValueDate(1, CDate(1984, 12, 1, 12, 0, 0)));
    EXPECT_EQ(m_series.GetCacheBits(), 0);
    EXPECT_EQ(DescribeValues(m_series.GetValues()), (std::vector<std::string>{
                                                        "1984-12-01 12:00:00 0 60.000",
                                                        "1985-01-15 12:00:00 0 50.000",
                                                    }));
}

TEST_F(PeaksOverThresholdTest, RecordPeriodIsOrderedAndMarksTheSeries)
{
    m_series.SetModified(0);
    // The dates are passed end first. The series stores them in order and marks itself modified.
    m_series.SetRecordPeriod(CDate(2010, 9, 30, 9, 0, 0), CDate(1978, 10, 1, 9, 0, 0));
    CDate start;
    CDate end;
    m_series.GetRecordPeriod(start, end);
    EXPECT_EQ(Iso(start), "1978-10-01 09:00:00");
    EXPECT_EQ(Iso(end), "2010-09-30 09:00:00");
    EXPECT_TRUE(m_series.IsModified());
}

TEST_F(PeaksOverThresholdTest, NewSeriesIsEmptyAndNotModified)
{
    CPeakOverThreshold series;
    EXPECT_EQ(series.GetThreshold(), 0.0f);
    EXPECT_EQ(series.GetGapCount(), 0);
    // A new series reports the peaks-over-threshold list type, a zero threshold, no gaps and an
    // unmodified record period gap.
    EXPECT_EQ(series.GetValues().GetType(), CValueList::kPeaksOverThreshold);
    EXPECT_FALSE(series.IsModified());
    EXPECT_EQ(series.GetRecordPeriodGap().IsModified(), 0);
    CDate start;
    CDate end;
    series.GetRecordPeriod(start, end);
    EXPECT_EQ(Iso(start), "2026-06-15 14:23:45");  // construction time (the test clock)
}

}  // namespace
