/*
 * Holds the state behind a three-step derivation of a group's flood frequency curve. Step one
 * chooses the URBEXT adjustment and writes it into m_adjustedValues, a copy of the site's record
 * m_siteValues. Once that step is done, m_urbextStepDone makes ValuesInUse return the adjusted
 * copy. Step two picks a QMED source and computes the UAF, keeping both in members. Step three
 * only formats text from those members. Finish writes the choices into the group and either the
 * group's urbanisation or the site's descriptors, then remakes the urban strategy and recalculates
 * UAF and QMED. If that fails, it rolls the project back. Nothing reaches the project before
 * Finish.
 */
#include "project/DeriveFfcModel.h"

#include <charconv>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "pooling/PoolingGroupQmedState.h"
#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "pooling/StationPool.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/ViewHints.h"
#include "stations/StringTable.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/DataValueBase.h"
#include "stations/Station.h"
#include "stations/URBEXTValues.h"

namespace
{

// The group's URBEXT methods set by the first step's choices.
constexpr int kDeriveFfcUrbextMethods[] = {3, 1, 2, 4};
// Northern Ireland sites default to adjusting an URBEXT1990.
constexpr int kDeriveFfcOldUrbextYear = 1990;
// The URBEXT year whose basis, expansion year, user value and URBAN50K the
// descriptors do not hold.
constexpr int kDeriveFfcUrbextYearWithoutInputs = 2015;
// The hint of the current station's views.

const CCatchmentDescriptors* DeriveFfcDescriptors(const CStation* station)
{
    // A null station gives null descriptors, and CURBEXTValues and the descriptor snapshot both
    // accept that.
    return station != nullptr ? station->GetDescriptors() : nullptr;
}

// Whether two records of one URBEXT year differ in an input the first step
// sets: basis, expansion year, user value or URBAN50K.
bool DeriveFfcInputsDiffer(const CURBEXTValues& a, const CURBEXTValues& b)
{
    // The values are compared exactly, so a user value that differs only in its last bit still
    // counts as changed.
    return a.GetBasis() != b.GetBasis() || a.GetExpansionYear() != b.GetExpansionYear() ||
           a.GetUserValue() != b.GetUserValue() || a.GetURBAN50K() != b.GetURBAN50K();
}

CQMEDCalc MakeDeriveFfcCalculator(const CDocTarnelQOV& document, CStation* site)
{
    // A fresh calculator is made on each call, so every figure follows the document's
    // rejected-periods setting and method year at the moment of the call.
    return CQMEDCalc(site, document.GetUseRejectedPeriods() != 0, document.GetMethodYear());
}

}  // namespace

// The URBEXT inputs of one year in the site's descriptors (basis, expansion
// year, user value, URBAN50K) as they were, each with its set and modified
// marks, put back without allocating when Finish fails after storing them.
class CDeriveFfcDescriptorInputs
{
public:
    // Null descriptors leave every slot empty, and Restore then does nothing.
    CDeriveFfcDescriptorInputs(CCatchmentDescriptors* descriptors, int year) : m_descriptors(descriptors)
    {
        if (descriptors == nullptr)
            return;
        // The missing mask is taken here so that Restore can mark an entry missing again if it was
        // missing before.
        m_missingMask = descriptors->GetMissingMask();
        const int ids[][4] = {
            {DescriptorId::kUrbext1990Basis, DescriptorId::kUrbext1990Year, DescriptorId::kUrbext1990User,
             DescriptorId::kUrbext1990Urban50k},
            {DescriptorId::kUrbext2000Basis, DescriptorId::kUrbext2000Year, DescriptorId::kUrbext2000User,
             DescriptorId::kUrbext2000Urban50k},
            {DescriptorId::kUrbext2015Basis, DescriptorId::kUrbext2015Year, DescriptorId::kUrbext2015User,
             DescriptorId::kUrbext2015Urban50k},
        };
        // Any year other than 1990 or 2000 uses the URBEXT2015 row.
        const int row = year == 1990 ? 0 : year == 2000 ? 1 : 2;
        for (int i = 0; i < 4; ++i)
        {
            Input& input = m_inputs[i];
            // An id the descriptors do not hold leaves a null entry, which is skipped both here
            // and in Restore.
            input.entry = descriptors->Find(ids[row][i]);
            if (input.entry == nullptr)
                continue;
            input.set = input.entry->IsSet();
            input.modified = input.entry->IsModified();
            // Both the double and the int are captured, because Restore picks which one to write
            // from the entry's kind.
            input.number = input.entry->GetDouble();
            input.whole = input.entry->GetInt();
        }
    }

