#pragma once

// The program's main window: an MDI frame with two menu bars (one without a
// project, one with), a status bar, the project tree bar and the MDI area
// for the child windows. It owns the program-wide state that outlives a
// project (CFrameState: the open project, the dataset registry, the return
// periods, the last folders, the colours, the station pool), reads it when
// made and writes it back when closed, and is the core's host, message
// service and progress display. Every command of its menus, shortcuts and
// popups goes through ExecuteCommand.

#include "controls/MainFrameLink.h"
#include "controls/QtMessageService.h"
#include "project/FrameState.h"
#include "project/IHost.h"
#include "stations/IProgress.h"
#include "shell/CommandTable.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDocTarnelQOV;
class CFileUseNote;
class CMDIClientWnd;
class CSettingsStore;
class CTarnelQOVApp;
class CWaitScope;
class CWaitScopeStack;
class CWorkgroupDlgBar;
struct CDocTemplate;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStackedWidget;

// Menu and command ids of the main window.
namespace TarnelCommand
{
inline constexpr int kMenuNoProject = 128;
inline constexpr int kMenuProject = 129;

inline constexpr int kNewProject = 57600;
inline constexpr int kOpen = 57601;         // the Ctrl+O shortcut
inline constexpr int kOpenProject = 32824;  // the menu item
inline constexpr int kSave = 57603;
inline constexpr int kSaveAs = 57604;
inline constexpr int kPrint = 57607;
inline constexpr int kRecentFileFirst = 57616;
inline constexpr int kExit = 57665;
inline constexpr int kViewHelp = 57667;
inline constexpr int kAbout = 57664;
inline constexpr int kTermsAndConditions = 32839;
inline constexpr int kImportSite = 32779;
inline constexpr int kOptions = 32935;
inline constexpr int kReturnPeriods = 32777;
inline constexpr int kProjectOptions = 32995;
inline constexpr int kUserOptions = 32807;
inline constexpr int kPeakFlowDatasets = 32848;
inline constexpr int kToolbar = 59392;
inline constexpr int kStatusBar = 59393;
inline constexpr int kViewProject = 32828;
inline constexpr int kStationManager = 32849;
inline constexpr int kCascade = 57650;
inline constexpr int kTile = 57651;
inline constexpr int kArrangeIcons = 57649;
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;
inline constexpr int kCopy = 57634;
inline constexpr int kCut = 57635;
inline constexpr int kPaste = 57637;
inline constexpr int kUndo = 57643;
// The tree popups and the views' buttons.
inline constexpr int kPooledAnalysis = 32813;
inline constexpr int kSingleSiteAnalysis = 32977;
inline constexpr int kHistoricalData = 32821;
inline constexpr int kSummaryInformation = 32781;
inline constexpr int kRemoveSiteOfInterest = 32857;
inline constexpr int kPooledDashboard = 32990;
inline constexpr int kRemoveSelectedItem = 32775;
inline constexpr int kRenamePoolingGroup = 32805;
inline constexpr int kSiteTimeSeriesGraphs = 32982;
inline constexpr int kFittings = 32980;
inline constexpr int kSingleFitting = 32981;
inline constexpr int kFrequencyGraph = 32983;
inline constexpr int kStationRecordParameters = 32793;
inline constexpr int kGroupCatchmentDescriptors = 32792;
inline constexpr int kGoodnessOfFit = 32994;
inline constexpr int kHeterogeneity = 32993;
inline constexpr int kGrowthCurveGraph = 32988;
inline constexpr int kGroupFittings = 32801;
inline constexpr int kGroupFFCGraph = 32800;
inline constexpr int kGroupFFCFittings = 32802;
// The flood-frequency-curve wizard of the active pooling group (the
// dashboard's "Derive FFC..." button; no menu item, no shortcut).
inline constexpr int kDeriveFFC = 33010;
// The print-all-pages view of the project (File menu).
inline constexpr int kPrintAllPages = 33011;
}  // namespace TarnelCommand

