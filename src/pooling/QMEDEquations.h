#pragma once

// The QMED equations on plain numbers: from catchment descriptors (2008 and
// 2025 generations), with a bankfull channel width, with flow-duration
// statistics, the urban adjustment factors, and the interpolation of QMED
// between ranked peaks over threshold. CQMEDCalc reads a station's
// descriptors and series and calls these.
//
// Results that are displayed as QMED are single precision: the equations
// round their intermediate term t and their result to float, as the tables of
// the method were produced that way, and displayed values are compared at
// four to five significant figures.

// Failure results.
inline constexpr float kQmedDescriptorFailure = -9999.0f;  // descriptor equations: AREA 0, width 0, unknown year
inline constexpr float kQmedDataFailure = -9999.99f;       // POT and flow-variability estimates

// POT defaults: the dispersion of the generalised Pareto peaks model and the
// longest POT record (years) for which QMED is interpolated from peaks.
inline constexpr double kDefaultPotDispersion = 1.38;
inline constexpr int kPotMaxYears = 20;

// QMED from catchment descriptors, 2008 equation.
//   in:  area (km2), saar (SAAR6190, mm), farl, bfihost19
//   out: t = 8.3062 AREA^0.851 (float);
//        QMED = t 0.1536^(1000/SAAR) FARL^3.4451 0.046^(BFIHOST19^2) (float)
//   fail: -9999 when area is 0. SAAR 0 makes 1000/SAAR infinite and the
//         result 0 (no guard, as the method defines it).
float CalcQmedDescriptors2008(double area, int saar, double farl, double bfihost19);

// QMED from catchment descriptors, 2025 equation.
//   in:  area (km2), saar9120 (mm), farl2015, bfihost19Scaled
//   out: t = 6.8247 AREA^0.8499 (float);
//        QMED = t 0.178^(1000/SAAR9120) FARL2015^3.045 0.0321^(BFIHOST19scaled^2) (float)
//   fail: -9999 when area is 0; SAAR9120 0 gives 0.
float CalcQmedDescriptors2025(double area, int saar9120, double farl2015, double bfihost19Scaled);

// QMED from descriptors and the bankfull channel width (both method years).
//   out: 2.527 W^0.661 0.06^(BFIHOST19^2) AREA^0.6028 FARL^2.181 0.266^(1000/SAAR) (float)
//   fail: -9999 when area or width is 0.
float CalcQmedChannelWidth(double area, int saar, double farl, double bfihost19, float width);

// QMED from flow-duration statistics (both method years).
//   in:  dpsbar (descriptor), q5 and q10 (flows exceeded 5 % and 10 % of the
//        time), bfi (the user's base-flow index, not a descriptor)
//   out: s = (log10 Q5 - log10 Q10) / (1.28 - 1.645) (logs in float, division
//        in double), limited below at -0.85;
//        QMED = 1.762 Q5^0.866 (1 + s)^-0.775 DPSBAR^0.265 0.2388^(BFI^2) (float)
//   fail: -9999.99 unless q5 > 0, q10 > 0, 0 < bfi < 1 and q10 <= q5.
float CalcQmedFlowVariability(double dpsbar, float q5, float q10, float bfi);

// Urban adjustment factor, 2008 form.
//   in:  urban (URBAN), imperviousFactor f, percentImpervious p, bfihost19
//   out: (1 + f u)^1.25 (1 + f u (p / (69.366 - 65.686 BFIHOST19) - 1))^1.33 (float)
float CalcUrbanAdjustmentFactor2008(double urban, double imperviousFactor, double percentImpervious,
                                    double bfihost19);

// Urban adjustment factor, 2025 form, before any cap.
//   in:  urbext (URBEXT2015), bfihost19Scaled
//   out: with a = 0.3 x: (1 + a)^1.8838 (1 + a (70 / (67.0674 - 63.82 b) - 1))^3.52
double CalcUrbanAdjustmentFactor2025(double urbext, double bfihost19Scaled);

// The interpolation entry of a POT record length: the 0-based rank index
// (c - 1) of the lower of the two bracketing peaks and the weight of the
// higher one.
struct PotQmedEntry
{
    int rankIndex = 0;
    float weight = 0.0f;
};

// The interpolation entry for a record of `years` (1..20) under dispersion d
// (taken in single precision). For the ranks j = 1 .. n + 1,
//   F_j = 1 - (1 + (d - 1)(j - 0.5)/n)^(-1/(d - 1))
// (the generalised Pareto distribution of the peaks; 1 - exp(-(j - 0.5)/n)
// in the limit d = 1; 1 beyond the distribution's upper bound when d < 1);
// c is the first rank with F_c >= 0.5, or n when none reaches it; with b the
// last F computed and a the one before (0 for the first rank),
//   weight = L(b) / (L(b) - L(a)),  L(x) = ln(x / (1 - x)),
// which is 1 when b is 1. The tables of all twenty lengths are kept and
// rebuilt only when d changes. A length outside 1..20 gives rank index -1.
PotQmedEntry GetPotQmedEntry(int years, double dispersion);

// QMED from the POT peaks in descending order of flow:
//   QMED = w p[k - 1] + (1 - w) p[k]   (k the rank index, 0-based peaks;
//   w p[k - 1] in single precision, the sum rounded to single precision).
// fail: -9999.99 when years is outside 1..20, when fewer than k + 1 peaks are
//       given, or when the entry has no upper neighbour (k < 1) or a weight
//       that is not finite.
float InterpolatePotQmed(const float* descendingPeaks, int count, int years, double dispersion);