    void Restore() const noexcept
    {
        for (const Input& input : m_inputs)
        {
            if (input.entry == nullptr)
                continue;
            // An entry that was not set goes back to its default instead of having the recorded
            // figure written.
            if (!input.set)
                input.entry->ResetToDefault();
            else if (input.entry->GetKind() == CDataValueBase::kKindInt)
                input.entry->SetInt(input.whole, true);
            else
                input.entry->SetDouble(input.number, true);
            // The recorded modified mark is put back after the value, so it replaces whatever mark
            // the write left.
            input.entry->SetModified(input.modified);
            // The test uses the mask recorded at construction, not the descriptors' current mask.
            if ((m_missingMask & input.entry->GetMissingBits()) != 0)
                m_descriptors->SetMissing(input.entry);
        }
    }

private:
    struct Input
    {
        CDataValueBase* entry = nullptr;
        bool set = false;
        bool modified = false;
        double number = 0.0;
        int whole = 0;
    };
    CCatchmentDescriptors* m_descriptors;
    std::uint32_t m_missingMask = 0;
    // There is one slot per input, in the order basis, expansion year, user value, URBAN50K,
    // matching the columns of ids.
    Input m_inputs[4];
};

CDeriveFfcModel::CDeriveFfcModel(CDocTarnelQOV& document, CPoolingGroup& group)
    : m_document(document), m_group(group), m_site(group.GetSiteOfInterest())
{
    // The record uses the group's URBEXT year, which may differ from the year the strategy reads.
    m_siteValues = std::make_unique<CURBEXTValues>(group.GetURBEXTYear(), DeriveFfcDescriptors(m_site));
    // Under the 2025 method with URBEXT2015 the descriptors hold no user inputs, so a user-defined
    // group's URBEXT is put into the record here. A negative value leaves the descriptor basis.
    if (document.IsMethodYear2025() && group.GetURBEXTYear() == kDeriveFfcUrbextYearWithoutInputs &&
        group.IsUrbanUserDefined() != 0)
    {
        // The URBEXT the group's UAF comes from (an invalid value type gives
        // none, and the record stays as the descriptors have it).
        const double urbext = group.GetUserURBEXT2025();
        if (urbext >= 0.0)
        {
            m_siteValues->SetBasis(CURBEXTValues::kBasisUser);
            m_siteValues->SetUserValue(urbext);
        }
    }
    // The adjusted record starts as a copy, so a "No" in step one, or no step-one answer at all,
    // yields the site's own values.
    m_adjustedValues = std::make_unique<CURBEXTValues>(*m_siteValues);
    // The method is kept so that a later "No" can put it back after a "Yes".
    m_initialUrbextMethod = group.GetURBEXTMethod();
    m_urbextMethod = m_initialUrbextMethod;
    m_qmedMethod = group.GetQMEDMethod();
    m_userQmed = group.GetUserDefinedValue();
    // QMED and UAF start from the document's stored group figures, so the step-three texts have
    // values even when step two is never applied.
    m_qmed = document.GetGroupFfcQmed();
    m_uaf = document.GetGroupUAF();
}

CDeriveFfcModel::~CDeriveFfcModel() = default;

const CURBEXTValues& CDeriveFfcModel::ValuesInUse() const
{
    return m_urbextStepDone ? *m_adjustedValues : *m_siteValues;
}

// --- Step 1 --------------------------------------------------------------------

CExtString CDeriveFfcModel::GetAdjustTitle() const
{
    return fmt::format("Adjust URBEXT{}?", m_group.GetURBEXTYear());
}

bool CDeriveFfcModel::GetDefaultAdjustAnswer() const
{
    // Only a Northern Ireland site whose group uses URBEXT1990 defaults to "Yes".
    return m_site != nullptr && m_site->IsNorthernIreland() && m_group.GetURBEXTYear() == kDeriveFfcOldUrbextYear;
}

CExtString CDeriveFfcModel::GetDescriptionText() const
{
    return m_siteValues->FormatDescription();
}

CExtString CDeriveFfcModel::GetBasisText() const
{
    return m_siteValues->FormatBasisText();
}

CDeriveFfcModel::UrbextChoice CDeriveFfcModel::GetInitialUrbextChoice() const
{
    // Method 0 takes the choice from the adjusted record's basis. Methods 1 to 3 map directly, and
    // any other value falls to URBAN50K.
    switch (m_group.GetURBEXTMethod())
    {
    case 0:
        switch (m_adjustedValues->GetBasis())
        {
        case CURBEXTValues::kBasisExpanded:
            return kUrbextNationalAverage;
        case CURBEXTValues::kBasisUser:
            return kUrbextUserValue;
        case CURBEXTValues::kBasisUrban50k:
            return kUrbextUrban50k;
        default:
            return kUrbextUnadjusted;
        }
    case 1:
        return kUrbextNationalAverage;
    case 2:
        return kUrbextUserValue;
    case 3:
        return kUrbextUnadjusted;
    default:
        return kUrbextUrban50k;
    }
}

