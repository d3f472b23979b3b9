/*
 * Computes QMED for one station in several ways: from its annual maxima, from its
 * peak-over-threshold record, and from catchment descriptors by the 2008 or 2025 equation. It also
 * computes the urban adjustment factor (UAF) that de-urbanises observed values and urbanises
 * descriptor estimates. The constructors fix the method year, the rejected-period flag and the
 * URBEXT year, and every later call reads these settings. The project context is read only for the
 * rejected-period default and the POT dispersion. The equations themselves live in
 * QMEDEquations.h. A 2025 UAF above the object's maximum is capped, and a flag then records that
 * the cap was applied.
 */
#include "pooling/QMEDCalc.h"

#include <array>
#include <vector>

#include "pooling/QMEDEquations.h"
#include "pooling/IPoolingContext.h"
#include "series/AnnualMaxima.h"
#include "series/PeakOverThreshold.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/URBEXTValues.h"

namespace
{

// Only these two method years select an equation; any other year makes the descriptor QMED fail
// and the UAF equal 1.
constexpr int kMethodYear2008 = 2008;
constexpr int kMethodYear2025 = 2025;
// The URBEXT year that goes with each method year, chosen in SetURBEXTYear.
constexpr int kUrbextYear2000 = 2000;
constexpr int kUrbextYear2015 = 2015;

// URBAN from URBEXT.
constexpr double kUrbanPerUrbext2008 = 1.567;
constexpr double kUrbanPerUrbext2025 = 1.385;
// The descriptor UAF of 2008: impervious factor and percentage imperviousness
// of urban land.
constexpr double kDescriptorImperviousFactor = 0.3;
// The fixed impervious factor and percentage used whenever the 2008 UAF is computed from
// descriptors.
constexpr double kDescriptorPercentImpervious = 70.0;

// POT preference: the longest AM record for which POT data may serve.
constexpr int kPotPreferredMaxAmYears = 13;

// Multipliers for the free conversion functions at the end of this file.
constexpr double kBuiltUpToUrbext = 0.6469;
constexpr double kUrbanToUrbext = 0.7806;

// Indexed by the QMEDEstimationMethod code, so the order must match that enum's values 0 to 7.
constexpr std::array<const char*, 8> kMethodNames = {
    "None",
    "Donor Station(s)",
    "Annual Maxima",
    "Peaks Over Threshold",
    "Catchment Descriptors",
    "User Defined",
    "Catchment Descriptors and Channel Dimension",
    "Catchment Descriptors and Flow Variability",
};

// With no pooling context the rejected-period option counts as off; any non-zero project value
// turns it on.
bool ProjectUsesRejectedPeriods()
{
    const CIPoolingContext* document = GetPoolingContext();
    return document != nullptr && document->GetUseRejectedPeriods() != 0;
}

// Falls back to the library default dispersion when there is no project.
double ProjectPotDispersion()
{
    const CIPoolingContext* document = GetPoolingContext();
    return document != nullptr ? document->GetPotDispersion() : kDefaultPotDispersion;
}

}  // namespace

// Bounds check first, so a code of 8 or -1 yields an empty string instead of indexing out of
// range.
CExtString GetQMEDMethodName(int method)
{
    if (method < 0 || method >= static_cast<int>(kMethodNames.size()))
        return CExtString();
    return CExtString(kMethodNames[static_cast<std::size_t>(method)]);
}

// Delegates to the three-argument constructor, taking the flag from the project at construction
// time.
CQMEDCalc::CQMEDCalc(CStation* station, int methodYear)
    : CQMEDCalc(station, ProjectUsesRejectedPeriods(), methodYear)
{
}

CQMEDCalc::CQMEDCalc(CStation* station, bool useRejectedPeriods, int methodYear)
    : m_station(station), m_useRejectedPeriods(useRejectedPeriods), m_methodYear(methodYear)
{
    SetURBEXTYear(methodYear);
}

void CQMEDCalc::SetURBEXTYear(int methodYear)
{
    // For example, 2025 gives 2015, while 2008 or any unknown year gives 2000.
    m_urbextYear = methodYear == kMethodYear2025 ? kUrbextYear2015 : kUrbextYear2000;
}

const CCatchmentDescriptors* CQMEDCalc::StationDescriptors() const
{
    return m_station != nullptr ? m_station->GetDescriptors() : nullptr;
}

// --- From the station's own data

