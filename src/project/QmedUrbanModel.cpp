/*
 * Models behind the urban adjustment of a pooling group's QMED: a 2008 model driven by urban area,
 * PRimp and impervious factor, and a 2025 model driven by one user value of a chosen kind. Each
 * model reads the group's stored choice and values on construction, falling back to defaults, and
 * recomputes its user UAF whenever an input is set, so texts and checks always see current
 * figures. Commit writes the values and the choice into the group, has the group recompute UAF and
 * QMED, then tells the document's views. If that recomputation throws, the group is restored to
 * its earlier state and the exception passes on, leaving the model unstored.
 */
#include "project/QmedUrbanModel.h"

#include <fmt/format.h>

#include <cmath>

#include "pooling/PoolingGroupQmedState.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/URBEXTValues.h"

namespace
{

// URBAN per URBEXT2000, the defaults of the 2008 descriptor UAF and the
// URBEXT year of each read-out.
constexpr double kQmedUrbanUrbanPerUrbext = 1.567;
constexpr double kQmedUrbanDefaultPrimp = 70.0;
constexpr double kQmedUrbanDefaultFactor = 0.3;
constexpr int kQmedUrbanYear2000 = 2000;
constexpr int kQmedUrbanYear2015 = 2015;
// Urban areas are held in km², so one km² is shown as 100 hectares.
constexpr double kQmedUrbanHectaresPerKm2 = 100.0;
constexpr const char* kQmedUrbanDash = "-";

// A missing site gives null descriptors, which the callers read as a zero area or a zero URBEXT.
const CCatchmentDescriptors* QmedUrbanDescriptors(const CStation* site)
{
    return site != nullptr ? site->GetDescriptors() : nullptr;
}

CQMEDCalc MakeQmedUrbanCalculator(const CDocTarnelQOV& document, CStation* site)
{
    // Each call builds a new calculator from the document's current settings; any non-zero
    // rejected-periods setting counts as on.
    return CQMEDCalc(site, document.GetUseRejectedPeriods() != 0, document.GetMethodYear());
}

// Stores the choice, lets the group compute the UAF of it (with the capped
// flag of the same computation) and QMED; the caller tells the views.
void StoreQmedUrbanChoice(CPoolingGroup& group, bool user)
{
    // Compared before the store, so the group is marked modified only when the choice flips; the
    // recalculation runs either way.
    const bool changed = user != (group.IsUrbanUserDefined() != 0);
    group.SetUrbanUserDefined(user ? 1 : 0);
    group.RecalculateUAFAndQMED();
    if (changed)
        group.SetModified(1);
}

// Stores the user's values (when the choice is the user's) and the choice
// whole: when the group's UAF or QMED cannot be computed, the group is put
// back as it was and the failure goes on to the caller.
template <class StoreUserValues>
void StoreQmedUrbanChoiceWhole(CPoolingGroup& group, bool user, StoreUserValues storeUserValues)
{
    // The snapshot is taken before the user values are written, so a restore also undoes them.
    const CPoolingGroupQmedState before(group);
    try
    {
        if (user)
            storeUserValues();
        StoreQmedUrbanChoice(group, user);
    }
    catch (...)
    {
        // Restore, then rethrow, so Commit skips setting m_stored and notifying the views.
        before.Restore(group);
        throw;
    }
}

}  // namespace

CExtString FormatQmedUrbanUAF(double uaf)
{
    // A negative UAF means none could be computed and shows as a dash; otherwise five decimals,
    // e.g. 1.234567 gives "1.23457".
    return uaf < 0.0 ? CExtString(kQmedUrbanDash) : CExtString(fmt::format("{:.5f}", uaf));
}

// --- 2008 ---------------------------------------------------------------------

CQmedUrban2008Model::CQmedUrban2008Model(CDocTarnelQOV& document, CPoolingGroup& group)
    : m_document(document), m_group(group), m_site(group.GetSiteOfInterest())
{
    const CCatchmentDescriptors* descriptors = QmedUrbanDescriptors(m_site);
    // Without descriptors the area is 0, which later makes GetUserTexts show only dashes.
    m_area = descriptors != nullptr ? descriptors->GetArea() : 0.0;
    // The URBEXT the default urban area and UAF come from, adjusted where
    // the Derive FFC wizard adjusted it, and its name saying so.
    const CURBEXTValues urbext2000(kQmedUrbanYear2000, descriptors);
    m_urbext2000 = descriptors != nullptr ? urbext2000.GetURBEXTInUse() : 0.0;
    m_urbext2000Label = urbext2000.FormatInUseLabel() + ":";
    CQMEDCalc calc = MakeQmedUrbanCalculator(document, m_site);
    const CURBEXTValues values(group.GetURBEXTYear(), descriptors);
    // Default urban area is the URBAN fraction times the catchment area, e.g. URBAN 0.05 on 20 km²
    // gives 1.0 km².
    m_defaultUrbanArea = calc.GetURBAN(values) * m_area;
    m_defaultUAF = calc.CalcUAF(values);
    m_user = group.IsUrbanUserDefined() != 0;
    // Stored values of zero or below count as unset and take the defaults (PRimp 70, factor 0.3,
    // the descriptor urban area).
    m_primp = group.GetPRimp() > 0.0 ? group.GetPRimp() : kQmedUrbanDefaultPrimp;
    m_factor = group.GetImperviousFactor() > 0.0 ? group.GetImperviousFactor() : kQmedUrbanDefaultFactor;
    m_urbanArea = group.GetUrbanArea() > 0.0 ? group.GetUrbanArea() : m_defaultUrbanArea;
    // Computes m_userUAF from the loaded values before any text or check reads it.
    UpdateUserUAF();
}

