// The "PoolingGroup" element of project files: CPoolingGroup::SaveXml,
// CPoolingGroup::LoadXml and the dataset stations the reader loads.

#include "pooling/PoolingGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <pugixml.hpp>

#include "pooling/DonorGroup.h"
#include "pooling/IPoolingContext.h"
#include "pooling/PoolingGroupXmlNames.h"
#include "pooling/QMEDCalc.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "text/CaseInsensitiveLookup.h"
#include "text/InvisibleCharacters.h"
#include "stations/StringTable.h"
#include "text/TextConversion.h"
#include "stations/FilePaths.h"
#include "stations/IMessageService.h"
#include "stations/StationChecksums.h"
#include "stations/Station.h"
#include "stations/XmlCharacters.h"

namespace X = PoolingGroupXml;

namespace
{

// URBEXT years the reader takes; anything else keeps the group's year.
constexpr int kReadableURBEXTYears[] = {1990, 2000};

// The load note on a member whose station element could not be read: its
// number as written and the group's name.
constexpr char kMemberNotLoaded[] = "Failed to load station {} into pooling group '{}'.";
// The load note on 2025 user urbanisation inputs that cannot be taken: the
// group's name, why, and the site's URBEXT the group uses instead.
constexpr char kUserUrbanisationRefused[] =
    "Pooling group '{}': the user urbanisation inputs are refused ({}), so the site's URBEXT {:.4f} is used.";
// The 2025 user value is a proportion of the catchment.
constexpr double kMinUserProportion = 0.0;
constexpr double kMaxUserProportion = 1.0;

// --- Writing

const char* BoolText(bool value)
{
    return value ? X::kTrue : X::kFalse;
}

// Reals in fixed notation with six decimals, without the C locale.
std::string RealText(double value)
{
    return fmt::format("{:.6f}", value);
}

void AppendText(pugi::xml_node parent, const char* name, const std::string& text)
{
    parent.append_child(name).text().set(text.c_str());
}

void AppendBool(pugi::xml_node parent, const char* name, bool value)
{
    parent.append_child(name).text().set(BoolText(value));
}

void AppendReal(pugi::xml_node parent, const char* name, double value)
{
    AppendText(parent, name, RealText(value));
}

void AppendComments(pugi::xml_node parent, const std::map<std::uint32_t, CExtString>& comments)
{
    for (const auto& [number, text] : comments)
    {
        pugi::xml_node comment = parent.append_child(X::kComment);
        comment.append_attribute(X::kAttrStationNumber).set_value(fmt::format("{}", number).c_str());
        comment.text().set(text.c_str());
    }
}

void AppendShortStation(pugi::xml_node parent, const CStation& station)
{
    pugi::xml_node element = parent.append_child(X::kStation);
    element.append_attribute(X::kAttrNumber).set_value(fmt::format("{}", station.GetNumber()).c_str());
    element.append_attribute(X::kAttrModified).set_value(X::kFalse);
}

// The station's own "Station" element, "modified" telling whether its
// checksums differ.
void AppendFullStation(pugi::xml_node parent, const CStation& station, CStationChecksums& checksums)
{
    pugi::xml_document document;
    const bool agree = checksums.WriteXml(station, document);
    pugi::xml_node element = parent.append_copy(document.child(X::kStation));
    element.append_attribute(X::kAttrModified).set_value(BoolText(!agree));
}

// Members or rejected stations: dataset or edited stations under "NRFA",
// the others under "Supplementary"; the site of interest is left out.
void AppendStationLists(pugi::xml_node parent, const std::vector<CStation*>& stations, const CStation* site,
                        const CNormalisedFolder& datasetFolder, CStationChecksums& checksums)
{
    pugi::xml_node nrfa = parent.append_child(X::kNRFA);
    pugi::xml_node supplementary = parent.append_child(X::kSupplementary);
    for (const CStation* station : stations)
    {
        if (station == nullptr || station == site)
            continue;
        const bool edited = station->IsModified() != 0;
        if (edited || datasetFolder.HoldsFileDirectly(station->GetFilePath()))
        {
            if (!edited && checksums.Agree(*station))
                AppendShortStation(nrfa, *station);
            else
                AppendFullStation(nrfa, *station, checksums);
        }
        else
            AppendFullStation(supplementary, *station, checksums);
    }
}

// --- Reading

bool IsTrue(std::string_view text)
{
    return text == X::kTrue;
}

bool ReadBool(const pugi::xml_node& parent, const char* name)
{
    return IsTrue(parent.child(name).text().get());
}

void ReadDouble(const pugi::xml_node& parent, const char* name, double& field)
{
    CExtString(parent.child(name).text().get()).GetDouble(field);
}

void ReadFloat(const pugi::xml_node& parent, const char* name, float& field)
{
    CExtString(parent.child(name).text().get()).GetFloat(field);
}

// A warning of the reading through the project's message service; the
// texts of the file it quotes show their invisible format characters as
// escapes.
void TellProject(const CIPoolingContext* project, const CExtString& text)
{
    if (project != nullptr && project->GetPoolingMessageService() != nullptr)
        project->GetPoolingMessageService()->ShowMessage(EscapeInvisibleCharacters(text), CIMessageService::Icon::Warning,
                                                  CIMessageService::Buttons::Ok);
}

// The 2025 user urbanisation inputs of an Urbanisation element into value
// (a proportion from 0 to 1) and kind (one of the three kinds of value),
// each when its child is there. Both or neither are taken: the reasons they
// are refused, or empty when they are taken. A group that does not use
// them (inUse false) keeps a value outside 0 to 1 as read, so that the save
// writes back what was read: only what cannot be kept at all (a value that
// is no number, a kind that is none of the three) is refused.
std::string ReadUserUrbanisation2025(const pugi::xml_node& urbanisation, bool inUse, double& value, int& kind)
{
    std::vector<std::string> refusals;
    double readValue = value;
    if (const pugi::xml_node child = urbanisation.child(X::kUserValue))
    {
        if (!CExtString(child.text().get()).GetDouble(readValue) || !std::isfinite(readValue))
            refusals.push_back(fmt::format("{} '{}' is no number", X::kUserValue, child.text().get()));
        else if (inUse && (readValue < kMinUserProportion || readValue > kMaxUserProportion))
            refusals.push_back(fmt::format("{} '{}' is outside {} to {}", X::kUserValue, child.text().get(),
                                           kMinUserProportion, kMaxUserProportion));
    }
    int readKind = kind;
    if (const pugi::xml_node child = urbanisation.child(X::kUserValueType))
    {
        if (!CExtString(child.text().get()).GetInt(readKind) ||
            (readKind != CPoolingGroup::kUserValueURBEXT && readKind != CPoolingGroup::kUserValueURBAN &&
             readKind != CPoolingGroup::kUserValueBuiltUp))
            refusals.push_back(fmt::format("{} '{}' is not a kind of value", X::kUserValueType, child.text().get()));
    }
    if (!refusals.empty())
        return fmt::format("{}", fmt::join(refusals, "; "));
    value = readValue;
    kind = readKind;
    return {};
}

// Reads a "Station" element into a new station; null when the station
// reader refuses it (the partly read station is not kept). The entries of
// its series that could not be used go to the group's load messages.
std::unique_ptr<CStation> ReadStationElement(const pugi::xml_node& element, CPoolingGroup& group)
{
    auto station = std::make_unique<CStation>();
    if (!station->ReadXml(element))
        return nullptr;
    for (const CExtString& warning : station->GetLoadWarnings())
        group.AddLoadNote(warning);
    return station;
}

}  // namespace

