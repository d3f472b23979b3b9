#include "project/SettingsStore.h"

#include "project/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using tarnel_test::ReadBytes;
using tarnel_test::TempFolder;
using tarnel_test::WriteBytes;

namespace
{

// A settings file as a user may have it: Windows line ends, comments, an
// unknown section, blanks around names and values.
const char* const kSettingsFile =
    "; settings of the flood program\r\n"
    "[Main Options]\r\n"
    "LastExportDir=/data/export\r\n"
    "  LastSaveDirectory  =  /home/user/projects  \r\n"
    "MaxDonorGroupSize=12\r\n"
    "\r\n"
    "[Someone Else's Section]\r\n"
    "; keep me\r\n"
    "LastSaveDirectory=/not/this/one\r\n";

class SettingsStoreTest : public testing::Test
{
protected:
    TempFolder folder;
    std::string path = folder / "TARNEL 5.ini";
};

TEST_F(SettingsStoreTest, WriteChangesOnlyItsOwnLine)
{
    WriteBytes(path, kSettingsFile);
    CSettingsStore store(path);
    ASSERT_TRUE(store.WriteString("Main Options", "LastSaveDirectory", "/home/user/new"));

    const std::string expected =
        "; settings of the flood program\r\n"
        "[Main Options]\r\n"
        "LastExportDir=/data/export\r\n"
        "LastSaveDirectory=/home/user/new\r\n"
        "MaxDonorGroupSize=12\r\n"
        "\r\n"
        "[Someone Else's Section]\r\n"
        "; keep me\r\n"
        "LastSaveDirectory=/not/this/one\r\n";
    EXPECT_EQ(ReadBytes(path), expected);

    // Only the settings file and its lock file are left in the folder: no
    // temporary file.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"TARNEL 5.ini", "TARNEL 5.ini.lock"}));
}

TEST_F(SettingsStoreTest, NamesMatchWithoutRegardToCaseAndValuesAreTrimmed)
{
    WriteBytes(path, kSettingsFile);
    const CSettingsStore store(path);
    EXPECT_EQ(store.ReadString("main options", "lastsavedirectory"), "/home/user/projects");
    EXPECT_EQ(store.ReadString("MAIN OPTIONS", "LastExportDir", "x"), "/data/export");
    EXPECT_EQ(store.ReadString("Someone Else's Section", "LastSaveDirectory"), "/not/this/one");
    // An absent key gives the default without its trailing blanks.
    EXPECT_EQ(store.ReadString("Main Options", "LastPeakFlowDir", " "), "");
    EXPECT_EQ(store.ReadString("No Such Section", "LastExportDir", "fallback"), "fallback");
}

TEST_F(SettingsStoreTest, IntegersReadFromTheLeadingInteger)
{
    struct Case
    {
        const char* value;  // nullptr: key absent
        int expected;
    };
    // The default is 10 in every case.
    const Case cases[] = {
        {nullptr, 10}, {"", 10},      {"42", 42},   {" -7 ", -7}, {"+3", 3},
        {"12abc", 12}, {"abc", 0},    {"-", 0},     {"--5", 0},   {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"2147483648", 10}, {"99999999999999999999", 10},
    };
    for (const auto& c : cases)
    {
        std::string text = "[Main Options]\n";
        if (c.value)
            text += std::string("MaxDonorGroupSize=") + c.value + "\n";
        WriteBytes(path, text);
        EXPECT_EQ(CSettingsStore(path).ReadInt("Main Options", "MaxDonorGroupSize", 10), c.expected)
            << (c.value ? c.value : "(absent)");
    }
}

TEST_F(SettingsStoreTest, WritesAddKeysAndSectionsWhereTheyBelong)
{
    CSettingsStore store(path);
    // A new file is created with the section.
    ASSERT_TRUE(store.WriteInt("Main Options", "HideWelcomeScreen", 1));
    ASSERT_TRUE(store.WriteString("Return Periods", "ReturnPeriods", "2,5,10"));
    // A new key goes after the last key of its section, before the blank line.
    ASSERT_TRUE(store.WriteInt("main options", "MaxDonorGroupSize", 10));
    // An existing key keeps its spelling in the file.
    ASSERT_TRUE(store.WriteInt("Main Options", "hidewelcomescreen", 0));

    EXPECT_EQ(ReadBytes(path),
              "[Main Options]\n"
              "HideWelcomeScreen=0\n"
              "MaxDonorGroupSize=10\n"
              "\n"
              "[Return Periods]\n"
              "ReturnPeriods=2,5,10\n");
}

TEST_F(SettingsStoreTest, DeleteSectionRemovesHeaderAndKeysOfEveryCopy)
{
    WriteBytes(path,
               "[Peak Flows Registry]\n"
               "Default=/data/v12\n"
               "[Main Options]\n"
               "LastExportDir=/x\n"
               "[peak flows registry]\n"
               "Other5=/stale\n"
               "\n"
               "[Return Periods]\n"
               "ReturnPeriods=2\n");
    CSettingsStore store(path);
    ASSERT_TRUE(store.DeleteSection("Peak Flows Registry"));
    EXPECT_EQ(ReadBytes(path),
              "[Main Options]\n"
              "LastExportDir=/x\n"
              "[Return Periods]\n"
              "ReturnPeriods=2\n");
    EXPECT_TRUE(store.ReadSection("Peak Flows Registry").empty());
    // Deleting what is not there changes nothing and succeeds.
    EXPECT_TRUE(store.DeleteSection("Peak Flows Registry"));
    EXPECT_TRUE(store.DeleteKey("Main Options", "NoSuchKey"));
    ASSERT_TRUE(store.DeleteKey("main options", "lastexportdir"));
    EXPECT_EQ(store.ReadString("Main Options", "LastExportDir", "gone"), "gone");
}

TEST_F(SettingsStoreTest, RefusesTextThatWouldBreakTheFileAndKeepsIt)
{
    WriteBytes(path, kSettingsFile);
    CSettingsStore store(path);
    // A folder name may hold a line end on Linux; written as it is, it would
    // add a line of its own (here a forged registry entry).
    EXPECT_FALSE(store.WriteString("Main Options", "LastSaveDirectory", "/a\n[Peak Flows Registry]\nDefault=/b"));
    EXPECT_FALSE(store.WriteString("Main Options", "Key=Other", "x"));
    EXPECT_FALSE(store.WriteString("Main]Options", "Key", "x"));
    EXPECT_FALSE(store.WriteString("Main Options", "", "x"));
    // Names the readers would not read back as written: a comment or a
    // section to them, or blanks they take off.
    for (const char* key : {"#Key", "; Key", "[Key", " Key", "Key\t"})
        EXPECT_FALSE(store.WriteString("Main Options", key, "x")) << key;
    EXPECT_FALSE(store.WriteString(" Main Options", "Key", "x"));
    EXPECT_FALSE(store.ReplaceSection("Main Options", {{"Key", "x"}, {"#Other", "y"}}));
    EXPECT_EQ(ReadBytes(path), kSettingsFile);
}

TEST_F(SettingsStoreTest, ValuesReadBackExactlyThroughBothReaders)
{
    const std::vector<std::string> values = {"/data/folder ", "  two blanks", "\tTab", "\"quoted\"", "\"", "\"\"",
                                             "plain value", "a \"b\" c", " ", ""};
    CSettingsStore store(path);
    CSettingsStore::Entries expected;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const std::string key = "Key" + std::to_string(i);
        ASSERT_TRUE(store.WriteString("Peak Flows Registry", key, values[i])) << values[i];
        EXPECT_EQ(store.ReadString("Peak Flows Registry", key, "absent"), values[i]);
        expected.emplace_back(key, values[i]);
    }
    EXPECT_EQ(store.ReadSection("Peak Flows Registry"), expected);
    EXPECT_EQ(ReadIniSection(path, "Peak Flows Registry"), expected);
    ASSERT_TRUE(store.ReplaceSection("Peak Flows Registry", expected));
    EXPECT_EQ(ReadIniSection(path, "Peak Flows Registry"), expected);
    // Plain values stay plain in the file; a quoted one as a user wrote it
    // loses its quotes.
    EXPECT_NE(ReadBytes(path).find("Key6=plain value\n"), std::string::npos) << ReadBytes(path);
    WriteBytes(path, "[Main Options]\nLastExportDir=\"/data/export \"\n");
    EXPECT_EQ(store.ReadString("Main Options", "LastExportDir"), "/data/export ");
}