CExtString CDeriveFfcModel::ReplaceYearInCaption(const CExtString& caption) const
{
    CExtString text = caption;
    const std::string year = fmt::format("{}", m_group.GetURBEXTYear());
    // Each search resumes after the inserted year, so every "XXXX" is replaced exactly once.
    // Worked example: "Adjust URBEXTXXXX" with year 2000 becomes "Adjust URBEXT2000".
    for (std::size_t at = text.find("XXXX"); at != std::string::npos; at = text.find("XXXX", at + year.size()))
        text.replace(at, 4, year);
    return text;
}

CExtString CDeriveFfcModel::FormatExpandedURBEXTText(std::string_view yearText) const
{
    constexpr int kFirstYear = 1000;
    constexpr int kLastYear = 2099;
    int year = 0;
    const char* end = yearText.data() + yearText.size();
    const auto [at, error] = std::from_chars(yearText.data(), end, year);
    // from_chars must consume the whole text, so "2000a" fails at != end. A sign or leading space
    // fails with an error. "999" parses but is below the range.
    if (yearText.empty() || error != std::errc() || at != end || year < kFirstYear || year > kLastYear)
        return fmt::format("Enter a year from {} to {}.", kFirstYear, kLastYear);
    // Working on a copy makes this a preview: neither the site's record nor the adjusted record
    // changes.
    CURBEXTValues expanded(*m_siteValues);
    expanded.SetBasis(CURBEXTValues::kBasisExpanded);
    expanded.SetExpansionYear(year);
    return fmt::format("gives URBEXT{} {}", expanded.GetYear(), FormatURBEXT(expanded.GetValue()));
}

void CDeriveFfcModel::ApplyUrbextStep(bool adjust, UrbextChoice choice, int expansionYear, double userValue,
                                      double urban50k)
{
    // A choice outside the listed range is handled like "No".
    if (adjust && choice >= kUrbextUnadjusted && choice <= kUrbextUrban50k)
    {
        // The choice indexes kDeriveFfcUrbextMethods, so the entries must follow the choices'
        // order. This is the inverse of the mapping GetInitialUrbextChoice uses for methods 1 to
        // 4.
        m_urbextMethod = kDeriveFfcUrbextMethods[choice];
        // The choices are listed in the order of the record's bases.
        m_adjustedValues->SetBasis(static_cast<int>(choice));
        m_adjustedValues->SetExpansionYear(expansionYear);
        m_adjustedValues->SetUserValue(userValue);
        m_adjustedValues->SetURBAN50K(urban50k);
    }
    else
    {
        // "No" after a "Yes" and Back: the site's URBEXT as it is, and the
        // group's URBEXT method as it was before.
        *m_adjustedValues = *m_siteValues;
        m_urbextMethod = m_initialUrbextMethod;
    }
    m_urbextAdjusted = adjust;
    // The step counts as done even after "No", so ValuesInUse switches to the adjusted record,
    // which by then equals the site's.
    m_urbextStepDone = true;
}

// --- Step 2 --------------------------------------------------------------------

CDeriveFfcModel::QmedFigures CDeriveFfcModel::CalcQmedFigures() const
{
    QmedFigures figures;
    // With no site the figures keep their defaults.
    if (m_site == nullptr)
        return figures;
    const CQMEDCalc calc = MakeDeriveFfcCalculator(m_document, m_site);
    figures.am = calc.GetObservedQMED();
    figures.pot = calc.GetPOTQMED();
    figures.descriptors = calc.GetCDsQMED();
    return figures;
}

CExtString CDeriveFfcModel::GetQmedKindText(QmedChoice choice, const QmedFigures& figures) const
{
    switch (choice)
    {
    case kQmedAM:
    case kQmedPOT:
        // Nothing beside a figure the site does not have.
        if (!((choice == kQmedAM ? figures.am : figures.pot) > 0.0))
            return CExtString();
        return IsSiteUrban() ? "observed (urban)" : "observed";
    case kQmedDescriptors:
    {
        // The UAF is recomputed on each call from the current step-one choices.
        const double uaf = CalcStepUAF();
        if (!(figures.descriptors > 0.0) || !(uaf > 0.0))
            return "rural";
        return fmt::format("rural; urbanised {:.3f} (x UAF {:.3f})", figures.descriptors * uaf, uaf);
    }
    case kQmedUser:
        return "taken as rural";
    case kQmedDonor:
        return "rural";
    default:
        return CExtString();
    }
}

