/*
 * Scales flows by QMED and the UAF, and urbanises or de-urbanises the pooled L-CV and L-skewness
 * for the two method years. The base class reads the site's URBEXT record once, in its
 * constructor, through SiteDescriptors. Every other call reads the group's selection and
 * user-defined flags afresh. The 2008 strategy raises a fixed base to URBAN, which comes either
 * from URBEXT2000 or from the user's urban area over AREA. The 2025 strategy raises its base to an
 * URBEXT and changes only L-CV. IsUsable is the shared guard: when it rejects the variable, the
 * L-moment passes through unchanged.
 */
#include "pooling/UrbanAdjustmentStrategy.h"

#include <cmath>

#include "pooling/PoolingGroup.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/URBEXTValues.h"

namespace
{

// An adjustment variable (URBAN or URBEXT) that can adjust L-moments: a
// negative one marks invalid user inputs.
bool IsUsable(double variable)
{
    // NaN and infinities fail isfinite, and negatives fail the second test, so the -1 that
    // GetURBAN returns for unusable user inputs turns every adjustment into a no-op.
    return std::isfinite(variable) && variable >= 0.0;
}

// Gives null for a null group or for a group without a site of interest, so CURBEXTValues is then
// built from no descriptors.
const CCatchmentDescriptors* SiteDescriptors(const CPoolingGroup* group)
{
    const CStation* site = group != nullptr ? group->GetSiteOfInterest() : nullptr;
    return site != nullptr ? site->GetDescriptors() : nullptr;
}

}  // namespace

// Base ---------------------------------------------------------------------------

CUrbanAdjustmentStrategy::CUrbanAdjustmentStrategy(CPoolingGroup* group, int urbextYear)
    : m_group(group), m_siteUrbext(std::make_unique<CURBEXTValues>(urbextYear, SiteDescriptors(group)))
{
}

CUrbanAdjustmentStrategy::~CUrbanAdjustmentStrategy() = default;

bool CUrbanAdjustmentStrategy::IsSelected() const
{
    return m_group != nullptr && m_group->GetUrbanAdjustment();
}

int CUrbanAdjustmentStrategy::ScaleValues(double* values, int count, double /*x*/, bool skip)
{
    // The QMED test comes before skip, so a call with skip set before the first QMED estimate
    // still returns 0, not 1.
    if (m_group == nullptr || m_group->IsQMEDCalculated() == 0)
        return 0;
    if (skip)
        return 1;
    // Worked example: QMED 10 with UAF 1.2 gives factor 12 when the adjustment is selected, so
    // values {1.5, 2} become {18, 24}. Unselected, the factor is 10 and they become {15, 20}.
    const double factor = m_group->GetQmed() * (IsSelected() ? m_group->GetUrbanAdjustmentFactor() : 1.0);
    for (int i = 0; i < count; ++i)
        values[i] *= factor;
    return count;
}

// 2008 -----------------------------------------------------------------------------

namespace
{

// Lets urbanising and de-urbanising share one power, computed once, which one branch then
// multiplies by and the other divides by.
enum class Direction
{
    Urbanise,
    Deurbanise
};

// L-CV times base^U, or divided by it; unchanged for an unusable U.
double AdjustLcv(double lcv, double base, float urban, Direction direction)
{
    if (!IsUsable(urban))
        return lcv;
    // Worked example: base 0.68654 with U = 0.5 gives a factor of about 0.8286, so urbanising L-CV
    // 0.2 gives about 0.1657. De-urbanising 0.1657 divides by the same factor and gives 0.2 back.
    const double factor = std::pow(base, static_cast<double>(urban));
    return direction == Direction::Urbanise ? lcv * factor : lcv / factor;
}

// (L-skew + 1) times base^U, or divided by it, minus 1; unchanged for an
// unusable U.
double AdjustLSkew(double lskew, double base, float urban, Direction direction)
{
    if (!IsUsable(urban))
        return lskew;
    const double factor = std::pow(base, static_cast<double>(urban));
    // The shift by 1 scales (1 + L-skew) rather than L-skew itself. Worked example: L-skew 0.1
    // with U = 1 urbanises to 1.1 x 1.096017 - 1, about 0.2056. U arrives as a float, so its
    // single-precision value is the exponent.
    return (direction == Direction::Urbanise ? (lskew + 1.0) * factor : (lskew + 1.0) / factor) - 1.0;
}

}  // namespace

CUrbanAdjustmentStrategyV4::CUrbanAdjustmentStrategyV4(CPoolingGroup* group)
    : CUrbanAdjustmentStrategy(group, kURBEXTYear)
{
}

