// The settings records the project document keeps: return periods, fitting
// selections, standardisation options and the site-distribution options.

#include "project/DlgGroupSiteDist.h"
#include "project/DlgRegSelectFittings.h"
#include "project/DlgReturnPeriods.h"
#include "project/DlgSelectFittings.h"
#include "project/DlgStandardiseHist.h"
#include "project/DlgStandardize.h"
#include "project/FrameState.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace
{

// The twelve built-in periods, given when no default list is passed or the frame's list is empty.
const std::vector<int> kBuiltIn = {2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000};

TEST(DlgReturnPeriodsTest, NewRecordsStartFromTheDefaultList)
{
    // 25 values, one more than can fit, so the first case shows the cut at the capacity of 20,
    // which keeps 2 to 21.
    std::vector<int> settings(25);
    std::iota(settings.begin(), settings.end(), 2);  // 2 .. 26

    struct Case
    {
        const char* name;
        std::vector<int> defaults;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"25 values: the first 20", settings, std::vector<int>(settings.begin(), settings.begin() + 20)},
        {"none: the built-in list", {}, kBuiltIn},
        {"a short list as it is", {10, 100}, {10, 100}},
    };
    for (const Case& c : cases)
    {
        // Every newly built record counts as modified, whatever list it gets.
        const CDlgReturnPeriods record(c.defaults);
        EXPECT_EQ(record.GetReturnPeriods(), c.expected) << c.name;
        EXPECT_EQ(record.GetCapacity(), 20) << c.name;
        EXPECT_TRUE(record.IsModified()) << c.name;
    }
}

TEST(DlgReturnPeriodsTest, ApplicationDefaultListComesFromTheFrameState)
{
    // SetFrameState returns the state it replaces, so it is kept and put back at the end for the
    // other tests.
    CFrameState* const before = SetFrameState(nullptr);
    EXPECT_EQ(CDlgReturnPeriods().GetReturnPeriods(), kBuiltIn);
    {
        CFrameState frame;
        SetFrameState(&frame);
        EXPECT_EQ(CDlgReturnPeriods().GetReturnPeriods(), kBuiltIn);  // empty frame list
        frame.SetReturnPeriods({5, 50});
        EXPECT_EQ(CDlgReturnPeriods().GetReturnPeriods(), (std::vector<int>{5, 50}));

        // The record starts from its own list {7}. ResetPeriods then takes the frame's current
        // list and marks the record modified.
        CDlgReturnPeriods record(std::vector<int>{7});
        record.SetModified(false);
        record.ResetPeriods();
        EXPECT_EQ(record.GetReturnPeriods(), (std::vector<int>{5, 50}));
        EXPECT_TRUE(record.IsModified());
    }
    SetFrameState(before);
}

TEST(DlgReturnPeriodsTest, SetReturnPeriodsMarksOnlyAChange)
{
    CDlgReturnPeriods record(kBuiltIn);
    record.SetModified(false);
    // Setting the same list again is no change, and an empty list is ignored, so the old list
    // stays.
    record.SetReturnPeriods(kBuiltIn);
    EXPECT_FALSE(record.IsModified());
    record.SetReturnPeriods({});
    EXPECT_FALSE(record.IsModified());
    EXPECT_EQ(record.GetReturnPeriods(), kBuiltIn);

    // A longer list raises the capacity.
    std::vector<int> longer(30);
    std::iota(longer.begin(), longer.end(), 2);
    // Thirty values 2 to 31 pass the capacity of 20, which grows to 30; the largest period is 31.
    record.SetReturnPeriods(longer);
    EXPECT_TRUE(record.IsModified());
    EXPECT_EQ(record.GetCount(), 30);
    EXPECT_EQ(record.GetCapacity(), 30);
    EXPECT_EQ(record.GetLargestReturnPeriod(), 31);
}

