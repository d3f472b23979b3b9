// The main window's menus, shortcuts, the Window menu's list of open frames
// and the command entries of the File and Help menus.

#include "shell/FrmTarnelQOV.h"

#include "controls/Addresses.h"
#include "controls/MDIClientWnd.h"
#include "controls/UiHooks.h"
#include "project/DocTarnelQOV.h"
#include "shell/TarnelQOVApp.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStackedWidget>
#include <QStatusBar>

namespace
{

// Builds two menu bars, one for when no project is open and one for an open project, and keeps
// both in a stacked widget; SwitchMenu shows one of them. Every menu item and every window-wide
// shortcut is bound by id to m_commands, and AddCommands registers each id's handler and, for
// some, an update that sets enabled, checked or text. Each top-level menu refreshes all command
// states before it opens. The Window menu's list of open frames is rebuilt on every opening, with
// numbered mnemonics for the first nine frames.
const QString kVelmoraSaveText = QStringLiteral("Save to Velmora");
constexpr const char* kRecentPlaceholderProperty = "recentPlaceholder";
// Marks the Window menu's items that list the open frames.
constexpr const char* kWindowListProperty = "windowListItem";
// The frames listed with a number key; the others are listed without one.
constexpr int kNumberedWindows = 9;

}  // namespace

namespace TC = TarnelCommand;

// Binding to the id lets the command table both run the item and set its state, so one id can
// serve a menu item and a shortcut alike.
QAction* CFrmTarnelQOV::AddItem(QMenu& menu, const QString& text, int id)
{
    QAction* action = menu.addAction(text);
    m_commands.Bind(id, action);
    return action;
}

QMenu* CFrmTarnelQOV::AddFileMenu(QMenuBar& bar, bool withProject)
{
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    AddItem(*file, QStringLiteral("&New Project\tCtrl+N"), TC::kNewProject);
    // Without a project the item reads differently and has no mnemonic letter.
    AddItem(*file, withProject ? QStringLiteral("&Open Project\tCtrl+O") : QStringLiteral("Open Project... \tCtrl+O"),
            TC::kOpenProject);
    file->addSeparator();
    if (withProject)
    {
        AddItem(*file, QStringLiteral("&Import Site...\tCtrl+I"), TC::kImportSite);
        file->addSeparator();
        AddItem(*file, QStringLiteral("&Save\tCtrl+S"), TC::kSave);
        AddItem(*file, QStringLiteral("Save &As..."), TC::kSaveAs);
        AddItem(*file, QStringLiteral("Print All Pages..."), TC::kPrintAllPages);
        file->addSeparator();
    }
    // The placeholder of the recent files: the list takes its place when
    // there is one.
    QAction* placeholder = file->addAction(QStringLiteral("R&ecent File"));
    placeholder->setProperty(kRecentPlaceholderProperty, true);
    placeholder->setEnabled(false);
    file->addSeparator();
    AddItem(*file, QStringLiteral("E&xit"), TC::kExit);
    // The recent-file list is rebuilt each time the File menu opens.
    connect(file, &QMenu::aboutToShow, this, [this, file] { m_app.OnUpdateRecentFileMenu(*file); });
    return file;
}

QMenuBar* CFrmTarnelQOV::BuildNoProjectMenu()
{
    auto* bar = new QMenuBar;
    bar->setObjectName(QStringLiteral("menu128"));
    AddFileMenu(*bar, false);
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    AddItem(*options, QStringLiteral("&Options..."), TC::kOptions);
    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    AddItem(*view, QStringLiteral("&Toolbar"), TC::kToolbar);
    AddItem(*view, QStringLiteral("&Status Bar"), TC::kStatusBar);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    AddItem(*help, QStringLiteral("&View Help..."), TC::kViewHelp);
    help->addSeparator();
    AddItem(*help, QStringLiteral("&About TARNEL..."), TC::kAbout);
    AddItem(*help, QStringLiteral("&Terms and Conditions"), TC::kTermsAndConditions);
    return bar;
}

