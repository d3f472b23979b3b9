// The note a copy of the program keeps beside the project it has open: a
// second copy is told who has the file, and a copy that ended without
// closing (a crash, kill -9) never stands in the way of the next.

#include "files/FileUseNote.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "project/TestFolders.h"

namespace file_use_note_test
{
namespace fs = std::filesystem;

// Another copy on this computer: what its note says (the parent process,
// which runs, stands for it).
CFileUseNote::Holder OtherCopy()
{
    CFileUseNote::Holder other = CFileUseNote::ThisProcess();
    other.pid = static_cast<long>(::getppid());
    other.user = "colleague";
    return other;
}

// A pid that runs no process: a child that has ended and been reaped.
long EndedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<long>(child);
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TEST(FileUseNote, NamesAHiddenNoteBesideTheFileALinkFollowed)
{
    tarnel_test::TempFolder folder;
    const std::string project = folder / "river.txml";
    WriteText(project, "x");
    fs::create_symlink(project, folder / "link.txml");
    const std::string expected = (fs::canonical(folder.Path()) / ".river.txml.lock").string();
    EXPECT_EQ(CFileUseNote::NotePathFor(project), expected);
    EXPECT_EQ(CFileUseNote::NotePathFor(folder / "link.txml"), expected);
}

// Two copies on one file in one process: the first takes the note, the
// second is told who holds it; once the first gives it up the note is gone
// and the second takes it.
TEST(FileUseNote, TheSecondCopyIsToldWhoHasTheFile)
{
    tarnel_test::TempFolder folder;
    const std::string project = folder / "river.txml";
    WriteText(project, "x");
    const std::string notePath = CFileUseNote::NotePathFor(project);

    auto first = std::make_unique<CFileUseNote>(OtherCopy());
    ASSERT_EQ(first->Take(project), CFileUseNote::Result::Taken);
    ASSERT_TRUE(fs::exists(notePath));
    const std::optional<CFileUseNote::Holder> written = CFileUseNote::ParseNote(tarnel_test::ReadBytes(notePath));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->pid, static_cast<long>(::getppid()));
    EXPECT_EQ(written->user, "colleague");

    const std::optional<CFileUseNote::Holder> found = CFileUseNote::FindOtherHolder(project);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->user, "colleague");
    EXPECT_EQ(found->host, CFileUseNote::ThisProcess().host);

    CFileUseNote second;
    EXPECT_EQ(second.Take(project), CFileUseNote::Result::HeldByOther);
    EXPECT_EQ(second.GetOtherHolder().user, "colleague");
    EXPECT_FALSE(second.IsHeld());

    first.reset();
    EXPECT_FALSE(fs::exists(notePath));
    EXPECT_FALSE(CFileUseNote::FindOtherHolder(project));
    EXPECT_EQ(second.Take(project), CFileUseNote::Result::Taken);
    // This process's own note is no other copy's.
    EXPECT_FALSE(CFileUseNote::FindOtherHolder(project));
}

// Notes left behind: by a process that no longer runs, by another computer
// long ago, by a process killed while it held the lock. None is another
// copy's; the next copy takes the note over and writes its own.
TEST(FileUseNote, ANoteLeftByACopyThatEndedIsTakenOver)
{
    tarnel_test::TempFolder folder;
    const std::string project = folder / "river.txml";
    WriteText(project, "x");
    const std::string notePath = CFileUseNote::NotePathFor(project);
    const CFileUseNote::Holder self = CFileUseNote::ThisProcess();

    CFileUseNote::Holder ended = self;
    ended.pid = EndedPid();
    CFileUseNote::Holder foreignOld{"far-away-pc", "colleague", 4242, std::time(nullptr) - 3 * 24 * 60 * 60};
    CFileUseNote::Holder foreignNew{"far-away-pc", "colleague", 4242, std::time(nullptr)};
    for (const CFileUseNote::Holder& left : {ended, foreignOld, foreignNew})
    {
        SCOPED_TRACE(left.host + " " + std::to_string(left.pid));
        WriteText(notePath, CFileUseNote::FormatNote(left));
        EXPECT_FALSE(CFileUseNote::FindOtherHolder(project));
        CFileUseNote note;
        ASSERT_EQ(note.Take(project), CFileUseNote::Result::Taken);
        EXPECT_EQ(CFileUseNote::ParseNote(tarnel_test::ReadBytes(notePath))->pid, self.pid);
    }

    // kill -9 of a copy holding the lock: the system drops it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0)
    {
        const int fd = ::open(notePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        char one = '1';
        (void)::write(ready[1], &one, 1);
        for (;;)
            ::pause();
    }
    ASSERT_GT(child, 0);
    char got = 0;
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    CFileUseNote::Holder killed = self;
    killed.pid = static_cast<long>(child);
    WriteText(notePath, CFileUseNote::FormatNote(killed));
    {
        // While it runs it has the file.
        const std::optional<CFileUseNote::Holder> running = CFileUseNote::FindOtherHolder(project);
        ASSERT_TRUE(running);
        EXPECT_EQ(running->pid, static_cast<long>(child));
        CFileUseNote note;
        EXPECT_EQ(note.Take(project), CFileUseNote::Result::HeldByOther);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_FALSE(CFileUseNote::FindOtherHolder(project));
    CFileUseNote note;
    EXPECT_EQ(note.Take(project), CFileUseNote::Result::Taken);
}

// Where the file system keeps no locks the note's text decides.
TEST(FileUseNote, WithoutLocksTheTextDecides)
{
    const CFileUseNote::Holder self = CFileUseNote::ThisProcess();
    const std::time_t now = std::time(nullptr);
    struct Case
    {
        const char* name;
        CFileUseNote::Holder note;
        bool held;
    };
    CFileUseNote::Holder running = self;
    running.pid = static_cast<long>(::getppid());
    CFileUseNote::Holder ended = self;
    ended.pid = EndedPid();
    const Case cases[] = {
        {"this host, a process that runs", running, true},
        {"this host, a process that ended", ended, false},
        {"this process", self, false},
        {"another host, an hour ago", {"far-away-pc", "colleague", 7, now - 60 * 60}, true},
        {"another host, three days ago", {"far-away-pc", "colleague", 7, now - 3 * 24 * 60 * 60}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileUseNote::IsHeldByText(c.note, self, now), c.held) << c.name;
}

TEST(FileUseNote, ANoteReadsBackAndOtherTextIsNoNote)
{
    const CFileUseNote::Holder holder{"hydro-12", "jsmith", 31337, 1765962000};
    const std::optional<CFileUseNote::Holder> read = CFileUseNote::ParseNote(CFileUseNote::FormatNote(holder));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->host, "hydro-12");
    EXPECT_EQ(read->user, "jsmith");
    EXPECT_EQ(read->pid, 31337);
    EXPECT_EQ(read->since, 1765962000);
    EXPECT_FALSE(CFileUseNote::ParseNote(""));
    EXPECT_FALSE(CFileUseNote::ParseNote("<?xml version=\"1.0\"?>\n"));
    EXPECT_EQ(CFileUseNote::DescribeHolder({"", "", 0, 0}), "");
    EXPECT_EQ(CFileUseNote::DescribeHolder({"hydro-12", "jsmith", 1, 0}), "by jsmith on hydro-12");
}

}  // namespace file_use_note_test
