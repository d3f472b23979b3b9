#pragma once

// The historical flood record of a station: dated floods from before or
// outside the gauged record, some with a flow and some known only as events
// (flow 0), the perception threshold above which such floods were recorded,
// the length of the historical period, and the settings and result tables of
// the historical analysis.

#include "series/BaseRecord.h"
#include "series/Date.h"

#include <boost/numeric/ublas/fwd.hpp>

#include <map>
#include <vector>

namespace pugi
{
class xml_node;
}

// One point of a historical growth curve, or one row of the return-period
// table.
struct HistoricCurvePoint
{
    double key = 0.0;       // reduced variate of a curve point; return period (years) of a table row
    double estimate = 0.0;  // quantile of the fitted distribution
    double upper = 0.0;     // estimate + 1.96 standard deviations
    double lower = 0.0;     // estimate - 1.96 standard deviations
};

// Result of the maximum-likelihood fit of the generalised logistic
// distribution (shape k > 0 bounds it above). When status is not kFitted the
// three parameters are 0.
struct HistoricFitResult
{
    static constexpr int kFitted = 0;
    static constexpr int kNotFitted = 1;       // unusable input, or the minimiser refused its input
    static constexpr int kNoConvergence = 2;   // evaluation limit reached
    static constexpr int kStartNotFinite = 3;  // objective not a number at the start values

    double location = 0.0;
    double scale = 0.0;
    double shape = 0.0;
    double spare = 0.0;  // always 0
    int status = kNotFitted;
};

struct ParameterSet;

class CHistoricData : public CBaseRecord
{
public:
    // Historical methods, the keys of the result tables.
    static constexpr int kMethodSystematic = 0;
    static constexpr int kMethodWithFlow = 1;
    static constexpr int kMethodEventOnly = 2;
    static constexpr int kMethodCount = 3;
    // Points of each stored growth curve.
    static constexpr int kCurvePoints = 150;

    static constexpr float kThresholdUnset = -1.0f;
    static constexpr int kPeriodYearsUnset = -1;
    static constexpr double kDefaultTolerance = 1e-8;
    static constexpr double kDefaultDifferenceStep = 1e-5;

    // Load-error bits of the readers.
    static constexpr int kErrorRefusedValue = 4;      // a value with error bits refused
    static constexpr int kErrorPerceptionThreshold = 8;
    static constexpr int kErrorPeriodYears = 16;

    CHistoricData();

    CDate GetStartDate() const { return m_startDate; }
    CDate GetEndDate() const { return m_endDate; }
    float GetPerceptionThreshold() const { return m_perceptionThreshold; }
    int GetPeriodYears() const { return m_periodYears; }
    double GetTolerance() const { return m_tolerance; }
    double GetDifferenceStep() const { return m_differenceStep; }
    // The setters store unchecked and mark nothing modified.
    void SetPerceptionThreshold(float threshold) { m_perceptionThreshold = threshold; }
    void SetPeriodYears(int years) { m_periodYears = years; }
    void SetTolerance(double tolerance) { m_tolerance = tolerance; }

    // Deletes every value and sets the period years to 0; the threshold, the
    // tolerance and the result tables stay.
    void Clear();
    // Clear, then the values of read in their place (read is left with the
    // values this record held): the one step by which an import that read
    // a file whole replaces the record's events.
    void TakeValues(CHistoricData& read) noexcept;
    // Values with the historic field set.
    int GetHistoricCount() const;
    // Historic values known only as events: flow not greater than 0.
    int GetEventOnlyCount() const;

    // --- Sample and plotting positions of the historical analysis
    // Origins of the sample values.
    static constexpr int kOriginSystematic = 0;  // an annual maximum
    static constexpr int kOriginHistorical = 1;  // a historical flow

