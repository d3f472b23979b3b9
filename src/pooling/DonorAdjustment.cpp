/*
 * Validates the inputs, builds rho for the site-donor and donor-donor distances, solves A a = b in
 * place with LAPACK dgesv, and combines the weights with the donors' log errors into the adjusted
 * QMED and its FSE; any failure returns the default result, with QMED and FSE at -9999.
 */
#include "pooling/DonorAdjustment.h"

#include <algorithm>
#include <cmath>

#include <lapacke.h>

namespace
{

constexpr int kMethodYear2008 = 2008;
constexpr int kMethodYear2025 = 2025;

// Coefficients of the correlation of the descriptor equations' errors:
// rho(d) = c1 exp(-k1 d) + c2 exp(-k2 d).
struct CorrelationModel
{
    double c1, k1, c2, k2;
};
constexpr CorrelationModel kCorrelation2008{0.4598, 0.02, 0.5402, 0.4785};
constexpr CorrelationModel kCorrelation2025{0.4814, 0.0333, 0.5186, 0.461};

constexpr double kVariance2008 = 0.1286;
constexpr double kVariance2025 = 0.12825161;

// False for NaN and infinities as well as for zero and negatives, so one test covers every
// unusable QMED.
bool IsPositive(double value)
{
    return std::isfinite(value) && value > 0.0;
}

}  // namespace

double CalcDonorCorrelation(int methodYear, double distanceKm)
{
    const CorrelationModel* model = nullptr;
    if (methodYear == kMethodYear2008)
        model = &kCorrelation2008;
    else if (methodYear == kMethodYear2025)
        model = &kCorrelation2025;
    else
        return kDonorQmedFailure;
    return model->c1 * std::exp(-model->k1 * distanceKm) + model->c2 * std::exp(-model->k2 * distanceKm);
}

double GetDonorModelVariance(int methodYear)
{
    return methodYear == kMethodYear2008 ? kVariance2008 : kVariance2025;
}

DonorQmedResult CalcDonorAdjustedQmed(int methodYear, float siteDescriptorQmed,
                                      const std::vector<DonorQmedTerm>& donors,
                                      const std::vector<double>& betweenKm)
{
    DonorQmedResult result;
    const std::size_t n = donors.size();
    if (betweenKm.size() != n * n || !IsPositive(siteDescriptorQmed) ||
        CalcDonorCorrelation(methodYear, 0.0) == kDonorQmedFailure)
        return result;
    for (const DonorQmedTerm& donor : donors)
    {
        if (!IsPositive(donor.observedQmed) || !IsPositive(donor.descriptorQmed))
            return result;
    }

    // b_i = rho(d_i); A_ij = rho(d_ij). dgesv overwrites b with the weights.
    std::vector<double> rho(n);
    std::vector<double> weights(n);
    std::vector<double> matrix(n * n);
    for (std::size_t i = 0; i < n; ++i)
    {
        rho[i] = CalcDonorCorrelation(methodYear, donors[i].distanceKm);
        weights[i] = rho[i];
        for (std::size_t j = 0; j < n; ++j)
            matrix[i * n + j] = CalcDonorCorrelation(methodYear, betweenKm[i * n + j]);
    }
    // With no donors dgesv is not called: both sums stay 0, so QMED is exp(ln QMEDcds) and FSE is
    // exp(sqrt(v)).
    if (n > 0)
    {
        std::vector<lapack_int> pivots(n);
        const auto order = static_cast<lapack_int>(n);
        // Row-major with one right-hand side: the matrix is overwritten by its LU factors and
        // weights by the solution; any nonzero info, a zero pivot or a bad argument, fails the
        // estimate.
        const lapack_int info =
            LAPACKE_dgesv(LAPACK_ROW_MAJOR, order, 1, matrix.data(), order, pivots.data(), weights.data(), 1);
        if (info != 0)
        {
            result.status = DonorQmedResult::kSingular;
            return result;
        }
    }

    double sum = 0.0;       // S: weighted log errors
    double explained = 0.0; // R
    for (std::size_t i = 0; i < n; ++i)
    {
        sum += weights[i] * (std::log(static_cast<double>(donors[i].observedQmed)) -
                             std::log(static_cast<double>(donors[i].descriptorQmed)));
        // Example (2008, one donor 10 km away, betweenKm {0}): rho = 0.381, A = [1], so a = 0.381,
        // R = 0.145 and FSE = exp(sqrt(0.1286 x 0.855)) = 1.39.
        explained += rho[i] * weights[i];
    }
    const float lnSite = std::log(siteDescriptorQmed);
    const double qmed = std::exp(static_cast<double>(lnSite) + sum);
    const double unexplained = std::max(0.0, 1.0 - explained);
    const double fse = std::exp(std::sqrt(GetDonorModelVariance(methodYear) * unexplained));
    if (!std::isfinite(qmed) || !std::isfinite(fse))
    {
        result.status = DonorQmedResult::kSingular;
        return result;
    }
    result.qmed = qmed;
    result.factorialStandardError = fse;
    result.weights = std::move(weights);
    result.status = DonorQmedResult::kSolved;
    return result;
}
