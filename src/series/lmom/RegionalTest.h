#pragma once

#include "series/lmom/Discordancy.h"
#include "series/lmom/Distributions.h"
#include "series/lmom/Kappa4Fit.h"

#include <array>
#include <span>
#include <vector>

namespace lmom {

// The candidate distributions of the goodness-of-fit measure, in the order of
// every per-candidate array of RegionalTestResult.
inline constexpr int kCandidateCount = 6;
inline constexpr std::array<Distribution, kCandidateCount> kCandidates = {
    Distribution::GLO, Distribution::GEV, Distribution::GNO,
    Distribution::PE3, Distribution::GPA, Distribution::KAP3};

// Heterogeneity measures: 1 on the L-CV, 2 on (L-CV, t3), 3 on (t3, t4).
inline constexpr int kHeterogeneityMeasureCount = 3;

// Places per candidate in RegionalTestResult::candidateParameters:
// location, scale, shape, second shape, and one unused place (0).
inline constexpr int kCandidateParameterPlaces = 5;

// Least number of simulated regions (a standard deviation needs two).
inline constexpr int kMinSimulations = 2;

// Least record length of a site (the simulated t4 needs four values).
inline constexpr int kMinRecordLength = 4;

// Outcome of the regional test. Everything not listed under a status is
// still filled where it could be computed.
enum class RegionalTestStatus : int {
    Ok = 0,
    InvalidInput = 1,        // no sites, sizes that do not match, a record length
                             // below kMinRecordLength, a non-finite ratio, regional
                             // ratios no distribution can have, simulations below
                             // kMinSimulations, or an invalid plotting position
    InvalidSeed = 2,         // seed not a whole number in 1 .. 2^31 - 2
    SingleSite = 3,          // one site: no V statistics, H not available (NaN);
                             // Z and the fits are valid
    SimulationFailed = 4,    // a non-finite simulated value or a zero simulated
                             // standard deviation
    CandidateFitFailed = 5   // a candidate could not be fitted to the regional
                             // ratios: its parameters, t4 and Z are NaN
};

// Inputs of the regional test.
struct RegionalTestInput {
    std::span<const int> recordLengths;  // n_i, one per site
    std::span<const double> siteRows;    // kSiteRowSize per site: l1, L-CV, t3, t4, t5
    double a = 0.0;                      // plotting-position parameters of the simulated
    double b = 0.0;                      //   L-moments; a = b = 0: unbiased estimators
    double seed = 619145091.0;           // generator seed (LgmRandom)
    int simulations = 500;               // number of simulated regions
    std::span<const double> probabilities;  // non-exceedance probabilities for
                                            //   candidate quantiles (may be empty)
    int maxThreads = 0;  // worker threads for the simulation; 0 = one per core.
                         // The result does not depend on it.
};

struct RegionalTestResult {
    RegionalTestStatus status = RegionalTestStatus::InvalidInput;

    // Regional weighted averages (weights = record lengths): 1, L-CV, t3, t4, t5.
    std::array<double, kSiteRowSize> regional{};

    // The kappa distribution the regions are simulated from, fitted to the
    // regional ratios (location, scale, k, h); the generalised logistic
    // (h = -1) when the kappa fit fails, as kappaStatus then says.
    Parameters kappa{};
    Kappa4FitStatus kappaStatus = Kappa4FitStatus::InvalidLMoments;
    bool simulatedFromGlo = false;

    // Discordancy per site (see Discordancy()) and its status.
    std::vector<double> discordancy;
    DiscordancyStatus discordancyStatus = DiscordancyStatus::NoSites;

    // Heterogeneity: observed V, mean and standard deviation of the simulated
    // V (divisor simulations - 1), H = (observed - mean) / sd.
    std::array<double, kHeterogeneityMeasureCount> vObserved{};
    std::array<double, kHeterogeneityMeasureCount> vMean{};
    std::array<double, kHeterogeneityMeasureCount> vSd{};
    std::array<double, kHeterogeneityMeasureCount> h{};

    // Goodness of fit, per candidate in kCandidates order.
    std::array<Status, kCandidateCount> candidateStatus{};
    std::array<double, kCandidateCount * kCandidateParameterPlaces> candidateParameters{};
    std::array<double, kCandidateCount> candidateTau4{};  // t4 of the fitted candidate
    std::array<double, kCandidateCount> z{};
    double tau4Bias = 0.0;  // B4: mean of (simulated regional t4 - observed regional t4)
    double tau4Sd = 0.0;    // sigma4: sd of the simulated regional t4 (divisor sims - 1)

    // Quantiles of the fitted candidates at the given probabilities:
    // candidateQuantiles[c * probabilities.size() + p]; NaN where not defined.
    std::vector<double> candidateQuantiles;

    // Generator state after the last draw (continues the sequence).
    double nextSeed = 0.0;
};

// Regional heterogeneity and goodness-of-fit test with kappa simulation.
//
// Inputs: see RegionalTestInput. Output: RegionalTestResult.
//
// Method (Hosking & Wallis, 1997, "Regional Frequency Analysis", Cambridge
// University Press, chapters 3-5, and Hosking's regional test routine):
//  1. Regional ratios t, t3, t4, t5: averages of the site values weighted by
//     record length; discordancy D_i of each site.
//  2. A kappa distribution is fitted to (1, t, t3, t4) (FitKappa4); when that
//     fails, the generalised logistic fitted to (1, t, t3), taken as h = -1.
//  3. For each simulated region, each site, each of its n_i values, a
//     uniform is drawn (LgmRandom from `seed`, in that order), the draws are
//     transformed through the kappa quantile function and their sample
//     L-moments taken (a, b as given). Per region:
//       V1 = sqrt(sum n_i (t_i - t)^2 / sum n_i)
//       V2 = sum n_i sqrt((t_i - t)^2 + (t3_i - t3)^2) / sum n_i
//       V3 = sum n_i sqrt((t3_i - t3)^2 + (t4_i - t4)^2) / sum n_i
//     (t, t3, t4 the region's own weighted averages; the observed V use the
//     observed sites and regional ratios) and the region's average t4.
//  4. H_j = (V_j observed - mean V_j) / sd V_j.
//  5. Each candidate is fitted to (1, t, t3) (KAP3 with its fixed h), its
//     t4 found, and Z = (t4 candidate - t4 + B4) / sigma4.
// The simulated regions are divided among threads; each starts its generator
// by skip-ahead, so the result is the same as one thread's, bit for bit.
//
// Statuses as listed in RegionalTestStatus.
RegionalTestResult RegionalTest(const RegionalTestInput& input);

}  // namespace lmom
