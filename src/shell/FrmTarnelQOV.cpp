/*
 * Main window of the program. The constructor loads the frame state from the settings store,
 * installs it as the current frame state and this window as the main frame and main-frame link,
 * then builds the MDI area, the status bar's project pane, the project tree bar, commands, menus,
 * popups and shortcuts. The destructor undoes this, putting back the frame state and link that
 * were installed before. Settings are written once, on the first of an accepted close or
 * destruction. Commands run through m_commands, whose router tries the active child before this
 * window, and are refreshed after each command, on child activation and whenever the event loop is
 * about to wait.
 */
#include "shell/FrmTarnelQOV.h"

#include "controls/FrmTarnelBase.h"
#include "controls/HelpPages.h"
#include "controls/MDIClientWnd.h"
#include "controls/WindowHelpers.h"
#include "project/DocTarnelQOV.h"
#include "project/SettingsStore.h"
#include "shell/DocTemplates.h"
#include "shell/DlgAbout.h"
#include "shell/TarnelQOVApp.h"
#include "shell/WaitScope.h"
#include "shell/WorkgroupDlgBar.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QThread>

namespace
{

// Set by the constructor; the destructor clears it only while it still points to this window.
CFrmTarnelQOV* g_mainFrame = nullptr;

const QString kTitleNoProject = QStringLiteral("TARNEL 5");
const QString kTitleProject = QStringLiteral("TARNEL 5 Project");
// The second status-bar pane is as wide as this text.
const QString kProjectPaneText = QStringLiteral("    ");

}  // namespace

CFrmTarnelQOV* GetMainFrame()
{
    return g_mainFrame;
}

CFrmTarnelQOV::CFrmTarnelQOV(CTarnelQOVApp& app, CSettingsStore& store)
    : m_app(app), m_store(store), m_messages(this), m_waits(std::make_unique<CWaitScopeStack>())
{
    setObjectName(QStringLiteral("mainFrame"));
    m_state.Load(store, GetKnownFolder());
    // The previous frame state is kept so the destructor can restore it.
    m_previousState = SetFrameState(&m_state);
    m_state.SetHost(this);
    m_state.SetMessageService(&m_messages);
    m_state.SetProgress(this);
    g_mainFrame = this;
    m_previousLink = SetMainFrameLink(this);

    m_mdiArea = new CMDIClientWnd(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this,
            qOverload<QMdiSubWindow*>(&CFrmTarnelQOV::OnChildActivate));
    // Commands go to the active child's view and frame before this window.
    m_commands.SetRouter([this](int id, CCommandState& state) { return GetRoutedCommandState(m_mdiArea, id, state); },
                         [this](int id, bool& ran) { return ExecuteRoutedCommand(m_mdiArea, id, ran); });

    statusBar()->setObjectName(QStringLiteral("statusBar"));
    m_projectPane = new QLabel(statusBar());
    m_projectPane->setObjectName(QStringLiteral("projectPane"));
    m_projectPane->setTextFormat(Qt::PlainText);
    // The extra 8 pixels leave room for the sunken panel frame around the text.
    m_projectPane->setMinimumWidth(m_projectPane->fontMetrics().horizontalAdvance(kProjectPaneText) + 8);
    m_projectPane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addPermanentWidget(m_projectPane);
    // Starts hidden, so GetStatusPaneCount reports one pane until it is shown.
    m_projectPane->hide();

    m_treeBar = new CWorkgroupDlgBar(this);
    m_treeBar->CreateBar(*this);

    AddCommands();
    AddProjectCommands();
    BuildMenus();
    BuildTreePopups();
    AddShortcuts();
    InstallHelpKey();
    InstallFieldStartFilter();
    SwitchMenu(TarnelCommand::kMenuNoProject);
    UpdateTitle();

    // The rules are refreshed whenever the event loop is about to wait.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CFrmTarnelQOV::RefreshCommands);
}

CFrmTarnelQOV::~CFrmTarnelQOV()
{
    // Writes nothing when an accepted close has already written the settings.
    WriteSettings();
    // Notices and wait scopes go first, then the children and the project, and only after the
    // project has closed are host, messages and progress detached from the state.
    m_poolNotice.reset();
    m_waits.reset();
    CloseAllChildren();
    m_state.CloseProject();
    m_state.SetHost(nullptr);
    m_state.SetMessageService(nullptr);
    m_state.SetProgress(nullptr);
    SetFrameState(m_previousState);
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
    if (GetMainFrameLink() == this)
        SetMainFrameLink(m_previousLink);
}

