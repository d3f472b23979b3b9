/*
 * Tests CStationValue, a dated flow with a status, flag bits, a historic mark and a modified mark,
 * and CStationGap, a date range with a type and a flag. Most checks clear the modified mark with
 * SetModified(0) and then see whether the next setter both returns true and sets the mark again,
 * so the mark is the main output under test. The cases show status 1 as rejected and 2 as ignored,
 * and a value as valid once its rejection is cleared.
 */
#include "series/StationGap.h"
#include "series/StationValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

TEST(StationValueTest, SetValueClampsAndReportsChange)
{
    CStationValue v(CDate(2001, 1, 15, 9, 0, 0), 12.5f);
    // Both flag bits are set so the test can show that SetValue clears only the flow bit.
    v.SetFlags(CStationValue::kFlagBadDate | CStationValue::kFlagBadFlow);
    v.SetModified(0);
    // A negative flow is clamped to zero: -5 is stored as 0, which differs from 12.5, so the call
    // reports a change.
    EXPECT_TRUE(v.SetValue(-5.0f));
    EXPECT_EQ(v.GetValue(), 0.0f);
    EXPECT_EQ(v.IsModified(), 1);
    EXPECT_EQ(v.GetFlags(), CStationValue::kFlagBadDate);  // the flow bit is cleared

    v.SetModified(0);
    EXPECT_FALSE(v.SetValue(0.0f));  // the same flow again
    // -1 also clamps to 0, equal to the stored 0, so this reports no change either.
    EXPECT_FALSE(v.SetValue(-1.0f));
    EXPECT_EQ(v.IsModified(), 0);

    // The NaN is stored before the mark is cleared, so only the report of the next call is
    // checked.
    v.SetValue(std::numeric_limits<float>::quiet_NaN());
    v.SetModified(0);
    EXPECT_TRUE(v.SetValue(3.0f));  // a NaN flow is always replaced
    EXPECT_EQ(v.GetValue(), 3.0f);

    v.SetModified(0);
    // The exact same date counts as no change and leaves the mark clear.
    EXPECT_FALSE(v.SetDate(CDate(2001, 1, 15, 9, 0, 0)));
    EXPECT_EQ(v.IsModified(), 0);
    EXPECT_TRUE(v.SetDate(CDate(2001, 1, 15, 9, 0, 1)));  // one second later differs
    EXPECT_EQ(v.IsModified(), 1);
    // The date change also cleared the bad-date bit that was left, so the flags are now 0.
    EXPECT_EQ(v.GetFlags(), 0);
}

TEST(StationValueTest, StatusRules)
{
    // Each case gives the status set first, the mark then forced, the status requested, and the
    // status and mark expected afterwards.
    struct Case
    {
        int from;
        int modifiedBefore;
        int set;
        int status;
        int modifiedAfter;
    };
    const Case cases[] = {
        {0, 0, 7, 1, 1},   // any code above 2 becomes rejected
        {0, 0, -1, 1, 1},  // negative codes too (taken as unsigned)
        {0, 0, 2, 2, 0},   // ignoring does not mark modified
        {0, 0, 1, 1, 1},
        {1, 0, 1, 1, 0},   // unchanged: nothing happens
        {2, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.set);
        // A new value for each case keeps one case's state out of the next.
        CStationValue v(CDate(2001, 1, 15), 1.0f);
        v.SetStatus(c.from);
        v.SetModified(c.modifiedBefore);
        v.SetStatus(c.set);
        EXPECT_EQ(v.GetStatus(), c.status);
        EXPECT_EQ(v.IsModified(), c.modifiedAfter);
    }

    CStationValue v(CDate(2001, 1, 15), 1.0f);
    v.SetIgnored(1);
    EXPECT_TRUE(v.IsIgnored());
    v.SetRejected(1);
    EXPECT_TRUE(v.IsRejected());
    v.SetIgnored(1);  // only a valid value can be ignored
    EXPECT_TRUE(v.IsRejected());
    // Clearing the rejection returns the value to valid, not to the ignored state it had before it
    // was rejected.
    v.SetRejected(0);
    EXPECT_TRUE(v.IsValid());
}

