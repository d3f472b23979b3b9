/*
 * Exercises CGapList, a list of CStationGap periods, through AddGap, which can merge a new period
 * with those it overlaps or touches. Each test builds periods in March 2005 with the helpers
 * below, then checks the list's ISO start/end strings, flags, modified and type state, or index
 * lookups. The tests expect the list in start order whatever the insertion order. The third AddGap
 * argument turns merging on, and the fourth sets the flag of the period that absorbs a new one.
 */
#include "series/GapList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// AddGap takes ownership of each period, so periods are built as unique_ptr and moved in.
std::unique_ptr<CStationGap> Gap(const CDate& a, const CDate& b)
{
    return std::make_unique<CStationGap>(a, b);
}

// Every date falls in March 2005, so cases differ only by day and time of day.
CDate March(int day, int hour, int minute = 0, int second = 0)
{
    return CDate(2005, 3, day, hour, minute, second);
}

// "start/end" in ISO form for every period, head first.
std::vector<std::string> Describe(const CGapList& list)
{
    std::vector<std::string> out;
    for (const auto& g : list)
        out.push_back(g->GetStart().FormatIso() + "/" + g->GetEnd().FormatIso());
    return out;
}

TEST(GapListTest, MergesTouchingPeriods)
{
    struct Case
    {
        const char* name;
        CDate firstStart, firstEnd, secondStart, secondEnd;
        int merge;
        std::vector<std::string> expected;
    };
    // In the first case the first period ends at 08:59:59 on the 6th and the second starts one
    // second later, so with merging on they become one period from the 1st to the 10th. A full day
    // between them (3rd 12:00 to 5th 12:00) keeps them apart, while a start exactly one day after
    // the end (3rd 12:00 to 4th 12:00) still counts as touching.
    const Case cases[] = {
        {"consecutive hydrological days", March(1, 9), March(6, 8, 59, 59), March(6, 9), March(10, 8, 59, 59), 1,
         {"2005-03-01 09:00:00Z/2005-03-10 08:59:59Z"}},
        {"a full day between", March(1, 12), March(3, 12), March(5, 12), March(8, 12), 1,
         {"2005-03-01 12:00:00Z/2005-03-03 12:00:00Z", "2005-03-05 12:00:00Z/2005-03-08 12:00:00Z"}},
        {"exactly one day apart touches", March(1, 12), March(3, 12), March(4, 12), March(8, 12), 1,
         {"2005-03-01 12:00:00Z/2005-03-08 12:00:00Z"}},
        {"no merging", March(1, 9), March(6, 8, 59, 59), March(6, 9), March(10, 8, 59, 59), 0,
         {"2005-03-01 09:00:00Z/2005-03-06 08:59:59Z", "2005-03-06 09:00:00Z/2005-03-10 08:59:59Z"}},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE puts the case name into any failure message, as the loop body has no other
        // label.
        SCOPED_TRACE(c.name);
        CGapList list;
        list.AddGap(Gap(c.firstStart, c.firstEnd), c.merge, 0);
        list.AddGap(Gap(c.secondStart, c.secondEnd), c.merge, 0);
        EXPECT_EQ(Describe(list), c.expected);
        // The same periods in the opposite order give the same list.
        CGapList reversed;
        reversed.AddGap(Gap(c.secondStart, c.secondEnd), c.merge, 0);
        reversed.AddGap(Gap(c.firstStart, c.firstEnd), c.merge, 0);
        EXPECT_EQ(Describe(reversed), c.expected);
    }
}

