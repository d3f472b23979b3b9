#pragma once

// QMED, the median annual maximum flood, of one station in every way the
// program offers: from its annual maxima, from its peaks over threshold, from
// catchment descriptors by the equation of the method year, with a bankfull
// channel width, with flow-duration statistics; and the urban adjustment
// factor (UAF) that turns a rural estimate into an urban one and back.
//
// A short-lived value: build it for one station, ask, drop it. It does not
// own the station. Results are single precision; failures are the sentinels
// of QMEDEquations.h (-9999 for the descriptor equations, -9999.99 for the
// POT and flow-variability estimates).

#include <vector>

#include "text/ExtString.h"

class CCatchmentDescriptors;
class CDonorStationList;
class CStation;
class CURBEXTValues;

// QMED methods of a pooling group.
enum QMEDEstimationMethod : int
{
    QMEDNone = 0,                    // "None": no estimate, QMED -1
    QMEDDonorStations = 1,           // "Donor Station(s)"
    QMEDAnnualMaxima = 2,            // "Annual Maxima"
    QMEDPeaksOverThreshold = 3,      // "Peaks Over Threshold"
    QMEDCatchmentDescriptors = 4,    // "Catchment Descriptors"
    QMEDUserDefined = 5,             // "User Defined"
    QMEDChannelDimension = 6,        // "Catchment Descriptors and Channel Dimension"
    QMEDFlowVariability = 7,         // "Catchment Descriptors and Flow Variability"
};

// The display name of a method code; empty for a code outside 0..7.
CExtString GetQMEDMethodName(int method);

class CQMEDCalc
{
public:
    static constexpr float kMaximumUAF = 10.0f;

    // The include-rejected-periods flag is the project's option
    // (CIPoolingContext::GetUseRejectedPeriods; off without a project).
    CQMEDCalc(CStation* station, int methodYear);
    CQMEDCalc(CStation* station, bool useRejectedPeriods, int methodYear);
    virtual ~CQMEDCalc() = default;

    // URBEXT year of the method year: 2015 for 2025, 2000 for any other.
    void SetURBEXTYear(int methodYear);
    int GetURBEXTYear() const { return m_urbextYear; }
    int GetMethodYear() const { return m_methodYear; }
    bool GetUseRejectedPeriods() const { return m_useRejectedPeriods; }
    CStation* GetStation() const { return m_station; }
    // Set once a 2025 UAF was limited to the maximum.
    bool IsUAFCapped() const { return m_uafCapped; }

    // --- From the station's own data
    // Median of the annual maxima (which: 0 all counted years, 1 flood years).
    float GetObservedQMED(int which = 0) const;
    // The observed QMED divided by the descriptor UAF of the URBEXT year
    // (undivided when the UAF is 0).
    float GetDeurbanisedObservedQMED();
    // The AM series counts at least one value.
    bool HasAMValues() const;
    // The POT series covers 1 to 20 years of record.
    bool IsPOTPeriodValid() const;
    // N <= 13 counted annual maxima, 1 <= P <= 20 POT years and P >= N.
    bool PreferPOT() const;
    // QMED interpolated from the ranked POT peaks with the project's POT
    // dispersion (1.38 without a project); -9999.99 outside 1..20 years or
    // with too few peaks.
    float GetPOTQMED() const;
    float GetDeurbanisedPOTQMED();

    // --- From catchment descriptors
    // By the method year; -9999 for AREA 0, null descriptors or another year.
    float CalcCDsQMED(const CCatchmentDescriptors* descriptors) const;
    float CalcCDsQMED2008(const CCatchmentDescriptors& descriptors) const;
    float CalcCDsQMED2025(const CCatchmentDescriptors& descriptors) const;
    float GetCDsQMED() const;
    float GetCDsQMEDFor(const CStation* station) const;
    // The rural estimate times the UAF only when the station's URBEXT of the
    // URBEXT year counts as urbanised.
    float GetCDsQMEDWithUAF();
    // The rural estimate times the UAF, always.
    float GetCDsQMEDUrban();
    float CalcChannelWidthQMED(const CCatchmentDescriptors* descriptors, float width) const;
    float GetChannelWidthQMED(float width) const;
    float CalcFlowVariabilityQMED(const CCatchmentDescriptors* descriptors, float q5, float q10, float bfi) const;
    float GetFlowVariabilityQMED(float q5, float q10, float bfi) const;

