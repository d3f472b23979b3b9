// Discordancy, heterogeneity and goodness of fit of a pooling group whose 19
// members carry the sample L-moments of Hosking & Wallis's North Cascades
// example (J. R. M. Hosking and J. R. Wallis, "Regional Frequency Analysis",
// Cambridge University Press, 1997, chapters 3 to 5), so that the group's
// results can be read against the published ones.

#include "pooling/PoolingGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "lmom/CascadesRegion.h"
#include "LMomentSeries.h"
#include "PoolingGroupTestSupport.h"
#include "pooling/GoodnessOfFitResult.h"
#include "pooling/HeterogeneityResult.h"
#include "series/lmom/Discordancy.h"

namespace
{

using lmoment_series::SampleWithLMoments;
using pooling_test::AddAnnualMaxima;
using pooling_test::CatchmentValues;
using pooling_test::MakeStation;
using pooling_test::ProjectScope;

class CascadesGroup : public ::testing::Test
{
protected:
    CascadesGroup()
    {
        site = MakeStation(1000);
        group.SetSubjectStation(site.get());
        for (const lmomtest::CascadesSite& s : lmomtest::kCascades)
        {
            CStation* station = AddMember({});
            const std::vector<float> flows = SampleWithLMoments(s.n, s.row[0], s.row[1], s.row[2], s.row[3], s.row[4]);
            EXPECT_EQ(static_cast<int>(flows.size()), s.n);
            AddAnnualMaxima(*station, flows);
        }
    }

    // A member further from the site than every member before it.
    CStation* AddMember(const std::vector<float>& flows)
    {
        CatchmentValues values;
        values.area = 100.0 * std::exp(0.01 * static_cast<double>(stations.size() + 1));
        stations.push_back(MakeStation(1001 + static_cast<std::uint32_t>(stations.size()), values));
        AddAnnualMaxima(*stations.back(), flows);
        group.AddStation(stations.back().get());
        return stations.back().get();
    }

