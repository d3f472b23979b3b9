// Every window and dialog the program registers, opened as the user opens it
// on a 1366 x 768 screen in DejaVu Sans, checked for frames past the screen
// or the MDI area, clipped controls, cut texts and grids hiding the rows they
// exist to show. The windows come from the program's registrations: the rows
// of the template table, the settings-editor kinds, the QMED dialog kinds,
// the pooled dialog runners and the dialogs of the main window's menus.
// Then every window of the template table open at once, through Window >
// Tile and Cascade.

#include "layout/LayoutCheck.h"

#include "controls/GroupCommentRunner.h"
#include "controls/MDIClientWnd.h"
#include "controls/UiHooks.h"
#include "controls/WindowTitleWidth.h"
#include "controls/SpreadGrid.h"
#include "pooledui/DlgGroupAMTab.h"
#include "pooledui/GroupMembersTabCtrl.h"
#include "pooledui/ProgramWindows.h"
#include "pooledui/SitePickerRunner.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/SettingsStore.h"
#include "project/TestFolders.h"
#include "project/ViewHints.h"
#include "qtsupport/QuietUiHandler.h"
#include "qtsupport/UiHooksTestScope.h"
#include "shell/DocTemplates.h"
#include "shell/FrmTarnelQOV.h"
#include "shell/GroupRenameRunner.h"
#include "shell/PoolingGroupDialogRunner.h"
#include "shell/QmedDialogRunners.h"
#include "shell/SettingsEditors.h"
#include "shell/TarnelQOVApp.h"
#include "shell/WorkgroupDlgBar.h"
#include "siteui/SiteManagerViews.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWizard>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>
#include <set>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using layout_check::CLayoutFault;

const QRect kScreen(0, 0, 1366, 768);

// Faults known today, each with its reason; a fault matches an entry when
// its window, widget and text contain the entry's parts. Keep it short.
struct CKnownFault
{
    const char* window;
    const char* widget;
    const char* text;
    const char* reason;
};

const std::vector<CKnownFault> kKnownFaults = {
    {"main window with the project", "CExtTreeCtrl#projectTree", "item \"9",
     "a group member's label at the tree's third level needs 356 px; the bar opens at most a quarter of the "
     "screen (341 px here) and scrolls sideways for the rest"},
};

bool IsKnown(const CLayoutFault& fault)
{
    for (const CKnownFault& known : kKnownFaults)
    {
        if (fault.window.contains(QLatin1String(known.window)) && fault.widget.contains(QLatin1String(known.widget)) &&
            fault.text.contains(QLatin1String(known.text)))
            return true;
    }
    return false;
}

// Answers every modal interaction as a user looking and leaving would: each
// dialog is checked (every tab and wizard page) and cancelled, questions get
// No or Cancel, file and folder dialogs are cancelled.
class CLayoutUiHandler final : public tarnel_test::CQuietUiHandler
{
public:
    std::function<void(QDialog&)> onDialog;
    QStringList messages;

    QMessageBox::StandardButton MessageBox(const CUiMessageBoxCall& call) override
    {
        messages << call.text;
        for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
            if (call.buttons & answer)
                return answer;
        return QMessageBox::Cancel;
    }
    int RunDialog(QDialog& dialog) override
    {
        dialog.setResult(0);
        dialog.show();
        QCoreApplication::processEvents();
        if (onDialog)
            onDialog(dialog);
        if (dialog.isVisible())
            dialog.done(QDialog::Rejected);
        return dialog.result();
    }
};

class WindowLayoutTest : public ::testing::Test
{
protected:
    WindowLayoutTest() : m_xdg("XDG_DATA_HOME", m_home.Path().c_str()) {}

    void SetUp() override
    {
        static const bool registered = [] {
            RegisterProgramWindows();
            return true;
        }();
        (void)registered;
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        m_previous = CUiHooks::InstallHandler(&m_handler);
        m_handler.onDialog = [this](QDialog& dialog) { CheckDialog(dialog); };
        const fs::path folder = m_home.Path() / "Brenmoor" / "TARNEL";
        fs::create_directories(folder);
        CSettingsStore store((folder / "TARNEL 5.ini").string());
        store.WriteString("Peak Flows Registry", "Default", (fs::path(TARNEL_SOURCE_DIR) / "samples/dataset").string());
        store.WriteInt("Main Options", "HideWelcomeScreen", 1);
        m_project = m_home.Path() / "work" / "sample.txml";
        fs::create_directories(m_project.parent_path());
        fs::copy_file(fs::path(TARNEL_SOURCE_DIR) / "samples/project/sample.txml", m_project);
    }

    void TearDown() override
    {
        if (m_app)
        {
            m_app->GetFrame()->CloseAllChildren();
            QCoreApplication::processEvents();
            m_app.reset();
        }
        CUiHooks::InstallHandler(m_previous);
    }

    bool Start(const QStringList& arguments)
    {
        m_app = std::make_unique<CTarnelQOVApp>();
        if (!m_app->InitInstance(arguments))
            return false;
        // The frame, title bar and edges included, fills the screen.
        Frame().show();
        QCoreApplication::processEvents();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = Frame().frameGeometry();
        const QRect client = Frame().geometry();
        Frame().setGeometry(screen.adjusted(client.left() - frame.left(), client.top() - frame.top(),
                                            client.right() - frame.right(), client.bottom() - frame.bottom()));
        QCoreApplication::processEvents();
        return true;
    }
    CFrmTarnelQOV& Frame() { return *m_app->GetFrame(); }

