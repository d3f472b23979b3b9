#include "series/lmom/Discordancy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace lmom {

namespace {

// Ratios of a site row that the measure uses: L-CV, t3, t4.
constexpr int kRatioCount = 3;
constexpr int kFirstRatio = 1;

// Regions of this many sites or fewer get D_i = 1 (the matrix has at most
// two independent directions).
constexpr std::size_t kMinSitesForMeasure = 4;

// A is taken as singular when the root-mean-square deviation of a ratio from
// its mean is below kMinRatioSpread (the ratio is the same at every site up
// to rounding), or when the determinant of the matching correlation matrix,
// det(A) / (A11 A22 A33), which lies in [0, 1], is below kSingularCorrelationDet.
constexpr double kMinRatioSpread = 1e-10;
constexpr double kSingularCorrelationDet = 1e-12;

using Vec3 = std::array<double, kRatioCount>;
using Mat3 = std::array<Vec3, kRatioCount>;

}  // namespace

DiscordancyStatus Discordancy(std::span<const double> siteRows, std::span<double> d)
{
    std::fill(d.begin(), d.end(), 0.0);
    const std::size_t n = d.size();
    if (n == 0)
        return DiscordancyStatus::NoSites;
    if (siteRows.size() != n * kSiteRowSize)
        return DiscordancyStatus::InvalidInput;

    auto ratio = [&](std::size_t site, int j) {
        return siteRows[site * kSiteRowSize + kFirstRatio + j];
    };
    Vec3 mean{};
    for (std::size_t i = 0; i < n; ++i) {
        for (int j = 0; j < kRatioCount; ++j) {
            if (!std::isfinite(ratio(i, j)))
                return DiscordancyStatus::InvalidInput;
            mean[j] += ratio(i, j);
        }
    }
    if (n < kMinSitesForMeasure) {
        std::fill(d.begin(), d.end(), 1.0);
        return DiscordancyStatus::Ok;
    }
    for (double& m : mean)
        m /= static_cast<double>(n);

    Mat3 a{};
    for (std::size_t i = 0; i < n; ++i) {
        for (int j = 0; j < kRatioCount; ++j) {
            for (int k = 0; k < kRatioCount; ++k)
                a[j][k] += (ratio(i, j) - mean[j]) * (ratio(i, k) - mean[k]);
        }
    }

    // Inverse of the symmetric matrix through its cofactors.
    Mat3 cof{};
    cof[0][0] = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    cof[0][1] = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    cof[0][2] = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    cof[1][1] = a[0][0] * a[2][2] - a[0][2] * a[2][0];
    cof[1][2] = a[0][2] * a[1][0] - a[0][0] * a[1][2];
    cof[2][2] = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    cof[1][0] = cof[0][1];
    cof[2][0] = cof[0][2];
    cof[2][1] = cof[1][2];
    const double det = a[0][0] * cof[0][0] + a[0][1] * cof[0][1] + a[0][2] * cof[0][2];
    const double minSumOfSquares = static_cast<double>(n) * kMinRatioSpread * kMinRatioSpread;
    for (int j = 0; j < kRatioCount; ++j) {
        if (!(a[j][j] > minSumOfSquares))
            return DiscordancyStatus::SingularMatrix;
    }
    const double diagProduct = a[0][0] * a[1][1] * a[2][2];
    if (!(det > kSingularCorrelationDet * diagProduct))
        return DiscordancyStatus::SingularMatrix;

    const double factor = static_cast<double>(n) / kRatioCount;
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 u{};
        for (int j = 0; j < kRatioCount; ++j)
            u[j] = ratio(i, j) - mean[j];
        double q = 0.0;
        for (int j = 0; j < kRatioCount; ++j) {
            for (int k = 0; k < kRatioCount; ++k)
                q += u[j] * cof[j][k] * u[k];
        }
        d[i] = factor * q / det;
    }
    return DiscordancyStatus::Ok;
}

}  // namespace lmom
