/*
 * Checks how a site's descriptor QMED is adjusted by donors. It covers the distance-to-correlation
 * curves of the 2008 and 2025 methods, the weights, adjusted QMED and factorial standard error
 * solved from the donors' correlation system, and the failure statuses, which put -9999 in place
 * of results. Each test calls CalcDonorCorrelation or CalcDonorAdjustedQmed directly with a method
 * year, the site's descriptor QMED, the donor terms and a flattened n x n matrix of km between
 * donors.
 */
#include "pooling/DonorAdjustment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

TEST(DonorAdjustmentTest, Correlation)
{
    struct Case
    {
        int year;
        double km;
        double rho;
    };
    // Hand calculations of 0.4598 e^-0.02d + 0.5402 e^-0.4785d (2008) and
    // 0.4814 e^-0.0333d + 0.5186 e^-0.461d (2025).
    const Case cases[] = {
        {2008, 0.0, 1.0},       {2008, 10.0, 0.380965}, {2025, 0.0, 1.0},
        {2025, 10.0, 0.350214}, {2008, 100.0, 0.0622276}, {2015, 10.0, -9999.0},
    };
    // Worked check for 2008 at 10 km: 0.4598 x 0.8187 + 0.5402 x 0.0084 is about 0.3810. At 0 km
    // each year's two coefficients sum to 1. Year 2015 gives -9999 because it has no curve.
    for (const Case& c : cases)
        EXPECT_NEAR(CalcDonorCorrelation(c.year, c.km), c.rho, 1e-6) << c.year << " " << c.km;
}

TEST(DonorAdjustmentTest, NoDonorsGiveTheDescriptorEstimate)
{
    struct Case
    {
        int year;
        double fse;  // exp(sqrt(v))
    };
    for (const Case& c : {Case{2008, 1.43134}, Case{2025, 1.43064}})
    {
        // With no donors and an empty matrix, the descriptor QMED passes through unchanged and the
        // error comes from the descriptor model alone.
        const DonorQmedResult result = CalcDonorAdjustedQmed(c.year, 20.0f, {}, {});
        ASSERT_EQ(result.status, DonorQmedResult::kSolved);
        EXPECT_NEAR(result.qmed, 20.0, 1e-5);
        EXPECT_NEAR(result.factorialStandardError, c.fse, 1e-5);
    }
}

TEST(DonorAdjustmentTest, OneDonorWeighsByItsCorrelation)
{
    struct Case
    {
        int year;
        double rho;  // at 10 km
        double fse;  // exp(sqrt(v (1 - rho^2)))
    };
    for (const Case& c : {Case{2008, 0.380965, 1.39315}, Case{2025, 0.350214, 1.39856}})
    {
        // One donor 10 km away, with observed QMED 30 against a descriptor estimate of 25; the 1 x
        // 1 matrix holds its zero distance to itself.
        const std::vector<DonorQmedTerm> donors = {{10.0, 30.0f, 25.0f}};
        const DonorQmedResult result = CalcDonorAdjustedQmed(c.year, 20.0f, donors, {0.0});
        ASSERT_EQ(result.status, DonorQmedResult::kSolved);
        ASSERT_EQ(result.weights.size(), 1u);
        EXPECT_NEAR(result.weights[0], c.rho, 1e-6);
        // The weight is the exponent on the donor's ratio: for 2008, 20 x 1.2^0.380965 is about
        // 21.44.
        EXPECT_NEAR(result.qmed, 20.0 * std::pow(30.0 / 25.0, c.rho), 1e-4);
        EXPECT_NEAR(result.factorialStandardError, c.fse, 1e-5);
    }
}

