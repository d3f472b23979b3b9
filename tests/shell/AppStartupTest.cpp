// Start-up, the window's states, the dataset loop and closing, with the
// application started in process on a temporary settings folder.

#include "AppTestSupport.h"

#include "controls/FrmTarnelBase.h"
#include "controls/TarnelView.h"
#include "project/DocTarnelQOV.h"
#include "shell/DistributionMethodMask.h"
#include "shell/DocTemplates.h"
#include "shell/WorkgroupDlgBar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include <sys/stat.h>

namespace
{

using namespace app_test;
namespace TC = TarnelCommand;

// What the window shows.
struct WindowState
{
    // Menu bar id from GetCurrentMenu, compared with the TC constants kMenuProject or
    // kMenuNoProject.
    int menu;
    // True when the workgroup bar is not hidden; the tests expect it shown only while a project is
    // open.
    bool treeShown;
    std::string barTitle;
    // Text of column 0 of the bar's site header item; after an open it carries " - " and the
    // project's file stem.
    std::string siteHeader;
    std::string pooledHeader;
    std::string title;
    // Status bar pane count from the frame: 2 in the project states checked here, 1 without a
    // project.
    int panes;
};

// Reads every field from the live frame in one call. The workgroup bar is dereferenced without a
// check, so the frame must already have built it.
WindowState StateOf(CFrmTarnelQOV& frame)
{
    const CWorkgroupDlgBar* bar = frame.GetWorkgroupBar();
    return {frame.GetCurrentMenu(),
            !bar->isHidden(),
            bar->windowTitle().toStdString(),
            bar->GetSiteHeader()->text(0).toStdString(),
            bar->GetPooledHeader()->text(0).toStdString(),
            frame.windowTitle().toStdString(),
            frame.GetStatusPaneCount()};
}

// Compares field by field rather than as one struct, so a failure names the field that differs and
// the remaining fields are still checked.
void ExpectState(CFrmTarnelQOV& frame, const WindowState& expected)
{
    const WindowState state = StateOf(frame);
    EXPECT_EQ(state.menu, expected.menu);
    EXPECT_EQ(state.treeShown, expected.treeShown);
    EXPECT_EQ(state.barTitle, expected.barTitle);
    EXPECT_EQ(state.siteHeader, expected.siteHeader);
    EXPECT_EQ(state.pooledHeader, expected.pooledHeader);
    EXPECT_EQ(state.title, expected.title);
    EXPECT_EQ(state.panes, expected.panes);
}

using AppStartupTest = ShellAppTest;

// Runs with the fixture's defaults: welcome screen hidden and the sample dataset registered as the
// default, so start-up runs no dialog and no box.
TEST_F(AppStartupTest, PlainStartMakesAnUntitledProjectAndClosingAsksNothing)
{
    PrepareSettings();
    ASSERT_TRUE(Start());
    // SettingsPath is built from the fixture's temporary home, so the app must resolve its
    // settings through that folder and not a real one.
    EXPECT_EQ(m_app->GetSettingsPath(), SettingsPath());
    // The start-up folder is the process's working directory when the test runs.
    EXPECT_EQ(GetStartupFolder(), fs::current_path().string());
    // Compared as a whole std::array, so a change to any one of the eight entries fails here.
    EXPECT_EQ(g_DistributionMethodMask, (std::array<int, 8>{3, 15, 11, 15, 247, 3, 2, 3}));
    // ReadFile returns an empty string for a missing log, so a log that was never written fails
    // this find rather than erroring.
    EXPECT_NE(ReadFile(fs::path(SettingsFolder()) / "logs" / "tarnel_log.txt").find("Logging initialised"),
              std::string::npos);
    // The untitled state: project menu, tree shown, headers with no project suffix, and a title
    // ending "Untitled".
    ExpectState(Frame(), {TC::kMenuProject, true, "Project", "Site of Interest", "Pooled & QMED Analysis",
                          "TARNEL 5 Project - Untitled", 2});
    ASSERT_NE(Frame().GetProject(), nullptr);
    EXPECT_FALSE(Frame().GetProject()->IsModifiedDeep());
    EXPECT_EQ(Frame().GetProject()->GetUsePotQmed(), 1);
    EXPECT_EQ(Frame().GetProject()->GetMethodYear(), CDocTarnelQOV::kMethodYear2008);
    tarnel_test::SaveScreenshot(Frame(), QStringLiteral("main-window-untitled"));

    // PrepareSettings writes only the Default dataset and HideWelcomeScreen, so this key is absent
    // until the app writes its own settings.
    EXPECT_EQ(ReadSetting("Main Options", "MaxDonorGroupSize"), "<absent>");
    EXPECT_TRUE(Frame().close());  // no message box: the unscripted hooks would fail the test
    // Closing the frame wrote the main options, including this key with 10.
    EXPECT_EQ(ReadSetting("Main Options", "MaxDonorGroupSize"), "10");
    // A successful close also releases the project.
    EXPECT_EQ(Frame().GetProject(), nullptr);
    // ExitInstance returns 0 after the clean close.
    EXPECT_EQ(m_app->ExitInstance(), 0);
    // The hooks recorded no box over the whole run, from start to exit.
    EXPECT_TRUE(m_ui.messageBoxes.empty());
}

// Walks the frame through no project, an open project, a refused second open and a failed load,
// checking the window state after each.
TEST_F(AppStartupTest, WindowStatesFollowTheProject)
{
    PrepareSettings();
    {
        // Before any project.
        CTarnelQOVApp app;
        // The store is opened on the prepared settings file before the frame that reads from it is
        // built.
        CSettingsStore store(SettingsPath());
        // A frame built directly without InitInstance has no project. Here the site header reads
        // "Imported Catchments", unlike the "Site of Interest" seen after a project has been
        // closed.
        CFrmTarnelQOV frame(app, store);
        ExpectState(frame, {TC::kMenuNoProject, false, "Project", "Imported Catchments", "Pooled & QMED Analysis",
                            "TARNEL 5", 1});
    }
    // A name with a space and an extension, so the checks below can tell where the stem ("My
    // Project") is shown and where the full file name is.
    const fs::path myProject = m_home.Path() / "My Project.txml";
    // Copied so the test works on its own file and the sample stays as it is.
    fs::copy_file(kSamples / "project" / "sample.txml", myProject);
    // Start without arguments makes the untitled project; closing it next gives the no-project
    // state reached from a running app.
    ASSERT_TRUE(Start());

    Frame().CloseProject();
    ExpectState(Frame(), {TC::kMenuNoProject, false, "Project", "Site of Interest", "Pooled & QMED Analysis",
                          "TARNEL 5", 1});

    // Opening puts the file stem into all three bar texts and the file name with extension into
    // the window title.
    Frame().OpenProject(myProject.string());
    ASSERT_NE(Frame().GetProject(), nullptr);
    ExpectState(Frame(), {TC::kMenuProject, true, "Project - My Project", "Site of Interest - My Project",
                          "Pooled & QMED Analysis - My Project",
                          "TARNEL 5 Project - My Project.txml", 2});
    // A project that opens goes to the front of the recent list.
    EXPECT_EQ(m_app->GetRecentFiles().front(), myProject.string());

    // A second open is refused and the first project stays.
    CDocTarnelQOV* first = Frame().GetProject();
    // ExpectMessageBox queues the answer for the next box; the hooks record each box's text and
    // icon in m_ui.messageBoxes.
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    Frame().OpenProject(myProject.string());
    // The refused open leaves the same project object in place, not a reloaded copy.
    EXPECT_EQ(Frame().GetProject(), first);
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text, QStringLiteral("There is a project already open, close it first!"));
    EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::NoIcon);

    // A file that is no project: its load message, then no project.
    Frame().CloseProject();
    const fs::path broken = m_home.Path() / "broken.txml";
    // Plain text that is no XML, so the load fails at parsing.
    std::ofstream(broken) << "not a project";
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    Frame().OpenProject(broken.string());
    EXPECT_EQ(Frame().GetProject(), nullptr);
    ASSERT_EQ(m_ui.messageBoxes.size(), 2u);
    // The load message names the path that failed.
    EXPECT_TRUE(m_ui.messageBoxes[1].text.contains(QString::fromStdString(broken.string())));
    EXPECT_EQ(m_ui.messageBoxes[1].icon, QMessageBox::Warning);
    // After the failed load the bar title is plain again, but the headers keep the suffix of the
    // last project that was open.
    ExpectState(Frame(), {TC::kMenuNoProject, false, "Project", "Site of Interest - My Project",
                          "Pooled & QMED Analysis - My Project", "TARNEL 5", 1});
    // No site items are left under the header, so nothing of the earlier project is listed.
    EXPECT_TRUE(Frame().GetWorkgroupBar()->GetSiteHeader()->childCount() == 0);
}