TEST(DlgReturnPeriodsTest, LargestAndPlotValues)
{
    // A T of 1 tests the raise to 1.00001, which keeps 1 - 1/T above 0 so that neither logarithm
    // gets zero.
    CDlgReturnPeriods record(std::vector<int>{1, 2, 100});
    EXPECT_EQ(record.GetLargestReturnPeriod(), 100);

    // Hand values: T = 1 is raised to 1.00001; 1 - 1/T; logistic ln(T - 1);
    // Gumbel -ln(-ln(1 - 1/T)).
    const double t1 = 1.00001;
    struct Case
    {
        int scale;
        int kind;
        std::vector<double> expected;
    };
    // Scale 0 and the unknown scale 7 both give T itself. For T = 2, ln(T - 1) = ln 1 = 0, and the
    // Gumbel value is -ln(-ln 0.5) = -ln 0.6931 = 0.3665.
    const Case cases[] = {
        {0, 0, {t1, 2.0, 100.0}},
        {7, 0, {t1, 2.0, 100.0}},
        {1, 0, {1.0 - 1.0 / t1, 0.5, 0.99}},
        {2, 0, {std::log(t1 - 1.0), 0.0, std::log(99.0)}},
        {2, 1, {-std::log(-std::log(1.0 - 1.0 / t1)), 0.366512920581664, 4.600149226776579}},
    };
    for (const Case& c : cases)
    {
        const std::vector<double> values = record.GetPlotValues(c.scale, c.kind);
        ASSERT_EQ(values.size(), c.expected.size()) << c.scale;
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.expected[i], 1e-9) << "scale " << c.scale << " kind " << c.kind << " #" << i;
    }

    // ln 99 = 4.595 and the Gumbel 4.600 both round up to 5.
    EXPECT_EQ(record.GetMaxReducedVariate(0), 5);
    EXPECT_EQ(record.GetMaxReducedVariate(1), 5);

}

TEST(DlgReturnPeriodsTest, EditorCommitKeepsTheNonZeroRows)
{
    CDlgReturnPeriods record(std::vector<int>{2, 5, 10});
    record.SetModified(false);
    // Zero rows are dropped, and what is left equals the current list, so nothing is marked.
    record.CommitEditedList({2, 5, 10, 0, 0});
    EXPECT_FALSE(record.IsModified());
    // Zeros anywhere are dropped, but duplicates stay and the order is kept: the result is 2, 15,
    // 15.
    record.CommitEditedList({2, 0, 15, 15, 0});
    EXPECT_EQ(record.GetReturnPeriods(), (std::vector<int>{2, 15, 15}));
    EXPECT_TRUE(record.IsModified());

    // Every row 0: an empty list, whose largest period is 0.
    record.SetModified(false);
    record.CommitEditedList(std::vector<int>(20, 0));
    EXPECT_TRUE(record.IsModified());
    EXPECT_EQ(record.GetCount(), 0);
    EXPECT_EQ(record.GetLargestReturnPeriod(), 0);
}