// Writing -------------------------------------------------------------------------

void CPoolingGroup::SaveXml(pugi::xml_document& document) const
{
    CStationChecksums checksums;
    SaveXml(document, checksums);
}

void CPoolingGroup::SaveXml(pugi::xml_document& document, CStationChecksums& checksums) const
{
    const CIPoolingContext* project = GetContext();
    const bool methodYear2025 = ProjectMethodYear() == CIPoolingContext::kMethodYear2025;
    // Asked of every member, rejected station and donor.
    const CNormalisedFolder datasetFolder(project != nullptr ? project->GetDatasetFolder() : CExtString());

    pugi::xml_node group = document.append_child(X::kPoolingGroup);
    group.append_attribute(X::kAttrName).set_value(m_name.c_str());

    pugi::xml_node site = group.append_child(X::kSiteOfInterest);
    if (m_site != nullptr)
    {
        site.append_attribute(X::kAttrNumber).set_value(fmt::format("{}", m_site->GetNumber()).c_str());
        if (IsMember(m_site))
            site.append_attribute(X::kAttrIncludeInGroup).set_value(X::kTrue);
        if (std::find(m_rejected.begin(), m_rejected.end(), m_site) != m_rejected.end())
            site.append_attribute(X::kAttrRejectedFromGroup).set_value(X::kTrue);
    }

    AppendReal(group, X::kURBEXTMax, static_cast<double>(m_urbextLimit));
    AppendBool(group, X::kSmallCatchmentMethod, m_smallCatchment != 0);
    AppendBool(group, X::kOnlySitesSuitableForPooling, m_onlySuitableForPooling != 0);
    AppendBool(group, X::kUseAtSiteDataQMED, m_useAtSiteQmed);
    AppendBool(group, X::kUseAtSiteDataGrowthCurve, m_useAtSiteGrowthCurve);
    AppendBool(group, X::kDeurbaniseSiteLMoments, m_deurbaniseSite);
    AppendBool(group, X::kDeurbaniseGroupLMoments, m_deurbaniseGroup);

    pugi::xml_node urbanisation = group.append_child(X::kUrbanisation);
    AppendText(urbanisation, X::kStrategy, methodYear2025 ? X::kStrategy2025 : X::kStrategy2008);
    AppendBool(urbanisation, X::kAdjustmentSelected, m_urbanAdjustmentSelected);
    AppendBool(urbanisation, X::kUserDefined, m_urbanUserDefined != 0);
    if (methodYear2025)
    {
        AppendReal(urbanisation, X::kUserValue, m_userValue);
        AppendText(urbanisation, X::kUserValueType, fmt::format("{}", m_userValueType));
    }
    else
    {
        AppendReal(urbanisation, X::kPrimp, m_primp);
        AppendReal(urbanisation, X::kImperviousFactor, m_imperviousFactor);
        AppendReal(urbanisation, X::kUrbanArea, m_urbanArea);
    }

    pugi::xml_node qmed = group.append_child(X::kQMED);
    AppendText(qmed, X::kEstimationMethod, fmt::format("{}", m_qmedMethod));
    AppendReal(qmed, X::kUserDefinedValue, m_userQmed);
    AppendReal(qmed, X::kBCW, m_channelWidth);
    AppendReal(qmed, X::kQ5, m_q5);
    AppendReal(qmed, X::kQ10, m_q10);
    AppendReal(qmed, X::kBFI, m_bfi);

    AppendBool(group, X::kDateValidation, m_dateValidation != 0);
    // Unsigned fields: the bit pattern of the stored value, as "%u" gives it.
    AppendText(group, X::kReturnPeriod, fmt::format("{}", static_cast<std::uint32_t>(m_targetYears)));
    AppendText(group, X::kURBEXTYear, fmt::format("{}", static_cast<std::uint32_t>(m_urbextYear)));
    AppendReal(group, X::kDonorURBEXTMax, static_cast<double>(m_donorUrbextMax));
    AppendBool(group, X::kDonorQMEDSuitableOnly, m_donorQmedSuitableOnly);

    pugi::xml_node donors = group.append_child(X::kDonors);
    if (m_donorGroup)
    {
        const CDonorStationList& chosen = m_donorGroup->GetDonorList();
        for (const CStation* candidate : m_donorGroup->GetCandidateArray())
        {
            if (candidate == nullptr)
                continue;
            pugi::xml_node donor = donors.append_child(X::kDonor);
            donor.append_attribute(X::kAttrStation).set_value(fmt::format("{}", candidate->GetNumber()).c_str());
            donor.append_attribute(X::kAttrSupplementaryStation).set_value(BoolText(candidate->IsSupplementary() != 0));
            const auto found = std::find_if(chosen.begin(), chosen.end(), [candidate](const auto& d) {
                return d && d->GetStation() != nullptr && d->GetStation()->GetNumber() == candidate->GetNumber();
            });
            const bool selected = found != chosen.end();
            donor.append_attribute(X::kAttrSelected).set_value(BoolText(selected));
            if (selected)
                donor.append_attribute(X::kAttrDeurbanisedQMED).set_value(BoolText((*found)->GetUseDeurbanised()));
            if (datasetFolder.HoldsFileDirectly(candidate->GetFilePath()) && checksums.Agree(*candidate))
                AppendShortStation(donor, *candidate);
            else
                AppendFullStation(donor, *candidate, checksums);
        }
    }
    AppendComments(donors.append_child(X::kDonorComments), m_donorComments);

    AppendStationLists(group.append_child(X::kStations), m_members, m_site, datasetFolder, checksums);
    AppendStationLists(group.append_child(X::kRejectedStations), m_rejected, m_site, datasetFolder, checksums);
    AppendComments(group.append_child(X::kSuitabilityComments), m_stationComments);
    CleanXmlTree(group);
}

