/*
 * These tests check the MD5 class and ComputeFileMd5 against known digests. Each suite case is
 * hashed as text, as a written file, and as a stream of pieces of every size from 1 to 65 bytes.
 * Separate cases cover files just around 1024 bytes, paths that cannot be read (expected to give
 * an empty string), and the rule that only the first finalize counts and later input is ignored.
 */
#include "project/MD5.h"

#include "project/TestFolders.h"
#include "filekinds/FileKinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using tarnel_test::TempFolder;
using tarnel_test::WriteBytes;

namespace
{

// The name labels the generated test and failure messages; digest is the expected lowercase hex
// text.
struct DigestCase
{
    const char* name;
    std::string input;
    const char* digest;
};

// Google Test finds this overload and prints only the case name, not the struct's raw bytes.
void PrintTo(const DigestCase& c, std::ostream* out)
{
    *out << c.name;
}

// The test suite of RFC 1321, appendix A.5.
const std::vector<DigestCase> kRfc1321Suite = {
    {"empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message_digest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"alphanumeric", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"digits_80",
     "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

class Rfc1321Suite : public testing::TestWithParam<DigestCase>
{
};

TEST_P(Rfc1321Suite, TextDigest)
{
    EXPECT_EQ(MD5(GetParam().input).hexdigest(), GetParam().digest);
}

TEST_P(Rfc1321Suite, FileDigest)
{
    TempFolder folder;
    const std::string path = folder / "input.bin";
    // The longest suite input is 80 bytes, so every one of these files fits in one 1024-byte read.
    WriteBytes(path, GetParam().input);
    EXPECT_EQ(ComputeFileMd5(path, FileSizeLimits::kDatasetFile), GetParam().digest);
}

TEST_P(Rfc1321Suite, PiecewiseUpdatesGiveTheSameDigest)
{
    // Pieces of every size from 1 to 65 bytes cross the 64-byte block edge
    // in every position.
    const std::string& input = GetParam().input;
    // For the empty input the inner loop never runs, so an MD5 that received no update must
    // finalize to the empty-input digest.
    for (std::size_t piece = 1; piece <= 65; ++piece)
    {
        MD5 md5;
        for (std::size_t at = 0; at < input.size(); at += piece)
        {
            const std::string part = input.substr(at, piece);
            md5.update(part.data(), static_cast<MD5::size_type>(part.size()));
        }
        // finalize returns the object, so the hex digest can be read in the same expression.
        EXPECT_EQ(md5.finalize().hexdigest(), GetParam().digest) << "piece size " << piece;
    }
}

// Generated names may hold only letters, digits and underscores, which is why the case names use
// underscores.
INSTANTIATE_TEST_SUITE_P(MD5, Rfc1321Suite, testing::ValuesIn(kRfc1321Suite),
                         [](const auto& info) { return std::string(info.param.name); });

// Files around the 1024-byte read size. Byte i of a file is (7i + 3) mod 256;
// the digests were computed with coreutils md5sum over files made that way.
TEST(ComputeFileMd5, FilesAroundTheReadBlockSize)
{
    struct Case
    {
        std::size_t size;
        const char* digest;
    };
    const Case cases[] = {
        {1023, "6f8c42978a120e01a68357829a2d0d77"},
        {1024, "a66351d9c8f941b70a02eaf9c41e69c3"},
        {1025, "ee57403eb3428e1a0be41fad4a70b174"},
        {2048, "23398bb02c75378fb86bf1b62d860dee"},
    };
    TempFolder folder;
    for (const auto& c : cases)
    {
        std::string bytes(c.size, '\0');
        for (std::size_t i = 0; i < c.size; ++i)
            bytes[i] = static_cast<char>((7 * i + 3) % 256);
        const std::string path = folder / ("file" + std::to_string(c.size));
        WriteBytes(path, bytes);

        // The file path and a single in-memory update must agree on each size.
        EXPECT_EQ(ComputeFileMd5(path, FileSizeLimits::kDatasetFile), c.digest) << c.size << " bytes";
        MD5 whole;
        whole.update(bytes.data(), static_cast<MD5::size_type>(bytes.size()));
        EXPECT_EQ(whole.finalize().hexdigest(), c.digest) << c.size << " bytes in one update";
    }
}

TEST(ComputeFileMd5, UnreadableInputGivesEmptyText)
{
    TempFolder folder;
    // A missing file yields an empty string, not an exception.
    EXPECT_EQ(ComputeFileMd5(folder / "missing.xml", FileSizeLimits::kDatasetFile), "");
    // A folder opens but cannot be read as a file.
    std::filesystem::create_directory(folder / "folder.xml");
    EXPECT_EQ(ComputeFileMd5(folder / "folder.xml", FileSizeLimits::kDatasetFile), "");
}

TEST(MD5, FinalizeRunsOnceAndTheDigestIsEmptyBefore)
{
    MD5 md5;
    md5.update("ab", 2);
    // Before finalize, hexdigest gives an empty string even after input.
    EXPECT_EQ(md5.hexdigest(), "");
    md5.update("c", 1);
    md5.finalize();
    // Neither a second finalize nor later input changes the digest of "abc".
    md5.finalize();
    md5.update("def", 3);
    EXPECT_EQ(md5.hexdigest(), "900150983cd24fb0d6963f7d28e17f72");

    std::ostringstream out;
    // Streaming the object writes the same hex text that hexdigest returns.
    out << md5;
    EXPECT_EQ(out.str(), "900150983cd24fb0d6963f7d28e17f72");
}

} // namespace
