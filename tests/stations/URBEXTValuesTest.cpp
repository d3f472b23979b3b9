/*
 * Tests CURBEXTValues, which gathers one generation's URBEXT, basis, expansion year, user value
 * and URBAN50K from CCatchmentDescriptors. It derives the value in use from the basis and can
 * write the editable fields back. Data flows from the descriptors into the constructor, is
 * overridden by the setters, is turned into a value by GetValue, and is stored back with
 * StoreToDescriptors. The file also checks the free functions IsUrbanised and FormatURBEXT, the
 * class and adjustment-need texts, and the explanation sentences.
 */
#include "stations/URBEXTValues.h"

#include <gtest/gtest.h>

#include "stations/CatchmentDescriptors.h"

namespace
{

// Expected values below are hand calculations (Python, double precision) of
// the urban growth model and the rounding floor(x * 10000 + 0.5) / 10000.

TEST(URBEXTValuesTest, ExpansionFactor)
{
    // 0.7851 + 0.2124 atan(32.5 / 20.32) = 1.0000554
    EXPECT_NEAR(CURBEXTValues::GetExpansionFactor(2000, 2000), 1.00006, 1e-5);
    // 0.8165 + 0.2254 atan(22.5 / 21.25) = 0.9999670
    EXPECT_NEAR(CURBEXTValues::GetExpansionFactor(1990, 1990), 0.99997, 1e-5);
    // Checked loosely against 1.0, the factor from a generation's own year to itself is close to
    // one but not exactly one.
    EXPECT_NEAR(CURBEXTValues::GetExpansionFactor(2000, 2000), 1.0, 1e-4);
    EXPECT_NEAR(CURBEXTValues::GetExpansionFactor(1990, 1990), 1.0, 1e-4);
    // 0.7851 + 0.2124 atan(47.5 / 20.32) = 1.0328785
    EXPECT_NEAR(CURBEXTValues::GetExpansionFactor(2000, 2015), 1.03288, 1e-5);
    // The 2015 generation gives the same factor as the 2000 generation for the same target year.
    EXPECT_NEAR(CURBEXTValues::GetExpansionFactor(2015, 2015), 1.03288, 1e-5);
}

// One GetValue case: the generation year, the basis number, the four inputs and the expected
// result rounded to four decimals.
struct ValueCase
{
    const char* name;
    int year;
    int basis;
    double urbext;
    int expansionYear;
    double user;
    double urban50k;
    double expected;
};

TEST(URBEXTValuesTest, ValueInUseByBasis)
{
    // Basis 0 takes the descriptor value, 1 scales it by the expansion factor, 2 takes the user
    // value, and 3 derives it from URBAN50K. Any basis outside 0 to 3 gives 0. For the half case,
    // 0.03125 x 10000 + 0.5 = 313 exactly, and floor keeps 313, giving 0.0313.
    const ValueCase cases[] = {
        {"descriptor value", 2000, 0, 0.12344, 2000, 0.9, 0.9, 0.1234},
        {"expanded 2000 to 2015", 2000, 1, 0.05, 2015, 0.9, 0.9, 0.0516},            // 0.05 x 1.0328785
        {"expanded 1990 to 2000", 1990, 1, 0.2, 2000, 0.9, 0.9, 0.2080},             // 0.2 x 1.0400...
        {"user value", 2000, 2, 0.5, 2000, 0.12345, 0.9, 0.1235},
        {"URBAN50K 1990", 1990, 3, 0.5, 1990, 0.9, 0.3, 0.1463},                     // 0.3 / 2.05
        {"URBAN50K 2000", 2000, 3, 0.5, 2000, 0.9, 0.3, 0.1887},                     // 0.3 x 0.629
        {"URBAN50K 2015", 2015, 3, 0.5, 2015, 0.9, 0.3, 0.1887},
        {"unknown basis", 2000, 4, 0.5, 2000, 0.9, 0.9, 0.0},
        {"negative basis", 2000, -1, 0.5, 2000, 0.9, 0.9, 0.0},
        {"half rounds up", 2000, 2, 0.5, 2000, 0.03125, 0.9, 0.0313},                // exact binary fraction
    };
    for (const ValueCase& c : cases)
    {
        CCatchmentDescriptors descriptors;
        // SetURBEXT must accept the case's year, or the constructor below would load nothing for
        // it.
        ASSERT_TRUE(descriptors.SetURBEXT(c.urbext, c.year)) << c.name;
        // The constructor loads the stored fields, and the setters then override all but URBEXT,
        // so GetValue depends only on the case's numbers.
        CURBEXTValues values(c.year, &descriptors);
        values.SetBasis(c.basis);
        values.SetExpansionYear(c.expansionYear);
        values.SetUserValue(c.user);
        values.SetURBAN50K(c.urban50k);
        EXPECT_DOUBLE_EQ(values.GetValue(), c.expected) << c.name;
    }
}

TEST(URBEXTValuesTest, LoadsAndStoresDescriptors)
{
    CCatchmentDescriptors descriptors;
    ASSERT_TRUE(descriptors.SetURBEXT(0.1, 2000));
    ASSERT_TRUE(descriptors.SetURBEXTBasis(1, 2000));
    ASSERT_TRUE(descriptors.SetURBEXTExpansionYear(2010, 2000));
    ASSERT_TRUE(descriptors.SetURBEXTUser(0.2, 2000));
    ASSERT_TRUE(descriptors.SetURBAN50K(0.3, 2000));

    CURBEXTValues values(2000, &descriptors);
    EXPECT_EQ(values.GetYear(), 2000);
    EXPECT_DOUBLE_EQ(values.GetURBEXT(), 0.1);
    EXPECT_EQ(values.GetBasis(), 1);
    EXPECT_EQ(values.GetExpansionYear(), 2010);
    EXPECT_DOUBLE_EQ(values.GetUserValue(), 0.2);
    EXPECT_DOUBLE_EQ(values.GetURBAN50K(), 0.3);

    values.SetBasis(3);
    values.SetExpansionYear(2012);
    values.SetUserValue(0.25);
    values.SetURBAN50K(0.35);
    // The flag is cleared first so that IsModified afterwards proves StoreToDescriptors marked the
    // change.
    descriptors.ClearModified();
    values.StoreToDescriptors(&descriptors);
    EXPECT_EQ(descriptors.GetURBEXTBasis(2000), 3);
    EXPECT_EQ(descriptors.GetURBEXTExpansionYear(2000), 2012);
    EXPECT_DOUBLE_EQ(descriptors.GetURBEXTUser(2000), 0.25);
    EXPECT_DOUBLE_EQ(descriptors.GetURBAN50K(2000), 0.35);
    EXPECT_DOUBLE_EQ(descriptors.GetURBEXT(2000), 0.1);  // never written
    EXPECT_TRUE(descriptors.IsModified());
    // The 1990 generation is untouched.
    EXPECT_EQ(descriptors.GetURBEXTBasis(1990), 0);

    // Without descriptors: year, basis 0, expansion year = year, zeros. The
    // 2015 generation has no stored expansion year and keeps its own year.
    const CURBEXTValues empty(1990);
    // Built from a year alone, the object has basis 0, an expansion year equal to that year, and a
    // value of 0.
    EXPECT_EQ(empty.GetBasis(), 0);
    EXPECT_EQ(empty.GetExpansionYear(), 1990);
    EXPECT_DOUBLE_EQ(empty.GetValue(), 0.0);
    // Only the 2000 generation has a stored expansion year (2010), so the 2015 generation falls
    // back to its own year.
    EXPECT_EQ(CURBEXTValues(2015, &descriptors).GetExpansionYear(), 2015);
}

TEST(URBEXTValuesTest, UrbanisedTest)
{
    const struct
    {
        float urbext;
        int year;
        bool urban;
    } cases[] = {
        {0.025f, 1990, true},  {0.0249f, 1990, false}, {0.03f, 2000, true},  {0.0299f, 2000, false},
        {0.03f, 2015, true},   {0.029f, 1990, true},   {0.5f, 2010, false},  {0.5f, 0, false},
    };
    // The thresholds are inclusive: 0.025 for 1990, and 0.03 for 2000 and 2015. Any other year,
    // including 0, is never urbanised, even at 0.5.
    for (const auto& c : cases)
        EXPECT_EQ(IsUrbanised(c.urbext, c.year), c.urban) << c.urbext << " " << c.year;
}

struct ClassCase
{
    int year;
    double value;
    const char* className;
    const char* need;
};

TEST(URBEXTValuesTest, ClassAndAdjustmentNeed)
{
    // Class bounds are inclusive upper limits: in 2000, 0.03 is still rural and 0.0301 is slight.
    // The 1990 bounds are 0.025, 0.05, 0.125, 0.25 and 0.5. The need rises from "not essential" to
    // "desirable" to "essential", but an unknown year still reports "essential", while zero
    // reports "not essential".
    const ClassCase cases[] = {
        {2000, 0.03, "essentially rural", "desirable"},  // urbanised, yet not above the class bound
        {2000, 0.0301, "slightly urbanised", "desirable"},
        {2000, 0.06, "slightly urbanised", "essential"},
        {2000, 0.0601, "moderately urbanised", "essential"},
        {2000, 0.15, "moderately urbanised", "essential"},
        {2015, 0.3001, "very heavily urbanised", "essential"},
        {2000, 0.6001, "extremely heavily urbanised", "essential"},
        {2000, 0.0, "unknown", "not essential"},
        {1990, 0.025, "essentially rural", "not essential"},
        {1990, 0.0251, "slightly urbanised", "desirable"},
        {1990, 0.05, "slightly urbanised", "desirable"},
        {1990, 0.0501, "moderately urbanised", "essential"},
        {1990, 0.1251, "heavily urbanised", "essential"},
        {1990, 0.2501, "very heavily urbanised", "essential"},
        {1990, 0.5001, "extremely heavily urbanised", "essential"},
        {2010, 0.5, "unknown", "essential"},
    };
    for (const ClassCase& c : cases)
    {
        CURBEXTValues values(c.year);
        // With the user basis, GetValue returns the user value, so each case sets its value
        // directly.
        values.SetBasis(CURBEXTValues::kBasisUser);
        values.SetUserValue(c.value);
        EXPECT_EQ(values.GetClassText(), c.className) << c.year << " " << c.value;
        EXPECT_EQ(values.GetAdjustmentNeed(), c.need) << c.year << " " << c.value;
    }
    CURBEXTValues urban(2000);
    urban.SetBasis(CURBEXTValues::kBasisUser);
    urban.SetUserValue(0.03);
    // IsUrban follows the inclusive urbanised bound, so it is true at 0.03 even though the class
    // text for that value is "essentially rural".
    EXPECT_TRUE(urban.IsUrban());
}

TEST(URBEXTValuesTest, Explanations)
{
    CCatchmentDescriptors descriptors;
    ASSERT_TRUE(descriptors.SetURBEXT(0.05, 2000));
    CURBEXTValues values(2000, &descriptors);
    EXPECT_EQ(values.FormatDescription(),
              "The URBEXT2000 value, read from the catchment descriptor file, based on landcover in c. 2000 is "
              "0.0500.");
    EXPECT_EQ(values.FormatBasisText(), "The URBEXT value for the catchment applied within urban adjustment "
                                        "procedures is the unadjusted URBEXT2000 value 0.0500.");
    values.SetBasis(1);
    values.SetExpansionYear(2015);
    // 0.05 x 1.0328785 = 0.051644, which is shown as 0.0516.
    EXPECT_EQ(values.FormatBasisText(),
              "The current URBEXT value is calculated using the national average model of urban growth, based on a "
              "user-supplied year of 2015. The resulting URBEXT value is 0.0516.");
    values.SetBasis(2);
    values.SetUserValue(0.2);
    EXPECT_EQ(values.FormatBasisText(), "The current URBEXT value is a user-supplied value of 0.2000.");
    values.SetBasis(3);
    values.SetURBAN50K(0.3);
    EXPECT_EQ(values.FormatBasisText(), "The current URBEXT value is based on a user-supplied URBAN50K value of "
                                        "0.3000.The resulting URBEXT value is 0.1887.");
    values.SetBasis(7);
    // Any basis outside 0 to 3 has no explanation text.
    EXPECT_EQ(values.FormatBasisText(), "");
    // Width 6 pads a value below 1 with no blank ("0.0500" is six characters)
    // and a value of 10 or more not at all.
    values.SetBasis(2);
    values.SetUserValue(12.5);
    EXPECT_EQ(values.FormatBasisText(), "The current URBEXT value is a user-supplied value of 12.5000.");
}

// The URBEXT every window and report shows: four decimals, rounded half up
// from the figure as written (the shortest decimal that reads back as the
// value), whatever side of the half its binary neighbour lies. The rounded
// figures are by hand; "binary" notes what plain "%.4f" gives instead.
TEST(URBEXTValuesTest, FormatURBEXTRoundsTheFigureAsRead)
{
    struct Case
    {
        double value;
        const char* shown;
    };
    // Halves round away from zero, so -0.00125 gives -0.0013. A carry can reach the units, so
    // 0.99995 gives 1.0000. A negative value that rounds to zero is shown with no minus sign.
    const Case doubles[] = {
        {0.0065, "0.0065"},   // four decimals keep it; three gave 0.006 or 0.007 by the binary neighbour
        {0.00115, "0.0012"},  // binary 0.00114999..., plain 0.0011
        {0.00145, "0.0015"},  // binary 0.00144999..., plain 0.0014
        {0.01235, "0.0124"},  // binary 0.01234999..., plain 0.0123
        {0.2345, "0.2345"},   {0.12345, "0.1235"}, {0.99995, "1.0000"}, {0.00004999, "0.0000"},
        {0.00005, "0.0001"},  {0.0, "0.0000"},     {1.0, "1.0000"},     {0.03, "0.0300"},
        {0.123449, "0.1234"}, {12.34565, "12.3457"}, {-0.00125, "-0.0013"}, {-0.00001, "0.0000"},
    };
    for (const Case& c : doubles)
        EXPECT_EQ(FormatURBEXT(c.value), c.shown) << c.value;
    // The station pool's floats, at their own precision.
    const std::pair<float, const char*> floats[] = {
        {0.0065f, "0.0065"},
        {0.00125f, "0.0013"},  // binary 0.00124999997..., plain 0.0012
        {0.00055f, "0.0006"},  // binary 0.00054999999..., plain 0.0005
        {0.0106f, "0.0106"},
        {0.02f, "0.0200"},
    };
    // Floats are formatted from their own shortest decimal, not from the widened double's digits.
    for (const auto& [value, shown] : floats)
        EXPECT_EQ(FormatURBEXT(value), shown) << value;
    // The site details show the descriptor's own text: the same figures.
    for (const Case& c : doubles)
    {
        // Only values from 0 to 1 are given to SetURBEXT, so the negative case and 12.34565 are
        // skipped here.
        if (c.value < 0.0 || c.value > 1.0)
            continue;
        CCatchmentDescriptors descriptors;
        ASSERT_TRUE(descriptors.SetURBEXT(c.value, 2000));
        ASSERT_NE(descriptors.Find(DescriptorId::kUrbext2000), nullptr);
        // The descriptor's stored text must match FormatURBEXT for the same value.
        EXPECT_EQ(descriptors.Find(DescriptorId::kUrbext2000)->GetText(), c.shown) << c.value;
    }
}

}  // namespace
