// Two copies of the program on one project file: the second is told at the
// open and may go on or keep its project; a save over a file another copy
// changed asks first, also on the way out; the automation mode's Save As is
// off in every window. And what the recent-file list says of a path it
// cannot open.

#include "AppTestSupport.h"

#include "controls/FrmTarnelBase.h"
#include "controls/ViewBaseForm.h"
#include "files/AtomicFile.h"
#include "files/FileUseNote.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QVBoxLayout>

#include <climits>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace project_in_use_test
{

using namespace app_test;
namespace TC = TarnelCommand;

// Another copy of the program on this computer: what its note says.
CFileUseNote::Holder OtherCopy()
{
    CFileUseNote::Holder other = CFileUseNote::ThisProcess();
    other.pid = static_cast<long>(::getppid());
    other.user = "colleague";
    return other;
}

class ProjectInUseTest : public ShellAppTest
{
protected:
    fs::path CopySample(const char* name)
    {
        const fs::path path = m_home.Path() / name;
        fs::copy_file(kSamples / "project" / "sample.txml", path);
        return path;
    }
};

TEST_F(ProjectInUseTest, ASecondCopyIsToldAtTheOpenAndMayKeepItsProject)
{
    PrepareSettings();
    const fs::path mine = CopySample("mine.txml");
    const fs::path shared = CopySample("shared.txml");
    CFileUseNote otherCopy(OtherCopy());
    ASSERT_EQ(otherCopy.Take(shared.string()), CFileUseNote::Result::Taken);

    ASSERT_TRUE(Start({QString::fromStdString(mine.string())}));
    CDocTarnelQOV* open = Frame().GetProject();
    ASSERT_NE(open, nullptr);
    // This copy keeps its own note beside its project.
    EXPECT_TRUE(fs::exists(CFileUseNote::NotePathFor(mine.string())));
    ASSERT_TRUE(m_ui.messageBoxes.empty());

    // No: the open project stays.
    m_ui.ExpectMessageBox(QMessageBox::No);
    EXPECT_FALSE(Frame().OpenProjectInstead(shared.string()));
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    const std::string text = m_ui.messageBoxes[0].text.toStdString();
    EXPECT_EQ(text.rfind("The project " + shared.string() + " is open in another copy of TARNEL (by colleague on ", 0),
              0u)
        << text;
    EXPECT_NE(text.find("Do you want to open it anyway?"), std::string::npos) << text;
    EXPECT_EQ(Frame().GetProject(), open);

    // Yes: opened, without a note of this copy's; its own note is gone.
    m_ui.ExpectMessageBox(QMessageBox::Yes);
    EXPECT_TRUE(Frame().OpenProjectInstead(shared.string()));
    ASSERT_NE(Frame().GetProject(), nullptr);
    EXPECT_EQ(std::string(Frame().GetProject()->GetProjectPath()), shared.string());
    EXPECT_EQ(Frame().GetProject()->GetFileNote(), nullptr);
    EXPECT_FALSE(fs::exists(CFileUseNote::NotePathFor(mine.string())));

    // The same file opened again in this copy keeps this copy's note.
    EXPECT_TRUE(Frame().OpenProjectInstead(mine.string()));
    const std::string note = CFileUseNote::NotePathFor(mine.string());
    ASSERT_TRUE(fs::exists(note));
    EXPECT_TRUE(Frame().OpenProjectInstead(mine.string()));
    EXPECT_TRUE(fs::exists(note));
    EXPECT_FALSE(CFileUseNote::FindOtherHolder(mine.string()));
    EXPECT_EQ(m_ui.messageBoxes.size(), 2u);
    EXPECT_TRUE(Frame().close());
    EXPECT_FALSE(fs::exists(note));
}

// The project modified here while another program saved its file: Exit asks
// to save, the save asks before it replaces the other's file, and its No
// keeps the file and the program open.
TEST_F(ProjectInUseTest, ExitAsksBeforeReplacingAFileAnotherCopySaved)
{
    PrepareSettings();
    const fs::path project = CopySample("shared.txml");
    ASSERT_TRUE(Start({QString::fromStdString(project.string())}));
    CDocTarnelQOV* open = Frame().GetProject();
    ASSERT_NE(open, nullptr);
    ASSERT_FALSE(open->GetPoolingGroupList().empty());
    open->GetPoolingGroupList().front()->SetName("Renamed here");
    ASSERT_TRUE(open->IsModifiedDeep());
    std::string theirs = ReadFile(project);
    theirs.insert(theirs.rfind("</Project>"), "<!-- saved by another copy -->\n");
    ASSERT_TRUE(WriteFileAtomically(project.string(), theirs));

    m_ui.ExpectMessageBox(QMessageBox::Yes);  // save the changes?
    m_ui.ExpectMessageBox(QMessageBox::No);   // replace the file changed on disk?
    EXPECT_FALSE(Frame().close());
    ASSERT_EQ(m_ui.messageBoxes.size(), 2u);
    EXPECT_EQ(m_ui.messageBoxes[1].text.toStdString().rfind(
                  "The project file " + project.string() + " has been changed on disk since this copy of TARNEL", 0),
              0u);
    EXPECT_EQ(m_ui.messageBoxes[1].defaultButton, QMessageBox::No);
    EXPECT_EQ(ReadFile(project), theirs);
    EXPECT_TRUE(open->IsModifiedDeep());

    // Yes replaces it.
    m_ui.ExpectMessageBox(QMessageBox::Yes);
    m_ui.ExpectMessageBox(QMessageBox::Yes);
    EXPECT_TRUE(Frame().close());
    EXPECT_NE(ReadFile(project).find("Renamed here"), std::string::npos);
}

// Whatever lies at the note's name that is no note of the program's stays
// byte for byte; the project opens and saves without a note and without a
// box, as in a folder where no note can be written (here a folder at the
// note's name: the tests run as root, who writes any folder).
TEST_F(ProjectInUseTest, WhatLiesAtTheNotesNameIsLeftAloneAndTheProjectOpensAndSaves)
{
    const std::string large(20 * 1024 * 1024, 'q');
    const std::string notes = "minutes\nTARNEL file in use\nhost=x\npid=1\n";
    struct Case
    {
        const char* name;
        std::function<void(const fs::path& note, const fs::path& project, const fs::path& other)> place;
        bool keepsOther;  // the other file's bytes are what must stay
        std::string text; // else the note's, when given
    };
    const Case cases[] = {
        {"a hard link to another project",
         [](const fs::path& note, const fs::path&, const fs::path& other) { fs::create_hard_link(other, note); },
         true, ""},
        {"a hard link to the project itself",
         [](const fs::path& note, const fs::path& project, const fs::path&) { fs::create_hard_link(project, note); },
         false, ""},
        {"a symbolic link to another project",
         [](const fs::path& note, const fs::path&, const fs::path& other) { fs::create_symlink(other, note); },
         true, ""},
        {"a file of 20 MB",
         [&large](const fs::path& note, const fs::path&, const fs::path&) {
             std::ofstream(note, std::ios::binary) << large;
         },
         false, large},
        {"a text that is not a note",
         [&notes](const fs::path& note, const fs::path&, const fs::path&) {
             std::ofstream(note, std::ios::binary) << notes;
         },
         false, notes},
        {"a folder", [](const fs::path& note, const fs::path&, const fs::path&) { fs::create_directory(note); },
         false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PrepareSettings();
        const fs::path project = CopySample("in.txml");
        const fs::path other = CopySample("other.txml");
        const fs::path note = CFileUseNote::NotePathFor(project.string());
        const std::string otherText = ReadFile(other);
        c.place(note, project, other);
        m_ui.messageBoxes.clear();
        ASSERT_TRUE(Start({QString::fromStdString(project.string())}));
        CDocTarnelQOV* open = Frame().GetProject();
        ASSERT_NE(open, nullptr);
        EXPECT_TRUE(m_ui.messageBoxes.empty());
        EXPECT_EQ(open->GetFileNote(), nullptr);
        ASSERT_FALSE(open->GetPoolingGroupList().empty());
        open->GetPoolingGroupList().front()->SetName("Saved beside it");
        EXPECT_TRUE(open->SaveProject(""));
        EXPECT_TRUE(m_ui.messageBoxes.empty());
        EXPECT_NE(ReadFile(project).find("Saved beside it"), std::string::npos);
        EXPECT_EQ(ReadFile(other), otherText);
        if (!c.text.empty())
            EXPECT_EQ(ReadFile(note), c.text);
        EXPECT_TRUE(Frame().close());
        m_app->ExitInstance();
        m_app.reset();
        EXPECT_EQ(ReadFile(other), otherText);
        if (c.keepsOther)
            EXPECT_EQ(ReadFile(note), otherText);
        if (!c.text.empty())
            EXPECT_EQ(ReadFile(note), c.text);
        fs::remove_all(note);
        fs::remove(project);
        fs::remove(other);
    }
}

// The automation mode takes no note and asks nothing when another copy has
// the project open.
TEST_F(ProjectInUseTest, TheAutomationModeTakesNoNoteAndAsksNothing)
{
    PrepareSettings();
    const fs::path project = CopySample("shared.txml");
    CFileUseNote otherCopy(OtherCopy());
    ASSERT_EQ(otherCopy.Take(project.string()), CFileUseNote::Result::Taken);
    const std::string theirs = ReadFile(otherCopy.GetNotePath());
    const fs::path out = m_home.Path() / "velmora-out";
    fs::create_directories(out);
    ASSERT_TRUE(Start({"-vl", "-p", QString::fromStdString(project.string()), "-o",
                       QString::fromStdString(out.string())}));
    ASSERT_NE(Frame().GetProject(), nullptr);
    EXPECT_TRUE(m_ui.messageBoxes.empty());
    EXPECT_EQ(Frame().GetProject()->GetFileNote(), nullptr);
    EXPECT_EQ(ReadFile(otherCopy.GetNotePath()), theirs);
    otherCopy.Release();
    // Nor where no copy holds it.
    EXPECT_TRUE(Frame().OpenProjectInstead(project.string()));
    EXPECT_EQ(Frame().GetProject()->GetFileNote(), nullptr);
    EXPECT_FALSE(fs::exists(CFileUseNote::NotePathFor(project.string())));
    EXPECT_TRUE(m_ui.messageBoxes.empty());
}

// The project's own file by another name: opened through a linked folder,
// saved with Save As under its real path after another copy saved it. The
// save asks before it replaces the other's save.
TEST_F(ProjectInUseTest, TheOwnFileUnderAnotherNameIsAskedAbout)
{
    PrepareSettings();
    const fs::path project = CopySample("shared.txml");
    const fs::path linked = m_home.Path() / "linked";
    fs::create_directory_symlink(m_home.Path(), linked);
    ASSERT_TRUE(Start({QString::fromStdString((linked / "shared.txml").string())}));
    CDocTarnelQOV* open = Frame().GetProject();
    ASSERT_NE(open, nullptr);
    ASSERT_FALSE(open->GetPoolingGroupList().empty());
    open->GetPoolingGroupList().front()->SetName("Renamed here");
    std::string theirs = ReadFile(project);
    theirs.insert(theirs.rfind("</Project>"), "<!-- saved by another copy -->\n");
    ASSERT_TRUE(WriteFileAtomically(project.string(), theirs));

    m_ui.ExpectMessageBox(QMessageBox::No);
    EXPECT_FALSE(open->SaveProject(project.string()));
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString().rfind(
                  "The project file " + project.string() + " has been changed on disk since this copy of TARNEL", 0),
              0u)
        << m_ui.messageBoxes[0].text.toStdString();
    EXPECT_EQ(ReadFile(project), theirs);
    EXPECT_TRUE(open->IsModifiedDeep());
    m_ui.ExpectMessageBox(QMessageBox::Yes);
    EXPECT_TRUE(open->SaveProject(project.string()));
    EXPECT_NE(ReadFile(project).find("Renamed here"), std::string::npos);
}

// A path whose state cannot be looked at for another reason than that no
// file is there (a loop of links in the file's place) is a changed file:
// the save asks, and No writes nothing.
TEST_F(ProjectInUseTest, AFileThatCannotBeLookedAtIsAskedAbout)
{
    PrepareSettings();
    const fs::path project = CopySample("looped.txml");
    ASSERT_TRUE(Start({QString::fromStdString(project.string())}));
    CDocTarnelQOV* open = Frame().GetProject();
    ASSERT_NE(open, nullptr);
    fs::remove(project);
    const fs::path loop = m_home.Path() / "loop.txml";
    fs::create_symlink(loop, project);
    fs::create_symlink(project, loop);
    open->GetPoolingGroupList().front()->SetName("Renamed here");
    m_ui.ExpectMessageBox(QMessageBox::No);
    EXPECT_FALSE(open->SaveProject(""));
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString().rfind(
                  "The project file " + project.string() + " has been changed on disk", 0),
              0u)
        << m_ui.messageBoxes[0].text.toStdString();
    EXPECT_TRUE(fs::is_symlink(project));
    EXPECT_EQ(fs::read_symlink(project), loop);
    EXPECT_EQ(fs::read_symlink(loop), project);
    fs::remove(project);
    fs::remove(loop);
    m_ui.ExpectMessageBox(QMessageBox::No);  // save the changes?
    EXPECT_TRUE(Frame().close());
}

