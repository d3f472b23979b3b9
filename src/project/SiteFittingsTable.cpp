/*
 * Builds the station fittings table from the document's selection and the station's annual maxima.
 * BuildSiteFittingsTable formats the return-period labels first. ForEachSelectedFitting then walks
 * distribution codes and method bits in table order, and FittedRow turns each chosen fitting into
 * a row. The included user-defined distributions come last, with their stored parameters.
 * CountSelectedSiteFittings walks the same selection, so it follows the table's choice rules.
 * Every number passes through FormatValue, so a value that is not finite reads "Error".
 */
#include "project/SiteFittingsTable.h"

#include "pooling/DistributionBound.h"
#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/FittingCodes.h"
#include "series/ParameterSet.h"
#include "stations/Station.h"

#include <fmt/format.h>

#include <cmath>
#include <span>

namespace
{

constexpr int kLastSelectableCode = 8;
// Sets the inner loop order of ForEachSelectedFitting, and so the order of one distribution's
// rows.
constexpr std::array<int, kMethodCount> kMethodBits = {kMethodLMOM, kMethodLMED, kMethodMOM, kMethodMLE};
constexpr const char* kError = "Error";

std::string FormatValue(double value)
{
    return std::isfinite(value) ? fmt::format("{:5.3f}", value) : std::string(kError);
}

// One text per return period: the quantiles, or "Error" in every row when
// there are none.
std::vector<std::string> FormatQuantiles(const std::vector<double>& quantiles, std::size_t count)
{
    std::vector<std::string> texts(count, kError);
    // The sizes must match exactly: 6 return periods with 5 quantiles give six "Error" texts, not
    // five numbers.
    if (quantiles.size() == count)
        for (std::size_t i = 0; i < count; ++i)
            texts[i] = FormatValue(quantiles[i]);
    return texts;
}

CSiteFittingRow FittedRow(const CDocTarnelQOV& document, CAnnualMaxima& series, int distribution, int method,
                          int skew, float factor, const std::vector<double>& probabilities, std::size_t rows)
{
    CSiteFittingRow row;
    row.distribution = distribution;
    row.method = method;
    row.skew = skew;
    row.label = FormatFittingLabel(distribution, method, skew);
    const bool keepRejected = document.GetUseRejectedPeriods() != 0;
    const ParameterSet fit = series.FitDistribution(distribution, method, skew, factor, keepRejected);
    row.parameters = FormatFittingParameters(distribution, fit);
    std::vector<double> quantiles;
    // A failed fit or an empty probability list skips CalcQuantiles, so the empty vector makes
    // FormatQuantiles fill every row with "Error".
    if (fit.IsFitted() && !probabilities.empty())
        quantiles = series.CalcQuantiles(distribution, method, skew, probabilities, factor, keepRejected);
    row.quantiles = FormatQuantiles(quantiles, rows);
    row.hasFourthParameter = !row.parameters[kColumnH].empty() && fit.IsFitted();
    return row;
}

// Calls visit (distribution, method, skew) for each chosen fitting in the
// table's order.
template <typename Visit>
void ForEachSelectedFitting(const CDocTarnelQOV& document, Visit&& visit)
{
    for (int distribution = 0; distribution <= kLastSelectableCode; ++distribution)
        for (const int method : kMethodBits)
        {
            // Only P3 by moments is expanded over skew options 1 to kSkewCorrectionCount, with one
            // visit per chosen option. Every other pair is asked with skew 0 and visited at most
            // once.
            if (distribution == kDistributionP3 && method == kMethodMOM)
            {
                for (int skew = 1; skew <= kSkewCorrectionCount; ++skew)
                    if (document.GetFittingSelection(distribution, method, skew))
                        visit(distribution, method, skew);
            }
            else if (document.GetFittingSelection(distribution, method, 0))
                visit(distribution, method, 0);
        }
}

}  // namespace

CSiteStandardisation GetSiteStandardisation(const CDocTarnelQOV& document, CStation* station)
{
    CSiteStandardisation result;
    int option = 0;
    result.mode = document.GetSiteStandardiseMode(option);
    result.factor = document.GetStandardisationFactor(station);
    switch (result.mode)
    {
    case CDocTarnelQOV::kStandardiseByMean:
        result.text = fmt::format("Standardised by mean : {:.3f}", result.factor);
        break;
    case CDocTarnelQOV::kStandardiseByMedian:
        result.text = fmt::format("Standardised by median : {:.3f}", result.factor);
        break;
    case CDocTarnelQOV::kNotStandardised:
        result.text = "Not standardised.";
        break;
    default:
        // Covers the user value and any other mode. "{:f}" prints six decimals, so 2.5 reads
        // "2.500000".
        result.text = fmt::format("Standardised by user defined value : {:f}", result.factor);
        break;
    }
    return result;
}

