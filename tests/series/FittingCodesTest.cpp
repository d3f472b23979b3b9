/*
 * Checks the lookup tables that turn distribution codes, method bits and skew-correction codes
 * into the names and method sets that the rest of the program prints and offers. It also checks
 * IsFitSupported, the table of distribution-and-method pairs that the fitting routine accepts.
 * Every code outside a table gives an empty name, 0 or false.
 */
#include "series/FittingCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Names and offered-method sets as the fitting-selection dialogs, charts and
// reports print them.
struct DistributionCase
{
    int code;
    const char* shortName;
    const char* longName;
    // A bit mask: the low four bits are the methods 1, 2, 4 and 8 (LMOM, LMED, MOM, MLE), and the
    // bits 16 to 128 are the skew corrections. For example, 15 offers all four methods, and 247 is
    // 1 + 2 + 4 plus all four correction bits.
    int offered;
};

const DistributionCase kDistributions[] = {
    {0, "GL", "Generalised Logistic", 3},
    {1, "G", "Gumbel", 15},
    {2, "GEV", "Generalised Extreme Value", 11},
    {3, "LN3", "3-Parameter Lognormal", 15},
    {4, "P3", "Pearson Type III", 247},
    {5, "GP", "Generalised Pareto", 3},
    {6, "KAP3", "Kappa 3", 2},
    {7, "GL NFY", "Generalised Logistic - Non-flood years", 3},
};

TEST(FittingCodesTest, DistributionNamesAndOfferedMethods)
{
    for (const DistributionCase& c : kDistributions)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GetDistributionShortName(c.code), c.shortName);
        EXPECT_EQ(GetDistributionLongName(c.code), c.longName);
        EXPECT_EQ(GetOfferedMethods(c.code), c.offered);
    }
    // Codes outside the tables (user-defined sets start at 8) read nothing.
    for (int code : {-1, 8, 100})
    {
        EXPECT_EQ(GetDistributionShortName(code), "");
        EXPECT_EQ(GetDistributionLongName(code), "");
        EXPECT_EQ(GetOfferedMethods(code), 0);
    }
}

// The argument is a mask, and its highest set bit picks the method. For example, 12 is 8 + 4, so
// it reads as 8, index 3, MLE. Both 0 and 1 give index 0.
TEST(FittingCodesTest, MethodNamesByHighestBit)
{
    struct Case
    {
        int bit;
        int index;
        const char* shortName;
        const char* longName;
    };
    const Case cases[] = {
        {0, 0, "LMOM", "L-moments"},  {1, 0, "LMOM", "L-moments"},
        {2, 1, "LMED", "L-median"},   {3, 1, "LMED", "L-median"},
        {4, 2, "MOM", "Moments"},     {8, 3, "MLE", "Maximum Likelihood"},
        {12, 3, "MLE", "Maximum Likelihood"},
        {16, 4, "", ""},  // beyond the table
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bit);
        EXPECT_EQ(GetMethodIndex(c.bit), c.index);
        EXPECT_EQ(GetMethodShortName(c.bit), c.shortName);
        EXPECT_EQ(GetMethodLongName(c.bit), c.longName);
    }
}

TEST(FittingCodesTest, SkewCorrectionNames)
{
    EXPECT_EQ(GetSkewCorrectionName(1), "None");
    EXPECT_EQ(GetSkewCorrectionName(2), "WRC");
    EXPECT_EQ(GetSkewCorrectionName(3), "1+8.5/n");
    EXPECT_EQ(GetSkewCorrectionName(4), "B. & R.");
    EXPECT_EQ(GetSkewCorrectionName(0), "");  // no correction given
    EXPECT_EQ(GetSkewCorrectionName(5), "");
    // The P3 offer of corrections 1 to 4 is the bits 16 to 128.
    EXPECT_EQ(GetOfferedMethods(kDistributionP3) & ~15, 16 + 32 + 64 + 128);
}

// For codes 0 to 6, each row matches the method bits offered above. Code 7 offers 3, yet no method
// is supported for it here.
TEST(FittingCodesTest, SupportedPairsOfTheFittingRoutine)
{
    // Rows: codes 0 to 7; columns LMOM, LMED, MOM, MLE.
    const bool table[8][4] = {
        {true, true, false, false},  {true, true, true, true},   {true, true, false, true},
        {true, true, true, true},    {true, true, true, false},  {true, true, false, false},
        {false, true, false, false}, {false, false, false, false},
    };
    const int methods[4] = {1, 2, 4, 8};
    for (int code = 0; code < 8; ++code)
    {
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(IsFitSupported(code, methods[m]), table[code][m]) << code << " " << methods[m];
        // The routine takes exactly one method bit: no bit, two methods together (3) and a
        // correction bit (16) are all refused.
        for (int other : {0, 3, 16})
            EXPECT_FALSE(IsFitSupported(code, other));
    }
    // Code 8, the first user-defined set, has no supported fit.
    EXPECT_FALSE(IsFitSupported(8, kMethodLMOM));
    EXPECT_FALSE(IsFitSupported(-1, kMethodLMOM));
}

}  // namespace