// A dialog-like view: Save and Save As are among its commands.
class CDashboardForm : public CViewBaseForm
{
public:
    CDashboardForm() : CViewBaseForm(200)
    {
        auto* layout = new QVBoxLayout(GetForm());
        layout->addWidget(new QLabel(QStringLiteral("Dashboard"), GetForm()));
    }
};

// In the automation mode Save As is off in a form view as in the main
// window: it would write the file set under a time stamp whatever name was
// chosen.
TEST_F(ProjectInUseTest, SaveAsIsOffInAFormViewInTheAutomationMode)
{
    PrepareSettings();
    const fs::path out = m_home.Path() / "velmora-out";
    fs::create_directories(out);
    ASSERT_TRUE(Start({"-vl", "-p", QString::fromStdString(CopySample("sample.txml").string()), "-o",
                       QString::fromStdString(out.string())}));
    auto* frame = new CFrmTarnelBase;
    frame->setWindowTitle(QStringLiteral("Child"));
    frame->Create({new CDashboardForm});
    Frame().GetMdiArea()->setActiveSubWindow(frame);
    QCoreApplication::processEvents();
    Frame().RefreshCommands();
    EXPECT_FALSE(Frame().GetCommands().GetState(TC::kSaveAs).enabled);
    EXPECT_TRUE(Frame().GetCommands().GetState(TC::kSave).enabled);
    EXPECT_EQ(Frame().GetCommands().GetState(TC::kSave).text, QStringLiteral("Save to Velmora"));
    Frame().ExecuteCommand(TC::kSaveAs);
    EXPECT_TRUE(m_ui.fileDialogs.empty());
    EXPECT_TRUE(fs::is_empty(out));
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
}