float CQMEDCalc::GetObservedQMED(int which) const
{
    if (m_station == nullptr)
        return 0.0f;
    // The which selector goes straight to the series median; a null station gives 0 rather than a
    // failure sentinel.
    return m_station->GetAnnualMaxima()->GetMedianValue(m_useRejectedPeriods, which);
}

float CQMEDCalc::GetDeurbanisedObservedQMED()
{
    const CURBEXTValues values(m_urbextYear, StationDescriptors());
    const float uaf = CalcUAF(values);
    const float qmed = GetObservedQMED(0);
    // Guards the division: with an observed value of 50 and a UAF of 1.25 this gives 40, and with
    // a UAF of 0 it returns 50 unchanged.
    return uaf == 0.0f ? qmed : qmed / uaf;
}

bool CQMEDCalc::HasAMValues() const
{
    return m_station != nullptr &&
           m_station->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountAll, m_useRejectedPeriods, 0) > 0;
}

int CQMEDCalc::GetPotYearCount() const
{
    if (m_station == nullptr)
        return 0;
    // POT years are counted from the AM start month, so both series share one year boundary.
    return m_station->GetPeakOverThreshold()->GetYearCount(m_station->GetAnnualMaxima()->GetStartMonth(),
                                                          m_useRejectedPeriods);
}

bool CQMEDCalc::IsPOTPeriodValid() const
{
    const int years = GetPotYearCount();
    return years >= 1 && years <= kPotMaxYears;
}

bool CQMEDCalc::PreferPOT() const
{
    if (m_station == nullptr)
        return false;
    const int amCount = m_station->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountUsed, m_useRejectedPeriods, 0);
    const int potYears = GetPotYearCount();
    // For example, 10 used AM years with 12 POT years prefers POT, but 14 AM years never does,
    // whatever the POT length.
    return amCount <= kPotPreferredMaxAmYears && potYears >= 1 && potYears <= kPotMaxYears && potYears >= amCount;
}

float CQMEDCalc::GetPOTQMED() const
{
    const int years = GetPotYearCount();
    // This check comes before the station is used: a null station counts 0 years and returns the
    // failure sentinel here.
    if (years < 1 || years > kPotMaxYears)
        return kQmedDataFailure;
    const std::vector<float> peaks =
        m_station->GetPeakOverThreshold()->GetScaledValuesDescending(1.0f, m_useRejectedPeriods, 0);
    // The peaks come unscaled (factor 1.0) and ranked largest first, with the year count and the
    // dispersion passed alongside.
    return InterpolatePotQmed(peaks.data(), static_cast<int>(peaks.size()), years, ProjectPotDispersion());
}

float CQMEDCalc::GetDeurbanisedPOTQMED()
{
    const CURBEXTValues values(m_urbextYear, StationDescriptors());
    const float uaf = CalcUAF(values);
    const float qmed = GetPOTQMED();
    return uaf == 0.0f ? qmed : qmed / uaf;
}

// --- From catchment descriptors

float CQMEDCalc::CalcCDsQMED(const CCatchmentDescriptors* descriptors) const
{
    // An AREA of 0 is rejected here, before either equation runs.
    if (descriptors == nullptr || descriptors->GetArea() == 0.0)
        return kQmedDescriptorFailure;
    if (m_methodYear == kMethodYear2008)
        return CalcCDsQMED2008(*descriptors);
    if (m_methodYear == kMethodYear2025)
        return CalcCDsQMED2025(*descriptors);
    return kQmedDescriptorFailure;
}

float CQMEDCalc::CalcCDsQMED2008(const CCatchmentDescriptors& d) const
{
    return CalcQmedDescriptors2008(d.GetArea(), d.GetSAAR(), d.GetFARL(), d.GetBFIHOST19());
}

float CQMEDCalc::CalcCDsQMED2025(const CCatchmentDescriptors& d) const
{
    // The 2025 equation uses the newer descriptor set: SAAR9120, FARL2015 and the scaled
    // BFIHOST19.
    return CalcQmedDescriptors2025(d.GetArea(), d.GetSAAR9120(), d.GetFARL2015(), d.GetBFIHOST19Scaled());
}

float CQMEDCalc::GetCDsQMED() const
{
    return CalcCDsQMED(StationDescriptors());
}

float CQMEDCalc::GetCDsQMEDFor(const CStation* station) const
{
    return CalcCDsQMED(station != nullptr ? station->GetDescriptors() : nullptr);
}

