/*
 * Builds the text of the pooled fittings table: one column for each selected built-in distribution
 * and one for each included user fitting, each with formatted quantile cells and a parameter row,
 * plus the growth-curve readout and the window title. For each column, the fitted or user
 * parameters go to CDocTarnelQOV::CalcQuantiles at the document's return-period probabilities.
 * When the curve is derived, the values are scaled to flows through the group's urban strategy.
 * One running counter numbers the columns of both kinds, and a built-in column is added even when
 * its fit yields nothing.
 */
#include "project/PooledFittingsTable.h"

#include "pooling/DistributionBound.h"
#include "pooling/DlgUserFitting.h"
#include "pooling/PoolingGroup.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "project/DocTarnelQOV.h"
#include "series/ParameterSet.h"

#include <fmt/format.h>

#include <cmath>

namespace
{

constexpr int kPooledCodeCount = 8;
constexpr int kPooledP3Code = 4;
// The distribution code indexes both name tables, so they keep the same order; code 4 is Pearson
// Type III, which MakePooledParameterRow reshapes.
constexpr const char* kPooledShortNames[kPooledCodeCount] = {"GL", "G", "GEV", "LN3", "P3", "GP", "KAP3", "GL NFY"};
constexpr const char* kPooledLongNames[kPooledCodeCount] = {
    "Generalised Logistic", "Gumbel",           "Generalised Extreme Value",
    "3-Parameter Lognormal", "Pearson Type III", "Generalised Pareto",
    "Kappa 3",               "Generalised Logistic - Non-flood years",
};

std::string PooledNumberText(double value)
{
    // Every number is fixed-point with three decimals, so 1.23456 gives "1.235".
    return fmt::format("{:.3f}", value);
}

std::string PooledNonZeroText(double value)
{
    // An exact zero leaves the cell blank, so a distribution with fewer parameters shows no third
    // or fourth value.
    return value == 0.0 ? std::string() : PooledNumberText(value);
}

// The data cells of a column: "-" for a value that is not a finite number.
std::vector<std::string> PooledCellTexts(const std::vector<double>& values)
{
    std::vector<std::string> cells;
    cells.reserve(values.size());
    for (const double value : values)
        cells.push_back(std::isfinite(value) ? PooledNumberText(value) : std::string("-"));
    return cells;
}

// Growth factors into flows where the view shows flows: the strategy
// multiplies by QMED (and the UAF) once the curve is derived, or leaves the
// values alone. False when flows are due but the group has no usable QMED.
bool ScalePooledValues(CPoolingGroup& group, bool derived, bool floodFrequencyCurve, std::vector<double>& values)
{
    // When the curve is not derived or there are no values, the values stay growth factors and the
    // call counts as success.
    if (!derived || values.empty())
        return true;
    const double qmed = group.GetQmed();
    // QMED is required only for a flood frequency curve; a NaN, infinite, zero or negative QMED
    // turns the whole column into "-" cells.
    if (floodFrequencyCurve && !(std::isfinite(qmed) && qmed > 0.0))
        return false;
    // Without a strategy the values are left unscaled but still count as usable.
    if (CUrbanAdjustmentStrategy* strategy = group.GetUrbanStrategy())
        strategy->ScaleValues(values.data(), static_cast<int>(values.size()), 0.0, !floodFrequencyCurve);
    return true;
}

std::string UrbanisedText(bool ok, double value, double (CUrbanAdjustmentStrategy::*urbanise)(double) const,
                          const CUrbanAdjustmentStrategy* strategy)
{
    // A failed L-moment calculation shows "Error"; with no strategy the value is shown as
    // computed.
    if (!ok)
        return "Error";
    return PooledNumberText(strategy ? (strategy->*urbanise)(value) : value);
}

}  // namespace

const char* GetPooledShortName(int code)
{
    // Codes outside 0 to 7 give an empty name instead of reading past the tables.
    return code >= 0 && code < kPooledCodeCount ? kPooledShortNames[code] : "";
}