QMenuBar* CFrmTarnelQOV::BuildProjectMenu()
{
    auto* bar = new QMenuBar;
    bar->setObjectName(QStringLiteral("menu129"));
    AddFileMenu(*bar, true);
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    AddItem(*options, QStringLiteral("&Return Periods..."), TC::kReturnPeriods);
    options->addSeparator();
    AddItem(*options, QStringLiteral("&Project Options..."), TC::kProjectOptions);
    AddItem(*options, QStringLiteral("&User Options..."), TC::kUserOptions);
    AddItem(*options, QStringLiteral("Peak &Flow Datasets..."), TC::kPeakFlowDatasets);
    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    AddItem(*view, QStringLiteral("&Toolbar"), TC::kToolbar);
    AddItem(*view, QStringLiteral("&Status Bar"), TC::kStatusBar);
    view->addSeparator();
    AddItem(*view, QStringLiteral("&Project"), TC::kViewProject);
    AddItem(*view, QStringLiteral("Station &Manager"), TC::kStationManager);
    QMenu* window = bar->addMenu(QStringLiteral("&Window"));
    AddItem(*window, QStringLiteral("&Cascade"), TC::kCascade);
    AddItem(*window, QStringLiteral("&Tile"), TC::kTile);
    AddItem(*window, QStringLiteral("&Arrange Icons"), TC::kArrangeIcons);
    connect(window, &QMenu::aboutToShow, this, [this, window] { UpdateWindowList(*window); });
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    AddItem(*help, QStringLiteral("&View Help..."), TC::kViewHelp);
    help->addSeparator();
    AddItem(*help, QStringLiteral("&About TARNEL"), TC::kAbout);
    AddItem(*help, QStringLiteral("&Terms and Conditions"), TC::kTermsAndConditions);
    return bar;
}

void CFrmTarnelQOV::BuildMenus()
{
    // Both bars are built once and kept; switching menus only changes the stack's current page.
    m_menuStack = new QStackedWidget(this);
    m_noProjectMenu = BuildNoProjectMenu();
    m_projectMenu = BuildProjectMenu();
    m_menuStack->addWidget(m_noProjectMenu);
    m_menuStack->addWidget(m_projectMenu);
    // A fixed vertical size stops the stack from growing taller than the menu bar.
    m_menuStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMenuWidget(m_menuStack);
    // The File menu thus has two aboutToShow handlers: this refresh and the recent-file rebuild.
    for (QMenuBar* bar : {m_noProjectMenu, m_projectMenu})
    {
        for (QAction* top : bar->actions())
        {
            if (QMenu* menu = top->menu())
                connect(menu, &QMenu::aboutToShow, this, &CFrmTarnelQOV::RefreshCommands);
        }
    }
}

void CFrmTarnelQOV::AddShortcuts()
{
    // The accelerators, window-wide whichever menu is shown; Ctrl+O stays
    // when the menu item is disabled. Copy, cut, paste and undo belong to the
    // views (routed to the active one; an edit with the focus keeps its own),
    // the pane keys to a frame with panes.
    const struct
    {
        QKeySequence keys;
        int id;
    } shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), TC::kNewProject},
        {QKeySequence(Qt::CTRL | Qt::Key_O), TC::kOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_P), TC::kPrint},
        {QKeySequence(Qt::CTRL | Qt::Key_S), TC::kSave},
        {QKeySequence(Qt::Key_F6), TC::kNextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), TC::kPreviousPane},
        {QKeySequence(Qt::CTRL | Qt::Key_I), TC::kImportSite},
        {QKeySequence(Qt::CTRL | Qt::Key_C), TC::kCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), TC::kCopy},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), TC::kCut},
        {QKeySequence(Qt::CTRL | Qt::Key_X), TC::kCut},
        {QKeySequence(Qt::CTRL | Qt::Key_V), TC::kPaste},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), TC::kPaste},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), TC::kUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), TC::kUndo},
    };
    for (const auto& shortcut : shortcuts)
    {
        auto* action = new QAction(this);
        action->setShortcut(shortcut.keys);
        // The text after a tab in a menu item only displays the keys; these actions make them work
        // anywhere in the window.
        action->setShortcutContext(Qt::WindowShortcut);
        // Example: the shortcut for id 5 is named "shortcut5".
        action->setObjectName(QStringLiteral("shortcut%1").arg(shortcut.id));
        addAction(action);
        m_commands.Bind(shortcut.id, action);
    }
}

