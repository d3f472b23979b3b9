// Replacing files through a temporary file: links, permissions, refusals,
// long names, the file-creation mask, and several files at once.

#include "files/AtomicFile.h"

#include "FaultInjection.h"
#include "project/TestFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using ScratchFolder = tarnel_test::TempFolder;

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

mode_t ModeOf(const std::string& path)
{
    struct stat info{};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::string FileIn(const ScratchFolder& folder, const std::string& name)
{
    return folder / name;
}

std::set<std::string> Names(const ScratchFolder& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        names.insert(entry.path().filename().string());
    return names;
}

// Sets the file-creation mask for the test and puts the old one back.
class MaskScope
{
public:
    explicit MaskScope(mode_t mask) : m_previous(::umask(mask)) {}
    ~MaskScope() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

TEST(AtomicFileTest, ReplacesTheTargetOfALinkAndKeepsPermissions)
{
    ScratchFolder folder;
    const MaskScope mask(022);
    // A new file: 0666 less the mask.
    const std::string fresh = FileIn(folder, "new.txt");
    ASSERT_TRUE(WriteFileAtomically(fresh, "one"));
    EXPECT_EQ(Read(fresh), "one");
    EXPECT_EQ(ModeOf(fresh), 0644u);

    // An existing file keeps its own bits, whatever the mask.
    const std::string kept = FileIn(folder, "kept.txt");
    Write(kept, "old");
    ASSERT_EQ(::chmod(kept.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(kept, "new"));
    EXPECT_EQ(Read(kept), "new");
    EXPECT_EQ(ModeOf(kept), 0640u);

    // A link stays a link; the file it names is replaced.
    const std::string link = FileIn(folder, "link.txt");
    fs::create_symlink("kept.txt", link);
    ASSERT_TRUE(WriteFileAtomically(link, "through the link"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(kept), "through the link");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"new.txt", "kept.txt", "link.txt"}));
}

TEST(AtomicFileTest, RefusalsNameTheFileAndTheReason)
{
    ScratchFolder folder;
    const std::string protectedFile = FileIn(folder, "protected.txt");
    Write(protectedFile, "keep");
    ASSERT_EQ(::chmod(protectedFile.c_str(), 0444), 0);
    fs::create_directory(FileIn(folder, "a-folder"));
    struct Case
    {
        std::string path;
        std::string error;
    } cases[] = {
        // Also for the superuser, whom the bits do not stop.
        {protectedFile, "Cannot replace '" + protectedFile + "': the file is write-protected"},
        {FileIn(folder, "a-folder"), "Cannot replace '" + FileIn(folder, "a-folder") + "': Is a directory"},
        {FileIn(folder, "missing/x.txt"),
         "The folder '" + FileIn(folder, "missing") + "' does not exist"},
        {FileIn(folder, std::string(256, 'n')),
         "Cannot replace '" + FileIn(folder, std::string(256, 'n')) + "': File name too long"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.path, "new", &error)) << c.path;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    EXPECT_EQ(Read(protectedFile), "keep");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"protected.txt", "a-folder"}));

    // The temporary name does not grow with the target's: the longest name
    // the folder takes can be saved.
    const std::string longest = FileIn(folder, std::string(255, 'l'));
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(longest, "long", &error)) << error;
    EXPECT_EQ(Read(longest), "long");
}

TEST(AtomicFileTest, SeveralFilesAreReplacedAllOrNothing)
{
    ScratchFolder folder;
    const std::string a = FileIn(folder, "a.txt");
    const std::string b = FileIn(folder, "b.txt");
    const std::string c = FileIn(folder, "c.txt");
    Write(a, "old a");
    Write(c, "old c");
    ASSERT_EQ(::chmod(c.c_str(), 0444), 0);
    std::string error;
    EXPECT_FALSE(WriteFilesAtomically({{a, "new a"}, {b, "new b"}, {c, "new c"}}, &error));
    EXPECT_NE(error.find("write-protected"), std::string::npos) << error;
    EXPECT_EQ(Read(a), "old a");
    EXPECT_EQ(Read(c), "old c");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"a.txt", "c.txt"}));

    ASSERT_EQ(::chmod(c.c_str(), 0644), 0);
    ASSERT_TRUE(WriteFilesAtomically({{a, "new a"}, {b, "new b"}, {c, "new c"}}, &error)) << error;
    EXPECT_EQ(Read(a) + Read(b) + Read(c), "new anew bnew c");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"a.txt", "b.txt", "c.txt"}));
}

