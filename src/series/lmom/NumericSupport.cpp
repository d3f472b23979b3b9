/*
 * Turns raw L-moments into the library's LMoments result: LMomentsFromScaledWeights builds l2..l5
 * from scaled weights through the shifted Legendre coefficients and passes them, with l1, to
 * FinishLMoments, which forms the ratios and rejects l2 <= 0 or non-finite values.
 */
#include "series/lmom/NumericSupport.h"

namespace lmom::detail {

Status FinishLMoments(double l1, const double lam[kMaxOrder], LMoments& out)
{
    // Cleared first, so each failure return leaves out all zeros.
    out = LMoments{};
    const double l2 = lam[1];
    if (!AllFinite(l1, l2, lam[2], lam[3], lam[4]) || !(l2 > 0.0))
        return Status::InvalidParameters;
    const LMoments result{l1, l2, lam[2] / l2, lam[3] / l2, lam[4] / l2};
    if (!AllFinite(result.t3, result.t4, result.t5))
        return Status::InvalidParameters;
    out = result;
    return Status::Ok;
}

Status LMomentsFromScaledWeights(double xi, double alpha, const double d[kMaxOrder],
                                 LMoments& out)
{
    double lam[kMaxOrder] = {};
    // lam[0] stays unused, since l1 is passed to FinishLMoments on its own.
    for (int r = 1; r < kMaxOrder; ++r) {
        double sum = 0.0;
        for (int j = 0; j <= r; ++j)
            sum += kShiftedLegendre[r][j] * d[j] / (j + 1);
        // For r = 1 the sum is -d[0] + 2 d[1] / 2 = d[1] - d[0], so l2 = alpha (d[0] - d[1]).
        lam[r] = -alpha * sum;
    }
    return FinishLMoments(xi - alpha * d[0], lam, out);
}

}  // namespace lmom::detail
