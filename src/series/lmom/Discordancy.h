#pragma once

#include <span>

namespace lmom {

// Values per site row of a regional analysis: l1 (mean), L-CV (t = l2/l1),
// t3, t4, t5, in that order.
inline constexpr int kSiteRowSize = 5;

// Outcome of the discordancy measure.
enum class DiscordancyStatus : int {
    Ok = 0,
    NoSites = 1,         // no site rows given
    InvalidInput = 2,    // row array not kSiteRowSize per site, or a non-finite ratio
    SingularMatrix = 3   // the sum-of-squares matrix cannot be inverted
};

// Discordancy measure D_i of each site of a region.
//
// Inputs:  siteRows, kSiteRowSize doubles per site (l1, L-CV, t3, t4, t5);
//          only L-CV, t3 and t4 enter the measure.
// Outputs: d, one value per site (d.size() is the number of sites N).
//
// Method (Hosking & Wallis, 1997, "Regional Frequency Analysis", eq. 3.3):
//   u_i = (L-CV_i, t3_i, t4_i), u_bar the unweighted mean of the u_i,
//   A = sum_i (u_i - u_bar)(u_i - u_bar)^T,
//   D_i = (N / 3) (u_i - u_bar)^T A^-1 (u_i - u_bar),
// so that the D_i always sum to N. For N <= 3 the measure is not
// informative and every D_i is 1.
//
// Statuses: NoSites for an empty d; InvalidInput when siteRows does not hold
// exactly kSiteRowSize values per site or an L-moment ratio is not finite;
// SingularMatrix when A is singular (e.g. one ratio equal at every site).
// On any status other than Ok every D_i is 0.
DiscordancyStatus Discordancy(std::span<const double> siteRows, std::span<double> d);

}  // namespace lmom
