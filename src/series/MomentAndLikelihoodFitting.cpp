#include "series/Fitting.h"

// The fits by conventional moments and by maximum likelihood. The single-site
// fitting routine already routes every supported pair here; until these fits
// are connected to the library's moment and likelihood routines they report
// no usable fit.

ParameterSet FitDistributionByMoments(int /*code*/, int /*skewCode*/, std::span<float> /*x*/)
{
    return ParameterSet{};
}

ParameterSet FitDistributionByLikelihood(int /*code*/, std::span<float> /*x*/)
{
    return ParameterSet{};
}
