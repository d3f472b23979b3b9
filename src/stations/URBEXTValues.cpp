/*
 * Computes, for one URBEXT year, the URBEXT in use and the texts that explain it. The constructor
 * copies that year's URBEXT, basis, expansion year, user value and URBAN50K from the catchment
 * descriptors. GetValue turns these into one figure by basis, rounded to four decimals; the
 * urbanised test, adjustment need, class and basis sentence all read that figure.
 * StoreToDescriptors writes the user's choices back but not the URBEXT, so the descriptor value
 * stays as read.
 */
#include "stations/URBEXTValues.h"

#include <fmt/printf.h>

#include <array>
#include <cmath>

#include "stations/StringTable.h"
#include "stations/CatchmentDescriptors.h"
#include "text/TextConversion.h"

namespace
{
constexpr int kYear1990 = 1990;
constexpr int kYear2000 = 2000;
constexpr int kYear2015 = 2015;

// Urbanised from these values (single precision, bound included).
constexpr float kUrbanisedFrom1990 = 0.025f;
constexpr float kUrbanisedFrom2000 = 0.03f;

// National urban growth model: factor = a + b atan((Y - centre) / width).
struct ExpansionModel
{
    double a;
    double b;
    double centre;
    double width;
};
// Each model gives about 1 at its own year. For 1990, (1990 − 1967.5) / 21.25 ≈ 1.0588, atan of
// that ≈ 0.8139, and 0.8165 + 0.2254 × 0.8139 ≈ 1.000. For 2000 with the other model the result is
// likewise ≈ 1.000.
constexpr ExpansionModel kExpansion1990 = {0.8165, 0.2254, 1967.5, 21.25};
constexpr ExpansionModel kExpansionOther = {0.7851, 0.2124, 1967.5, 20.32};

// URBEXT from URBAN50K.
constexpr double kUrban50kDivisor1990 = 2.05;
constexpr double kUrban50kFactorOther = 0.629;

// The value in use is rounded half up at this many steps per unit.
constexpr double kRoundingSteps = 10000.0;

// Need of urban adjustment.
constexpr double kAdjustmentEssentialAbove = 0.05;
constexpr double kAdjustmentDesirableAbove = 0.025;

// Class thresholds, most urban first, matching kUrbanClassNames1990/2000: a
// value strictly above a threshold takes its class.
constexpr std::array<float, 6> kClassThresholds1990 = {0.5f, 0.25f, 0.125f, 0.05f, 0.025f, 0.0f};
constexpr std::array<float, 6> kClassThresholds2000 = {0.6f, 0.3f, 0.15f, 0.06f, 0.03f, 0.0f};

constexpr char kClassUnknown[] = "unknown";
constexpr char kNeedEssential[] = "essential";
constexpr char kNeedDesirable[] = "desirable";
constexpr char kNeedNotEssential[] = "not essential";

// printf form of the URBEXT values in the explanations.
constexpr char kUrbextFormat[] = "%6.4f";

// Decimals of an URBEXT shown to the user.
constexpr int kShownUrbextDecimals = 4;

}  // namespace

CExtString FormatURBEXT(double urbext)
{
    return FormatFixedAsWritten(urbext, kShownUrbextDecimals);
}

CExtString FormatURBEXT(float urbext)
{
    return FormatFixedAsWritten(urbext, kShownUrbextDecimals);
}

bool IsUrbanised(float urbext, int year)
{
    if (year == kYear1990)
        return urbext >= kUrbanisedFrom1990;
    if (year == kYear2000 || year == kYear2015)
        return urbext >= kUrbanisedFrom2000;
    return false;
}

CURBEXTValues::CURBEXTValues(int year, const CCatchmentDescriptors* descriptors)
    : m_year(year), m_expansionYear(year)
{
    // Without descriptors, all numbers stay 0 with the descriptor basis, so GetValue gives 0.
    if (!descriptors)
        return;
    m_urbext = descriptors->GetURBEXT(year);
    m_basis = descriptors->GetURBEXTBasis(year);
    const int expansionYear = descriptors->GetURBEXTExpansionYear(year);
    // A zero expansion year from the descriptors means none is held, so the URBEXT year set in the
    // initializer stays.
    if (expansionYear != 0)
        m_expansionYear = expansionYear;
    m_userValue = descriptors->GetURBEXTUser(year);
    m_urban50k = descriptors->GetURBAN50K(year);
}

double CURBEXTValues::GetExpansionFactor(int urbextYear, int expansionYear)
{
    // Every year other than 1990, including 2015, uses the second model.
    const ExpansionModel& model = urbextYear == kYear1990 ? kExpansion1990 : kExpansionOther;
    return model.a + model.b * std::atan((expansionYear - model.centre) / model.width);
}

