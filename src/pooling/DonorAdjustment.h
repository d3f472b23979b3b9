#pragma once

// Donor adjustment of a descriptor-based QMED on plain numbers. Each donor's
// ratio of observed to descriptor-based QMED says how far the descriptor
// equation errs near the site; the log errors are transferred to the site
// with weights a from the generalised least-squares system
//     A a = b,   A_ij = rho(d_ij),  b_i = rho(d_i),
// where d_i is the distance from the site to donor i and d_ij the distance
// between donors i and j (km), and rho the correlation of the equation's
// errors at two catchments that far apart:
//     2008: rho(d) = 0.4598 exp(-0.02 d) + 0.5402 exp(-0.4785 d)
//     2025: rho(d) = 0.4814 exp(-0.0333 d) + 0.5186 exp(-0.461 d)
// Then
//     QMED = exp(ln QMEDcds(site) + sum a_i (ln QMEDobs_i - ln QMEDcds_i))
//     FSE  = exp(sqrt(v (1 - sum rho_i a_i))),  v = 0.1286 (2008),
//            0.12825161 (2025): the factorial standard error.
// CQMEDCalc::CalcDonorQMED gathers the numbers from the stations.

#include <vector>

// Failure result of the donor estimates (the subsystem's sentinel).
inline constexpr double kDonorQmedFailure = -9999.0;

// rho(d) of the method year (d in km); -9999 for a year other than 2008 and
// 2025. rho(0) = 1.
double CalcDonorCorrelation(int methodYear, double distanceKm);

// Variance v of the descriptor equation's log error: 0.1286 for 2008, else
// 0.12825161.
double GetDonorModelVariance(int methodYear);

// One donor's inputs.
struct DonorQmedTerm
{
    double distanceKm = 0.0;      // from the site
    float observedQmed = 0.0f;    // QMEDobs, possibly de-urbanised
    float descriptorQmed = 0.0f;  // QMEDcds of the donor
};

struct DonorQmedResult
{
    static constexpr int kSolved = 0;
    static constexpr int kSingular = 1;      // the weights system could not be solved
    static constexpr int kInvalidInput = 2;  // a QMED that is not positive, or a bad matrix size

    double qmed = kDonorQmedFailure;
    double factorialStandardError = kDonorQmedFailure;
    int status = kInvalidInput;
    std::vector<double> weights;
};

// The donor-adjusted QMED.
//   in:  methodYear; siteDescriptorQmed (its logarithm is taken in single
//        precision); donors; betweenKm, n x n row-major distances between the
//        donors (km; the caller replaces 0 between two different donors by a
//        small positive distance)
//   out: the result with status kSolved; with no donors QMED is the site's
//        descriptor QMED and FSE exp(sqrt(v)). 1 - R is taken as 0 when
//        rounding makes it negative.
//   fail: kSingular when the LAPACK solver (dgesv) reports a singular or
//        failed system or a result that is not finite; kInvalidInput when a
//        QMED is not positive and finite, the matrix size does not match or
//        the method year has no correlation model. QMED and FSE are then -9999.
DonorQmedResult CalcDonorAdjustedQmed(int methodYear, float siteDescriptorQmed,
                                      const std::vector<DonorQmedTerm>& donors,
                                      const std::vector<double>& betweenKm);
