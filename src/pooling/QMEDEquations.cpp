/*
 * Evaluates the QMED equations on plain numbers and interpolates QMED between ranked peaks over
 * threshold. One evaluator serves both descriptor generations, driven by a coefficient record; the
 * width, flow-duration and urban-factor equations are closed forms on named constants. For peaks,
 * GetPotQmedEntry fills a process-wide table with one entry per record length from BuildPotEntry.
 * BuildPotEntry walks generalised Pareto plotting probabilities up to the first at or above one
 * half. InterpolatePotQmed then blends the two bracketing peaks with that entry's weight, and the
 * table is rebuilt whenever the float-rounded dispersion differs from the one it was built with.
 */
#include "pooling/QMEDEquations.h"

#include <array>
#include <cmath>
#include <limits>

namespace
{

// The descriptor equations, QMED = t SAARBASE^(1000/SAAR) FARL^FARLEXP
// BFIBASE^(BFIHOST^2) with t = FACTOR AREA^AREAEXP, of each method year.
struct DescriptorEquation
{
    double factor;
    double areaExponent;
    double saarBase;
    double farlExponent;
    double bfihostBase;
};
constexpr DescriptorEquation kCds2008 = {8.3062, 0.851, 0.1536, 3.4451, 0.046};
constexpr DescriptorEquation kCds2025 = {6.8247, 0.8499, 0.178, 3.045, 0.0321};

// Channel-width equation.
constexpr double kWidthFactor = 2.527;
constexpr double kWidthExponent = 0.661;
constexpr double kWidthBfihostBase = 0.06;
constexpr double kWidthAreaExponent = 0.6028;
constexpr double kWidthFarlExponent = 2.181;
constexpr double kWidthSaarBase = 0.266;

// Flow-variability equation: the slope between the standard normal variates
// of the 10 % and 5 % exceedance flows, and its lower limit.
constexpr double kVariateQ10 = 1.28;
constexpr double kVariateQ5 = 1.645;
constexpr double kSlopeLowerLimit = -0.85;
constexpr double kFlowFactor = 1.762;
constexpr double kFlowQ5Exponent = 0.866;
constexpr double kFlowSlopeExponent = -0.775;
constexpr double kFlowDpsbarExponent = 0.265;
constexpr double kFlowBfiBase = 0.2388;

// Urban adjustment factor, 2008.
constexpr double kUaf2008FirstExponent = 1.25;
constexpr double kUaf2008SecondExponent = 1.33;
constexpr double kUaf2008RuralImperviousA = 69.366;
constexpr double kUaf2008RuralImperviousB = 65.686;

// Urban adjustment factor, 2025.
constexpr double kUaf2025ImperviousFactor = 0.3;
constexpr double kUaf2025UrbanImpervious = 70.0;
constexpr double kUaf2025RuralImperviousA = 67.0674;
constexpr double kUaf2025RuralImperviousB = 63.82;
constexpr double kUaf2025FirstExponent = 1.8838;
constexpr double kUaf2025SecondExponent = 3.52;

constexpr double kSaarScale = 1000.0;

// One descriptor equation; t and the result rounded to float.
float CalcQmedDescriptors(const DescriptorEquation& e, double area, int saar, double farl, double bfihost)
{
    // Only an area of exactly 0 is rejected; a SAAR of 0 makes 1000/SAAR infinite, and with both
    // SAAR bases below 1 the product becomes 0.
    if (area == 0.0)
        return kQmedDescriptorFailure;
    // t is rounded to float first, the remaining factors are applied in double, and the product is
    // rounded to float again on return.
    const float t = static_cast<float>(e.factor * std::pow(area, e.areaExponent));
    return static_cast<float>(t * std::pow(e.saarBase, kSaarScale / static_cast<double>(saar)) *
                              std::pow(farl, e.farlExponent) * std::pow(e.bfihostBase, bfihost * bfihost));
}

// Logistic transform ln(x / (1 - x)).
double Logit(double x)
{
    return std::log(x / (1.0 - x));
}

// Non-exceedance probability of the rank j out of a record of n years under
// the generalised Pareto model with dispersion d.
double PotPlottingProbability(int j, int n, double d)
{
    const double x = (j - 0.5) / n;
    const double shape = d - 1.0;
    if (shape == 0.0)
        return -std::expm1(-x);  // the exponential limit
    const double base = shape * x;
    // Only a negative shape (d < 1) lets base reach -1; for example d = 0.5 and x = 2 give base -1
    // and probability 1.
    if (base <= -1.0)
        return 1.0;  // at or beyond the upper bound of a bounded distribution
    // (1 + shape x)^(-1/shape) through log1p, exact near shape 0.
    return -std::expm1(-std::log1p(base) / shape);
}

PotQmedEntry BuildPotEntry(int n, double d)
{
    double a = 0.0;
    double b = 0.0;
    int c = n;
    // Up to n + 1 ranks are tried so that a record whose first n probabilities stay below one half
    // still gets a bracketing pair; a keeps the previous probability and stays 0 for the first
    // rank.
    for (int j = 1; j <= n + 1; ++j)
    {
        if (j > 1)
            a = b;
        b = PotPlottingProbability(j, n, d);
        if (b >= 0.5)
        {
            c = j;
            break;
        }
    }
    // With d = 1 and n = 1: F_1 = 1 - e^-0.5 = 0.3935 and F_2 = 1 - e^-1.5 = 0.7769 >= 0.5, so c =
    // 2, the rank index is 1 and the weight is 1.2477 / (1.2477 + 0.4326) = 0.7425.
    PotQmedEntry entry;
    entry.rankIndex = c - 1;
    if (b >= 1.0)
        entry.weight = 1.0f;  // L(b) is infinite: all weight on the higher peak
    else
    {
        // When the first rank already reaches one half, a is 0, Logit(a) is minus infinity and the
        // weight comes out 0.
        const double lb = Logit(b);
        entry.weight = static_cast<float>(lb / (lb - Logit(a)));
    }
    return entry;
}

struct PotTables
{
    // Set apart from dispersion so that an unbuilt table is not taken for one built with
    // dispersion 0.
    bool built = false;
    double dispersion = 0.0;
    std::array<PotQmedEntry, kPotMaxYears> entries{};
};

}  // namespace

