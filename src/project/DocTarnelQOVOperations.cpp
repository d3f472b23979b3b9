// The project document's station and pooling-group operations: finding,
// creating, loading and removing stations, the site of interest and the
// method year it decides, and creating and removing pooling groups.

#include "project/DocTarnelQOV.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pooling/PoolingGroup.h"
#include "project/IHost.h"
#include "files/ReadOnlyFile.h"
#include "project/ViewHints.h"
#include "filekinds/FileKinds.h"
#include "text/InvisibleCharacters.h"
#include "stations/StringTable.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

namespace
{

// The pooling-group dialog's mode for a new group.
constexpr int kNewGroupDialogMode = 0;
constexpr int kViewGroupDialogMode = 1;
// The station notes of a site of interest set up by the package mode.
constexpr char kPackageSiteNotes[] = "Velmora";

}  // namespace

// Stations ----------------------------------------------------------------------

CStation* CDocTarnelQOV::CreateStation()
{
    auto station = std::make_unique<CStation>();
    CStation* created = station.get();
    AddStation(station, true);
    return created;
}

CStation* CDocTarnelQOV::FindStationByPath(std::string_view path) const
{
    CExtString trimmed(path);
    trimmed.Trim();
    // Stations made in the program have no file; no path names them.
    if (trimmed.empty())
        return nullptr;
    for (const std::unique_ptr<CStation>& station : m_stations)
    {
        if (station->GetFilePath() == trimmed)
            return station.get();
    }
    return nullptr;
}

bool CDocTarnelQOV::LoadStationFile(CStation& station, std::string_view path) const
{
    const std::string_view folder = m_useSupplementaryData ? std::string_view(m_supplementaryFolder) : std::string_view();
    return station.LoadFile(path, folder);
}

void CDocTarnelQOV::ShowWarning(const CExtString& text) const
{
    if (m_messages)
        m_messages->ShowMessage(EscapeInvisibleCharacters(text), CIMessageService::Icon::Warning,
                                CIMessageService::Buttons::Ok);
}

void CDocTarnelQOV::AddLoadError(const CExtString& message)
{
    m_loadMessages.push_back(EscapeInvisibleCharacters(message));
}

void CDocTarnelQOV::AddLoadErrorOnce(const CExtString& message)
{
    CExtString note(EscapeInvisibleCharacters(message));
    if (std::find(m_loadMessages.begin(), m_loadMessages.end(), note) == m_loadMessages.end())
        m_loadMessages.push_back(std::move(note));
}

void CDocTarnelQOV::ShowLoadWarnings(const CStation& station)
{
    // While a project is read, its load notes say them, each once, however
    // many groups load the station.
    if (m_datasetStationsNotLoaded)
    {
        for (const CExtString& warning : station.GetLoadWarnings())
            AddLoadErrorOnce(warning);
        return;
    }
    CExtString text;
    for (const CExtString& warning : station.GetLoadWarnings())
        text += (text.empty() ? "" : "\r\n") + warning;
    if (!text.empty())
        ShowWarning(text);
}

CStation* CDocTarnelQOV::AddStationFromFile(std::string_view path, bool notifyTree)
{
    if (CStation* present = FindStationByPath(path))
    {
        if (notifyTree && m_host)
            m_host->AddStationToTree(present);
        return present;
    }

    auto station = std::make_unique<CStation>();
    CExtString message;
    if (!LoadStationFile(*station, path))
    {
        message = CStation::DescribeLoadFailure(path);
    }
    else if (station->Validate(message))
    {
        CStation* added = station.get();
        if (AddStation(station, notifyTree) != 0)
        {
            ShowLoadWarnings(*added);
            return added;
        }
        message = FormatStringTableText(StringId::kFileCannotBeAdded, {path});
    }
    ShowWarning(message);
    return nullptr;
}

CStation* CDocTarnelQOV::GetOrAddStationFromFile(std::string_view path)
{
    if (CStation* present = FindStationByPath(path))
        return present;
    return AddStationFromFile(path, false);
}

