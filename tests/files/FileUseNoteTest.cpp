// The note a copy of the program keeps beside the project it has open: a
// second copy is told who has the file, and a copy that ended without
// closing (a crash, kill -9) never stands in the way of the next.

#include "files/FileUseNote.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/FileDescriptor.h"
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
    // Whatever the lines after, a text whose first line is not the note's
    // header is no note.
    const char* const notNotes[] = {
        "",
        "<?xml version=\"1.0\"?>\n",
        "minutes of the meeting\nTARNEL file in use\nhost=hydro-12\npid=7\n",
        "TARNEL file in use, says Bob\npid=7\n",
        " TARNEL file in use\npid=7\n",
        "TARNEL file in use\nhost=hydro-12\n",  // no pid
    };
    for (const char* text : notNotes)
        EXPECT_FALSE(CFileUseNote::ParseNote(text)) << text;
    // The "who" part of the questions, whole.
    EXPECT_EQ(CFileUseNote::DescribeHolder({"", "", 0, 0}), "");
    EXPECT_EQ(CFileUseNote::DescribeHolder({"hydro-12", "jsmith", 1, 0}), " (by jsmith on hydro-12)");
    EXPECT_EQ(CFileUseNote::DescribeHolder({"hydro-12", "", 1, 0}), " (on hydro-12)");
}

// Whatever lies at the note's name that is not a note of the program's is
// left byte for byte, and there is no note (nor another copy) for the
// file: a hard link to another file or to the project itself, a symbolic
// link, a large file, a text that is not a note, a folder.
TEST(FileUseNote, WhatIsNoNoteAtTheNameIsLeftAlone)
{
    tarnel_test::TempFolder folder;
    const std::string project = folder / "in.txml";
    const std::string other = folder / "other.txml";
    const std::string projectText = "<Project name=\"in\"/>\n";
    const std::string otherText = "<Project name=\"other\"/>\n";
    const std::string notePath = CFileUseNote::NotePathFor(project);
    struct Case
    {
        const char* name;
        std::function<void()> place;
        std::string keptPath;  // the file whose bytes must stay
        std::string keptText;
    };
    const std::string large(20 * 1024 * 1024, 'q');
    const std::string notes = "minutes\nTARNEL file in use\nhost=x\npid=1\n";
    const Case cases[] = {
        {"a hard link to another file", [&] { fs::create_hard_link(other, notePath); }, other, otherText},
        {"a hard link to the project", [&] { fs::create_hard_link(project, notePath); }, project, projectText},
        {"a symbolic link to another file", [&] { fs::create_symlink(other, notePath); }, other, otherText},
        {"a file of 20 MB", [&] { WriteText(notePath, large); }, notePath, large},
        {"a text that is not a note", [&] { WriteText(notePath, notes); }, notePath, notes},
        {"a folder", [&] { fs::create_directory(notePath); }, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteText(project, projectText);
        WriteText(other, otherText);
        c.place();
        for (const CFileUseNote::Holder& self : {CFileUseNote::ThisProcess(), OtherCopy()})
        {
            CFileUseNote note(self);
            EXPECT_EQ(note.Take(project), CFileUseNote::Result::NotPossible);
            EXPECT_FALSE(note.IsHeld());
        }
        EXPECT_FALSE(CFileUseNote::FindOtherHolder(project));
        if (!c.keptPath.empty())
            EXPECT_EQ(tarnel_test::ReadBytes(c.keptPath), c.keptText);
        EXPECT_EQ(tarnel_test::ReadBytes(project), projectText);
        EXPECT_EQ(tarnel_test::ReadBytes(other), otherText);
        std::error_code ignored;
        fs::remove_all(notePath, ignored);
    }
}

// A project name of 250 to 255 characters, whose ".<name>.lock" would pass
// the longest name a folder takes: a shortened note, one for each name, so
// that a second copy is still told.
TEST(FileUseNote, ALongNameStillGetsANote)
{
    tarnel_test::TempFolder folder;
    for (const std::size_t length : {249u, 250u, 252u, 255u})
    {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 5, 'r') + ".txml";
        const std::string project = folder / name;
        WriteText(project, "x");
        const std::string notePath = CFileUseNote::NotePathFor(project);
        EXPECT_LE(fs::path(notePath).filename().string().size(), 255u);
        CFileUseNote first(OtherCopy());
        ASSERT_EQ(first.Take(project), CFileUseNote::Result::Taken);
        EXPECT_TRUE(fs::exists(notePath));
        CFileUseNote second;
        EXPECT_EQ(second.Take(project), CFileUseNote::Result::HeldByOther);
        EXPECT_EQ(second.GetOtherHolder().user, "colleague");
        EXPECT_TRUE(CFileUseNote::FindOtherHolder(project));
        fs::remove(project);
    }
    // Two long names alike but for their ends have two notes.
    const std::string stem(240, 'a');
    EXPECT_NE(CFileUseNote::NotePathFor(folder / (stem + "-one-river.txml")),
              CFileUseNote::NotePathFor(folder / (stem + "-two-river.txml")));
    // A name in UTF-8 is not cut within a character.
    std::string accented;
    while (accented.size() < 250)
        accented += "\xC3\xA9";  // é
    const std::string noteName = fs::path(CFileUseNote::NotePathFor(folder / accented)).filename().string();
    const std::size_t mark = noteName.rfind('~');
    ASSERT_NE(mark, std::string::npos);
    EXPECT_EQ((mark - 1) % 2, 0u) << noteName;
}