class CFrmTarnelQOV : public QMainWindow, public CIHost, public CIProgress, public CIMainFrame
{
    Q_OBJECT

public:
    // Writes the charts of a pooling group's report ("prefix" + name) into
    // folder; false when nothing was written.
    using ReportChartWriter =
        std::function<bool(CPoolingGroup& group, const CExtString& folder, const CExtString& prefix)>;
    // Starts the chart images of a package save of that many groups into
    // folder; null for none.
    using PackageChartWriter =
        std::function<std::unique_ptr<CIPackageCharts>(const CExtString& folder, int groupCount)>;

    // Reads the frame state from the store (the Documents folder for absent
    // save and export folders), makes it the program's with this window as
    // its host, message service and progress, and builds the window: MDI
    // area, status bar with one pane, hidden tree bar, menu 128. The app
    // answers the save question and keeps the recent files.
    CFrmTarnelQOV(CTarnelQOVApp& app, CSettingsStore& store);
    // Writes the settings when the window was not closed, closes the
    // children, deletes the project and stops being the program's frame.
    ~CFrmTarnelQOV() override;

    // --- State
    CFrameState& GetState() { return m_state; }
    CDocTarnelQOV* GetProject() const { return m_state.GetProject(); }
    CPeakFlowsRegistry& GetPeakFlowsRegistry() { return m_state.GetPeakFlowsRegistry(); }
    CWorkgroupDlgBar* GetWorkgroupBar() const { return m_treeBar; }
    QMdiArea* GetMdiArea() const override;
    const std::vector<int>& GetReturnPeriods() const { return m_state.GetReturnPeriods(); }
    void SetReturnPeriods(const std::vector<int>& periods) { m_state.SetReturnPeriods(periods); }
    CExtString& GetLastExportDirectory() { return m_state.GetLastExportDirectory(); }
    CExtString& GetLastPeakFlowDirectory() { return m_state.GetLastPeakFlowDirectory(); }
    CExtString& GetLastSupplementaryDirectory() { return m_state.GetLastSupplementaryDirectory(); }
    void SetLastExportDirectory(const CExtString& folder) { m_state.SetLastExportDirectory(folder); }
    void SetLastSupplementaryDir(const CExtString& folder) { m_state.SetLastSupplementaryDir(folder); }
    int GetMaxDonorGroupSize() const { return m_state.GetMaxDonorGroupSize(); }
    void SetMaxDonorGroupSize(int size) { m_state.SetMaxDonorGroupSize(size); }
    CIMessageService& GetMessageService() { return m_messages; }
    // Writes the frame's settings once (the window's close, or its
    // destruction after a failed start-up).
    void WriteSettings();
    // Whether the user agreed to close the program for want of a default
    // dataset: during start-up the application object then ends the process.
    bool IsCloseAsked() const { return m_closeAsked; }

    // --- Menus: 128 without a project, 129 with one.
    void SwitchMenu(int menuId);
    int GetCurrentMenu() const { return m_currentMenu; }
    QMenuBar* GetMenuBar(int menuId) const;
    // A child window became active (or none did): with a project open and no
    // child, the project menu stays.
    void OnChildActivate(QMdiSubWindow* child);
    void OnChildActivate(bool activated, QMdiSubWindow* activatedWindow, QMdiSubWindow* deactivatedWindow) override;

    // --- Commands
    CCommandTable& GetCommands() { return m_commands; }
    // The one dispatch path: applies the command's rule and runs it when
    // enabled. True when the command was handled (CCommandTable::Handle):
    // it ran, or it failed and the failure was told.
    bool ExecuteCommand(int id);
    // The window's own handling, without the active child's.
    CCommandState GetOwnCommandState(int id) const override;
    bool ExecuteOwnCommand(int id) override;
    // Applies every rule to the menu items and shortcuts.
    void RefreshCommands();

    // --- Child windows
    // The row of the template table for exactly (view, frame); null when
    // there is none.
    CDocTemplate* FindDocTemplate(std::string_view viewClass, std::string_view frameClass) const;
    // Makes the key routing of the application see the MDI area again (after
    // the area was replaced).
    void InstallKeyRouting();

