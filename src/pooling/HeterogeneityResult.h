#pragma once

// The heterogeneity of a pooling group as the views and reports show it
// (CPoolingGroup::GetHeterogeneity): the kappa distribution the regions were
// simulated from, and for each of the three measures (1 the dispersion of
// L-CV, 2 the L-CV/L-skewness distance, 3 the L-skewness/L-kurtosis
// distance) the observed value, the mean and standard deviation of the
// simulated values and H = (observed - mean) / standard deviation.

#include <array>

class CHeterogeneityResult
{
public:
    static constexpr int kMeasureCount = 3;

    // Location, scale, shape k and second shape h of the regional kappa.
    std::array<double, 4> regional{};
    std::array<double, kMeasureCount> observed{};
    std::array<double, kMeasureCount> simulatedMean{};
    std::array<double, kMeasureCount> simulatedSd{};
    std::array<double, kMeasureCount> h{};
    // The project's number of simulated regions the test ran with.
    int simulations = 0;
};