// Reading -------------------------------------------------------------------------

std::unique_ptr<CStation> CPoolingGroup::LoadDatasetStation(std::uint32_t number) const
{
    CIPoolingContext* project = GetContext();
    if (project == nullptr)
        return nullptr;
    return project->LoadDatasetStation(number);
}

int CPoolingGroup::LoadXml(const pugi::xml_node& node)
{
    // Its stations come from the dataset folder: it is listed once.
    const CCaseInsensitiveLookupScope folderListings;
    CIPoolingContext* project = GetContext();

    // 1. A clean start; every boolean reads false when its element is missing.
    m_loadBits = 0;
    m_loadMessages.clear();
    m_loadNotes.clear();
    m_dateValidation = 0;
    m_smallCatchment = 0;
    m_qmedCalculated = 1;

    // 2. Name.
    const CExtString name(node.attribute(X::kAttrName).value());
    if (!name.empty())
        m_name = name;
    else
        m_loadBits |= kLoadNameMissing;

    // 3., 4. Date validation and target station-years.
    m_dateValidation = ReadBool(node, X::kDateValidation) ? 1 : 0;
    std::uint32_t target = 0;
    if (StringToUInt(node.child(X::kReturnPeriod).text().get(), target) && target <= INT_MAX)
        m_targetYears = static_cast<int>(target);
    else
        m_loadBits |= kLoadTargetUnreadable;

    // 5. Whether the site is a member.
    const pugi::xml_node site = node.child(X::kSiteOfInterest);
    const bool siteIncluded = IsTrue(site.attribute(X::kAttrIncludeInGroup).value());

    // 6. Pool limit and options.
    ReadFloat(node, X::kURBEXTMax, m_urbextLimit);
    m_smallCatchment = ReadBool(node, X::kSmallCatchmentMethod) ? 1 : 0;
    m_onlySuitableForPooling = ReadBool(node, X::kOnlySitesSuitableForPooling) ? 1 : 0;
    m_useAtSiteQmed = ReadBool(node, X::kUseAtSiteDataQMED);
    m_useAtSiteGrowthCurve = ReadBool(node, X::kUseAtSiteDataGrowthCurve);
    m_deurbaniseSite = ReadBool(node, X::kDeurbaniseSiteLMoments);
    m_deurbaniseGroup = ReadBool(node, X::kDeurbaniseGroupLMoments);

    // 7. Urbanisation; without it the group has no strategy.
    std::string userUrbanisationRefused;
    if (const pugi::xml_node urbanisation = node.child(X::kUrbanisation))
    {
        SetUrbanStrategy(false);
        m_urbanAdjustmentSelected = ReadBool(urbanisation, X::kAdjustmentSelected);
        m_urbanUserDefined = ReadBool(urbanisation, X::kUserDefined) ? 1 : 0;
        if (ProjectMethodYear() == CIPoolingContext::kMethodYear2025)
        {
            // Inputs that cannot be taken are not: the group then uses the
            // site's URBEXT, which the note names once the group is read.
            userUrbanisationRefused =
                ReadUserUrbanisation2025(urbanisation, m_urbanUserDefined != 0, m_userValue, m_userValueType);
            if (!userUrbanisationRefused.empty())
                m_urbanUserDefined = 0;
        }
        else
        {
            ReadDouble(urbanisation, X::kPrimp, m_primp);
            ReadDouble(urbanisation, X::kImperviousFactor, m_imperviousFactor);
            ReadDouble(urbanisation, X::kUrbanArea, m_urbanArea);
        }
    }
    else
    {
        m_urbanStrategy.reset();
        m_urbanAdjustmentSelected = false;
        m_urbanUserDefined = 0;
    }

    // 8. QMED method and inputs.
    if (const pugi::xml_node qmed = node.child(X::kQMED))
    {
        if (const pugi::xml_node method = qmed.child(X::kEstimationMethod))
        {
            int code = -1;
            CExtString(method.text().get()).GetInt(code);
            if (code >= QMEDNone && code <= QMEDFlowVariability)
                m_qmedMethod = code;
            else
            {
                m_loadMessages.emplace_back(fmt::format(X::kUnknownQmedMethod, method.text().get(), m_name));
                TellProject(project, m_loadMessages.back());
            }
        }
        ReadDouble(qmed, X::kUserDefinedValue, m_userQmed);
        ReadDouble(qmed, X::kBCW, m_channelWidth);
        ReadDouble(qmed, X::kQ5, m_q5);
        ReadDouble(qmed, X::kQ10, m_q10);
        ReadDouble(qmed, X::kBFI, m_bfi);
    }

    // 9. URBEXT year: 1990 and 2000 are taken (the setter knows only the
    // years a new group may choose), anything else keeps the year.
    std::uint32_t year = 0;
    const bool yearRead = StringToUInt(node.child(X::kURBEXTYear).text().get(), year);
    const bool yearTaken = yearRead && std::find(std::begin(kReadableURBEXTYears), std::end(kReadableURBEXTYears),
                                                 static_cast<int>(year)) != std::end(kReadableURBEXTYears);
    if (yearTaken)
        m_urbextYear = static_cast<int>(year);
    else
        m_loadBits |= kLoadURBEXTYearUnread;

    // 10. Donor settings.
    m_donorQmedSuitableOnly = ReadBool(node, X::kDonorQMEDSuitableOnly);
    ReadFloat(node, X::kDonorURBEXTMax, m_donorUrbextMax);

    // 11. The site first among the members.
    if (siteIncluded && m_site != nullptr)
        AddStation(m_site);

    // 12., 13. Members.
    const pugi::xml_node stations = node.child(X::kStations);
    ReadNRFAStations(stations.child(X::kNRFA), project, true);
    ReadSupplementaryStations(stations.child(X::kSupplementary), project, true);

    // 14. The site among the rejected stations (an XML boolean).
    if (site.attribute(X::kAttrRejectedFromGroup).as_bool() && m_site != nullptr)
        AddRejectedStation(m_site);

    // 15. Rejected stations.
    const pugi::xml_node rejected = node.child(X::kRejectedStations);
    ReadNRFAStations(rejected.child(X::kNRFA), project, false);
    ReadSupplementaryStations(rejected.child(X::kSupplementary), project, false);

    // 16., 17. Donors and their comments.
    if (const pugi::xml_node donors = node.child(X::kDonors))
    {
        ReadDonors(donors, project);
        for (const pugi::xml_node comment : donors.child(X::kDonorComments).children(X::kComment))
        {
            std::uint32_t number = 0;
            if (StringToUInt(comment.attribute(X::kAttrStationNumber).value(), number))
                SetDonorComment(number, CExtString(comment.text().get()));
        }
    }

    // 18. Suitability comments.
    for (const pugi::xml_node comment : node.child(X::kSuitabilityComments).children(X::kComment))
    {
        std::uint32_t number = 0;
        if (StringToUInt(comment.attribute(X::kAttrStationNumber).value(), number))
            SetStationComment(number, CExtString(comment.text().get()));
    }

    // 19. Results from what was read: the at-site QMED option as the method
    // says (a file may pair a rural method with the option on), then the
    // UAF before the QMED that it de-urbanises.
    m_modified = 0;
    MatchUseAtSiteQMEDToMethod();
    RecalculateUAFAndQMED();
    m_modified = 0;
    if (!userUrbanisationRefused.empty())
        AddLoadNote(fmt::format(kUserUrbanisationRefused, m_name, userUrbanisationRefused, GetSiteURBEXT()));
    return 0;
}