const char* GetPooledLongName(int code)
{
    return code >= 0 && code < kPooledCodeCount ? kPooledLongNames[code] : "";
}

CPooledParameterRow MakePooledParameterRow(const std::string& label, int code, std::span<const double> parameters)
{
    // Parameters not supplied stay 0, so a two-parameter fit has p[2] and p[3] at 0 and blank
    // cells there.
    std::array<double, 4> p{};
    for (std::size_t i = 0; i < p.size() && i < parameters.size(); ++i)
        p[i] = parameters[i];
    CPooledParameterRow row;
    row.label = label;
    double bound = 0.0;
    // The bound is computed from the raw parameters, before any P3 reshaping.
    const bool bounded = GetDistributionBound(code, p[0], p[1], p[2], bound);
    if (code == kPooledP3Code)
    {
        const double mean = p[0], sd = p[1], skew = p[2];
        if (skew == 0.0)
        {
            // A normal curve: no gamma form, no bound.
            row.cells[0] = PooledNumberText(mean);
            row.cells[1] = PooledNumberText(sd);
            return row;
        }
        // Example: mean 1, sd 0.5 and skew 1 give 1 - 2*0.5/1 = "0.000", 0.5*1/2 = "0.250" and
        // (2/1)^2 = "4.000".
        row.cells[0] = PooledNumberText(mean - 2.0 * sd / skew);
        row.cells[1] = PooledNumberText(sd * skew / 2.0);
        row.cells[2] = PooledNonZeroText((2.0 / skew) * (2.0 / skew));
    }
    else
    {
        row.cells[0] = PooledNumberText(p[0]);
        row.cells[1] = PooledNumberText(p[1]);
        row.cells[2] = PooledNonZeroText(p[2]);
        row.cells[3] = PooledNonZeroText(p[3]);
    }
    // cells[4] is filled only when GetDistributionBound reports a bound.
    if (bounded)
        row.cells[4] = PooledNumberText(bound);
    return row;
}

CPooledFittingsTable BuildPooledFittingsTable(CDocTarnelQOV& document, bool floodFrequencyCurve)
{
    return BuildPooledFittingsTable(document, document.GetActivePoolingGroup(), floodFrequencyCurve);
}

