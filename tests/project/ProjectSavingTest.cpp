// Saving a project: where it goes, what a failure keeps, which flags a
// success clears, and the package mode's file set.

#include "ProjectFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <map>
#include <new>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pooling/PoolingGroup.h"
#include "stations/IMessageService.h"
#include "series/Date.h"
#include "files/TemporaryFileSet.h"
#include "stations/Station.h"

namespace
{
namespace fs = std::filesystem;
using tarnel_test::ReadBytes;

class ProjectSavingTest : public tarnel_test::ProjectFileTest
{
protected:
    // Appends a pooling group of that name; the document owns it.
    CPoolingGroup* AddGroup(CDocTarnelQOV& document, const char* name)
    {
        auto group = std::make_unique<CPoolingGroup>();
        group->SetName(name);
        CPoolingGroup* added = group.get();
        document.AppendPoolingGroup(group);
        return added;
    }
    // A new project in package mode with groups of these names, saving into
    // the folder (made when missing).
    CDocTarnelQOV& PackageProject(const fs::path& output, const std::vector<std::string>& groups)
    {
        fs::create_directories(output);
        CDocTarnelQOV& document = NewProject2008();
        for (const std::string& name : groups)
            AddGroup(document, name.c_str());
        document.SetExportMode(true);
        document.SetExportFolder(output.string());
        return document;
    }
    // Groups "North" and "South".
    CDocTarnelQOV& NorthAndSouthPackage(const fs::path& output) { return PackageProject(output, {"North", "South"}); }
    // The names prefix + "0", prefix + "1" ... of count groups.
    static std::vector<std::string> NumberedGroups(const std::string& prefix, int count)
    {
        std::vector<std::string> names;
        for (int g = 0; g < count; ++g)
            names.push_back(prefix + std::to_string(g));
        return names;
    }
    // A project with a modified group and station, the document and every
    // settings record marked modified.
    struct Modified
    {
        CDocTarnelQOV* document;
        CPoolingGroup* group;
        CStation* station;
    };
    Modified MakeModifiedProject()
    {
        CDocTarnelQOV& document = NewProject2008();
        CPoolingGroup* group = AddGroup(document, "Group A");
        group->SetModified(1);
        auto station = std::make_unique<CStation>();
        CStation* added = station.get();
        document.AddStation(station, false);
        added->SetModified(1);
        document.SetModifiedFlag(true);
        document.GetSiteStandardiseRecord().SetModified(true);
        document.GetPooledStandardiseRecord().SetModified(true);
        document.GetReturnPeriodsRecord().SetModified(true);
        document.GetSiteFittingsRecord().SetModified(true);
        document.GetUserFittingsRecord().SetModified(1);
        document.GetHistoricStandardiseRecord().SetModified(true);
        return {&document, group, added};
    }
    bool Called(const std::string& call) const
    {
        return std::find(m_shell.calls.begin(), m_shell.calls.end(), call) != m_shell.calls.end();
    }
};

TEST_F(ProjectSavingTest, EmptyPathSavesToTheProjectPathOrAsks)
{
    CDocTarnelQOV& document = NewProject2008();
    const std::string known = File("known.txml");
    document.SetProjectPath(known);
    EXPECT_TRUE(document.SaveProject(""));
    EXPECT_TRUE(fs::exists(known));
    EXPECT_TRUE(m_shell.fileRequests.empty());

    CDocTarnelQOV& untitled = NewProject2008();
    const std::string chosen = File("chosen.txml");
    m_shell.fileAnswers.push_back({chosen});
    EXPECT_TRUE(untitled.SaveProject(""));
    ASSERT_EQ(m_shell.fileRequests.size(), 1u);
    EXPECT_FALSE(m_shell.fileRequests[0].open);
    EXPECT_EQ(m_shell.fileRequests[0].typeMask, 1u);
    EXPECT_FALSE(m_shell.fileRequests[0].multiSelect);
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_EQ(untitled.GetProjectPath(), chosen);
    EXPECT_EQ(untitled.GetTitle(), chosen);
    EXPECT_TRUE(Called("recent file " + chosen));
    EXPECT_EQ(m_shell.lastSaveDirectory, m_folder.Path().string() + "/");
}

TEST_F(ProjectSavingTest, CancelledOrEmptyPromptWritesNothing)
{
    for (const bool cancelled : {true, false})
    {
        CDocTarnelQOV& document = NewProject2008();
        if (!cancelled)
            m_shell.fileAnswers.push_back({CExtString()});
        EXPECT_FALSE(document.SaveProject("")) << cancelled;
        EXPECT_TRUE(m_shell.messages.empty()) << cancelled;
        EXPECT_EQ(document.GetProjectPath(), "") << cancelled;
    }
    EXPECT_TRUE(fs::is_empty(m_folder.Path() / "dataset") == false);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 1);  // the dataset
}

