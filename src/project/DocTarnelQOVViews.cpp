// The project document's update hints and current objects, its registered
// views, its modified state and closing question, its pooling-group list
// with the current group's pass-throughs, the editors it runs through the
// shell, and a few texts of the project.

#include "project/DocTarnelQOV.h"

#include "pooling/PoolingGroup.h"
#include "project/IDocView.h"
#include "project/IHost.h"
#include "project/ViewHints.h"
#include "stations/FilePaths.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

#include <algorithm>

#include <fmt/format.h>

namespace
{

// Asked by OnCloseProject with Yes and No buttons; only Yes saves.
constexpr char kSaveQuestion[] = "This Project has been modified, would you like to save the changes?";
constexpr char kMethodTextFormat[] = "Method: {}";

// Without a current pooling group.
constexpr int kNoGroupFfcDerived = 0;
// Returned by GetGroupFfcQmed and GetGroupUAF when no pooling group is current.
constexpr double kNoGroupValue = 1.0;

} // namespace

// Records the object as the current station or group before anyone is told, so the tree and the
// views already see it; objects of other types change neither.
void CDocTarnelQOV::UpdateAllViewsEx(CIDocView* sender, unsigned hint, CObject* object)
{
    // Closing windows changes nothing the tree or the current objects follow:
    // the object may be about to go.
    if (hint == ViewHint::kCloseFrame)
    {
        // Frame closes reach the views only, not the host's project tree.
        UpdateAllViews(sender, hint, object);
        return;
    }
    if (!object)
    {
        // The hint is a bit mask: with no object, a hint holding both station and group bits
        // clears both current objects.
        if (hint & ViewHint::kStationBits)
            m_currentStation = nullptr;
        if (hint & ViewHint::kGroupBits)
            m_currentGroup = nullptr;
    }
    else if (auto* station = dynamic_cast<CStation*>(object))
    {
        m_currentStation = station;
    }
    else if (auto* group = dynamic_cast<CPoolingGroup*>(object))
    {
        m_currentGroup = group;
    }

    // The tree is updated before the views.
    if (m_host)
        m_host->UpdateProjectTree(hint, object);
    UpdateAllViews(sender, hint, object);

    // An edit of the station's series may have brought into use values its
    // record held unused; the views show them now, and the user is told.
    if (auto* station = dynamic_cast<CStation*>(object))
    {
        // Read only after the views are updated, so the message comes over views that already show
        // the values; nothing shows for an empty note or without a message service.
        const std::string note = station->TakeRevivedValuesNote();
        if (!note.empty() && m_messages)
            m_messages->ShowMessage(note, CIMessageService::Icon::Information, CIMessageService::Buttons::Ok);
    }
}

void CDocTarnelQOV::UpdateViewsOfCurrentObjects(unsigned stationHint, unsigned groupHint)
{
    // A null sender tells every view; the station goes first, then the group, each only when set.
    if (m_currentStation)
        UpdateAllViews(nullptr, stationHint, m_currentStation);
    if (m_currentGroup)
        UpdateAllViews(nullptr, groupHint, m_currentGroup);
}

void CDocTarnelQOV::RemoveView(CIDocView* view)
{
    // After the base list drops the view, every remembered view slot still holding it is cleared,
    // so none points at a view that has gone; one view may fill several slots.
    CDocumentBase::RemoveView(view);
    for (CIDocView** slot : {&m_stationDetailsView, &m_siteSummaryView, &m_statFittingsView,
                             &m_statSingleFittingView, &m_groupHeterogeneityView, &m_groupGoodnessView,
                             &m_groupFittingsView, &m_groupFfcFittingsView, &m_groupDetailsView, &m_mapBrowser})
    {
        if (*slot == view)
            *slot = nullptr;
    }
}

// Groups, then stations, then the document flag and its four settings objects; returns at the
// first modified one.
bool CDocTarnelQOV::IsModifiedDeep() const
{
    for (const std::unique_ptr<CPoolingGroup>& group : m_poolingGroups)
        if (group->IsModified())
            return true;
    for (const std::unique_ptr<CStation>& station : m_stations)
        if (station->HasUnsavedChanges())
            return true;
    return IsModified() || m_returnPeriods.IsModified() || m_siteFittings.IsModified() ||
           m_siteStandardise.IsModified() || m_userFittings.IsModified();
}