void CFrmTarnelQOV::WriteSettings()
{
    if (m_settingsWritten)
        return;
    // The flag is set before saving, so the destructor after an accepted close does not save a
    // second time.
    m_settingsWritten = true;
    m_state.Save(m_store);
}

void CFrmTarnelQOV::closeEvent(QCloseEvent* event)
{
    // On a refused close the window stays open and the datasets kept before the close are put
    // back.
    if (!QueryCloseProject())
    {
        event->ignore();
        PutBackDatasetsAfterRefusedClose();
        return;
    }
    // An accepted close no longer needs the datasets kept for putting back.
    m_datasetsBeforeClose.reset();
    WriteSettings();
    CloseAllChildren();
    // OnProjectClosed runs only when a project was actually open.
    if (GetProject())
    {
        m_state.CloseProject();
        OnProjectClosed();
    }
    event->accept();
}

bool CFrmTarnelQOV::IsExportMode() const
{
    const CDocTarnelQOV* project = GetProject();
    return project && project->IsExportMode();
}

// --- Title and status bar

void CFrmTarnelQOV::UpdateTitle()
{
    const CDocTarnelQOV* project = GetProject();
    // The project file's name, without its folder.
    setWindowTitle(project ? kTitleProject + QStringLiteral(" - ") +
                                 QString::fromStdString(std::string(GetPathFileTitle(project->GetTitle())))
                           : kTitleNoProject);
}

void CFrmTarnelQOV::ShowProjectName()
{
    UpdateTitle();
    if (const CDocTarnelQOV* project = GetProject())
        m_treeBar->SetProjectName(QString::fromStdString(project->GetProjectStem()));
}

QMdiArea* CFrmTarnelQOV::GetMdiArea() const
{
    return m_mdiArea;
}

int CFrmTarnelQOV::GetStatusPaneCount() const
{
    // One pane while the project pane is hidden, two once it shows.
    return m_projectPane->isHidden() ? 1 : 2;
}

// --- Commands

bool CFrmTarnelQOV::ExecuteCommand(int id)
{
    // Refreshing here makes enabled and checked states follow the command at once rather than at
    // the next idle wait.
    const bool handled = m_commands.Handle(id);
    RefreshCommands();
    return handled;
}

CCommandState CFrmTarnelQOV::GetOwnCommandState(int id) const
{
    return m_commands.GetOwnState(id);
}

bool CFrmTarnelQOV::ExecuteOwnCommand(int id)
{
    const bool handled = m_commands.HandleOwn(id);
    RefreshCommands();
    return handled;
}

void CFrmTarnelQOV::RefreshCommands()
{
    m_commands.Refresh();
}

CDocTemplate* CFrmTarnelQOV::FindDocTemplate(std::string_view viewClass, std::string_view frameClass) const
{
    return FindDocTemplateRow(viewClass, frameClass);
}

void CFrmTarnelQOV::InstallKeyRouting()
{
    m_app.InstallKeyRouting();
}

void CFrmTarnelQOV::OnChildActivate(bool activated, QMdiSubWindow* activatedWindow, QMdiSubWindow*)
{
    // On deactivation the area's active child, possibly null, stands for the new state.
    OnChildActivate(activated ? activatedWindow : m_mdiArea->activeSubWindow());
}

void CFrmTarnelQOV::OnChildActivate(QMdiSubWindow* child)
{
    // When no child is active and a project is open, the project menu comes back.
    if (!child && GetProject())
        SwitchMenu(TarnelCommand::kMenuProject);
    RefreshCommands();
}

// --- Help and About

void CFrmTarnelQOV::ShowAbout()
{
    ShowAboutDialog(m_store, this);
}

void CFrmTarnelQOV::ShowHelpPage(std::string_view pagePath)
{
    ::ShowHelpPage(pagePath);
}

void CFrmTarnelQOV::ShowHelpHome()
{
    ::ShowHelpHome();
}