// PrepareSettings(false) leaves HideWelcomeScreen unwritten, so the about screen runs; rejecting
// it still lets start-up succeed.
TEST_F(AppStartupTest, StartUpScreenRunsUnlessHidden)
{
    PrepareSettings(false);
    m_ui.ExpectDialog(QDialog::Rejected);
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_ui.dialogs.size(), 1u);
    EXPECT_EQ(m_ui.dialogs[0].className, QStringLiteral("CDlgAbout"));
}

TEST_F(AppStartupTest, DatasetLoopEndsStartUpWhenCancelledWithoutDefault)
{
    struct Case
    {
        const char* name;
        bool damaged;  // the default dataset fails verification
    };
    // Two ways to reach the dataset loop: no Default key at all, and a Default folder whose files
    // fail verification.
    for (const Case c : {Case{"no default", false}, Case{"default fails verification", true}})
    {
        SCOPED_TRACE(c.name);
        // Each pass starts from an empty settings folder so nothing from the previous pass is
        // read.
        fs::remove_all(SettingsFolder());
        // Left empty in the first case, which makes PrepareSettings skip the Default key.
        std::string folder;
        if (c.damaged)
        {
            folder = (m_home.Path() / "damaged").string();
            fs::remove_all(folder);
            fs::copy(kSamples / "dataset", folder);
            // Appending one byte to a copied file makes verification fail while the folder itself
            // is still there.
            std::ofstream(fs::path(folder) / "90001.AM", std::ios::app) << "1";
        }
        PrepareSettings(true, folder);
        m_ui.messageBoxes.clear();
        m_ui.dialogs.clear();
        if (c.damaged)
            m_ui.ExpectMessageBox(QMessageBox::Ok);
        // Rejecting the registry dialog is the cancel that ends start-up.
        m_ui.ExpectDialog(QDialog::Rejected);
        EXPECT_FALSE(Start());
        ASSERT_EQ(m_ui.dialogs.size(), 1u);
        EXPECT_EQ(m_ui.dialogs[0].className, QStringLiteral("CDlgPeakFlowsRegistry"));
        if (c.damaged)
        {
            ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
            EXPECT_TRUE(m_ui.messageBoxes[0].text.startsWith(QStringLiteral("Unable to load Peak Flow Dataset")));
            EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::NoIcon);
        }
        else
        {
            EXPECT_TRUE(m_ui.messageBoxes.empty());
        }
        // The settings were written although start-up failed.
        EXPECT_EQ(ReadSetting("Main Options", "MaxDonorGroupSize"), "10");
        // The app is destroyed before the next pass removes the settings folder under it.
        m_app.reset();
    }
}