    // One value of the sample, ordered by value, then origin.
    struct SampleValue
    {
        float value = 0.0f;
        int origin = kOriginSystematic;
        // NaN values after all numbers, so that sorting stays well defined.
        friend bool operator<(const SampleValue& a, const SampleValue& b);
    };
    using CombinedSample = std::vector<SampleValue>;

    // The owner station's counted annual maxima divided by scale (0 counts as
    // 1) with origin 0 and, for kMethodWithFlow, this record's counted flows
    // above 0 divided by scale with origin 1; ascending.
    CombinedSample GetCombinedSample(int method, float scale, int includeRejected);
    // GetHistoricCount() - GetEventOnlyCount().
    int GetWithFlowCount() const;
    // Plotting positions of the sample (ascending, from GetCombinedSample) for
    // the historical method, as logistic reduced variates; none (empty) with
    // gumbel 1. Method 0 gives Gringorten positions of the owner's counted
    // annual maxima; methods 1 and 2 give exceedance probabilities F of the
    // sample values above and below the perception threshold / scale (scale 0
    // counts as 1), stored as ln((1 - F) / F). Method 2 holds only the values
    // not above the threshold and has as many entries as sample values, less
    // those above the threshold, less the historical values.
    using CBaseRecord::GetPlottingPositions;
    std::vector<float> GetPlottingPositions(int method, int gumbel, const CombinedSample& sample, float scale,
                                            int includeRejected) const;
    // The index of the value of the ascending grid nearest to x: 0 below the
    // first, the last above the last, the lower of two at equal distance; -1
    // for an empty grid or x not a number.
    static int FindNearestIndex(const std::vector<double>& grid, double x);

    // --- Historical analysis: likelihood fit of the generalised logistic
    // distribution and the growth curve with confidence bounds.
    // A dense matrix (3 x 3 for the fit); any other size is resized.
    using Matrix = boost::numeric::ublas::matrix<double>;

    // Fits the GLO by maximum likelihood to the sample (from
    // GetCombinedSample for the method; historical values of origin 1 count
    // for kMethodWithFlow only). Start values from the systematic values
    // (Gumbel moments, shape 0.1), then NelderMead with steps 1, the record's
    // tolerance, konvge 10 and kcount 10000. On status 0 hessian receives the
    // Hessian of NegLogLikelihood at the optimum (CalcHessian); otherwise it
    // is untouched and the parameters are 0. Status 1: a method outside 0-2;
    // for methods 1 and 2 period years or threshold not above 0, or more
    // flows (1) or historical values (2) than period years; an empty sample;
    // fewer than two systematic values; the minimiser refused its input or
    // ended outside the domain. 2: evaluation limit reached; 3: the objective
    // at the start values is not a number. includeRejected is not used; scale
    // is the divisor already applied to the sample (0 counts as 1).
    HistoricFitResult FitGloLikelihood(int method, CombinedSample sample, Matrix& hessian, int includeRejected,
                                       float scale) const;
    // The objective of the fit at parameters (location, scale, shape) over
    // values, with this record's period years, threshold and counts.
    double NegLogLikelihood(int method, const double* parameters, const std::vector<double>& values,
                            float scale) const;
    // Algorithm AS 47 (lmom::NelderMead) on NegLogLikelihood; inside the
    // search a value that is not a number counts as the penalty 1e6.
    void NelderMead(int method, int n, double* start, double* xmin, double& ynewlo, double reqmin,
                    const double* step, int konvge, int kcount, int& icount, int& numres, int& ifault,
                    const std::vector<double>& values, float scale) const;
    // The 3 x 3 Hessian of NegLogLikelihood at parameters by central
    // differences with the record's difference step.
    void CalcHessian(int method, Matrix& matrix, const double* parameters, const std::vector<double>& values,
                     float scale) const;
    // The fit of the combined sample GetCombinedSample(historicMethod, scale,
    // keepRejected) as a parameter set (location, scale, shape, 0). hessian
    // may be null.
    ParameterSet FitWithHistoricData(int historicMethod, Matrix* hessian, bool keepRejected, float scale);

