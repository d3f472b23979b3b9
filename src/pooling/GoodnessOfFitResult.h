#pragma once

// The goodness of fit of the candidate distributions of a pooling group as
// the views and reports show it (CPoolingGroup::GetGoodnessOfFit):
// Z = (t4 of the fitted candidate - regional t4 + bias) / sigma4 for each
// candidate; a fit is usually accepted when |Z| <= 1.64. A result made with
// the non-flood-years flag gives the "GL NFY" value at entry kGL.

#include <array>

class CGoodnessOfFitResult
{
public:
    // Entries of the per-candidate arrays.
    static constexpr int kGL = 0;
    static constexpr int kGEV = 1;
    static constexpr int kLN3 = 2;
    static constexpr int kP3 = 3;
    static constexpr int kGP = 4;
    static constexpr int kKAP3 = 5;
    static constexpr int kCandidateCount = 6;

    std::array<double, kCandidateCount> z{};
    // L-kurtosis t4 of each candidate fitted to the regional L-CV and
    // L-skewness, and sigma4, the standard deviation of the simulated
    // regional t4.
    std::array<double, kCandidateCount> tau4{};
    double tau4Sd = 0.0;
    // The project's number of simulated regions the test ran with.
    unsigned simulations = 0;
};
