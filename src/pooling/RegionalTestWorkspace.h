#pragma once

// What a pooling group keeps of its last regional heterogeneity and
// goodness-of-fit test: the inputs it gathered from its members (record
// lengths and L-moment rows of the members that yield L-moments, in member
// order) and the test's outputs. Filled by CPoolingGroup::CalcHeterogeneity;
// empty arrays mean "no result" (never run, or the last run failed). The
// result records of the views (CHeterogeneityResult, CGoodnessOfFitResult)
// are copied from here.

#include <array>
#include <vector>

class CRegionalTestWorkspace
{
public:
    // Values per member row: l1 (mean), L-CV, t3, t4, t5.
    static constexpr int kRowSize = 5;
    static constexpr int kMeasureCount = 3;    // heterogeneity measures V1, V2, V3
    static constexpr int kCandidateCount = 6;  // GL, GEV, LN3, P3, GP, KAP3
    static constexpr int kParameterPlaces = 5; // per candidate: location, scale, shape, h, 0

    // --- Inputs
    int siteCount = 0;                // members with L-moments
    std::vector<int> recordLengths;   // one per site
    std::vector<double> siteRows;     // kRowSize per site
    double a = 0.0;                   // plotting-position parameters of the
    double b = 0.0;                   //   simulated L-moments (0, 0: unbiased)
    int simulations = 0;              // simulated regions of the last run
    std::vector<double> probabilities;  // for quantiles of the fitted candidates (none)

    // --- Outputs
    std::array<double, kRowSize> regional{};  // 1, L-CV, t3, t4, t5 weighted by record length
    std::vector<double> discordancy;          // one per site
    std::array<double, kMeasureCount> vObserved{};
    std::array<double, kMeasureCount> vMean{};  // of the simulated regions
    std::array<double, kMeasureCount> vSd{};
    std::array<double, kMeasureCount> h{};      // heterogeneity measures H1, H2, H3
    std::array<double, kCandidateCount> z{};    // goodness of fit of each candidate
    std::array<double, kCandidateCount * kParameterPlaces> regionalParameters{};
    // The kappa distribution the regions were simulated from: location,
    // scale, shape k, second shape h.
    std::array<double, 4> kappa{};
    std::array<double, kCandidateCount> candidateTau4{};  // t4 of each fitted candidate
    double tau4Bias = 0.0;  // mean simulated regional t4 minus the observed one
    double tau4Sd = 0.0;    // standard deviation of the simulated regional t4

    // Frees the arrays and resets every result (the inputs a and b stay).
    void Clear()
    {
        const double keepA = a;
        const double keepB = b;
        *this = CRegionalTestWorkspace();
        a = keepA;
        b = keepB;
    }

    bool HasResults() const { return siteCount > 0 && !siteRows.empty(); }
};
