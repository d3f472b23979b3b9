// The historical growth curve of the open project's historical method, with
// its confidence bounds, warnings and return-period table. It lives with the
// project document, whose options it reads.

#include "series/HistoricData.h"

#include "project/DocTarnelQOV.h"
#include "series/HistoricLikelihood.h"
#include "series/InvertMatrix.h"
#include "series/ReducedVariate.h"
#include "stations/Station.h"

#include <boost/numeric/ublas/matrix.hpp>

#include <cmath>

namespace
{

// The reduced variate of the non-exceedance probability F on the project's
// scale.
double CurveAbscissa(double f, int reducedVariate)
{
    if (reducedVariate == kReducedVariateGumbel)
        return -std::log(-std::log(f));
    return std::log(f / (1.0 - f));
}

} // namespace

int CHistoricData::CalcHistoricCurve()
{
    const CDocTarnelQOV* document = GetProjectDocument();
    if (!document)
        return kHistoricUnknownError;
    const int includeRejected = document->GetUseRejectedPeriods();
    const int method = document->GetHistoricChartOption();
    if (!IsHistoricMethod(method))
        return kHistoricUnknownError;
    CStation* owner = GetOwnerStation(*this);
    const float scale = owner ? document->GetSiteStandardisationValue(owner) : 1.0f;
    const std::vector<double> returnPeriods = document->GetReturnPeriods(CDocTarnelQOV::kScaleYears);
    const int reducedVariate = document->GetReducedVariate();

    std::vector<HistoricCurvePoint>& table = m_returnPeriodTables[method];
    table.resize(returnPeriods.size());

    // The fit always leaves out the values inside rejected periods.
    Matrix hessian(3, 3, 0.0);
    const HistoricFitResult fit =
        FitGloLikelihood(method, GetCombinedSample(method, scale, 0), hessian, includeRejected, scale);
    if (fit.status == HistoricFitResult::kNoConvergence)
        return kHistoricNoConvergence;
    if (fit.status != HistoricFitResult::kFitted)
        return kHistoricUnknownError;

    // A singular Hessian leaves no covariance: every variance is then 0 and
    // the curve reports its bounds as not available.
    Matrix covariance(3, 3, 0.0);
    if (!InvertMatrix(hessian, covariance))
        covariance = Matrix(3, 3, 0.0);

    const std::vector<double> exceedance = HistoricCurveExceedanceGrid();
    std::vector<double> abscissae(exceedance.size());
    std::vector<double> logisticAbscissae(exceedance.size());
    for (std::size_t i = 0; i < exceedance.size(); ++i)
    {
        abscissae[i] = CurveAbscissa(1.0 - exceedance[i], reducedVariate);
        logisticAbscissae[i] = CurveAbscissa(1.0 - exceedance[i], kReducedVariateLogistic);
    }
    std::vector<HistoricCurvePoint> points;
    int flags = CalcQuantileBounds(exceedance, fit, covariance, points, 1);

    std::vector<double>& lower = m_lowerCurves[method];
    std::vector<double>& upper = m_upperCurves[method];
    std::vector<double>& positions = m_curveAbscissae[method];
    lower.assign(kCurvePoints, 0.0);
    upper.assign(kCurvePoints, 0.0);
    positions.assign(kCurvePoints, 0.0);
    for (std::size_t i = 0; i < points.size() && i < static_cast<std::size_t>(kCurvePoints); ++i)
    {
        lower[i] = points[i].lower;
        upper[i] = points[i].upper;
        positions[i] = abscissae[i];
    }

    // How many of the observed values the band holds, with the project's
    // rejected-period option. Historical plotting positions exist on the
    // logistic scale only, so the check always runs there; the stored
    // abscissae keep the project's scale for the charts. The design flows do
    // not depend on the plotting scale.
    const CombinedSample observed = GetCombinedSample(method, scale, includeRejected);
    const std::vector<float> plotting = GetPlottingPositions(method, 0, observed, scale, includeRejected);
    std::vector<double> checkPositions(kCurvePoints, 0.0);
    for (std::size_t i = 0; i < points.size() && i < static_cast<std::size_t>(kCurvePoints); ++i)
        checkPositions[i] = logisticAbscissae[i];
    const int coverage = HistoricCoverageFlags(observed, plotting, checkPositions, lower, upper);
    flags |= coverage;
    if (coverage & kHistoricUnknownError)
        return flags;

    std::vector<double> probabilities(returnPeriods.size());
    for (std::size_t k = 0; k < returnPeriods.size(); ++k)
        probabilities[k] = 1.0 / returnPeriods[k];
    std::vector<HistoricCurvePoint> rows;
    flags |= CalcQuantileBounds(probabilities, fit, covariance, rows, 0);
    for (std::size_t k = 0; k < rows.size(); ++k)
        rows[k].key = returnPeriods[k];
    table = rows;
    return flags;
}

int CHistoricData::CalcGrowthCurves(std::vector<double>& lower, std::vector<double>& upper,
                                    std::vector<double>& positions)
{
    const int flags = CalcHistoricCurve();
    const CDocTarnelQOV* document = GetProjectDocument();
    const int method = document ? document->GetHistoricChartOption() : -1;
    if (IsHistoricMethod(method))
    {
        lower = m_lowerCurves[method];
        upper = m_upperCurves[method];
        positions = m_curveAbscissae[method];
    }
    return flags;
}

int CHistoricData::CalcGrowthCurve(std::vector<HistoricCurvePoint>& table)
{
    const int flags = CalcHistoricCurve();
    const CDocTarnelQOV* document = GetProjectDocument();
    const int method = document ? document->GetHistoricChartOption() : -1;
    if (IsHistoricMethod(method))
        table = m_returnPeriodTables[method];
    return flags;
}
