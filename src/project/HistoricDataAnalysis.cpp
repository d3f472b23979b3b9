/*
 * Computes what the historical data view shows for one station's historical record, without
 * widgets. A shared helper finds the span of counted values, meaning those that are valid and
 * outside rejected periods. That span and the gauged period from the annual maxima fix the end,
 * start and length of the historical period, and decide whether a CSV import is accepted.
 * FitHistoricParameterRows runs the three likelihood fits and then the plausibility test.
 * CalcHistoricResults reads those rows to override the growth curve's status before it formats the
 * design-flow rows and the warning.
 */
#include "project/HistoricDataAnalysis.h"

#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"
#include "series/HistoricLikelihood.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <boost/numeric/ublas/matrix.hpp>
#include <fmt/format.h>

#include <cmath>

namespace
{

// The first and last dates of the record's counted values (valid, outside
// rejected periods); false without one.
bool HistoricCountedSpan(const CBaseRecord& record, CDate& first, CDate& last)
{
    // The flag lets the first counted value set both ends, so the initial contents of first and
    // last never count.
    bool any = false;
    for (const auto& value : record.GetValues())
    {
        if (!value->IsValid() || record.FindRejectedPeriod(value->GetDate()) >= 0)
            continue;
        const CDate& date = value->GetDate();
        if (!any || date < first)
            first = date;
        if (!any || date > last)
            last = date;
        any = true;
    }
    return any;
}

} // namespace

HistoricGaugedPeriod GetHistoricGaugedPeriod(const CStation& station)
{
    HistoricGaugedPeriod period;
    const CAnnualMaxima* annualMaxima = station.GetAnnualMaxima();
    CDate first;
    CDate last;
    // A station with no annual maxima, none counted, or all of them invalid or rejected gives an
    // unknown period, which later functions treat as having no gauged record.
    if (!annualMaxima || annualMaxima->GetValueCount(CBaseRecord::kCountAll, 0, 0) <= 0 ||
        !HistoricCountedSpan(*annualMaxima, first, last))
        return period;
    const CDate yearStart = annualMaxima->GetStartMonth();
    period.start = yearStart;
    period.start.SetYear(first.GetWaterYear(yearStart));
    // The end is the day before the year-start date in the last value's calendar year, moved one
    // year on when that is not after the value. With a year starting 1 October, a last value on 15
    // December 2010 gives 30 September 2011, while 1 May 2010 keeps 30 September 2010.
    period.end = yearStart;
    period.end.SetYear(last.GetYear());
    period.end -= 1;
    if (!(period.end > last))
        period.end.SetYear(period.end.GetYear() + 1);
    period.known = true;
    return period;
}

CDate GetHistoricPeriodEnd(const HistoricGaugedPeriod& gauged, const CHistoricData& record)
{
    CDate first;
    CDate last;
    const bool values = HistoricCountedSpan(record, first, last);
    if (!gauged.known)
        return values ? last : CDate();
    // The period ends the day before gauging began, unless a counted historical value lies on or
    // after that day; then it stretches to that value.
    const CDate dayBefore = gauged.start - 1;
    return !values || dayBefore > last ? dayBefore : last;
}

void GetHistoricPeriod(const HistoricGaugedPeriod& gauged, const CHistoricData& record, int periodYears,
                       CDate& start, CDate& end)
{
    end = GetHistoricPeriodEnd(gauged, record);
    start = end;
    // Example: an end of 30 September 1990 and 100 years go back to 30 September 1890, and adding
    // a day gives a start of 1 October 1890.
    start.SubtractYears(periodYears > 0 ? periodYears : 1);
    start += 1;
}

int GetHistoricMinimumPeriod(const HistoricGaugedPeriod& gauged, const CHistoricData& record)
{
    CDate first;
    CDate last;
    if (!gauged.known || !HistoricCountedSpan(record, first, last))
        return 0;
    return gauged.start.GetYear() - first.GetWaterYear(gauged.start);
}

int GetImportedHistoricPeriod(const HistoricGaugedPeriod& gauged, const CHistoricData& record)
{
    CDate first;
    CDate last;
    if (!HistoricCountedSpan(record, first, last))
        return 0;
    const CDate end = GetHistoricPeriodEnd(gauged, record);
    return end.GetYear() - first.GetWaterYear(end);
}

bool IsHistoricAfterGaugedStart(const HistoricGaugedPeriod& gauged, const CHistoricData& record)
{
    CDate first;
    CDate last;
    return gauged.known && HistoricCountedSpan(record, first, last) && last > gauged.start;
}

HistoricCsvImport ImportHistoricCsvEvents(const HistoricGaugedPeriod& gauged, const std::string& path,
                                          CHistoricData& record)
{
    // The predicate accepts a read record only when none of its counted values lie after the
    // gauged start, so an unknown gauged period accepts any file.
    const HistoricCsvImport import =
        ImportHistoricCsvFile(path, record, [&gauged](const CHistoricData& read) {
            return !IsHistoricAfterGaugedStart(gauged, read);
        });
    if (import.replaced)
    {
        record.SetModified(1);
        // The period is computed after the replacement because it depends on the first counted
        // value of the imported events.
        record.SetPeriodYears(GetImportedHistoricPeriod(gauged, record));
    }
    return import;
}

bool IsHistoricThresholdBelowFlows(const CHistoricData& record, double threshold)
{
    // The negated comparison lets a NaN threshold pass, as 0 or a negative one does.
    if (!(threshold > 0.0))
        return true;
    for (const auto& value : record.GetValues())
        if (value->IsHistoric() && value->IsValid() && value->GetValue() > 0.0f && value->GetValue() < threshold)
            return false;
    return true;
}