TEST(DlgSelectFittingsTest, MethodsAndSkewOptions)
{
    // A new record is modified but has nothing selected.
    CDlgSelectFittings record;
    EXPECT_TRUE(record.IsModified());
    EXPECT_FALSE(record.HasSelection());
    record.SetModified(false);

    // Pearson Type III by moments with skew options 2 and 4, and L-moments.
    record.SetMethods(4, 0x8 | 0x20 | 0x1);
    EXPECT_TRUE(record.IsModified());
    EXPECT_TRUE(record.HasSelection());
    record.SetModified(false);
    // The same set again leaves the record unmarked.
    record.SetMethods(4, 0x8 | 0x20 | 0x1);
    EXPECT_FALSE(record.IsModified());
    record.SetMethods(2, 0x40);

    struct Case
    {
        int code;
        int method;
        int skew;
        bool expected;
    };
    // For code 4 only skew options 2 and 4 of method 4, and method 1, are set. Codes 7, 8 and -1
    // lie outside the seven sets and are always false.
    const Case cases[] = {
        {4, 4, 2, true},  {4, 4, 4, true},  {4, 4, 1, false}, {4, 4, 3, false},
        {4, 4, 0, false}, {4, 1, 0, true},  {4, 2, 0, false}, {2, 8, 0, true},
        {2, 4, 5, false},  // no skew option 5: it must not read the maximum-likelihood bit
        {4, 3, 0, false}, {7, 1, 0, false}, {8, 1, 0, false}, {-1, 1, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(record.HasMethod(c.code, c.method, c.skew), c.expected)
            << c.code << ", " << c.method << ", " << c.skew;

    EXPECT_EQ(record.GetMethods(4), 0x29);

    // The editor's OK stores all seven sets, modified only on a change.
    record.SetModified(false);
    std::array<int, 7> sets{};
    for (int code = 0; code < 7; ++code)
        sets[static_cast<std::size_t>(code)] = record.GetMethods(code);
    // Committing the sets just read changes nothing, so the record stays unmarked.
    record.CommitMethods(sets);
    EXPECT_FALSE(record.IsModified());
    sets[6] = 0x2;
    record.CommitMethods(sets);
    EXPECT_TRUE(record.IsModified());
    EXPECT_EQ(record.GetMethods(6), 0x2);
    EXPECT_EQ(record.GetMethods(7), 0);
    record.SetModified(false);
    // Code 7 is outside the seven sets, so the write is dropped and the record stays unmarked.
    record.SetMethods(7, 1);
    EXPECT_FALSE(record.IsModified());
    EXPECT_EQ(record.GetMethods(7), 0);
}

TEST(DlgRegSelectFittingsTest, BitsOfCodesZeroToEight)
{
    CDlgRegSelectFittings record;
    EXPECT_FALSE(record.HasSelection());
    for (int code : {0, 2, 8})
        record.SetSelected(code, true);
    // Codes 9 and -1 lie outside 0 to 8 and are ignored, leaving bits 0, 2 and 8: 1 + 4 + 256 =
    // 0x105.
    record.SetSelected(9, true);
    record.SetSelected(-1, true);
    EXPECT_EQ(record.GetSelection(), 0x105u);
    EXPECT_TRUE(record.IsSelected(8));
    EXPECT_FALSE(record.IsSelected(1));
    EXPECT_FALSE(record.IsSelected(9));
    record.SetSelected(0, false);
    EXPECT_EQ(record.GetSelection(), 0x104u);
    // A whole word is masked to the nine bits of codes 0 to 8, 0x1FF.
    record.SetSelection(0xFFFFu);
    EXPECT_EQ(record.GetSelection(), 0x1FFu);
}

TEST(StandardisationRecordsTest, DefaultsAndModifiedRules)
{
    CDlgRegStandardize pooled;
    CDlgStandardize site;
    CDlgStandardiseHist historic;
    EXPECT_EQ(pooled.GetOption(), 1);
    EXPECT_EQ(site.GetOption(), 1);
    EXPECT_EQ(historic.GetMode(), 3);
    EXPECT_TRUE(pooled.IsModified());
    EXPECT_TRUE(site.IsModified());
    EXPECT_TRUE(historic.IsModified());

    pooled.SetModified(false);
    // The same mode is no change; setting mode 0 marks a change, and GetOption then reads it.
    pooled.SetMode(1);
    EXPECT_FALSE(pooled.IsModified());
    pooled.SetMode(0);
    EXPECT_TRUE(pooled.IsModified());
    EXPECT_EQ(pooled.GetOption(), 0);

    historic.SetModified(false);
    historic.SetMode(3);
    EXPECT_FALSE(historic.IsModified());
    historic.SetMode(1);
    EXPECT_TRUE(historic.IsModified());

    // The site record's flag is stored apart from its option and read back as given.
    site.SetFlag(5);
    EXPECT_EQ(site.GetFlag(), 5);
}

TEST(DlgGroupSiteDistTest, Option)
{
    CDlgGroupSiteDist record;
    EXPECT_EQ(record.GetDistributionIndex(), 1);
    EXPECT_FALSE(record.IsSelectionMade());

    struct Case
    {
        int kind;
        int pooledOption;
        int index;
        int expected;
    };
    // With kind 0 and pooled option 1 the result is 0 for either index. With kind 1 the index
    // picks 2 or 1. Pooled options 0 and 3 give 2 and 1 here.
    const Case cases[] = {
        {0, 1, 1, 0},  // logistic and median standardisation: generalised logistic
        {0, 1, 0, 0},
        {1, 1, 1, 2},  // Gumbel kind, index 1: GEV (a new project's Gumbel answer)
        {1, 1, 0, 1},
        {0, 0, 1, 2},
        {0, 3, 0, 1},
    };
    for (const Case& c : cases)
    {
        // The record is reused across cases, so each case sets its own index first.
        record.SetDistributionIndex(c.index);
        EXPECT_EQ(record.GetOption(c.kind, c.pooledOption), c.expected)
            << c.kind << ", " << c.pooledOption << ", " << c.index;
    }
    record.SetSelectionMade();
    EXPECT_TRUE(record.IsSelectionMade());
}

} // namespace