TEST_F(AppStartupTest, LoggingThatCannotStartEndsStartUp)
{
    PrepareSettings();
    // A regular file named "logs" takes the place where the logs folder has to be created, so
    // logging cannot start.
    std::ofstream(fs::path(SettingsFolder()) / "logs") << "a file where the logs folder belongs";
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    EXPECT_FALSE(Start());
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text, QStringLiteral("Failed to initialise logging"));
    EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::Warning);
    // Start-up stopped before any frame was created.
    EXPECT_EQ(m_app->GetFrame(), nullptr);
}

// A settings file that cannot be read (far too large, a named pipe, a
// socket, a folder) is said once at start-up with its path and why; the
// program goes on without settings (the start-up screen shown, no dataset
// registered, so the registry dialog comes) and leaves the file as it was.
TEST_F(AppStartupTest, UnreadableSettingsFileIsSaidOnceAndKept)
{
    enum class Kind
    {
        Huge,
        Pipe,
        Socket,
        Folder
    };
    struct Case
    {
        Kind kind;
        const char* why;
    };
    // Expected reasons, one per kind. The huge case quotes 2 << 30 = 2147483648 bytes against the
    // 16 MB limit.
    const Case cases[] = {
        {Kind::Huge, "it is 2 GB (2147483648 bytes), larger than a settings file can be (at most 16 MB)"},
        {Kind::Pipe, "it is a named pipe, not a regular file"},
        {Kind::Socket, "it is a socket, not a regular file"},
        {Kind::Folder, "it is a folder, not a regular file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        fs::remove_all(SettingsFolder());
        PrepareSettings();
        // PrepareSettings creates the folder and the file; removing only the file frees its path
        // for a non-regular object while the folder stays.
        fs::remove(SettingsPath());
        // Optional so a socket exists only in the Socket case and stays bound until the checks
        // after the run are done.
        std::optional<tarnel_test::BoundSocket> socket;
        switch (c.kind)
        {
        case Kind::Huge:
            // 2 << 30 is 2147483648 bytes, the size named in the expected text.
            ASSERT_TRUE(tarnel_test::WriteSparseFile(SettingsPath(), std::uint64_t{2} << 30));
            break;
        case Kind::Pipe:
            // mkfifo returns 0 on success; 0600 gives the owner read and write.
            ASSERT_EQ(::mkfifo(SettingsPath().c_str(), 0600), 0);
            break;
        case Kind::Socket:
            socket.emplace(SettingsPath());
            break;
        case Kind::Folder:
            fs::create_directory(SettingsPath());
            break;
        }
        m_ui.messageBoxes.clear();
        m_ui.dialogs.clear();
        // One warning box, then two rejected dialogs: the about screen, which is not hidden
        // without settings, and the registry dialog, since no dataset is registered.
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        m_ui.ExpectDialog(QDialog::Rejected);
        m_ui.ExpectDialog(QDialog::Rejected);
        // Start fails because the registry dialog was rejected, not because of the settings file.
        EXPECT_FALSE(Start());
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
        // The box names the path, the reason for this kind, and that this session's settings are
        // not kept.
        EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(),
                  "The settings file " + SettingsPath() + " could not be read: " + c.why +
                      ".\n\nTARNEL starts with its default settings and leaves that file as it is: settings "
                      "changed in this session are not kept.");
        EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::Warning);
        // Without its settings the start-up screen is not hidden.
        ASSERT_EQ(m_ui.dialogs.size(), 2u);
        EXPECT_EQ(m_ui.dialogs[0].className, QStringLiteral("CDlgAbout"));
        EXPECT_EQ(m_ui.dialogs[1].className, QStringLiteral("CDlgPeakFlowsRegistry"));
        // The app is destroyed first, so anything it would do on exit has run before the file is
        // checked.
        m_app.reset();
        // The object at the settings path must still be of the same kind, and a huge file keeps
        // its exact size.
        switch (c.kind)
        {
        case Kind::Huge:
            EXPECT_TRUE(fs::is_regular_file(SettingsPath()));
            EXPECT_EQ(fs::file_size(SettingsPath()), std::uint64_t{2} << 30);
            break;
        case Kind::Pipe:
            EXPECT_TRUE(fs::is_fifo(SettingsPath()));
            break;
        case Kind::Socket:
            EXPECT_TRUE(fs::is_socket(SettingsPath()));
            break;
        case Kind::Folder:
            EXPECT_TRUE(fs::is_directory(SettingsPath()));
            break;
        }
        // Releases the socket at the end of each pass, before the next pass removes the folder.
        socket.reset();
    }
}