TEST(DonorAdjustmentTest, TwoDonors)
{
    // Donors 10 km and 20 km from the site and 15 km apart; the site's
    // descriptor QMED 20, donor 1 observed 30 / descriptors 25, donor 2
    // observed 12 / descriptors 15. Expected values solved by hand from the
    // 2 x 2 system.
    struct Case
    {
        int year;
        double a1, a2, qmed, fse;
    };
    const Case cases[] = {
        {2008, 0.312144, 0.201797, 20.2390, 1.38336},
        {2025, 0.303842, 0.158457, 20.4048, 1.39239},
    };
    const std::vector<DonorQmedTerm> donors = {{10.0, 30.0f, 25.0f}, {20.0, 12.0f, 15.0f}};
    // The 2 x 2 distances have zeros on the diagonal and 15 km between the two donors.
    const std::vector<double> between = {0.0, 15.0, 15.0, 0.0};
    for (const Case& c : cases)
    {
        const DonorQmedResult result = CalcDonorAdjustedQmed(c.year, 20.0f, donors, between);
        ASSERT_EQ(result.status, DonorQmedResult::kSolved);
        EXPECT_NEAR(result.weights[0], c.a1, 1e-6);
        EXPECT_NEAR(result.weights[1], c.a2, 1e-6);
        // Compared as ratios because the expected values were rounded to six figures.
        EXPECT_NEAR(result.qmed / c.qmed, 1.0, 1e-4);
        EXPECT_NEAR(result.factorialStandardError / c.fse, 1.0, 1e-4);
    }
}

TEST(DonorAdjustmentTest, FailuresAreReportedNotShownAsResults)
{
    const std::vector<DonorQmedTerm> two = {{10.0, 30.0f, 25.0f}, {10.0, 12.0f, 15.0f}};
    // Two donors 0 km apart: every entry of the matrix is 1, a singular
    // system.
    const DonorQmedResult singular = CalcDonorAdjustedQmed(2008, 20.0f, two, {0.0, 0.0, 0.0, 0.0});
    // A singular system has its own status, separate from invalid input, and both outputs carry
    // -9999.
    EXPECT_EQ(singular.status, DonorQmedResult::kSingular);
    EXPECT_EQ(singular.qmed, -9999.0);
    EXPECT_EQ(singular.factorialStandardError, -9999.0);

    struct Case
    {
        const char* what;
        int year;
        float site;
        DonorQmedTerm donor;
        std::vector<double> between;
    };
    // Each case breaks one input: a -9999 site or donor descriptor, zero observed QMED, an empty
    // matrix for one donor, or a year without a curve. All of them must give kInvalidInput.
    const Case cases[] = {
        {"site descriptor failure", 2008, -9999.0f, {10.0, 30.0f, 25.0f}, {0.0}},
        {"donor without annual maxima", 2008, 20.0f, {10.0, 0.0f, 25.0f}, {0.0}},
        {"donor descriptor failure", 2025, 20.0f, {10.0, 30.0f, -9999.0f}, {0.0}},
        {"matrix of the wrong size", 2008, 20.0f, {10.0, 30.0f, 25.0f}, {}},
        {"unknown method year", 2015, 20.0f, {10.0, 30.0f, 25.0f}, {0.0}},
    };
    for (const Case& c : cases)
    {
        const DonorQmedResult result = CalcDonorAdjustedQmed(c.year, c.site, {c.donor}, c.between);
        EXPECT_EQ(result.status, DonorQmedResult::kInvalidInput) << c.what;
        EXPECT_EQ(result.qmed, -9999.0) << c.what;
    }
}

TEST(DonorAdjustmentTest, RoundingNeverMakesTheStandardErrorNaN)
{
    // A donor at the site itself explains everything: R = 1 up to rounding.
    const DonorQmedResult result = CalcDonorAdjustedQmed(2008, 20.0f, {{0.0, 30.0f, 25.0f}}, {0.0});
    ASSERT_EQ(result.status, DonorQmedResult::kSolved);
    // With rho = 1 the factor 1 - rho^2 is zero or a rounding residue, and the error must come out
    // as exp(0) = 1 rather than NaN.
    EXPECT_NEAR(result.factorialStandardError, 1.0, 1e-6);
    EXPECT_NEAR(result.qmed, 24.0, 1e-4);  // 20 x 30 / 25
}

}  // namespace