float CQMEDCalc::GetCDsQMEDWithUAF()
{
    const float qmed = GetCDsQMED();
    const CURBEXTValues values(m_urbextYear, StationDescriptors());
    // A rural catchment keeps the plain descriptor estimate; GetCDsQMEDUrban below skips this
    // test.
    if (!values.IsUrban())
        return qmed;
    return qmed * CalcUAF(values);
}

float CQMEDCalc::GetCDsQMEDUrban()
{
    const float qmed = GetCDsQMED();
    const CURBEXTValues values(m_urbextYear, StationDescriptors());
    return qmed * CalcUAF(values);
}

float CQMEDCalc::CalcChannelWidthQMED(const CCatchmentDescriptors* d, float width) const
{
    if (d == nullptr)
        return kQmedDescriptorFailure;
    // Always uses the 2008 descriptor set, whatever the method year.
    return CalcQmedChannelWidth(d->GetArea(), d->GetSAAR(), d->GetFARL(), d->GetBFIHOST19(), width);
}

float CQMEDCalc::GetChannelWidthQMED(float width) const
{
    return CalcChannelWidthQMED(StationDescriptors(), width);
}

float CQMEDCalc::CalcFlowVariabilityQMED(const CCatchmentDescriptors* d, float q5, float q10, float bfi) const
{
    // Null descriptors pass a DPSBAR of 0 on to the equation instead of failing here.
    return CalcQmedFlowVariability(d != nullptr ? d->GetDPSBAR() : 0.0, q5, q10, bfi);
}

float CQMEDCalc::GetFlowVariabilityQMED(float q5, float q10, float bfi) const
{
    return CalcFlowVariabilityQMED(StationDescriptors(), q5, q10, bfi);
}

// --- Urban adjustment factor

float CQMEDCalc::GetURBAN(const CURBEXTValues& values) const
{
    // Any year other than 2025, including unknown years, uses the 2008 multiplier.
    const double factor = m_methodYear == kMethodYear2025 ? kUrbanPerUrbext2025 : kUrbanPerUrbext2008;
    return static_cast<float>(values.GetURBEXTInUse() * factor);
}

float CQMEDCalc::CalcUAF(const CURBEXTValues& values)
{
    if (m_methodYear == kMethodYear2008)
        return CalcUAF2008(GetURBAN(values), kDescriptorImperviousFactor, kDescriptorPercentImpervious);
    if (m_methodYear == kMethodYear2025)
    {
        const CCatchmentDescriptors* d = StationDescriptors();
        // A 2025 UAF needs the station's own descriptors; without them the factor is 1, meaning no
        // adjustment.
        if (d == nullptr)
            return 1.0f;
        // An adjusted record supplies its value in use; otherwise the stored URBEXT2015 descriptor
        // is used.
        const double urbext = values.IsAdjusted() ? values.GetValue() : d->GetURBEXT(kUrbextYear2015);
        return static_cast<float>(CalcUAF2025(urbext, d->GetBFIHOST19Scaled()));
    }
    return 1.0f;
}

float CQMEDCalc::CalcUAF2008(double urban, double imperviousFactor, double percentImpervious) const
{
    const CCatchmentDescriptors* d = StationDescriptors();
    // A missing descriptor record passes a BFIHOST19 of 0.
    return CalcUrbanAdjustmentFactor2008(urban, imperviousFactor, percentImpervious,
                                         d != nullptr ? d->GetBFIHOST19() : 0.0);
}

double CQMEDCalc::CalcUAF2025(double urbext, double bfihost19Scaled)
{
    const double uaf = CalcUrbanAdjustmentFactor2025(urbext, bfihost19Scaled);
    // For example, a computed 12.3 returns 10 and sets the flag; this object never clears the
    // flag, so it reports whether any earlier call was capped.
    if (uaf > m_maximumUAF)
    {
        m_uafCapped = true;
        return m_maximumUAF;
    }
    return uaf;
}

// --- Free functions

double GetDefaultPOTRate()
{
    return kDefaultPotDispersion;
}

int GetPOTMaxYears()
{
    return kPotMaxYears;
}

double BuiltUpToUrbext(double builtUp)
{
    // For example, 0.5 gives 0.32345.
    return builtUp * kBuiltUpToUrbext;
}

double UrbanToUrbext(double urban)
{
    // For example, 0.5 gives 0.3903.
    return urban * kUrbanToUrbext;
}