std::string FormatFittingLabel(int distribution, int method, int skew)
{
    std::string label = fmt::format("{} - {}", std::string_view(GetDistributionShortName(distribution)),
                                    std::string_view(GetMethodShortName(method)));
    if (skew != 0)
        label += fmt::format(", {}", std::string_view(GetSkewCorrectionName(skew)));
    return label;
}

std::array<std::string, kParameterColumnCount> FormatFittingParameters(int distribution,
                                                                        const ParameterSet& parameters)
{
    std::array<std::string, kParameterColumnCount> texts;
    if (!parameters.IsFitted())
    {
        texts.fill(kError);
        return texts;
    }
    texts[kColumnLocation] = FormatValue(parameters.p1);
    texts[kColumnScale] = FormatValue(parameters.p2);
    // A shape or fourth parameter of exactly 0 is left empty, and so is the bound when
    // GetDistributionBound finds none.
    if (parameters.p3 != 0.0)
        texts[kColumnShape] = FormatValue(parameters.p3);
    if (parameters.p4 != 0.0)
        texts[kColumnH] = FormatValue(parameters.p4);
    double bound = 0.0;
    if (GetDistributionBound(distribution, parameters, bound))
        texts[kColumnBound] = FormatValue(bound);
    return texts;
}

CSiteFittingsTable BuildSiteFittingsTable(const CDocTarnelQOV& document, CStation& station, float factor)
{
    CSiteFittingsTable table;
    CAnnualMaxima& series = *station.GetAnnualMaxima();
    const int useRejected = document.GetUseRejectedPeriods();
    const std::vector<double> years = document.GetReturnPeriods(CDocTarnelQOV::kScaleYears);
    const std::vector<double> probabilities = document.GetReturnPeriods(CDocTarnelQOV::kScaleProbability);
    // The "* " marks below compare periods against the count of used values, taken with the
    // document's rejected-periods flag.
    const int recordLength = series.GetValueCount(CBaseRecord::kCountUsed, useRejected, 0);

    table.returnPeriodCount = static_cast<int>(years.size());
    // With 5 return periods there are 8 labels, the last 3 being " "; with 12 there are 12; with
    // none there are 8 "<Error>" labels.
    const std::size_t rows = std::max<std::size_t>(years.size(), kMinReturnPeriodRows);
    table.returnPeriodLabels.assign(rows, years.empty() ? "<Error>" : " ");
    for (std::size_t i = 0; i < years.size(); ++i)
        table.returnPeriodLabels[i] = fmt::format("{}{:.0f}", years[i] > recordLength ? "* " : "", years[i]);
    // Without return periods every fitting column reads "Error" in each row.
    const std::size_t quantileRows = years.empty() ? rows : years.size();

    ForEachSelectedFitting(document, [&](int distribution, int method, int skew) {
        table.rows.push_back(
            FittedRow(document, series, distribution, method, skew, factor, probabilities, quantileRows));
    });

    // Walks the user fittings by index until the first one with an empty name. Excluded ones are
    // skipped without ending the walk.
    for (int i = 0;; ++i)
    {
        const tag_user_parameters user = document.GetUserFitting(i);
        if (user.name.empty())
            break;
        if (user.excluded != tag_user_parameters::kIncluded)
            continue;
        ParameterSet parameters;
        parameters.p1 = user.location;
        parameters.p2 = user.scale;
        parameters.p3 = user.shape;
        parameters.p4 = user.parameter4;
        // Marks the stored parameters as fitted so that FormatFittingParameters prints them rather
        // than "Error". They are used as stored, without the factor.
        parameters.status = ParameterSet::kFitted;
        CSiteFittingRow row;
        row.distribution = user.code;
        row.user = true;
        row.label = user.name;
        row.parameters = FormatFittingParameters(user.code, parameters);
        row.hasFourthParameter = !row.parameters[kColumnH].empty();
        std::vector<double> quantiles;
        if (!probabilities.empty())
            quantiles = CDocTarnelQOV::CalcQuantiles(user.code, parameters, probabilities);
        row.quantiles = FormatQuantiles(quantiles, quantileRows);
        table.rows.push_back(std::move(row));
    }
    return table;
}

int CountSelectedSiteFittings(const CDocTarnelQOV& document)
{
    // Starts at 1 and adds one per visit, so two chosen fittings give 3.
    int count = 1;
    ForEachSelectedFitting(document, [&count](int, int, int) { ++count; });
    return count;
}