// A close that reports a failure (NFS tells a lost write only there) fails
// the save: the target is as it was, nothing is left beside it, and the
// reason is the system's.
TEST(AtomicFileTest, AFailedCloseFailsTheSaveAndLeavesTheTargets)
{
    ScratchFolder folder;
    const std::string a = FileIn(folder, "a.txt");
    const std::string b = FileIn(folder, "b.txt");
    const std::string fresh = FileIn(folder, "new.txt");
    struct Case
    {
        const char* name;
        std::function<bool(std::string*)> save;
        std::string error;  // how the reason starts
    };
    const Case cases[] = {
        {"one file", [&](std::string* error) { return WriteFileAtomically(a, "new a", error); },
         "Cannot write '" + a + "': Input/output error"},
        {"two files", [&](std::string* error) { return WriteFilesAtomically({{a, "new a"}, {b, "new b"}}, error); },
         "Cannot write '" + a + "': Input/output error"},
        {"one file unsynced", [&](std::string* error) { return WriteFileAtomically(a, "new a", error, false); },
         "Cannot write '" + a + "': Input/output error"},
        {"a new file", [&](std::string* error) { return WriteNewFile(fresh, "new", error); },
         "Cannot write '" + fresh + "': Input/output error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Write(a, "old a");
        Write(b, "old b");
        std::string error;
        {
            const files_test::CFailedClosesScope closes;
            EXPECT_FALSE(c.save(&error));
            EXPECT_EQ(closes.GetFailures(), 1u);
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Read(a), "old a");
        EXPECT_EQ(Read(b), "old b");
        EXPECT_EQ(Names(folder), (std::set<std::string>{"a.txt", "b.txt"}));
    }
}

// The renames that put the files in place are made durable: each target's
// folder is flushed after the renames (a crash before then may bring the
// old names back), and only a save that flushes to disk does so.
TEST(AtomicFileTest, TheFoldersAreFlushedAfterTheRenames)
{
    ScratchFolder folder;
    fs::create_directory(folder.Path() / "one");
    fs::create_directory(folder.Path() / "two");
    const std::string a = FileIn(folder, "one/a.txt");
    const std::string b = FileIn(folder, "two/b.txt");
    const auto inode = [](const fs::path& path) {
        struct stat status{};
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        return static_cast<std::uint64_t>(status.st_ino);
    };
    const std::uint64_t one = inode(folder.Path() / "one");
    const std::uint64_t two = inode(folder.Path() / "two");
    struct Case
    {
        const char* name;
        std::function<bool()> save;
        const char* calls;
        std::vector<std::uint64_t> folders;
    };
    const Case cases[] = {
        {"two files in two folders", [&] { return WriteFilesAtomically({{a, "a"}, {b, "b"}}); },
         "file-flushed file-flushed renamed renamed folder-flushed folder-flushed", {one, two}},
        {"one file", [&] { return WriteFileAtomically(b, "b"); }, "file-flushed renamed folder-flushed", {two}},
        {"not flushed", [&] { return WriteFilesAtomically({{a, "a"}, {b, "b"}}, nullptr, false); },
         "renamed renamed", {}},
        {"filled by another writer",
         [&] {
             FileReplacement replacement;
             if (!BeginFileReplacement(a, replacement))
                 return false;
             Write(replacement.temp, "printed");
             return CommitFileReplacement(replacement);
         },
         "file-flushed renamed folder-flushed", {one}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const files_test::CFileSyncLog log;
        ASSERT_TRUE(c.save());
        EXPECT_EQ(log.GetCalls(), c.calls);
        EXPECT_EQ(log.GetFlushedFolders(), c.folders);
    }
}

TEST(AtomicFileTest, SavesLeaveTheFileCreationMaskAlone)
{
    // Another thread creates files while saves run: every one of them gets
    // the mask's permissions.
    ScratchFolder folder;
    const MaskScope mask(022);
    std::atomic<bool> done{false};
    std::thread saver([&] {
        for (int i = 0; i < 2000; ++i)
            WriteFileAtomically(FileIn(folder, "saved.txt"), "x", nullptr, false);
        done = true;
    });
    int created = 0;
    int wrong = 0;
    const std::string probe = FileIn(folder, "probe.txt");
    while (!done)
    {
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        ASSERT_GE(fd, 0);
        struct stat info{};
        ::fstat(fd, &info);
        wrong += (info.st_mode & 0777) == 0644 ? 0 : 1;
        ::close(fd);
        ::unlink(probe.c_str());
        ++created;
    }
    saver.join();
    EXPECT_GT(created, 0);
    EXPECT_EQ(wrong, 0);
}

// Runs check in a child process, as the program runs: the file-size signal
// ignored at start-up and writes limited to 1 KB. The child's exit code:
// check's result; killed by SIGXFSZ without the start-up call.
template <class Check>
void ExpectWithFileSizeLimit(Check check)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        IgnoreFileSizeLimitSignal();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(check());
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(AtomicFileTest, WriteBeyondTheFileSizeLimitFailsWithTheReason)
{
    // A write past the limit fails, is reported and leaves the old file and
    // no temporary file. Exit codes: 0 as expected, 1 saved, 2 wrong reason,
    // 3 old file changed, 4 temporary left.
    ScratchFolder folder;
    const std::string path = FileIn(folder, "project.txml");
    Write(path, "old");
    ExpectWithFileSizeLimit([&] {
        std::string error;
        if (WriteFileAtomically(path, std::string(8192, 'x'), &error))
            return 1;
        if (error != "Cannot write '" + path + "': File too large")
            return 2;
        if (Read(path) != "old")
            return 3;
        return Names(folder) == std::set<std::string>{"project.txml"} ? 0 : 4;
    });
}

// A save's temporary file: written under a free name only; a taken name or
// a missing folder is refused with the reason, and a write that fails leaves
// nothing under the name.
TEST(AtomicFileTest, NewFilesTakeOnlyFreeNames)
{
    ScratchFolder folder;
    const std::string path = FileIn(folder, ".part-1.png");
    std::string error;
    ASSERT_TRUE(WriteNewFile(path, "image", &error)) << error;
    EXPECT_EQ(Read(path), "image");

    EXPECT_FALSE(WriteNewFile(path, "other", &error));
    EXPECT_EQ(error, "Cannot create '" + path + "': File exists");
    EXPECT_EQ(Read(path), "image");

    const std::string missing = FileIn(folder, "gone/.part-2.png");
    EXPECT_FALSE(WriteNewFile(missing, "image", &error));
    EXPECT_EQ(error, "Cannot create '" + missing + "': No such file or directory");

    // Exit codes: 0 as expected, 1 written, 2 wrong reason, 3 file left.
    const std::string big = FileIn(folder, ".part-3.png");
    ExpectWithFileSizeLimit([&] {
        std::string reason;
        if (WriteNewFile(big, std::string(8192, 'x'), &reason))
            return 1;
        if (reason != "Cannot write '" + big + "': File too large")
            return 2;
        return fs::exists(big) ? 3 : 0;
    });
    EXPECT_EQ(Names(folder), std::set<std::string>{".part-1.png"});
}

// A file filled by another writer through its name: the same refusals as a
// save, the target's permissions kept, and nothing left when given up.
TEST(AtomicFileTest, ReplacementFilledByAnotherWriter)
{
    ScratchFolder folder;
    const std::string target = FileIn(folder, "print.pdf");
    Write(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

    FileReplacement replacement;
    std::string error;
    ASSERT_TRUE(BeginFileReplacement(target, replacement, &error)) << error;
    EXPECT_EQ(replacement.path, target);
    EXPECT_EQ(fs::path(replacement.temp).parent_path(), folder.Path());
    EXPECT_EQ(ModeOf(replacement.temp), 0640u);
    EXPECT_EQ(Read(replacement.temp), "");
    Write(replacement.temp, "new");  // as a printer writes it, by its name
    EXPECT_EQ(Read(target), "old");
    ASSERT_TRUE(CommitFileReplacement(replacement, &error)) << error;
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_TRUE(replacement.temp.empty());
    EXPECT_EQ(Names(folder), std::set<std::string>{"print.pdf"});

    // Given up: the target as it was, no temporary file.
    ASSERT_TRUE(BeginFileReplacement(target, replacement, &error)) << error;
    Write(replacement.temp, "cut");
    DiscardFileReplacement(replacement);
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Names(folder), std::set<std::string>{"print.pdf"});

    // Refused in the words of a save, nothing created.
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    fs::create_directory(FileIn(folder, "a-folder"));
    const std::pair<std::string, std::string> refusals[] = {
        {target, "Cannot replace '" + target + "': the file is write-protected"},
        {FileIn(folder, "a-folder"), "Cannot replace '" + FileIn(folder, "a-folder") + "': Is a directory"},
        {FileIn(folder, "missing/x.pdf"),
         "The folder '" + FileIn(folder, "missing") + "' does not exist"},
    };
    for (const auto& [path, reason] : refusals)
    {
        EXPECT_FALSE(BeginFileReplacement(path, replacement, &error)) << path;
        EXPECT_EQ(error, reason);
        EXPECT_TRUE(replacement.temp.empty()) << path;
    }
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"print.pdf", "a-folder"}));
}