    // --- Child windows by view kind (FrmTarnelQOVViews.cpp)
    // The frame showing the project's view of the kind (the class or one
    // derived from it), brought forward; else a new frame made by the
    // template of exactly (view, frame), placed as every new frame is placed
    // (CMDIClientWnd::PlaceNewFrame). Null without a project, without a
    // template or when creation failed.
    QMdiSubWindow* ActivateView(std::string_view viewClass, std::string_view frameClass);
    // The open view of the kind inside a child frame of the frame kind (both
    // the class or derived from it); null when there is none.
    QWidget* FindOpenView(std::string_view frameClass, std::string_view viewClass) const;

    // --- View-opening handlers: each checks its precondition, activates the
    // view, sets the caption and size its row gives and sends its hint. The
    // frame shown, or null when nothing was opened.
    QMdiSubWindow* OnSingleSiteAnalysis();
    QMdiSubWindow* OnHistoricalData();
    QMdiSubWindow* OnSummaryInformation();
    QMdiSubWindow* OnStationManager();
    QMdiSubWindow* OnPooledDashboard();
    QMdiSubWindow* OnSiteTimeSeriesGraphs();
    QMdiSubWindow* OnFittings();
    QMdiSubWindow* OnSingleFitting();
    QMdiSubWindow* OnFrequencyGraph();
    QMdiSubWindow* OnHistoricFrequencyGraph();
    QMdiSubWindow* OnHistoricTimeSeriesGraph();
    QMdiSubWindow* ShowNewSiteView();
    QMdiSubWindow* OnStationRecordParameters();
    QMdiSubWindow* OnGroupCatchmentDescriptors();
    QMdiSubWindow* OnGoodnessOfFit();
    QMdiSubWindow* OnHeterogeneity();
    QMdiSubWindow* OnGrowthCurveGraph();
    QMdiSubWindow* OnGroupFittings();
    QMdiSubWindow* OnGroupFFCGraph();
    QMdiSubWindow* OnGroupFFCFittings();
    // The view of the template row opened as its command opens it (a row
    // without a command: the row's frame alone, activated).
    QMdiSubWindow* OpenTemplateView(std::string_view viewClass, std::string_view frameClass);

    // --- Command handlers (FrmTarnelQOVCommands.cpp); each does nothing
    // without a project.
    void OnImportSite();
    void OnReturnPeriods();
    void OnProjectOptions();
    void OnUserOptions();
    void OnPeakFlowDatasets();
    // Shows or hides the tree bar (with or without a project).
    void OnViewProject();
    void OnPooledAnalysis();
    void OnRemoveSiteOfInterest();
    void OnRemoveSelectedItem();
    void OnRenamePoolingGroup();
    void OnHistoricStandardise();
    void OnQmedEstimation();
    void OnQmedUrbanisation();
    void OnDeriveFFC();
    void OnGroupGraphOptions();
    // The answer to the session's end: false while the user keeps a
    // modified project (Cancel, or No to saving), true otherwise.
    bool OnQueryEndSession();
    // The tree popup at its position in menu 192 (0, 4 or 6); null for any
    // other.
    QMenu* GetTreePopup(int position) const;

    // --- Projects
    // Opens a project file; the outcome is the window's state. Refused while
    // a project is open.
    void OpenProject(const CExtString& path);
    // Opens a project file in place of the open project, if any (the caller
    // has asked about saving it): the file is read whole into a new document
    // first, and the open project is closed only once that document has
    // read it without a problem. A file naming a peak-flow dataset not
    // registered here is said, and the registry dialog runs: when the user
    // registered it there, the file is read again; else, as on any problem
    // of the file, the user is told and the open project stays as it was,
    // its windows and title with it. A file another copy of the program has
    // open (its note beside the file) is said first, and No to opening it
    // anyway keeps the open project. True when the file was opened.
    bool OpenProjectInstead(const CExtString& path);
    // The Open Project command: 1 when a file was chosen, else 2.
    int BrowseAndOpenProject();
    // An empty project "Untitled" on the default dataset (the caller has
    // closed any open one).
    void NewProject();
    // Closes the open project for an empty new one ("Untitled"), once the
    // save question (the one given, else the program's own) let it: false
    // when the user kept the project (Cancel, or Yes and the save did not
    // write), which then stays as it was.
    bool ReplaceWithNewProject(std::string_view saveQuestion = {});
    // Closes the open project without asking.
    void CloseProject();
    // Deletes every child frame without its close question: the roads that
    // close the project ask QueryCloseProject first.
    void CloseAllChildren();
    // The close question of each child frame that holds unconfirmed work
    // (CFrmTarnelBase::QueryClose), the most recently active first, each
    // shown before it asks: false at the first Cancel, the frames still
    // unasked left as they were.
    bool QueryCloseChildren();
    // What every road that closes the project asks before anything closes
    // (Exit, the close box, New, Open, a recent file, the site's removal):
    // the child frames' questions, then the project's save question (the
    // one given, else the program's own), so that edits a frame keeps reach
    // the file. False when the user kept the project open.
    bool QueryCloseProject(std::string_view saveQuestion = {});
    void OnProjectOpened();
    void OnProjectClosed();
    void OpenProjectForExport(const CExtString& projectPath, const CExtString& outputFolder);
    void NewProjectForExport(const CExtString& descriptorPath, const CExtString& outputFolder, bool siteNotes);

