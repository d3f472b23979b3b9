// The pooling group's QMED estimate, donor group and urban adjustment.

#include "pooling/PoolingGroup.h"

#include <cmath>
#include <optional>
#include <utility>

#include "pooling/DonorGroup.h"
#include "pooling/IPoolingContext.h"
#include "pooling/QMEDCalc.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/URBEXTValues.h"

namespace
{

// URBAN per URBEXT of the 2008 user urbanisation.
constexpr double kURBANPerURBEXT2008 = 1.567;
// Limits of the 2008 user inputs: PRimp in percent, impervious factor.
constexpr double kMaxPercentImpervious = 100.0;
constexpr double kMaxImperviousFactor = 1.0;
// The UAF that marks invalid user inputs.
constexpr double kInvalidUAF = -1.0;

}  // namespace

// QMED -------------------------------------------------------------------------

void CPoolingGroup::SetDefaultQMED()
{
    CQMEDCalc calc(m_site, ProjectMethodYear());
    const bool gauged = IsSiteGauged();
    // The order of preference is peaks over threshold, then observed annual maxima, then donor
    // transfer, and both at-site branches need the site gauged and m_useAtSiteQmed set. For
    // example, a gauged site with annual maxima but an invalid POT period takes the annual-maxima
    // branch.
    if (gauged && calc.IsPOTPeriodValid() && calc.PreferPOT() && m_useAtSiteQmed)
    {
        m_qmedMethod = QMEDPeaksOverThreshold;
        m_qmed = calc.GetPOTQMED();
    }
    else if (gauged && calc.HasAMValues() && m_useAtSiteQmed)
    {
        m_qmedMethod = QMEDAnnualMaxima;
        m_qmed = calc.GetObservedQMED(0);
    }
    else
    {
        m_qmedMethod = QMEDDonorStations;
        double factorialStandardError = 0.0;
        bool sameLocation = false;
        CExtString message;
        // Without a site no donor calculation runs, and QMED takes kNoQmed.
        m_qmed = m_site != nullptr ? CalcDonorQMED(calc, factorialStandardError, sameLocation, message) : kNoQmed;
    }
    MatchUseAtSiteQMEDToMethod();
    m_qmedCalculated = 1;
    // The UAF division comes after the method is fixed, because UrbanAdjustedQMED divides only for
    // observed methods or when at-site QMED is in use. It uses whatever m_uaf holds, so
    // SetDefaultUAF must run first.
    AdjustQMEDForUAF();
}

void CPoolingGroup::RecalculateQMED()
{
    // When EstimateQMED yields nothing (no site, or a method not listed there), m_qmed keeps its
    // previous value before the adjustment.
    if (m_qmedMethod == QMEDNone)
        m_qmed = kNoQmed;
    else if (m_qmedMethod == QMEDUserDefined)
        m_qmed = m_userQmed;
    else if (const std::optional<double> estimate = EstimateQMED(m_qmedMethod))
        m_qmed = *estimate;  // an unknown method keeps the estimate
    AdjustQMEDForUAF();
}

// Returns the raw estimate, before any urban adjustment. It is nullopt when there is no site or
// when the method is not one of the six cases below.
std::optional<double> CPoolingGroup::EstimateQMED(int method) const
{
    if (m_site == nullptr)
        return std::nullopt;
    CQMEDCalc calc(m_site, ProjectMethodYear());
    switch (method)
    {
    case QMEDDonorStations:
    {
        double factorialStandardError = 0.0;
        bool sameLocation = false;
        CExtString message;
        return CalcDonorQMED(calc, factorialStandardError, sameLocation, message);
    }
    case QMEDAnnualMaxima:
        return calc.GetObservedQMED(0);
    case QMEDPeaksOverThreshold:
        return calc.GetPOTQMED();
    case QMEDCatchmentDescriptors:
        return calc.GetCDsQMED();
    case QMEDChannelDimension:
        // Channel width and the flow statistics are held as double but passed to the calculator as
        // float.
        return calc.GetChannelWidthQMED(static_cast<float>(m_channelWidth));
    case QMEDFlowVariability:
        return calc.GetFlowVariabilityQMED(static_cast<float>(m_q5), static_cast<float>(m_q10),
                                           static_cast<float>(m_bfi));
    default:
        return std::nullopt;
    }
}

// Changes no member state. Unlike RecalculateQMED, a method without an estimate gives kNoQmed
// rather than an older value.
double CPoolingGroup::CalcQMEDInUse(int method) const
{
    if (method == QMEDUserDefined)
        return UrbanAdjustedQMED(method, m_userQmed);
    const std::optional<double> estimate = EstimateQMED(method);
    return estimate ? UrbanAdjustedQMED(method, *estimate) : kNoQmed;
}

void CPoolingGroup::RecalculateUAFAndQMED()
{
    // The UAF must be recomputed first, because RecalculateQMED divides by the current m_uaf.
    CalcUAF();
    RecalculateQMED();
}