TEST_F(AppStartupTest, SaveQuestionAnswers)
{
    PrepareSettings();
    ASSERT_TRUE(Start());
    // An untouched new project needs no question, so the call returns true and no box is shown.
    EXPECT_TRUE(m_app->SaveAllModified());  // an untouched new project
    struct Case
    {
        QMessageBox::StandardButton answer;
        bool expected;
    };
    // Yes saves an untitled project through the save prompt, here cancelled.
    for (const Case c : {Case{QMessageBox::Cancel, false}, Case{QMessageBox::No, true}, Case{QMessageBox::Yes, false}})
    {
        // Set before each answer, since an answer may leave the flag cleared.
        Frame().GetProject()->SetModifiedFlag(true);
        // Cancel returns false, No discards and returns true, and Yes returns false because the
        // save dialog is cancelled.
        m_ui.ExpectMessageBox(c.answer);
        // Yes on an untitled project opens a save file dialog; an empty CUiFileDialogResult
        // answers it as cancelled.
        if (c.answer == QMessageBox::Yes)
            m_ui.ExpectFileDialog(CUiFileDialogResult{});
        EXPECT_EQ(m_app->SaveAllModified(), c.expected);
        // back() is the box this pass added, whatever earlier passes recorded.
        EXPECT_EQ(m_ui.messageBoxes.back().text,
                  QStringLiteral("Your Project has been modified, would you like to save the changes?"));
        EXPECT_EQ(m_ui.messageBoxes.back().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    // Closing with a child window active asks too, and Cancel keeps the window.
    auto* child = Frame().GetMdiArea()->addSubWindow(new QWidget);
    // Shown and made active so that the close below runs with an active child window.
    child->show();
    Frame().GetMdiArea()->setActiveSubWindow(child);
    // Cancel on the save question, so the close is refused.
    m_ui.ExpectMessageBox(QMessageBox::Cancel);
    EXPECT_FALSE(Frame().close());
    EXPECT_NE(Frame().GetProject(), nullptr);
    // Cleared so the fixture's teardown closes without a box, which the hooks have no answer for.
    Frame().GetProject()->SetModifiedFlag(false);
}

TEST_F(AppStartupTest, RecentFiles)
{
    PrepareSettings();
    ASSERT_TRUE(Start());
    std::vector<std::string> files;
    // Five existing copies are added oldest first, so each new one goes to the front.
    for (int i = 0; i < 5; ++i)
    {
        files.push_back((m_home.Path() / ("p" + std::to_string(i) + ".txml")).string());
        fs::copy_file(kSamples / "project" / "sample.txml", files.back());
        m_app->AddRecentFile(files.back());
    }
    // The missing file is not listed, and p0 drops off, so the list holds at most four entries,
    // newest first.
    m_app->AddRecentFile((m_home.Path() / "missing.txml").string());
    EXPECT_EQ(m_app->GetRecentFiles(), (std::vector<std::string>{files[4], files[3], files[2], files[1]}));

    // The menu shows the list in place of its placeholder.
    QMenu* file = Frame().GetMenuBar(TC::kMenuProject)->actions().front()->menu();
    // Emitted by hand so the menu fills in the recent entries as it does when it opens.
    emit file->aboutToShow();
    QStringList texts;
    // Only visible non-separator items are collected, so a hidden placeholder does not count.
    for (const QAction* action : file->actions())
    {
        if (action->isVisible() && !action->isSeparator())
            texts << action->text();
    }
    // The newest file is entry "&1" followed by its full path.
    EXPECT_TRUE(texts.contains(QStringLiteral("&1 %1").arg(QString::fromStdString(files[4]))));
    EXPECT_FALSE(texts.contains(QStringLiteral("R&ecent File")));

    // A file that is gone: one box says so before anything is asked, the
    // entry goes, and the open project stays as it was, modified and all.
    fs::remove(files[4]);
    CDocTarnelQOV* open = Frame().GetProject();
    // Marked modified to show the missing-file check comes before any save question.
    open->SetModifiedFlag(true);
    // Only one box is scripted, the missing-file warning; a save question as well would find no
    // answer.
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    // The command reports handled even though nothing was opened.
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kRecentFileFirst));
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(),
              "The project file " + files[4] +
                  " cannot be found: it may have been moved, renamed or deleted, or its drive is not "
                  "connected.\n\nIt has been taken off the list of recent files.");
    EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(Frame().GetProject(), open);
    EXPECT_TRUE(open->IsModifiedDeep());
    EXPECT_EQ(Frame().GetCurrentMenu(), TC::kMenuProject);
    // Only the missing entry went; the others kept their order.
    EXPECT_EQ(m_app->GetRecentFiles(), (std::vector<std::string>{files[3], files[2], files[1]}));
    // Cleared so the close below asks nothing.
    open->SetModifiedFlag(false);

    // The list is kept for the next run.
    EXPECT_TRUE(Frame().close());
    // ExitInstance writes the recent list. File1 is the newest, and with three entries File4 is
    // absent.
    m_app->ExitInstance();
    EXPECT_EQ(ReadSetting("Recent File List", "File1"), files[3]);
    EXPECT_EQ(ReadSetting("Recent File List", "File4"), "<absent>");
}