    // --- Help and About
    void ShowAbout();
    void ShowHelpPage(std::string_view pagePath);
    void ShowHelpHome();

    // --- Status bar: 1 pane without a project, 2 with one.
    int GetStatusPaneCount() const;

    // The chart writer of the package mode's report set (none: nothing is
    // written).
    void SetReportChartWriter(ReportChartWriter writer) { m_chartWriter = std::move(writer); }
    void SetPackageChartWriter(PackageChartWriter writer) { m_packageChartWriter = std::move(writer); }

    // --- CIHost
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest& request) override;
    CExtString GetLastSaveDirectory() const override;
    void SetLastSaveDirectory(const CExtString& folder) override;
    bool ChooseSupplementaryFolder(bool& useFolder, CExtString& folder) override;
    CExtString PromptForFolder(std::string_view title, const CExtString& initialFolder) override;
    void BeginWait(HostWaitNotice notice) override;
    void EndWait() override;
    HostDialogResult RunPeakFlowDatasetsDialog(CDocTarnelQOV* document) override;
    // The runner attached for the kind (SetSettingsEditorRunner); Cancel
    // without one.
    HostDialogResult RunSettingsEditor(HostSettingsEditor editor, CDocTarnelQOV& document,
                                       CPoolingGroup* group) override;
    // The attached pooling-group dialog (PoolingGroupDialogRunner.h); Cancel
    // without one.
    HostDialogResult RunPoolingGroupDialog(CDocTarnelQOV& document, CPoolingGroup* source, CStation* subject,
                                           int mode, CPoolingGroup& result) override;
    void CloseDashboards() override;
    void AddStationToTree(CStation* station) override;
    void RemoveStationFromTree(CStation* station) override;
    void AddPoolingGroupToTree(CPoolingGroup* group) override;
    void RemovePoolingGroupFromTree(CPoolingGroup* group) override;
    void UpdateProjectTree(unsigned hint, CObject* object) override;
    void RefreshStationItems() override;
    // Opens the dashboard of the active pooling group (the tree has just
    // made the new group active).
    void OnPooledDashboard(CPoolingGroup* group) override;
    void AddRecentFile(const CExtString& path) override;
    // The title and the tree's captions name the project's new file, as
    // they do when a project opens.
    void OnProjectFileChanged() override;
    bool CreateXmlReport(CPoolingGroup& group, const CExtString& path, std::string& reason) override;
    bool WriteReportCharts(CPoolingGroup& group, const CExtString& folder, const CExtString& prefix) override;
    std::unique_ptr<CIPackageCharts> BeginPackageCharts(const CExtString& folder, int groupCount) override;
    // Opens the file through the desktop (CUiHooks::OpenUrl with its file URL).
    bool OpenFile(const CExtString& path) override;

    // --- CIProgress
    void ShowWaitNotice(std::string_view title, std::string_view text) override;
    void HideWaitNotice() override;
    void StartProgress(int total) override;
    void StepProgress() override;
    void EndProgress() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    QMenuBar* BuildNoProjectMenu();
    QMenuBar* BuildProjectMenu();
    QMenu* AddFileMenu(QMenuBar& bar, bool withProject);
    QAction* AddItem(QMenu& menu, const QString& text, int id);
    // The Window menu's list of the open frames after its commands, one
    // item each in creation order, the active one checked; choosing one
    // activates its frame.
    void UpdateWindowList(QMenu& menu);
    void AddShortcuts();
    void AddCommands();
    void AddProjectCommands();
    void BuildTreePopups();
    void InstallHelpKey();
    void InstallFieldStartFilter();
    struct CViewRequest;
    QMdiSubWindow* OpenView(const CViewRequest& request);
    // ActivateView without placing; isNew tells whether the frame was made.
    QMdiSubWindow* FindOrCreateView(std::string_view viewClass, std::string_view frameClass, bool& isNew);
    void UpdateTitle();
    // The title and the tree's captions name the open project's file.
    void ShowProjectName();
    void UpdateRecentFileMenu(QMenu& menu);
    bool IsExportMode() const;
    bool AskToCloseForDataset();
    // New Project: refused with a box saying what to do while no dataset is
    // the default, so that no project is made without one.
    void OnNewProject();
    // After a close asked for want of a default dataset and then refused
    // (Cancel at the save question): the registry and the project's dataset
    // as they were before Options > Peak Flow Datasets, and a box saying so.
    void PutBackDatasetsAfterRefusedClose();
    // OpenProjectInstead's read: the new document, or null once the user
    // has been told why the file could not be opened.
    std::unique_ptr<CDocTarnelQOV> ReadProjectFile(const CExtString& path);
    // OpenProjectInstead's note beside the file (CFileUseNote): taken into
    // note, or none in the automation mode, where no note is kept, and for
    // the open project's own file, whose note the new document takes over.
    // When another copy has the file open the user is asked whether to open
    // it anyway: false for No.
    bool TakeProjectNote(const CExtString& path, std::unique_ptr<CFileUseNote>& note);
    // The read's load messages joined, or the problem bits when it gave none.
    void ShowLoadFailure(const CDocTarnelQOV& document, int result);
    // The box that ends an open whose dataset the registry dialog did not
    // register: the file was not opened, and the names of the datasets
    // registered meanwhile (not among those before), when any.
    void ShowDatasetStillUnknown(const CExtString& path, const CExtString& dataset,
                                 const std::vector<std::string>& registeredBefore);

    CTarnelQOVApp& m_app;
    CSettingsStore& m_store;
    CFrameState m_state;
    CFrameState* m_previousState = nullptr;
    CIMainFrame* m_previousLink = nullptr;
    CQtMessageService m_messages;
    CCommandTable m_commands;
    CMDIClientWnd* m_mdiArea = nullptr;
    CWorkgroupDlgBar* m_treeBar = nullptr;
    QStackedWidget* m_menuStack = nullptr;
    QMenuBar* m_noProjectMenu = nullptr;
    QMenuBar* m_projectMenu = nullptr;
    int m_currentMenu = 0;
    QLabel* m_projectPane = nullptr;
    QProgressBar* m_progress = nullptr;
    // The steps taken; the bar shows them when a step comes at least a
    // moment after the last one it showed, and at the last step: showing a
    // step repaints the status bar at once.
    int m_progressValue = 0;
    QElapsedTimer m_progressShown;
    std::unique_ptr<CWaitScopeStack> m_waits;
    std::unique_ptr<CWaitScope> m_poolNotice;
    bool m_settingsWritten = false;
    bool m_closeAsked = false;
    // What Options > Peak Flow Datasets found, kept while the close it asked
    // for want of a default dataset is pending.
    struct CDatasetsBefore
    {
        CPeakFlowsRegistry registry;
        CPeakFlowsDataset projectDataset;
        int methodYear = 0;
    };
    std::optional<CDatasetsBefore> m_datasetsBeforeClose;
    ReportChartWriter m_chartWriter;
    PackageChartWriter m_packageChartWriter;
    QMenu* m_stationPopup = nullptr;
    QMenu* m_groupPopup = nullptr;
    QMenu* m_groupStationPopup = nullptr;
};

// The program's main window; null when there is none.
CFrmTarnelQOV* GetMainFrame();
