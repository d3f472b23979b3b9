/*
 * Converts return periods to positions on the logistic and Gumbel reduced-variate scales; the
 * clamped form first raises small periods.
 */
#include "series/ReducedVariate.h"

#include <cmath>

double NonExceedanceFromReturnPeriod(double returnPeriod)
{
    return 1.0 - 1.0 / returnPeriod;
}

double CalcReducedVariate(double returnPeriod, int scale)
{
    switch (scale)
    {
    case kReducedVariateLogistic:
        return std::log(returnPeriod - 1.0);
    case kReducedVariateGumbel:
        return -std::log(-std::log(NonExceedanceFromReturnPeriod(returnPeriod)));
    default:
        return 0.0;
    }
}

double CalcReducedVariateClamped(int returnPeriod, int scale)
{
    double t = returnPeriod;
    // T = 1 or less, for example 0, becomes 1.00001, so ln(T - 1) and the Gumbel logs stay finite.
    if (t <= kMinimumReturnPeriod)
        t = kMinimumReturnPeriod;
    return CalcReducedVariate(t, scale);
}