TEST_F(ProjectSavingTest, FailedSaveKeepsTheOldFileAndEveryFlag)
{
    struct Case
    {
        const char* name;
        std::string path;
        std::string reason;
    };
    // A folder with a file in it stands where the project file would go, and
    // a path in a folder that does not exist.
    const std::string blocked = File("blocked.txml");
    tarnel_test::WriteBytes(fs::path(blocked) / "keep.txt", "kept");
    const std::string writeProtected = File("protected.txml");
    tarnel_test::WriteBytes(writeProtected, "<Project version=\"6\"/>\n");
    fs::permissions(writeProtected, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::vector<Case> cases = {
        {"target is a folder", blocked, "Cannot replace '" + blocked + "': Is a directory"},
        {"missing folder", File("missing/p.txml"), "The folder '" + File("missing") + "' does not exist"},
        // Also when the superuser saves.
        {"write-protected file", writeProtected,
         "Cannot replace '" + writeProtected + "': the file is write-protected"},
    };
    // A system folder takes no new files, whoever saves; its own answer
    // ("No such file or directory") would mislead.
    if (fs::is_directory("/proc/self"))
        cases.push_back({"system folder", "/proc/nope.txml", "The folder '/proc' cannot be written to"});
    for (const Case& c : cases)
    {
        m_shell.messages.clear();
        const auto [project, group, added] = MakeModifiedProject();
        CDocTarnelQOV& document = *project;
        const CExtString pathBefore = document.GetProjectPath();
        const CExtString titleBefore = document.GetTitle();

        EXPECT_FALSE(document.SaveProject(c.path)) << c.name;
        ASSERT_EQ(m_shell.messages.size(), 1u) << c.name;
        EXPECT_EQ(m_shell.messages[0].text, "Unable to save project file " + c.path + ". " + c.reason) << c.name;
        EXPECT_EQ(m_shell.messages[0].icon, CIMessageService::Icon::Warning) << c.name;
        EXPECT_EQ(m_shell.messages[0].buttons, CIMessageService::Buttons::Ok) << c.name;
        // Nothing is taken as saved: the group's flag too.
        EXPECT_EQ(group->IsModified(), 1) << c.name;
        EXPECT_TRUE(added->HasUnsavedChanges()) << c.name;
        EXPECT_TRUE(document.IsModified()) << c.name;
        EXPECT_TRUE(document.GetReturnPeriodsRecord().IsModified()) << c.name;
        EXPECT_TRUE(document.GetSiteFittingsRecord().IsModified()) << c.name;
        EXPECT_TRUE(document.IsModifiedDeep()) << c.name;
        // The title and path stay as they were: the refused file never
        // names the project.
        EXPECT_EQ(document.GetProjectPath(), pathBefore) << c.name;
        EXPECT_EQ(document.GetTitle(), titleBefore) << c.name;
    }
    EXPECT_EQ(ReadBytes(fs::path(blocked) / "keep.txt"), "kept");
    EXPECT_EQ(ReadBytes(writeProtected), "<Project version=\"6\"/>\n");
    EXPECT_FALSE(Called("recent file " + blocked));
    // No temporary file is left beside the target.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder.Path()))
        EXPECT_TRUE(entry.path().filename() == "dataset" || entry.path().filename() == "blocked.txml" ||
                    entry.path().filename() == "protected.txml")
            << entry.path();
}

TEST_F(ProjectSavingTest, FolderWithoutWriteAccessKeepsTheOldFile)
{
    // Folder permissions do not bind the superuser: the save runs in a child
    // process that, when started as the superuser, becomes an ordinary user
    // owning the folder. The child sends back its message.
    constexpr uid_t kOrdinaryUser = 65534;
    const fs::path folder = m_folder.Path() / "read-only";
    const std::string path = (folder / "old.txml").string();
    tarnel_test::WriteBytes(path, "<Project version=\"6\"/>\n");
    if (::geteuid() == 0)
    {
        fs::permissions(m_folder.Path(), fs::perms::others_exec, fs::perm_options::add);
        ASSERT_EQ(::chown(folder.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
        ASSERT_EQ(::chown(path.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
    }
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_exec);
    CDocTarnelQOV& document = NewProject2008();

    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::close(channel[0]);
        if (::geteuid() == 0 && (::setgid(kOrdinaryUser) != 0 || ::setuid(kOrdinaryUser) != 0))
            ::_exit(3);
        const bool saved = document.SaveProject(path);
        const std::string text = m_shell.messages.size() == 1 ? std::string(m_shell.messages[0].text) : "";
        const bool sent = ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(saved ? 1 : (sent ? 0 : 2));
    }
    ::close(channel[1]);
    std::string message;
    char buffer[256];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved, 2: no message, 3: could not change user";
    EXPECT_EQ(ReadBytes(path), "<Project version=\"6\"/>\n");
    EXPECT_EQ(message, "Unable to save project file " + path + ". The folder '" + folder.string() +
                           "' cannot be written to");
}

TEST_F(ProjectSavingTest, SuccessClearsFlagsButThePooledAndHistoricalRecords)
{
    const auto [project, group, added] = MakeModifiedProject();
    CDocTarnelQOV& document = *project;

    const std::string path = File("saved.txml");
    ASSERT_TRUE(document.SaveProject(path));
    EXPECT_TRUE(m_shell.messages.empty());
    EXPECT_FALSE(document.IsModifiedDeep());
    EXPECT_EQ(group->IsModified(), 0);
    EXPECT_FALSE(added->HasUnsavedChanges());
    EXPECT_FALSE(document.GetSiteStandardiseRecord().IsModified());
    EXPECT_FALSE(document.GetReturnPeriodsRecord().IsModified());
    EXPECT_FALSE(document.GetSiteFittingsRecord().IsModified());
    EXPECT_EQ(document.GetUserFittingsRecord().IsModified(), 0);
    // Left as they were.
    EXPECT_TRUE(document.GetPooledStandardiseRecord().IsModified());
    EXPECT_TRUE(document.GetHistoricStandardiseRecord().IsModified());
    EXPECT_TRUE(Called("recent file " + path));
    EXPECT_EQ(m_shell.lastSaveDirectory, m_folder.Path().string() + "/");
}

TEST_F(ProjectSavingTest, PackageModeWritesTheFileSetInTheOutputFolder)
{
    for (const bool hooksSucceed : {true, false})
    {
        m_shell.calls.clear();
        m_shell.reportsSucceed = hooksSucceed;
        const fs::path output = m_folder.Path() / (hooksSucceed ? "out-ok" : "out-failing");
        CDocTarnelQOV& document = PackageProject(output, {"North", "South", "East"});

        // The path passed is not used.
        const std::string ignored = File("ignored.txml");
        EXPECT_TRUE(document.SaveProject(ignored)) << hooksSucceed;
        EXPECT_FALSE(fs::exists(ignored));

        std::vector<fs::path> written;
        for (const fs::directory_entry& entry : fs::directory_iterator(output))
            written.push_back(entry.path());
        ASSERT_EQ(written.size(), 1u) << hooksSucceed;
        const std::string stem = written[0].stem().string();
        EXPECT_EQ(written[0].extension(), ".txml");
        EXPECT_TRUE(std::regex_match(stem, std::regex("[0-9]{4}_[0-9]{2}_[0-9]{2}_[0-9]{4}_[0-9]{2}"))) << stem;
        EXPECT_EQ(document.GetProjectPath(), written[0].string());

        // Each group's charts and report go to hidden temporary files of the
        // output folder first (this host writes none), under one temporary
        // stem.
        const std::string folder = output.string();
        std::vector<std::string> reportCalls;
        std::copy_if(m_shell.calls.begin(), m_shell.calls.end(), std::back_inserter(reportCalls),
                     [](const std::string& call) {
                         return call.starts_with("xml report") || call.starts_with("report") ||
                                call.starts_with("package");
                     });
        ASSERT_EQ(reportCalls.size(), 7u) << hooksSucceed;
        EXPECT_EQ(reportCalls[0], fmt::format("package charts {} of 3 groups", folder));
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(std::regex_match(reportCalls[1 + 2 * i],
                                         std::regex(fmt::format("report charts {} \\.[^/]*_{}_", folder, i))))
                << reportCalls[1 + 2 * i];
            EXPECT_TRUE(std::regex_match(reportCalls[2 + 2 * i],
                                         std::regex(fmt::format("xml report {}/\\.[^/]*_{}\\.xml", folder, i))))
                << reportCalls[2 + 2 * i];
        }
    }
}

TEST_F(ProjectSavingTest, PackageModeWithoutOutputFolderWritesNothing)
{
    CDocTarnelQOV& document = NewProject2008();
    AddGroup(document, "North");
    const std::string missing = File("no-such-folder");
    document.SetExportMode(true);
    document.SetExportFolder(missing);
    const std::string path = File("p.txml");
    EXPECT_FALSE(document.SaveProject(path));
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text, "Velmora output folder not found at " + missing);
    EXPECT_EQ(m_shell.messages[0].icon, CIMessageService::Icon::Warning);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(Called("xml report " + missing + "/"));
    EXPECT_TRUE(std::none_of(m_shell.calls.begin(), m_shell.calls.end(),
                             [](const std::string& call) { return call.starts_with("xml report"); }));
}

TEST_F(ProjectSavingTest, PackageSetPutsItsProjectFileInPlaceLast)
{
    // The images and reports take their names before the project file, so
    // that a caller who sees the project file finds the whole set.
    m_shell.reportText = [](CPoolingGroup& group) { return "<Report group=\"" + group.GetName() + "\"/>\n"; };
    m_shell.packageImages = {"ffc", "pooling_group_ukmap"};
    const fs::path output = m_folder.Path() / "ordered";
    CDocTarnelQOV& document = NorthAndSouthPackage(output);
    // Each file as it is told, and the set's files in place by then.
    std::vector<std::string> placed;
    std::vector<std::size_t> presentWhenPlaced;
    document.SetPackageFileObserver([&](const CExtString& path) {
        placed.push_back(fs::path(static_cast<const std::string&>(path)).filename().string());
        std::size_t present = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(output))
            present += entry.path().filename().string()[0] != '.';
        presentWhenPlaced.push_back(present);
    });
    ASSERT_TRUE(document.SaveProject(""));
    const std::string stamp = fs::path(static_cast<const std::string&>(document.GetProjectPath())).stem().string();

    ASSERT_EQ(placed.size(), 7u);
    EXPECT_EQ(placed.back(), stamp + ".txml");
    std::vector<std::string> others(placed.begin(), placed.end() - 1);
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<std::string>{stamp + "_0.xml", stamp + "_0_ffc.png",
                                                stamp + "_0_pooling_group_ukmap.png", stamp + "_1.xml",
                                                stamp + "_1_ffc.png", stamp + "_1_pooling_group_ukmap.png"}));
    // Until the project file is told, the six others are in place and the
    // project file is not.
    EXPECT_EQ(presentWhenPlaced, (std::vector<std::size_t>{6, 6, 6, 6, 6, 6, 7}));
    EXPECT_EQ(ReadBytes(output / (stamp + "_1_ffc.png")), "ffc");
    EXPECT_EQ(ReadBytes(output / (stamp + "_1.xml")), "<Report group=\"South\"/>\n");
    EXPECT_TRUE(m_shell.messages.empty());
    m_shell.reportText = nullptr;
    m_shell.packageImages.clear();
}

