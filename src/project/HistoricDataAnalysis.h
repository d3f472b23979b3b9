#pragma once

// What the historical data view shows, computed without widgets: the gauged
// record's first and last water-year days, the historical period, the checks
// of the view's inputs, the three likelihood fits with their plausibility
// test, the design-flow rows of the project's historical method and the
// warning text of the growth curve's status bits.

#include "series/Date.h"
#include "series/HistoricCsvReader.h"
#include "series/ParameterSet.h"

#include <array>
#include <string>
#include <vector>

class CDocTarnelQOV;
class CHistoricData;
class CStation;

// From the first day of the water year of the first counted annual maximum
// to the last day of the water year of the last one; known only when the
// station has counted annual maxima.
struct HistoricGaugedPeriod
{
    bool known = false;
    CDate start;
    CDate end;
};
HistoricGaugedPeriod GetHistoricGaugedPeriod(const CStation& station);

// The end of the historical period: the day before the gauged start when
// that is after the record's last counted value, else that value's date
// (the record's last value without a gauged record).
CDate GetHistoricPeriodEnd(const HistoricGaugedPeriod& gauged, const CHistoricData& record);
// The period of periodYears (1 when not above 0) years ending at
// GetHistoricPeriodEnd: its first and last day.
void GetHistoricPeriod(const HistoricGaugedPeriod& gauged, const CHistoricData& record, int periodYears,
                       CDate& start, CDate& end);
// The shortest period the inputs may name: the calendar year of the gauged
// start minus the water year (from the gauged start) of the record's first
// counted value; 0 without values or gauged record.
int GetHistoricMinimumPeriod(const HistoricGaugedPeriod& gauged, const CHistoricData& record);
// The period an import sets: the calendar year of the period's end minus
// the water year (from that end) of the first counted value; 0 without values.
int GetImportedHistoricPeriod(const HistoricGaugedPeriod& gauged, const CHistoricData& record);
// True when the record's last counted value lies after the gauged start.
bool IsHistoricAfterGaugedStart(const HistoricGaugedPeriod& gauged, const CHistoricData& record);
// The import of a CSV file of historical events (ImportHistoricCsvFile). A
// file that cannot be read, a reading that stops, a file without events and
// a file whose events reach past the gauged start (refused set) leave the
// record as it was: its events, period and modified state. An import taken
// (replaced set) replaces the events, sets the period to
// GetImportedHistoricPeriod and marks the record modified.
HistoricCsvImport ImportHistoricCsvEvents(const HistoricGaugedPeriod& gauged, const std::string& path,
                                          CHistoricData& record);
// True when every valid historical flow above 0 is at least the threshold
// (always when the threshold is not above 0 or the record is empty).
bool IsHistoricThresholdBelowFlows(const CHistoricData& record, double threshold);

// One row of the parameter grid.
struct HistoricParameterRow
{
    int method = 0;
    const char* label = "";
    bool fitted = false;  // false: the method's conditions do not hold, the row stays empty
    int events = 0;       // the "No. Events" of methods 1 and 2
    ParameterSet fit;     // status 2: did not converge or implausible
};
using HistoricParameterRows = std::array<HistoricParameterRow, 3>;

// Location differences beyond this share of the systematic location make a
// historical fit implausible.
inline constexpr double kHistoricPlausiblePercent = 25.0;
inline constexpr const char* kHistoricRowLabels[] = {"Systematic", "Method 1a (with flow)", "Method 1b (event only)"};
inline constexpr const char* kHistoricConvergenceFailed = "Convergence failed - see guidance";
inline constexpr const char* kHistoricUnknownFailure = "An unknown error occurred";

// The three fits with the document's standardising value and rejected-period
// option; methods 1 and 2 only with a threshold above 0 and flows (1) or
// events (2), then the plausibility test against the systematic fit.
HistoricParameterRows FitHistoricParameterRows(const CDocTarnelQOV& document, CStation& station);
// A fitted historical row whose location differs from the fitted systematic
// one (not 0) by more than kHistoricPlausiblePercent gets status 2.
void ApplyHistoricPlausibilityTest(HistoricParameterRows& rows);
// The texts of columns 3 to 5 of a fitted row ("%f"), or one text for the
// joined cell of a failed one.
std::vector<std::string> FormatHistoricParameterCells(const HistoricParameterRow& row);

// The design flows of the project's historical method.
struct HistoricResultRow
{
    std::string period;
    std::string magnitude;
    std::string interval;
};
struct HistoricResults
{
    int status = 0;  // the growth curve's bits; 8 when the chosen method's fit was rejected
    std::vector<HistoricResultRow> rows;
    std::string warning;  // empty when the status is 0
};
struct HistoricCurvePoint;
// "%.0f years", "%.3f" and "%.3f - %.3f" (a negative lower bound as 0);
// "-" for the first two with status bit 8 or 16, for the interval with any
// status.
HistoricResultRow FormatHistoricResultRow(const HistoricCurvePoint& point, int status);
HistoricResults CalcHistoricResults(const CDocTarnelQOV& document, CStation& station,
                                    const HistoricParameterRows& parameters);
// The warning lines of the status bits 8, 1, 2, 4 and 0x10, in that order.
std::string FormatHistoricWarning(int status);
