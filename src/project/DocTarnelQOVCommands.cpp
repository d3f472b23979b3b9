// The project document's commands: Save and Save As, and the settings
// editors it runs with the update hint each sends on OK.

#include "project/DocTarnelQOV.h"

#include "pooling/PoolingGroup.h"
#include "project/IHost.h"
#include "project/ViewHints.h"
#include "stations/Station.h"

// Passes an empty name, where Save As passes the chosen file; the result is whatever SaveProject
// returns.
bool CDocTarnelQOV::OnFileSave()
{
    return SaveProject(CExtString());
}

bool CDocTarnelQOV::OnFileSaveAs()
{
    // A package save writes its set under a time stamp, whatever name is
    // chosen: Save As is not offered in the automation mode.
    if (m_host == nullptr || m_exportMode)
        return false;
    // A save dialog for project files only, taking one name and opening in the host's last save
    // folder; a project that already has a path offers its stem as the name.
    CFileDialogRequest request;
    request.open = false;
    request.typeMask = FileTypeMask::kProject | FileTypeMask::kNoAllFiles;
    request.multiSelect = false;
    request.initialFolder = m_host->GetLastSaveDirectory();
    if (!m_projectPath.empty())
        request.fileName = GetProjectStem();
    const std::vector<CExtString> chosen = m_host->PromptForFiles(request);
    // A cancelled dialog gives no names or an empty first one, so nothing is saved and false is
    // returned. Only the first name is used.
    if (chosen.empty() || chosen.front().empty())
        return false;
    return SaveProject(chosen.front());
}

// Runs the host editor over this document with no group. Only on Ok does it send the hint to every
// view, with the current group or station as the object, which may be null. Without a host it
// returns Cancel and sends nothing.
HostDialogResult CDocTarnelQOV::RunSettingsCommand(HostSettingsEditor editor, unsigned hint, bool withGroup)
{
    if (m_host == nullptr)
        return HostDialogResult::Cancel;
    const HostDialogResult result = m_host->RunSettingsEditor(editor, *this, nullptr);
    if (result == HostDialogResult::Ok)
    {
        CObject* object = withGroup ? static_cast<CObject*>(m_currentGroup) : static_cast<CObject*>(m_currentStation);
        UpdateAllViewsEx(nullptr, hint, object);
    }
    return result;
}

HostDialogResult CDocTarnelQOV::OnSiteFittingSelection()
{
    return RunSettingsCommand(HostSettingsEditor::SiteFittingSelection, ViewHint::kSiteFittingSelection, false);
}

HostDialogResult CDocTarnelQOV::OnUserFittings()
{
    // Sends the same hint as site fitting selection.
    return RunSettingsCommand(HostSettingsEditor::UserFittings, ViewHint::kSiteFittingSelection, false);
}

HostDialogResult CDocTarnelQOV::OnSiteStandardise()
{
    // The flag is reset before the editor runs, so it is reset even when there is no host or the
    // editor is cancelled.
    m_siteStandardise.SetFlag(0);
    return RunSettingsCommand(HostSettingsEditor::SiteStandardisation, ViewHint::kSiteStandardisation, false);
}

HostDialogResult CDocTarnelQOV::OnHistoricStandardise()
{
    // The option is saved with the project: a changed choice marks it.
    const int before = m_historicStandardise.GetMode();
    const HostDialogResult result =
        RunSettingsCommand(HostSettingsEditor::HistoricStandardisation, ViewHint::kSiteStandardisation, false);
    // The mode is compared only after Ok, so a cancelled editor never marks the project.
    if (result == HostDialogResult::Ok && m_historicStandardise.GetMode() != before)
        SetModifiedFlag();
    return result;
}

void CDocTarnelQOV::OnPooledFittingSelection()
{
    // The selection's record keeps no modified flag: a changed choice marks
    // the project, which saves it.
    const unsigned before = m_pooledFittings.GetSelection();
    if (RunSettingsCommand(HostSettingsEditor::PooledFittingSelection, ViewHint::kPooledFittingSelection, true) ==
            HostDialogResult::Ok &&
        m_pooledFittings.GetSelection() != before)
        SetModifiedFlag();
}

void CDocTarnelQOV::OnPooledStandardise()
{
    RunSettingsCommand(HostSettingsEditor::PooledStandardisation, ViewHint::kPooledStandardisation, true);
}

void CDocTarnelQOV::OnGroupSiteDistOptions()
{
    // This does not go through RunSettingsCommand. Views hear only after Ok with a selection made,
    // and the group and station each get their own hints, whichever of them exists.
    if (m_host == nullptr ||
        m_host->RunSettingsEditor(HostSettingsEditor::GroupSiteDistribution, *this, nullptr) != HostDialogResult::Ok ||
        !m_groupSiteDist.IsSelectionMade())
        return;
    if (m_currentGroup)
        UpdateAllViewsEx(nullptr, (ViewHint::kGroupCurves | ViewHint::kSiteGrowthCurves), m_currentGroup);
    if (m_currentStation)
        UpdateAllViewsEx(nullptr, ViewHint::kSiteFrequencyChart, m_currentStation);
}

void CDocTarnelQOV::OnGroupSettings()
{
    if (m_currentGroup)
        m_currentGroup->RunFittingSelection();
}

// Passes this group to the editor and returns quietly when the group has no project document or
// the project has no host. On Ok it sends the pooled fitting hint with this group to every view.
void CPoolingGroup::RunFittingSelection()
{
    CDocTarnelQOV* project = GetProjectDocument();
    if (project == nullptr || project->GetHost() == nullptr)
        return;
    if (project->GetHost()->RunSettingsEditor(HostSettingsEditor::GroupFittingSelection, *project, this) ==
        HostDialogResult::Ok)
        project->UpdateAllViewsEx(nullptr, ViewHint::kPooledFittingSelection, this);
}
