// The main window's commands beyond the File and Help menus: options,
// imports, the tree popups and their commands, the project tree's notices,
// the help key and the answer to the session's end.

#include "shell/FrmTarnelQOV.h"

#include "controls/FieldStartFilter.h"
#include "pooling/PoolingGroup.h"
#include "pooling/StationPool.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"
#include "shell/GroupRenameRunner.h"
#include "shell/PSGeneralOptions.h"
#include "shell/PSProjectfileOptions.h"
#include "shell/QmedDialogRunners.h"
#include "shell/TarnelQOVApp.h"
#include "shell/WorkgroupDlgBar.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSessionManager>

#include <filesystem>
#include <system_error>

namespace TC = TarnelCommand;

namespace
{
// Catalogue ids of "DTM AREA", "BFIHOST19" and "SAAR6190".
constexpr int kPooledDescriptorIds[] = {1, 5, 16};

// F1 anywhere in the program opens the documentation's home page.
class CHelpKeyFilter : public QObject
{
public:
    // Parented to the frame, so the filter is deleted along with the window; the reference is kept
    // only to call ShowHelpHome.
    explicit CHelpKeyFilter(CFrmTarnelQOV& frame) : QObject(&frame), m_frame(frame) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a plain F1 counts: Shift+F1, Ctrl+F1 and the rest pass through. Only key presses
        // aimed at a widget are taken, so one press is not handled twice by this application-wide
        // filter.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && watched->isWidgetType())
        {
            m_frame.ShowHelpHome();
            // Returning true consumes the key, so no widget also acts on it.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CFrmTarnelQOV& m_frame;
};

}  // namespace

// Each command is added with its action and, optionally, a rule that sets its enabled and checked
// state. The lambdas call GetProject each time they run, not once here, because the project can be
// opened, replaced or closed between refreshes.
void CFrmTarnelQOV::AddProjectCommands()
{
    const auto project = [this] { return GetProject(); };
    const auto station = [this]() -> CStation* { return GetProject() ? GetProject()->GetCurrentStation() : nullptr; };
    const auto whileProject = [project](CCommandState& state) { state.enabled = project() != nullptr; };
    const auto whileStation = [station](CCommandState& state) { state.enabled = station() != nullptr; };
    // Builds a rule for one (frame, view) pair. The class names are string literals, so the
    // pointers the rule captures stay valid. Making checkable follow checked shows a mark while
    // the view is open and no empty box while it is not.
    const auto checkedWhileOpen = [this](const char* frameClass, const char* viewClass) {
        // A check mark while the view is open, and no empty box otherwise.
        return [this, frameClass, viewClass](CCommandState& state) {
            state.checked = FindOpenView(frameClass, viewClass) != nullptr;
            state.checkable = state.checked;
        };
    };

    m_commands.Add(TC::kImportSite, [this] { OnImportSite(); },
                   [project](CCommandState& state) {
                       // Enabled while no site of interest is set yet. It is also enabled with no
                       // project at all, and OnImportSite then returns at once.
                       state.enabled = !project() || !project()->GetSiteOfInterest();
                   });
    m_commands.Add(TC::kReturnPeriods, [this] { OnReturnPeriods(); });
    m_commands.Add(TC::kProjectOptions, [this] { OnProjectOptions(); });
    m_commands.Add(TC::kUserOptions, [this] { OnUserOptions(); });
    m_commands.Add(TC::kPeakFlowDatasets, [this] { OnPeakFlowDatasets(); });
    m_commands.Add(TC::kViewProject, [this] { OnViewProject(); },
                   [this, project](CCommandState& state) {
                       state.enabled = project() != nullptr;
                       // Always checkable, so the mark follows the tree bar's visibility both
                       // ways.
                       state.checkable = true;
                       state.checked = m_treeBar->isVisible();
                   });
    m_commands.Add(TC::kStationManager, [this] { OnStationManager(); });
    // The id gets an empty action, so choosing it is handled and does nothing.
    m_commands.Add(TC::kArrangeIcons, [] {});
    m_commands.Add(TC::kPooledAnalysis, [this] { OnPooledAnalysis(); },
                   [project, station](CCommandState& state) {
                       const CStation* current = station();
                       const CCatchmentDescriptors* descriptors = current ? current->GetDescriptors() : nullptr;
                       // For example, a current station whose descriptors lack id 5 leaves the
                       // command disabled. Once enabled is false, the && stops the loop from
                       // calling HasDescriptor, so null descriptors are never dereferenced.
                       state.enabled = project() && project()->GetStationCount() > 0 && descriptors;
                       for (int id : kPooledDescriptorIds)
                           state.enabled = state.enabled && descriptors->HasDescriptor(id);
                   });
    m_commands.Add(TC::kSingleSiteAnalysis, [this] { OnSingleSiteAnalysis(); },
                   [whileStation, checks = checkedWhileOpen("CFrmStationDetails", "CViewStationDetails")](
                       CCommandState& state) {
                       whileStation(state);
                       checks(state);
                   });
    m_commands.Add(TC::kHistoricalData, [this] { OnHistoricalData(); },
                   [station, checks = checkedWhileOpen("CFrmStationHistoricData", "CViewStationHistoricData")](
                       CCommandState& state) {
                       const CStation* current = station();
                       // The current && check guards the call, so no station means disabled.
                       // Otherwise the command needs at least one annual-maximum value, counted
                       // with these arguments.
                       state.enabled = current && current->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountAll,
                                                                                            1, 0) > 0;
                       checks(state);
                   });
    m_commands.Add(TC::kSummaryInformation, [this] { OnSummaryInformation(); },
                   [whileStation, checks = checkedWhileOpen("CFrmSiteSummary", "CViewTabSiteSummary")](
                       CCommandState& state) {
                       whileStation(state);
                       checks(state);
                   });
    // The rule is whileStation: enabled only while the project has a current station.
    m_commands.Add(TC::kRemoveSiteOfInterest, [this] { OnRemoveSiteOfInterest(); }, whileStation);
    m_commands.Add(TC::kPooledDashboard, [this] { OnPooledDashboard(); });
    m_commands.Add(TC::kRemoveSelectedItem, [this] { OnRemoveSelectedItem(); }, whileProject);
    m_commands.Add(TC::kRenamePoolingGroup, [this] { OnRenamePoolingGroup(); });
    // The print-all-pages dialog opens as a view in a non-resizing frame, and only while a project
    // is open.
    m_commands.Add(
        TC::kPrintAllPages, [this] { ActivateView("CDlgPrintAllPages", "CFrmNonResizing"); }, whileProject);
    m_commands.Add(TC::kDeriveFFC, [this] { OnDeriveFFC(); }, [project](CCommandState& state) {
        // The same condition OnDeriveFFC checks before it runs the wizard.
        state.enabled = project() != nullptr && project()->GetActivePoolingGroup() != nullptr;
    });

