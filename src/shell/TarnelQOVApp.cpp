#include "shell/TarnelQOVApp.h"

#include "controls/KeyRouting.h"
#include "controls/TarnelApplication.h"
#include "controls/QtMessageService.h"
#include "filekinds/FileKinds.h"
#include "files/FileOpenProblem.h"
#include "files/ReadOnlyFile.h"
#include "project/DocTarnelQOV.h"
#include "project/IHost.h"
#include "project/Logging.h"
#include "project/SettingsLocation.h"
#include "project/SettingsStore.h"
#include "project/ViewHints.h"
#include "shell/DistributionMethodMask.h"
#include "shell/DocTemplates.h"
#include "shell/FrmTarnelQOV.h"
#include "shell/DlgPeakFlowsRegistry.h"
#include "shell/WelcomeScreenSetting.h"
#include "shell/TarnelCommandLineInfo.h"
#include "shell/WorkgroupDlgBar.h"
#include "pooling/PoolingGroup.h"
#include "stations/Station.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QScreen>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QStandardPaths>

#include <fmt/format.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <system_error>

namespace
{

CTarnelQOVApp* g_app = nullptr;

constexpr const char* kLoggingFailed = "Failed to initialise logging";
// A settings file that exists but cannot be read: its path, why.
constexpr const char* kSettingsUnreadable =
    "The settings file {} could not be read: {}.\n\nTARNEL starts with its default settings and leaves that file "
    "as it is: settings changed in this session are not kept.";
constexpr const char* kSaveQuestion = "Your Project has been modified, would you like to save the changes?";
// A recent-file entry whose file is gone: its path.
constexpr const char* kRecentFileMissing =
    "The project file {} cannot be found: it may have been moved, renamed or deleted, or its drive is not "
    "connected.\n\nIt has been taken off the list of recent files.";
// A recent-file entry that names something other than a file (a folder, a
// named pipe): its path, what it is.
constexpr const char* kRecentFileNotAFile =
    "The project file {} cannot be opened: {}.\n\nIt has been taken off the list of recent files.";
// A recent-file entry whose file is there but cannot be opened: its path,
// why (permission, a loop of symbolic links, a path too long ...).
constexpr const char* kRecentFileUnopenable = "The project file {} cannot be opened: {}.";
constexpr const char* kRecentFileSection = "Recent File List";
constexpr const char* kRecentFileKey = "File{}";
constexpr const char* kLoggerName = "file_logger";
constexpr const char* kRecentEntryProperty = "recentEntry";
constexpr const char* kAppRecentPlaceholderProperty = "recentPlaceholder";

bool FileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The widget a key press delivered to watched goes to: the widget itself, or
// for a press delivered to a window first, the keyboard grabber, the open
// popup (its focus widget) or the focus widget, as Qt hands it on.
QWidget* KeyTarget(QObject* watched)
{
    if (auto* widget = qobject_cast<QWidget*>(watched))
        return widget;
    if (QWidget* grabber = QWidget::keyboardGrabber())
        return grabber;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// Passes key presses first to the view of the active child window, when the
// key goes to a widget inside that child window: a popup menu, a dialog or
// any other window gets its keys as usual.
class CKeyRouter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const CFrmTarnelQOV* frame = GetMainFrame();
        if (!frame || !frame->GetMdiArea())
            return false;
        const QMdiSubWindow* child = frame->GetMdiArea()->activeSubWindow();
        if (!child)
            return false;
        const QWidget* target = KeyTarget(watched);
        if (!target || (target != child && !child->isAncestorOf(target)))
            return false;
        auto* routing = dynamic_cast<CIKeyRouting*>(const_cast<QMdiSubWindow*>(child));
        if (!routing)
            routing = dynamic_cast<CIKeyRouting*>(child->widget());
        return routing && routing->PreTranslateKey(*static_cast<QKeyEvent*>(event));
    }
};

}  // namespace

CTarnelQOVApp* GetTarnelApp()
{
    return g_app;
}

std::string GetStartupFolder()
{
    return g_app ? g_app->GetStartupFolder() : std::string();
}