// What a recent-file entry that cannot be opened names, and why; an entry
// that names no file any more leaves the list, one whose file is there
// stays.
TEST_F(ProjectInUseTest, ARecentFileThatCannotBeOpenedIsSaidAsWhatItIs)
{
    const fs::path project = CopySample("kept.txml");
    const fs::path folder = m_home.Path() / "folder.txml";
    fs::create_directory(folder);
    const fs::path pipe = m_home.Path() / "pipe.txml";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path loop = m_home.Path() / "loop.txml";
    fs::create_symlink(m_home.Path() / "loop2.txml", loop);
    fs::create_symlink(loop, m_home.Path() / "loop2.txml");
    const fs::path longPath = m_home.Path() / (std::string(NAME_MAX + 10, 'a') + ".txml");
    const fs::path locked = CopySample("locked.txml");
    ::chmod(locked.c_str(), 0);
    struct Case
    {
        fs::path path;
        std::string said;
        bool dropped;
    };
    std::vector<Case> cases = {
        {folder, "cannot be opened: it is a folder, not a regular file.\n\nIt has been taken off the list of recent files.",
         true},
        {pipe,
         "cannot be opened: it is a named pipe, not a regular file.\n\nIt has been taken off the list of recent files.",
         true},
        {loop, "cannot be opened: its path leads round a loop of symbolic links.", false},
        {longPath, "cannot be opened: its path, or a name in it, is longer than the system allows.", false},
        {m_home.Path() / "gone.txml",
         "cannot be found: it may have been moved, renamed or deleted, or its drive is not connected.\n\nIt has been "
         "taken off the list of recent files.",
         true},
    };
    // Root reads whatever the permissions say.
    if (::geteuid() != 0)
        cases.push_back({locked,
                         "cannot be opened: you do not have permission to read it, or to open a folder on its path.",
                         false});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.filename().string().substr(0, 20));
        // The list of the last run: the entry, then the project.
        PrepareSettings();
        {
            CSettingsStore store(SettingsPath());
            store.WriteString("Recent File List", "File1", c.path.string());
            store.WriteString("Recent File List", "File2", project.string());
        }
        m_ui.messageBoxes.clear();
        ASSERT_TRUE(Start({QString::fromStdString(project.string())}));
        CDocTarnelQOV* open = Frame().GetProject();
        // The project opened comes first.
        const std::vector<std::string> before = m_app->GetRecentFiles();
        ASSERT_EQ(before, (std::vector<std::string>{project.string(), c.path.string()}));
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        EXPECT_FALSE(m_app->OnOpenRecentFile(1));
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
        EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(), "The project file " + c.path.string() + " " + c.said);
        EXPECT_EQ(m_app->GetRecentFiles(),
                  c.dropped ? std::vector<std::string>{project.string()} : before);
        EXPECT_EQ(Frame().GetProject(), open);
        EXPECT_TRUE(Frame().close());
        m_app->ExitInstance();
        m_app.reset();
    }
    ::chmod(locked.c_str(), 0600);
}

}  // namespace project_in_use_test
