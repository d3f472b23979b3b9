#pragma once

// The tables of the pooled fittings views, computed from the open project's
// active pooling group: the return-period grid (a label column, then one
// column per selected distribution code 0 to 7 and per included
// user-defined distribution) and, for the growth-curve view, one parameter
// row per column with location, scale, shape, fourth parameter and bound,
// the weighted growth-curve L-moments and the titles. Numbers are written
// with "%.3f" whatever the process locale.

#include <array>
#include <span>
#include <string>
#include <vector>

class CDocTarnelQOV;
class CPoolingGroup;

// The short column heading of a standard code 0 to 7 ("GL" .. "GL NFY").
const char* GetPooledShortName(int code);
// The long name of a standard code 0 to 7 ("Generalised Logistic" ..).
const char* GetPooledLongName(int code);

struct CPooledParameterRow
{
    std::string label;  // empty: a blank row (the fit failed)
    // Location, scale, shape, fourth parameter, bound; shape and fourth
    // parameter empty when 0, the bound empty when there is none.
    std::array<std::string, 5> cells;
};

// The parameter row of a fit of the code: Pearson type III (mean, standard
// deviation, skewness) is shown in gamma form (m - 2s/g, sg/2, (2/g)^2) with
// its bound m - 2s/g; with skewness 0 (a normal curve) as mean and standard
// deviation only. parameters holds location, scale, shape and the fourth
// parameter (missing entries read 0).
CPooledParameterRow MakePooledParameterRow(const std::string& label, int code, std::span<const double> parameters);

struct CPooledFittingColumn
{
    int number = 0;       // column of the return-period grid, from 1
    int code = 0;         // distribution code 0 to 7
    bool user = false;    // a user-defined distribution
    std::string heading;  // empty: a failed fit (no heading, no cells)
    // One text per return period; empty for a failed standard fit.
    std::vector<std::string> cells;
    CPooledParameterRow parameters;
};

struct CPooledFittingsTable
{
    // "%.0f" of each return period in years.
    std::vector<std::string> returnPeriodLabels;
    std::vector<CPooledFittingColumn> columns;
};

// Both views' return-period table for the document's active pooling group
// (an empty table without one). Once the group's flood frequency curve is
// derived, the flood-frequency view (floodFrequencyCurve) shows flows (QMED
// times the urban adjustment factor when selected, times the growth factor)
// and "-" in every data cell while the group has no QMED above 0; the
// growth-curve view keeps growth factors. A user-defined distribution whose
// quantiles fail shows "Error" in every cell.
CPooledFittingsTable BuildPooledFittingsTable(CDocTarnelQOV& document, bool floodFrequencyCurve);
// The same for a group given (none: an empty table).
CPooledFittingsTable BuildPooledFittingsTable(CDocTarnelQOV& document, CPoolingGroup* group, bool floodFrequencyCurve);

// The statics of the growth-curve view.
struct CPooledGrowthCurveReadout
{
    std::string standardisation;  // "Standardised by median" / "Standardised by mean"
    std::string lcv;              // "%.3f" of the urbanised weighted L-CV, or "Error"
    std::string lskew;
    bool nonFloodYearsShown = false;  // the 2025 method year
    std::string lcvNonFloodYears;     // filled only when shown
    std::string lskewNonFloodYears;
};
CPooledGrowthCurveReadout MakePooledGrowthCurveReadout(CDocTarnelQOV& document, CPoolingGroup& group);

// "Growth Curve fittings - rural. Method: 2025" or, for the flood-frequency
// view, "Fittings for Flood Frequency Curve - urban. Method: 2008".
std::string MakePooledFittingsTitle(const CDocTarnelQOV& document, const CPoolingGroup& group,
                                    bool floodFrequencyCurve);