TEST_F(SettingsStoreTest, TwoWritersAtOnceLoseNoKey)
{
    // Two processes, each with its own store, write 100 keys of their own.
    constexpr int kKeys = 100;
    std::vector<pid_t> writers;
    for (const char* prefix : {"First", "Second"})
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            CSettingsStore store(path);
            bool ok = true;
            for (int i = 0; i < kKeys; ++i)
                ok = store.WriteInt("Main Options", prefix + std::to_string(i), i) && ok;
            ::_exit(ok ? 0 : 1);
        }
        writers.push_back(child);
    }
    for (const pid_t child : writers)
    {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const CSettingsStore store(path);
    EXPECT_EQ(store.ReadSection("Main Options").size(), 2u * kKeys);
    for (int i = 0; i < kKeys; ++i)
    {
        EXPECT_EQ(store.ReadInt("Main Options", "First" + std::to_string(i), -1), i);
        EXPECT_EQ(store.ReadInt("Main Options", "Second" + std::to_string(i), -1), i);
    }
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeitherReadNorReplaced)
{
    // A folder stands where the settings file should be.
    std::filesystem::create_directory(path);
    CSettingsStore store(path);
    EXPECT_EQ(store.ReadString("Main Options", "LastExportDir", "default"), "default");
    EXPECT_FALSE(store.WriteString("Main Options", "LastExportDir", "/x"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// A settings file that exists but cannot be read tells why; it reads as no
// settings and no write replaces it. An absent or readable file has no
// problem.
TEST_F(SettingsStoreTest, DescribeReadProblemTellsWhyAFileCannotBeRead)
{
    EXPECT_EQ(CSettingsStore(path).DescribeReadProblem(), "");
    WriteBytes(path, kSettingsFile);
    EXPECT_EQ(CSettingsStore(path).DescribeReadProblem(), "");

    const std::string pipe = folder / "pipe.ini";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = folder / "huge.ini";
    ASSERT_TRUE(tarnel_test::WriteSparseFile(huge, std::uint64_t{2} << 30));
    const std::string directory = folder / "folder.ini";
    std::filesystem::create_directory(directory);
    const std::pair<std::string, std::string> cases[] = {
        {pipe, "it is a named pipe, not a regular file"},
        {huge, "it is 2 GB (2147483648 bytes), larger than a settings file can be (at most 16 MB)"},
        {directory, "it is a folder, not a regular file"},
    };
    for (const auto& [unreadable, why] : cases)
    {
        SCOPED_TRACE(unreadable);
        CSettingsStore store(unreadable);
        EXPECT_EQ(store.DescribeReadProblem(), why);
        EXPECT_EQ(store.ReadString("Main Options", "MaxDonorGroupSize", "default"), "default");
        EXPECT_FALSE(store.WriteString("Main Options", "MaxDonorGroupSize", "10"));
    }
    EXPECT_EQ(std::filesystem::file_size(huge), std::uint64_t{2} << 30);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST_F(SettingsStoreTest, ReadSectionListsEachKeyOnceInFileOrder)
{
    // Keys differing in case only are one key: the first line counts.
    WriteBytes(path, "[Main Options]\nB=1\na=2\nb=3\nA=4\n c = 5 \n[Other]\nd=6\n");
    const CSettingsStore::Entries expected = {{"B", "1"}, {"a", "2"}, {"c", "5"}};
    EXPECT_EQ(CSettingsStore(path).ReadSection("main options"), expected);

    // A long section: every key once, in order.
    std::string text = "[Main Options]\n";
    for (int i = 0; i < 3000; ++i)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\nKEY" + std::to_string(i) + "=repeat\n";
    WriteBytes(path, text);
    const CSettingsStore::Entries entries = CSettingsStore(path).ReadSection("Main Options");
    ASSERT_EQ(entries.size(), 3000u);
    EXPECT_EQ(entries[2999], (std::pair<std::string, std::string>("Key2999", "2999")));
}

TEST_F(SettingsStoreTest, SectionReaderFallsBackWhenTheIniReaderRejectsTheFile)
{
    // Good file: the property-tree reader gives the section in file order.
    WriteBytes(path, "[Peak Flows Registry]\nOther1=/a\nDefault=/b\n[Main Options]\nX=1\n");
    CSettingsStore::Entries expected = {{"Other1", "/a"}, {"Default", "/b"}};
    EXPECT_EQ(ReadIniSection(path, "Peak Flows Registry"), expected);

    // A repeated key and a line without "=" make that reader throw; the
    // section is still read, the first of the repeated keys winning.
    WriteBytes(path,
               "[Main Options]\nthis line has no equals sign\n"
               "[Peak Flows Registry]\nOther1=/a\nDefault=/b\nOther1=/c\n");
    EXPECT_EQ(ReadIniSection(path, "Peak Flows Registry"), expected);

    EXPECT_TRUE(ReadIniSection(path, "Return Periods").empty());
    EXPECT_TRUE(ReadIniSection(folder / "missing.ini", "Peak Flows Registry").empty());
}

} // namespace