// A file picked to open in place of the open project that cannot even be
// opened as a project file (a socket, a named pipe, a file far larger than
// any project) is refused with the load's words before the open project is
// closed: the project and its windows stay.
TEST_F(AppStartupTest, AFileThatCannotBeOpenedKeepsTheOpenProject)
{
    PrepareSettings();
    const fs::path project = m_home.Path() / "kept.txml";
    fs::copy_file(kSamples / "project" / "sample.txml", project);
    const fs::path socketPath = m_home.Path() / "socket.txml";
    // The socket stays bound for the whole test, so its path stays a socket while the cases run.
    const tarnel_test::BoundSocket socket(socketPath.string());
    const fs::path pipePath = m_home.Path() / "pipe.txml";
    ASSERT_EQ(::mkfifo(pipePath.c_str(), 0600), 0);
    const fs::path hugePath = m_home.Path() / "huge.txml";
    // 2 << 30 bytes, over the project size limit.
    ASSERT_TRUE(tarnel_test::WriteSparseFile(hugePath.string(), std::uint64_t{2} << 30));
    // The argument opens this project at start-up; it is the project that must survive each
    // refused open.
    ASSERT_TRUE(Start({QString::fromStdString(project.string())}));
    CDocTarnelQOV* open = Frame().GetProject();
    ASSERT_NE(open, nullptr);
    struct Case
    {
        fs::path path;
        const char* said;
    };
    const Case cases[] = {
        {socketPath, "it is a socket, not a regular file"},
        {pipePath, "it is a named pipe, not a regular file"},
        {hugePath, "larger than a project file can be"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.filename().string());
        m_ui.messageBoxes.clear();
        // The file dialog is answered as accepted with the case's one path.
        m_ui.ExpectFileDialog(CUiFileDialogResult{true, {QString::fromStdString(c.path.string())}, {}});
        // One box is expected: the load's refusal, with no save question first.
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        // The command counts as handled even though the file was refused.
        EXPECT_TRUE(Frame().ExecuteCommand(TC::kOpenProject));
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
        const std::string text = m_ui.messageBoxes[0].text.toStdString();
        // rfind(prefix, 0) == 0 means the text begins with the prefix; the text is printed on
        // failure.
        EXPECT_EQ(text.rfind("The project " + c.path.string() + " could not be read: ", 0), 0u) << text;
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        // Both the project object and its path are unchanged.
        EXPECT_EQ(Frame().GetProject(), open);
        EXPECT_EQ(std::string(open->GetProjectPath()), project.string());
    }
}