TEST(AtomicFileTest, RenamesWithoutReplacingGoBackWhenANameIsTaken)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> taken;  // new names that exist before
        bool renamed;
    };
    const Case cases[] = {
        {"all free", {}, true},
        {"first taken", {"a.xml"}, false},
        {"last taken", {"c.txml"}, false},
    };
    for (const Case& c : cases)
    {
        ScratchFolder folder;
        for (const char* from : {".a", ".b", ".c"})
            Write(FileIn(folder, from), from);
        for (const std::string& name : c.taken)
            Write(FileIn(folder, name), "theirs");
        const std::vector<FileRename> renames = {{FileIn(folder, ".a"), FileIn(folder, "a.xml")},
                                                 {FileIn(folder, ".b"), FileIn(folder, "b.xml")},
                                                 {FileIn(folder, ".c"), FileIn(folder, "c.txml")}};
        std::string error;
        bool taken = false;
        std::size_t placed = 99;
        EXPECT_EQ(RenameWithoutReplacing(renames, &error, &taken, &placed), c.renamed) << c.name;
        EXPECT_EQ(taken, !c.renamed) << c.name;
        // None is left under its new name for the caller to put back.
        EXPECT_EQ(placed, c.renamed ? renames.size() : 0u) << c.name;
        if (c.renamed)
        {
            EXPECT_EQ(Names(folder), (std::set<std::string>{"a.xml", "b.xml", "c.txml"})) << c.name;
            EXPECT_EQ(Read(FileIn(folder, "b.xml")), ".b") << c.name;
            continue;
        }
        EXPECT_EQ(error, "Cannot create '" + FileIn(folder, c.taken[0]) + "': File exists") << c.name;
        // Theirs untouched, ours back under the old names.
        EXPECT_EQ(Read(FileIn(folder, c.taken[0])), "theirs") << c.name;
        std::set<std::string> expected = {".a", ".b", ".c"};
        expected.insert(c.taken.begin(), c.taken.end());
        EXPECT_EQ(Names(folder), expected) << c.name;
    }
}

