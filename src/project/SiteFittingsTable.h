#pragma once

// The numbers and texts of the station fittings view: the site
// standardisation it names, and one row per chosen fitting (then per
// included user-defined distribution) with its label, its fitted parameters,
// its bound and its quantiles at the project's return periods. Everything is
// formatted here, independently of the process locale, so that the view only
// copies texts into its grids.
//
// Rows come in a fixed order: distribution codes 0 to 8 (outer) and method
// bits 1, 2, 4, 8 (inner), each pair that the single-site selection chooses;
// Pearson Type III by moments once per chosen skew option 1 to 4; then the
// user-defined distributions up to the first one without a name, excluded
// ones left out.

#include <array>
#include <string>
#include <vector>

class CDocTarnelQOV;
class CStation;
struct ParameterSet;

// The standardisation of the single-site views for a station: the project's
// option (0 mean, 1 median, 2 user value, 3 none), the divisor the fits use
// (CDocTarnelQOV::GetStandardisationFactor) and the text naming it, formatted
// from that same single-precision divisor.
struct CSiteStandardisation
{
    int mode = 3;
    float factor = 1.0f;
    std::string text = "Not standardised.";
};

CSiteStandardisation GetSiteStandardisation(const CDocTarnelQOV& document, CStation* station);

// Column indices of a row's parameter texts.
enum SiteFittingColumn
{
    kColumnLocation = 0,
    kColumnScale,
    kColumnShape,
    kColumnH,
    kColumnBound,
    kParameterColumnCount
};

struct CSiteFittingRow
{
    int distribution = 0;  // code 0 to 7, or the user record's code
    int method = 0;        // method bit; 0 for a user-defined distribution
    int skew = 0;          // skew option 1 to 4 of P3 by moments, else 0
    bool user = false;
    std::string label;     // "GEV - LMOM", "P3 - MOM, WRC" or the user name
    // Location, Scale, Shape, H, Bound: "%5.3f", "Error" for a failed fit,
    // empty for a shape or fourth parameter of exactly 0 and a missing bound.
    std::array<std::string, kParameterColumnCount> parameters;
    bool hasFourthParameter = false;  // a text in column H
    // One text per return period ("%5.3f"), "Error" in every one when the
    // fit failed or there are no quantiles.
    std::vector<std::string> quantiles;
};

struct CSiteFittingsTable
{
    // At least 8 labels: "%.0f" of each return period, "* " in front when it
    // exceeds the record length; " " past the list; "<Error>" in every row
    // when the project has no return periods.
    std::vector<std::string> returnPeriodLabels;
    int returnPeriodCount = 0;  // the number of project return periods
    std::vector<CSiteFittingRow> rows;
};

// The smallest number of return-period rows the view shows.
inline constexpr int kMinReturnPeriodRows = 8;

// "%s - %s" of the short distribution and method names, with ", %s" and the
// skew name when the skew option is not 0.
std::string FormatFittingLabel(int distribution, int method, int skew);

// The table of the station's annual maxima divided by the factor, with the
// document's rejected-periods flag. User-defined distributions keep their own
// parameters (they are not divided by the factor).
CSiteFittingsTable BuildSiteFittingsTable(const CDocTarnelQOV& document, CStation& station, float factor);

// 1 plus the number of fittings the single-site selection chooses (P3 by
// moments counted once per skew option); user-defined ones not counted.
int CountSelectedSiteFittings(const CDocTarnelQOV& document);

// The five parameter texts of a fitting as the fittings view shows them.
std::array<std::string, kParameterColumnCount> FormatFittingParameters(int distribution,
                                                                        const ParameterSet& parameters);