bool CDeriveFfcModel::HasAMValues() const
{
    return m_site != nullptr && MakeDeriveFfcCalculator(m_document, m_site).HasAMValues();
}

bool CDeriveFfcModel::IsPOTPeriodValid() const
{
    return m_site != nullptr && MakeDeriveFfcCalculator(m_document, m_site).IsPOTPeriodValid();
}

CDeriveFfcModel::QmedChoice CDeriveFfcModel::GetInitialQmedChoice() const
{
    switch (m_group.GetQMEDMethod())
    {
    case QMEDNone:
        // POT comes first when the calculator prefers it, then annual maxima if any exist, and
        // catchment descriptors otherwise.
        if (m_site != nullptr && MakeDeriveFfcCalculator(m_document, m_site).PreferPOT())
            return kQmedPOT;
        return HasAMValues() ? kQmedAM : kQmedDescriptors;
    case QMEDPeaksOverThreshold:
        return kQmedPOT;
    case QMEDAnnualMaxima:
        return kQmedAM;
    case QMEDCatchmentDescriptors:
        return kQmedDescriptors;
    case QMEDUserDefined:
        return kQmedUser;
    default:
        return kQmedDonor;
    }
}

CDonorGroup* CDeriveFfcModel::GetDonorGroup() const
{
    // The static empty pool gives the group a valid reference when there is no frame state.
    static const std::vector<CStationScale> kNoDeriveFfcPool;
    CFrameState* frame = GetFrameState();
    const std::vector<CStationScale>* pool = frame != nullptr ? frame->GetStationPool().GetStationPool() : nullptr;
    return m_group.GetDonorGroup(pool != nullptr ? *pool : kNoDeriveFfcPool);
}

bool CDeriveFfcModel::HasDonorCandidates() const
{
    const CDonorGroup* donors = GetDonorGroup();
    return donors != nullptr && donors->GetCandidateCount() > 0;
}

bool CDeriveFfcModel::GetInitialSuitableOnly() const
{
    return m_document.GetDonorDialogOption() != 0;
}

CStation* CDeriveFfcModel::GetInitialDonor() const
{
    const CDonorGroup* current = m_group.GetCurrentDonorGroup();
    // Only a current group with exactly one donor preselects. The pointer returned is the
    // candidate with the same number, not the held station.
    if (current == nullptr || current->GetDonorList().size() != 1)
        return nullptr;
    const auto& held = current->GetDonorList()[0];
    if (held == nullptr || held->GetStation() == nullptr)
        return nullptr;
    const std::uint32_t number = held->GetStation()->GetNumber();
    const CDonorGroup* donors = GetDonorGroup();
    if (donors == nullptr)
        return nullptr;
    for (CStation* candidate : donors->GetCandidateArray())
    {
        if (candidate != nullptr && candidate->GetNumber() == number)
            return candidate;
    }
    return nullptr;
}

double CDeriveFfcModel::CalcDonorQMED(const CStation* donor) const
{
    // -1 marks no estimate: no donor, no site, or the site offered as its own donor. ApplyQmedStep
    // rejects any value that is not positive.
    if (donor == nullptr || m_site == nullptr || donor->GetNumber() == m_site->GetNumber())
        return -1.0;
    return MakeDeriveFfcCalculator(m_document, m_site).CalcSingleDonorQMED(*donor);
}

bool CDeriveFfcModel::AdjustedRecordSetsGroupUrbanisation() const
{
    // True only after a "Yes" under the 2025 method with an URBEXT2015 record. Then Finish writes
    // the record into the group's user urbanisation, because the descriptors cannot hold it.
    return m_urbextStepDone && m_urbextAdjusted && m_site != nullptr && m_document.IsMethodYear2025() &&
           m_adjustedValues->GetYear() == kDeriveFfcUrbextYearWithoutInputs;
}

bool CDeriveFfcModel::AdjustedRecordKeepsGroupUrbanisation() const
{
    // The record of a user-defined group gives its URBEXT as a typed value,
    // rounded to the four decimals the wizard shows: "Yes" with that value
    // (or another user basis that comes to it) changes nothing.
    return m_group.IsUrbanUserDefined() != 0 &&
           m_adjustedValues->GetBasis() != CURBEXTValues::kBasisDescriptor &&
           m_siteValues->GetBasis() != CURBEXTValues::kBasisDescriptor &&
           m_adjustedValues->GetValue() == m_siteValues->GetValue();
}