TEST_F(ProjectSavingTest, PackageFilesThatCannotBeWrittenAreNamedInOneMessage)
{
    // Reports and images that cannot be written (a full disk) are left out of
    // the set, which is saved without them; the user is told in one box,
    // a line for each file by its final name, at most a dozen.
    struct Case
    {
        const char* name;
        int groups;
        bool reportsFail;
        std::vector<std::string> failingImages;
        std::string more;  // the line after the dozen
    };
    const Case cases[] = {
        {"images", 2, false, {"ffc", "pooling_group_ukmap"}, ""},
        {"reports and images", 2, true, {"ffc"}, ""},
        {"more than a dozen, images last", 5, true, {"ffc", "pooling_group_ukmap"}, "... and 3 more images."},
        {"more than a dozen reports", 14, true, {}, "... and 2 more files."},
    };
    m_shell.packageImages = {"growth_curve", "ffc", "pooling_group_ukmap"};
    m_shell.reportText = [](CPoolingGroup& group) { return "<Report group=\"" + group.GetName() + "\"/>\n"; };
    int caseIndex = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_shell.messages.clear();
        m_shell.reportsSucceed = !c.reportsFail;
        m_shell.failingImages = c.failingImages;
        const fs::path output = m_folder.Path() / ("full" + std::to_string(caseIndex++));
        CDocTarnelQOV& document = PackageProject(output, NumberedGroups("G", c.groups));
        ASSERT_TRUE(document.SaveProject(""));
        const std::string stamp =
            fs::path(static_cast<const std::string&>(document.GetProjectPath())).stem().string();
        EXPECT_TRUE(fs::exists(output / (stamp + "_0_growth_curve.png")));
        EXPECT_EQ(fs::exists(output / (stamp + "_0_ffc.png")), c.failingImages.empty());
        EXPECT_EQ(fs::exists(output / (stamp + "_0.xml")), !c.reportsFail);

        // The reports first, then the images, group by group.
        std::vector<std::string> lines;
        if (c.reportsFail)
            for (int g = 0; g < c.groups; ++g)
                lines.push_back(fmt::format("Unable to save report file {}. No space left on device",
                                            (output / fmt::format("{}_{}.xml", stamp, g)).string()));
        for (int g = 0; g < c.groups; ++g)
            for (const std::string& image : c.failingImages)
                lines.push_back(fmt::format("Unable to save report file {}. No space left on device",
                                            (output / fmt::format("{}_{}_{}.png", stamp, g, image)).string()));
        if (lines.size() > 12)
        {
            lines.resize(12);
            lines.push_back(c.more);
        }
        std::string expected;
        for (const std::string& line : lines)
            expected += (expected.empty() ? "" : "\n") + line;
        ASSERT_EQ(m_shell.messages.size(), 1u);
        EXPECT_EQ(m_shell.messages[0].text, expected);
        EXPECT_EQ(m_shell.messages[0].icon, CIMessageService::Icon::Warning);
        EXPECT_EQ(m_shell.messages[0].buttons, CIMessageService::Buttons::Ok);
        for (const fs::directory_entry& entry : fs::directory_iterator(output))
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
    m_shell.reportsSucceed = true;
    m_shell.reportText = nullptr;
    m_shell.packageImages.clear();
    m_shell.failingImages.clear();
}

