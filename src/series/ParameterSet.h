#pragma once

// The result of every distribution fit: four parameters and a status.
//
// The parameters follow the conventions of the L-moment library
// (series/lmom/Distributions.h): location, scale and shape with shape k > 0
// bounding the distribution above; for the Pearson type III they are the
// mean, the standard deviation and the skewness. Passed by value.

#include <cstddef>
#include <span>

struct ParameterSet
{
    static constexpr int kFitted = 0;
    static constexpr int kNotFitted = 1;  // any status other than kFitted: no usable fit

    double p1 = 0.0;  // location (P3: mean)
    double p2 = 0.0;  // scale (P3: standard deviation)
    double p3 = 0.0;  // shape (P3: skewness; 0 for the Gumbel)
    double p4 = 0.0;  // second shape (KAP3 only; else 0)
    int status = kNotFitted;

    bool IsFitted() const { return status == kFitted; }

    // A fitted set of the first four of the values (a curve's location,
    // scale, shape and h); those missing are 0.
    static ParameterSet Fitted(std::span<const double> values)
    {
        ParameterSet set;
        double* const parameters[] = {&set.p1, &set.p2, &set.p3, &set.p4};
        for (std::size_t i = 0; i < 4 && i < values.size(); ++i)
            *parameters[i] = values[i];
        set.status = kFitted;
        return set;
    }
};