    // --- Urban adjustment factor
    // The record's URBEXT times 1.567 (2008) or 1.385 (2025): the stored
    // URBEXT for the descriptor basis, the value in use (GetValue) for an
    // expanded, user or URBAN50K basis.
    float GetURBAN(const CURBEXTValues& values) const;
    // 2008: CalcUAF2008(GetURBAN(values), 0.3, 70); 2025: CalcUAF2025 of the
    // station's BFIHOST19scaled and its URBEXT2015 descriptor, or for an
    // expanded, user or URBAN50K basis the record's value in use.
    // Any other method year: 1.
    float CalcUAF(const CURBEXTValues& values);
    // (1 + f u)^1.25 (1 + f u (p / (69.366 - 65.686 BFIHOST19) - 1))^1.33
    // with the station's BFIHOST19; never capped.
    float CalcUAF2008(double urban, double imperviousFactor, double percentImpervious) const;
    // The 2025 factor; above the maximum UAF it is replaced by the maximum
    // and the capped flag is set.
    double CalcUAF2025(double urbext, double bfihost19Scaled);

    // --- Donor adjustment (QMEDCalcDonors.cpp; the formulas in
    // DonorAdjustment.h)
    // The descriptor QMED of the station corrected by the chosen donors: each
    // donor's distance to the site is the one stored on its station (km), its
    // observed QMED the AM median (de-urbanised when its flag is set) and its
    // descriptor QMED by this method year. Two different donors at one
    // centroid are taken 1 m apart: sameLocation is then set (never cleared)
    // and message names the last such pair. With no donors: the descriptor
    // QMED and FSE exp(sqrt(v)). When the weights cannot be solved, or the
    // site or a donor has no valid QMED, the result and the FSE are -9999 and
    // message says why; sameLocation is left as it was.
    double CalcDonorQMED(const CDonorStationList& donors, double& factorialStandardError, bool& sameLocation,
                         CExtString& message) const;
    // As above, and weights receives each donor's weight a_i of the solve
    // (list order; empty when there is no solved result).
    double CalcDonorQMED(const CDonorStationList& donors, double& factorialStandardError, bool& sameLocation,
                         CExtString& message, std::vector<double>& weights) const;
    // QMEDcds(site) (QMEDobs / QMEDcds(donor))^rho(d), d the distance stored
    // on the donor (km), QMEDobs its AM median; -9999 when a QMED is not
    // positive.
    double CalcSingleDonorQMED(const CStation& donor) const;
    // rho(d) of the method year (d in km); -9999 for a year other than 2008
    // and 2025.
    double GetDonorCorrelation(double distanceKm) const;
    // Metres between the two stations' catchment centroids.
    static double GetCentroidDistance(const CStation& a, const CStation& b);

private:
    const CCatchmentDescriptors* StationDescriptors() const;
    int GetPotYearCount() const;

    CStation* m_station;
    int m_urbextYear = 2000;
    bool m_useRejectedPeriods;
    bool m_uafCapped = false;
    int m_methodYear;
    float m_maximumUAF = kMaximumUAF;
};

// The default POT dispersion (1.38) and the longest POT record used for QMED
// (20 years), for the QMED dialogs.
double GetDefaultPOTRate();
int GetPOTMaxYears();

// URBEXT from a built-up-extent proportion (x 0.6469) and from an URBAN
// proportion (x 0.7806).
double BuiltUpToUrbext(double builtUp);
double UrbanToUrbext(double urban);

// GetStationQMED and StationPrefersPOT: pooling/StationQMED.h.
