/*
 * Copies GetOfferedMethods for codes 0 to 7 into the global table, replacing its zero start
 * values.
 */
#include "shell/DistributionMethodMask.h"

#include "series/FittingCodes.h"

std::array<int, kDistributionCodeCount> g_DistributionMethodMask{};

void FillDistributionMethodMask()
{
    for (int code = 0; code < kDistributionCodeCount; ++code)
        g_DistributionMethodMask[static_cast<std::size_t>(code)] = GetOfferedMethods(code);
}