void CPoolingGroup::AdjustQMEDForUAF()
{
    m_qmed = UrbanAdjustedQMED(m_qmedMethod, m_qmed);
}

// Writing the tests as !(x > 0.0) also rejects NaN values of m_uaf and qmed.
double CPoolingGroup::UrbanAdjustedQMED(int method, double qmed) const
{
    // Only an estimate is divided: the failure values (-1, -9999, -9999.99)
    // must stay recognisable.
    if (!(m_uaf > 0.0) || !(qmed > 0.0) || IsUndividedQMEDMethod(method))
        return qmed;
    // Observed methods, or any method while at-site QMED is used, are divided by UAF. For example,
    // an annual-maxima QMED of 30 with UAF 1.2 gives 25. Other estimates are returned unchanged.
    if (IsObservedQMEDMethod(method) || m_useAtSiteQmed)
        return qmed / m_uaf;
    return qmed;
}

double CPoolingGroup::CalcDonorQMED(const CQMEDCalc& calc, double& factorialStandardError, bool& sameLocation,
                                    CExtString& message) const
{
    // A local empty list is passed when there is no donor group, so the calculator always receives
    // a list.
    const CDonorStationList none;
    const CDonorStationList& donors = m_donorGroup ? m_donorGroup->GetDonorList() : none;
    return calc.CalcDonorQMED(donors, factorialStandardError, sameLocation, message);
}

// Donors -------------------------------------------------------------------------

void CPoolingGroup::CreateDonorGroup(const std::vector<CStationScale>& pool, int maxDonors, bool qmedSuitableOnly,
                                     float urbextLimit)
{
    // Replacing the pointer releases any previous donor group. Donors are selected from the pool
    // first, and the defaults are then chosen among them.
    m_donorGroup = std::make_unique<CDonorGroup>(m_site, maxDonors, qmedSuitableOnly, urbextLimit,
                                                 m_smallCatchment != 0);
    m_donorGroup->SelectDonors(pool);
    m_donorGroup->SelectDefaultDonors();
}

CDonorGroup* CPoolingGroup::GetDonorGroup(const std::vector<CStationScale>& pool)
{
    // Without a site the current group, possibly null, is returned and nothing is rebuilt.
    if (m_site == nullptr)
        return m_donorGroup.get();
    const CIPoolingContext* document = GetContext();
    const int maxDonors =
        document != nullptr ? document->GetMaxDonorGroupSize() : CIPoolingContext::kDefaultMaxDonorGroupSize;
    // The group is rebuilt only when it is missing or when its size limit, suitable-only flag or
    // URBEXT limit differs from the current settings. Otherwise the cached group is returned even
    // if a different pool is passed.
    if (!m_donorGroup || m_donorGroup->GetMaxDonors() != maxDonors ||
        m_donorGroup->GetSuitableOnly() != m_donorQmedSuitableOnly ||
        m_donorGroup->GetURBEXTMax() != m_donorUrbextMax)
        CreateDonorGroup(pool, maxDonors, m_donorQmedSuitableOnly, m_donorUrbextMax);
    return m_donorGroup.get();
}

void CPoolingGroup::SetDonorGroup(std::unique_ptr<CDonorGroup> donorGroup)
{
    m_donorGroup = std::move(donorGroup);
}

// Urban adjustment -----------------------------------------------------------------

void CPoolingGroup::SetUrbanStrategy(bool selected)
{
    m_urbanAdjustmentSelected = selected;
    // The old strategy is released before MakeUrbanStrategy builds the one matching the project's
    // method year.
    m_urbanStrategy.reset();
    m_urbanStrategy = MakeUrbanStrategy();
}

std::unique_ptr<CUrbanAdjustmentStrategy> CPoolingGroup::MakeUrbanStrategy()
{
    if (ProjectMethodYear() == CIPoolingContext::kMethodYear2025)
        return std::make_unique<CUrbanAdjustmentStrategy2025>(this);
    return std::make_unique<CUrbanAdjustmentStrategyV4>(this);
}

void CPoolingGroup::ExchangeUrbanStrategy(bool& selected, std::unique_ptr<CUrbanAdjustmentStrategy>& strategy) noexcept
{
    // Swapping both the flag and the strategy lets a caller install another pair and later swap
    // back to the former one.
    std::swap(m_urbanAdjustmentSelected, selected);
    m_urbanStrategy.swap(strategy);
}

void CPoolingGroup::SetDefaultUAF()
{
    // Returns the group to descriptor-based urbanisation, so CalcUAF and GetSiteURBEXT ignore the
    // user inputs until they are enabled again.
    m_urbanUserDefined = 0;
    CQMEDCalc calc(m_site, ProjectMethodYear());
    const CURBEXTValues values(m_urbextYear, m_site != nullptr ? m_site->GetDescriptors() : nullptr);
    m_uaf = calc.CalcUAF(values);
    m_uafCapped = calc.IsUAFCapped();
}