double CDeriveFfcModel::CalcStepUAF() const
{
    CQMEDCalc calc = MakeDeriveFfcCalculator(m_document, m_site);
    // A pending record that Finish will store takes precedence over the group's present user
    // urbanisation. Only when neither applies is the UAF taken from the record in use.
    if (AdjustedRecordSetsGroupUrbanisation() && !AdjustedRecordKeepsGroupUrbanisation())
    {
        // What the group computes once Finish has stored the record.
        if (m_adjustedValues->GetBasis() == CURBEXTValues::kBasisDescriptor)
            return calc.CalcUAF(*m_adjustedValues);
        return m_group.CalcUserUAF2025(calc, CPoolingGroup::kUserValueURBEXT, m_adjustedValues->GetValue());
    }
    if (m_group.IsUrbanUserDefined() != 0)
    {
        if (m_document.IsMethodYear2025())
            return m_group.CalcUserUAF2025(calc);
        const CCatchmentDescriptors* descriptors = DeriveFfcDescriptors(m_site);
        // Missing descriptors pass an area of 0 to the 2008 user UAF.
        return CPoolingGroup::CalcUserUAF2008(calc, descriptors != nullptr ? descriptors->GetArea() : 0.0,
                                              m_group.GetUrbanArea(), m_group.GetImperviousFactor(),
                                              m_group.GetPRimp());
    }
    return calc.CalcUAF(ValuesInUse());
}

bool CDeriveFfcModel::ApplyQmedStep(QmedChoice choice, double userValue, CStation* donor)
{
    if (m_site == nullptr)
        return true;
    // The UAF and every figure are computed before the choice is checked, including for a donor
    // choice that may then fail.
    const double uaf = CalcStepUAF();
    const QmedFigures figures = CalcQmedFigures();
    double qmed = -1.0;
    int source = 0;
    int method = QMEDNone;
    switch (choice)
    {
    case kQmedAM:
        qmed = figures.am, source = kSourceAM, method = QMEDAnnualMaxima;
        break;
    case kQmedPOT:
        qmed = figures.pot, source = kSourcePOT, method = QMEDPeaksOverThreshold;
        break;
    case kQmedDescriptors:
        qmed = figures.descriptors, source = kSourceDescriptors, method = QMEDCatchmentDescriptors;
        break;
    case kQmedUser:
        qmed = userValue, source = kSourceUser, method = QMEDUserDefined;
        break;
    case kQmedDonor:
        qmed = CalcDonorQMED(donor), source = kSourceDonor, method = QMEDDonorStations;
        // A failed donor estimate returns before any member changes, so the previous step-two
        // result stands.
        if (!(qmed > 0.0))
            return false;
        break;
    default:
        return false;
    }
    // The wizard keeps its figures in single precision.
    m_qmed = static_cast<float>(qmed);
    m_uaf = static_cast<float>(uaf);
    m_qmedSource = source;
    m_qmedMethod = method;
    if (choice == kQmedUser)
        m_userQmed = userValue;
    // donor is non-null here, because CalcDonorQMED returns a positive value only for a non-null
    // donor.
    m_donorNumber = choice == kQmedDonor ? donor->GetNumber() : 0;
    return true;
}

CExtString CDeriveFfcModel::GetGroupQmedText() const
{
    const double qmed = m_group.GetQmed();
    // The test also catches NaN as well as zero and negative QMED.
    if (m_group.GetQMEDMethod() == QMEDNone || !(qmed > 0.0))
        return "The group has no QMED yet.";
    CExtString method = m_group.GetQMEDMethodName();
    const CDonorGroup* donors = m_group.GetCurrentDonorGroup();
    if (m_group.GetQMEDMethod() == QMEDDonorStations && donors != nullptr)
    {
        const int count = donors->GetDonorList().GetCount();
        // Worked example: 1 donor gives " (1 donor)", and 3 give " (3 donors)".
        method += fmt::format(" ({} donor{})", count, count == 1 ? "" : "s");
    }
    return fmt::format("The group's QMED now: {}, rural {:.3f}.", method, qmed);
}