    // The next three read the open project (GetProjectDocument) and are
    // defined with it, in the project library.
    // Fits the open project's historical method and replaces that method's
    // curve lists (150 points: lower and upper 95 % bounds and abscissae) and
    // return-period table. Returns the warning flags (HistoricLikelihood.h):
    // 1 bounds not available, 2 bounded distribution, 4 poor coverage of the
    // values, 8 no convergence, 16 any other failure. After a failed fit (8,
    // 16) only the size of the return-period table has changed.
    int CalcHistoricCurve();
    // GLO quantiles and delta-method bounds at the exceedance probabilities
    // for the fit's location, scale and shape and the 3 x 3 covariance. output
    // is resized to the probabilities, keys 0. Flags 2, and in curve mode 1.
    static int CalcQuantileBounds(const std::vector<double>& probabilities, const HistoricFitResult& parameters,
                                  const Matrix& covariance, std::vector<HistoricCurvePoint>& output,
                                  int curveMode);
    // CalcHistoricCurve, then copies of the project method's lower bounds,
    // upper bounds and abscissae, or of its return-period table. Return the
    // flags.
    int CalcGrowthCurves(std::vector<double>& lower, std::vector<double>& upper, std::vector<double>& positions);
    int CalcGrowthCurve(std::vector<HistoricCurvePoint>& table);

    // Result tables, keyed by method 0, 1 and 2 (always present).
    using CurveTable = std::map<int, std::vector<double>>;
    using PointTable = std::map<int, std::vector<HistoricCurvePoint>>;
    const CurveTable& GetLowerCurves() const { return m_lowerCurves; }
    const CurveTable& GetUpperCurves() const { return m_upperCurves; }
    const CurveTable& GetCurveAbscissae() const { return m_curveAbscissae; }
    const PointTable& GetReturnPeriodTables() const { return m_returnPeriodTables; }

    // Appends a "HistoricData" element as the last child of parent; then the
    // record and every value are not modified (rejected periods keep their
    // marks).
    void BuildXml(pugi::xml_node parent);
    // The same element through any output, leaving the marks alone; with
    // withKept false, without the kept entries (the station checksum covers
    // the values the series uses, not those it could not read or refused).
    void WriteXml(CXmlOutput& out, bool withKept = true) const override;
    // Adds the element's values to the series and takes its settings. 0 when
    // read; -1 for an empty node; kReadOutOfMemory when a value cannot be
    // created (what was read stays: the series is then no whole series).
    int LoadXml(pugi::xml_node element) override;
    // Exchanges everything the two series hold (see SwapBaseContents) with
    // the historical settings and results.
    void SwapContents(CHistoricData& other) noexcept;

protected:
    std::unique_ptr<CBaseRecord> NewEmptyRecord() const override;
    void WriteTextBody(std::ostream& out, const std::vector<std::string>& keptLines) const override;
    bool ReadTextSection(std::string_view header, SeriesReading::CTextLines& lines) override;
    void ClearWrittenMarks() override;

private:
    void ReadPerceptionThreshold(std::string_view text);
    void ReadPeriodYears(std::string_view text);
    // -1 when the value was inserted; otherwise the read-error bits of its
    // own date and flow (0: readable, but refused).
    int AddReadHistoricValue(std::string_view dateText, std::string_view flowText, std::string_view entryText,
                              int& errorWord);

    CDate m_startDate;
    CDate m_endDate;
    float m_perceptionThreshold = kThresholdUnset;  // m3/s
    int m_periodYears = kPeriodYearsUnset;
    double m_tolerance = kDefaultTolerance;  // required variance of the simplex values
    CurveTable m_lowerCurves;
    CurveTable m_upperCurves;
    CurveTable m_curveAbscissae;
    PointTable m_returnPeriodTables;
    double m_differenceStep = kDefaultDifferenceStep;  // step of the Hessian's central differences
};