    ProjectScope scope;
    std::unique_ptr<CStation> site;
    std::vector<std::unique_ptr<CStation>> stations;
    CPoolingGroup group;
};

// Published heterogeneity (observed V from the rows; simulated means and
// deviations as printed; H printed 0.62, -1.49, -2.37, with this generator
// and draw order 0.61654, -1.49150, -2.36750) and the kappa distribution the
// regions are simulated from (printed 0.9542, 0.1533, 0.1236, -0.2955).
TEST_F(CascadesGroup, HeterogeneityOfThePublishedExample)
{
    const std::unique_ptr<CHeterogeneityResult> r = group.GetHeterogeneity(false);
    ASSERT_NE(r, nullptr);
    const double kappa[] = {0.95416, 0.15327, 0.12359, -0.29549};
    const double vObserved[] = {0.010438, 0.033923, 0.040468};
    const double vMean[] = {0.0095, 0.0447, 0.0578};
    const double vSd[] = {0.0016, 0.0072, 0.0073};
    const double h[] = {0.61654, -1.49150, -2.36750};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(r->regional[static_cast<std::size_t>(i)], kappa[i], 2e-5) << i;
    for (std::size_t m = 0; m < 3; ++m)
    {
        EXPECT_NEAR(r->observed[m], vObserved[m], 2e-6) << m;
        EXPECT_NEAR(r->simulatedMean[m], vMean[m], 0.00005) << m;
        EXPECT_NEAR(r->simulatedSd[m], vSd[m], 0.00005) << m;
        EXPECT_NEAR(r->h[m], h[m], 0.01) << m;
    }
    EXPECT_EQ(r->simulations, 500);

    // The test ran on the members' own flows: record lengths and means as
    // published, not standardised.
    const CRegionalTestWorkspace& w = group.GetRegionalTests();
    ASSERT_EQ(w.siteCount, 19);
    ASSERT_EQ(w.siteRows.size(), 19u * 5u);
    for (std::size_t i = 0; i < 19; ++i)
    {
        EXPECT_EQ(w.recordLengths[i], lmomtest::kCascades[i].n);
        EXPECT_NEAR(w.siteRows[i * 5], lmomtest::kCascades[i].row[0], 1e-4);
    }
}

// Published Z of GLO, GEV, GNO (LN3), PE3 (P3), GPA with the exact t4 of the
// fitted candidates: 3.460, -2.912, -1.530, -1.573, -14.756 (printed 3.46,
// -2.94, -1.51, -1.60, -14.75 with approximations of t4).
TEST_F(CascadesGroup, GoodnessOfFitOfThePublishedExample)
{
    scope.document.SetHeterogeneitySimulations(500);
    const std::unique_ptr<CGoodnessOfFitResult> r = group.GetGoodnessOfFit(false);
    ASSERT_NE(r, nullptr);
    const double z[] = {3.460, -2.912, -1.530, -1.573, -14.756};
    const double tau4[] = {0.167313, 0.110998, 0.123212, 0.122831, 0.006313};
    for (std::size_t c = 0; c < 5; ++c)
    {
        EXPECT_NEAR(r->z[c], z[c], 0.005) << c;
        EXPECT_NEAR(r->tau4[c], tau4[c], 2e-6) << c;
    }
    EXPECT_TRUE(std::isfinite(r->z[CGoodnessOfFitResult::kKAP3]));
    EXPECT_EQ(r->simulations, 500u);
}

// A report shows both results of one run: the published H and Z, from the
// same simulated regions as the two separate calls.
TEST_F(CascadesGroup, OneRunGivesBothPublishedResults)
{
    const CPoolingGroup::RegionalResults r = group.GetRegionalResults(false);
    ASSERT_NE(r.heterogeneity, nullptr);
    ASSERT_NE(r.goodnessOfFit, nullptr);
    const double h[] = {0.61654, -1.49150, -2.36750};
    for (std::size_t m = 0; m < 3; ++m)
        EXPECT_NEAR(r.heterogeneity->h[m], h[m], 0.01) << m;
    const double z[] = {3.460, -2.912, -1.530, -1.573, -14.756};
    for (std::size_t c = 0; c < 5; ++c)
        EXPECT_NEAR(r.goodnessOfFit->z[c], z[c], 0.005) << c;

    const std::unique_ptr<CHeterogeneityResult> alone = group.GetHeterogeneity(false);
    const std::unique_ptr<CGoodnessOfFitResult> goodnessAlone = group.GetGoodnessOfFit(false);
    ASSERT_NE(alone, nullptr);
    ASSERT_NE(goodnessAlone, nullptr);
    EXPECT_EQ(r.heterogeneity->h, alone->h);
    EXPECT_EQ(r.goodnessOfFit->z, goodnessAlone->z);
}

// Discordancy recomputed to three decimals from the published rows.
TEST_F(CascadesGroup, DiscordancyOfThePublishedExample)
{
    int count = -1;
    const std::vector<double> d = group.CalcDiscordancy(count);
    const double published[] = {0.597, 1.018, 0.379, 0.228, 0.931, 2.634, 2.120, 0.451, 0.111, 1.615,
                                2.078, 1.521, 0.314, 1.297, 1.577, 0.285, 1.039, 0.428, 0.376};
    ASSERT_EQ(count, 19);
    ASSERT_EQ(d.size(), 19u);
    for (std::size_t i = 0; i < 19; ++i)
        EXPECT_NEAR(d[i], published[i], 0.001) << i;
}

TEST_F(CascadesGroup, ShortMemberLeftOutOfHeterogeneityButNotDiscordancy)
{
    // Four distinct values: no L-moments.
    AddMember({5.0f, 5.0f, 6.0f, 6.0f, 7.0f, 7.0f, 8.0f, 8.0f});

    ASSERT_EQ(group.CalcHeterogeneity(false), 1);
    const CRegionalTestWorkspace& w = group.GetRegionalTests();
    EXPECT_EQ(w.siteCount, 19);
    EXPECT_EQ(w.recordLengths.size(), 19u);
    EXPECT_NEAR(w.h[0], 0.61654, 0.01);

    // Discordancy: 20 values, the last from a row of zeros; the measure is
    // that of the published rows with a row of zeros appended.
    int count = 0;
    const std::vector<double> d = group.CalcDiscordancy(count);
    ASSERT_EQ(count, 20);
    std::vector<double> rows = lmomtest::CascadesRows();
    rows.insert(rows.end(), 5, 0.0);
    std::vector<double> expected(20);
    ASSERT_EQ(lmom::Discordancy(rows, expected), lmom::DiscordancyStatus::Ok);
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_NEAR(d[i], expected[i], 1e-4) << i;
}

TEST_F(CascadesGroup, NonFloodYearsFlagCountsFloodYears)
{
    // Median 22.5: the two values below 11.25 are non-flood years.
    AddMember({1.0f, 2.0f, 20.0f, 21.0f, 22.0f, 23.0f, 24.0f, 25.0f, 26.0f, 27.0f});
    ASSERT_EQ(group.CalcHeterogeneity(false), 1);
    EXPECT_EQ(group.GetRegionalTests().recordLengths.back(), 10);
    // A second call replaces the arrays of the first.
    ASSERT_EQ(group.CalcHeterogeneity(true), 1);
    const CRegionalTestWorkspace& w = group.GetRegionalTests();
    EXPECT_EQ(w.siteCount, 20);
    EXPECT_EQ(w.recordLengths.size(), 20u);
    EXPECT_EQ(w.siteRows.size(), 100u);
    EXPECT_EQ(w.discordancy.size(), 20u);
    EXPECT_EQ(w.recordLengths.back(), 8);
}

TEST_F(CascadesGroup, SimulationCountAndSeed)
{
    scope.document.SetHeterogeneitySimulations(100);
    const std::unique_ptr<CHeterogeneityResult> hundred = group.GetHeterogeneity(false);
    ASSERT_NE(hundred, nullptr);
    EXPECT_EQ(hundred->simulations, 100);
    EXPECT_EQ(group.GetRegionalTests().simulations, 100);

    // Another seed simulates other regions: the observed values stay.
    scope.document.SetHeterogeneitySimulations(500);
    group.SetHeterogeneitySeed(12345.0);
    const std::unique_ptr<CHeterogeneityResult> other = group.GetHeterogeneity(false);
    ASSERT_NE(other, nullptr);
    EXPECT_NEAR(other->observed[0], 0.010438, 2e-6);
    EXPECT_GT(std::fabs(other->h[0] - 0.61654), 1e-4);
}

TEST_F(CascadesGroup, FailureEmptiesTheWorkspace)
{
    ASSERT_EQ(group.CalcHeterogeneity(false), 1);
    // One member left: the test has no heterogeneity to measure.
    while (group.GetStationCount() > 1)
        group.RemoveStation(group.GetMemberAt(1));
    EXPECT_EQ(group.CalcHeterogeneity(false), 0);
    const CRegionalTestWorkspace& w = group.GetRegionalTests();
    EXPECT_EQ(w.siteCount, 0);
    EXPECT_TRUE(w.recordLengths.empty());
    EXPECT_TRUE(w.siteRows.empty());
    EXPECT_TRUE(w.discordancy.empty());
    EXPECT_EQ(group.GetHeterogeneity(false), nullptr);
    EXPECT_EQ(group.GetGoodnessOfFit(false), nullptr);
}

TEST(PoolingGroupRegionalTests, GroupWithoutMembers)
{
    ProjectScope scope;
    CPoolingGroup group;
    EXPECT_EQ(group.GetHeterogeneity(false), nullptr);
    EXPECT_EQ(group.GetGoodnessOfFit(true), nullptr);
    const CPoolingGroup::RegionalResults both = group.GetRegionalResults(false);
    EXPECT_EQ(both.heterogeneity, nullptr);
    EXPECT_EQ(both.goodnessOfFit, nullptr);
    int count = -1;
    EXPECT_TRUE(group.CalcDiscordancy(count).empty());
    EXPECT_EQ(count, 0);
}

}  // namespace