// A file picked to open in place of the open project that opens but cannot
// be read as a project (damaged, empty, XML that is no project, a method
// year or file version the program does not know) is refused with the
// load's words before the open project is closed: the project and its
// windows stay. The same from the recent-file list.
TEST_F(AppStartupTest, AFileThatCannotBeReadKeepsTheOpenProjectAndItsWindows)
{
    PrepareSettings();
    const fs::path project = m_home.Path() / "kept.txml";
    fs::copy_file(kSamples / "project" / "sample.txml", project);
    struct Case
    {
        const char* file;
        const char* content;
        const char* noun;  // the load's message: "The <noun> <path><said>"
        const char* said;
    };
    // A non-project XML file is called a "file"; the others are called a "project" in the load
    // message.
    const Case cases[] = {
        {"damaged.txml", "<?xml version=\"1.0\"?>\n<Project version=\"3\"><Options></Project>", "project",
         " could not be read: the file is damaged or is not a TARNEL project file (XML parser: Start-end tags "
         "mismatch)"},
        {"empty.txml", "", "project",
         " could not be read: the file is damaged or is not a TARNEL project file (XML parser: No document "
         "element found)"},
        {"other.txml", "<?xml version=\"1.0\"?>\n<Station number=\"1\"/>", "file", " is not a TARNEL project."},
        {"method.txml", "<Project version=\"7\" tarnelMethod=\"2016\"/>", "project",
         " has an invalid value for TARNEL method."},
        {"newer.txml", "<Project version=\"99\"/>", "project", " was created with a newer version of TARNEL"},
    };
    ASSERT_TRUE(Start({QString::fromStdString(project.string())}));
    CDocTarnelQOV* open = Frame().GetProject();
    ASSERT_NE(open, nullptr);
    // Created as a child window with one view, so the test can check that a refused open leaves
    // windows open.
    auto* child = new CFrmTarnelBase;
    child->setWindowTitle(QStringLiteral("Child"));
    child->Create({new CTarnelView});
    // CFrmTarnelBase converts to QMdiSubWindow, so the QPointer becomes null if the window is
    // deleted.
    const QPointer<QMdiSubWindow> window = child;
    // Handles the events from creating the child before the loop starts.
    QCoreApplication::processEvents();
    // Each case runs first through Open Project, then through the recent list.
    for (const bool recent : {false, true})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.file) + (recent ? " from the recent files" : " from Open Project"));
            const fs::path path = m_home.Path() / c.file;
            // Written in binary so the content reaches the file byte for byte; an empty string
            // leaves a zero-byte file.
            std::ofstream(path, std::ios::binary) << c.content;
            m_ui.messageBoxes.clear();
            m_ui.ExpectMessageBox(QMessageBox::Ok);
            if (recent)
            {
                // Added files go to the front, so the new entry is at index 0.
                m_app->AddRecentFile(path.string());
                ASSERT_EQ(m_app->GetRecentFile(0), path.string());
                // OnOpenRecentFile returns false when the file is refused.
                EXPECT_FALSE(m_app->OnOpenRecentFile(0));
            }
            else
            {
                m_ui.ExpectFileDialog(CUiFileDialogResult{true, {QString::fromStdString(path.string())}, {}});
                EXPECT_TRUE(Frame().ExecuteCommand(TC::kOpenProject));
            }
            ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
            const std::string text = m_ui.messageBoxes[0].text.toStdString();
            // For example "The project <path> could not be read: ..." for damaged.txml, or "The
            // file <path> is not ..." for other.txml.
            EXPECT_EQ(text.rfind(fmt::format("The {} {}{}", c.noun, path.string(), c.said), 0), 0u) << text;
            EXPECT_EQ(Frame().GetProject(), open);
            EXPECT_EQ(std::string(open->GetProjectPath()), project.string());
            // Runs deferred deletions before the QPointer check, so a closed window would show up
            // as null.
            QCoreApplication::processEvents();
            EXPECT_FALSE(window.isNull());
        }
    }
    // Closes the child so teardown finds no windows left.
    Frame().CloseAllChildren();
}