TEST(StationValueTest, ConstructionAndCopy)
{
    // The third argument sets the historic mark.
    CStationValue v(CDate(1990, 3, 4, 5, 6, 7), 42.0f, 1);
    EXPECT_EQ(v.GetDate().FormatIso(), "1990-03-04 05:06:07Z");
    EXPECT_EQ(v.GetValue(), 42.0f);
    EXPECT_EQ(v.IsHistoric(), 1);
    EXPECT_EQ(v.GetStatus(), 0);
    EXPECT_EQ(v.GetFlags(), 0);
    // A newly built value counts as modified.
    EXPECT_EQ(v.IsModified(), 1);

    v.SetStatus(2);
    v.SetFlags(2);
    v.SetModified(0);
    // The copy is taken after the mark was cleared, yet it reads 1, so copying does not carry the
    // mark over.
    const CStationValue copy(v);
    EXPECT_EQ(copy.GetDate(), v.GetDate());
    EXPECT_EQ(copy.GetValue(), 42.0f);
    EXPECT_EQ(copy.GetStatus(), 2);
    EXPECT_EQ(copy.GetFlags(), 2);
    EXPECT_EQ(copy.IsHistoric(), 1);
    EXPECT_EQ(copy.IsModified(), 1);
    // A default-built value that is then assigned also ends up marked modified.
    CStationValue assigned;
    assigned = v;
    EXPECT_EQ(assigned.GetStatus(), 2);
    EXPECT_EQ(assigned.IsModified(), 1);
}

TEST(StationGapTest, OrdersItsEndsAndComparesDates)
{
    const CDate early(2005, 3, 1, 9, 0, 0);
    const CDate late(2005, 3, 6, 8, 59, 59);
    // The ends are given in reverse order, and the gap stores them sorted.
    CStationGap gap(late, early);
    EXPECT_EQ(gap.GetStart(), early);
    EXPECT_EQ(gap.GetEnd(), late);
    EXPECT_EQ(gap.IsModified(), 1);
    EXPECT_EQ(gap.GetType(), 0);

    struct Case
    {
        CDate date;
        int expected;
    };
    // A date one second outside either end gives -1 or 1, and both ends themselves count as
    // inside.
    const Case cases[] = {
        {CDate(2005, 3, 1, 8, 59, 59), -1}, {early, 0}, {CDate(2005, 3, 4), 0}, {late, 0},
        {CDate(2005, 3, 6, 9, 0, 0), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.FormatIso());
        EXPECT_EQ(gap.CompareDate(c.date), c.expected);
    }

    const CStationGap before(CDate(2005, 2, 1), CDate(2005, 2, 28));
    // This gap starts at the exact instant where the first gap ends.
    const CStationGap touching(late, CDate(2005, 3, 10));
    const CStationGap after(CDate(2005, 4, 1), CDate(2005, 4, 2));
    EXPECT_EQ(gap.Compare(before), -1);
    EXPECT_EQ(gap.Compare(touching), 0);  // sharing one instant is overlapping
    EXPECT_EQ(gap.Compare(after), 1);
    EXPECT_TRUE(before < gap);
    EXPECT_FALSE(touching < gap);

    gap.SetType(3);
    gap.SetModified(0);
    CStationGap merged(gap);
    EXPECT_EQ(merged.GetType(), 3);
    merged.SetModified(0);
    EXPECT_FALSE(merged.Merge(CStationGap(CDate(2005, 3, 2), CDate(2005, 3, 3)), 1));  // inside: no change
    EXPECT_EQ(merged.IsModified(), 0);
    EXPECT_EQ(merged.GetFlag(), 0);
    // The overlapping gap moves the end to 10 March and keeps the start, and afterwards the flag
    // reads 1, the value passed, and the mark is set.
    EXPECT_TRUE(merged.Merge(touching, 1));
    EXPECT_EQ(merged.GetEnd(), CDate(2005, 3, 10));
    EXPECT_EQ(merged.GetStart(), early);
    EXPECT_EQ(merged.GetFlag(), 1);
    EXPECT_EQ(merged.IsModified(), 1);
}

}  // namespace