    // Posted layout changes made and, on a window system, its answers in.
    void Settle()
    {
        for (int round = 0; round < 4; ++round)
        {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QTest::qWait(100);
    }

    void Check(QWidget& window, const QString& name, const QRect& room)
    {
        // Measured as the user sees it once the event loop is idle: a layout
        // change travels up one widget level per posted event, and a busy
        // machine can leave some still queued after one round.
        for (int round = 0; round < 4; ++round)
        {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        // TARNEL_SCREENSHOT_DIR keeps a picture of each window and page.
        QString file = name;
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        tarnel_test::SaveScreenshot(window, QStringLiteral("layout-") + file.left(80));
        for (const CLayoutFault& fault : layout_check::CheckWindow(window, name, room))
        {
            const QString line = layout_check::Describe(fault);
            if (!m_seen.insert(line).second)
                continue;
            if (IsKnown(fault))
                m_known << line;
            else
                m_faults << line;
        }
    }

    // The window as it opens, then each tab of each of its tab bars and each
    // further page of a wizard.
    void CheckPages(QWidget& window, const QString& name, const QRect& room)
    {
        Check(window, name, room);
        const QList<QTabBar*> bars = window.findChildren<QTabBar*>();
        for (QTabBar* bar : bars)
        {
            if (!bar->isVisibleTo(&window))
                continue;
            const int first = bar->currentIndex();
            for (int i = 0; i < bar->count(); ++i)
            {
                if (i == first)
                    continue;
                bar->setCurrentIndex(i);
                QCoreApplication::processEvents();
                Check(window, name + QStringLiteral(" / ") + bar->tabText(i), room);
            }
            bar->setCurrentIndex(first);
            QCoreApplication::processEvents();
        }
        if (auto* wizard = qobject_cast<QWizard*>(&window))
        {
            for (int step = 0; step < 20 && wizard->nextId() != -1; ++step)
            {
                const int before = wizard->currentId();
                wizard->next();
                QCoreApplication::processEvents();
                if (wizard->currentId() == before)
                    break;
                Check(window, name + QStringLiteral(" / ") + wizard->currentPage()->title(), room);
            }
        }
    }

    void CheckDialog(QDialog& dialog)
    {
        const QString name = QStringLiteral("%1 \"%2\"").arg(QLatin1String(dialog.metaObject()->className()),
                                                             dialog.windowTitle());
        m_checked << name;
        CheckPages(dialog, name, QGuiApplication::primaryScreen()->availableGeometry());
    }

    void Report(const char* what)
    {
        std::cout << what << ": " << m_checked.size() << " windows checked\n";
        for (const QString& line : m_checked)
            std::cout << "  checked: " << line.toStdString() << "\n";
        for (const QString& line : m_unreached)
            std::cout << "  not reached: " << line.toStdString() << "\n";
        for (const QString& line : m_known)
            std::cout << "  known fault: " << line.toStdString() << "\n";
        for (const QString& line : m_faults)
            std::cout << "  FAULT: " << line.toStdString() << "\n";
        EXPECT_TRUE(m_faults.isEmpty()) << m_faults.size() << " layout faults:\n"
                                         << m_faults.join(QLatin1Char('\n')).toStdString();
    }

    // Starts the program without a project; on a window system, with the
    // main window filling the screen as the window manager frames it. The
    // reason to skip the test where it cannot run there, else empty.
    QString StartOnScreen()
    {
        const bool windowSystem = QGuiApplication::platformName() != QLatin1String("offscreen");
        if (windowSystem && !ScreenIsSet())
            return QStringLiteral("the display's screen is not 1366 x 768");
        if (!ScreenIsSet() || !Start({}))
            return {};
        if (!windowSystem)
            return {};
        if (!QTest::qWaitForWindowExposed(&Frame()))
            return QStringLiteral("the main window was not shown");
        // The window manager puts its frame around the main window a little
        // later; without one the pass shows nothing of a real screen.
        for (int wait = 0; wait < 20 && Frame().frameGeometry() == Frame().geometry(); ++wait)
            QTest::qWait(100);
        if (Frame().frameGeometry() == Frame().geometry())
            return QStringLiteral("no window manager on the display");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = Frame().frameGeometry();
        const QRect client = Frame().geometry();
        Frame().setGeometry(screen.adjusted(client.left() - frame.left(), client.top() - frame.top(),
                                            client.right() - frame.right(), client.bottom() - frame.bottom()));
        QTest::qWait(300);
        return {};
    }

    // The sample project, opened in the program StartOnScreen started.
    struct COpenedSample
    {
        CDocTarnelQOV* document = nullptr;
        CPoolingGroup* group = nullptr;  // its first pooling group
        CStation* site = nullptr;
        CMDIClientWnd* area = nullptr;
    };
    void OpenSampleProject(COpenedSample& sample)
    {
        ASSERT_TRUE(ScreenIsSet()) << "run with QT_QPA_PLATFORM=offscreen:configfile=" TARNEL_SOURCE_DIR
                                      "/tests/layout/screen-1366x768.json (ctest sets it)";
        ASSERT_NE(m_app, nullptr);
        Frame().CloseProject();
        QCoreApplication::processEvents();
        Frame().OpenProject(m_project.string());
        sample.document = Frame().GetProject();
        ASSERT_NE(sample.document, nullptr) << m_handler.messages.join(QLatin1Char('\n')).toStdString();
        ASSERT_GT(sample.document->GetPoolingGroupCount(), 0);
        sample.group = sample.document->GetPoolingGroupAt(0);
        sample.site = sample.document->GetSiteOfInterest();
        ASSERT_NE(sample.site, nullptr);
        sample.area = qobject_cast<CMDIClientWnd*>(Frame().GetMdiArea());
        ASSERT_NE(sample.area, nullptr);
    }

    bool ScreenIsSet()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        return screen == kScreen;
    }

    tarnel_test::TempFolder m_home;
    tarnel_test::ScopedEnv m_xdg;
    CLayoutUiHandler m_handler;
    CUiHandler* m_previous = nullptr;
    std::unique_ptr<CTarnelQOVApp> m_app;
    fs::path m_project;
    std::set<QString> m_seen;
    QStringList m_faults;
    QStringList m_known;
    QStringList m_checked;
    QStringList m_unreached;
};

TEST(LayoutCheck, FindsTextsWiderThanTheirRoomAndControlsOutsideTheirParent)
{
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    struct Case
    {
        const char* text;
        int labelWidth;
        int labelX;
        const char* kinds;  // the faults expected, in order
    };
    const Case cases[] = {
        {"Fits", 200, 10, ""},
        {"Standardised by median of the annual maxima", 60, 10, "text"},
        {"Fits", 200, 150, "clipped"},
    };
    for (const Case& c : cases)
    {
        QDialog dialog;
        dialog.resize(300, 100);
        auto* label = new QLabel(QString::fromLatin1(c.text), &dialog);
        label->setGeometry(c.labelX, 10, c.labelWidth, 30);
        dialog.show();
        QCoreApplication::processEvents();
        QStringList kinds;
        for (const CLayoutFault& fault : layout_check::CheckWindow(dialog, QStringLiteral("case"), QRect(-10000, -10000, 20000, 20000)))
            kinds << fault.kind;
        EXPECT_EQ(kinds.join(QLatin1Char(',')).toStdString(), c.kinds) << c.text;
    }
}

// A label placed in a scroll area's contents, the window 300 x 200: a fault
// only when the window could have opened large enough to show it.
TEST(LayoutCheck, FindsValuesOutOfSightInAScrollAreaAndFormsPastTheRoom)
{
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    struct Case
    {
        const char* what;
        QSize contents;  // the contents' minimum size
        QPoint label;
        QRect room;
        const char* kinds;
    };
    const QRect wide(-10000, -10000, 20000, 20000);
    const Case cases[] = {
        {"in sight", {600, 400}, {10, 10}, wide, ""},
        {"past the right edge, room for all", {600, 400}, {500, 10}, wide, "scrolled out"},
        {"below the bottom, room for all", {600, 400}, {10, 350}, wide, "scrolled out"},
        // Contents larger than the whole room: the form asks for a window
        // past the screen's edge, whatever is in sight.
        {"past the right edge, contents wider than the room", {3000, 400}, {500, 10}, QRect(0, 0, 1366, 768),
         "form past the room"},
        {"below, contents higher than the room", {600, 3000}, {10, 350}, QRect(0, 0, 1366, 768),
         "form past the room"},
        {"in sight, contents higher than the room", {600, 3000}, {10, 10}, QRect(0, 0, 1366, 768),
         "form past the room"},
        {"below, only too wide for the room", {3000, 400}, {10, 350}, QRect(0, 0, 1366, 768),
         "form past the room,scrolled out"},
        {"higher than the dialog, within the room", {600, 700}, {10, 10}, QRect(0, 0, 1366, 768), ""},
    };
    for (const Case& c : cases)
    {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        auto* contents = new QWidget;
        contents->setMinimumSize(c.contents);
        auto* label = new QLabel(QStringLiteral("0.189"), contents);
        label->setGeometry(QRect(c.label, QSize(60, 20)));
        area->setWidget(contents);
        layout->addWidget(area);
        dialog.resize(300, 200);
        dialog.show();
        QCoreApplication::processEvents();
        QStringList kinds;
        for (const CLayoutFault& fault : layout_check::CheckWindow(dialog, QStringLiteral("case"), c.room))
            if (fault.kind != QLatin1String("frame"))
                kinds << fault.kind;
        EXPECT_EQ(kinds.join(QLatin1Char(',')).toStdString(), c.kinds) << c.what;
    }
}

TEST(LayoutCheck, FindsAChildFramesTitleCutByItsWidth)
{
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    for (const auto& [width, kinds] : {std::pair{290, "title"}, std::pair{640, ""}})
    {
        QMdiArea area;
        area.resize(1000, 700);
        QMdiSubWindow* frame = area.addSubWindow(new QWidget);
        frame->setWindowTitle(QStringLiteral("Fittings for Flood Frequency Curve - rural. Method: 2008"));
        area.show();
        frame->setGeometry(0, 0, width, 300);
        QCoreApplication::processEvents();
        QStringList found;
        const QRect room = area.viewport()->rect();
        for (const CLayoutFault& fault : layout_check::CheckWindow(*frame, QStringLiteral("case"), room))
            found << fault.kind;
        EXPECT_EQ(found.join(QLatin1Char(',')).toStdString(), kinds) << width;
    }
}

// A dialog narrower than its title (the window manager cuts it, as it cut
// "Single Site standardise option" to "Single...option" at 200 px) is a
// fault; wide enough, none. A title longer than nine tenths of the room
// asks for that much only.
TEST(LayoutCheck, FindsADialogNarrowerThanItsTitle)
{
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    const QString title = QStringLiteral("Single Site standardise option");
    const QString longTitle = QString(300, QLatin1Char('W'));
    struct Case
    {
        QString title;
        int width;
        const char* kinds;
    };
    const Case cases[] = {{title, 200, "title"}, {title, 400, ""}, {longTitle, 1240, ""}, {longTitle, 1000, "title"}};
    for (const Case& c : cases)
    {
        QDialog dialog;
        dialog.setWindowTitle(c.title);
        dialog.setFixedWidth(c.width);
        QStringList found;
        for (const CLayoutFault& fault : layout_check::CheckWindow(dialog, QStringLiteral("case"), QRect(0, 0, 1366, 768)))
            found << fault.kind;
        EXPECT_EQ(found.join(QLatin1Char(',')).toStdString(), c.kinds) << c.width;
    }
    // What the program gives every dialog it runs fits the check.
    QDialog dialog;
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel(QStringLiteral("x")));
    FitWidthToTitle(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(layout_check::CheckWindow(dialog, QStringLiteral("fitted"), QRect(0, 0, 1366, 768)).empty());
    EXPECT_GT(dialog.width(), 200);
}

// An area of 1000 x 700 without scroll bars, shown, holding the frame to
// check at the geometry given and another above it at (0,0) 400 x 300.
void ShowCheckedBeneathAnother(QMdiArea& area, const QRect& geometry, QMdiSubWindow*& checked,
                               QMdiSubWindow*& above)
{
    area.resize(1000, 700);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    checked = area.addSubWindow(new QWidget);
    above = area.addSubWindow(new QWidget);
    area.show();
    checked->setGeometry(geometry);
    above->setGeometry(0, 0, 400, 300);
    checked->show();
    above->show();
    above->raise();
    QCoreApplication::processEvents();
}

// Two frames in an area: the second, tiled to the place given, checked with
// the first lying above it at (0,0) 400 x 300.
TEST(LayoutCheck, FindsTiledFramesPastTheAreaOrWithTheirContentsOutOfSight)
{
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    struct Case
    {
        const char* what;
        QRect geometry;
        const char* kinds;
    };
    const Case cases[] = {
        {"a tile of its own", {400, 0, 400, 300}, ""},
        {"below the bottom edge, its title bar alone in sight", {400, 662, 400, 622}, "frame,out of sight"},
        {"beneath the frame above", {0, 0, 400, 300}, "out of sight"},
        {"partly beneath, most in sight", {200, 0, 400, 300}, ""},
    };
    for (const Case& c : cases)
    {
        QMdiArea area;
        QMdiSubWindow* checked = nullptr;
        QMdiSubWindow* above = nullptr;
        ShowCheckedBeneathAnother(area, c.geometry, checked, above);
        QStringList kinds;
        for (const CLayoutFault& fault : layout_check::CheckTiledFrames(area, {{QStringLiteral("checked"), checked}}))
            kinds << fault.kind;
        EXPECT_EQ(kinds.join(QLatin1Char(',')).toStdString(), c.kinds) << c.what;
    }
}

// Two frames in an area: the one checked, placed as given, beneath one at
// (0,0) 400 x 300; the faults of both, the checked one's first.
TEST(LayoutCheck, FindsTitleBarsOutOfSightAndFramesAtOnePlace)
{
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    struct Case
    {
        const char* what;
        QRect geometry;
        const char* kinds;
    };
    const Case cases[] = {
        {"a place of its own", {400, 0, 400, 300}, ""},
        {"one cascade step below the other's title bar", {40, 300, 400, 300}, ""},
        {"its title bar past the bottom edge", {400, 690, 400, 300}, "title bar"},
        {"reaching past the right edge, the start of its title bar in sight", {700, 100, 400, 300}, ""},
        {"the start of its title bar past the right edge", {900, 100, 400, 300}, "title bar"},
        {"its title bar beneath the other", {0, 100, 400, 300}, "title covered"},
        {"the start of its title bar beneath the other", {300, 0, 400, 300}, "title covered"},
        {"at the other's place", {0, 0, 400, 300}, "title covered,same place"},
    };
    for (const Case& c : cases)
    {
        QMdiArea area;
        QMdiSubWindow* checked = nullptr;
        QMdiSubWindow* above = nullptr;
        ShowCheckedBeneathAnother(area, c.geometry, checked, above);
        QStringList kinds;
        for (const CLayoutFault& fault : layout_check::CheckTitleBars(
                 area, {{QStringLiteral("checked"), checked}, {QStringLiteral("above"), above}}))
            kinds << fault.kind;
        EXPECT_EQ(kinds.join(QLatin1Char(',')).toStdString(), c.kinds) << c.what;
    }
}

// A frame whose form (a scroll area's contents) needs 600 x 400, in a
// 1000 x 700 area: a frame too small for it is a fault, unless it is as
// large as the area in the direction where the form scrolls.
TEST(LayoutCheck, FindsFramesSmallerThanTheirForms)
{
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    struct Case
    {
        const char* what;
        QSize form;
        QSize frame;
        const char* kinds;
    };
    const Case cases[] = {
        {"the whole form in sight", {600, 400}, {700, 500}, ""},
        {"a frame lower than its form", {600, 400}, {700, 300}, "smaller than its form"},
        {"a frame narrower than its form", {600, 400}, {500, 500}, "smaller than its form"},
        {"a form higher than the area, the frame as high", {600, 900}, {700, 700}, ""},
        {"a form higher than the area, the frame lower", {600, 900}, {700, 600}, "smaller than its form"},
    };
    for (const Case& c : cases)
    {
        QMdiArea area;
        area.resize(1000, 700);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto* form = new QWidget;
        form->setMinimumSize(c.form);
        scroll->setWidget(form);
        QMdiSubWindow* frame = area.addSubWindow(scroll);
        area.show();
        frame->setGeometry(QRect(QPoint(0, 0), c.frame));
        frame->show();
        QCoreApplication::processEvents();
        QStringList kinds;
        for (const CLayoutFault& fault : layout_check::CheckWholeForms(area, {{QStringLiteral("checked"), frame}}))
            kinds << fault.kind;
        EXPECT_EQ(kinds.join(QLatin1Char(',')).toStdString(), c.kinds) << c.what;
    }
}

TEST_F(WindowLayoutTest, EveryWindowAndDialogFitsTheSmallLaptopScreen)
{
    ASSERT_TRUE(ScreenIsSet()) << "run with QT_QPA_PLATFORM=offscreen:configfile=" TARNEL_SOURCE_DIR
                                  "/tests/layout/screen-1366x768.json (ctest sets it)";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    // Without a project: the main window and the dialogs of its menus.
    ASSERT_TRUE(Start({}));
    const auto dialogsOfMenu = [this](QMenuBar* bar) {
        for (QAction* top : bar->actions())
        {
            QMenu* menu = top->menu();
            if (!menu)
                continue;
            emit menu->aboutToShow();
            for (QAction* action : menu->actions())
            {
                if (action->text().contains(QLatin1String("...")) && action->isEnabled())
                    action->trigger();
                QCoreApplication::processEvents();
            }
        }
    };
    Frame().CloseProject();
    QCoreApplication::processEvents();
    Check(Frame(), QStringLiteral("main window"), screen);
    dialogsOfMenu(Frame().GetMenuBar(TarnelCommand::kMenuNoProject));

    // The sample project, its site of interest and its group current.
    Frame().OpenProject(m_project.string());
    CDocTarnelQOV* document = Frame().GetProject();
    ASSERT_NE(document, nullptr) << m_handler.messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(document->GetPoolingGroupCount(), 0) << m_handler.messages.join(QLatin1Char('\n')).toStdString();
    CPoolingGroup* group = document->GetPoolingGroupAt(0);
    CStation* site = document->GetSiteOfInterest();
    ASSERT_NE(site, nullptr);
    document->SetCurrentStation(site);
    document->SetActivePoolingGroup(group);
    if (Frame().GetWorkgroupBar())
        Frame().GetWorkgroupBar()->show();
    QCoreApplication::processEvents();
    Check(Frame(), QStringLiteral("main window with the project"), screen);
    dialogsOfMenu(Frame().GetMenuBar(TarnelCommand::kMenuProject));

    // Every row of the template table that the program has a window for.
    QMdiArea* area = Frame().GetMdiArea();
    for (const CDocTemplate& row : GetDocTemplates())
    {
        const QString name = QStringLiteral("%1 in %2").arg(QLatin1String(row.viewClass.data(), row.viewClass.size()),
                                                           QLatin1String(row.frameClass.data(), row.frameClass.size()));
        if (!row.used)
            continue;  // rows kept for their classes; no command asks for them
        if (!row.factory)
        {
            m_unreached << name + QStringLiteral(": no window registered for the row yet");
            continue;
        }
        document->SetCurrentStation(site);
        document->SetActivePoolingGroup(group);
        QMdiSubWindow* frame = Frame().OpenTemplateView(row.viewClass, row.frameClass);
        QCoreApplication::processEvents();
        if (!frame)
        {
            m_faults << name + QStringLiteral(": could not be opened");
            continue;
        }
        m_checked << name;
        CheckPages(*frame, name, area->viewport()->rect());
        frame->close();
        QCoreApplication::processEvents();
    }

    // The settings editors of every kind, the QMED dialogs of every kind and
    // the pooled dialogs, through the runners the program attached.
    for (int kind = static_cast<int>(HostSettingsEditor::ReturnPeriods);
         kind <= static_cast<int>(HostSettingsEditor::GroupFittingSelection); ++kind)
        RunRegisteredSettingsEditor(static_cast<HostSettingsEditor>(kind), *document, group, &Frame());
    for (int kind = static_cast<int>(QmedDialog::Estimation); kind <= static_cast<int>(QmedDialog::DeriveFFC); ++kind)
        RunQmedDialog(static_cast<QmedDialog>(kind), *document, *group, &Frame());
    // The QMED sheet's donor and flow-variability pages exist for a group
    // that does not take QMED from the site's own record.
    const bool atSite = group->GetUseAtSiteQMED();
    group->SetUseAtSiteQMED(false);
    RunQmedDialog(QmedDialog::Estimation, *document, *group, &Frame());
    group->SetUseAtSiteQMED(atSite);
    CPoolingGroup built;
    RunRegisteredPoolingGroupDialog(*document, nullptr, site, 0, built, &Frame());
    RunGroupRenameDialog(*document, *group, &Frame());
    RunGroupCommentDialog(*site, CExtString());
    RunSitePicker(*group);
    QCoreApplication::processEvents();

    Report("windows");
}

// Every window kind of the template table open at once, each opened as the
// user opens it (the dashboards, the station details, the chart windows, the
// fittings views, Station Record Parameters ...), then Tile and Cascade as
// the Window menu runs them. No window opens at the place of another, each
// showing its whole form (or as large as the area); Tile leaves every frame
// inside the MDI area with part of its contents in sight; Cascade gives
// every frame at least the size it opened with and its whole form, or the
// area's size where the form needs more; after each, every frame's title
// bar is in sight and no two frames share a place. Under a
// window manager (TARNEL_LAYOUT_DISPLAY, see the layout test's CMake entry)
// the same pass runs on the real screen.
TEST_F(WindowLayoutTest, TileThenCascadeKeepsEveryOpenWindowInSightAndWhole)
{
    const QString skip = StartOnScreen();
    if (!skip.isEmpty())
        GTEST_SKIP() << skip.toStdString();
    COpenedSample sample;
    ASSERT_NO_FATAL_FAILURE(OpenSampleProject(sample));
    CDocTarnelQOV* document = sample.document;
    CPoolingGroup* group = sample.group;
    CStation* site = sample.site;
    CMDIClientWnd* area = sample.area;

    struct COpened
    {
        QString name;
        QMdiSubWindow* frame;
        QSize opening;
    };
    std::vector<COpened> opened;
    for (const CDocTemplate& row : GetDocTemplates())
    {
        if (!row.used || !row.factory)
            continue;
        document->SetCurrentStation(site);
        document->SetActivePoolingGroup(group);
        QMdiSubWindow* frame = Frame().OpenTemplateView(row.viewClass, row.frameClass);
        Settle();
        const QString name = QLatin1String(row.viewClass.data(), static_cast<qsizetype>(row.viewClass.size()));
        if (!frame)
        {
            m_faults << name + QStringLiteral(": could not be opened");
            continue;
        }
        const auto same = [frame](const COpened& o) { return o.frame == frame; };
        if (std::none_of(opened.begin(), opened.end(), same))
            opened.push_back({name, frame, frame->size()});
    }
    ASSERT_GE(opened.size(), 10u);
    std::vector<std::pair<QString, QMdiSubWindow*>> named;
    for (const COpened& o : opened)
        named.emplace_back(o.name, o.frame);
    // The title bars in sight after an arrangement, counted and reported;
    // as the windows opened only their places count (each new one lies on
    // top of the others).
    const auto checkTitleBars = [&](const QString& when, bool placesOnly) {
        std::set<QMdiSubWindow*> hidden;
        const QSize viewport = area->viewport()->size();
        for (CLayoutFault& fault : layout_check::CheckTitleBars(*area, named))
        {
            if (placesOnly && fault.kind != QLatin1String("same place"))
                continue;
            // A window whose form needs the whole area has no other place
            // that shows it whole: it opens over the window there.
            const auto frame = std::find_if(named.begin(), named.end(),
                                            [&fault](const auto& entry) { return entry.first == fault.window; });
            if (placesOnly && frame != named.end() && frame->second->width() >= viewport.width() &&
                frame->second->height() >= viewport.height())
                continue;
            for (const COpened& o : opened)
                if (o.name == fault.window)
                    hidden.insert(o.frame);
            fault.window += QLatin1Char(' ') + when;
            m_faults << layout_check::Describe(fault);
        }
        std::cout << "title bars in sight " << when.toStdString() << ": " << opened.size() - hidden.size() << " of "
                  << opened.size() << "\n";
    };
    checkTitleBars(QStringLiteral("as opened"), true);
    for (CLayoutFault& fault : layout_check::CheckWholeForms(*area, named))
    {
        fault.window += QStringLiteral(" as opened");
        m_faults << layout_check::Describe(fault);
    }

    ASSERT_TRUE(Frame().ExecuteCommand(TarnelCommand::kTile));
    Settle();
    tarnel_test::SaveScreenshot(Frame(), QStringLiteral("layout-all-windows-tiled"));
    for (const CLayoutFault& fault : layout_check::CheckTiledFrames(*area, named))
        m_faults << layout_check::Describe(fault);
    checkTitleBars(QStringLiteral("after Tile"), false);

    ASSERT_TRUE(Frame().ExecuteCommand(TarnelCommand::kCascade));
    Settle();
    tarnel_test::SaveScreenshot(Frame(), QStringLiteral("layout-all-windows-cascaded"));
    checkTitleBars(QStringLiteral("after Tile and Cascade"), false);
    for (CLayoutFault& fault : layout_check::CheckWholeForms(*area, named))
    {
        fault.window += QStringLiteral(" after Tile and Cascade");
        m_faults << layout_check::Describe(fault);
    }
    const QRect viewport = area->viewport()->rect();
    for (const COpened& o : opened)
    {
        const QString name = o.name + QStringLiteral(" after Tile and Cascade");
        m_checked << name;
        if (o.frame->width() < o.opening.width() || o.frame->height() < o.opening.height())
            m_faults << QStringLiteral("%1 | smaller than it opened | %2x%3 | opened %4x%5")
                            .arg(name)
                            .arg(o.frame->width())
                            .arg(o.frame->height())
                            .arg(o.opening.width())
                            .arg(o.opening.height());
        // The room the area has from the frame's place, and past its edges
        // as far as the frame reaches, where the area scrolls.
        Check(*o.frame, name, QRect(o.frame->pos(), viewport.bottomRight()).united(o.frame->geometry()));
    }
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
    Report("windows tiled and cascaded");
}

// The windows of one site's analysis as the user opens them one after
// another (the single-site dashboard, then the pooled dashboard, the site
// summary, the historical data, the pooled growth-curve fittings and the
// Station Manager), then Window > Cascade. Each opens showing its whole form,
// or as large as the area where its form needs more (the pooled dashboard's
// form is higher than the area), and Cascade keeps every frame's size with
// its whole form and its title bar in sight. Under a window manager
// (TARNEL_LAYOUT_DISPLAY) it runs on the real screen.
TEST_F(WindowLayoutTest, OneSitesWindowsOpenWholeAndCascadeKeepsTheirSizes)
{
    const QString skip = StartOnScreen();
    if (!skip.isEmpty())
        GTEST_SKIP() << skip.toStdString();
    COpenedSample sample;
    ASSERT_NO_FATAL_FAILURE(OpenSampleProject(sample));
    CDocTarnelQOV* document = sample.document;
    CPoolingGroup* group = sample.group;
    CStation* site = sample.site;
    CMDIClientWnd* area = sample.area;

    const struct
    {
        const char* view;
        const char* frame;
    } windows[] = {
        {"CViewStationDetails", "CFrmStationDetails"},
        {"CViewGroupDashboard", "CFrmTarnelBase"},
        {"CViewTabSiteSummary", "CFrmSiteSummary"},
        {"CViewStationHistoricData", "CFrmStationHistoricData"},
        {"CFVGroupFittings", "CFrmNonResizing"},
        {"CViewStationManager", "CFrmStationManager"},
    };
    std::vector<std::pair<QString, QMdiSubWindow*>> named;
    std::vector<QSize> opening;
    for (const auto& window : windows)
    {
        document->SetCurrentStation(site);
        document->SetActivePoolingGroup(group);
        QMdiSubWindow* frame = Frame().OpenTemplateView(window.view, window.frame);
        Settle();
        ASSERT_NE(frame, nullptr) << window.view;
        const QString name = QString::fromLatin1(window.view);
        std::cout << name.toStdString() << " opens " << frame->width() << " x " << frame->height() << " at "
                  << frame->x() << "," << frame->y() << "\n";
        for (CLayoutFault& fault : layout_check::CheckWholeForms(*area, {{name, frame}}))
        {
            fault.window += QStringLiteral(" as opened");
            m_faults << layout_check::Describe(fault);
        }
        named.emplace_back(name, frame);
        opening.push_back(frame->size());
    }
    tarnel_test::SaveScreenshot(Frame(), QStringLiteral("layout-one-sites-windows-opened"));

    ASSERT_TRUE(Frame().ExecuteCommand(TarnelCommand::kCascade));
    Settle();
    tarnel_test::SaveScreenshot(Frame(), QStringLiteral("layout-one-sites-windows-cascaded"));
    for (std::size_t i = 0; i < named.size(); ++i)
    {
        const auto& [name, frame] = named[i];
        m_checked << name + QStringLiteral(" cascaded");
        std::cout << name.toStdString() << " cascaded " << frame->width() << " x " << frame->height() << " at "
                  << frame->x() << "," << frame->y() << "\n";
        if (frame->width() < opening[i].width() || frame->height() < opening[i].height())
            m_faults << QStringLiteral("%1 cascaded | smaller than it opened | %2x%3 | opened %4x%5")
                            .arg(name)
                            .arg(frame->width())
                            .arg(frame->height())
                            .arg(opening[i].width())
                            .arg(opening[i].height());
    }
    for (CLayoutFault& fault : layout_check::CheckWholeForms(*area, named))
    {
        fault.window += QStringLiteral(" cascaded");
        m_faults << layout_check::Describe(fault);
    }
    for (CLayoutFault& fault : layout_check::CheckTitleBars(*area, named))
    {
        fault.window += QStringLiteral(" cascaded");
        m_faults << layout_check::Describe(fault);
    }
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
    Report("one site's windows cascaded");
}

// A station opened from the Station Manager (a double click on its row):
// its single-site dashboard opens as every new window opens, showing its
// whole form inside the area, not at the window system's default place.
TEST_F(WindowLayoutTest, AStationOpenedFromTheStationManagerShowsItsWholeForm)
{
    ASSERT_TRUE(ScreenIsSet()) << "run with QT_QPA_PLATFORM=offscreen:configfile=" TARNEL_SOURCE_DIR
                                  "/tests/layout/screen-1366x768.json (ctest sets it)";
    ASSERT_TRUE(Start({QString::fromStdString(m_project.string())}));
    Settle();
    CDocTarnelQOV* document = Frame().GetProject();
    ASSERT_NE(document, nullptr) << m_handler.messages.join(QLatin1Char('\n')).toStdString();
    auto* area = qobject_cast<CMDIClientWnd*>(Frame().GetMdiArea());
    ASSERT_NE(area, nullptr);
    QMdiSubWindow* manager = Frame().OpenTemplateView("CViewStationManager", "CFrmStationManager");
    ASSERT_NE(manager, nullptr);
    Settle();
    document->SetCurrentStation(document->GetSiteOfInterest());
    ASSERT_TRUE(ActivateStationDetailsView(*document));
    Settle();
    QMdiSubWindow* details = area->activeSubWindow();
    ASSERT_NE(details, nullptr);
    ASSERT_NE(details, manager);
    const QString name = QStringLiteral("CViewStationDetails from the Station Manager");
    m_checked << name;
    if (!area->viewport()->rect().contains(details->geometry()))
        m_faults << QStringLiteral("%1 | past the area | %2x%3 at %4,%5")
                        .arg(name)
                        .arg(details->width())
                        .arg(details->height())
                        .arg(details->x())
                        .arg(details->y());
    for (CLayoutFault& fault : layout_check::CheckWholeForms(*area, {{name, details}}))
        m_faults << layout_check::Describe(fault);
    for (CLayoutFault& fault : layout_check::CheckTitleBars(*area, {{QStringLiteral("manager"), manager}, {name, details}}))
        if (fault.kind == QLatin1String("same place"))
            m_faults << layout_check::Describe(fault);
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
    Report("a station opened from the Station Manager");
}

}  // namespace

