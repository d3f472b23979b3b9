/*
 * Works out the finite bound of a fitted distribution from its location, scale and shape. It gives
 * false with a bound of 0 for a code with no formula, a zero shape where the formula divides by
 * it, or a result that is not finite.
 */
#include "pooling/DistributionBound.h"

#include <cmath>

#include "series/FittingCodes.h"
#include "series/ParameterSet.h"

namespace
{

// The Pearson type III with skewness g is a gamma distribution shifted to
// start at mean - 2 sd / g.
constexpr double kPearsonBoundFactor = 2.0;

}  // namespace

bool GetDistributionBound(int code, double location, double scale, double shape, double& bound)
{
    bound = 0.0;
    double value = 0.0;
    switch (code)
    {
    case kDistributionGL:
    case kDistributionGEV:
    case kDistributionLN3:
    case kDistributionKAP3:
    case kDistributionGLNFY:
        if (shape == 0.0)
            return false;
        // For example, location 10, scale 2 and shape 0.5 give 10 + 2 / 0.5 = 14.
        value = location + scale / shape;
        break;
    case kDistributionGP:
        // A GP with a shape of zero or less takes the location itself as its bound.
        value = shape > 0.0 ? location + scale / shape : location;
        break;
    case kDistributionP3:
        if (shape == 0.0)
            return false;
        // For example, location 10, scale 2 and shape 0.5 give 10 - 2 × 2 / 0.5 = 2.
        value = location - kPearsonBoundFactor * scale / shape;
        break;
    default:
        return false;
    }
    // A tiny shape can make the ratio infinite, or NaN parameters can come in; either way the
    // bound stays 0.
    if (!std::isfinite(value))
        return false;
    bound = value;
    return true;
}

bool GetDistributionBound(int code, const ParameterSet& parameters, double& bound)
{
    // An unfitted set gives false without reading its parameters.
    if (!parameters.IsFitted())
    {
        bound = 0.0;
        return false;
    }
    return GetDistributionBound(code, parameters.p1, parameters.p2, parameters.p3, bound);
}
