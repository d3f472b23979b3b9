// Only regular files are read: a named pipe, a folder, a device or a socket
// in place of a file is refused at once, with words that say what it is. So
// is a file larger than any real file of its kind, before any byte of it is
// read.

#include "FaultInjection.h"
#include "project/TestFolders.h"

#include "files/FileBytes.h"
#include "files/ReadOnlyFile.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace
{

using tarnel_test::BoundSocket;
using tarnel_test::ReturnsPromptly;
using tarnel_test::TempFolder;
using tarnel_test::WriteBytes;
using tarnel_test::WriteSparseFile;

// The limit a reader of event files would give.
constexpr FileSizeLimit kEventsFile{"a file of events", std::uint64_t{64} << 20};

TEST(ReadOnlyFile, ReadsOnlyRegularFilesAndSaysWhyNot)
{
    TempFolder folder;
    const std::string regular = folder / "events.csv";
    WriteBytes(regular, "1875,200\n");
    const std::string pipe = folder / "pipe.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string socket = folder / "socket.csv";
    const BoundSocket bound(socket);
    ASSERT_TRUE(bound.IsBound());
    struct Case
    {
        const char* name;
        std::string path;
        bool read;
        const char* problem;
    };
    const Case cases[] = {
        {"regular file", regular, true, ""},
        {"named pipe", pipe, false, "it is a named pipe, not a regular file"},
        {"folder", folder.Path().string(), false, "it is a folder, not a regular file"},
        {"device", "/dev/null", false, "it is a device, not a regular file"},
        // A socket cannot even be opened.
        {"socket", socket, false, "it is a socket, not a regular file"},
        {"missing", folder / "missing.csv", false, "No such file or directory"},  // strerror(ENOENT)
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string content = "left over";
        std::string problem;
        bool read = false;
        EXPECT_TRUE(ReturnsPromptly(
            pipe, [&] { read = ReadRegularFile(c.path, content, kEventsFile, &problem); }));
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(content, c.read ? "1875,200\n" : "");
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(ReadOnlyFile, AFileLargerThanItsKindIsRefusedBeforeItIsRead)
{
    TempFolder folder;
    // The size of a file is the limit of its kind at most: a file of the
    // limit is read, one byte more is refused.
    constexpr FileSizeLimit kTiny{"a tiny file", 8};
    const std::string full = folder / "full";
    const std::string over = folder / "over";
    WriteBytes(full, "12345678");
    WriteBytes(over, "123456789");
    std::string content;
    std::string problem;
    EXPECT_TRUE(ReadRegularFile(full, content, kTiny, &problem));
    EXPECT_EQ(content, "12345678");
    EXPECT_FALSE(ReadRegularFile(over, content, kTiny, &problem));
    EXPECT_EQ(content, "");
    EXPECT_EQ(problem, "it is 9 bytes, larger than a tiny file can be (at most 8 bytes)");
    const CReadOnlyFile file(over, kTiny);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.IsTooLarge());
    EXPECT_TRUE(file.IsRefused());
    EXPECT_EQ(file.GetSize(), 9u);

    // A file longer than its size said when it was opened (one of the
    // system's, whose size reads as 0) is read to its end, within the limit.
    const std::string status = "/proc/self/status";
    EXPECT_TRUE(ReadRegularFile(status, content, kEventsFile, &problem));
    EXPECT_TRUE(content.starts_with("Name:")) << content;
    EXPECT_TRUE(content.ends_with('\n')) << content;
    constexpr FileSizeLimit kSixteen{"a tiny file", 16};
    EXPECT_FALSE(ReadRegularFile(status, content, kSixteen, &problem));
    EXPECT_EQ(content, "");
    EXPECT_EQ(problem, "it is 17 bytes, larger than a tiny file can be (at most 16 bytes)");
}

// A block of the allocation functions' that counts the blocks made and
// freed and the bytes of room made, and refuses every one while refusing
// is set.
std::size_t g_blocksMade = 0;
std::size_t g_blocksFreed = 0;
std::uint64_t g_roomMade = 0;
bool g_refuseBlocks = false;

void* CountedAllocate(std::size_t size)
{
    if (g_refuseBlocks)
        return nullptr;
    ++g_blocksMade;
    g_roomMade += size;
    return std::malloc(size);
}

void CountedFree(void* block)
{
    ++g_blocksFreed;
    std::free(block);
}

// The rest of a file read into bytes whose room is not cleared first: the
// bytes read after those already held, room made once from the file's size
// (a file that grew while read gets more), the limit of its kind kept, and a
// refused allocation told as too little memory with the bytes as they were.
// The block comes from the functions given and is freed by them.
TEST(ReadOnlyFile, TheRestOfAFileIntoBytesNotCleared)
{
    TempFolder folder;
    const std::string path = folder / "events.csv";
    const std::string text = "1875,200\n1894,310\n";
    WriteBytes(path, text);
    constexpr FileSizeLimit kSixteen{"a tiny file", 16};
    struct Case
    {
        const char* name;
        std::string path;
        FileSizeLimit limit;
        bool refuse;
        std::string answer;  // the read, whether out of memory, and the bytes held then
        std::size_t blocks;  // the blocks made for it
    };
    const Case cases[] = {
        {"a file", path, kEventsFile, false, "true false kept " + text, 1},
        {"a file that grew", "/proc/self/status", kEventsFile, false, "true false kept Name:", 2},
        {"a file that grew past its limit", "/proc/self/status", kSixteen, false, "false false kept ", 2},
        {"no memory", path, kEventsFile, true, "false true kept ", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_blocksMade = 0;
        g_blocksFreed = 0;
        std::string answer;
        {
            CFileBytes bytes(&CountedAllocate, &CountedFree);
            bytes.Assign("kept ", 5);
            g_blocksMade = 0;
            CReadOnlyFile file(c.path, c.limit);
            ASSERT_TRUE(file.IsOpen());
            g_refuseBlocks = c.refuse;
            const bool read = file.ReadRest(bytes);
            g_refuseBlocks = false;
            std::string held(bytes.data(), bytes.size());
            if (c.path != path)
                held = held.substr(0, 10);
            answer = fmt::format("{} {} {}", read, file.IsOutOfMemory(), held);
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(g_blocksMade, c.blocks);
        // Each block freed once: the one assigned and those made.
        EXPECT_EQ(g_blocksFreed, c.blocks + 1);
    }
}

// A file whose size the system does not tell (fstat says 0) is read whole
// with room that grows geometrically: the room made, and so the bytes
// copied into it, stay within a few times the file's size (room grown by
// a fixed 64 KB made about 540 MB of room for these 8 MB, copying what
// was read into each, and took about a minute for 40 MB). Its kind's limit
// still refuses a larger one.
TEST(ReadOnlyFile, AFileOfUntoldSizeIsReadInTimeLinearInItsBytes)
{
    TempFolder folder;
    const std::string path = folder / "large.xml";
    const std::string line = "<AM date=\"1875-03-12\" flow=\"200.5\"/>\n";  // 37 bytes
    std::string text;
    while (text.size() < (std::size_t{8} << 20))
        text += line;
    WriteBytes(path, text);
    constexpr std::uint64_t kSize = 8 * 1024 * 1024 + 32;  // 226,720 lines of 37 bytes
    ASSERT_EQ(text.size(), kSize);
    struct Case
    {
        const char* name;
        FileSizeLimit limit;
        std::string answer;  // the read, whether too large, the bytes held then
    };
    const Case cases[] = {
        {"within its limit", kEventsFile, "true false kept + 8388640 bytes"},
        {"past its limit", {"a small file", std::uint64_t{1} << 20}, "false true kept + 0 bytes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_roomMade = 0;
        std::string answer;
        {
            CFileBytes bytes(&CountedAllocate, &CountedFree);
            bytes.Assign("kept ", 5);
            g_roomMade = 0;
            const files_test::CUnknownSizesScope untold;
            CReadOnlyFile file(path, c.limit);
            ASSERT_TRUE(file.IsOpen());
            EXPECT_EQ(file.GetSize(), 0u);
            const bool read = file.ReadRest(bytes);
            const std::string_view held(bytes.data(), bytes.size());
            answer = fmt::format("{} {} {} + {} bytes", read, file.IsTooLarge(), held.substr(0, 4),
                                 held.size() - 5);
            if (read)
            {
                EXPECT_TRUE(held.substr(5) == text);
            }
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_LE(g_roomMade, 4 * kSize);
    }
}

TEST(ReadOnlyFile, TooLittleMemoryToReadAFileIsSaidAndDoesNotEndTheProgram)
{
    if (tarnel_test::kSanitizedBuild)
        GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space limit";
    // In a child process whose address space cannot grow by more than
    // 256 MB, a file of 768 MB (sparse, under a limit of its own of 1 GB)
    // is read: the buffer cannot be made, and the reader says so (the
    // system's words; the program's readers say it in their own).
    TempFolder folder;
    const std::string large = folder / "large.xml";
    ASSERT_TRUE(WriteSparseFile(large, std::uint64_t{768} << 20));
    const std::string answer = tarnel_test::RunWithLittleMemory(std::uint64_t{256} << 20, [&] {
        constexpr FileSizeLimit kLarge{"a large file", std::uint64_t{1} << 30};
        CReadOnlyFile file(large, kLarge);
        std::string content = "kept";
        const bool read = file.ReadRest(content);
        return fmt::format("{} {} {}: {}", read, file.IsOutOfMemory(), content, file.DescribeProblem());
    });
    EXPECT_EQ(answer, "false true kept: Cannot allocate memory");  // strerror(ENOMEM)
}

TEST(ReadOnlyFile, ReadsInterruptedByASignalAreReadAgain)
{
    // Every other read is interrupted by a signal before it reads anything:
    // each way of reading still gives the whole text.
    TempFolder folder;
    const std::string path = folder / "events.csv";
    const std::string text = "1875,200\n1894,310\n1947,455\n";
    WriteBytes(path, text);
    struct Case
    {
        const char* name;
        std::function<std::string(CReadOnlyFile&)> read;
        std::string expected;
    };
    const Case cases[] = {
        {"the rest of the file",
         [](CReadOnlyFile& file) {
             std::string content = "kept ";
             return file.ReadRest(content) ? content : "failed: " + file.DescribeProblem();
         },
         "kept " + text},
        {"a block",
         [](CReadOnlyFile& file) {
             std::string block(9, '\0');
             std::size_t got = 0;
             if (!file.ReadBlock(block.data(), block.size(), got))
                 return "failed: " + file.DescribeProblem();
             block.resize(got);
             return block;
         },
         "1875,200\n"},
        {"bytes at an offset",
         [](CReadOnlyFile& file) {
             std::string bytes;
             return file.ReadAt(9, 100, bytes) ? bytes : "failed: " + file.DescribeProblem();
         },
         "1894,310\n1947,455\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CReadOnlyFile file(path, kEventsFile);
        ASSERT_TRUE(file.IsOpen());
        std::string answer;
        {
            const files_test::CInterruptedReadsScope interrupted;
            answer = c.read(file);
            EXPECT_GT(interrupted.GetInterruptions(), 0u);
        }
        EXPECT_EQ(answer, c.expected);
    }
}

}  // namespace