TEST(AtomicFileTest, RenamesThatMustGoBackGoBackBeforeAnythingIsAllocated)
{
    // The last new name is taken, and no memory is left: the files already
    // renamed go back before the reason is put into words (which then
    // fails), so that none is left under its new name.
    ScratchFolder folder;
    for (const char* from : {".a", ".b", ".c"})
        Write(FileIn(folder, from), from);
    Write(FileIn(folder, "c.txml"), "theirs");
    const std::vector<FileRename> renames = {{FileIn(folder, ".a"), FileIn(folder, "a.xml")},
                                             {FileIn(folder, ".b"), FileIn(folder, "b.xml")},
                                             {FileIn(folder, ".c"), FileIn(folder, "c.txml")}};
    std::string error;
    bool taken = false;
    std::size_t placed = 99;
    bool threw = false;
    {
        const files_test::CAllocationFailureScope noMemory;
        try
        {
            RenameWithoutReplacing(renames, &error, &taken, &placed);
        }
        catch (const std::bad_alloc&)
        {
            threw = true;
        }
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(placed, 0u);
    EXPECT_EQ(Names(folder), (std::set<std::string>{".a", ".b", ".c", "c.txml"}));
    EXPECT_EQ(Read(FileIn(folder, "c.txml")), "theirs");
}

}  // namespace