CQmedUrban2008Model::DefaultTexts CQmedUrban2008Model::GetDefaultTexts() const
{
    DefaultTexts texts;
    const double qmed = m_group.GetQmed();
    texts.qmed = qmed < 0.0 ? CExtString(kQmedUrbanDash) : CExtString(fmt::format("{:.3f}", qmed));
    texts.method = m_group.GetQMEDMethodName();
    texts.primp = fmt::format("{:.0f}", kQmedUrbanDefaultPrimp);
    texts.factor = fmt::format("{:.3f}", kQmedUrbanDefaultFactor);
    texts.urbanArea = fmt::format("{:.2f}", m_defaultUrbanArea);
    texts.urbext2000Label = m_urbext2000Label;
    texts.urbext2000 = fmt::format("{:.5f}", m_urbext2000);
    // URBAN is URBEXT2000 times 1.567, e.g. 0.02 gives 0.03134.
    texts.urban = fmt::format("{:.5f}", m_urbext2000 * kQmedUrbanUrbanPerUrbext);
    texts.hectares = fmt::format("{:.2f}", m_defaultUrbanArea * kQmedUrbanHectaresPerKm2);
    // Uses the default factor rather than m_factor, because these are the default column's
    // figures.
    texts.imperviousArea = fmt::format("{:.2f}", m_defaultUrbanArea * kQmedUrbanDefaultFactor);
    return texts;
}

CQmedUrban2008Model::UserTexts CQmedUrban2008Model::GetUserTexts() const
{
    UserTexts texts{kQmedUrbanDash, kQmedUrbanDash, kQmedUrbanDash, kQmedUrbanDash};
    // Without a catchment area there is no proportion to show.
    if (!(m_urbanArea > 0.0) || !(m_area > 0.0))
        return texts;
    // Inverts the URBAN ratio, e.g. 1.567 km² urban in 10 km² gives URBEXT2000 0.1; above 1 is
    // shown as "n/a".
    const double urbext = m_urbanArea / (m_area * kQmedUrbanUrbanPerUrbext);
    texts.urbext2000 = urbext > 1.0 ? CExtString("n/a") : CExtString(fmt::format("{:.5f}", urbext));
    texts.hectares = fmt::format("{:.2f}", m_urbanArea * kQmedUrbanHectaresPerKm2);
    texts.urban = fmt::format("{:.5f}", m_urbanArea / m_area);
    if (m_factor > 0.0)
        texts.imperviousArea = fmt::format("{:.2f}", m_urbanArea * m_factor);
    return texts;
}

CExtString CQmedUrban2008Model::GetUrbanAreaEditText() const
{
    // Five decimals, so reading the edit back changes the area by at most 0.000005 km².
    return fmt::format("{:.5f}", m_urbanArea);
}

CExtString CQmedUrban2008Model::GetPrimpEditText() const
{
    return fmt::format("{:.3f}", m_primp);
}

CExtString CQmedUrban2008Model::GetFactorEditText() const
{
    return fmt::format("{:.3f}", m_factor);
}

void CQmedUrban2008Model::SetUrbanArea(double area)
{
    // Every setter recomputes the user UAF so CheckInputs and the texts match the latest input.
    m_urbanArea = area;
    UpdateUserUAF();
}

void CQmedUrban2008Model::SetPrimp(double primp)
{
    m_primp = primp;
    UpdateUserUAF();
}

void CQmedUrban2008Model::SetImperviousFactor(double factor)
{
    m_factor = factor;
    UpdateUserUAF();
}

void CQmedUrban2008Model::UpdateUserUAF()
{
    const CQMEDCalc calc = MakeQmedUrbanCalculator(m_document, m_site);
    m_userUAF = CPoolingGroup::CalcUserUAF2008(calc, m_area, m_urbanArea, m_factor, m_primp);
}

CQmedUrban2008Model::Refusal CQmedUrban2008Model::CheckInputs() const
{
    // The default choice stores no user values, so nothing is checked.
    if (!m_user)
        return Refusal::None;
    if (!(m_primp >= 0.0 && m_primp <= 100.0))
        return Refusal::Primp;
    // NaN is reported as a missing entry before the range check, which would also fail on NaN but
    // give the range message.
    if (std::isnan(m_urbanArea))
        return Refusal::NoUrbanArea;
    if (!(m_urbanArea >= 0.0 && m_urbanArea <= m_area))
        return Refusal::UrbanArea;
    if (!(m_factor >= 0.0 && m_factor <= 1.0))
        return Refusal::Factor;
    // Checked last, after the inputs are known to be in range; RefusalText gives an empty string
    // for NoUAF as for None.
    if (m_userUAF < 0.0)
        return Refusal::NoUAF;
    return Refusal::None;
}