void CPoolingGroup::RecordStationNotRead(const char* text)
{
    m_loadMessages.emplace_back(text);
    m_loadBits |= kLoadStationMissing;
}

void CPoolingGroup::RecordMemberElementNotRead(const pugi::xml_node& element)
{
    const pugi::xml_attribute number = element.attribute(X::kAttrNumber);
    RecordStationNotRead(number.value());
    // No one else tells of it (a dataset station is told by the dataset's
    // loader): without this note the member would be gone unseen, and gone
    // from the file at the next save.
    m_loadNotes.emplace_back(fmt::format(kMemberNotLoaded, number ? number.value() : X::kNoNumber, m_name));
}

bool CPoolingGroup::PlaceReadStation(CStation* station, bool members)
{
    return members ? AddStation(station) : AddRejectedStation(station);
}

void CPoolingGroup::ReadNRFAStations(const pugi::xml_node& list, CIPoolingContext* project, bool members)
{
    for (const pugi::xml_node element : list.children(X::kStation))
    {
        const pugi::xml_attribute modified = element.attribute(X::kAttrModified);
        CStation* station = nullptr;
        if (IsTrue(modified.value()))
        {
            // An edited station: read from the element, then owned by the
            // project. One the station reader refuses is not kept.
            std::unique_ptr<CStation> read = ReadStationElement(element, *this);
            if (read && project != nullptr)
            {
                read->SetEdited(1);
                station = read.get();
                project->AddStation(read, false);
            }
            if (station == nullptr)
            {
                if (members)
                    RecordMemberElementNotRead(element);
                else
                    RecordStationNotRead(element.attribute(X::kAttrNumber).value());
                continue;
            }
        }
        else
        {
            std::uint32_t number = 0;
            const pugi::xml_attribute numberText = element.attribute(X::kAttrNumber);
            if (!StringToUInt(numberText.value(), number))
            {
                // Told as a number missing from the dataset is, with the
                // text as written.
                TellProject(project, FormatStringTableText(StringId::kDatasetStationNotLoaded,
                                                           {numberText ? numberText.value() : X::kNoNumber}));
            }
            else if (project != nullptr)
            {
                station = project->FindStation(number);
                if (station == nullptr)
                {
                    std::unique_ptr<CStation> loaded = LoadDatasetStation(number);
                    station = loaded.get();
                    if (loaded)
                        project->AddStation(loaded, false);
                }
            }
        }
        if (station == nullptr)
        {
            // The rejected list records no message for a station not found.
            if (members)
                RecordStationNotRead(element.attribute(X::kAttrNumber).value());
            continue;
        }
        station->SetSupplementary(0);
        if (!PlaceReadStation(station, members))
        {
            if (members)
                RecordStationNotRead(element.attribute(X::kAttrNumber).value());
            continue;
        }
        station->SetModified(0);
    }
}

