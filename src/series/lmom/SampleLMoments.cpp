#include "series/lmom/SampleLMoments.h"

#include "series/lmom/NumericSupport.h"

#include <cmath>

namespace lmom {

namespace {

using detail::kMaxOrder;
using detail::kShiftedLegendre;

// Probability-weighted moments b_0..b_{nmom-1} of the ascending sample x
// (centred on c), unbiased form:
//   b_r = n^-1 sum_j x_(j) [(j-1)(j-2)..(j-r)] / [(n-1)(n-2)..(n-r)].
void UnbiasedWeightedMoments(const double* x, int n, int nmom, double c, double* b)
{
    for (int r = 0; r < nmom; ++r)
        b[r] = 0.0;
    for (int j = 1; j <= n; ++j) {
        const double v = x[j - 1] - c;
        double w = 1.0;
        b[0] += v;
        for (int r = 1; r < nmom; ++r) {
            w *= double(j - r) / double(n - r);
            b[r] += w * v;
        }
    }
    for (int r = 0; r < nmom; ++r)
        b[r] /= n;
}

// Plotting-position form: b_r = n^-1 sum_j p_j^r x_(j), p_j = (j + a) / (n + b).
void PlottingPositionWeightedMoments(const double* x, int n, int nmom, double a, double bb,
                                     double* b)
{
    for (int r = 0; r < nmom; ++r)
        b[r] = 0.0;
    for (int j = 1; j <= n; ++j) {
        const double p = (j + a) / (n + bb);
        double w = 1.0;
        for (int r = 0; r < nmom; ++r) {
            b[r] += w * x[j - 1];
            w *= p;
        }
    }
    for (int r = 0; r < nmom; ++r)
        b[r] /= n;
}

}  // namespace

Status SampleLMoments(const double* x, int n, double* xmom, int nmom, double a, double b)
{
    if (!xmom || nmom < 1 || nmom > kMaxSampleMoments)
        return Status::InvalidArgument;
    for (int r = 0; r < nmom; ++r)
        xmom[r] = 0.0;
    const bool unbiased = (a == 0.0 && b == 0.0);
    if (!x || n < nmom || n < 1 || (!unbiased && !(a > -1.0 && a < b)))
        return Status::InvalidArgument;

    double pwm[kMaxOrder] = {};
    // The unbiased L-moments above the first do not change with a shift of
    // the data: centre on the middle value to keep the sums well conditioned.
    const double centre = unbiased ? x[n / 2] : 0.0;
    if (unbiased)
        UnbiasedWeightedMoments(x, n, nmom, centre, pwm);
    else
        PlottingPositionWeightedMoments(x, n, nmom, a, b, pwm);

    double lam[kMaxOrder] = {};
    for (int r = 0; r < nmom; ++r) {
        double sum = 0.0;
        for (int j = 0; j <= r; ++j)
            sum += kShiftedLegendre[r][j] * pwm[j];
        lam[r] = sum;
    }
    lam[0] += centre;

    for (int r = 0; r < nmom; ++r) {
        if (!std::isfinite(lam[r]))
            return Status::InvalidLMoments;
    }
    xmom[0] = lam[0];
    if (nmom == 1)
        return Status::Ok;
    if (!(lam[1] > 0.0)) {
        xmom[0] = 0.0;
        return Status::InvalidLMoments;
    }
    xmom[1] = lam[1];
    for (int r = 2; r < nmom; ++r)
        xmom[r] = lam[r] / lam[1];
    return Status::Ok;
}

Status SampleLMoments(const double* x, int n, LMoments& out, int nmom)
{
    double xmom[kMaxSampleMoments] = {};
    const Status status = SampleLMoments(x, n, xmom, nmom);
    out = LMoments{xmom[0], xmom[1], xmom[2], xmom[3], xmom[4]};
    return status;
}

}  // namespace lmom