CExtString CDeriveFfcModel::GetDonorReplacementText(const CStation* donor) const
{
    const CDonorGroup* donors = m_group.GetCurrentDonorGroup();
    if (donors == nullptr || donors->GetDonorList().empty())
        return CExtString();
    const CDonorStationList& list = donors->GetDonorList();
    // No text when the chosen donor is already the only one.
    if (donor != nullptr && list.size() == 1 && list.ContainsStation(donor))
        return CExtString();
    CExtString numbers;
    for (const auto& held : list)
    {
        if (held == nullptr || held->GetStation() == nullptr)
            continue;
        // Entries without a station are left out of the numbers, but count still includes them.
        numbers += fmt::format("{}{}", numbers.empty() ? "" : ", ", held->GetStation()->GetNumber());
    }
    const int count = list.GetCount();
    CExtString text = fmt::format("Finish replaces the group's {} donor station{} ({}) with the one chosen here", count,
                                  count == 1 ? "" : "s", numbers);
    const double qmed = m_group.GetQmed();
    if (m_group.GetQMEDMethod() == QMEDDonorStations && qmed > 0.0)
        text += fmt::format(", and the QMED {} give{} now (rural {:.3f}) with its QMED", count == 1 ? "it" : "they",
                            count == 1 ? "s" : "", qmed);
    return text + ".";
}

bool CDeriveFfcModel::MakeDonorReplacement(CDonorStationList& replacement) const
{
    CDonorGroup* donors = m_group.GetCurrentDonorGroup();
    // false leaves the group's donor list as it is.
    if (m_qmedSource == 0 || m_qmedMethod != QMEDDonorStations || m_donorNumber == 0 || donors == nullptr)
        return false;
    // The chosen donor alone, so that the group's donor QMED is this
    // single-donor estimate.
    const CDonorStationList& list = donors->GetDonorList();
    // A sole donor that already is the chosen station is kept only when it does not use
    // de-urbanised values; otherwise a new entry replaces it.
    if (list.size() == 1 && list[0] != nullptr && list[0]->GetStation() != nullptr &&
        list[0]->GetStation()->GetNumber() == m_donorNumber && !list[0]->GetUseDeurbanised())
        return false;
    // The result is true even when no candidate carries the number, and the replacement list is
    // then empty.
    for (CStation* candidate : donors->GetCandidateArray())
    {
        if (candidate != nullptr && candidate->GetNumber() == m_donorNumber)
        {
            replacement.push_back(std::make_shared<CDonorStation>(candidate, false));
            break;
        }
    }
    return true;
}

void CDeriveFfcModel::StoreStepChoicesInGroup(bool replaceDonors, CDonorStationList& donors) noexcept
{
    // The URBEXT method is always stored; the QMED choices only once step two has set a source.
    m_group.SetURBEXTMethod(m_urbextMethod);
    if (m_qmedSource == 0)
        return;
    m_group.SetQMEDMethod(m_qmedMethod);
    // The group's own user value, so that its next recomputation keeps the
    // typed QMED.
    if (m_qmedMethod == QMEDUserDefined)
        m_group.SetUserDefinedValue(m_userQmed);
    if (!replaceDonors)
        return;
    // The donors given take the place of the group's, which they receive.
    m_group.GetCurrentDonorGroup()->GetDonorList().swap(donors);
    m_group.SetModified(1);
}

// --- Step 3 --------------------------------------------------------------------

bool CDeriveFfcModel::IsSiteUrban() const
{
    return ValuesInUse().IsUrban();
}

CExtString CDeriveFfcModel::GetCatchmentText() const
{
    const CURBEXTValues& values = ValuesInUse();
    // The string-table texts are printf formats, filled with the record's class text and
    // adjustment need.
    return fmt::sprintf(LoadStringTableText(StringId::kCatchmentUrbanisation), values.GetClassText(),
                        values.GetAdjustmentNeed());
}

CExtString CDeriveFfcModel::GetQmedText() const
{
    return fmt::sprintf(LoadStringTableText(StringId::kUnadjustedQmed), m_qmed);
}

CExtString CDeriveFfcModel::GetUAFText() const
{
    return fmt::sprintf(LoadStringTableText(StringId::kUafMethodSentence), m_uaf);
}

CExtString CDeriveFfcModel::GetQmedMethodText() const
{
    return FormatQMEDMethodText(m_qmedMethod);
}

CExtString CDeriveFfcModel::FormatQMEDMethodText(int qmedMethod)
{
    switch (qmedMethod)
    {
    case QMEDCatchmentDescriptors:
        return "QMED is calculated from catchment descriptors: a rural estimate.";
    case QMEDAnnualMaxima:
        return "QMED is calculated from Ann Max data for this station: an observed value, which carries the "
               "catchment's urbanisation.";
    case QMEDPeaksOverThreshold:
        return "QMED is calculated from POT data for this station: an observed value, which carries the "
               "catchment's urbanisation.";
    case QMEDDonorStations:
        return "QMED is calculated using a donor method: a rural estimate.";
    default:
        return "QMED is a user-defined value, taken as rural.";
    }
}

CExtString CDeriveFfcModel::GetAdjustAnswerText(bool adjust) const
{
    return FormatAdjustAnswerText(adjust, m_qmedMethod, m_qmed, m_uaf);
}

