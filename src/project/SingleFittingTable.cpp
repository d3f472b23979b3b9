/*
 * Produces the figures and texts of the single fitting view for one fitting of a station, and the
 * two calculator conversions. CalcSingleFittingResults reads the return periods twice from the
 * document, as years for the labels and as probabilities for the quantiles. It fits the annual
 * maxima divided by the standardisation factor and passes the numbers to the formatters above it,
 * adding bootstrap intervals only when MatchesSiteCISettings holds. The calculator functions fit
 * afresh on each call and keep no state, so they may run in any order.
 */
#include "project/SingleFittingTable.h"

#include "pooling/DistributionBound.h"
#include "project/DocTarnelQOV.h"
#include "project/IHost.h"
#include "series/AnnualMaxima.h"
#include "series/FittingCodes.h"
#include "stations/Station.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdlib>

namespace
{

constexpr const char* kTableError = "<Error>";
constexpr const char* kCalculatorError = "Error";
// The last distribution code the single fitting view shows.
constexpr int kLastShownCode = kDistributionKAP3;
// Records of more years than this may have their confidence intervals computed.
constexpr int kMinConfidenceYears = 5;

// Picks the decimal places for the whole magnitudes column from its first value: -42.7 gives 2,
// 9.99 gives 3 and 100 gives 1. A NaN fails both comparisons and gives 1.
int MagnitudeDecimals(double first)
{
    const double size = std::fabs(first);
    if (size < 10.0)
        return 3;
    return size < 100.0 ? 2 : 1;
}

}  // namespace

std::string PadLeft(const std::string& text, char c, int count)
{
    if (count <= 0)
        return text;
    return std::string(static_cast<std::size_t>(count), c) + text;
}

// The padding grows as the digits shrink, so the column lines up. With a 40-year record, 100
// exceeds the record and becomes "*", 8 blanks and "100"; 10 gets 2 x 6 - 1 = 11 blanks and no
// star. A label of 8 or more digits gives a negative count, which PadLeft returns unpadded.
std::string FormatSingleFittingReturnPeriod(double years, int recordLength)
{
    const std::string text = fmt::format("{:.0f}", years);
    const int length = static_cast<int>(text.size());
    if (years > recordLength)
        return "*" + PadLeft(text, ' ', 2 * (7 - length));
    return PadLeft(text, ' ', 2 * (8 - length) - 1);
}

std::vector<std::string> FormatMagnitudes(const std::vector<double>& quantiles)
{
    std::vector<std::string> texts;
    if (quantiles.empty())
        return texts;
    // The first quantile fixes the decimals of every row, so 8.5 followed by 250.0 prints
    // "250.000". "123.5" has length 5 and gets 8 blanks.
    const int decimals = MagnitudeDecimals(quantiles.front());
    texts.reserve(quantiles.size());
    for (const double quantile : quantiles)
    {
        if (!std::isfinite(quantile))
        {
            // Keeps the row in place, unpadded, so that row i still matches return period i.
            texts.emplace_back(kTableError);
            continue;
        }
        const std::string text = fmt::format("{:.{}f}", quantile, decimals);
        texts.push_back(PadLeft(text, ' ', 2 * (9 - static_cast<int>(text.size()))));
    }
    return texts;
}

std::vector<std::string> FormatIntervals(const std::vector<double>& lower, const std::vector<double>& upper)
{
    std::vector<std::string> texts;
    // Lists of unequal length are paired only up to the shorter one.
    const std::size_t count = std::min(lower.size(), upper.size());
    texts.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        texts.push_back(fmt::format("{:8.3f} - {:8.3f}", lower[i], upper[i]));
    return texts;
}

std::string FormatBoundText(int distribution, const ParameterSet& parameters)
{
    double bound = 0.0;
    if (GetDistributionBound(distribution, parameters, bound))
        return fmt::format("Bound = {:5.3f}", bound);
    return "No bound";
}

bool MatchesSiteCISettings(const CDocTarnelQOV& document, int distribution, int method, int skew)
{
    int fitting = 0;
    int technique = 0;
    int skewness = 0;
    document.GetSiteCISettings(fitting, technique, skewness);
    if (distribution != fitting || method != technique)
        return false;
    // Distribution and method must both equal the stored settings, but the skew is compared only
    // for Pearson Type III; any other distribution matches whatever skew the settings hold.
    return distribution != kDistributionP3 || skew == skewness;
}

