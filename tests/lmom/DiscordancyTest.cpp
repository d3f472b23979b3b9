/*
 * Exercises lmom::Discordancy, which reads a flat vector of five values per site (l1, L-CV, t3,
 * t4, t5, the layout CascadesRows produces), writes one D_i per site into a caller-sized vector
 * and returns a DiscordancyStatus. The tests cover the published North Cascades values, the
 * four-site case where every D_i is 1, regions of three or fewer sites, and failure statuses,
 * which must still overwrite every output entry with zero.
 */
#include "series/lmom/Discordancy.h"

#include "lmom/CascadesRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace {

using lmom::Discordancy;
using lmom::DiscordancyStatus;

TEST(Discordancy, NorthCascadesSites)
{
    // Recomputed to three decimals from the published rows (the printed
    // values are 0.60, 1.02, 0.38, 0.23, 0.93, 2.63, 2.12, 0.45, 0.11, 1.61,
    // 2.08, 1.52, 0.31, 1.30, 1.58, 0.29, 1.04, 0.43, 0.38).
    const double expected[] = {0.597, 1.018, 0.379, 0.228, 0.931, 2.634, 2.120,
                               0.451, 0.111, 1.615, 2.078, 1.521, 0.314, 1.297,
                               1.577, 0.285, 1.039, 0.428, 0.376};
    const std::vector<double> rows = lmomtest::CascadesRows();
    // The caller sizes the output to the number of sites, and that length must agree with the
    // number of rows, as the 18-site failure case below shows.
    std::vector<double> d(lmomtest::kCascades.size());
    ASSERT_EQ(Discordancy(rows, d), DiscordancyStatus::Ok);
    for (std::size_t i = 0; i < d.size(); ++i)
        EXPECT_NEAR(d[i], expected[i], 0.001) << "site " << i + 1;
    // The D_i always sum to the number of sites: sum (u_i' A^-1 u_i) = trace(I_3) = 3.
    EXPECT_NEAR(std::accumulate(d.begin(), d.end(), 0.0), 19.0, 1e-10);
}

TEST(Discordancy, FourSitesAreEachOne)
{
    // With N = 4 the centred points span the three dimensions as a simplex,
    // whose leverages u_i' A^-1 u_i all equal (N - 1)/N; D_i = (N/3)(3/4) = 1.
    const std::vector<double> rows = {
        10.0, 0.20, 0.10, 0.15, 0.0,  //
        12.0, 0.25, 0.05, 0.20, 0.0,  //
        9.0,  0.18, 0.22, 0.12, 0.0,  //
        11.0, 0.30, 0.15, 0.25, 0.0,
    };
    std::vector<double> d(4);
    ASSERT_EQ(Discordancy(rows, d), DiscordancyStatus::Ok);
    for (double di : d)
        EXPECT_NEAR(di, 1.0, 1e-12);
}

TEST(Discordancy, ThreeOrFewerSitesAreOne)
{
    for (std::size_t n = 1; n <= 3; ++n) {
        std::vector<double> rows;
        for (std::size_t i = 0; i < n; ++i)
            rows.insert(rows.end(), {1.0, 0.1 + 0.01 * i, 0.05 * i, 0.12, 0.0});
        // Pre-filling with -1 makes any entry that the function leaves unwritten fail the exact
        // comparison with 1.
        std::vector<double> d(n, -1.0);
        ASSERT_EQ(Discordancy(rows, d), DiscordancyStatus::Ok) << n << " sites";
        for (double di : d)
            EXPECT_EQ(di, 1.0) << n << " sites";
    }
}

TEST(Discordancy, FailuresLeaveZeros)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> cascades = lmomtest::CascadesRows();
    // Setting t3 (offset 2 in each row) to one value at every site gives that coordinate zero
    // spread, so the matrix built from the centred rows cannot be inverted.
    std::vector<double> equalT3 = cascades;
    for (std::size_t i = 0; i < lmomtest::kCascades.size(); ++i)
        equalT3[i * lmom::kSiteRowSize + 2] = 0.05;  // one ratio the same everywhere
    std::vector<double> withNaN = cascades;
    withNaN[3 * lmom::kSiteRowSize + 3] = kNaN;

    struct Case {
        const char* name;
        std::vector<double> rows;
        std::size_t sites;
        DiscordancyStatus status;
    };
    // The 18-site case passes all 19 rows but an 18-entry output, so the row count no longer
    // matches the site count.
    const Case cases[] = {
        {"singular matrix", equalT3, 19, DiscordancyStatus::SingularMatrix},
        {"non-finite t4", withNaN, 19, DiscordancyStatus::InvalidInput},
        {"rows do not match sites", cascades, 18, DiscordancyStatus::InvalidInput},
        {"no sites", {}, 0, DiscordancyStatus::NoSites},
    };
    for (const Case& c : cases) {
        std::vector<double> d(c.sites, -1.0);
        EXPECT_EQ(Discordancy(c.rows, d), c.status) << c.name;
        for (double di : d)
            EXPECT_EQ(di, 0.0) << c.name;
    }
}

}  // namespace
