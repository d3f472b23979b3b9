#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/FittingCodes.h"
#include "series/Quantiles.h"
#include "stations/Station.h"

#include "series/FittingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using lmomtest::NearRelative;

using BaseRecordSiteFittingTest = fitting_test::SampleStationRecordTest;

// Makes a document the open project for the test's lifetime.
class OpenProject
{
public:
    explicit OpenProject(CDocTarnelQOV& document) : m_previous(SetProjectDocument(&document)) {}
    ~OpenProject() { SetProjectDocument(m_previous); }
    OpenProject(const OpenProject&) = delete;
    OpenProject& operator=(const OpenProject&) = delete;

private:
    CDocTarnelQOV* m_previous;
};

TEST_F(BaseRecordSiteFittingTest, FitsAndQuantilesOfTheRecord)
{
    // Issue GL fit (99.9125, 19.8923, -0.0922261); its quantile formula at
    // F = 0.5 (the location) and F = 0.99.
    const ParameterSet p = m_record.FitDistribution(kDistributionGL, kMethodLMOM, 0, 1.0f, false);
    ASSERT_EQ(p.status, 0);
    EXPECT_TRUE(NearRelative(p.p1, 99.9125, 1e-4));
    EXPECT_TRUE(NearRelative(p.p2, 19.8923, 1e-4));
    EXPECT_TRUE(NearRelative(p.p3, -0.0922261, 1e-4));
    const auto glQuantile = [](double F) {
        const double k = -0.0922261;
        return 99.9125 + 19.8923 * (1 - std::pow((1 - F) / F, k)) / k;
    };
    const std::vector<double> F = {0.5, 0.99};
    const std::vector<double> q = m_record.CalcQuantiles(kDistributionGL, kMethodLMOM, 0, F, 1.0f, false);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_TRUE(NearRelative(q[0], glQuantile(0.5), 1e-4));
    EXPECT_TRUE(NearRelative(q[1], glQuantile(0.99), 1e-4));

    // The distribution function of the same fit at those quantiles.
    const std::vector<double> cdf = m_record.CalcCdf(kDistributionGL, kMethodLMOM, 0, q, 1.0f, false);
    ASSERT_EQ(cdf.size(), 2u);
    EXPECT_NEAR(cdf[0], 0.5, 1e-9);
    EXPECT_NEAR(cdf[1], 0.99, 1e-9);

    // Failed fits and missing inputs give nothing.
    EXPECT_TRUE(m_record.CalcQuantiles(kDistributionKAP3, kMethodLMOM, 0, F, 1.0f, false).empty());
    EXPECT_TRUE(m_record.CalcQuantiles(kDistributionGL, kMethodLMOM, 0, {}, 1.0f, false).empty());
    EXPECT_TRUE(m_record.CalcCdf(kDistributionGLNFY, kMethodLMOM, 0, q, 1.0f, false).empty());
}

TEST_F(BaseRecordSiteFittingTest, RejectedPeriodsLeaveTheirValuesOut)
{
    // Reject the water year of 197.359: the GL shape is -t3 of the other 29
    // values (U-statistics, exact arithmetic), or of all 30 when kept.
    auto period = series_test::Period(CDate(1981, 12, 1, 9, 0, 0), CDate(1982, 2, 1, 8, 59, 59));
    ASSERT_TRUE(m_record.AddRejectedPeriod(period));
    EXPECT_TRUE(NearRelative(m_record.FitDistribution(kDistributionGL, kMethodLMOM, 0, 1.0f, false).p3,
                             -0.0256249277, 1e-5));
    EXPECT_TRUE(NearRelative(m_record.FitDistribution(kDistributionGL, kMethodLMOM, 0, 1.0f, true).p3,
                             -0.0922261, 1e-5));
}