std::string GetKnownFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

CTarnelQOVApp::CTarnelQOVApp()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!error)
        m_startupFolder = current.string();
    FillDistributionMethodMask();
    g_app = this;
    m_previousRecovery = CTarnelApplication::SetRecovery([this] { RefreshAfterFailure(); });
}

CTarnelQOVApp::~CTarnelQOVApp()
{
    DestroyFrame();
    m_keyRouter.reset();
    if (m_loggingStarted)
    {
        spdlog::drop(kLoggerName);
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::null_sink_mt>()));
    }
    CTarnelApplication::SetRecovery(std::move(m_previousRecovery));
    if (g_app == this)
        g_app = nullptr;
}

void CTarnelQOVApp::RefreshAfterFailure()
{
    if (!m_frame)
        return;
    m_frame->RefreshCommands();
    CDocTarnelQOV* project = m_frame->GetProject();
    if (!project)
        return;
    // The tree follows the objects of the updates; it is put back on the
    // item it had, without acting on the selection again.
    QTreeWidget* tree = m_frame->GetWorkgroupBar() ? m_frame->GetWorkgroupBar()->GetTree() : nullptr;
    const QPersistentModelIndex selected = tree ? QPersistentModelIndex(tree->currentIndex()) : QPersistentModelIndex();
    const QSignalBlocker blockTree(tree);
    if (CStation* station = project->GetCurrentStation())
        project->UpdateAllViewsEx(nullptr, ViewHint::kStationBits, station);
    if (CPoolingGroup* group = project->GetActivePoolingGroup())
        project->UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, group);
    if (tree && selected.isValid())
        tree->setCurrentIndex(selected);
}

void CTarnelQOVApp::DestroyFrame()
{
    // The frame writes its settings as it goes, also after a failed start.
    m_frame.reset();
}

bool CTarnelQOVApp::InitInstance(const QStringList& arguments)
{
    std::vector<std::string> tokens;
    for (const QString& argument : arguments)
        tokens.push_back(QFile::encodeName(argument).toStdString());
    return InitInstance(tokens);
}

