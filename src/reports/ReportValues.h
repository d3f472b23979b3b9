#pragma once

// Values that the design-flood report writers (XML and HTML) share: text
// escaping, a station's L-moment ratios as the reports show them, the fitted
// curves of the pooled distributions and the parameters shown for a fit.
// They give numbers, not markup; each writer lays them out in its own form.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "text/ExtString.h"

// Why a report was not made when memory ran out while it was made.
inline constexpr char kReportOutOfMemoryReason[] = "There was not enough memory to make the report.";

class CDocTarnelQOV;
class CPoolingGroup;
class CStation;

// "&", double quote, "'", "<" and ">" as "&amp;", "&quot;", "&apos;", "&lt;"
// and "&gt;"; every other byte copied. An ampersand that already begins a
// reference is escaped again.
CExtString EscapeXmlText(std::string_view text);

namespace ReportValues
{

// The L-CV and L-skewness of a station's annual maxima (or their non-flood
// years), observed and de-urbanised for the station's URBEXT of the group's
// URBEXT year.
struct StationLMoments
{
    double lcv = 0.0;
    double lcvDeurbanised = 0.0;
    double lskew = 0.0;
    double lskewDeurbanised = 0.0;
};
StationLMoments CalcStationLMoments(const CDocTarnelQOV& document, CPoolingGroup& group, CStation& station,
                                    bool nonFloodYears);

// One fitted curve of a distribution (rural or urban): the fit's own
// parameters, the growth factors and the flows at the return periods. Not
// fitted when the fit or its evaluation failed.
struct FittedCurve
{
    bool fitted = false;
    std::vector<double> parameters;
    std::vector<double> growthFactors;
    std::vector<double> flows;
};

struct FittedDistribution
{
    int code = 0;
    FittedCurve rural;
    FittedCurve urban;
};

// The group's curve of the distribution under its present urban-adjustment
// flag, evaluated at the probabilities; the flows are the growth factors
// scaled by the group's QMED (unchanged while it has none).
FittedCurve FitCurve(CPoolingGroup& group, int code, const std::vector<double>& probabilities);

// Every selected pooled distribution of the project, in code order, fitted
// rural and urban. The group's urban flag and modified state are left as
// they were. A distribution whose fit fails stays in the list, not fitted.
std::vector<FittedDistribution> FitSelectedDistributions(const CDocTarnelQOV& document, CPoolingGroup& group,
                                                         const std::vector<double>& probabilities);

// The parameters shown for a fit of four values: location, scale and shape
// (for P3, whose fit is mean, standard deviation and skewness, the gamma
// form's location mean - 2 sd / skew, scale skew sd / 2 and shape
// (2 / skew)^2), H when the distribution has one and it is not 0, and the
// lower or upper bound from the fit's own parameters (for P3 the shown
// location). Nothing for a fit of fewer values.
struct ShownParameters
{
    double location = 0.0;
    double scale = 0.0;
    double shape = 0.0;
    std::optional<double> h;
    std::optional<double> bound;
};
std::optional<ShownParameters> GetShownParameters(int code, std::span<const double> fit);

// The notes both reports give on the at-site growth curve. They apply only
// while the site's own data go into the curve: a gauged site, a member of
// the group, and the group asks for them.
inline constexpr int kShortSiteRecord = 5;
struct AtSiteCurveNotes
{
    bool atSiteCurve = false;            // the site's data go into the growth curve
    bool notSuitableForPooling = false;  // the site is not suitable for pooling
    bool shortRecord = false;            // fewer than kShortSiteRecord years of record
    // The site is at or above the group's URBEXT threshold and its L-moments
    // are de-urbanised unlike the group's.
    bool deurbanisationDiffers = false;
};
AtSiteCurveNotes MakeAtSiteCurveNotes(const CPoolingGroup& group, bool gauged, bool suitableForPooling,
                                      int recordLength);

}  // namespace ReportValues