void CPoolingGroup::CalcUAF()
{
    const int methodYear = ProjectMethodYear();
    CQMEDCalc calc(m_site, methodYear);
    const CCatchmentDescriptors* descriptors = m_site != nullptr ? m_site->GetDescriptors() : nullptr;
    // There are three paths: descriptor URBEXT when no user urbanisation is set, the 2025 user
    // value, or the 2008 user inputs. A missing site gives area 0, which makes the 2008 path
    // invalid.
    if (m_urbanUserDefined == 0)
    {
        m_uaf = calc.CalcUAF(CURBEXTValues(m_urbextYear, descriptors));
    }
    else if (methodYear == CIPoolingContext::kMethodYear2025)
    {
        m_uaf = CalcUserUAF2025(calc);
    }
    else
    {
        const double area = descriptors != nullptr ? descriptors->GetArea() : 0.0;
        m_uaf = CalcUserUAF2008(calc, area, m_urbanArea, m_imperviousFactor, m_primp);
    }
    // The cap flag is read from the same calculator after whichever UAF call ran.
    m_uafCapped = calc.IsUAFCapped();
}

// Every input must lie within its range, otherwise the result is -1. For example, area 20 with
// urban area 5, factor 0.3 and PRimp 70 passes URBAN 0.25, whereas urban area 25 over area 20
// fails.
double CPoolingGroup::CalcUserUAF2008(const CQMEDCalc& calc, double area, double urbanArea, double imperviousFactor,
                                      double primp)
{
    // URBAN = urban area / AREA needs a catchment area to divide by.
    if (area > 0.0 && urbanArea >= 0.0 && urbanArea <= area && primp >= 0.0 && primp <= kMaxPercentImpervious &&
        imperviousFactor >= 0.0 && imperviousFactor <= kMaxImperviousFactor)
        return calc.CalcUAF2008(urbanArea / area, imperviousFactor, primp);
    return kInvalidUAF;
}

double CPoolingGroup::CalcUserUAF2025(CQMEDCalc& calc) const
{
    return CalcUserUAF2025(calc, m_userValueType, m_userValue);
}

double CPoolingGroup::CalcUserUAF2025(CQMEDCalc& calc, int kind, double value) const
{
    // A NaN value fails this test as well, since any comparison with NaN is false.
    if (!(value >= 0.0 && value <= 1.0))
        return kInvalidUAF;
    const double urbext = UserValueToURBEXT2025(kind, value);
    // An unknown value type gives no URBEXT (-1), which no UAF can come from.
    if (urbext < 0.0)
        return kInvalidUAF;
    const CCatchmentDescriptors* descriptors = m_site != nullptr ? m_site->GetDescriptors() : nullptr;
    // Without site descriptors, a BFIHOST19scaled of 0 is passed.
    return calc.CalcUAF2025(urbext, descriptors != nullptr ? descriptors->GetBFIHOST19Scaled() : 0.0);
}

double CPoolingGroup::UserValueToURBEXT2025(int kind, double value)
{
    switch (kind)
    {
    case kUserValueURBEXT:
        return value;
    case kUserValueURBAN:
        return UrbanToUrbext(value);
    case kUserValueBuiltUp:
        return BuiltUpToUrbext(value);
    default:
        return -1.0;
    }
}

double CPoolingGroup::GetUserURBEXT2008() const
{
    // With no user urbanisation this gives 0, while the 2025 counterpart gives -1 in the same
    // case.
    if (m_urbanUserDefined == 0)
        return 0.0;
    const CCatchmentDescriptors* descriptors = m_site != nullptr ? m_site->GetDescriptors() : nullptr;
    const double area = descriptors != nullptr ? descriptors->GetArea() : 0.0;
    // Without a catchment area there is no proportion (-1, as for an invalid
    // 2025 value).
    if (!(area > 0.0))
        return -1.0;
    // URBEXT is urban area divided by AREA times 1.567. For example, 5 over an area of 20 gives 5
    // / 31.34, about 0.16.
    return m_urbanArea / (area * kURBANPerURBEXT2008);
}

double CPoolingGroup::GetUserURBEXT2025() const
{
    if (m_urbanUserDefined == 0)
        return -1.0;
    return UserValueToURBEXT2025(m_userValueType, m_userValue);
}

double CPoolingGroup::GetUserURBEXT() const
{
    return ProjectMethodYear() == CIPoolingContext::kMethodYear2025 ? GetUserURBEXT2025() : GetUserURBEXT2008();
}

double CPoolingGroup::GetSiteURBEXT() const
{
    // User-entered urbanisation takes precedence. Without user inputs and without site descriptors
    // the result is 0.
    if (m_urbanUserDefined != 0)
        return GetUserURBEXT();
    const CCatchmentDescriptors* descriptors = m_site != nullptr ? m_site->GetDescriptors() : nullptr;
    return descriptors != nullptr ? CURBEXTValues(m_urbextYear, descriptors).GetURBEXTInUse() : 0.0;
}