HistoricParameterRows FitHistoricParameterRows(const CDocTarnelQOV& document, CStation& station)
{
    // The station must have historical data, because the pointer is dereferenced without a check.
    CHistoricData& record = *station.GetHistoricData();
    const float scale = document.GetSiteStandardisationValue(&station);
    const bool keepRejected = document.GetUseRejectedPeriods() != 0;
    const bool threshold = record.GetPerceptionThreshold() > 0.0f;
    HistoricParameterRows rows;
    for (int method = 0; method < CHistoricData::kMethodCount; ++method)
    {
        HistoricParameterRow& row = rows[static_cast<std::size_t>(method)];
        row.method = method;
        row.label = kHistoricRowLabels[method];
        row.events = method == CHistoricData::kMethodWithFlow    ? record.GetWithFlowCount()
                     : method == CHistoricData::kMethodEventOnly ? record.GetHistoricCount()
                                                                 : 0;
        // The systematic fit always runs. The historical methods need a perception threshold above
        // 0 and at least one event of their own kind.
        row.fitted = method == CHistoricData::kMethodSystematic || (threshold && row.events > 0);
        if (!row.fitted)
            continue;
        // The Hessian passed to the fit is local and is dropped; only the parameter set reaches
        // the row.
        CHistoricData::Matrix hessian(3, 3, 0.0);
        row.fit = record.FitWithHistoricData(method, &hessian, keepRejected, scale);
    }
    ApplyHistoricPlausibilityTest(rows);
    return rows;
}

void ApplyHistoricPlausibilityTest(HistoricParameterRows& rows)
{
    // A historical fit far from the systematic one is not believed.
    const ParameterSet& systematic = rows[0].fit;
    // The test needs a fitted systematic row with a non-zero location, because that location is
    // the divisor below.
    if (!rows[0].fitted || systematic.status != ParameterSet::kFitted || systematic.p1 == 0.0)
        return;
    for (std::size_t i = 1; i < rows.size(); ++i)
    {
        ParameterSet& fit = rows[i].fit;
        // Example: a systematic location of 100 and a historical one of 130 or 70 differ by 30
        // percent, which is above 25, so that fit is marked as not converged.
        if (rows[i].fitted && fit.status == ParameterSet::kFitted &&
            std::fabs((systematic.p1 - fit.p1) / systematic.p1 * 100.0) > kHistoricPlausiblePercent)
            fit.status = HistoricFitResult::kNoConvergence;
    }
}

std::vector<std::string> FormatHistoricParameterCells(const HistoricParameterRow& row)
{
    if (!row.fitted)
        return {};
    if (row.fit.status == ParameterSet::kFitted)
        return {fmt::format("{:f}", row.fit.p1), fmt::format("{:f}", row.fit.p2), fmt::format("{:f}", row.fit.p3)};
    return {row.fit.status == HistoricFitResult::kNoConvergence ? kHistoricConvergenceFailed : kHistoricUnknownFailure};
}

HistoricResultRow FormatHistoricResultRow(const HistoricCurvePoint& point, int status)
{
    // Without a table the figures cannot be trusted: a failed run changes
    // only the table's size.
    const bool noTable = (status & (kHistoricNoConvergence | kHistoricUnknownError)) != 0;
    HistoricResultRow row;
    row.period = noTable ? "-" : fmt::format("{:.0f} years", point.key);
    row.magnitude = noTable ? "-" : fmt::format("{:.3f}", point.estimate);
    // Any status bit hides the interval, even one that only flags a bounded distribution or a poor
    // fit. With status 0, a lower bound of -0.2 and an upper of 3.1 show "0.000 - 3.100".
    row.interval = status != 0 ? "-"
                               : fmt::format("{:.3f} - {:.3f}", point.lower < 0.0 ? 0.0 : point.lower, point.upper);
    return row;
}

HistoricResults CalcHistoricResults(const CDocTarnelQOV& document, CStation& station,
                                    const HistoricParameterRows& parameters)
{
    HistoricResults results;
    std::vector<HistoricCurvePoint> table;
    // CalcGrowthCurve recomputes the curve for the project's historical method, then copies out
    // its return-period table.
    results.status = station.GetHistoricData()->CalcGrowthCurve(table);
    const int method = document.GetHistoricChartOption();
    // When the chosen historical method's fit failed the plausibility test, the whole status is
    // replaced by the no-convergence bit. Every row then shows dashes and the warning has that one
    // line. The systematic method is never overridden.
    if ((method == CHistoricData::kMethodWithFlow || method == CHistoricData::kMethodEventOnly) &&
        parameters[static_cast<std::size_t>(method)].fit.status == HistoricFitResult::kNoConvergence)
        results.status = kHistoricNoConvergence;
    results.warning = FormatHistoricWarning(results.status);
    for (const HistoricCurvePoint& point : table)
        results.rows.push_back(FormatHistoricResultRow(point, results.status));
    return results;
}

std::string FormatHistoricWarning(int status)
{
    static constexpr struct
    {
        int bit;
        const char* line;
    } kLines[] = {
        {kHistoricNoConvergence, "- The Historical data tool has failed to converge.\n"},
        {kHistoricUnstable, "- The solution identified is not stable and confidence intervals are not available.\n"},
        {kHistoricBounded, "- Warning, this is a bounded distribution.\n"},
        {kHistoricPoorFit, "- This data does not appear to fit a generalised logistic distribution.\n"},
        {kHistoricUnknownError, "- An unknown error occurred.\n"},
    };
    std::string text;
    // Lines follow the table's order rather than bit order, and bits missing from the table add
    // nothing.
    for (const auto& line : kLines)
        if (status & line.bit)
            text += line.line;
    return text;
}
