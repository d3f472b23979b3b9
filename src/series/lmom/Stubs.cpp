// Temporary placeholders while the routines are written.
#include "series/lmom/SampleLMoments.h"

#include <limits>

namespace lmom {
// Each use defines Fit, Quantile, Cdf and LMoments for one name: the two that fill an output reset
// it to its default value and report Status::NotSupported, and the two evaluators return quiet NaN
// for any argument.
#define TARNEL_STUB(Name)                                                          \
    Status Fit##Name(const LMoments&, Parameters& o) { o = {}; return Status::NotSupported; } \
    double Quantile##Name(const Parameters&, double) { return std::numeric_limits<double>::quiet_NaN(); } \
    double Cdf##Name(const Parameters&, double) { return std::numeric_limits<double>::quiet_NaN(); } \
    Status LMoments##Name(const Parameters&, LMoments& o) { o = {}; return Status::NotSupported; }
TARNEL_STUB(Glo) TARNEL_STUB(Gumbel) TARNEL_STUB(Gev) TARNEL_STUB(Gno) TARNEL_STUB(Pe3)
TARNEL_STUB(Gpa) TARNEL_STUB(Kap3)
double QuantileKappa4(const Parameters&, double) { return std::numeric_limits<double>::quiet_NaN(); }
double CdfKappa4(const Parameters&, double) { return std::numeric_limits<double>::quiet_NaN(); }
Status LMomentsKappa4(const Parameters&, LMoments& o) { o = {}; return Status::NotSupported; }
// No distribution and parameter set passes this check, whatever the values.
bool ValidParameters(Distribution, const Parameters&) { return false; }
// The array form reports NotSupported without writing its output buffer, while the LMoments form
// below resets its output first.
Status SampleLMoments(const double*, int, double*, int, double, double) { return Status::NotSupported; }
Status SampleLMoments(const double*, int, LMoments& o, int) { o = {}; return Status::NotSupported; }
}  // namespace lmom