// The clock of the file-set tests: every save falls in the same second.
CDateTime SameSecond()
{
    return CDateTime(2026, 3, 5, 14, 7, 9);
}
constexpr char kSameSecondStamp[] = "2026_03_05_1407_09";

// The text the scripted host writes as a group's report.
std::string ReportOf(CPoolingGroup& group)
{
    return "<Report group=\"" + group.GetName() + "\"/>\n";
}

// Sets the times of change of the folder's temporary files back by the
// temporary file set's stale age and a minute: files long left unchanged.
// Files under final names keep theirs, as time passing leaves them.
void AgeTemporaryFiles(const fs::path& folder)
{
    const auto old = std::chrono::system_clock::now() - CTemporaryFileSet::kStaleAge - std::chrono::minutes(1);
    const timespec times[2] = {{std::chrono::system_clock::to_time_t(old), 0},
                               {std::chrono::system_clock::to_time_t(old), 0}};
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".tn-package-"))
            ASSERT_EQ(::utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << entry.path();
}

// The names of the folder's files.
std::set<std::string> FileNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(ProjectSavingTest, PackageSavesInOneSecondKeepEachOthersFileSets)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> existing;  // files of the folder before the saves
        int saves;                          // saves one after another
        std::vector<std::string> stamps;    // the stamps the saves take, in order
    };
    const std::string s = kSameSecondStamp;
    const Case cases[] = {
        {"empty folder", {}, 2, {s, s + "_2"}},
        {"a report of another set", {s + "_1.xml"}, 1, {s + "_2"}},
        {"a project of another set", {s + ".txml", s + "_2_0.xml"}, 2, {s + "_3", s + "_4"}},
    };
    const LocalClockFunction previousClock = SetLocalClock(&SameSecond);
    m_shell.reportText = ReportOf;
    int caseIndex = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path output = m_folder.Path() / ("set" + std::to_string(caseIndex++));
        fs::create_directories(output);
        for (const std::string& name : c.existing)
            tarnel_test::WriteBytes(output / name, "foreign " + name);
        for (int save = 0; save < c.saves; ++save)
        {
            const std::string prefix = "P" + std::to_string(save);
            CDocTarnelQOV& document = PackageProject(output, {prefix + " North", prefix + " South"});
            ASSERT_TRUE(document.SaveProject(""));
            const std::string stamp = c.stamps[static_cast<std::size_t>(save)];
            EXPECT_EQ(document.GetProjectPath(), (output / (stamp + ".txml")).string());
            const std::string project = ReadBytes(output / (stamp + ".txml"));
            EXPECT_NE(project.find("name=\"" + prefix + " North\""), std::string::npos) << stamp;
            EXPECT_EQ(ReadBytes(output / (stamp + "_0.xml")), "<Report group=\"" + prefix + " North\"/>\n");
            EXPECT_EQ(ReadBytes(output / (stamp + "_1.xml")), "<Report group=\"" + prefix + " South\"/>\n");
        }
        for (const std::string& name : c.existing)
            EXPECT_EQ(ReadBytes(output / name), "foreign " + name);
        // Nothing else: no temporary file is left behind.
        std::size_t files = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(output))
        {
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
            ++files;
        }
        EXPECT_EQ(files, c.existing.size() + 3u * static_cast<std::size_t>(c.saves));
    }
    m_shell.reportText = nullptr;
    SetLocalClock(previousClock);
}

// Every session draws the same temporary names, in the same order: the
// names of sessions with one process id in one folder, or of one random
// seed.
std::uint64_t g_sameNameCount = 0;
std::string SameNamesInTurn()
{
    return fmt::format("{:016x}", ++g_sameNameCount);
}