float CalcQmedDescriptors2008(double area, int saar, double farl, double bfihost19)
{
    return CalcQmedDescriptors(kCds2008, area, saar, farl, bfihost19);
}

float CalcQmedDescriptors2025(double area, int saar9120, double farl2015, double bfihost19Scaled)
{
    return CalcQmedDescriptors(kCds2025, area, saar9120, farl2015, bfihost19Scaled);
}

float CalcQmedChannelWidth(double area, int saar, double farl, double bfihost19, float width)
{
    if (area == 0.0 || width == 0.0f)
        return kQmedDescriptorFailure;
    return static_cast<float>(kWidthFactor * std::pow(static_cast<double>(width), kWidthExponent) *
                              std::pow(kWidthBfihostBase, bfihost19 * bfihost19) *
                              std::pow(area, kWidthAreaExponent) * std::pow(farl, kWidthFarlExponent) *
                              std::pow(kWidthSaarBase, kSaarScale / static_cast<double>(saar)));
}

float CalcQmedFlowVariability(double dpsbar, float q5, float q10, float bfi)
{
    // The negated test also turns away NaN inputs; because q10 <= q5, the log difference is at
    // least 0 and the slope at most 0.
    if (!(q5 > 0.0f && q10 > 0.0f && bfi > 0.0f && bfi < 1.0f && q10 <= q5))
        return kQmedDataFailure;
    const float logDifference = std::log10(q5) - std::log10(q10);
    double slope = logDifference / (kVariateQ10 - kVariateQ5);
    // The limit keeps 1 + slope at 0.15 or more, so the negative power stays finite: q5 = 20 and
    // q10 = 5 give a slope of -1.649, which is raised to -0.85, while q5 = 10 and q10 = 5 give
    // -0.8247, which is kept.
    if (slope < kSlopeLowerLimit)
        slope = kSlopeLowerLimit;
    const double b = bfi;
    return static_cast<float>(kFlowFactor * std::pow(static_cast<double>(q5), kFlowQ5Exponent) *
                              std::pow(1.0 + slope, kFlowSlopeExponent) * std::pow(dpsbar, kFlowDpsbarExponent) *
                              std::pow(kFlowBfiBase, b * b));
}

float CalcUrbanAdjustmentFactor2008(double urban, double imperviousFactor, double percentImpervious,
                                    double bfihost19)
{
    // An urban value of 0 makes both powers 1, so that catchment gets a factor of exactly 1.
    const double fu = imperviousFactor * urban;
    const double ratio = percentImpervious / (kUaf2008RuralImperviousA - kUaf2008RuralImperviousB * bfihost19);
    return static_cast<float>(std::pow(1.0 + fu, kUaf2008FirstExponent) *
                              std::pow(1.0 + fu * (ratio - 1.0), kUaf2008SecondExponent));
}

double CalcUrbanAdjustmentFactor2025(double urbext, double bfihost19Scaled)
{
    // As in the 2008 form, urbext 0 gives exactly 1; this result is returned in double without
    // rounding to float.
    const double a = kUaf2025ImperviousFactor * urbext;
    const double ratio =
        kUaf2025UrbanImpervious / (kUaf2025RuralImperviousA - kUaf2025RuralImperviousB * bfihost19Scaled);
    return std::pow(1.0 + a, kUaf2025FirstExponent) * std::pow(1.0 + a * (ratio - 1.0), kUaf2025SecondExponent);
}

PotQmedEntry GetPotQmedEntry(int years, double dispersion)
{
    if (years < 1 || years > kPotMaxYears)
        return PotQmedEntry{-1, 0.0f};
    // One process-wide table set; the program computes on one thread.
    static PotTables tables;
    // Rounding to float before both use and comparison makes dispersions that round alike share
    // one table.
    const double d = static_cast<float>(dispersion);
    // Any change of dispersion rebuilds all twenty entries, so alternating between two dispersions
    // rebuilds on every call.
    if (!tables.built || tables.dispersion != d)
    {
        for (int n = 1; n <= kPotMaxYears; ++n)
            tables.entries[n - 1] = BuildPotEntry(n, d);
        tables.dispersion = d;
        tables.built = true;
    }
    return tables.entries[years - 1];
}

float InterpolatePotQmed(const float* descendingPeaks, int count, int years, double dispersion)
{
    const PotQmedEntry entry = GetPotQmedEntry(years, dispersion);
    const int k = entry.rankIndex;
    // k < 1 catches both the out-of-range entry (-1) and an entry with no higher peak; k > count -
    // 1 demands at least k + 1 peaks.
    if (k < 1 || k > count - 1 || descendingPeaks == nullptr || !std::isfinite(entry.weight))
        return kQmedDataFailure;
    const float w = entry.weight;
    const float upper = w * descendingPeaks[k - 1];
    // For w = 0.7425, k = 1 and peaks 100 and 80: 74.25 + 0.2575 x 80 = 94.85.
    return static_cast<float>(upper + (1.0 - w) * descendingPeaks[k]);
}
