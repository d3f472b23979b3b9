// What a save compares the file on disk with: the state of the file as this
// copy read or wrote it. Another program's change is seen, whether it
// replaced the file or wrote into it; a file touched or rewritten with the
// same bytes has not changed.

#include "files/DiskFileState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "files/AtomicFile.h"
#include "project/TestFolders.h"

namespace disk_file_state_test
{
namespace fs = std::filesystem;

constexpr FileSizeLimit kLimit{"a test file", 1 << 20};
constexpr char kText[] = "<Project name=\"Avon at Bath\"/>\n";

void WriteInPlace(const std::string& path, const std::string& text)
{
    std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << text;
}

TEST(DiskFileState, TellsAnotherProgramsChangeFromATouch)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::string&)> change;
        CDiskFileState::Change expected;
    };
    const Case cases[] = {
        {"left alone", [](const std::string&) {}, CDiskFileState::Change::None},
        {"replaced by another copy's save",
         [](const std::string& path) { WriteFileAtomically(path, "<Project name=\"Avon at Bathe\"/>\n"); },
         CDiskFileState::Change::Changed},
        {"replaced by a save of the same length",
         [](const std::string& path) { WriteFileAtomically(path, "<Project name=\"Avon at Bat2\"/>\n"); },
         CDiskFileState::Change::Changed},
        {"written into, same length", [](const std::string& path) { WriteInPlace(path, "<Pr0ject"); },
         CDiskFileState::Change::Changed},
        // The modification time can be set back; the change time cannot.
        {"written into, same length, its modification time set back",
         [](const std::string& path) {
             const fs::file_time_type before = fs::last_write_time(path);
             WriteInPlace(path, "<Pr0ject");
             fs::last_write_time(path, before);
         },
         CDiskFileState::Change::Changed},
        {"replaced with the same bytes", [](const std::string& path) { WriteFileAtomically(path, kText); },
         CDiskFileState::Change::None},
        {"touched",
         [](const std::string& path) {
             fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
         },
         CDiskFileState::Change::None},
        {"removed", [](const std::string& path) { fs::remove(path); }, CDiskFileState::Change::Gone},
        // A path that cannot be looked at is no file that is gone.
        {"a loop of links in its place",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_symlink(path + ".loop", path);
             fs::create_symlink(path, path + ".loop");
         },
         CDiskFileState::Change::Changed},
        {"a folder in its place",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         CDiskFileState::Change::Changed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        tarnel_test::TempFolder folder;
        const std::string path = folder / "project.txml";
        // The state as a save records it: the identity of the file it wrote.
        CFileIdentity written;
        ASSERT_TRUE(WriteFileAtomically(path, kText, written));
        EXPECT_EQ(written, CFileIdentity::OfPath(path));
        CDiskFileState state(written, kText);
        c.change(path);
        EXPECT_EQ(state.Check(path, kLimit), c.expected);
        // The same from the state of a read.
        if (c.expected == CDiskFileState::Change::None)
        {
            CReadOnlyFile file(path, kLimit);
            std::string bytes;
            ASSERT_TRUE(file.ReadRest(bytes));
            CDiskFileState read(file.GetIdentity(), bytes);
            EXPECT_EQ(read.Check(path, kLimit), CDiskFileState::Change::None);
        }
    }
}

// A file with the same bytes under another identity becomes the state's
// identity: the next check does not read it again.
TEST(DiskFileState, TakesTheIdentityOfAFileWithItsBytes)
{
    tarnel_test::TempFolder folder;
    const std::string path = folder / "project.txml";
    CFileIdentity written;
    ASSERT_TRUE(WriteFileAtomically(path, kText, written));
    CDiskFileState state(written, kText);
    ASSERT_TRUE(WriteFileAtomically(path, kText));
    ASSERT_NE(CFileIdentity::OfPath(path), written);
    EXPECT_EQ(state.Check(path, kLimit), CDiskFileState::Change::None);
    EXPECT_EQ(state.GetIdentity(), CFileIdentity::OfPath(path));
    // Known by its identity: not read again (a limit it passes would refuse
    // it).
    EXPECT_EQ(state.Check(path, FileSizeLimit{"a tiny file", 1}), CDiskFileState::Change::None);
}

// The identity of a file read is the one it had before the read: a write
// after the file was opened for reading (during the read) is seen at the
// next check, which finds bytes other than those read.
TEST(DiskFileState, AWriteDuringTheReadIsSeen)
{
    tarnel_test::TempFolder folder;
    const std::string path = folder / "project.txml";
    ASSERT_TRUE(WriteFileAtomically(path, kText));
    CReadOnlyFile file(path, kLimit);
    std::string bytes;
    ASSERT_TRUE(file.ReadRest(bytes));
    ASSERT_EQ(bytes, kText);
    // Another program writes into the file before the reader is done.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    WriteInPlace(path, "<Pr0ject");
    EXPECT_NE(file.GetIdentity(), CFileIdentity::OfDescriptor(file.GetDescriptor()));
    CDiskFileState read(file.GetIdentity(), bytes);
    EXPECT_EQ(read.Check(path, kLimit), CDiskFileState::Change::Changed);
}

TEST(DiskFileState, AStateNeverRecordedComparesWithNothing)
{
    tarnel_test::TempFolder folder;
    const std::string path = folder / "project.txml";
    ASSERT_TRUE(WriteFileAtomically(path, kText));
    CDiskFileState none;
    EXPECT_FALSE(none.IsKnown());
    EXPECT_EQ(none.Check(path, kLimit), CDiskFileState::Change::Changed);
}

}  // namespace disk_file_state_test