TEST(BaseRecordSiteFittingEmptyTest, NoSampleNoFit)
{
    CAnnualMaxima empty;
    const ParameterSet p = empty.FitDistribution(kDistributionGL, kMethodLMOM, 0, 1.0f, false);
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.p1, 0.0);
    const std::vector<double> F = {0.5};
    EXPECT_TRUE(empty.CalcQuantiles(kDistributionGL, kMethodLMOM, 0, F, 1.0f, false).empty());
    EXPECT_TRUE(empty.CalcScaledQuantiles(kDistributionGL, kMethodLMOM, 0, F, 3, 1.0f, false).empty());
}

TEST_F(BaseRecordSiteFittingTest, ScaledQuantiles)
{
    const std::vector<double> F = {0.5, 0.9, 0.99};
    // No probabilities, or a fit that fails: nothing.
    EXPECT_TRUE(m_record.CalcScaledQuantiles(kDistributionGEV, kMethodLMOM, 0, {}, 3, 1.0f, false).empty());
    EXPECT_TRUE(m_record.CalcScaledQuantiles(kDistributionKAP3, kMethodLMOM, 0, F, 3, 1.0f, false).empty());
    EXPECT_TRUE(m_record.CalcScaledQuantiles(kDistributionGLNFY, kMethodLMED, 0, F, 0, 1.0f, false).empty());
    // The fit of the flows divided by the scale: L-moment fits are linear in
    // the data, so the quantiles are those of the flows divided by the scale.
    const std::vector<double> flows = m_record.CalcScaledQuantiles(kDistributionGEV, kMethodLMOM, 0, F, 3, 1.0f, false);
    const std::vector<double> scaled =
        m_record.CalcScaledQuantiles(kDistributionGEV, kMethodLMOM, 0, F, 3, 100.0f, false);
    ASSERT_EQ(flows.size(), F.size());
    ASSERT_EQ(scaled.size(), F.size());
    for (std::size_t i = 0; i < F.size(); ++i)
        EXPECT_TRUE(NearRelative(scaled[i], flows[i] / 100.0, 1e-6));
    // An L-median fit under a standardised choice has median 1, whatever the
    // scale.
    for (float scale : {1.0f, 100.0f})
    {
        const std::vector<double> lmed =
            m_record.CalcScaledQuantiles(kDistributionGEV, kMethodLMED, 0, F, 0, scale, false);
        ASSERT_EQ(lmed.size(), F.size());
        EXPECT_NEAR(lmed[0], 1.0, 1e-6);
    }
}

TEST_F(BaseRecordSiteFittingTest, LMedianFollowsTheProjectsStandardisation)
{
    CDocTarnelQOV document;
    OpenProject open(document);
    // The GL median is its location. Standardised flows: median 1.
    document.SetSiteStandardisation(0);
    ParameterSet p = m_record.FitDistribution(kDistributionGL, kMethodLMED, 0, 1.0f, false);
    ASSERT_EQ(p.status, 0);
    EXPECT_NEAR(p.p1, 1.0, 1e-6);
    // Unstandardised flows take the station's QMED; a record without a
    // station has none, which is read as 1.
    document.SetSiteStandardisation(3);
    p = m_record.FitDistribution(kDistributionGL, kMethodLMED, 0, 1.0f, false);
    ASSERT_EQ(p.status, 0);
    EXPECT_NEAR(p.p1, 1.0, 1e-6);

    // The same values as a station's annual maxima: 30 years give the observed
    // QMED, the median of the values, (98.676 + 101.333) / 2 = 100.0045 by hand.
    CStation station;
    ASSERT_EQ(station.GetAnnualMaxima()->LoadTextFile(fitting_test::kSampleStationAm), 0);
    p = station.GetAnnualMaxima()->FitDistribution(kDistributionGL, kMethodLMED, 0, 1.0f, false);
    ASSERT_EQ(p.status, 0);
    EXPECT_NEAR(p.p1, 100.0045, 1e-4);
    document.SetSiteStandardisation(1);
    p = station.GetAnnualMaxima()->FitDistribution(kDistributionGL, kMethodLMED, 0, 100.0045f, false);
    ASSERT_EQ(p.status, 0);
    EXPECT_NEAR(p.p1, 1.0, 1e-6);
}

}  // namespace