    // The views' buttons.
    const struct
    {
        int id;
        // Each handler returns the frame it showed; the loop below ignores that result.
        QMdiSubWindow* (CFrmTarnelQOV::*handler)();
    } viewCommands[] = {
        {TC::kSiteTimeSeriesGraphs, &CFrmTarnelQOV::OnSiteTimeSeriesGraphs},
        {TC::kFittings, &CFrmTarnelQOV::OnFittings},
        {TC::kSingleFitting, &CFrmTarnelQOV::OnSingleFitting},
        {TC::kFrequencyGraph, &CFrmTarnelQOV::OnFrequencyGraph},
        {TC::kStationRecordParameters, &CFrmTarnelQOV::OnStationRecordParameters},
        {TC::kGroupCatchmentDescriptors, &CFrmTarnelQOV::OnGroupCatchmentDescriptors},
        {TC::kGoodnessOfFit, &CFrmTarnelQOV::OnGoodnessOfFit},
        {TC::kHeterogeneity, &CFrmTarnelQOV::OnHeterogeneity},
        {TC::kGrowthCurveGraph, &CFrmTarnelQOV::OnGrowthCurveGraph},
        {TC::kGroupFittings, &CFrmTarnelQOV::OnGroupFittings},
        {TC::kGroupFFCGraph, &CFrmTarnelQOV::OnGroupFFCGraph},
        {TC::kGroupFFCFittings, &CFrmTarnelQOV::OnGroupFFCFittings},
    };
    // Each row becomes a command with no rule. The member pointer is captured by value and called
    // on this.
    for (const auto& command : viewCommands)
        m_commands.Add(command.id, [this, handler = command.handler] { (this->*handler)(); });
}

