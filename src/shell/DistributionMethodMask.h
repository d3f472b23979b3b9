#pragma once

// The fitting methods offered per distribution code 0 to 7: a bit set each
// (bit 0 the L-moment method; for P3 also the skewness corrections), filled
// when the application object is made and read by the distribution-selection
// dialogs.

#include <array>

inline constexpr int kDistributionCodeCount = 8;

extern std::array<int, kDistributionCodeCount> g_DistributionMethodMask;

// Fills the table from the methods the fitting-selection dialogs offer.
void FillDistributionMethodMask();