CExtString CDeriveFfcModel::FormatAdjustAnswerText(bool adjust, int qmedMethod, double qmed, double uaf)
{
    // Flows are growth factors times the group's QMED, times the UAF with the
    // adjustment. The group divides an observed QMED by a positive UAF and
    // keeps a rural estimate or a typed value as it is.
    if (!(qmed > 0.0))
        return adjust ? "Yes: there is no QMED to turn the growth curve into flows."
                      : "No: there is no QMED to turn the growth curve into flows.";
    // The QMED figure is treated as observed or as a rural value according to the method.
    const bool observed = CPoolingGroup::IsObservedQMEDMethod(qmedMethod);
    if (!(uaf > 0.0))
    {
        if (adjust)
            return "Yes: the urbanisation inputs give no valid UAF; change them before applying the urban "
                   "adjustment.";
        return fmt::format("No: the growth curve stays rural and the flows are its growth factors times QMED {:.3f}.",
                           qmed);
    }
    if (observed)
    {
        if (adjust)
            return fmt::format("Yes: the growth curve is urbanised and the flows are its growth factors times "
                               "{:.3f}, the observed QMED (the de-urbanised QMED {:.3f} times the UAF {:.3f}).",
                               qmed, qmed / uaf, uaf);
        return fmt::format("No: the growth curve stays rural and the flows are its growth factors times {:.3f}, the "
                           "observed QMED divided by the UAF {:.3f}: an as-rural curve, as if the catchment had no "
                           "urban area.",
                           qmed / uaf, uaf);
    }
    const char* what = qmedMethod == QMEDUserDefined ? "the user value" : "the rural QMED";
    if (adjust)
        return fmt::format("Yes: the growth curve is urbanised and the flows are its growth factors times {:.3f}, "
                           "{} {:.3f} times the UAF {:.3f}.",
                           qmed * uaf, what, qmed, uaf);
    return fmt::format("No: the growth curve stays rural and the flows are its growth factors times {:.3f}, {} as "
                       "it is: the curve of the catchment as if it had no urban area.",
                       qmed, what);
}

void CDeriveFfcModel::Finish(bool adjust, CStation** removedSite)
{
    // The output is cleared first, so it is null on every path that removes nothing or throws.
    if (removedSite != nullptr)
        *removedSite = nullptr;
    // m_finished stays false if any step below throws.
    m_finished = false;
    // What can fail comes first, while the project is as it was: the new
    // donor list and the record of what the store below changes.
    CDonorStationList donors;
    // The replacement is built before anything is stored, so a failure to build it leaves the
    // project untouched.
    const bool replaceDonors = MakeDonorReplacement(donors);
    const bool storeURBEXT = m_urbextStepDone && m_site != nullptr;
    const bool urbextIntoGroup = storeURBEXT && AdjustedRecordSetsGroupUrbanisation();
    // Writing back inputs the site already gives would only mark its
    // descriptors, and so the station, as edited.
    const bool urbextIntoDescriptors =
        storeURBEXT && !urbextIntoGroup && DeriveFfcInputsDiffer(*m_adjustedValues, *m_siteValues);
    // The snapshot holds entries only when the descriptors will actually be written.
    CDeriveFfcDescriptorInputs descriptorsBefore(urbextIntoDescriptors ? m_site->GetDescriptors() : nullptr,
                                                 m_adjustedValues->GetYear());
    // The group's QMED-related state is captured before the store, for the rollback in the catch
    // block.
    const CPoolingGroupQmedState groupBefore(m_group);
    bool selected = adjust;
    std::unique_ptr<CUrbanAdjustmentStrategy> strategy;
    bool strategyPlaced = false;

    // The store of the choices: nothing here fails.
    StoreStepChoicesInGroup(replaceDonors, donors);
    // The adjusted record goes either to the group or to the descriptors, never to both.
    if (urbextIntoGroup)
        StoreAdjustedURBEXTInGroup();
    else if (urbextIntoDescriptors)
        m_adjustedValues->StoreToDescriptors(m_site->GetDescriptors());
    try
    {
        // The strategy reads the site's URBEXT when it is made: made after
        // the store, it urbanises the growth curve with the URBEXT of the
        // UAF and QMED below, as the project reader's strategy does after
        // reopening.
        strategy = m_group.MakeUrbanStrategy();
        // Exchanging swaps the group's strategy with the new one, so strategy then holds the old
        // one and a second exchange puts it back.
        m_group.ExchangeUrbanStrategy(selected, strategy);
        strategyPlaced = true;
        // The group's UAF and QMED come from the inputs just stored, by the
        // same rule as on every other road (views, the project reader), so
        // that the curve is the same after the views' update and after
        // reopening. Without the urban adjustment the strategy leaves the
        // growth curve and flows rural; the UAF still de-urbanises an
        // observed QMED.
        m_group.RecalculateUAFAndQMED();
    }
    catch (...)
    {
        // The project as it was, the modified marks included.
        if (strategyPlaced)
            m_group.ExchangeUrbanStrategy(selected, strategy);
        // Swapping again returns the group's original donors, which donors has held since the
        // store.
        if (replaceDonors)
            m_group.GetCurrentDonorGroup()->GetDonorList().swap(donors);
        // Restore is noexcept, so the rollback itself cannot throw before the rethrow.
        descriptorsBefore.Restore();
        groupBefore.Restore(m_group);
        throw;
    }
    m_urbanAdjustment = adjust;
    // The QMED counts as calculated only after the recalculation succeeded.
    m_group.SetQMEDCalculated(1);
    // The site is removed only after everything else has succeeded. The output is set only if the
    // group actually removed it.
    if (WillRemoveSite() && m_group.RemoveStation(m_site) && removedSite != nullptr)
        *removedSite = m_site;
    // The project holds the choices whole; what follows only shows them.
    m_finished = true;
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, &m_group);
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kStationDetails, m_document.GetCurrentStation());
}