void CFrmTarnelQOV::AddCommands()
{
    // Commands given this update are disabled while the project is in export mode.
    const auto unlessExport = [this](CCommandState& state) { state.enabled = !IsExportMode(); };
    const auto browse = [this] { BrowseAndOpenProject(); };

    m_commands.Add(
        TC::kNewProject,
        [this] { OnNewProject(); },
        unlessExport);
    // kOpen has no update, so Ctrl+O keeps working while the Open Project item is disabled in
    // export mode.
    m_commands.Add(TC::kOpen, browse);
    m_commands.Add(TC::kOpenProject, browse, unlessExport);
    m_commands.Add(
        TC::kSave,
        [this] {
            if (CDocTarnelQOV* project = GetProject())
                project->SaveProject(CExtString());
        },
        [this](CCommandState& state) {
            // In export mode only Save's text changes; it stays enabled.
            if (IsExportMode())
                state.text = kVelmoraSaveText;
        });
    m_commands.Add(
        TC::kSaveAs,
        [this] {
            if (CDocTarnelQOV* project = GetProject())
                project->OnFileSaveAs();
        },
        unlessExport);
    // The ids run on from kRecentFileFirst, so kRecentFileFirst + 2 opens recent entry 2; all of
    // them are disabled under automation.
    for (int i = 0; i < CTarnelQOVApp::kRecentFileCount; ++i)
    {
        m_commands.Add(
            TC::kRecentFileFirst + i, [this, i] { m_app.OnOpenRecentFile(i); },
            [this](CCommandState& state) { state.enabled = !m_app.IsAutomation(); });
    }
    m_commands.Add(TC::kExit, [this] { close(); });
    m_commands.Add(TC::kViewHelp, [this] { ShowHelpHome(); });
    m_commands.Add(TC::kAbout, [this] { ShowAbout(); });
    m_commands.Add(TC::kTermsAndConditions,
                   [] { CUiHooks::OpenUrl(QString::fromUtf8(Addresses::kTermsAndConditions)); });
    m_commands.Add(
        TC::kStatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); },
        [this](CCommandState& state) {
            state.checkable = true;
            state.checked = !statusBar()->isHidden();
        });
    m_commands.Add(TC::kCascade, [this] { m_mdiArea->Cascade(); });
    m_commands.Add(TC::kTile, [this] { m_mdiArea->Tile(); });
}

void CFrmTarnelQOV::UpdateWindowList(QMenu& menu)
{
    // The items added on the previous opening are removed, so the list matches the frames open
    // now.
    for (QAction* action : menu.actions())
    {
        if (action->property(kWindowListProperty).toBool())
        {
            menu.removeAction(action);
            action->deleteLater();
        }
    }
    QList<QMdiSubWindow*> frames = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    // Hidden frames are not listed; with none left, no separator is added either.
    frames.removeIf([](const QMdiSubWindow* frame) { return frame->isHidden(); });
    if (frames.isEmpty())
        return;
    const auto add = [&menu](QAction* action) {
        action->setProperty(kWindowListProperty, true);
        menu.addAction(action);
    };
    auto* separator = new QAction(&menu);
    separator->setSeparator(true);
    add(separator);
    int number = 0;
    for (QMdiSubWindow* frame : frames)
    {
        ++number;
        QString title = frame->windowTitle();
        // Doubled ampersands make a title's & show literally instead of marking a mnemonic.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Example: the third frame titled "A&B" gets "&3 A&&B", shown as "3 A&B" with 3 as its
        // key; the tenth gets "10 ..." with no key.
        const QString text = number <= kNumberedWindows ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                                        : QStringLiteral("%1 %2").arg(number).arg(title);
        auto* action = new QAction(text, &menu);
        // The active frame's item alone shows a check mark.
        const bool active = frame == m_mdiArea->activeSubWindow();
        action->setCheckable(active);
        action->setChecked(active);
        // The guarded pointer turns null if the frame is deleted after the menu is built, and a
        // click then does nothing.
        connect(action, &QAction::triggered, this, [this, frame = QPointer<QMdiSubWindow>(frame)] {
            if (!frame)
                return;
            // A minimized frame is restored before it is activated.
            if (frame->isMinimized())
                frame->showNormal();
            m_mdiArea->setActiveSubWindow(frame);
        });
        add(action);
    }
}

void CFrmTarnelQOV::SwitchMenu(int menuId)
{
    QMenuBar* bar = GetMenuBar(menuId);
    // An unknown id leaves the shown bar and m_currentMenu unchanged.
    if (!bar)
        return;
    m_menuStack->setCurrentWidget(bar);
    m_currentMenu = menuId;
    // The refresh makes the newly shown bar's items match the current state.
    RefreshCommands();
}

QMenuBar* CFrmTarnelQOV::GetMenuBar(int menuId) const
{
    if (menuId == TC::kMenuNoProject)
        return m_noProjectMenu;
    if (menuId == TC::kMenuProject)
        return m_projectMenu;
    return nullptr;
}

void CFrmTarnelQOV::UpdateRecentFileMenu(QMenu& menu)
{
    m_app.OnUpdateRecentFileMenu(menu);
}