CStation* CDocTarnelQOV::SetSiteOfInterest(std::string_view path)
{
    CStation* site = FindStationByPath(path);
    if (site)
    {
        m_siteOfInterest = site;
        if (m_host)
            m_host->AddStationToTree(site);
    }
    else
    {
        auto station = std::make_unique<CStation>();
        const bool loaded = LoadStationFile(*station, path);
        CExtString message;
        // Validation runs also after a failed load: its message, when it has
        // one, says more than the plain "cannot be loaded" - unless nothing
        // was read at all (not a station file by its name), when it could
        // only speak of a file without a path, or the file was refused
        // unread (not a regular file, far too large), when it would only
        // find the name missing: the load's failure then says why.
        const bool valid = station->Validate(message);
        const bool refusedUnread = !loaded && CReadOnlyFile(std::string(path), FileSizeLimits::kStation).IsRefused();
        if (!loaded && (station->GetFilePath().empty() || refusedUnread))
            message.clear();
        if (loaded && valid)
        {
            if (m_exportMode && m_exportSiteNotes)
                station->SetCreator(kPackageSiteNotes);
            CStation* added = station.get();
            if (AddStation(station, true) != 0)
            {
                m_siteOfInterest = added;
                site = added;
                ShowLoadWarnings(*added);
            }
            else
            {
                message = FormatStringTableText(StringId::kFileCannotBeAdded, {path});
            }
        }
        else if (message.empty())
        {
            message = CStation::DescribeLoadFailure(path);
        }
        if (!message.empty())
            ShowWarning(message);
    }
    // A refused file changes nothing, the method year included.
    if (site)
        ChooseMethodYear();
    return site;
}

void CDocTarnelQOV::ChooseMethodYear()
{
    if (m_peakFlowsDataset.IsVersionMismatch() && m_siteOfInterest && m_siteOfInterest->HasAllDescriptors2015())
    {
        SetMethodYear(kMethodYear2025);
        return;
    }
    SetMethodYear(kMethodYear2008);
    LockMethodYear();
}

std::vector<CStation*> CDocTarnelQOV::GetSortedStations(bool byDistance) const
{
    std::vector<CStation*> sorted;
    sorted.reserve(m_stations.size());
    for (const std::unique_ptr<CStation>& station : m_stations)
        sorted.push_back(station.get());

    if (!byDistance)
    {
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const CStation* a, const CStation* b) { return CompareStationNumbers(a, b) < 0; });
        return sorted;
    }
    if (m_currentGroup == nullptr)
        return sorted;

    // Each distance is computed once; a station without one (no descriptors)
    // goes last, so that the order stays a strict weak ordering.
    std::vector<std::pair<double, CStation*>> keyed;
    keyed.reserve(sorted.size());
    for (CStation* station : sorted)
    {
        double distance = m_currentGroup->GetDistanceToSite(station);
        if (std::isnan(distance))
            distance = std::numeric_limits<double>::infinity();
        keyed.emplace_back(distance, station);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        sorted[i] = keyed[i].second;
    return sorted;
}

int CDocTarnelQOV::RemoveStation(CStation* station)
{
    const auto found = std::find_if(m_stations.begin(), m_stations.end(),
                                    [station](const std::unique_ptr<CStation>& s) { return s.get() == station; });
    if (station == nullptr || found == m_stations.end())
        return -1;

    if (m_siteOfInterest == station)
        m_siteOfInterest = nullptr;
    if (m_currentStation == station)
        m_currentStation = nullptr;
    station->RemoveFromPoolingGroups();
    // The rejected lists hold no back-link, so the station cannot leave them
    // by itself.
    for (const std::unique_ptr<CPoolingGroup>& group : m_poolingGroups)
    {
        group->RemoveRejectedStation(station);
        group->ForgetSiteOfInterest(station);
    }
    m_stations.erase(found);
    SetModifiedFlag();
    return 1;
}