// Whether this process may give a child a process-id namespace of its own.
bool CanMakeProcessIdNamespaces()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(::unshare(CLONE_NEWPID) == 0 ? 0 : 1);
    int status = -1;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ProjectSavingTest, ConcurrentPackageSavesLeaveCompleteSets)
{
    // Sessions saving into one folder at once, in the same second: every set
    // is complete, under its own stamp, each project with its own reports
    // and images, also when their temporary names would be the same: drawn
    // alike, or sessions that each run as process 1 of a process-id
    // namespace of their own (as in containers).
    constexpr int kSessions = 6;
    enum class Sessions
    {
        RandomNames,
        SameNames,
        SameProcessId,
    };
    const LocalClockFunction previousClock = SetLocalClock(&SameSecond);
    m_shell.reportText = ReportOf;
    m_shell.packageImages = {"ffc"};
    for (const Sessions kind : {Sessions::RandomNames, Sessions::SameNames, Sessions::SameProcessId})
    {
        const char* const names[] = {"random temporary names", "the same temporary names", "the same process id"};
        SCOPED_TRACE(names[static_cast<int>(kind)]);
        if (kind == Sessions::SameProcessId && !CanMakeProcessIdNamespaces())
        {
            std::cout << "No process-id namespace can be made here: sessions with the same process id not run\n";
            continue;
        }
        const fs::path output = m_folder.Path() / fmt::format("shared{}", static_cast<int>(kind));
        fs::create_directories(output);
        g_sameNameCount = 0;
        const CTemporaryFileSet::NameSource previousNames =
            kind == Sessions::SameNames ? CTemporaryFileSet::SetNameSource(&SameNamesInTurn) : nullptr;
        // The sessions start together when the parent closes the pipe.
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int session = 0; session < kSessions; ++session)
        {
            CDocTarnelQOV& document = PackageProject(output, NumberedGroups(fmt::format("S{} G", session), 3));
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child != 0)
            {
                children.push_back(child);
                continue;
            }
            ::close(start[1]);
            if (kind == Sessions::SameProcessId)
            {
                // This process waits for the session, process 1 of its own
                // namespace, and passes on how it ended.
                if (::unshare(CLONE_NEWPID) != 0)
                    ::_exit(3);
                const pid_t saver = ::fork();
                if (saver != 0)
                {
                    int status = -1;
                    ::_exit(saver > 0 && ::waitpid(saver, &status, 0) == saver && WIFEXITED(status)
                                ? WEXITSTATUS(status)
                                : 4);
                }
            }
            char go = 0;
            (void)::read(start[0], &go, 1);
            ::_exit(document.SaveProject("") && m_shell.messages.empty() ? 0 : 1);
        }
        ::close(start[0]);
        ::close(start[1]);
        for (const pid_t child : children)
        {
            int status = -1;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        if (kind == Sessions::SameNames)
            CTemporaryFileSet::SetNameSource(previousNames);

        std::vector<std::string> projects;
        for (const fs::directory_entry& entry : fs::directory_iterator(output))
            if (entry.path().extension() == ".txml")
                projects.push_back(entry.path().stem().string());
        ASSERT_EQ(projects.size(), static_cast<std::size_t>(kSessions));
        std::vector<int> sessionsSeen;
        for (const std::string& stamp : projects)
        {
            const std::string project = ReadBytes(output / (stamp + ".txml"));
            const std::size_t at = project.find("name=\"S");
            ASSERT_NE(at, std::string::npos) << stamp;
            const int session = project[at + 7] - '0';
            sessionsSeen.push_back(session);
            for (int g = 0; g < 3; ++g)
            {
                EXPECT_EQ(ReadBytes(output / fmt::format("{}_{}.xml", stamp, g)),
                          fmt::format("<Report group=\"S{} G{}\"/>\n", session, g))
                    << stamp;
                EXPECT_EQ(ReadBytes(output / fmt::format("{}_{}_ffc.png", stamp, g)), "ffc") << stamp;
            }
        }
        std::sort(sessionsSeen.begin(), sessionsSeen.end());
        EXPECT_EQ(sessionsSeen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        // Nothing else: no temporary file is left behind.
        std::size_t files = 0;
        for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(output))
            ++files;
        EXPECT_EQ(files, 7u * kSessions);
    }
    m_shell.reportText = nullptr;
    m_shell.packageImages.clear();
    SetLocalClock(previousClock);
}

// The only temporary name a test's saves draw.
std::string OneName()
{
    return "00000000000000aa";
}

TEST_F(ProjectSavingTest, APackageSaveThatFindsNoFreeTemporaryNameFailsClearly)
{
    // Another session's save holds the only name this save can draw: its
    // files are left alone, and this save writes nothing and says why under
    // the project file's final name.
    const LocalClockFunction previousClock = SetLocalClock(&SameSecond);
    const CTemporaryFileSet::NameSource previousNames = CTemporaryFileSet::SetNameSource(&OneName);
    const fs::path output = m_folder.Path() / "taken";
    CDocTarnelQOV& document = NorthAndSouthPackage(output);
    const std::string live = ".tn-package-00000000000000aa";
    std::map<std::string, std::string> liveFiles;
    for (const char* end : {".lock", "_0.xml", "_0_ffc.png", ".txml"})
    {
        liveFiles[live + end] = std::string("other session ") + end;
        tarnel_test::WriteBytes(output / (live + end), liveFiles[live + end]);
    }
    const int held = ::open((output / (live + ".lock")).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    EXPECT_FALSE(document.SaveProject(""));
    ::close(held);
    CTemporaryFileSet::SetNameSource(previousNames);
    SetLocalClock(previousClock);

    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text, fmt::format("Unable to save project file {}/{}.txml. Cannot create a "
                                                    "temporary file in '{}': File exists",
                                                    output.string(), kSameSecondStamp, output.string()));
    std::map<std::string, std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(output))
        left[entry.path().filename().string()] = ReadBytes(entry.path());
    EXPECT_EQ(left, liveFiles);
    EXPECT_TRUE(std::none_of(m_shell.calls.begin(), m_shell.calls.end(),
                             [](const std::string& call) { return call.starts_with("xml report"); }));
}