void CDeriveFfcModel::StoreAdjustedURBEXTInGroup()
{
    // The user's own kind of value (an URBAN or built-up proportion) and its
    // figure stay when the URBEXT they give was kept.
    if (AdjustedRecordKeepsGroupUrbanisation())
        return;
    const bool userDefined = m_adjustedValues->GetBasis() != CURBEXTValues::kBasisDescriptor;
    const double urbext = m_adjustedValues->GetValue();
    // The change test reads the group before the setters below run. Worked example: a user-defined
    // URBEXT of 0.05 replaced by 0.08 counts as a change.
    const bool changed = userDefined != (m_group.IsUrbanUserDefined() != 0) ||
                         (userDefined && (m_group.GetUserValueType() != CPoolingGroup::kUserValueURBEXT ||
                                          m_group.GetUrbanUserValue() != urbext));
    m_group.SetUrbanUserDefined(userDefined ? 1 : 0);
    if (userDefined)
    {
        m_group.SetUrbanValueKind(CPoolingGroup::kUserValueURBEXT);
        m_group.SetUrbanUserValue(urbext);
    }
    if (changed)
        m_group.SetModified(1);
}

bool CDeriveFfcModel::WillRemoveSite() const
{
    // The site is taken out only after step one, when the adjusted record is urban and the site is
    // still a member.
    return m_urbextStepDone && m_site != nullptr && m_adjustedValues->IsUrban() && m_group.FindMember(m_site) >= 0;
}

CExtString CDeriveFfcModel::GetSiteRemovalText() const
{
    if (!WillRemoveSite())
        return CExtString();
    const CURBEXTValues& values = *m_adjustedValues;
    return fmt::format("Finish takes station {} out of the pooling group \"{}\": its catchment is {} (URBEXT{} {}), "
                       "and the growth curve of an urbanised site is pooled from the other stations only, without "
                       "the site's own annual maxima.",
                       FormatStationLabelUnmarked(m_site), m_group.GetName(), values.GetClassText(),
                       values.GetYear(), FormatURBEXT(values.GetValue()));
}

CExtString CDeriveFfcModel::FormatRemovedSiteText(const CStation& site) const
{
    const CURBEXTValues& values = *m_adjustedValues;
    const int useRejected = m_document.GetUseRejectedPeriods() != 0 ? 1 : 0;
    int years = 0;
    // The station-years are summed over the group's members at the time of the call, so after
    // Finish they leave out the removed site.
    for (CStation* member : m_group.GetMembers())
        years += member->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountUsed, useRejected, 0);
    CExtString text = fmt::format(
        "Station {} is no longer a member of the pooling group \"{}\".\n\n"
        "Its catchment is {} (URBEXT{} {:.4f}), and the growth curve of an urbanised site is pooled from other "
        "stations only, without the site's own annual maxima. The group now has {} station{} with {} "
        "station-years.",
        FormatStationLabelUnmarked(&site), m_group.GetName(), values.GetClassText(), values.GetYear(), values.GetValue(),
        m_group.GetStationCount(), m_group.GetStationCount() == 1 ? "" : "s", years);
    if (CPoolingGroup::IsObservedQMEDMethod(m_group.GetQMEDMethod()))
        text += " The site's own data still give its QMED.";
    return text;
}