float CUrbanAdjustmentStrategyV4::GetURBAN() const
{
    // Any flag value other than exactly 1 takes URBAN from the URBEXT record in use. Worked
    // example: URBEXT 0.1 gives URBAN 0.1567.
    if (m_group == nullptr || m_group->IsUrbanUserDefined() != 1)
        return static_cast<float>(kURBANPerURBEXT * m_siteUrbext->GetURBEXTInUse());
    const CCatchmentDescriptors* descriptors = SiteDescriptors(m_group);
    const double area = descriptors != nullptr ? descriptors->GetArea() : 0.0;
    const double urbanArea = m_group->GetUrbanArea();
    // Missing descriptors leave the area at 0, and that also gives -1. Worked example: urban area
    // 2 over AREA 20 gives URBAN 0.1.
    if (area > 0.0 && urbanArea >= 0.0)
        return static_cast<float>(urbanArea / area);
    return -1.0f;
}

double CUrbanAdjustmentStrategyV4::UrbaniseLCV(double lcv) const
{
    // Only the urbanising calls test the selection. The de-urbanising ones below act whenever U is
    // usable.
    return IsSelected() ? AdjustLcv(lcv, kLcvBase, GetURBAN(), Direction::Urbanise) : lcv;
}

double CUrbanAdjustmentStrategyV4::UrbaniseLSkew(double lskew) const
{
    return IsSelected() ? AdjustLSkew(lskew, kLSkewBase, GetURBAN(), Direction::Urbanise) : lskew;
}

double CUrbanAdjustmentStrategyV4::DeurbaniseLCV(double lcv, double urbext) const
{
    // A member's URBEXT is turned into URBAN before the power is taken. Worked example: u = 0.2
    // gives U = 0.3134.
    return AdjustLcv(lcv, kLcvBase, static_cast<float>(kURBANPerURBEXT * urbext), Direction::Deurbanise);
}

double CUrbanAdjustmentStrategyV4::DeurbaniseSiteLCV(double lcv) const
{
    // The site's value goes through GetURBAN, so a user-defined area ratio de-urbanises the site's
    // own L-moments too.
    return AdjustLcv(lcv, kLcvBase, GetURBAN(), Direction::Deurbanise);
}

double CUrbanAdjustmentStrategyV4::DeurbaniseLSkew(double lskew, double urbext) const
{
    return AdjustLSkew(lskew, kLSkewBase, static_cast<float>(kURBANPerURBEXT * urbext), Direction::Deurbanise);
}

double CUrbanAdjustmentStrategyV4::DeurbaniseSiteLSkew(double lskew) const
{
    return AdjustLSkew(lskew, kLSkewBase, GetURBAN(), Direction::Deurbanise);
}

// 2025 -----------------------------------------------------------------------------

CUrbanAdjustmentStrategy2025::CUrbanAdjustmentStrategy2025(CPoolingGroup* group)
    : CUrbanAdjustmentStrategy(group, kURBEXTYear)
{
}

double CUrbanAdjustmentStrategy2025::GetURBEXT() const
{
    // Here any nonzero flag counts as user-defined. The user value is returned unchecked, and a
    // negative one is then rejected by IsUsable in the callers.
    if (m_group != nullptr && m_group->IsUrbanUserDefined() != 0)
        return m_group->GetUserURBEXT2025();
    return m_siteUrbext->GetURBEXTInUse();
}

double CUrbanAdjustmentStrategy2025::UrbaniseLCV(double lcv) const
{
    const double urbext = GetURBEXT();
    if (!IsSelected() || !IsUsable(urbext))
        return lcv;
    // Worked example: X = 0.1 gives 0.5269^0.1, about 0.9379, so L-CV 0.2 urbanises to about
    // 0.1876.
    return std::pow(kLcvBase, urbext) * lcv;
}

double CUrbanAdjustmentStrategy2025::DeurbaniseLCV(double lcv, double urbext) const
{
    if (!IsUsable(urbext))
        return lcv;
    // This is the inverse of the urbanising power for the same URBEXT: 0.1876 / 0.9379 gives about
    // 0.2.
    return lcv / std::pow(kLcvBase, urbext);
}

double CUrbanAdjustmentStrategy2025::DeurbaniseSiteLCV(double lcv) const
{
    // The site's de-urbanising uses the same X as urbanising, so a user-defined URBEXT2015 applies
    // to both directions.
    return DeurbaniseLCV(lcv, GetURBEXT());
}