void CFrmTarnelQOV::BuildTreePopups()
{
    // Each popup is parented to the window, which owns it. AddItem ties each item to its command
    // id, so items shared by two popups (Single Site Analysis, Summary Information) follow the
    // same rule.
    m_stationPopup = new QMenu(QStringLiteral("Station menu"), this);
    m_stationPopup->setObjectName(QStringLiteral("stationMenu"));
    AddItem(*m_stationPopup, QStringLiteral("&Pooled && QMED Analysis..."), TC::kPooledAnalysis);
    AddItem(*m_stationPopup, QStringLiteral("&Single Site Analysis && Site Data..."), TC::kSingleSiteAnalysis);
    AddItem(*m_stationPopup, QStringLiteral("&Historical Data..."), TC::kHistoricalData);
    AddItem(*m_stationPopup, QStringLiteral("Summary &Information..."), TC::kSummaryInformation);
    m_stationPopup->addSeparator();
    AddItem(*m_stationPopup, QStringLiteral("&Remove Site of Interest"), TC::kRemoveSiteOfInterest);

    m_groupPopup = new QMenu(QStringLiteral("Pooling-group menu"), this);
    m_groupPopup->setObjectName(QStringLiteral("poolingGroupMenu"));
    AddItem(*m_groupPopup, QStringLiteral("Pooled && QMED Analysis..."), TC::kPooledDashboard);
    m_groupPopup->addSeparator();
    AddItem(*m_groupPopup, QStringLiteral("Remove Selected Item"), TC::kRemoveSelectedItem);
    m_groupPopup->addSeparator();
    AddItem(*m_groupPopup, QStringLiteral("Rename..."), TC::kRenamePoolingGroup);

    m_groupStationPopup = new QMenu(QStringLiteral("Pooling-group station menu"), this);
    m_groupStationPopup->setObjectName(QStringLiteral("poolingGroupStationMenu"));
    AddItem(*m_groupStationPopup, QStringLiteral("&Single Site Analysis && Site Data..."), TC::kSingleSiteAnalysis);
    AddItem(*m_groupStationPopup, QStringLiteral("Summary &Information..."), TC::kSummaryInformation);

    // The rules run again just before a popup opens, so its items match the current station and
    // the views open at that moment.
    for (QMenu* popup : {m_stationPopup, m_groupPopup, m_groupStationPopup})
        connect(popup, &QMenu::aboutToShow, this, &CFrmTarnelQOV::RefreshCommands);
}

QMenu* CFrmTarnelQOV::GetTreePopup(int position) const
{
    // Maps the tree bar's popup positions to the popups built in BuildTreePopups.
    switch (position)
    {
    case CWorkgroupDlgBar::kStationMenu:
        return m_stationPopup;
    case CWorkgroupDlgBar::kGroupMenu:
        return m_groupPopup;
    case CWorkgroupDlgBar::kGroupStationMenu:
        return m_groupStationPopup;
    default:
        return nullptr;
    }
}

void CFrmTarnelQOV::InstallHelpKey()
{
    // One filter on the application catches F1 in every window. Its parent is the frame, so
    // deleting the frame deletes the filter too.
    qApp->installEventFilter(new CHelpKeyFilter(*this));
    // The session's end asks this window first.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // Without permission to interact, no question can be shown, so this window does not oppose
        // the session's end.
        if (!manager.allowsInteraction())
            return;
        const bool allowed = OnQueryEndSession();
        // Interaction is released once the questions are answered; cancel then asks the session
        // manager to stop the end.
        manager.release();
        if (!allowed)
            manager.cancel();
    });
}

