// The maximum-likelihood fit of the historical analysis on the record's
// settings, and the quantile bounds of a fit.

#include "series/HistoricData.h"

#include "series/HistoricLikelihood.h"
#include "series/ParameterSet.h"
#include "series/lmom/NelderMead.h"

#include <boost/numeric/ublas/matrix.hpp>

#include <cmath>
#include <span>

namespace
{

// Settings of the minimisation.
constexpr int kFitParameters = 3;
constexpr double kFitStep = 1.0;    // initial simplex step of every parameter
constexpr int kFitKonvge = 10;      // iterations between convergence tests
constexpr int kFitKcount = 10000;   // evaluation limit

// The pointer must address at least three doubles, taken in the order location, scale, shape.
HistoricParameters ToParameters(const double* parameters)
{
    return {parameters[0], parameters[1], parameters[2]};
}

// Copies the top-left 3 x 3 block, so a larger matrix is truncated and a smaller one leaves zeros.
// For example, a 2 x 2 input gives a third row and column of 0.
HistoricMatrix3 ToMatrix3(const CHistoricData::Matrix& matrix)
{
    HistoricMatrix3 out{};
    for (std::size_t i = 0; i < 3 && i < matrix.size1(); ++i)
        for (std::size_t j = 0; j < 3 && j < matrix.size2(); ++j)
            out[i][j] = matrix(i, j);
    return out;
}

// The settings of the likelihood from this record for a method and scale.
HistoricLikelihoodSettings LikelihoodSettings(const CHistoricData& record, int method, float scale)
{
    // The counts are found by walking the values, so each NegLogLikelihood call rescans them.
    // NelderMead and CalcHessian build the settings once and reuse them for every evaluation.
    HistoricLikelihoodSettings settings;
    settings.method = method;
    settings.periodYears = record.GetPeriodYears();
    settings.threshold = record.GetPerceptionThreshold();
    settings.historicCount = record.GetHistoricCount();
    settings.withFlowCount = record.GetWithFlowCount();
    settings.scale = scale;
    return settings;
}

} // namespace

double CHistoricData::NegLogLikelihood(int method, const double* parameters, const std::vector<double>& values,
                                       float scale) const
{
    return HistoricNegLogLikelihood(LikelihoodSettings(*this, method, scale), ToParameters(parameters), values);
}

void CHistoricData::NelderMead(int method, int n, double* start, double* xmin, double& ynewlo, double reqmin,
                               const double* step, int konvge, int kcount, int& icount, int& numres, int& ifault,
                               const std::vector<double>& values, float scale) const
{
    const HistoricLikelihoodSettings settings = LikelihoodSettings(*this, method, scale);
    // Replacing NaN by the penalty keeps the simplex comparisons ordered, so a vertex outside the
    // distribution's domain is just a bad point and does not derail the search.
    const auto objective = [&settings, &values](std::span<const double> theta) {
        const double value = HistoricNegLogLikelihood(settings, {theta[0], theta[1], theta[2]}, values);
        return std::isnan(value) ? kHistoricPenalty : value;
    };
    if (n != kFitParameters)
    {
        // The objective has exactly three parameters.
        ifault = lmom::kSimplexBadInput;
        return;
    }
    lmom::NelderMead(objective, n, start, xmin, ynewlo, reqmin, step, konvge, kcount, icount, numres, ifault);
}

void CHistoricData::CalcHessian(int method, Matrix& matrix, const double* parameters,
                                const std::vector<double>& values, float scale) const
{
    const HistoricLikelihoodSettings settings = LikelihoodSettings(*this, method, scale);
    // Unlike the search, this objective has no penalty, so a NaN at any difference point goes
    // straight into the Hessian.
    const auto objective = [&settings, &values](std::span<const double> theta) {
        return HistoricNegLogLikelihood(settings, {theta[0], theta[1], theta[2]}, values);
    };
    const HistoricMatrix3 h = CentralDifferenceHessian(objective, ToParameters(parameters), m_differenceStep);
    // Resizing without preserving drops any earlier contents, so a matrix of any size can be
    // passed in.
    matrix.resize(3, 3, false);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            matrix(i, j) = h[i][j];
}

