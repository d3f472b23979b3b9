/*
 * Maps each distribution code to a pair of lmom point functions and evaluates one of them over an
 * input array inside GuardedCall. A floating-point fault at any point therefore gives NaN-filled
 * storage or an empty vector, never a partial result. CalcQuantiles and CalcCdf share Evaluate,
 * and CalcQuantilesInto writes into the caller's storage. The single-value helpers build
 * one-element spans on top of CalcQuantilesInto.
 */
#include "series/Quantiles.h"

#include "series/FittingCodes.h"
#include "series/FloatGuard.h"
#include "series/ReducedVariate.h"
#include "series/lmom/Distributions.h"

#include <algorithm>
#include <array>
#include <limits>

namespace
{

using PointFunction = double (*)(const lmom::Parameters&, double);

// Evaluate picks quantile or cdf through a pointer to member, so one code path serves both.
struct Evaluators
{
    PointFunction quantile;
    PointFunction cdf;
};

// One entry per distribution code 0 to 7.
constexpr std::array<Evaluators, kDistributionCount> kEvaluators = {{
    {lmom::QuantileGlo, lmom::CdfGlo},         // GL
    {lmom::QuantileGumbel, lmom::CdfGumbel},   // G
    {lmom::QuantileGev, lmom::CdfGev},         // GEV
    {lmom::QuantileGno, lmom::CdfGno},         // LN3, in the generalised normal form
    {lmom::QuantilePe3, lmom::CdfPe3},         // P3
    {lmom::QuantileGpa, lmom::CdfGpa},         // GP
    {lmom::QuantileKappa4, lmom::CdfKappa4},   // KAP3, h = fourth parameter
    {lmom::QuantileGlo, lmom::CdfGlo},         // GL NFY
}};

lmom::Parameters ToLibrary(const ParameterSet& set)
{
    return lmom::Parameters{set.p1, set.p2, set.p3, set.p4};
}

// Evaluates the point function at every input point into out; false, with
// out filled with NaN, on a fault at any point.
bool EvaluateInto(PointFunction function, const ParameterSet& set, std::span<const double> in,
                  std::span<double> out)
{
    const lmom::Parameters p = ToLibrary(set);
    const bool ok = GuardedCall(
        [&] {
            for (std::size_t i = 0; i < in.size(); ++i)
                out[i] = CheckedValue(function(p, in[i]));
            return true;
        },
        false);
    // Points evaluated before the fault are overwritten too.
    if (!ok)
        std::fill_n(out.begin(), in.size(), std::numeric_limits<double>::quiet_NaN());
    return ok;
}

std::vector<double> Evaluate(int code, PointFunction Evaluators::*which, const ParameterSet& set,
                             std::span<const double> in)
{
    // Checked before anything is allocated, because code indexes kEvaluators, which holds
    // kDistributionCount entries.
    if (in.data() == nullptr || code < 0 || code >= kDistributionCount)
        return {};
    std::vector<double> out(in.size());
    if (!EvaluateInto(kEvaluators[static_cast<std::size_t>(code)].*which, set, in, out))
        return {};
    return out;
}

}  // namespace

std::vector<double> CalcQuantiles(int code, const ParameterSet& parameters, std::span<const double> F)
{
    return Evaluate(code, &Evaluators::quantile, parameters, F);
}

std::vector<double> CalcCdf(int code, const ParameterSet& parameters, std::span<const double> x)
{
    return Evaluate(code, &Evaluators::cdf, parameters, x);
}

bool CalcQuantilesInto(int code, const ParameterSet& parameters, std::span<const double> F,
                       std::span<double> out)
{
    // Storage that is too small returns false without writing to out, unlike the checks below,
    // which fill it with NaN.
    if (out.size() < F.size())
        return false;
    if (F.data() == nullptr || code < 0 || code >= kDistributionCount)
    {
        std::fill_n(out.begin(), F.size(), std::numeric_limits<double>::quiet_NaN());
        return false;
    }
    return EvaluateInto(kEvaluators[static_cast<std::size_t>(code)].quantile, parameters, F, out);
}

double GetQuantileForReturnPeriod(int code, const ParameterSet& parameters, double returnPeriod)
{
    const double F = NonExceedanceFromReturnPeriod(returnPeriod);
    double quantile = 0.0;
    // One-element spans over F and quantile let the array path serve a single point with no
    // allocation. Any failure becomes NaN.
    if (!CalcQuantilesInto(code, parameters, std::span<const double>(&F, 1), std::span<double>(&quantile, 1)))
        return std::numeric_limits<double>::quiet_NaN();
    return quantile;
}

double GetQuantile(int code, const ParameterSet& parameters, int returnPeriod)
{
    // The int is widened, so GetQuantile and GetQuantileForReturnPeriod give the same value for
    // whole years.
    return GetQuantileForReturnPeriod(code, parameters, static_cast<double>(returnPeriod));
}