double CURBEXTValues::GetValue() const
{
    double value = 0.0;
    switch (m_basis)
    {
    case kBasisDescriptor:
        value = m_urbext;
        break;
    case kBasisExpanded:
        value = m_urbext * GetExpansionFactor(m_year, m_expansionYear);
        break;
    case kBasisUser:
        value = m_userValue;
        break;
    case kBasisUrban50k:
        // For example, URBAN50K 0.205 in 1990 gives 0.205 / 2.05 = 0.1, and URBAN50K 0.5 in 2000
        // gives 0.3145.
        value = m_year == kYear1990 ? m_urban50k / kUrban50kDivisor1990 : m_urban50k * kUrban50kFactorOther;
        break;
    // With an unknown basis the value is 0, so the class is "unknown" and the need is "not
    // essential".
    default:
        value = 0.0;
        break;
    }
    return std::floor(value * kRoundingSteps + 0.5) / kRoundingSteps;
}

bool CURBEXTValues::IsAdjusted() const
{
    return m_basis == kBasisExpanded || m_basis == kBasisUser || m_basis == kBasisUrban50k;
}

CExtString CURBEXTValues::FormatInUseLabel() const
{
    switch (m_basis)
    {
    case kBasisExpanded:
        return fmt::format("URBEXT{} (expanded to {})", m_year, m_expansionYear);
    case kBasisUser:
        return fmt::format("URBEXT{} (user value)", m_year);
    case kBasisUrban50k:
        return fmt::format("URBEXT{} (from URBAN50K)", m_year);
    default:
        return fmt::format("URBEXT{}", m_year);
    }
}

double CURBEXTValues::GetURBEXTInUse() const
{
    // For the descriptor basis this returns m_urbext unrounded, unlike GetValue, which rounds it.
    return IsAdjusted() ? GetValue() : m_urbext;
}

void CURBEXTValues::StoreToDescriptors(CCatchmentDescriptors* descriptors) const
{
    if (!descriptors)
        return;
    descriptors->SetURBEXTBasis(m_basis, m_year);
    descriptors->SetURBEXTExpansionYear(m_expansionYear, m_year);
    descriptors->SetURBEXTUser(m_userValue, m_year);
    descriptors->SetURBAN50K(m_urban50k, m_year);
}

bool CURBEXTValues::IsUrban() const
{
    return IsUrbanised(static_cast<float>(GetValue()), m_year);
}

CExtString CURBEXTValues::GetAdjustmentNeed() const
{
    const double value = GetValue();
    // Both tests are strict: exactly 0.05 gives "desirable", and exactly 0.025 gives "not
    // essential".
    if (value > kAdjustmentEssentialAbove)
        return kNeedEssential;
    if (value > kAdjustmentDesirableAbove)
        return kNeedDesirable;
    return kNeedNotEssential;
}

CExtString CURBEXTValues::GetClassText() const
{
    const std::array<float, 6>* thresholds = nullptr;
    const std::array<std::string_view, 6>* names = nullptr;
    if (m_year == kYear1990)
    {
        thresholds = &kClassThresholds1990;
        names = &kUrbanClassNames1990;
    }
    else if (m_year == kYear2000 || m_year == kYear2015)
    {
        thresholds = &kClassThresholds2000;
        names = &kUrbanClassNames2000;
    }
    else
        return kClassUnknown;

    // The cast makes the value compare at the thresholds' single precision. A value of exactly
    // 0.03 in 2000 becomes 0.03f, is not above the 0.03f threshold, and takes the class of the 0.0
    // threshold. Kept as a double, 0.03 would exceed the promoted 0.03f and take the class one
    // step up.
    const float value = static_cast<float>(GetValue());
    for (std::size_t i = 0; i < thresholds->size(); ++i)
    {
        if (value > (*thresholds)[i])
            return CExtString((*names)[i]);
    }
    return kClassUnknown;
}

CExtString CURBEXTValues::FormatDescription() const
{
    // Shows the stored URBEXT as read, not the value in use; the year fills both "%1!d!" inserts.
    return FormatStringTableText(StringId::kUrbextDescription, {m_year, fmt::sprintf(kUrbextFormat, m_urbext)});
}

CExtString CURBEXTValues::FormatBasisText() const
{
    switch (m_basis)
    {
    case kBasisDescriptor:
        // These texts use printf conversions, so they are loaded and passed to sprintf rather than
        // FormatStringTableText. The argument order must match the conversions in each text.
        return fmt::sprintf(LoadStringTableText(StringId::kUrbextBasisDescriptor), m_year, m_urbext);
    case kBasisExpanded:
        return fmt::sprintf(LoadStringTableText(StringId::kUrbextBasisExpanded), m_expansionYear, GetValue());
    case kBasisUser:
        return fmt::sprintf(LoadStringTableText(StringId::kUrbextBasisUser), GetValue());
    case kBasisUrban50k:
        return fmt::sprintf(LoadStringTableText(StringId::kUrbextBasisUrban50k), m_urban50k, GetValue());
    default:
        return CExtString();
    }
}
