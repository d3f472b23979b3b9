#pragma once

// Reference sample and comparison helper of the fit tests.
//
// The 30 annual maxima of the synthetic sample station 99001
// (samples/station-99001/99001.AM, water years 1978-2009 without 1990 and
// 1991), in file order. They are the quantiles of a generalised logistic
// distribution (100, 20, -0.1) at the Gringorten plotting positions of n = 30,
// rounded to three decimals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace lmomtest {

inline std::vector<float> StationSampleValues()
{
    return {119.355f, 72.391f, 101.333f, 197.359f, 79.287f, 167.481f, 85.257f, 34.517f,
            96.042f,  82.353f, 153.649f, 123.106f, 144.516f, 98.676f, 127.278f, 132.031f,
            112.716f, 75.996f, 104.038f, 137.624f, 109.697f, 90.752f, 63.588f, 106.816f,
            57.698f,  49.543f, 115.917f, 93.409f, 68.333f, 88.044f};
}

// The same values sorted descending, as the fitting routine hands them to the fits.
inline std::vector<float> StationSampleDescending()
{
    std::vector<float> x = StationSampleValues();
    std::sort(x.begin(), x.end(), std::greater<float>());
    return x;
}

// The sample reflected about 200 (200 - x): the same spread, negative skewness.
inline std::vector<float> StationSampleReflected()
{
    std::vector<float> x = StationSampleDescending();
    for (float& v : x)
        v = 200.0f - v;
    std::sort(x.begin(), x.end(), std::greater<float>());
    return x;
}

// |actual - expected| within rel * |expected|.
inline ::testing::AssertionResult NearRelative(double actual, double expected, double rel)
{
    if (std::fabs(actual - expected) <= rel * std::fabs(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " differs from " << expected << " by more than "
                                         << rel << " relative";
}

} // namespace lmomtest