// A new group's dashboard, opened as the user opens it (the site's "Pooled &
// QMED Analysis..." and "Create" in the group dialog), on the small laptop
// screen with the main window as a window manager leaves it (its title bar
// takes the top of the screen, so the MDI area is lower than the dashboard's
// opening height): the frame inside the MDI area, and the member grid at its
// first column with the "QMED AM" header whole. A second new group reuses
// the dashboard, whose grid the user had scrolled to its last column.
TEST_F(WindowLayoutTest, NewGroupsDashboardOpensInsideTheAreaAtItsGridsFirstColumn)
{
    ASSERT_TRUE(ScreenIsSet()) << "run with QT_QPA_PLATFORM=offscreen:configfile=" TARNEL_SOURCE_DIR
                                  "/tests/layout/screen-1366x768.json (ctest sets it)";
    ASSERT_TRUE(Start({QString::fromStdString(m_project.string())}));
    Frame().resize(Frame().width(), Frame().height() - 30);
    Settle();
    CDocTarnelQOV* document = Frame().GetProject();
    ASSERT_NE(document, nullptr) << m_handler.messages.join(QLatin1Char('\n')).toStdString();
    QMdiArea* area = Frame().GetMdiArea();
    ASSERT_LT(area->viewport()->height(), 710);
    document->UpdateAllViewsEx(nullptr, ViewHint::kStationBits, document->GetSiteOfInterest());
    m_handler.onDialog = [](QDialog& dialog) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
        {
            if (button->text().remove(QLatin1Char('&')) == QLatin1String("Create"))
                button->click();
        }
    };

    CSpreadGrid* scrolled = nullptr;
    for (const char* opening : {"new dashboard", "dashboard reused"})
    {
        SCOPED_TRACE(opening);
        const int groups = document->GetPoolingGroupCount();
        ASSERT_TRUE(Frame().ExecuteCommand(TarnelCommand::kPooledAnalysis));
        Settle();
        ASSERT_EQ(document->GetPoolingGroupCount(), groups + 1)
            << m_handler.messages.join(QLatin1Char('\n')).toStdString();
        QMdiSubWindow* frame = area->activeSubWindow();
        ASSERT_NE(frame, nullptr);
        auto* tabs = frame->findChild<CGroupMembersTabCtrl*>();
        ASSERT_NE(tabs, nullptr);
        CSpreadGrid& grid = tabs->GetAMPage()->GetGrid();
        if (scrolled)
            EXPECT_EQ(&grid, scrolled);

        const QString name = QStringLiteral("new group's dashboard (%1)").arg(QLatin1String(opening));
        m_checked << name;
        Check(*frame, name, area->viewport()->rect());
        EXPECT_TRUE(area->viewport()->rect().contains(frame->geometry()))
            << frame->geometry().height() << " px high in " << area->viewport()->height();
        const QHeaderView& header = *grid.horizontalHeader();
        EXPECT_EQ(header.sectionViewportPosition(0), 0);
        int qmed = -1;
        for (int column = 0; column < header.count(); ++column)
        {
            if (grid.model()->headerData(column, Qt::Horizontal).toString() == QLatin1String("QMED AM"))
                qmed = column;
        }
        ASSERT_GE(qmed, 0);
        const int left = header.sectionViewportPosition(qmed);
        const int needed = header.fontMetrics().horizontalAdvance(QStringLiteral("QMED AM")) +
                           2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        EXPECT_GE(left, 0);
        EXPECT_LE(left + header.sectionSize(qmed), header.viewport()->width())
            << "the grid shows " << header.viewport()->width() << " px";
        EXPECT_GE(header.sectionSize(qmed), needed);

        // The user scrolls the grid to its last column before the next group.
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        ASSERT_GT(grid.horizontalScrollBar()->value(), 0);
        scrolled = &grid;
    }
    Report("new group's dashboard");
}