TEST(GapListTest, MergeWithMarkFlagsTheAbsorbingPeriod)
{
    // Both flag values are tried, to show the absorbing period takes the mark that was passed
    // rather than a fixed value.
    for (int mark : {0, 1}) {
        SCOPED_TRACE(mark);
        CGapList list;
        list.AddGap(Gap(March(3, 12), March(10, 12)), 1, 0);
        list.AddGap(Gap(March(20, 12), March(25, 12)), 1, 0);
        // Clearing modified on the existing periods shows that the later IsModified value comes
        // from the merging insertion.
        for (auto& g : list)
            g->SetModified(0);
        // The 1st–5th period overlaps the 3rd–10th one, so it is absorbed into a single 1st–10th
        // period at index 0, and AddGap returns the position of that merged period.
        const auto pos = list.AddGap(Gap(March(1, 12), March(5, 12)), 1, mark);
        EXPECT_EQ(list.IndexOf(pos), 0);
        EXPECT_EQ(Describe(list), (std::vector<std::string>{"2005-03-01 12:00:00Z/2005-03-10 12:00:00Z",
                                                            "2005-03-20 12:00:00Z/2005-03-25 12:00:00Z"}));
        EXPECT_EQ(list.GetAt(0)->GetFlag(), mark);
        EXPECT_EQ(list.GetAt(1)->GetFlag(), 0);
        EXPECT_EQ(list.GetAt(0)->IsModified(), 1);  // the new period was modified
    }
}

TEST(GapListTest, BridgingPeriodJoinsItsNeighbours)
{
    CGapList list;
    list.AddGap(Gap(March(1, 12), March(3, 12)), 1, 0);
    list.AddGap(Gap(March(20, 12), March(25, 12)), 1, 0);
    // Three separate periods, each more than a day from its neighbour.
    list.AddGap(Gap(March(10, 12), March(12, 12)), 1, 0);
    EXPECT_EQ(list.GetCount(), 3);
    // The 4th 00:00 start lies within a day of the 3rd 12:00 end, and the 19th 23:00 end within a
    // day of the 20th 12:00 start, so this period overlaps the middle one and touches both others,
    // and all four collapse into one.
    list.AddGap(Gap(March(4, 0), March(19, 23)), 1, 0);
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"2005-03-01 12:00:00Z/2005-03-25 12:00:00Z"}));
}

TEST(GapListTest, ModifiedAndTypeAfterInsertion)
{
    CGapList list;
    auto old = Gap(March(1, 12), March(3, 12));
    old->SetModified(0);
    list.AddGap(std::move(old), 1, 0);
    EXPECT_EQ(list.GetAt(0)->IsModified(), 0);  // kept as it came

    auto read = Gap(March(2, 12), March(4, 12));  // absorbed, neither modified
    read->SetModified(0);
    read->SetType(3);
    list.AddGap(std::move(read), 1, 0);
    EXPECT_EQ(list.GetAt(0)->IsModified(), 0);
    EXPECT_EQ(list.GetAt(0)->GetEnd(), March(4, 12));

    // Far from the first period, so it is inserted on its own at index 1.
    auto apart = Gap(March(20, 12), March(21, 12));
    apart->SetModified(0);
    apart->SetType(3);
    list.AddGap(std::move(apart), 1, 0);
    EXPECT_EQ(list.GetAt(1)->GetType(), 0);  // merging insertion resets the type
    EXPECT_EQ(list.GetAt(1)->IsModified(), 0);
}

TEST(GapListTest, FindAndRemove)
{
    CGapList list;
    list.AddGap(Gap(March(20, 12), March(25, 12)), 1, 0);
    list.AddGap(Gap(March(1, 12), March(5, 12)), 1, 0);
    // FindGap returns the index of the period containing the date, or -1; one second past the end
    // of the 1st–5th period is in neither period.
    EXPECT_EQ(list.FindGap(March(5, 12)), 0);  // the end belongs to the period
    EXPECT_EQ(list.FindGap(March(20, 12)), 1);
    EXPECT_EQ(list.FindGap(March(5, 12, 0, 1)), -1);
    // RemoveAt takes an index and returns false for index 2, past the last of the two periods;
    // removing index 0 shifts the 20th–25th period down to index 0.
    EXPECT_FALSE(list.RemoveAt(2));
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(list.FindGap(March(20, 12)), 0);
    list.DeleteAll();
    EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