TEST_F(ProjectSavingTest, AKilledPackageSaveLeavesNothingAfterALaterSave)
{
    // A save killed while it writes its set, or while it renames it, leaves
    // its temporary files, and in the second case the files it had put in
    // place without the project file. Once they have lain unchanged for the
    // stale age, the next save into the folder removes them, but not those
    // of a save still running, and tells nothing of them.
    struct Case
    {
        const char* name;
        bool whileRenaming;
        std::size_t leftovers;  // temporary files
        std::size_t placed;     // files under final names
    };
    const Case cases[] = {
        // The lock, the first report and both groups' images.
        {"killed at its second report", false, 4, 0},
        // The lock and the project file; the reports and images in place.
        {"killed while renaming", true, 2, 4},
    };
    m_shell.packageImages = {"ffc"};
    int caseIndex = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path output = m_folder.Path() / ("killed" + std::to_string(caseIndex++));
        {
            CDocTarnelQOV& document = NorthAndSouthPackage(output);
            m_shell.reportText = [&c](CPoolingGroup& group) {
                if (!c.whileRenaming && group.GetName() == "South")
                    ::raise(SIGKILL);
                return ReportOf(group);
            };
            if (c.whileRenaming)
                document.SetPackageFileObserver([](const CExtString&) { ::raise(SIGKILL); });
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0)
                ::_exit(document.SaveProject("") ? 0 : 1);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status));
        }
        std::size_t leftovers = 0;
        for (const std::string& name : FileNames(output))
            leftovers += name.starts_with(".tn-package-");
        EXPECT_EQ(leftovers, c.leftovers);
        EXPECT_EQ(FileNames(output).size(), c.leftovers + c.placed);
        AgeTemporaryFiles(output);
        // A save still running, its lock file held.
        const std::string live = ".tn-package-00000000000000bb";
        for (const char* end : {".lock", "_0.xml"})
            tarnel_test::WriteBytes(output / (live + end), end);
        AgeTemporaryFiles(output);
        const int held = ::open((output / (live + ".lock")).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

        m_shell.reportText = ReportOf;
        CDocTarnelQOV& next = NorthAndSouthPackage(output);
        ASSERT_TRUE(next.SaveProject(""));
        ::close(held);
        const std::string stamp =
            fs::path(static_cast<const std::string&>(next.GetProjectPath())).stem().string();
        EXPECT_EQ(FileNames(output),
                  (std::set<std::string>{stamp + ".txml", stamp + "_0.xml", stamp + "_1.xml", stamp + "_0_ffc.png",
                                         stamp + "_1_ffc.png", live + ".lock", live + "_0.xml"}));
        EXPECT_TRUE(m_shell.messages.empty());
    }
    m_shell.reportText = nullptr;
    m_shell.packageImages.clear();
}

TEST_F(ProjectSavingTest, AKilledSaveWhoseProjectFileWasInPlaceKeepsItsPackage)
{
    // The project file has taken its name, and the program dies while the
    // save's box of failed images is open: the lock file is left, but no
    // longer names anything to undo. The user then renames the project
    // file; a later save into the folder, an hour on, removes the lock file
    // and leaves every file of the saved package.
    const LocalClockFunction previousClock = SetLocalClock(&SameSecond);
    m_shell.reportText = ReportOf;
    m_shell.packageImages = {"ffc", "pooling_group_ukmap"};
    m_shell.failingImages = {"pooling_group_ukmap"};
    const fs::path output = m_folder.Path() / "committed";
    {
        CDocTarnelQOV& document = NorthAndSouthPackage(output);
        document.SetPackageFileObserver([](const CExtString& path) {
            if (static_cast<const std::string&>(path).ends_with(".txml"))
                ::raise(SIGKILL);
        });
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(document.SaveProject("") ? 0 : 1);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    m_shell.failingImages.clear();
    const std::string stamp = kSameSecondStamp;
    const std::set<std::string> package = {"renamed.txml", stamp + "_0.xml", stamp + "_1.xml", stamp + "_0_ffc.png",
                                           stamp + "_1_ffc.png"};
    fs::rename(output / (stamp + ".txml"), output / "renamed.txml");
    std::set<std::string> left = FileNames(output);
    for (const std::string& name : package)
        EXPECT_EQ(left.erase(name), 1u) << name;
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.begin()->ends_with(".lock")) << *left.begin();
    AgeTemporaryFiles(output);

    CDocTarnelQOV& next = NorthAndSouthPackage(output);
    ASSERT_TRUE(next.SaveProject(""));
    const std::string later = stamp + "_2";
    std::set<std::string> expected = package;
    expected.insert({later + ".txml", later + "_0.xml", later + "_1.xml", later + "_0_ffc.png",
                     later + "_1_ffc.png", later + "_0_pooling_group_ukmap.png",
                     later + "_1_pooling_group_ukmap.png"});
    EXPECT_EQ(FileNames(output), expected);
    EXPECT_EQ(ReadBytes(output / (stamp + "_1.xml")), "<Report group=\"South\"/>\n");
    m_shell.reportText = nullptr;
    m_shell.packageImages.clear();
    SetLocalClock(previousClock);
}

TEST_F(ProjectSavingTest, FilesOfAFailedSaveThatCannotGoBackAreLeftToALaterSave)
{
    // The save fails once its reports and images are in place (the project
    // file's temporary file removed by another program, or out of memory),
    // and the first report cannot go back under its temporary name (a
    // folder was made there): the lock file stays with its note, and the
    // next save into the folder, an hour on, removes the report left under
    // its final name.
    struct Case
    {
        const char* name;
        bool throws;
    };
    const Case cases[] = {
        {"the project file's temporary file removed", false},
        {"out of memory", true},
    };
    const LocalClockFunction previousClock = SetLocalClock(&SameSecond);
    m_shell.reportText = ReportOf;
    int caseIndex = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_shell.messages.clear();
        const fs::path output = m_folder.Path() / ("stuck" + std::to_string(caseIndex++));
        CDocTarnelQOV& document = NorthAndSouthPackage(output);
        fs::path blocked;
        document.SetPackageFileObserver([&](const CExtString& path) {
            const std::string name = fs::path(static_cast<const std::string&>(path)).filename().string();
            if (!name.ends_with("_1.xml"))
                return;
            for (const std::string& other : FileNames(output))
            {
                if (other.ends_with(".lock"))
                    blocked = output / (other.substr(0, other.size() - 5) + "_0.xml");
                else if (other.ends_with(".txml") && other.starts_with(".tn-package-"))
                    fs::remove(output / other);
            }
            fs::create_directory(blocked);
            if (c.throws)
                throw std::bad_alloc();
        });
        EXPECT_FALSE(document.SaveProject(""));
        ASSERT_EQ(m_shell.messages.size(), 1u);
        const std::string stamp = kSameSecondStamp;
        fs::remove(blocked);
        std::set<std::string> left = FileNames(output);
        EXPECT_EQ(left.erase(stamp + "_0.xml"), 1u);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_TRUE(left.begin()->ends_with(".lock")) << *left.begin();
        AgeTemporaryFiles(output);

        CDocTarnelQOV& next = NorthAndSouthPackage(output);
        ASSERT_TRUE(next.SaveProject(""));
        EXPECT_EQ(FileNames(output),
                  (std::set<std::string>{stamp + ".txml", stamp + "_0.xml", stamp + "_1.xml"}));
    }
    m_shell.reportText = nullptr;
    SetLocalClock(previousClock);
}

