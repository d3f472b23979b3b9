#pragma once

// The numbers and texts of the single fitting view: one fitting (distribution,
// method, skew option) of a station's annual maxima divided by the site
// standardisation factor, its parameters and bound, and its table of return
// periods, magnitudes and, when the fitting is the project's
// confidence-interval fitting, bootstrap intervals. Also the two conversions
// of the flood statistics calculator. Texts are formatted here, independently
// of the process locale.

#include "series/ParameterSet.h"

#include <string>
#include <vector>

class CDocTarnelQOV;
class CStation;

// text with count characters c in front; text unchanged when count is not
// positive.
std::string PadLeft(const std::string& text, char c, int count);

// A return period's label in a table of the given record length: "%.0f" with
// 2 x (7 - length) blanks and "*" in front when it exceeds the record,
// otherwise 2 x (8 - length) - 1 blanks.
std::string FormatSingleFittingReturnPeriod(double years, int recordLength);

// The magnitudes column: every quantile with the decimals the first one
// asks for (3 below 10 in absolute value, 2 below 100, else 1) and
// 2 x (9 - length) blanks in front. A value that is not finite reads
// "<Error>".
std::vector<std::string> FormatMagnitudes(const std::vector<double>& quantiles);

// "%8.3f - %8.3f" of each pair of lower and upper bounds.
std::vector<std::string> FormatIntervals(const std::vector<double>& lower, const std::vector<double>& upper);

// "Bound = %5.3f" or "No bound".
std::string FormatBoundText(int distribution, const ParameterSet& parameters);

struct CSingleFittingResults
{
    bool shown = false;         // distribution 0 to 6
    ParameterSet parameters;    // the fit (zeros when it failed or is not shown)
    std::string boundText = "No bound";
    int recordLength = 0;       // values of the annual maxima (kind 0)
    std::vector<double> quantiles;                // empty when there are none
    std::vector<std::string> returnPeriods;       // one per return period, "<Error>" without any
    std::vector<std::string> magnitudes;          // one per row, "<Error>" without quantiles
    std::vector<std::string> intervals;           // empty unless the fitting matches the CI settings
    bool confidenceEnabled = false;  // the fit is shown and the record has more than 5 years
    bool calculatorEnabled = false;  // the fit is shown
};

// True when the fitting equals the project's confidence-interval settings
// (the skew option compared only for Pearson Type III).
bool MatchesSiteCISettings(const CDocTarnelQOV& document, int distribution, int method, int skew);

// The results of one fitting for the station, with the factor of
// CDocTarnelQOV::GetStandardisationFactor. The bootstrap runs when the
// fitting matches the confidence-interval settings.
CSingleFittingResults CalcSingleFittingResults(const CDocTarnelQOV& document, CStation& station,
                                               int distribution, int method, int skew);

// The calculator's conversions on the station's fitting, formatted "%0.3f",
// or "Error": peak flow from a return period (not greater than 1, a failed
// fit or a quantile that is not finite give "Error"); return period from a
// peak flow (a failed fit, or a non-exceedance probability that is not a
// finite number in [0, 1), give "Error").
std::string CalcPeakFlowText(const CDocTarnelQOV& document, CStation& station, int distribution, int method,
                             int skew, double returnPeriod);
std::string CalcReturnPeriodText(const CDocTarnelQOV& document, CStation& station, int distribution, int method,
                                 int skew, double peakFlow);
