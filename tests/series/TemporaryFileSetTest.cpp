// The temporary files of a save that puts a set of files in place itself:
// stems no other set shares, only the set's own files removed, and the sets
// of killed saves removed by the next set in the folder while live ones stay.

#include "series/TemporaryFileSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "project/TestFolders.h"

namespace
{
namespace fs = std::filesystem;

constexpr char kPrefix[] = ".tn-package-";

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

    tarnel_test::TempFolder m_folder;

private:
    CTemporaryFileSet::NameSource m_previousSource = nullptr;
};

TEST_F(TemporaryFileSetTest, StemsAreRandomAndHeldForTheSetsLife)
{
    std::string stem;
    {
        CTemporaryFileSet set(m_folder.Path().string(), kPrefix);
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
        CTemporaryFileSet second(m_folder.Path().string(), kPrefix);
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
    CTemporaryFileSet first(folder, kPrefix);
    CTemporaryFileSet second(folder, kPrefix);
    ASSERT_TRUE(first.IsClaimed());
    ASSERT_TRUE(second.IsClaimed());
    EXPECT_EQ(first.GetStem(), ".tn-package-0000000000000001");
    EXPECT_EQ(second.GetStem(), ".tn-package-0000000000000002");

    ScriptNames({"0000000000000001"});
    CTemporaryFileSet third(folder, kPrefix);
    EXPECT_FALSE(third.IsClaimed());
    EXPECT_EQ(third.GetError(), "Cannot create a temporary file in '" + folder + "': File exists");
    EXPECT_EQ(g_nextName, static_cast<std::size_t>(CTemporaryFileSet::kClaimAttempts));
    EXPECT_EQ(Files(), (std::set<std::string>{".tn-package-0000000000000001.lock",
                                              ".tn-package-0000000000000002.lock"}));
}

TEST_F(TemporaryFileSetTest, AFolderThatCannotHoldTheSetIsNamed)
{
    const std::string missing = (m_folder.Path() / "missing").string();
    CTemporaryFileSet set(missing, kPrefix);
    EXPECT_FALSE(set.IsClaimed());
    EXPECT_EQ(set.GetError(), "Cannot create a temporary file in '" + missing + "': No such file or directory");
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(TemporaryFileSetTest, OnlyTheFilesRecordedAreRemoved)
{
    ScriptNames({"00000000000000aa"});
    const std::string stem = ".tn-package-00000000000000aa";
    {
        CTemporaryFileSet set(m_folder.Path().string(), kPrefix);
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
        CTemporaryFileSet set(m_folder.Path().string(), kPrefix);
        Touch(stem + "_0.xml");
        set.Add(set.PathOf("_0.xml"));
        fs::rename(set.PathOf("_0.xml"), m_folder.Path() / "final_0.xml");
        set.Release();
    }
    EXPECT_EQ(Files(), std::set<std::string>{"final_0.xml"});
}

TEST_F(TemporaryFileSetTest, AKilledSetIsRemovedByTheNextAndALiveOneIsLeft)
{
    const std::string folder = m_folder.Path().string();
    // A save killed while it wrote its set: its files and its lock file stay.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        CTemporaryFileSet set(folder, kPrefix);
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
    const int held = ::open((m_folder.Path() / (live + ".lock")).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // Files of no set: a user's file, a set of the earlier form without a
    // lock file, another writer's temporary file, a name that only starts
    // like a stem.
    const std::set<std::string> others = {"2026_03_05_1407_09_0.xml", ".tn-package-4242-1_0.xml", ".tnq8w2k1zz",
                                          live + "0.txml"};
    for (const std::string& name : others)
        Touch(name);

    std::set<std::string> expected = others;
    expected.insert({live + ".lock", live + "_0.xml", live + ".txml"});
    {
        CTemporaryFileSet next(folder, kPrefix);
        ASSERT_TRUE(next.IsClaimed());
        std::set<std::string> now = Files();
        EXPECT_EQ(now.erase(next.GetStem() + ".lock"), 1u);
        EXPECT_EQ(now, expected);
    }

    // Once its save has ended without removing it, it goes too.
    ::close(held);
    EXPECT_EQ(CTemporaryFileSet::RemoveStaleSets(folder, kPrefix), 1);
    EXPECT_EQ(Files(), others);
}

}  // namespace