TEST_F(AppStartupTest, MenusHoldExactlyTheirItems)
{
    PrepareSettings();
    ASSERT_TRUE(Start());
    // Menu, then its items; "-" a separator.
    const std::vector<std::pair<int, QStringList>> expected = {
        {TC::kMenuNoProject,
         {"&File", "&New Project\tCtrl+N", "Open Project... \tCtrl+O", "-", "R&ecent File", "-", "E&xit",
          "&Options", "&Options...",
          "&View", "&Toolbar", "&Status Bar",
          "&Help", "&View Help...", "-", "&About TARNEL...", "&Terms and Conditions"}},
        {TC::kMenuProject,
         {"&File", "&New Project\tCtrl+N", "&Open Project\tCtrl+O", "-", "&Import Site...\tCtrl+I", "-",
          "&Save\tCtrl+S", "Save &As...", "Print All Pages...", "-", "R&ecent File", "-", "E&xit",
          "&Options", "&Return Periods...", "-", "&Project Options...", "&User Options...", "Peak &Flow Datasets...",
          "&View", "&Toolbar", "&Status Bar", "-", "&Project", "Station &Manager",
          "&Window", "&Cascade", "&Tile", "&Arrange Icons",
          "&Help", "&View Help...", "-", "&About TARNEL", "&Terms and Conditions"}},
    };
    // Each menu id with its expected flat list of titles and items.
    for (const auto& [menuId, items] : expected)
    {
        SCOPED_TRACE(menuId);
        QStringList walked;
        // Walks each top-level title, then its items, with "-" for separators. Hidden items are
        // not filtered, so the "R&ecent File" placeholder still appears here.
        for (const QAction* top : Frame().GetMenuBar(menuId)->actions())
        {
            walked << top->text();
            for (const QAction* item : top->menu()->actions())
                walked << (item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        EXPECT_EQ(walked, items);
        QMenu* file = Frame().GetMenuBar(menuId)->actions().front()->menu();
        // Filled and resized first so the screenshot shows the menu as it opens.
        emit file->aboutToShow();
        file->adjustSize();
        tarnel_test::SaveScreenshot(*file, QStringLiteral("menu-file-%1").arg(menuId));
    }
    // After the refresh, with the untitled project open, the first item of the no-project menu's
    // second top menu must be disabled.
    Frame().RefreshCommands();
    const QAction* options = Frame().GetMenuBar(TC::kMenuNoProject)->actions()[1]->menu()->actions()[0];
    EXPECT_FALSE(options->isEnabled());
}

TEST_F(AppStartupTest, TemplateTableRowsAndLookups)
{
    // The table is checked before start-up, so its size and ends do not depend on the app.
    ASSERT_EQ(GetDocTemplates().size(), 27u);
    EXPECT_EQ(GetDocTemplates().front().viewClass, "CTarnelQOVView");
    EXPECT_EQ(GetDocTemplates().back().viewClass, "CViewNewStation");
    PrepareSettings();
    ASSERT_TRUE(Start());
    // Templates are looked up by the view and frame class pair: the same view gives row 5 with one
    // frame and row 4 with another, and an unknown pair gives null.
    const CDocTemplate* details = Frame().FindDocTemplate("CViewStationDetails", "CFrmStationDetails");
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->row, 5);
    const CDocTemplate* base = Frame().FindDocTemplate("CViewStationDetails", "CFrmTarnelBase");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->row, 4);
    EXPECT_EQ(Frame().FindDocTemplate("CViewStationDetails", "CFrmNonResizing"), nullptr);
}

}  // namespace