TEST_F(ProjectSavingTest, APackageSaveWhoseTemporaryFilesWereRemovedSaysSo)
{
    // Another program removes the first report's temporary file while the
    // save writes the second: the save fails, says why, and leaves nothing.
    const LocalClockFunction previousClock = SetLocalClock(&SameSecond);
    const fs::path output = m_folder.Path() / "removed";
    m_shell.reportText = [&output](CPoolingGroup& group) {
        if (group.GetName() == "South")
            for (const std::string& name : FileNames(output))
                if (name.starts_with(".tn-package-") && name.ends_with("_0.xml"))
                    fs::remove(output / name);
        return ReportOf(group);
    };
    CDocTarnelQOV& document = NorthAndSouthPackage(output);
    EXPECT_FALSE(document.SaveProject(""));
    m_shell.reportText = nullptr;
    SetLocalClock(previousClock);

    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text,
              fmt::format("Unable to save project file {0}/{1}.txml. The save's temporary files in '{0}' were "
                          "removed before it finished, perhaps by another program or by another computer using "
                          "the folder.",
                          output.string(), kSameSecondStamp));
    EXPECT_TRUE(fs::is_empty(output));
}

TEST_F(ProjectSavingTest, AnExceptionInAPackageSaveLeavesNoTemporaryFile)
{
    // Out of memory while the second report is written, after both groups'
    // images: the save fails and says why, and none of the set's files
    // stays, the images the save had not yet recorded either.
    m_shell.packageImages = {"ffc", "pooling_group_ukmap"};
    m_shell.reportText = [](CPoolingGroup& group) -> std::string {
        if (group.GetName() == "South")
            throw std::bad_alloc();
        return ReportOf(group);
    };
    const fs::path output = m_folder.Path() / "thrown";
    CDocTarnelQOV& document = NorthAndSouthPackage(output);
    EXPECT_FALSE(document.SaveProject(""));
    EXPECT_TRUE(fs::is_empty(output)) << fmt::format("{}", fmt::join(FileNames(output), ", "));
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_NE(m_shell.messages[0].text.find("There was not enough memory to finish the save."), std::string::npos)
        << m_shell.messages[0].text;
    EXPECT_TRUE(document.IsModifiedDeep());

    // Out of memory while the set's files are put in place: those already
    // in place go back, then the set goes.
    m_shell.reportText = ReportOf;
    CDocTarnelQOV& again = NorthAndSouthPackage(output);
    again.SetPackageFileObserver([](const CExtString&) { throw std::bad_alloc(); });
    EXPECT_FALSE(again.SaveProject(""));
    EXPECT_TRUE(fs::is_empty(output)) << fmt::format("{}", fmt::join(FileNames(output), ", "));
    m_shell.reportText = nullptr;
    m_shell.packageImages.clear();
}

TEST(PackageNamesTest, StampsAndEndsHaveTheFormsTheSaveGives)
{
    // What a later save's clean-up takes for a package set's names: the
    // stamps and ends a package save writes, and nothing else.
    for (const char* stamp : {"2026_03_05_1407_09", "2026_03_05_1407_09_2", "2026_03_05_1407_09_1000"})
        EXPECT_TRUE(CDocTarnelQOV::IsPackageStamp(stamp)) << stamp;
    for (const char* stamp : {"", "thesis", "mydata", "2026_03_05_1407_09_1", "2026_03_05_1407_09_1001",
                              "2026_03_05_1407_09_02", "2026_03_05_1407_09_", "2026_03_05_1407_9", "2026-03-05_1407_09",
                              "2026_03_05_1407_09x", "../2026_03_05_1407_09"})
        EXPECT_FALSE(CDocTarnelQOV::IsPackageStamp(stamp)) << stamp;
    for (const char* end : {".txml", "_0.xml", "_12.xml", "_0_ffc.png", "_3_pooling_group_cd_BFIHOST19.png",
                            "_0_pooling_group_cd_Area.png"})
        EXPECT_TRUE(CDocTarnelQOV::IsPackageFileEnd(end)) << end;
    for (const char* end : {"", ".docx", ".zzz", ".csv", ".xml", ".TXML", "_0.docx", "_01.xml", "_.xml", "_x.xml",
                            "_0_.png", "_0_a b.png", "_0_../x.png", "_0_ffc.svg", "_0_ffc.png/", "_0.xml "})
        EXPECT_FALSE(CDocTarnelQOV::IsPackageFileEnd(end)) << end;
}

TEST_F(ProjectSavingTest, APackageSaveWhoseProjectFileIsInPlaceHasSucceeded)
{
    // Out of memory once the project file has taken its name: the set is
    // in place, so the save has succeeded and is told as one.
    m_shell.packageImages = {"ffc"};
    m_shell.reportText = ReportOf;
    const LocalClockFunction previousClock = SetLocalClock(&SameSecond);
    const fs::path output = m_folder.Path() / "saved";
    CDocTarnelQOV& document = NorthAndSouthPackage(output);
    document.SetModifiedFlag(true);
    document.SetPackageFileObserver([](const CExtString& path) {
        if (static_cast<const std::string&>(path).ends_with(".txml"))
            throw std::bad_alloc();
    });
    EXPECT_TRUE(document.SaveProject(""));
    SetLocalClock(previousClock);
    m_shell.packageImages.clear();
    m_shell.reportText = nullptr;

    const std::string stamp = kSameSecondStamp;
    EXPECT_EQ(FileNames(output), (std::set<std::string>{stamp + ".txml", stamp + "_0.xml", stamp + "_1.xml",
                                                        stamp + "_0_ffc.png", stamp + "_1_ffc.png"}));
    EXPECT_EQ(static_cast<const std::string&>(document.GetProjectPath()), (output / (stamp + ".txml")).string());
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(m_shell.messages.empty());
}

