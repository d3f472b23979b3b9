// A save replaces only the file this copy read or last wrote: two copies of
// the program on one project file (two documents here), each saving its own
// rename of the group, and the notes the copies keep beside the file.

#include "ProjectFileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "files/AtomicFile.h"
#include "files/FileUseNote.h"
#include "pooling/PoolingGroup.h"

namespace project_file_changed_test
{
namespace fs = std::filesystem;
using tarnel_test::ReadBytes;
using Answer = CIMessageService::Answer;

class ProjectFileChangedOnDiskTest : public tarnel_test::ProjectFileTest
{
protected:
    // A project with one group "Avon group", saved to the file.
    std::string SavedProject(const char* name = "shared.txml")
    {
        CDocTarnelQOV& document = NewProject2008();
        auto group = std::make_unique<CPoolingGroup>();
        group->SetName("Avon group");
        document.AppendPoolingGroup(group);
        const std::string path = File(name);
        EXPECT_TRUE(document.SaveProject(path));
        m_shell.messages.clear();
        return path;
    }
    CDocTarnelQOV& Opened(const std::string& path)
    {
        CDocTarnelQOV& document = NewDocument();
        EXPECT_EQ(document.OpenProject(path), 0);
        return document;
    }
    static void Rename(CDocTarnelQOV& document, const char* name)
    {
        document.GetPoolingGroupList().front()->SetName(name);
    }
    std::string ChangedQuestion(const std::string& path) const
    {
        return "The project file " + path + " has been changed on disk since this copy of TARNEL opened or last saved it";
    }
};

// A renames the group and saves; B, which read the file before, renames it
// otherwise: its save asks, No keeps A's file, Yes replaces it. A's next
// save, even without a change, asks in turn.
TEST_F(ProjectFileChangedOnDiskTest, AnotherCopysSaveIsNotReplacedUnseen)
{
    const std::string path = SavedProject();
    CDocTarnelQOV& a = Opened(path);
    CDocTarnelQOV& b = Opened(path);

    Rename(a, "Renamed by A");
    ASSERT_TRUE(a.SaveProject(CExtString()));
    EXPECT_TRUE(m_shell.messages.empty());
    // A's own save is the file A wrote: saving again asks nothing.
    ASSERT_TRUE(a.SaveProject(CExtString()));
    EXPECT_TRUE(m_shell.messages.empty());

    Rename(b, "Renamed by B");
    m_shell.messageAnswers = {Answer::No};
    EXPECT_FALSE(b.SaveProject(CExtString()));
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text.rfind(ChangedQuestion(path), 0), 0u) << m_shell.messages[0].text;
    EXPECT_EQ(m_shell.messages[0].buttons, CIMessageService::Buttons::YesNo);
    EXPECT_NE(ReadBytes(path).find("Renamed by A"), std::string::npos);
    EXPECT_EQ(ReadBytes(path).find("Renamed by B"), std::string::npos);
    EXPECT_TRUE(b.IsModifiedDeep());

    m_shell.messages.clear();
    m_shell.messageAnswers = {Answer::Yes};
    ASSERT_TRUE(b.SaveProject(CExtString()));
    EXPECT_EQ(m_shell.messages.size(), 1u);
    EXPECT_NE(ReadBytes(path).find("Renamed by B"), std::string::npos);

    // A, unchanged since its save, would undo B's: it asks.
    m_shell.messages.clear();
    m_shell.messageAnswers = {Answer::No};
    EXPECT_FALSE(a.SaveProject(CExtString()));
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_NE(ReadBytes(path).find("Renamed by B"), std::string::npos);
}

// What is no change: the file touched, rewritten with its own bytes (a
// synchronising tool), or gone (nothing to replace).
TEST_F(ProjectFileChangedOnDiskTest, ATouchedRewrittenOrRemovedFileIsSavedWithoutAQuestion)
{
    const std::string path = SavedProject();
    CDocTarnelQOV& a = Opened(path);
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(30));
    Rename(a, "First");
    EXPECT_TRUE(a.SaveProject(CExtString()));
    ASSERT_TRUE(WriteFileAtomically(path, ReadBytes(path)));
    Rename(a, "Second");
    EXPECT_TRUE(a.SaveProject(CExtString()));
    fs::remove(path);
    Rename(a, "Third");
    EXPECT_TRUE(a.SaveProject(CExtString()));
    EXPECT_TRUE(m_shell.messages.empty());
    EXPECT_NE(ReadBytes(path).find("Third"), std::string::npos);
}

// Save As onto a file another copy has open asks; Save As onto a file no
// copy has open does not. A document that keeps notes moves its note to the
// file it saved under a new name.
TEST_F(ProjectFileChangedOnDiskTest, SaveAsOntoAFileAnotherCopyHasOpenAsks)
{
    const std::string path = SavedProject();
    const std::string theirs = SavedProject("theirs.txml");
    const std::string before = ReadBytes(theirs);
    CFileUseNote::Holder colleague = CFileUseNote::ThisProcess();
    colleague.pid = static_cast<long>(::getppid());
    colleague.user = "colleague";
    CFileUseNote otherCopy(colleague);
    ASSERT_EQ(otherCopy.Take(theirs), CFileUseNote::Result::Taken);

    CDocTarnelQOV& a = Opened(path);
    a.SetKeepsFileNote(true);
    m_shell.messageAnswers = {Answer::No};
    EXPECT_FALSE(a.SaveProject(theirs));
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text.rfind("The file " + theirs + " is open in another copy of TARNEL (by colleague on ", 0),
              0u)
        << m_shell.messages[0].text;
    EXPECT_EQ(ReadBytes(theirs), before);
    EXPECT_EQ(std::string(a.GetProjectPath()), path);

    const std::string mine = File("mine.txml");
    EXPECT_TRUE(a.SaveProject(mine));
    EXPECT_EQ(m_shell.messages.size(), 1u);
    ASSERT_NE(a.GetFileNote(), nullptr);
    EXPECT_EQ(a.GetFileNote()->GetNotePath(), CFileUseNote::NotePathFor(mine));
    EXPECT_TRUE(fs::exists(CFileUseNote::NotePathFor(mine)));
    EXPECT_TRUE(a.SaveProject(path));
    EXPECT_FALSE(fs::exists(CFileUseNote::NotePathFor(mine)));
    EXPECT_TRUE(fs::exists(CFileUseNote::NotePathFor(path)));
}

// The package save writes new files under a time stamp and replaces none:
// the project's file changed on disk is left as the other copy wrote it,
// and nothing is asked.
TEST_F(ProjectFileChangedOnDiskTest, APackageSaveReplacesNothingAndAsksNothing)
{
    const std::string path = SavedProject();
    CDocTarnelQOV& a = Opened(path);
    const std::string out = File("out");
    fs::create_directories(out);
    a.SetExportMode(true);
    a.SetExportFolder(out);
    ASSERT_TRUE(WriteFileAtomically(path, "<Project/>\n"));
    EXPECT_TRUE(a.SaveProject(CExtString()));
    EXPECT_TRUE(m_shell.messages.empty());
    EXPECT_EQ(ReadBytes(path), "<Project/>\n");
    // Save As is not offered there: it would write the set whatever name.
    m_shell.fileAnswers.push_back({CExtString(File("elsewhere.txml"))});
    EXPECT_FALSE(a.OnFileSaveAs());
    EXPECT_FALSE(fs::exists(File("elsewhere.txml")));
}

}  // namespace project_file_changed_test