CPooledFittingsTable BuildPooledFittingsTable(CDocTarnelQOV& document, CPoolingGroup* group, bool floodFrequencyCurve)
{
    CPooledFittingsTable table;
    // A null group gives an empty table with no return-period labels.
    if (!group)
        return table;
    // GetReturnPeriods(0) labels the rows as whole numbers, 100.0 showing as "100";
    // GetReturnPeriods(1) is what CalcQuantiles receives.
    const std::vector<double> years = document.GetReturnPeriods(0);
    const std::vector<double> probabilities = document.GetReturnPeriods(1);
    for (const double period : years)
        table.returnPeriodLabels.push_back(fmt::format("{:.0f}", period));
    // Only the exact value 1 counts as derived.
    const bool derived = document.IsGroupFfcDerived() == 1;

    int number = 0;
    for (int code = 0; code < kPooledCodeCount; ++code)
    {
        if (!document.IsGroupDistributionSelected(code))
            continue;
        CPooledFittingColumn column;
        // Only selected distributions are numbered, so selecting codes 0 and 2 numbers them 1 and
        // 2.
        column.number = ++number;
        column.code = code;
        // One fit: its parameters give the row and the quantiles.
        const std::vector<double> fitted = group->FitGrowthCurve(code);
        if (!fitted.empty())
        {
            std::vector<double> values =
                CDocTarnelQOV::CalcQuantiles(code, ParameterSet::Fitted(fitted), probabilities);
            // A size mismatch or an empty result leaves the column without heading, cells or
            // parameter row, yet it is still added.
            if (values.size() == probabilities.size() && !values.empty())
            {
                column.heading = kPooledShortNames[code];
                column.cells = ScalePooledValues(*group, derived, floodFrequencyCurve, values)
                                   ? PooledCellTexts(values)
                                   : std::vector<std::string>(values.size(), "-");
                column.parameters = MakePooledParameterRow(column.heading, code, fitted);
            }
        }
        table.columns.push_back(std::move(column));
    }

    const CDlgUserFitting users = group->GetFittingSettings();
    // User fittings are read by index until one has an empty name; excluded ones are skipped but
    // still take their index.
    for (int index = 0;; ++index)
    {
        const tag_user_parameters user = users.GetUserParameters(index);
        if (user.name.empty())
            break;
        if (user.excluded != tag_user_parameters::kIncluded)
            continue;
        CPooledFittingColumn column;
        column.number = ++number;
        column.code = user.code;
        column.user = true;
        column.heading = user.name;
        ParameterSet parameters;
        parameters.p1 = user.location;
        parameters.p2 = user.scale;
        parameters.p3 = user.shape;
        parameters.p4 = user.parameter4;
        parameters.status = ParameterSet::kFitted;
        std::vector<double> values = CDocTarnelQOV::CalcQuantiles(user.code, parameters, probabilities);
        // Unlike a built-in column, a failed user calculation fills one "Error" cell per
        // probability and still gets its heading and parameter row.
        if (values.size() != probabilities.size() || values.empty())
            column.cells.assign(probabilities.size(), "Error");
        else if (ScalePooledValues(*group, derived, floodFrequencyCurve, values))
            column.cells = PooledCellTexts(values);
        else
            column.cells.assign(values.size(), "-");
        // The parameter row takes the user's four values directly.
        const double own[] = {user.location, user.scale, user.shape, user.parameter4};
        column.parameters = MakePooledParameterRow(user.name, user.code, own);
        table.columns.push_back(std::move(column));
    }
    return table;
}

CPooledGrowthCurveReadout MakePooledGrowthCurveReadout(CDocTarnelQOV& document, CPoolingGroup& group)
{
    CPooledGrowthCurveReadout readout;
    // Any nonzero standardisation setting means the median.
    readout.standardisation =
        document.GetPooledStandardisation() != 0 ? "Standardised by median" : "Standardised by mean";
    const CUrbanAdjustmentStrategy* strategy = group.GetUrbanStrategy();
    double lskew = 0.0, lcv = 0.0;
    // One L-moment call feeds both texts, so a failure marks LCV and L-skew as "Error" together.
    bool ok = group.CalcWeightedLMoments(false, lskew, lcv);
    readout.lcv = UrbanisedText(ok, lcv, &CUrbanAdjustmentStrategy::UrbaniseLCV, strategy);
    readout.lskew = UrbanisedText(ok, lskew, &CUrbanAdjustmentStrategy::UrbaniseLSkew, strategy);
    // The non-flood-years pair is computed only for the 2025 method; otherwise those fields keep
    // their defaults.
    readout.nonFloodYearsShown = document.IsMethodYear2025();
    if (readout.nonFloodYearsShown)
    {
        ok = group.CalcWeightedLMoments(true, lskew, lcv);
        readout.lcvNonFloodYears = UrbanisedText(ok, lcv, &CUrbanAdjustmentStrategy::UrbaniseLCV, strategy);
        readout.lskewNonFloodYears = UrbanisedText(ok, lskew, &CUrbanAdjustmentStrategy::UrbaniseLSkew, strategy);
    }
    return readout;
}

std::string MakePooledFittingsTitle(const CDocTarnelQOV& document, const CPoolingGroup& group,
                                    bool floodFrequencyCurve)
{
    // Example: a flood frequency curve on an urban group gives "Fittings for Flood Frequency Curve
    // - urban. " followed by the method text.
    return fmt::format("{} - {}. {}",
                       floodFrequencyCurve ? "Fittings for Flood Frequency Curve" : "Growth Curve fittings",
                       group.GetUrbanAdjustment() ? "urban" : "rural", std::string(document.GetMethodText()));
}