const char* CQmedUrban2008Model::RefusalText(Refusal refusal)
{
    switch (refusal)
    {
    case Refusal::Primp:
        return "PRimp must be between 0 and 100";
    case Refusal::NoUrbanArea:
        return "Enter the urban area in km\u00b2.";
    case Refusal::UrbanArea:
        return "Urban area must not be greater than the catchment area";
    case Refusal::Factor:
        return "Impervious Fraction bust be between 0 and 1";
    default:
        return "";
    }
}

void CQmedUrban2008Model::Commit()
{
    // The user values are written only for the user choice; choosing the default leaves the
    // group's stored user values as they were.
    StoreQmedUrbanChoiceWhole(m_group, m_user, [this] {
        m_group.SetUserImperviousFactor(m_factor);
        m_group.SetUserPrimp(m_primp);
        m_group.SetUserUrbanArea(m_urbanArea);
    });
    // Reached only when the store did not throw.
    m_stored = true;
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, &m_group);
}

// --- 2025 ---------------------------------------------------------------------

const char* CQmedUrban2025Model::KindText(int kind)
{
    static constexpr const char* kTexts[kKindCount] = {"URBEXT", "URBAN proportion",
                                                       "OS Open Built Up Extents proportion"};
    // An index outside 0..kKindCount-1 gives an empty string.
    return kind >= 0 && kind < kKindCount ? kTexts[kind] : "";
}

CQmedUrban2025Model::CQmedUrban2025Model(CDocTarnelQOV& document, CPoolingGroup& group)
    : m_document(document), m_group(group), m_site(group.GetSiteOfInterest())
{
    m_user = group.IsUrbanUserDefined() != 0;
    // A stored value of zero or below is read as 0.
    m_value = group.GetUrbanUserValue() > 0.0 ? group.GetUrbanUserValue() : 0.0;
    m_kind = group.GetUserValueType();
    CQMEDCalc calc = MakeQmedUrbanCalculator(document, m_site);
    m_defaultUAF = calc.CalcUAF(CURBEXTValues(group.GetURBEXTYear(), QmedUrbanDescriptors(m_site)));
    // Sets m_userUAF from the loaded kind and value, as the 2008 constructor does through
    // UpdateUserUAF.
    SetKindAndValue(m_kind, m_value);
}

CExtString CQmedUrban2025Model::GetURBEXT2015Text() const
{
    const CCatchmentDescriptors* descriptors = QmedUrbanDescriptors(m_site);
    return fmt::format("{:.5f}", descriptors != nullptr ? descriptors->GetURBEXT(kQmedUrbanYear2015) : 0.0);
}

bool CQmedUrban2025Model::IsValueValid() const
{
    // The user figures count only under the user choice and with a value from 0 to 1.
    return m_user && m_value >= 0.0 && m_value <= 1.0;
}

CQmedUrban2025Model::UserTexts CQmedUrban2025Model::GetUserTexts() const
{
    UserTexts texts{kQmedUrbanDash, kQmedUrbanDash, kQmedUrbanDash};
    if (!IsValueValid())
        return texts;
    const double urbext = CPoolingGroup::UserValueToURBEXT2025(m_kind, m_value);
    // A negative conversion means no URBEXT could be derived from this kind and value, so every
    // figure stays a dash.
    if (urbext < 0.0)
        return texts;
    texts.urbext = fmt::format("{:.5f}", urbext);
    const CExtString value = fmt::format("{:.5f}", m_value);
    // The entered value is also shown beside its own kind; for the URBEXT kind only the URBEXT
    // line is filled.
    if (m_kind == CPoolingGroup::kUserValueURBAN)
        texts.urban = value;
    else if (m_kind == CPoolingGroup::kUserValueBuiltUp)
        texts.builtUp = value;
    return texts;
}

CExtString CQmedUrban2025Model::GetUserUAFText() const
{
    return IsValueValid() ? FormatQmedUrbanUAF(m_userUAF) : CExtString(kQmedUrbanDash);
}

void CQmedUrban2025Model::SetKindAndValue(int kind, double value)
{
    m_kind = kind;
    m_value = value;
    CQMEDCalc calc = MakeQmedUrbanCalculator(m_document, m_site);
    m_userUAF = m_group.CalcUserUAF2025(calc, kind, value);
}

void CQmedUrban2025Model::Commit()
{
    // When CanCommit refuses, nothing is stored, m_stored stays as it was and the views are not
    // told.
    if (!CanCommit())
        return;
    StoreQmedUrbanChoiceWhole(m_group, m_user, [this] {
        m_group.SetUrbanValueKind(m_kind);
        m_group.SetUrbanUserValue(m_value);
    });
    m_stored = true;
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, &m_group);
}