HistoricFitResult CHistoricData::FitGloLikelihood(int method, CombinedSample sample, Matrix& hessian,
                                                  int /*includeRejected*/, float scale) const
{
    HistoricFitResult result;
    // Every early return leaves status kNotFitted and the parameters 0, and leaves hessian
    // untouched.
    if (!IsHistoricMethod(method))
        return result;
    // Only the historical methods need the period length and the threshold; kMethodSystematic fits
    // with them unset.
    if (method != kMethodSystematic && !(m_periodYears > 0 && m_perceptionThreshold > 0.0f))
        return result;
    if (sample.empty())
        return result;
    // More floods than years in the historical period leave the likelihood
    // without any finite value: nothing to fit.
    if (method == kMethodWithFlow && GetWithFlowCount() > m_periodYears)
        return result;
    if (method == kMethodEventOnly && GetHistoricCount() > m_periodYears)
        return result;

    // The start values come from the systematic values alone, before any historical flow is
    // appended.
    std::vector<double> values;
    for (const SampleValue& point : sample)
        if (point.origin == kOriginSystematic)
            values.push_back(point.value);
    const HistoricParameters start = HistoricStartValues(values);
    // A start location or scale that is not finite ends with kNotFitted. The start shape is not
    // checked.
    if (!std::isfinite(start[0]) || !std::isfinite(start[1]))
        return result;
    // Only kMethodWithFlow adds the historical flows to values. They follow the ascending
    // systematic values, so values as a whole is not sorted. For kMethodEventOnly the events enter
    // only through the counts in the settings.
    if (method == kMethodWithFlow)
    {
        for (const SampleValue& point : sample)
            if (point.origin == kOriginHistorical)
                values.push_back(point.value);
    }

    double point[kFitParameters] = {start[0], start[1], start[2]};
    // This call is made without the penalty, so a start outside the domain is reported as status 3
    // instead of being searched from.
    if (std::isnan(NegLogLikelihood(method, point, values, scale)))
    {
        result.status = HistoricFitResult::kStartNotFinite;
        return result;
    }

    double best[kFitParameters] = {0.0, 0.0, 0.0};
    const double step[kFitParameters] = {kFitStep, kFitStep, kFitStep};
    double value = 0.0;
    int icount = 0;
    int numres = 0;
    int ifault = 0;
    // m_tolerance serves as reqmin, the required variance of the simplex values. numres receives
    // the number of restarts of the search.
    NelderMead(method, kFitParameters, point, best, value, m_tolerance, step, kFitKonvge, kFitKcount, icount,
               numres, ifault, values, scale);
    if (ifault != lmom::kSimplexOk)
    {
        // The minimiser's fault code is stored unchanged as the status, so its codes have to keep
        // the values of kNotFitted and kNoConvergence.
        result.status = ifault;
        return result;
    }
    // A search that never left the region outside the domain has found
    // nothing.
    if (!(value < kHistoricPenalty))
        return result;

    result.location = best[0];
    result.scale = best[1];
    result.shape = best[2];
    result.status = HistoricFitResult::kFitted;
    // The Hessian is computed only for a successful fit, at the optimum, with the same values and
    // settings the search used.
    CalcHessian(method, hessian, best, values, scale);
    return result;
}

ParameterSet CHistoricData::FitWithHistoricData(int historicMethod, Matrix* hessian, bool keepRejected, float scale)
{
    // When the caller passes no matrix, scratch receives the Hessian so the fit always has
    // somewhere to write; it is then discarded.
    Matrix scratch(3, 3);
    const HistoricFitResult fit = FitGloLikelihood(historicMethod, GetCombinedSample(historicMethod, scale, keepRejected),
                                                   hessian ? *hessian : scratch, keepRejected ? 1 : 0, scale);
    ParameterSet set;
    set.p1 = fit.location;
    set.p2 = fit.scale;
    set.p3 = fit.shape;
    // p4 receives the spare parameter, which the fit leaves at 0.
    set.p4 = fit.spare;
    set.status = fit.status;
    return set;
}

int CHistoricData::CalcQuantileBounds(const std::vector<double>& probabilities, const HistoricFitResult& parameters,
                                      const Matrix& covariance, std::vector<HistoricCurvePoint>& output,
                                      int curveMode)
{
    // Every output point is reset, keys included, before the bounds are filled, so nothing from
    // earlier contents survives.
    output.assign(probabilities.size(), HistoricCurvePoint{});
    // The covariance goes through ToMatrix3, so only its top-left 3 x 3 block is used. The
    // returned flags are those of GloQuantileBounds.
    return GloQuantileBounds(probabilities, {parameters.location, parameters.scale, parameters.shape},
                             ToMatrix3(covariance), output, curveMode != 0);
}