bool CTarnelQOVApp::InitInstance(const std::vector<std::string>& arguments)
{
    m_starting = true;
    struct StartingScope
    {
        bool& starting;
        ~StartingScope() { starting = false; }
    } startingScope{m_starting};

    // The settings file, for the whole run.
    const std::string settingsFolder = GetAppDataFolder();
    m_settingsPath = GetSettingsFilePath(settingsFolder);
    m_store = std::make_unique<CSettingsStore>(m_settingsPath);

    // The log. Messages before the main window have no owner.
    CQtMessageService early;
    if (!InitLogging(settingsFolder))
    {
        early.ShowMessage(kLoggingFailed, CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
        return false;
    }
    m_loggingStarted = true;
    m_logsFolder = ::GetLogsFolder(settingsFolder);
    spdlog::default_logger()->flush();

    // The command line.
    CTarnelCommandLineInfo commandLine;
    commandLine.ParseTokens(arguments);

    // The recent files and the template table.
    LoadRecentFiles();
    GetDocTemplates();

    // The main window, maximised.
    m_frame = std::make_unique<CFrmTarnelQOV>(*this, *m_store);
    if (m_frameSetup)
        m_frameSetup(*m_frame);
    InstallKeyRouting();
    // The whole screen also where no window manager maximises windows.
    if (const QScreen* screen = m_frame->screen())
        m_frame->setGeometry(screen->availableGeometry());
    m_frame->showMaximized();

    // A settings file that cannot be read reads as none, and no change is
    // written over it: said once, before anything else asks the user.
    if (const std::string problem = m_store->DescribeReadProblem(); !problem.empty())
        m_frame->GetMessageService().ShowMessage(fmt::format(kSettingsUnreadable, m_settingsPath, problem),
                                                  CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);

    // The command line's checks and the first project.
    const CStartupProjectPlan plan = CheckCommandLine(commandLine);
    m_automation = plan.automation;
    switch (plan.action)
    {
    case CStartupProjectPlan::Action::Fail:
        m_frame->GetMessageService().ShowMessage(plan.message, CIMessageService::Icon::Warning,
                                                  CIMessageService::Buttons::Ok);
        DestroyFrame();
        return false;
    case CStartupProjectPlan::Action::OpenProject:
        m_frame->OpenProject(plan.projectPath);
        break;
    case CStartupProjectPlan::Action::OpenProjectForExport:
        m_frame->OpenProjectForExport(plan.projectPath, plan.outputFolder);
        break;
    case CStartupProjectPlan::Action::NewProjectForExport:
    case CStartupProjectPlan::Action::NewProject:
        break;
    }
    if (m_frame->IsCloseAsked())
        return EndStartupOnClose();
    m_frame->update();

    // The start-up screen.
    if (!GetHideWelcomeScreen())
        m_frame->ShowAbout();

    // A verified default dataset.
    if (!CheckDefaultDataset())
    {
        DestroyFrame();
        return false;
    }
    if (m_frame->IsCloseAsked())
        return EndStartupOnClose();

    // The deferred project; a project named on the command line that could
    // not be opened leaves the program as it starts without one named.
    if (plan.action == CStartupProjectPlan::Action::NewProjectForExport)
        m_frame->NewProjectForExport(plan.descriptorPath, plan.outputFolder, plan.siteNotes);
    else if (plan.action == CStartupProjectPlan::Action::NewProject ||
             (plan.action == CStartupProjectPlan::Action::OpenProject && !m_frame->GetProject()))
        m_frame->NewProject();
    m_frame->RefreshCommands();
    if (m_frame->IsCloseAsked())
        return EndStartupOnClose();
    return true;
}

bool CTarnelQOVApp::EndStartupOnClose()
{
    m_frame->CloseAllChildren();
    m_frame->WriteSettings();
    ExitInstance();
    return false;
}

bool CTarnelQOVApp::CheckDefaultDataset()
{
    CPeakFlowsRegistry& registry = m_frame->GetPeakFlowsRegistry();
    for (;;)
    {
        CPeakFlowsDataset* dataset = registry.GetDefaultDataset();
        if (!dataset)
        {
            const HostDialogResult result = RunPeakFlowsRegistryDialog(m_frame->GetState(), m_frame.get());
            if (result == HostDialogResult::Cancel && !registry.GetDefaultDataset())
                return false;
            continue;
        }
        if (dataset->IsVerified())
            return true;
        bool verified = false;
        {
            CHostWaitScope wait(m_frame.get(), HostWaitNotice::DatasetVerification);
            verified = dataset->Verify();
        }
        if (verified)
            return true;
        m_frame->GetMessageService().ShowMessage(dataset->FormatLoadErrors(), CIMessageService::Icon::None,
                                                  CIMessageService::Buttons::Ok);
        dataset->SetDefault(false);
    }
}

int CTarnelQOVApp::ExitInstance()
{
    if (m_store)
    {
        for (int i = 0; i < kRecentFileCount; ++i)
        {
            const std::string key = fmt::format(kRecentFileKey, i + 1);
            if (i < static_cast<int>(m_recentFiles.size()))
                m_store->WriteString(kRecentFileSection, key, m_recentFiles[static_cast<std::size_t>(i)]);
            else
                m_store->DeleteKey(kRecentFileSection, key);
        }
    }
    DestroyFrame();
    return 0;
}

bool CTarnelQOVApp::SaveAllModified(std::string_view question)
{
    CDocTarnelQOV* project = m_frame ? m_frame->GetProject() : nullptr;
    if (!project || !project->IsModifiedDeep())
        return true;
    switch (m_frame->GetMessageService().ShowMessage(question.empty() ? kSaveQuestion : question,
                                                      CIMessageService::Icon::None,
                                                      CIMessageService::Buttons::YesNoCancel))
    {
    case CIMessageService::Answer::Cancel:
        return false;
    case CIMessageService::Answer::No:
        return true;
    default:
        return project->SaveProject(CExtString());
    }
}

// --- Recent files

void CTarnelQOVApp::LoadRecentFiles()
{
    m_recentFiles.clear();
    for (int i = 0; i < kRecentFileCount; ++i)
    {
        const std::string path = m_store->ReadString(kRecentFileSection, fmt::format(kRecentFileKey, i + 1));
        if (!path.empty())
            m_recentFiles.push_back(path);
    }
}

void CTarnelQOVApp::AddRecentFile(const std::string& path)
{
    if (!FileExists(path))
        return;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::string entry = error ? path : absolute.lexically_normal().string();
    std::erase(m_recentFiles, entry);
    m_recentFiles.insert(m_recentFiles.begin(), entry);
    if (m_recentFiles.size() > static_cast<std::size_t>(kRecentFileCount))
        m_recentFiles.resize(kRecentFileCount);
}

std::string CTarnelQOVApp::GetRecentFile(int index)
{
    if (index < 0 || index >= static_cast<int>(m_recentFiles.size()))
        return {};
    const std::string entry = m_recentFiles[static_cast<std::size_t>(index)];
    if (FileExists(entry))
        return entry;
    m_recentFiles.erase(m_recentFiles.begin() + index);
    return {};
}

bool CTarnelQOVApp::OnOpenRecentFile(int index)
{
    if (!m_frame || index < 0 || index >= static_cast<int>(m_recentFiles.size()))
        return false;
    // A file that is gone, or that cannot be opened, is said before
    // anything is asked or closed: what the path names and why. An entry
    // that names no file any more leaves the list.
    const std::string path = m_recentFiles[static_cast<std::size_t>(index)];
    const CReadOnlyFile probe(path, FileSizeLimits::kProject);
    if (!probe.IsOpen())
    {
        const bool missing = !probe.IsRefused() && IsMissingFileError(probe.GetError());
        const bool notAFile = probe.IsNotRegular();
        if (missing || notAFile)
            m_recentFiles.erase(m_recentFiles.begin() + index);
        const std::string text = missing    ? fmt::format(kRecentFileMissing, path)
                                 : notAFile ? fmt::format(kRecentFileNotAFile, path, DescribeFileProblem(probe))
                                            : fmt::format(kRecentFileUnopenable, path, DescribeFileProblem(probe));
        m_frame->GetMessageService().ShowMessage(text, CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
        return false;
    }
    if (!m_frame->QueryCloseProject())
        return false;
    return m_frame->OpenProjectInstead(path);
}

void CTarnelQOVApp::OnUpdateRecentFileMenu(QMenu& menu)
{
    QAction* placeholder = nullptr;
    for (QAction* action : menu.actions())
    {
        if (action->property(kRecentEntryProperty).toBool())
            delete action;
        else if (action->property(kAppRecentPlaceholderProperty).toBool())
            placeholder = action;
    }
    if (!placeholder || !m_frame)
        return;
    const bool showList = !m_automation && !m_recentFiles.empty();
    placeholder->setVisible(!showList);
    placeholder->setEnabled(false);
    if (!showList)
        return;
    for (std::size_t i = 0; i < m_recentFiles.size(); ++i)
    {
        auto* entry = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(m_recentFiles[i])),
                                  &menu);
        entry->setProperty(kRecentEntryProperty, true);
        menu.insertAction(placeholder, entry);
        m_frame->GetCommands().Bind(TarnelCommand::kRecentFileFirst + static_cast<int>(i), entry);
    }
    m_frame->RefreshCommands();
}

// --- Settings and key routing

bool CTarnelQOVApp::GetHideWelcomeScreen() const
{
    return m_store && ::GetHideWelcomeScreen(*m_store);
}

void CTarnelQOVApp::SetHideWelcomeScreen(bool hide)
{
    if (m_store)
        ::SetHideWelcomeScreen(*m_store, hide);
}

void CTarnelQOVApp::InstallKeyRouting()
{
    // Application filters run last-installed first: installed again after
    // the MDI area's own filter, which takes Ctrl+Tab.
    if (!m_keyRouter)
        m_keyRouter = std::make_unique<CKeyRouter>();
    qApp->removeEventFilter(m_keyRouter.get());
    qApp->installEventFilter(m_keyRouter.get());
}