namespace
{

using namespace app_test;

// A project on the command line whose dataset is not registered: the load
// message and the registry dialog once; Cancel there ends the attempt to open
// it, said in a box, never the program. With a default dataset start-up goes
// on as it does when no project is named (the empty project "Untitled"; in
// the automation mode, which names a project to open, none); without one,
// start-up's own dataset loop asks for one, and its Cancel ends start-up
// (InitInstance false) as it does without any project.
TEST_F(AppStartupTest, AnUnregisteredDatasetOnTheCommandLineIsAskedForOnce)
{
    // The sample's dataset name is swapped for one that no settings file registers.
    std::string text = ReadFile(kSamples / "project" / "sample.txml");
    const std::string name = "peakFlowsDataset=\"Synthetic Peak Flows\"";
    // Checked before replacing, since a missing attribute would make find return npos.
    ASSERT_NE(text.find(name), std::string::npos);
    text.replace(text.find(name), name.size(), "peakFlowsDataset=\"Unregistered Peak Flows\"");
    const fs::path project = m_home.Path() / "other.txml";
    std::ofstream(project, std::ios::binary) << text;

    struct Case
    {
        const char* name;
        bool withDefault;
        QStringList arguments;
        int registryDialogs;
        bool started;
        bool untitled;
    };
    const QString path = QString::fromStdString(project.string());
    const QString output = QString::fromStdString(m_home.Path().string());
    // With a default dataset one registry dialog is expected. Without one a second comes from
    // start-up's own dataset loop, and rejecting it fails start-up.
    const Case cases[] = {
        {"default dataset, plain", true, {path}, 1, true, true},
        {"default dataset, automation", true, {QStringLiteral("-vl"), QStringLiteral("-p"), path,
                                               QStringLiteral("-o"), output}, 1, true, false},
        {"no default dataset", false, {path}, 2, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(SettingsFolder());
        // An empty folder makes PrepareSettings skip the Default key.
        PrepareSettings(true, c.withDefault ? (kSamples / "dataset").string() : std::string());
        m_ui.messageBoxes.clear();
        m_ui.dialogs.clear();
        // Two boxes: the question before the registry dialog, and the notice that the project was
        // not opened.
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        // One rejection is queued for each registry dialog expected.
        for (int i = 0; i < c.registryDialogs; ++i)
            m_ui.ExpectDialog(QDialog::Rejected);
        EXPECT_EQ(Start(c.arguments), c.started);
        // The count is exact, so an extra dialog fails too.
        ASSERT_EQ(m_ui.dialogs.size(), static_cast<std::size_t>(c.registryDialogs));
        for (const auto& dialog : m_ui.dialogs)
            EXPECT_EQ(dialog.className, QStringLiteral("CDlgPeakFlowsRegistry"));
        // The question before the registry dialog, and after its Escape the
        // word that the project was not opened.
        ASSERT_EQ(m_ui.messageBoxes.size(), 2u);
        EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(),
                  "This project was created with the Peak Flow Dataset 'Unregistered Peak Flows'. You need to "
                  "download that dataset and register it with TARNEL to open the project.");
        EXPECT_EQ(m_ui.messageBoxes[1].text.toStdString(),
                  "The project " + project.string() +
                      " was not opened: the Peak Flow Dataset 'Unregistered Peak Flows' it was created with is not "
                      "registered.");
        if (c.started)
        {
            // As a start without a project named: the empty project, or in
            // the automation mode none.
            if (c.untitled)
            {
                ASSERT_NE(Frame().GetProject(), nullptr);
                EXPECT_EQ(Frame().windowTitle().toStdString(), "TARNEL 5 Project - Untitled");
                EXPECT_EQ(Frame().GetProject()->GetStationCount(), 0);
            }
            else
            {
                EXPECT_EQ(Frame().GetProject(), nullptr);
            }
            // Start-up did not leave a close pending on the frame.
            EXPECT_FALSE(Frame().IsCloseAsked());
            // Handles pending events so the frame has been shown before isVisible is read.
            QCoreApplication::processEvents();
            EXPECT_TRUE(Frame().isVisible());
        }
        else
        {
            // The failed start-up left no frame.
            EXPECT_EQ(m_app->GetFrame(), nullptr);
        }
        m_app.reset();
    }
}

TEST_F(AppStartupTest, FileNamesThatAreNotUtf8OpenFromTheCommandLine)
{
    // Latin-1 names from an old file share: the bytes reach the file system
    // as they were given; only what is shown is decoded.
    PrepareSettings();
    struct Case
    {
        const char* name;
        std::string file;
    };
    // Names are raw bytes that are passed on as they are.
    const Case cases[] = {
        {"Latin-1 e acute", "caf\xe9.txml"},
        {"Latin-1 u umlaut and pound", "M\xfchle \xa3.txml"},
        {"UTF-8", "caf\xc3\xa9.txml"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = (m_home.Path() / c.file).string();
        // overwrite_existing keeps the copy from failing if the name is already there.
        fs::copy_file(kSamples / "project" / "sample.txml", path, fs::copy_options::overwrite_existing);
        // Built directly rather than with Start, so the path reaches InitInstance as a std::string
        // with its bytes unconverted.
        m_app = std::make_unique<CTarnelQOVApp>();
        ASSERT_TRUE(m_app->InitInstance(std::vector<std::string>{path}));
        // The streamed text is only built on failure and shows the first box.
        EXPECT_TRUE(m_ui.messageBoxes.empty()) << m_ui.messageBoxes.front().text.toStdString();
        CDocTarnelQOV* project = Frame().GetProject();
        ASSERT_NE(project, nullptr);
        // The stored path must equal the given bytes exactly.
        EXPECT_EQ(project->GetProjectPath(), path);
        // The sample's content was loaded: one pooling group.
        EXPECT_EQ(project->GetPoolingGroupCount(), 1);
        m_app.reset();
        // Cleared so the next pass starts with no recorded boxes.
        m_ui.messageBoxes.clear();
    }
}

}  // namespace

namespace
{

using namespace app_test;

TEST_F(AppStartupTest, PoolBuildShowsTheNoticeAndTheProgressBar)
{
    PrepareSettings();
    ASSERT_TRUE(Start());
    // The frame is driven through its CIProgress interface.
    CIProgress& progress = Frame();
    // The wait notice appears as a CDlgFirstTime child dialog of the frame.
    progress.ShowWaitNotice("Loading", "Loading stations");
    const QDialog* notice = Frame().findChild<QDialog*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_STREQ(notice->metaObject()->className(), "CDlgFirstTime");
    // StartProgress sets the bar's maximum to 3.
    progress.StartProgress(3);
    progress.StepProgress();
    const auto* bar = Frame().statusBar()->findChild<QProgressBar*>(QStringLiteral("progressBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 1);
    // Steps in quick succession are shown together; the last one always.
    progress.StepProgress();
    progress.StepProgress();
    // After two quick steps the value is 3, since the last step is always shown.
    EXPECT_EQ(bar->value(), 3);
    progress.EndProgress();
    progress.HideWaitNotice();
    // EndProgress removes the bar and HideWaitNotice removes the dialog, so neither child is
    // found.
    EXPECT_EQ(Frame().statusBar()->findChild<QProgressBar*>(QStringLiteral("progressBar")), nullptr);
    EXPECT_EQ(Frame().findChild<QDialog*>(), nullptr);
}

}  // namespace