// Groups and stations keep their modified state, so IsModifiedDeep may still be true afterwards.
void CDocTarnelQOV::ClearSettingsModified()
{
    m_returnPeriods.SetModified(false);
    m_siteFittings.SetModified(false);
    m_siteStandardise.SetModified(false);
    m_userFittings.SetModified(0);
    SetModifiedFlag(false);
}

// Stations are not consulted here, and with groupsOnly only the groups count. Without a message
// service nothing is asked or saved.
void CDocTarnelQOV::OnCloseProject(bool groupsOnly)
{
    bool modified = std::any_of(m_poolingGroups.begin(), m_poolingGroups.end(),
                                [](const std::unique_ptr<CPoolingGroup>& group) { return group->IsModified(); });
    if (!groupsOnly)
        modified = modified || IsModified() || m_returnPeriods.IsModified() || m_siteFittings.IsModified() ||
                   m_siteStandardise.IsModified() || m_userFittings.IsModified();
    if (!modified || !m_messages)
        return;
    if (m_messages->ShowMessage(kSaveQuestion, CIMessageService::Icon::None, CIMessageService::Buttons::YesNo) ==
        CIMessageService::Answer::Yes)
        SaveProject(CExtString());
}

CExtString CDocTarnelQOV::GetProjectStem() const
{
    return GetFileStem(m_projectPath);
}

void CDocTarnelQOV::SetProjectFile(const CExtString& path)
{
    // Compared before assignment: a path differing from either the stored path or the title counts
    // as changed.
    const bool changed = path != m_projectPath || path != GetTitle();
    m_projectPath = path;
    SetTitle(path);
    if (changed && m_host)
        m_host->OnProjectFileChanged();
}

CExtString CDocTarnelQOV::GetMethodText() const
{
    // For example a method year of 2025 gives "Method: 2025".
    return fmt::format(kMethodTextFormat, m_methodYear);
}

bool CDocTarnelQOV::IsDatasetStation(std::uint32_t number) const
{
    return m_peakFlowsDataset.GetManifest().HasStation(number);
}

CPoolingGroup* CDocTarnelQOV::GetPoolingGroupAt(int index) const
{
    // Index -1, or an index equal to the count, gives null rather than reaching the vector.
    if (index < 0 || index >= GetPoolingGroupCount())
        return nullptr;
    return m_poolingGroups[static_cast<std::size_t>(index)].get();
}

bool CDocTarnelQOV::AppendPoolingGroup(std::unique_ptr<CPoolingGroup>& group)
{
    // A null group is refused; on success the caller's pointer is left empty by the move.
    if (!group)
        return false;
    m_poolingGroups.push_back(std::move(group));
    return true;
}

int CDocTarnelQOV::IsGroupFfcDerived() const
{
    // Returns the group's int flag as it is, or 0 without a current group.
    return m_currentGroup ? m_currentGroup->IsQMEDCalculated() : kNoGroupFfcDerived;
}

void CDocTarnelQOV::SetGroupFfcDerived(int derived)
{
    // Without a current group the value is dropped silently, as in the other setters here.
    if (m_currentGroup)
        m_currentGroup->SetQMEDCalculated(derived);
}

double CDocTarnelQOV::GetGroupFfcQmed() const
{
    return m_currentGroup ? m_currentGroup->GetQmed() : kNoGroupValue;
}

void CDocTarnelQOV::SetGroupFfcQmed(double qmed)
{
    if (m_currentGroup)
        m_currentGroup->SetQmed(qmed);
}

double CDocTarnelQOV::GetGroupUAF() const
{
    return m_currentGroup ? m_currentGroup->GetUrbanAdjustmentFactor() : kNoGroupValue;
}

void CDocTarnelQOV::SetGroupUAF(double uaf)
{
    if (m_currentGroup)
        m_currentGroup->SetUrbanAdjustmentFactor(uaf);
}

bool CDocTarnelQOV::RunReturnPeriodsDialog()
{
    // False without a host or when the editor closes with anything but Ok.
    return m_host &&
           m_host->RunSettingsEditor(HostSettingsEditor::ReturnPeriods, *this, nullptr) == HostDialogResult::Ok;
}

void CDocTarnelQOV::RunPeakFlowDatasetsDialog()
{
    if (m_host)
        m_host->RunPeakFlowDatasetsDialog(this);
}