void CFrmTarnelQOV::InstallFieldStartFilter()
{
    // Fields the program fills show the start of their texts.
    qApp->installEventFilter(new CFieldStartFilter(this));
}

// --- Handlers

void CFrmTarnelQOV::OnImportSite()
{
    CDocTarnelQOV* project = GetProject();
    if (!project)
        return;
    // One XML file, with no "all files" choice, starting in the last peak-flow folder.
    CFileDialogRequest request;
    request.open = true;
    request.typeMask = FileTypeMask::kXml | FileTypeMask::kNoAllFiles;
    request.multiSelect = false;
    request.initialFolder = m_state.GetLastPeakFlowDirectory();
    const std::vector<CExtString> files = PromptForFiles(request);
    if (files.empty())
        return;
    const CExtString& path = files.front();
    // A non-null result means the project took the file as its site of interest.
    const bool taken = project->SetSiteOfInterest(std::string_view(path)) != nullptr;
    // The folder of the chosen file is remembered.
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        m_state.GetLastPeakFlowDirectory() = CExtString(path.substr(0, slash));
    // A refused file leaves the project as it was, its modified mark
    // included.
    if (CDocTarnelQOV* still = GetProject(); still && taken)
        still->SetModifiedFlag(true);
}

void CFrmTarnelQOV::OnReturnPeriods()
{
    if (CDocTarnelQOV* project = GetProject())
        project->RunReturnPeriodsDialog();
}

void CFrmTarnelQOV::OnProjectOptions()
{
    if (CDocTarnelQOV* project = GetProject())
        RunProjectOptionsSheet(*project, this);
}

void CFrmTarnelQOV::OnUserOptions()
{
    if (CDocTarnelQOV* project = GetProject())
        RunUserOptionsSheet(*project, m_state, this);
}

void CFrmTarnelQOV::OnPeakFlowDatasets()
{
    CDocTarnelQOV* project = GetProject();
    if (!project)
        return;
    // Copies of the registry, the project's dataset and its method year, taken before the dialog
    // can change them.
    CDatasetsBefore before{m_state.GetPeakFlowsRegistry(), project->GetPeakFlowsDataset(), project->GetMethodYear()};
    // The dialog runs again after each Cancel for as long as no default dataset exists. The loop
    // ends on any other result, or on Cancel once a default dataset exists. If the user refuses to
    // close, the dialog opens again.
    while (RunPeakFlowDatasetsDialog(project) == HostDialogResult::Cancel &&
           !m_state.GetPeakFlowsRegistry().GetDefaultDataset())
    {
        if (AskToCloseForDataset())
        {
            // Should the close be refused, the program does not run on
            // with a registry other than the one it uses and keeps.
            m_datasetsBeforeClose = std::move(before);
            return;
        }
    }
}

void CFrmTarnelQOV::OnViewProject()
{
    m_treeBar->setVisible(!m_treeBar->isVisible());
}

void CFrmTarnelQOV::OnPooledAnalysis()
{
    CDocTarnelQOV* project = GetProject();
    if (!project)
        return;
    if (project->UsesSupplementaryData())
    {
        const CExtString folder = project->GetSupplementaryFolder();
        // The error_code overload makes is_directory report an error instead of throwing. On error
        // it returns false, so the folder is asked for.
        std::error_code error;
        // The user is asked for a folder when the stored one is empty, is not a directory, or
        // holds no station files.
        if (folder.empty() || !std::filesystem::is_directory(std::string(folder), error) ||
            CStationPool::CountStationFiles(folder) < 1)
            project->SelectSupplementaryFolder();
    }
    // Views hear of the new group only when one was made and a project is still open.
    if (CPoolingGroup* group = project->NewPoolingGroup())
    {
        if (CDocTarnelQOV* still = GetProject())
            still->UpdateAllViewsEx(nullptr, ViewHint::kGroupCreated, group);
    }
}