// A note that cannot be written whole (a full disk; here a file-size limit
// of 10 bytes) is removed, not left empty for good.
TEST(FileUseNote, ANoteNotWrittenWholeIsRemoved)
{
    tarnel_test::TempFolder folder;
    const std::string project = folder / "river.txml";
    WriteText(project, "x");
    const std::string notePath = CFileUseNote::NotePathFor(project);
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {10, 10};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        CFileUseNote note;
        const bool refused = note.Take(project) == CFileUseNote::Result::NotPossible && !note.IsHeld();
        ::_exit(refused ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(notePath)));
    // The next copy takes a note as usual.
    CFileUseNote note;
    EXPECT_EQ(note.Take(project), CFileUseNote::Result::Taken);
}

// A note can be written by whoever may write its folder, whatever the
// file-creation mask, so that a colleague's copy can take over the note of
// a copy that crashed; where the folder is the user's alone, so is the note.
TEST(FileUseNote, ANoteIsAsWritableAsItsFolder)
{
    tarnel_test::TempFolder folder;
    const mode_t mask = ::umask(022);
    for (const fs::perms folderMode : {fs::perms::all, fs::perms::owner_all | fs::perms::group_all,
                                       fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec})
    {
        fs::permissions(folder.Path(), folderMode);
        const std::string project = folder / "river.txml";
        WriteText(project, "x");
        CFileUseNote note;
        ASSERT_EQ(note.Take(project), CFileUseNote::Result::Taken);
        const fs::perms noteMode = fs::status(note.GetNotePath()).permissions();
        const bool groupWrites = (folderMode & fs::perms::group_write) != fs::perms::none;
        const bool othersWrite = (folderMode & fs::perms::others_write) != fs::perms::none;
        EXPECT_EQ((noteMode & fs::perms::group_write) != fs::perms::none, groupWrites);
        EXPECT_EQ((noteMode & fs::perms::others_write) != fs::perms::none, othersWrite);
        EXPECT_NE(noteMode & fs::perms::owner_write, fs::perms::none);
    }
    ::umask(mask);
}

// The free note of another user's copy that ended (made with a mask of
// 022, so this user may not write it) is replaced by this copy's; while its
// copy runs it is that copy's. Played by a child that runs as another user.
TEST(FileUseNote, AFreeNoteOfAnotherUserIsTakenOver)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run as root to play another user";
    tarnel_test::TempFolder folder;
    fs::permissions(folder.Path(), fs::perms::all);
    const std::string project = folder / "river.txml";
    WriteText(project, "x");
    const std::string notePath = CFileUseNote::NotePathFor(project);
    CFileUseNote::Holder ended = CFileUseNote::ThisProcess();
    ended.pid = EndedPid();
    ended.user = "root";
    WriteText(notePath, CFileUseNote::FormatNote(ended));
    fs::permissions(notePath, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
    const auto takeAsAnotherUser = [&project] {
        const pid_t child = ::fork();
        if (child == 0)
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
            if (::access(project.c_str(), R_OK) != 0)
                ::_exit(4);  // the test folder is out of this user's reach
            int result = 5;
            {
                CFileUseNote note;
                switch (note.Take(project))
                {
                case CFileUseNote::Result::Taken:
                {
                    // Its own note, in place of the other user's.
                    const auto written = CFileUseNote::ParseNote(tarnel_test::ReadBytes(note.GetNotePath()));
                    result = written && written->pid == static_cast<long>(::getpid()) ? 0 : 6;
                    break;
                }
                case CFileUseNote::Result::HeldByOther:
                    result = 1;
                    break;
                case CFileUseNote::Result::NotPossible:
                    result = 2;
                    break;
                }
            }
            ::_exit(result);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // While root's copy holds it: held.
    {
        const CFileDescriptor held(::open(notePath.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(held.Get(), LOCK_EX), 0);
        const int result = takeAsAnotherUser();
        if (result == 4)
            GTEST_SKIP() << "the temporary folder cannot be reached by another user";
        EXPECT_EQ(result, 1);
        EXPECT_EQ(CFileUseNote::ParseNote(tarnel_test::ReadBytes(notePath))->pid, ended.pid);
    }
    // Free: replaced (the child's note is gone with it when it ends).
    EXPECT_EQ(takeAsAnotherUser(), 0);
    EXPECT_FALSE(fs::exists(notePath));
}

// Release removes only the note this copy wrote: one that another copy
// wrote into its place (after a lost lock, where locks are not kept) stays.
TEST(FileUseNote, ReleaseLeavesANoteAnotherCopyWrote)
{
    tarnel_test::TempFolder folder;
    const std::string project = folder / "river.txml";
    WriteText(project, "x");
    CFileUseNote note;
    ASSERT_EQ(note.Take(project), CFileUseNote::Result::Taken);
    const std::string notePath = note.GetNotePath();
    const fs::file_status before = fs::status(notePath);
    const std::string theirs = CFileUseNote::FormatNote(OtherCopy());
    {
        std::fstream(notePath, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc) << theirs;
    }
    ASSERT_EQ(before.type(), fs::status(notePath).type());
    note.Release();
    EXPECT_FALSE(note.IsHeld());
    ASSERT_TRUE(fs::exists(notePath));
    EXPECT_EQ(tarnel_test::ReadBytes(notePath), theirs);
    // Its own note it removes, and the name is free at once.
    fs::remove(notePath);
    ASSERT_EQ(note.Take(project), CFileUseNote::Result::Taken);
    note.Release();
    EXPECT_FALSE(fs::exists(notePath));
    CFileUseNote next;
    EXPECT_EQ(next.Take(project), CFileUseNote::Result::Taken);
}

}  // namespace file_use_note_test