CSingleFittingResults CalcSingleFittingResults(const CDocTarnelQOV& document, CStation& station,
                                               int distribution, int method, int skew)
{
    CSingleFittingResults results;
    CAnnualMaxima& series = *station.GetAnnualMaxima();
    const int useRejected = document.GetUseRejectedPeriods();
    const bool keepRejected = useRejected != 0;
    // A code outside 0 to kLastShownCode leaves the parameters, quantiles and both enabled flags
    // at their defaults, but the labels are still built.
    results.shown = distribution >= 0 && distribution <= kLastShownCode;

    const std::vector<double> years = document.GetReturnPeriods(CDocTarnelQOV::kScaleYears);
    results.recordLength = series.GetValueCount(CBaseRecord::kCountAll, useRejected, 0);
    if (years.empty())
        results.returnPeriods.assign(1, kTableError);
    for (const double period : years)
        results.returnPeriods.push_back(FormatSingleFittingReturnPeriod(period, results.recordLength));

    const float factor = document.GetStandardisationFactor(&station);
    if (results.shown)
    {
        results.parameters = series.FitDistribution(distribution, method, skew, factor, keepRejected);
        results.boundText = FormatBoundText(distribution, results.parameters);
        const std::vector<double> probabilities = document.GetReturnPeriods(CDocTarnelQOV::kScaleProbability);
        results.quantiles = series.CalcQuantiles(distribution, method, skew, probabilities, factor, keepRejected);
        // A 5-year record leaves the confidence option disabled; 6 years enables it.
        results.confidenceEnabled = results.recordLength > kMinConfidenceYears;
        results.calculatorEnabled = true;
    }
    results.magnitudes = FormatMagnitudes(results.quantiles);
    if (results.magnitudes.empty())
        results.magnitudes.assign(results.returnPeriods.size(), kTableError);

    if (results.shown && MatchesSiteCISettings(document, distribution, method, skew))
    {
        // The wait scope lasts to the end of this block, so it covers only the bootstrap run.
        CHostWaitScope wait(document.GetHost(), HostWaitNotice::None);
        int curveCount = 0;
        int curveLength = 0;
        const std::vector<std::vector<double>> bounds =
            series.CalcConfidenceIntervals(CBaseRecord::kConfidenceBounds, curveCount, curveLength);
        if (bounds.size() == 2)
            results.intervals = FormatIntervals(bounds[0], bounds[1]);
    }
    return results;
}

std::string CalcPeakFlowText(const CDocTarnelQOV& document, CStation& station, int distribution, int method,
                             int skew, double returnPeriod)
{
    // The negated comparison rejects NaN as well as periods of 1 or less. For example, 100 years
    // becomes the probability 0.99.
    if (!(returnPeriod > 1.0))
        return kCalculatorError;
    const std::array<double, 1> probability = {1.0 - 1.0 / returnPeriod};
    const float factor = document.GetStandardisationFactor(&station);
    const std::vector<double> quantile = station.GetAnnualMaxima()->CalcQuantiles(
        distribution, method, skew, probability, factor, document.GetUseRejectedPeriods() != 0);
    if (quantile.size() != 1 || !std::isfinite(quantile.front()))
        return kCalculatorError;
    return fmt::format("{:0.3f}", quantile.front());
}

std::string CalcReturnPeriodText(const CDocTarnelQOV& document, CStation& station, int distribution, int method,
                                 int skew, double peakFlow)
{
    const float factor = document.GetStandardisationFactor(&station);
    const ParameterSet parameters = station.GetAnnualMaxima()->FitDistribution(
        distribution, method, skew, factor, document.GetUseRejectedPeriods() != 0);
    if (!parameters.IsFitted())
        return kCalculatorError;
    const std::array<double, 1> flow = {peakFlow};
    const std::vector<double> cdf = CDocTarnelQOV::CalcCdf(distribution, parameters, flow);
    // A probability of exactly 1 would divide by zero below. A cdf of 0.99 gives 1 / 0.01 =
    // "100.000", and a cdf of 0 gives "1.000".
    if (cdf.size() != 1 || !std::isfinite(cdf.front()) || cdf.front() < 0.0 || cdf.front() >= 1.0)
        return kCalculatorError;
    return fmt::format("{:0.3f}", 1.0 / (1.0 - cdf.front()));
}
