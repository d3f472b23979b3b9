// The temporary files of a save that puts a set of files in place itself:
// stems no other set shares, only the set's own files removed, and the sets
// of killed saves removed by a later set in the folder while live ones stay,
// also where the folder's locks lock nothing or are always held.

#include "files/TemporaryFileSet.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <new>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FaultInjection.h"
#include "project/TestFolders.h"

namespace
{
namespace fs = std::filesystem;

constexpr char kPrefix[] = ".tn-package-";

// The names of the sets' writers here: stamps as "2026_03_05_1407_09" or
// "2026_03_05_1407_09_2", and the ends of a project file, a group's report
// and a group's image.
bool IsTestStamp(std::string_view stamp)
{
    static const std::regex form(R"(\d{4}_\d{2}_\d{2}_\d{4}_\d{2}(_[1-9]\d*)?)");
    return std::regex_match(stamp.begin(), stamp.end(), form);
}
bool IsTestEnd(std::string_view end)
{
    static const std::regex form(R"(\.txml|_(0|[1-9]\d*)\.xml|_(0|[1-9]\d*)_[A-Za-z0-9_]+\.png)");
    return std::regex_match(end.begin(), end.end(), form);
}
constexpr CTemporaryFileSet::NameForms kForms{&IsTestStamp, &IsTestEnd};

// The clean-up of a set made now in the folder (a local folder: its clock
// is this machine's).
int CleanUp(const std::string& folder, const CTemporaryFileSet::LockCall& lock = {})
{
    return CTemporaryFileSet::RemoveStaleSets(folder, kPrefix, kForms, std::time(nullptr), lock);
}

// The clean-up of a set made in the folder once the stale age and a minute
// have passed, every file left as it is.
int CleanUpLater(const std::string& folder)
{
    const std::time_t later = std::time(nullptr) + CTemporaryFileSet::kStaleAge.count() + 60;
    return CTemporaryFileSet::RemoveStaleSets(folder, kPrefix, kForms, later);
}

// The names the stems take, in turn (the last one again and again).
std::vector<std::string> g_names;
std::size_t g_nextName = 0;
std::string ScriptedName()
{
    const std::string& name = g_names[std::min(g_nextName, g_names.size() - 1)];
    ++g_nextName;
    return name;
}

class TemporaryFileSetTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (m_previousSource != nullptr)
            CTemporaryFileSet::SetNameSource(m_previousSource);
    }
    void ScriptNames(std::vector<std::string> names)
    {
        g_names = std::move(names);
        g_nextName = 0;
        const CTemporaryFileSet::NameSource previous = CTemporaryFileSet::SetNameSource(&ScriptedName);
        if (m_previousSource == nullptr)
            m_previousSource = previous;
    }
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_folder.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    void Touch(const std::string& name) { tarnel_test::WriteBytes(m_folder.Path() / name, name); }
    // Sets the file's time of change back by the stale age and a minute (a
    // link itself, not its target).
    void Age(const std::string& name) const
    {
        const auto old = std::chrono::system_clock::now() - CTemporaryFileSet::kStaleAge - std::chrono::minutes(1);
        const timespec times[2] = {{std::chrono::system_clock::to_time_t(old), 0},
                                   {std::chrono::system_clock::to_time_t(old), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (m_folder.Path() / name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
    }
    void AgeAll() const
    {
        for (const std::string& name : Files())
            Age(name);
    }
    // A lock file held by another open, as a live set holds its own.
    int Hold(const std::string& name) const
    {
        const int fd = ::open((m_folder.Path() / name).c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0) << name;
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << name;
        return fd;
    }

    tarnel_test::TempFolder m_folder;

private:
    CTemporaryFileSet::NameSource m_previousSource = nullptr;
};

TEST_F(TemporaryFileSetTest, StemsAreRandomAndHeldForTheSetsLife)
{
    std::string stem;
    {
        CTemporaryFileSet set(m_folder.Path().string(), kPrefix, kForms);
        ASSERT_TRUE(set.IsClaimed()) << set.GetError();
        stem = set.GetStem();
        EXPECT_TRUE(std::regex_match(stem, std::regex(R"(\.tn-package-[0-9a-f]{16})"))) << stem;
        EXPECT_EQ(set.PathOf("_0.xml"), (m_folder.Path() / (stem + "_0.xml")).string());
        EXPECT_EQ(Files(), std::set<std::string>{stem + ".lock"});
        // Another open of the lock file cannot take it while the set lives.
        const int fd = ::open((m_folder.Path() / (stem + ".lock")).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        ::close(fd);
        // A second set takes another stem.
        CTemporaryFileSet second(m_folder.Path().string(), kPrefix, kForms);
        ASSERT_TRUE(second.IsClaimed());
        EXPECT_NE(second.GetStem(), stem);
    }
    EXPECT_TRUE(Files().empty());
}

TEST_F(TemporaryFileSetTest, AStemInUseIsNeverShared)
{
    // The names of two sets that would collide: the second set takes the
    // next name, or, when there is none, fails and says why.
    const std::string folder = m_folder.Path().string();
    ScriptNames({"0000000000000001", "0000000000000001", "0000000000000002"});
    CTemporaryFileSet first(folder, kPrefix, kForms);
    CTemporaryFileSet second(folder, kPrefix, kForms);
    ASSERT_TRUE(first.IsClaimed());
    ASSERT_TRUE(second.IsClaimed());
    EXPECT_EQ(first.GetStem(), ".tn-package-0000000000000001");
    EXPECT_EQ(second.GetStem(), ".tn-package-0000000000000002");

    ScriptNames({"0000000000000001"});
    CTemporaryFileSet third(folder, kPrefix, kForms);
    EXPECT_FALSE(third.IsClaimed());
    EXPECT_EQ(third.GetError(), "Cannot create a temporary file in '" + folder + "': File exists");
    EXPECT_EQ(g_nextName, static_cast<std::size_t>(CTemporaryFileSet::kClaimAttempts));
    EXPECT_EQ(Files(), (std::set<std::string>{".tn-package-0000000000000001.lock",
                                              ".tn-package-0000000000000002.lock"}));
}

TEST_F(TemporaryFileSetTest, AFolderThatCannotHoldTheSetIsNamed)
{
    const std::string missing = (m_folder.Path() / "missing").string();
    CTemporaryFileSet set(missing, kPrefix, kForms);
    EXPECT_FALSE(set.IsClaimed());
    EXPECT_EQ(set.GetError(), "Cannot create a temporary file in '" + missing + "': No such file or directory");
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(TemporaryFileSetTest, OnlyTheFilesRecordedAreRemoved)
{
    ScriptNames({"00000000000000aa"});
    const std::string stem = ".tn-package-00000000000000aa";
    {
        CTemporaryFileSet set(m_folder.Path().string(), kPrefix, kForms);
        ASSERT_TRUE(set.IsClaimed());
        Touch(stem + "_0.xml");
        set.Add(set.PathOf("_0.xml"));
        Touch(stem + ".txml");
        set.Add(set.PathOf(".txml"));
        // Under the stem, but not made by the set's writers.
        Touch(stem + "_1.xml");
    }
    EXPECT_EQ(Files(), std::set<std::string>{stem + "_1.xml"});
    fs::remove(m_folder.Path() / (stem + "_1.xml"));

    // Files put in place are the caller's.
    {
        CTemporaryFileSet set(m_folder.Path().string(), kPrefix, kForms);
        Touch(stem + "_0.xml");
        set.Add(set.PathOf("_0.xml"));
        fs::rename(set.PathOf("_0.xml"), m_folder.Path() / "final_0.xml");
        set.Release();
    }
    EXPECT_EQ(Files(), std::set<std::string>{"final_0.xml"});
}

TEST_F(TemporaryFileSetTest, AKilledSetIsRemovedOnceStaleAndALiveOneIsLeft)
{
    const std::string folder = m_folder.Path().string();
    // A save killed while it wrote its set: its files and its lock file stay.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        CTemporaryFileSet set(folder, kPrefix, kForms);
        for (const char* end : {"_0.xml", "_0_ffc.png", ".txml"})
        {
            tarnel_test::WriteBytes(set.PathOf(end), end);
            set.Add(set.PathOf(end));
        }
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::set<std::string> killed = Files();
    ASSERT_EQ(killed.size(), 4u);

    // A live set of another save: its lock file held.
    const std::string live = ".tn-package-00000000000000bb";
    Touch(live + ".lock");
    Touch(live + "_0.xml");
    Touch(live + ".txml");
    const int held = Hold(live + ".lock");
    // Files of no set: a user's file, a set of the earlier form without a
    // lock file, another writer's temporary file, a name that only starts
    // like a stem.
    const std::set<std::string> others = {"2026_03_05_1407_09_0.xml", ".tn-package-4242-1_0.xml", ".tnq8w2k1zz",
                                          live + "0.txml"};
    for (const std::string& name : others)
        Touch(name);

    std::set<std::string> expected = others;
    expected.insert({live + ".lock", live + "_0.xml", live + ".txml"});
    // Just killed, the set is left alone: where locks lock nothing it may
    // be a save still running on another machine.
    EXPECT_EQ(CleanUp(folder), 0);
    {
        std::set<std::string> withKilled = expected;
        withKilled.insert(killed.begin(), killed.end());
        EXPECT_EQ(Files(), withKilled);
    }
    // Left unchanged for the stale age, it goes at the next set.
    AgeAll();
    {
        CTemporaryFileSet next(folder, kPrefix, kForms);
        ASSERT_TRUE(next.IsClaimed());
        std::set<std::string> now = Files();
        EXPECT_EQ(now.erase(next.GetStem() + ".lock"), 1u);
        EXPECT_EQ(now, expected);
    }

    // Once its save has ended without removing it, it goes too.
    ::close(held);
    EXPECT_EQ(CleanUp(folder), 1);
    EXPECT_EQ(Files(), others);
}

// Runs the folder's clean-up in a child process, as the user given (when
// not this one); false when it has not ended within a few seconds (it is
// then killed).
bool CleanUpEnds(const std::string& folder, uid_t user = ::geteuid())
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (user != ::geteuid() && (::setgid(user) != 0 || ::setuid(user) != 0))
            ::_exit(2);
        ::_exit(CleanUp(folder) >= 0 ? 0 : 1);
    }
    for (int wait = 0; wait < 500; ++wait)
    {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ::usleep(10000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return false;
}

TEST_F(TemporaryFileSetTest, OnlyRegularFilesOfTheSetsOwnFormAreRemoved)
{
    // Nothing here but the last set is one a set makes: FIFOs, a folder and
    // a link under lock names (the clean-up must not block in opening a
    // FIFO), and the files of users whose names start like a set's, with
    // lock files nobody holds. All of them long unchanged.
    const std::string folder = m_folder.Path().string();
    const std::set<std::string> fifos = {".tn-package-notes.lock", ".tn-package-0123456789abcdef.lock",
                                         ".tn-package-00000000000000ee_0.xml"};
    for (const std::string& name : fifos)
        ASSERT_EQ(::mkfifo((m_folder.Path() / name).c_str(), 0666), 0) << name;
    fs::create_directory(m_folder.Path() / ".tn-package-00000000000000cc.lock");
    Touch("target.txt");
    fs::create_symlink("target.txt", m_folder.Path() / ".tn-package-00000000000000dd.lock");
    const std::set<std::string> users = {".tn-package-notes.txt",
                                         ".tn-package-x.lock",
                                         ".tn-package-x_mydata.csv",
                                         ".tn-package-0123456789ABCDEF.lock",
                                         ".tn-package-0123456789ABCDEF_0.xml",
                                         ".tn-package-0123456789abcde.lock",
                                         ".tn-package-0123456789abcde_0.xml",
                                         ".tn-package-0123456789abcdef0.lock",
                                         ".tn-package-0123456789abcdef0_0.xml",
                                         ".tn-package-0123456789abcdef_notes.txt"};
    for (const std::string& name : users)
        Touch(name);
    // The one stale set: its regular files go, the FIFO under its stem stays.
    Touch(".tn-package-00000000000000ee.lock");
    Touch(".tn-package-00000000000000ee_1.xml");
    AgeAll();

    ASSERT_TRUE(CleanUpEnds(folder));
    std::set<std::string> expected = users;
    expected.insert(fifos.begin(), fifos.end());
    expected.insert({".tn-package-00000000000000cc.lock", ".tn-package-00000000000000dd.lock", "target.txt"});
    EXPECT_EQ(Files(), expected);
    EXPECT_EQ(tarnel_test::ReadBytes(m_folder.Path() / "target.txt"), "target.txt");
}

TEST_F(TemporaryFileSetTest, AFifoNamedLikeALockThatCannotBeOpenedForWritingIsLeftAlone)
{
    // A FIFO under a lock file's name that the user may only read: opening
    // it for writing is refused, and opening it for reading alone would
    // wait for a writer. Root may write anything: the clean-up then runs as
    // another user, whose folder and FIFO these are.
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? 65534 : ::geteuid();
    const fs::path& path = m_folder.Path();
    const std::string fifo = ".tn-package-0123456789abcdef.lock";
    ASSERT_EQ(::mkfifo((path / fifo).c_str(), 0444), 0);
    Age(fifo);
    if (root)
    {
        ASSERT_EQ(::chown(path.c_str(), user, user), 0);
        ASSERT_EQ(::chown((path / fifo).c_str(), user, user), 0);
    }
    ASSERT_TRUE(CleanUpEnds(path.string(), user));
    EXPECT_EQ(Files(), std::set<std::string>{fifo});
}

// Locks that lock nothing, as on a folder shared by machines that do not
// share their locks.
int LockNothing(int, int)
{
    return 0;
}

TEST_F(TemporaryFileSetTest, WhereLocksLockNothingOnlyLongUnchangedSetsAreRemoved)
{
    const std::string folder = m_folder.Path().string();
    // A save started a second after another keeps the other's set.
    ScriptNames({"0000000000000001", "0000000000000002"});
    {
        CTemporaryFileSet first(folder, kPrefix, kForms, &LockNothing);
        ASSERT_TRUE(first.IsClaimed());
        Touch(first.GetStem() + "_0.xml");
        first.Add(first.PathOf("_0.xml"));
        CTemporaryFileSet second(folder, kPrefix, kForms, &LockNothing);
        ASSERT_TRUE(second.IsClaimed());
        EXPECT_NE(second.GetStem(), first.GetStem());
        EXPECT_EQ(Files(), (std::set<std::string>{first.GetStem() + ".lock", first.GetStem() + "_0.xml",
                                                  second.GetStem() + ".lock"}));
        EXPECT_FALSE(first.HasLostFiles());
    }
    EXPECT_TRUE(Files().empty());

    // Sets nobody holds: only one none of whose files changed within the
    // stale age is taken for dead.
    struct Case
    {
        const char* name;
        bool lockOld;
        bool filesOld;
        bool removed;
    };
    const Case cases[] = {
        {"all long unchanged", true, true, true},
        {"a file written lately", true, false, false},
        {"a lock file written lately", false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string stem = ".tn-package-00000000000000aa";
        for (const char* end : {".lock", "_0.xml", "_0_ffc.png"})
            Touch(stem + end);
        if (c.lockOld)
            Age(stem + ".lock");
        if (c.filesOld)
            Age(stem + "_0.xml");
        Age(stem + "_0_ffc.png");
        EXPECT_EQ(CleanUp(folder, &LockNothing), c.removed ? 1 : 0);
        EXPECT_EQ(Files().empty(), c.removed);
        fs::remove_all(m_folder.Path());
        fs::create_directory(m_folder.Path());
    }
}

// Locks as NFS emulates them: an exclusive lock on a file open for reading
// only is refused.
int LockOnlyForWriting(int fd, int operation)
{
    if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
    {
        errno = EBADF;
        return -1;
    }
    return ::flock(fd, operation);
}

TEST_F(TemporaryFileSetTest, WhereLocksNeedWritingAStaleSetGoesAndAHeldOneStays)
{
    const std::string folder = m_folder.Path().string();
    const std::string stale = ".tn-package-00000000000000aa";
    const std::string live = ".tn-package-00000000000000bb";
    for (const std::string& stem : {stale, live})
        for (const char* end : {".lock", "_0.xml"})
            Touch(stem + end);
    AgeAll();
    const int held = Hold(live + ".lock");
    EXPECT_EQ(CleanUp(folder, &LockOnlyForWriting), 1);
    EXPECT_EQ(Files(), (std::set<std::string>{live + ".lock", live + "_0.xml"}));
    ::close(held);
}

// Locks that are always held.
int LockAlwaysHeld(int, int)
{
    errno = EWOULDBLOCK;
    return -1;
}

TEST_F(TemporaryFileSetTest, WhereLocksAreAlwaysHeldNoSetIsClaimedAndNothingIsLeft)
{
    const std::string folder = m_folder.Path().string();
    CTemporaryFileSet set(folder, kPrefix, kForms, &LockAlwaysHeld);
    EXPECT_FALSE(set.IsClaimed());
    EXPECT_EQ(set.GetError(),
              "Cannot lock a temporary file in '" + folder + "': file locks cannot be used in this folder");
    EXPECT_TRUE(Files().empty());
}

TEST_F(TemporaryFileSetTest, ASetKilledWhileItRenamedLeavesNoFinalFilesWithoutItsLast)
{
    // A save notes its stamp and its files, then renames them to the stamp
    // and the end of each name, the last file last; it is killed on the
    // way. Once stale, the files it put in place go, unless its last one is
    // there (the set was complete), or the note was cut short (it had
    // renamed nothing yet). Other files of the stamp, and another stamp's,
    // stay, and so do files written under a noted name after the kill (as
    // a later save in the same second writes them, or the user).
    const std::string stamp = "2026_03_05_1407_09";
    struct Case
    {
        const char* name;
        std::vector<std::string> placed;  // the ends renamed before the kill
        bool noteCut;
        std::vector<std::string> later;  // the ends written anew after it
        std::set<std::string> left;      // of the final names
    };
    const Case cases[] = {
        {"killed while renaming", {"_0.xml", "_0_ffc.png"}, false, {}, {}},
        {"killed once complete", {"_0.xml", "_0_ffc.png", "_1.xml", ".txml"}, false, {},
         {stamp + "_0.xml", stamp + "_0_ffc.png", stamp + "_1.xml", stamp + ".txml"}},
        {"note cut short", {"_0.xml"}, true, {}, {stamp + "_0.xml"}},
        {"later files under noted names", {}, false, {"_0.xml", "_1.xml"}, {stamp + "_0.xml", stamp + "_1.xml"}},
        {"a placed file replaced later", {"_0.xml", "_0_ffc.png"}, false, {"_0.xml"}, {stamp + "_0.xml"}},
    };
    const std::set<std::string> others = {stamp + "_9.xml", stamp + "_2.txml", stamp + "_2_0.xml", "notes.txt"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string folder = m_folder.Path().string();
        for (const std::string& name : others)
            Touch(name);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            CTemporaryFileSet set(folder, kPrefix, kForms);
            for (const char* end : {"_0.xml", "_0_ffc.png", "_1.xml", ".txml"})
            {
                tarnel_test::WriteBytes(set.PathOf(end), end);
                set.Add(set.PathOf(end));
            }
            if (!set.NotePlacing(stamp))
                ::_exit(1);
            for (const std::string& end : c.placed)
                fs::rename(set.PathOf(end), m_folder.Path() / (stamp + end));
            if (c.noteCut)
            {
                const std::string lock = set.PathOf(".lock");
                fs::resize_file(lock, fs::file_size(lock) - 1);
            }
            ::raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        for (const std::string& end : c.later)
        {
            fs::remove(m_folder.Path() / (stamp + end));
            Touch(stamp + end);
        }
        EXPECT_EQ(CleanUpLater(folder), 1);
        std::set<std::string> expected = others;
        expected.insert(c.left.begin(), c.left.end());
        EXPECT_EQ(Files(), expected);
        fs::remove_all(m_folder.Path());
        fs::create_directory(m_folder.Path());
    }
}

// The identity a note gives a file of the folder.
CTemporaryFileSet::PlacingNote::File NotedFile(const fs::path& path, const std::string& end)
{
    struct stat status{};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return {end, static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_mtim.tv_sec), static_cast<std::uint64_t>(status.st_mtim.tv_nsec)};
}

TEST_F(TemporaryFileSetTest, ANoteRemovesOnlyTheFilesItsOwnSetPutInPlace)
{
    // Lock files of this user's, unheld and stale, whose notes name
    // a file of the folder that no set put there (the last name of each
    // note missing, as after a kill). Only a whole note of the set's own
    // form, in a lock file nobody else may write, of a stamp and ends of
    // the writers' forms, with the file's very identity, removes it. The
    // set's temporary file of the writers' form goes in every case, as does
    // the lock file.
    const std::string stem = ".tn-package-0123456789abcdef";
    const std::string stamp = "2026_03_05_1407_09";
    struct Case
    {
        const char* name;
        std::string file;         // the file the note names
        std::string note;         // the note; empty: of the set's form, as made here
        std::string end;          // the file's end in the note made here
        bool otherIdentity;       // the note made here gives another file's identity
        mode_t lockMode;
        bool removed;
    };
    const Case cases[] = {
        {"the set's own file", stamp + "_0.xml", "", "_0.xml", false, 0600, true},
        {"a note of no form", "thesis.docx", "thesis\n.docx\n.zzz\n\n", "", false, 0600, false},
        {"an older program's note", stamp + "_0.xml", stamp + "\n_0.xml\n.txml\n\n", "", false, 0600, false},
        {"another file's identity", stamp + "_0.xml", "", "_0.xml", true, 0600, false},
        {"a lock file others may write", stamp + "_0.xml", "", "_0.xml", false, 0666, false},
        {"an end of no writer's form", stamp + "_0.docx", "", "_0.docx", false, 0600, false},
        {"a stamp of no save's form", "thesis_0.xml", "", "_0.xml", false, 0600, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string folder = m_folder.Path().string();
        Touch(c.file);
        Touch(stem + "_0.xml");
        Touch("other.txt");
        std::string note = c.note;
        if (note.empty())
        {
            CTemporaryFileSet::PlacingNote made;
            made.stamp = c.file.substr(0, c.file.size() - c.end.size());
            made.files.push_back(NotedFile(m_folder.Path() / (c.otherIdentity ? "other.txt" : c.file), c.end));
            made.files.push_back({".txml", 1, 1, 1, 1});
            note = CTemporaryFileSet::FormatNote(made);
        }
        tarnel_test::WriteBytes(m_folder.Path() / (stem + ".lock"), note);
        ASSERT_EQ(::chmod((m_folder.Path() / (stem + ".lock")).c_str(), c.lockMode), 0);
        EXPECT_EQ(CleanUpLater(folder), 1);
        std::set<std::string> expected = {"other.txt"};
        if (!c.removed)
            expected.insert(c.file);
        EXPECT_EQ(Files(), expected);
        fs::remove_all(m_folder.Path());
        fs::create_directory(m_folder.Path());
    }
}

TEST_F(TemporaryFileSetTest, AFileLinkedUnderALocksNameIsLeftAlone)
{
    // One of this user's files, whose text is a note naming this user's
    // file with its identity, linked under a lock's name (by anyone who may
    // write the folder): it is no set's lock, and neither it nor the file
    // it names is acted on or removed, however stale.
    const fs::path& path = m_folder.Path();
    const std::string stamp = "2026_03_05_1407_09";
    const std::string linked = ".tn-package-00000000000000a2";
    Touch(stamp + "_0.xml");
    CTemporaryFileSet::PlacingNote note;
    note.stamp = stamp;
    note.files = {NotedFile(path / (stamp + "_0.xml"), "_0.xml"), {"_5.xml", 1, 1, 1, 1}};
    tarnel_test::WriteBytes(path / "notes.txt", CTemporaryFileSet::FormatNote(note));
    ASSERT_EQ(::chmod((path / "notes.txt").c_str(), 0600), 0);
    ASSERT_EQ(::link((path / "notes.txt").c_str(), (path / (linked + ".lock")).c_str()), 0);
    Touch(linked + "_1.xml");
    AgeAll();

    const std::set<std::string> expected = Files();
    EXPECT_EQ(CleanUpLater(path.string()), 0);
    EXPECT_EQ(Files(), expected);
}

TEST_F(TemporaryFileSetTest, LockFilesOfOtherUsersOrWithOtherNamesAreLeftAlone)
{
    // In a folder that several users share (mode 1777), another user plants
    // lock files, unheld and stale: one of theirs whose note names
    // this user's files with their identities, and one of this user's
    // files linked under a lock's name. Neither is acted on or removed. A
    // set of this user's keeps another user's file under its stem.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    constexpr uid_t kOther = 65534;
    const fs::path& path = m_folder.Path();
    ASSERT_EQ(::chmod(path.c_str(), 01777), 0);
    const std::string stamp = "2026_03_05_1407_09";
    const std::string theirs = ".tn-package-00000000000000a1";
    const std::string linked = ".tn-package-00000000000000a2";
    const std::string ours = ".tn-package-00000000000000a3";
    for (const char* end : {"_0.xml", ".txml"})
        Touch(stamp + end);
    Touch(theirs + "_1.xml");
    CTemporaryFileSet::PlacingNote note;
    note.stamp = stamp;
    note.files = {NotedFile(path / (stamp + "_0.xml"), "_0.xml"), {"_5.xml", 1, 1, 1, 1}};
    tarnel_test::WriteBytes(path / (theirs + ".lock"), CTemporaryFileSet::FormatNote(note));
    ASSERT_EQ(::chmod((path / (theirs + ".lock")).c_str(), 0600), 0);
    ASSERT_EQ(::chown((path / (theirs + ".lock")).c_str(), kOther, kOther), 0);
    tarnel_test::WriteBytes(path / "notes.txt", CTemporaryFileSet::FormatNote(note));
    ASSERT_EQ(::chmod((path / "notes.txt").c_str(), 0600), 0);
    ASSERT_EQ(::link((path / "notes.txt").c_str(), (path / (linked + ".lock")).c_str()), 0);
    Touch(linked + "_1.xml");
    Touch(ours + ".lock");
    Touch(ours + "_0.xml");
    Touch(ours + "_1.xml");
    ASSERT_EQ(::chown((path / (ours + "_0.xml")).c_str(), kOther, kOther), 0);

    std::set<std::string> expected = Files();
    EXPECT_EQ(CleanUpLater(path.string()), 1);
    expected.erase(ours + ".lock");
    expected.erase(ours + "_1.xml");
    EXPECT_EQ(Files(), expected);
    EXPECT_TRUE(fs::exists(path / (stamp + "_0.xml")));
    EXPECT_TRUE(fs::exists(path / (theirs + ".lock")));
}

TEST_F(TemporaryFileSetTest, AgeIsMeasuredOnTheFoldersClock)
{
    // A set unchanged for two hours by this machine's clock, in a folder
    // whose clock runs two hours behind it (a shared folder's server): by
    // the folder's clock the set was written a moment ago, and stays.
    const std::string stem = ".tn-package-00000000000000aa";
    for (const char* end : {".lock", "_0.xml"})
        Touch(stem + end);
    const std::time_t now = std::time(nullptr);
    const timespec times[2] = {{now - 2 * 3600, 0}, {now - 2 * 3600, 0}};
    for (const std::string& name : Files())
        ASSERT_EQ(::utimensat(AT_FDCWD, (m_folder.Path() / name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    const std::string folder = m_folder.Path().string();
    EXPECT_EQ(CTemporaryFileSet::RemoveStaleSets(folder, kPrefix, kForms, now - 2 * 3600 + 60), 0);
    EXPECT_EQ(Files().size(), 2u);
    EXPECT_EQ(CTemporaryFileSet::RemoveStaleSets(folder, kPrefix, kForms, now), 1);
    EXPECT_TRUE(Files().empty());
}

TEST_F(TemporaryFileSetTest, EachCleanUpLooksAtABoundedNumberOfSets)
{
    // 250 dead sets: a clean-up starting after the 100th looks at the 150
    // after it and the first 50, in the names' order; the next looks at
    // the 50 left.
    constexpr std::size_t kSets = 250;
    static_assert(CTemporaryFileSet::kMaxSetsLooked == 200);
    const auto stem = [](std::size_t i) { return fmt::format(".tn-package-{:016x}", i); };
    for (std::size_t i = 0; i < kSets; ++i)
        for (const char* end : {".lock", "_0.xml"})
            Touch(stem(i) + end);
    AgeAll();
    const std::string folder = m_folder.Path().string();
    EXPECT_EQ(CTemporaryFileSet::RemoveStaleSets(folder, kPrefix, kForms, std::time(nullptr), {},
                                                 stem(99) + ".lock"),
              200);
    std::set<std::string> left;
    for (std::size_t i = 50; i < 100; ++i)
        left.insert({stem(i) + ".lock", stem(i) + "_0.xml"});
    EXPECT_EQ(Files(), left);
    EXPECT_EQ(CleanUp(folder), 50);
    EXPECT_TRUE(Files().empty());
}

TEST_F(TemporaryFileSetTest, LockFilesNotOfThisUsersSetsDoNotCountTowardsTheBound)
{
    // More lock files than a clean-up looks at, named to sort just before
    // a dead set of this user's, that are no sets of this user's: links of
    // one file under lock names, and (as root) files of another user. The
    // dead set is still looked at, and removed; the others stay.
    const bool root = ::geteuid() == 0;
    constexpr uid_t kOther = 65534;
    const fs::path& path = m_folder.Path();
    const auto stem = [](std::size_t i) { return fmt::format(".tn-package-{:016x}", i); };
    constexpr std::size_t kOthers = CTemporaryFileSet::kMaxSetsLooked + 10;
    Touch("notes.txt");
    std::set<std::string> others = {"notes.txt"};
    for (std::size_t i = 1; i <= kOthers; ++i)
    {
        const std::string lock = stem(i) + ".lock";
        if (root && i % 2 == 0)
        {
            Touch(lock);
            ASSERT_EQ(::chown((path / lock).c_str(), kOther, kOther), 0);
        }
        else
            ASSERT_EQ(::link((path / "notes.txt").c_str(), (path / lock).c_str()), 0);
        others.insert(lock);
    }
    const std::string dead = stem(kOthers + 1);
    Touch(dead + ".lock");
    Touch(dead + "_0.xml");
    AgeAll();
    // Starting just after the first name: every other lock file comes
    // before the dead set's.
    EXPECT_EQ(CTemporaryFileSet::RemoveStaleSets(path.string(), kPrefix, kForms, std::time(nullptr), {},
                                                 stem(0) + ".lock"),
              1);
    EXPECT_EQ(Files(), others);
}

TEST_F(TemporaryFileSetTest, AKilledSetsFilesAreFoundWhenTheFoldersDeviceNumberChanged)
{
    // A killed set's note gives its files' device, inode and time; when the
    // folder's disk comes back as another device (mounted again), no noted
    // device is the folder's, and inode and time alone tell the set's
    // files. Where one noted device is the folder's, the device counts for
    // every file.
    const fs::path& path = m_folder.Path();
    const std::string stem = ".tn-package-0123456789abcdef";
    const std::string stamp = "2026_03_05_1407_09";
    struct stat folder{};
    ASSERT_EQ(::stat(path.c_str(), &folder), 0);
    const std::uint64_t other = static_cast<std::uint64_t>(folder.st_dev) + 1;
    struct Case
    {
        const char* name;
        bool firstOnOtherDevice;
        bool secondOnOtherDevice;
        std::set<std::string> left;
    };
    const Case cases[] = {
        {"on the folder's device", false, false, {}},
        {"the disk came back as another device", true, true, {}},
        {"one file noted on another device", false, true, {stamp + "_0_ffc.png"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Touch(stamp + "_0.xml");
        Touch(stamp + "_0_ffc.png");
        CTemporaryFileSet::PlacingNote note;
        note.stamp = stamp;
        note.files = {NotedFile(path / (stamp + "_0.xml"), "_0.xml"),
                      NotedFile(path / (stamp + "_0_ffc.png"), "_0_ffc.png"), {".txml", 1, 1, 1, 1}};
        if (c.firstOnOtherDevice)
            note.files[0].device = other;
        if (c.secondOnOtherDevice)
            note.files[1].device = other;
        tarnel_test::WriteBytes(path / (stem + ".lock"), CTemporaryFileSet::FormatNote(note));
        ASSERT_EQ(::chmod((path / (stem + ".lock")).c_str(), 0600), 0);
        EXPECT_EQ(CleanUpLater(path.string()), 1);
        EXPECT_EQ(Files(), c.left);
        fs::remove_all(path);
        fs::create_directory(path);
    }
}

// The folder's clock of AgeIsMeasuredOnTheFoldersClockAtEverySet: two
// hours behind this machine's. The lock call is the first thing a new set
// does with its lock file: it sets the file's times as such a folder's
// file system would have given them.
int LockOnAClockTwoHoursBehind(int fd, int operation)
{
    const std::time_t behind = std::time(nullptr) - 2 * 3600;
    const timespec times[2] = {{behind, 0}, {behind, 0}};
    if (::futimens(fd, times) != 0)
        return -1;
    return ::flock(fd, operation);
}

TEST_F(TemporaryFileSetTest, AgeIsMeasuredOnTheFoldersClockAtEverySet)
{
    // A dead set unchanged for two hours by this machine's clock, and a
    // new set made in a folder whose clock runs two hours behind: by the
    // folder's clock the dead set was written a moment ago, and stays.
    const std::string dead = ".tn-package-00000000000000aa";
    for (const char* end : {".lock", "_0.xml"})
        Touch(dead + end);
    const std::time_t now = std::time(nullptr);
    const timespec times[2] = {{now - 2 * 3600 + 60, 0}, {now - 2 * 3600 + 60, 0}};
    for (const std::string& name : Files())
        ASSERT_EQ(::utimensat(AT_FDCWD, (m_folder.Path() / name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    {
        CTemporaryFileSet set(m_folder.Path().string(), kPrefix, kForms, &LockOnAClockTwoHoursBehind);
        ASSERT_TRUE(set.IsClaimed()) << set.GetError();
        EXPECT_EQ(set.GetStaleSetsRemoved(), 0);
    }
    EXPECT_EQ(Files(), (std::set<std::string>{dead + ".lock", dead + "_0.xml"}));
    // On this machine's clock it is long dead.
    CTemporaryFileSet set(m_folder.Path().string(), kPrefix, kForms);
    EXPECT_EQ(set.GetStaleSetsRemoved(), 1);
}

TEST_F(TemporaryFileSetTest, TheNoteIsEmptiedAtTheCommitAndKeptWhereFilesCouldNotGoBack)
{
    // A set notes its files, puts them in place, and is then killed: once
    // its files are all in place (Release), the note is gone, and the files
    // stay even when its last one is renamed by the user afterwards. A set
    // whose files could not all go back keeps its note when it goes, and a
    // later clean-up removes them.
    const std::string stamp = "2026_03_05_1407_09";
    const std::vector<std::string> ends = {"_0.xml", "_0_ffc.png", ".txml"};
    struct Case
    {
        const char* name;
        bool released;  // Release once in place, then killed
        bool killed;    // else the set goes, its note kept
        std::set<std::string> left;
    };
    const Case cases[] = {
        {"killed after the commit", true, true, {stamp + "_0.xml", stamp + "_0_ffc.png", "renamed.txml"}},
        {"files that could not go back", false, false, {"renamed.txml"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string folder = m_folder.Path().string();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            {
                CTemporaryFileSet set(folder, kPrefix, kForms);
                for (const std::string& end : ends)
                {
                    tarnel_test::WriteBytes(set.PathOf(end), end);
                    set.Add(set.PathOf(end));
                }
                if (!set.NotePlacing(stamp))
                    ::_exit(1);
                for (const std::string& end : ends)
                    fs::rename(set.PathOf(end), m_folder.Path() / (stamp + end));
                if (c.released && !set.Release())
                    ::_exit(2);
                if (c.killed)
                    ::raise(SIGKILL);
                set.KeepPlacingNote();
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(WIFSIGNALED(status), c.killed) << status;
        if (!c.killed)
            ASSERT_EQ(WEXITSTATUS(status), 0);
        // The lock file stays either way, nobody holding it.
        ASSERT_EQ(Files().size(), ends.size() + 1);
        fs::rename(m_folder.Path() / (stamp + ".txml"), m_folder.Path() / "renamed.txml");
        // Only the lock file: the files in place keep their times, which
        // their noted identities hold.
        for (const std::string& name : Files())
            if (name.ends_with(".lock"))
                Age(name);
        EXPECT_EQ(CleanUp(folder), 1);
        EXPECT_EQ(Files(), c.left);
        fs::remove_all(m_folder.Path());
        fs::create_directory(m_folder.Path());
    }
}

TEST_F(TemporaryFileSetTest, TheNamesInPlaceReachTheDiskBeforeTheNoteIsEmptied)
{
    // The commit point: the folder, whose entries hold the renames that put
    // the set's files in place, is flushed to disk before the note is
    // emptied and the emptied note flushed. The other way round, a crash
    // between the two could leave the files in place on disk without the
    // one put there last, and an empty note that no clean-up would act on.
    const std::string stamp = "2026_03_05_1407_09";
    CTemporaryFileSet set(m_folder.Path().string(), kPrefix, kForms);
    ASSERT_TRUE(set.IsClaimed());
    for (const std::string end : {"_0.xml", ".txml"})
    {
        tarnel_test::WriteBytes(set.PathOf(end), end);
        set.Add(set.PathOf(end));
    }
    ASSERT_TRUE(set.NotePlacing(stamp));
    for (const std::string end : {"_0.xml", ".txml"})
        fs::rename(set.PathOf(end), m_folder.Path() / (stamp + end));
    std::string calls;
    {
        const files_test::CFileSyncLog log;
        ASSERT_TRUE(set.Release());
        calls = log.GetCalls();
    }
    EXPECT_EQ(calls, "folder-flushed emptied file-flushed");
    EXPECT_EQ(fs::file_size(m_folder.Path() / (set.GetStem() + CTemporaryFileSet::kLockExtension)), 0u);
}

TEST_F(TemporaryFileSetTest, InterruptedReadsOfANoteAreReadAgain)
{
    // A dead set's note read while signals interrupt every other read: the
    // clean-up still reads it whole, and removes the file it names.
    const fs::path& path = m_folder.Path();
    const std::string stem = ".tn-package-0123456789abcdef";
    const std::string stamp = "2026_03_05_1407_09";
    Touch(stamp + "_0.xml");
    CTemporaryFileSet::PlacingNote note;
    note.stamp = stamp;
    note.files = {NotedFile(path / (stamp + "_0.xml"), "_0.xml"), {".txml", 1, 1, 1, 1}};
    tarnel_test::WriteBytes(path / (stem + ".lock"), CTemporaryFileSet::FormatNote(note));
    ASSERT_EQ(::chmod((path / (stem + ".lock")).c_str(), 0600), 0);
    int removed = 0;
    {
        const files_test::CInterruptedReadsScope interrupted;
        removed = CleanUpLater(path.string());
        EXPECT_GT(interrupted.GetInterruptions(), 0u);
    }
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(Files().empty());
}

TEST_F(TemporaryFileSetTest, DiscardAllRemovesEveryFileUnderTheStemButItsLock)
{
    // A writer's file not yet recorded (an image whose worker the save had
    // not heard from when an exception ended it) goes with those recorded;
    // files of no set, and the set's lock file, stay.
    ScriptNames({"00000000000000aa"});
    const std::string stem = ".tn-package-00000000000000aa";
    CTemporaryFileSet set(m_folder.Path().string(), kPrefix, kForms);
    ASSERT_TRUE(set.IsClaimed());
    Touch(stem + "_0.xml");
    set.Add(set.PathOf("_0.xml"));
    Touch(stem + "_0_ffc.png");
    ASSERT_EQ(::mkfifo(set.PathOf("_0_map.png").c_str(), 0666), 0);
    const std::set<std::string> others = {".tn-package-00000000000000ab_0.xml", stem + "0.xml", "user.txt"};
    for (const std::string& name : others)
        Touch(name);

    set.DiscardAll();
    std::set<std::string> expected = others;
    expected.insert({stem + ".lock", stem + "_0_map.png"});
    EXPECT_EQ(Files(), expected);
    EXPECT_TRUE(set.IsClaimed());
    EXPECT_TRUE(set.GetFiles().empty());
}

TEST_F(TemporaryFileSetTest, FilesRemovedByAnotherProgramAreNoticed)
{
    CTemporaryFileSet set(m_folder.Path().string(), kPrefix, kForms);
    ASSERT_TRUE(set.IsClaimed());
    for (const char* end : {"_0.xml", ".txml"})
    {
        Touch(set.GetStem() + end);
        set.Add(set.PathOf(end));
    }
    EXPECT_FALSE(set.HasLostFiles());
    fs::remove(set.PathOf("_0.xml"));
    EXPECT_TRUE(set.HasLostFiles());
}

}  // namespace