void CPoolingGroup::ReadSupplementaryStations(const pugi::xml_node& list, CIPoolingContext* project, bool members)
{
    for (const pugi::xml_node element : list.children(X::kStation))
    {
        // Every station read here joins the project, also when the project
        // holds another station of its number, so that the project owns it.
        std::unique_ptr<CStation> read = ReadStationElement(element, *this);
        if (!read || project == nullptr)
        {
            if (members)
                RecordMemberElementNotRead(element);
            else
                RecordStationNotRead(element.attribute(X::kAttrNumber).value());
            continue;
        }
        read->SetSupplementary(1);
        CStation* station = read.get();
        if (!PlaceReadStation(station, members))
        {
            if (members)
                RecordStationNotRead(element.attribute(X::kAttrNumber).value());
            continue;  // not placed: the station is deleted here
        }
        station->SetModified(0);
        project->AddStation(read, false);
    }
}

void CPoolingGroup::ReadDonors(const pugi::xml_node& donors, const CIPoolingContext* project)
{
    const int maxDonors =
        project != nullptr ? project->GetMaxDonorGroupSize() : CIPoolingContext::kDefaultMaxDonorGroupSize;
    auto donorGroup = std::make_unique<CDonorGroup>(m_site, maxDonors, m_donorQmedSuitableOnly, m_donorUrbextMax,
                                                    m_smallCatchment != 0);
    for (const pugi::xml_node donor : donors.children(X::kDonor))
    {
        const pugi::xml_node element = donor.child(X::kStation);
        const bool supplementary = IsTrue(donor.attribute(X::kAttrSupplementaryStation).value());
        bool obtained = false;
        std::uint32_t number = 0;
        if (supplementary || IsTrue(element.attribute(X::kAttrModified).value()))
        {
            // A station the reader refuses counts as not obtained.
            std::unique_ptr<CStation> station = ReadStationElement(element, *this);
            if (station)
            {
                station->SetSupplementary(supplementary ? 1 : 0);
                station->SetEdited(supplementary ? 0 : 1);
                station->SetModified(0);
                number = station->GetNumber();
                donorGroup->AddCandidate(std::move(station));
                obtained = true;
            }
        }
        else
        {
            // A dataset station as the dataset has it: possibly shared with
            // other groups of the project.
            CIPoolingContext* context = GetContext();
            std::uint32_t listed = 0;
            if (context != nullptr && StringToUInt(element.attribute(X::kAttrNumber).value(), listed))
            {
                if (std::shared_ptr<CStation> station = context->LoadDonorStation(listed, *donorGroup))
                {
                    station->SetModified(0);
                    number = station->GetNumber();
                    donorGroup->AddSharedCandidate(std::move(station));
                    obtained = true;
                }
            }
        }
        if (!obtained)
        {
            std::uint32_t listed = 0;
            StringToUInt(donor.attribute(X::kAttrStation).value(), listed);
            m_loadMessages.emplace_back(fmt::format(X::kDonorNotLoaded, listed));
            m_loadBits |= kLoadStationMissing;
            break;
        }
        if (IsTrue(donor.attribute(X::kAttrSelected).value()))
            donorGroup->AddDonor(number, IsTrue(donor.attribute(X::kAttrDeurbanisedQMED).value()));
    }
    SetDonorGroup(std::move(donorGroup));
}