void CFrmTarnelQOV::OnRemoveSiteOfInterest()
{
    if (GetProject())
        m_treeBar->RemoveSelectedItem();
}

void CFrmTarnelQOV::OnRemoveSelectedItem()
{
    // The tree bar decides which item is selected and what removing it means, just as for Remove
    // Site of Interest.
    if (GetProject())
        m_treeBar->RemoveSelectedItem();
}

void CFrmTarnelQOV::OnRenamePoolingGroup()
{
    CDocTarnelQOV* project = GetProject();
    CPoolingGroup* group = project ? project->GetActivePoolingGroup() : nullptr;
    if (!group)
        return;
    RunGroupRenameDialog(*project, *group, this);
    // Whatever the dialog answered, the item shows the group as it is now.
    AddPoolingGroupToTree(group);
    project->UpdateAllViewsEx(nullptr, (ViewHint::kChartSettings | ViewHint::kGroupIdentity), group);
}

void CFrmTarnelQOV::OnHistoricStandardise()
{
    if (CDocTarnelQOV* project = GetProject())
        project->OnHistoricStandardise();
}

void CFrmTarnelQOV::OnQmedEstimation()
{
    CDocTarnelQOV* project = GetProject();
    if (CPoolingGroup* group = project ? project->GetActivePoolingGroup() : nullptr)
        RunQmedDialog(QmedDialog::Estimation, *project, *group, this);
}

void CFrmTarnelQOV::OnQmedUrbanisation()
{
    CDocTarnelQOV* project = GetProject();
    if (CPoolingGroup* group = project ? project->GetActivePoolingGroup() : nullptr)
        RunQmedDialog(project->IsMethodYear2025() ? QmedDialog::Urbanisation2025 : QmedDialog::Urbanisation2008,
                      *project, *group, this);
}

void CFrmTarnelQOV::OnDeriveFFC()
{
    CDocTarnelQOV* project = GetProject();
    if (CPoolingGroup* group = project ? project->GetActivePoolingGroup() : nullptr)
        RunQmedDialog(QmedDialog::DeriveFFC, *project, *group, this);
}

void CFrmTarnelQOV::OnGroupGraphOptions()
{
    if (CDocTarnelQOV* project = GetProject())
        project->OnGroupSiteDistOptions();
}

// QueryCloseProject asks the child frames and the save question. If the user answers No to saving,
// the project is still modified afterwards, so this returns false and the session does not end.
bool CFrmTarnelQOV::OnQueryEndSession()
{
    if (!QueryCloseProject())
        return false;
    const CDocTarnelQOV* project = GetProject();
    // Answering No to saving keeps the changes, so the session may not end.
    return !project || !project->IsModifiedDeep();
}

// --- The project tree's notices

void CFrmTarnelQOV::AddStationToTree(CStation* station)
{
    m_treeBar->AddStation(station);
}

void CFrmTarnelQOV::RemoveStationFromTree(CStation* station)
{
    m_treeBar->RemoveStation(station);
}

void CFrmTarnelQOV::AddPoolingGroupToTree(CPoolingGroup* group)
{
    m_treeBar->AddPoolingGroup(group);
}

void CFrmTarnelQOV::RemovePoolingGroupFromTree(CPoolingGroup* group)
{
    m_treeBar->RemovePoolingGroup(group);
}

void CFrmTarnelQOV::UpdateProjectTree(unsigned hint, CObject* object)
{
    // The hint and object are passed to the tree bar unchanged.
    m_treeBar->OnDocumentUpdate(hint, object);
}

void CFrmTarnelQOV::RefreshStationItems()
{
    m_treeBar->RelabelStationItems();
    m_treeBar->SortSiteItems(0, 1);
}

void CFrmTarnelQOV::OnPooledDashboard(CPoolingGroup* group)
{
    (void)group;
    // The group is not used: the handler with no argument opens the dashboard of the active
    // pooling group, which the tree has just made this group.
    OnPooledDashboard();
}