TEST_F(ProjectSavingTest, APackageSaveWhoseFailureTextCannotBeMadeStillSaysItFailed)
{
    // The failure box's text cannot be made, for want of memory or for
    // another failure: a short fixed text says what failed, so that a failed
    // save, or a saved set with files missing, is never passed over as a
    // success. It says that memory ran out only when it did.
    struct Case
    {
        const char* what;
        bool outOfMemory;  // else another exception stops the text
        bool projectFits;  // the project file can be written
        bool saved;
        const char* text;
    };
    const Case cases[] = {
        {"reports left out of a saved set, out of memory", true, true, true,
         "The project file was saved, but some of its reports or images could not be written. There was not "
         "enough memory to list them."},
        {"the project file not written, out of memory", true, false, false,
         "The project file was not saved. There was not enough memory to say more."},
        {"reports left out of a saved set, another failure", false, true, true,
         "The project file was saved, but some of its reports or images could not be written."},
        {"the project file not written, another failure", false, false, false, "The project file was not saved."},
    };
    int caseIndex = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_shell.messages.clear();
        m_shell.reportsSucceed = false;
        const fs::path output = m_folder.Path() / ("no-text" + std::to_string(caseIndex++));
        CDocTarnelQOV& document = NorthAndSouthPackage(output);
        document.SetSaveFailuresTextObserver([&c] {
            if (c.outOfMemory)
                throw std::bad_alloc();
            throw std::runtime_error("the text could not be made");
        });
        bool saved = false;
        {
            std::optional<tarnel_test::FileSizeLimit> limit;
            if (!c.projectFits)
            {
                limit.emplace(100);
                ASSERT_TRUE(limit->IsSet());
            }
            saved = document.SaveProject("");
        }
        EXPECT_EQ(saved, c.saved);
        ASSERT_EQ(m_shell.messages.size(), 1u);
        EXPECT_EQ(m_shell.messages[0].text, c.text);
        EXPECT_EQ(fs::is_empty(output), !c.saved);
    }
    m_shell.reportsSucceed = true;
}

TEST_F(ProjectSavingTest, APackageSaveLeavesTheFilesThatForgedNotesNameAlone)
{
    // Lock files of the set's name, unheld and two hours old, whose notes
    // name a user's files and a whole earlier set (its project file's name
    // missing from the note's end): an older program's form, or no form at
    // all. The next save removes none of those files.
    m_shell.packageImages = {"ffc"};
    m_shell.reportText = ReportOf;
    const fs::path output = m_folder.Path() / "forged";
    ASSERT_TRUE(NorthAndSouthPackage(output).SaveProject(""));
    const std::set<std::string> earlier = FileNames(output);
    const std::string stamp = fs::path(*earlier.begin()).stem().string().substr(0, 18);
    for (const char* name : {"thesis.docx", "mydata.csv"})
        tarnel_test::WriteBytes(output / name, name);
    const std::pair<const char*, std::string> notes[] = {
        {".tn-package-0123456789abcdef.lock", "thesis\n.docx\n.zzz\n\n"},
        {".tn-package-0123456789abcde0.lock", "mydata\n.csv\n.zzz\n\n"},
        {".tn-package-0123456789abcde1.lock", stamp + "\n_0.xml\n_1.xml\n_0_ffc.png\n_1_ffc.png\n_9.xml\n\n"},
    };
    for (const auto& [lock, note] : notes)
        tarnel_test::WriteBytes(output / lock, note);
    AgeTemporaryFiles(output);

    ASSERT_TRUE(NorthAndSouthPackage(output).SaveProject(""));
    m_shell.packageImages.clear();
    m_shell.reportText = nullptr;
    std::set<std::string> left = FileNames(output);
    for (const std::string& name : earlier)
        EXPECT_EQ(left.erase(name), 1u) << name;
    EXPECT_EQ(left.erase("thesis.docx"), 1u);
    EXPECT_EQ(left.erase("mydata.csv"), 1u);
    // The later save's set, and no lock file.
    EXPECT_EQ(left.size(), 5u) << fmt::format("{}", fmt::join(left, ", "));
    EXPECT_TRUE(
        std::none_of(left.begin(), left.end(), [](const std::string& name) { return name.ends_with(".lock"); }));
}

TEST_F(ProjectSavingTest, APackageSaveThatCannotWriteItsProjectFileTellsAllInOneBox)
{
    // A full disk: the reports cannot be written, nor the project file. One
    // box, the project file first, every file by its final name; nothing of
    // the set is left.
    const LocalClockFunction previousClock = SetLocalClock(&SameSecond);
    m_shell.reportsSucceed = false;
    const fs::path output = m_folder.Path() / "no-space";
    CDocTarnelQOV& document = NorthAndSouthPackage(output);
    document.SetModifiedFlag(true);
    {
        const tarnel_test::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(document.SaveProject(""));
    }
    m_shell.reportsSucceed = true;
    SetLocalClock(previousClock);

    const std::string stamp = (output / kSameSecondStamp).string();
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text,
              fmt::format("Unable to save project file {0}.txml. File too large\n"
                          "Unable to save report file {0}_0.xml. No space left on device\n"
                          "Unable to save report file {0}_1.xml. No space left on device",
                          stamp));
    EXPECT_EQ(m_shell.messages[0].icon, CIMessageService::Icon::Warning);
    EXPECT_TRUE(fs::is_empty(output));
    EXPECT_TRUE(document.IsModified());
}

} // namespace