int CDocTarnelQOV::AdoptGroupStations(const CPoolingGroup& group,
                                      std::vector<std::unique_ptr<CStation>>& loadedStations)
{
    int adopted = 0;
    for (CStation* member : group.GetMembers())
    {
        const auto owned = std::find_if(loadedStations.begin(), loadedStations.end(),
                                        [member](const std::unique_ptr<CStation>& s) { return s.get() == member; });
        if (owned == loadedStations.end())
            continue;
        std::unique_ptr<CStation> station = std::move(*owned);
        loadedStations.erase(owned);
        AddStation(station, false);
        ++adopted;
    }
    return adopted;
}

// Pooling groups -------------------------------------------------------------------

CPoolingGroup* CDocTarnelQOV::NewPoolingGroup()
{
    if (m_host == nullptr)
        return nullptr;
    auto group = std::make_unique<CPoolingGroup>();
    if (m_host->RunPoolingGroupDialog(*this, nullptr, m_siteOfInterest, kNewGroupDialogMode, *group) !=
        HostDialogResult::Ok)
        return nullptr;
    CPoolingGroup* added = group.get();
    m_poolingGroups.push_back(std::move(group));
    m_host->AddPoolingGroupToTree(added);
    m_host->OnPooledDashboard(added);
    return added;
}

void CDocTarnelQOV::ViewPoolingGroupSettings(CPoolingGroup* group)
{
    if (group == nullptr || m_host == nullptr)
        return;
    // The dialog shows the group's settings read-only; nothing comes back.
    CPoolingGroup scratch;
    m_host->RunPoolingGroupDialog(*this, group, m_siteOfInterest, kViewGroupDialogMode, scratch);
}

int CDocTarnelQOV::RemovePoolingGroup(CPoolingGroup* group)
{
    int result = -1;
    if (group != nullptr)
    {
        group->RemoveAllStations();
        const auto found = std::find_if(m_poolingGroups.begin(), m_poolingGroups.end(),
                                        [group](const std::unique_ptr<CPoolingGroup>& g) { return g.get() == group; });
        if (found != m_poolingGroups.end())
        {
            // Every window that shows the group closes before it goes.
            UpdateAllViewsEx(nullptr, ViewHint::kCloseFrame, group);
            if (m_currentGroup == group)
                m_currentGroup = nullptr;
            m_poolingGroups.erase(found);
            SetModifiedFlag();
            result = 1;
        }
    }
    if (m_poolingGroups.empty() && m_host)
        m_host->CloseDashboards();
    return result;
}

void CDocTarnelQOV::DeleteAllPoolingGroups()
{
    for (std::unique_ptr<CPoolingGroup>& group : m_poolingGroups)
    {
        UpdateAllViewsEx(nullptr, ViewHint::kCloseFrame, group.get());
        if (m_host)
            m_host->RemovePoolingGroupFromTree(group.get());
        if (m_currentGroup == group.get())
            m_currentGroup = nullptr;
        group.reset();
    }
    m_poolingGroups.clear();
    if (m_host)
        m_host->CloseDashboards();

    std::erase_if(m_stations, [this](std::unique_ptr<CStation>& station) {
        if (station.get() == m_siteOfInterest)
            return false;
        if (m_currentStation == station.get())
            m_currentStation = nullptr;
        station->RemoveFromPoolingGroups();
        return true;
    });
    SetModifiedFlag();
}

CPoolingGroup* CDocTarnelQOV::FindPoolingGroupByName(std::string_view name) const
{
    for (const std::unique_ptr<CPoolingGroup>& group : m_poolingGroups)
    {
        if (group->GetName().CompareNoCase(name) == 0)
            return group.get();
    }
    return nullptr;
}

CStation* CDocTarnelQOV::GetReportSite(const CPoolingGroup& group) const
{
    return m_siteOfInterest != nullptr ? m_siteOfInterest : group.GetSiteOfInterest();
}

bool CDocTarnelQOV::IsReportSite(const CPoolingGroup& group, const CStation& station) const
{
    const CStation* site = GetReportSite(group);
    return site != nullptr && site->GetNumber() == station.GetNumber();
}
