// The project document's station and pooling-group operations: lookups,
// loading station files, the site of interest and the method year, sorting,
// removing stations and groups, new groups through the pooling-group dialog
// and taking over the dialog's stations.

#include "project/DocTarnelQOV.h"

#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "pooling/StationScale.h"
#include "project/SyntheticDataset.h"
#include "project/IHost.h"
#include "project/ScriptedShell.h"
#include "project/TestFolders.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;
using tarnel_test::CScriptedShell;
using tarnel_test::TempFolder;

int Count(const std::vector<std::string>& calls, const std::string& call)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

class DocTarnelQOVOperationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_doc.SetHost(&m_shell);
        m_doc.SetMessageService(&m_shell);
        SyntheticDatasetOptions options;
        options.stationCount = 3;
        options.firstNumber = 27001;
        m_synthetic = MakeSyntheticStations(options);
    }

    // Writes synthetic station i as "<stem>.xml" with its AM file; the path.
    std::string WriteStation(int index, const std::string& stem)
    {
        EXPECT_TRUE(WriteSyntheticStation(m_folder.Path().string(), m_synthetic[static_cast<std::size_t>(index)],
                                          true, false, stem));
        return m_folder / (stem + ".xml");
    }

    // A station of the project with that number (no file).
    CStation* AddNumbered(std::uint32_t number)
    {
        auto station = std::make_unique<CStation>();
        station->SetNumber(number);
        CStation* added = station.get();
        m_doc.AddStation(station, false);
        return added;
    }

    CPoolingGroup* AddGroup(const char* name)
    {
        auto group = std::make_unique<CPoolingGroup>();
        group->SetName(name);
        CPoolingGroup* added = group.get();
        m_doc.AppendPoolingGroup(group);
        return added;
    }

    TempFolder m_folder;
    CScriptedShell m_shell;
    CDocTarnelQOV m_doc;
    std::vector<SyntheticStation> m_synthetic;
};

TEST_F(DocTarnelQOVOperationsTest, StationLookups)
{
    const std::string path = WriteStation(0, "27001");
    CStation* loaded = m_doc.AddStationFromFile(path, false);
    ASSERT_NE(loaded, nullptr);
    CStation* other = AddNumbered(27002);

    struct Case
    {
        std::string path;
        CStation* expected;
    };
    std::string upper = path;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    const Case cases[] = {
        {path, loaded},
        {"  " + path + "\t ", loaded},  // trimmed at both ends
        {upper, nullptr},               // letter case counts
        {path + "x", nullptr},
        {"", nullptr},                  // the station without a file is not found by an empty path
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_doc.FindStationByPath(c.path), c.expected) << "'" << c.path << "'";

    EXPECT_EQ(m_doc.FindStation(27001), loaded);
    EXPECT_EQ(m_doc.FindStation(27002), other);
    EXPECT_TRUE(m_doc.HasStation(27002));
    EXPECT_FALSE(m_doc.HasStation(27003));
}

TEST_F(DocTarnelQOVOperationsTest, CreateStationAppendsAndTellsTheTree)
{
    CStation* created = m_doc.CreateStation();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(m_doc.GetStationCount(), 1);
    EXPECT_EQ(m_doc.GetStationAt(0), created);
    EXPECT_EQ(created->GetNumber(), CStation::kNumberNone);
    EXPECT_EQ(m_shell.calls, std::vector<std::string>{"tree add station"});
}

TEST_F(DocTarnelQOVOperationsTest, AddStationFromFileLoadsOnce)
{
    const std::string path = WriteStation(0, "27001");
    CStation* first = m_doc.AddStationFromFile(path, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNumber(), 27001u);
    EXPECT_EQ(m_doc.GetStationCount(), 1);
    EXPECT_EQ(Count(m_shell.calls, "tree add station"), 1);

    // The same file again: the project's station, not a second load (the
    // file is gone), and one more tree notice only when asked for.
    fs::remove(path);
    EXPECT_EQ(m_doc.AddStationFromFile(path, true), first);
    EXPECT_EQ(m_doc.AddStationFromFile(path, false), first);
    EXPECT_EQ(m_doc.GetOrAddStationFromFile(" " + path), first);
    EXPECT_EQ(m_doc.GetStationCount(), 1);
    EXPECT_EQ(Count(m_shell.calls, "tree add station"), 2);
    EXPECT_TRUE(m_shell.messages.empty());

    // GetOrAddStationFromFile of a new file appends without a tree notice.
    CStation* second = m_doc.GetOrAddStationFromFile(WriteStation(1, "27002"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetNumber(), 27002u);
    EXPECT_EQ(m_doc.GetStationCount(), 2);
    EXPECT_EQ(Count(m_shell.calls, "tree add station"), 2);
}

TEST_F(DocTarnelQOVOperationsTest, AddStationFromFileFailures)
{
    // A station file without a name of its own fails validation.
    const std::string unnamed = m_folder / "unnamed.xml";
    tarnel_test::WriteBytes(unnamed, R"(<QOVDescriptors><GaugingStation number="5"/></QOVDescriptors>)");

    struct Case
    {
        std::string path;
        std::string message;  // the text of the warning; empty: any validation text
    };
    const Case cases[] = {
        // Not a station file by its extension: nothing is read.
        {m_folder / "27001.cd3", "The file " + (m_folder / "27001.cd3") + " cannot be loaded."},
        {m_folder / "missing.xml", "The file " + (m_folder / "missing.xml") + " cannot be loaded."},
        {unnamed, ""},
    };
    for (const Case& c : cases)
    {
        m_shell.messages.clear();
        EXPECT_EQ(m_doc.AddStationFromFile(c.path, true), nullptr) << c.path;
        ASSERT_EQ(m_shell.messages.size(), 1u) << c.path;
        EXPECT_EQ(m_shell.messages[0].icon, CIMessageService::Icon::Warning);
        if (!c.message.empty())
            EXPECT_EQ(m_shell.messages[0].text, c.message);
        else
            EXPECT_NE(m_shell.messages[0].text.find(unnamed), std::string::npos) << m_shell.messages[0].text;
    }
    EXPECT_EQ(m_doc.GetStationCount(), 0);
    EXPECT_EQ(Count(m_shell.calls, "tree add station"), 0);
}

TEST_F(DocTarnelQOVOperationsTest, SupplementaryFolderOfTheOpenProject)
{
    // The flag follows the path whether or not the file can be read (these
    // files do not exist).
    CProjectDocumentScope project(&m_doc);
    struct Case
    {
        const char* folder;
        const char* path;
        int expected;
    };
    const Case cases[] = {
        {"/supp", "/supp/sub/x.xml", 1},
        {"/supp/", "/supp/sub/x.xml", 1},
        {"/supp", "/supp/x.xml", 1},
        {"/supp", "/supp2/x.xml", 0},
        {"/supp", "/Supp/x.xml", 0},  // letter case counts
        {"/supp/sub", "/supp/x.xml", 0},
    };
    for (const Case& c : cases)
    {
        m_doc.SetSupplementaryData(true, c.folder);
        CStation station;
        station.SetSupplementary(7);
        EXPECT_FALSE(station.LoadFile(c.path));
        EXPECT_EQ(station.IsSupplementary(), c.expected) << c.path << " in " << c.folder;
    }
}

TEST_F(DocTarnelQOVOperationsTest, SetSiteOfInterestLoadsAndChoosesTheMethodYear)
{
    CPeakFlowsDataset dataset;
    dataset.GetManifest().SetVersion(14, 0, 0, 0);
    m_doc.SetPeakFlowsDataset(dataset);
    const std::string path = WriteStation(0, "27001");  // with the 2015 descriptors

    CStation* site = m_doc.SetSiteOfInterest(path);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(m_doc.GetSiteOfInterest(), site);
    EXPECT_EQ(site->GetNumber(), 27001u);
    EXPECT_EQ(m_doc.GetStationCount(), 1);
    EXPECT_EQ(m_doc.GetMethodYear(), 2025);
    EXPECT_FALSE(m_doc.IsMethodYearLocked());
    EXPECT_EQ(m_shell.calls, std::vector<std::string>{"tree add station"});

    // A path already in the project: no second load (the file is gone), only
    // a tree item.
    m_doc.SetSiteOfInterest(static_cast<CStation*>(nullptr));
    fs::remove(path);
    m_shell.calls.clear();
    EXPECT_EQ(m_doc.SetSiteOfInterest(path), site);
    EXPECT_EQ(m_doc.GetSiteOfInterest(), site);
    EXPECT_EQ(m_doc.GetStationCount(), 1);
    EXPECT_EQ(m_shell.calls, std::vector<std::string>{"tree add station"});
    EXPECT_TRUE(m_shell.messages.empty());
}

TEST_F(DocTarnelQOVOperationsTest, PackageSiteIsMarkedAsTheModellingPackages)
{
    struct Case
    {
        bool exportMode;
        bool siteNotes;
        bool velmora;  // else the station file's own creator stays
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    const std::string path = WriteStation(0, "27001");
    for (const Case& c : cases)
    {
        CDocTarnelQOV doc;
        doc.SetExportMode(c.exportMode);
        doc.SetExportSiteNotesFlag(c.siteNotes);
        CStation* site = doc.SetSiteOfInterest(path);
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->GetCreator() == "Velmora", c.velmora) << c.exportMode << c.siteNotes;
        EXPECT_FALSE(site->GetCreator().empty());
    }
}

TEST_F(DocTarnelQOVOperationsTest, SetSiteOfInterestFailureKeepsTheSite)
{
    CPeakFlowsDataset dataset;
    dataset.GetManifest().SetVersion(14, 0, 0, 0);
    m_doc.SetPeakFlowsDataset(dataset);
    ASSERT_TRUE(m_doc.SetMethodYear(CDocTarnelQOV::kMethodYear2025));
    ASSERT_FALSE(m_doc.IsMethodYearLocked());
    const std::string missing = m_folder / "missing.xml";
    EXPECT_EQ(m_doc.SetSiteOfInterest(missing), nullptr);
    EXPECT_EQ(m_doc.GetSiteOfInterest(), nullptr);
    EXPECT_EQ(m_doc.GetStationCount(), 0);
    ASSERT_EQ(m_shell.messages.size(), 1u);
    // No name was read, so validation speaks for the file.
    EXPECT_NE(m_shell.messages[0].text.find(missing), std::string::npos) << m_shell.messages[0].text;
    // A refused file changes nothing: the method year stays as it was,
    // not locked.
    EXPECT_EQ(m_doc.GetMethodYear(), 2025);
    EXPECT_FALSE(m_doc.IsMethodYearLocked());

    // A failure after a site was set leaves that site.
    CStation* site = m_doc.SetSiteOfInterest(WriteStation(0, "27001"));
    ASSERT_NE(site, nullptr);
    m_shell.messages.clear();
    const int methodYear = m_doc.GetMethodYear();
    const bool locked = m_doc.IsMethodYearLocked();
    EXPECT_EQ(m_doc.SetSiteOfInterest(m_folder / "27001.cd3"), nullptr);
    EXPECT_EQ(m_doc.GetSiteOfInterest(), site);
    EXPECT_EQ(m_doc.GetMethodYear(), methodYear);
    EXPECT_EQ(m_doc.IsMethodYearLocked(), locked);
    // Nothing was read, so the warning names the file.
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text, "The file " + (m_folder / "27001.cd3") + " cannot be loaded.");
}

// A site file the reader refuses unread (a named pipe, a file far larger
// than any station file) is refused in the reader's words, not as a station
// without a name; the site already set stays.
TEST_F(DocTarnelQOVOperationsTest, SetSiteOfInterestRefusedFileSaysWhy)
{
    CStation* site = m_doc.SetSiteOfInterest(WriteStation(0, "27001"));
    ASSERT_NE(site, nullptr);
    const std::string pipe = m_folder / "pipe.xml";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = m_folder / "huge.xml";
    ASSERT_TRUE(tarnel_test::WriteSparseFile(huge, std::uint64_t{2} << 30));
    const std::pair<std::string, std::string> cases[] = {
        {pipe, "it is a named pipe, not a regular file."},
        {huge, "it is 2 GB (2147483648 bytes), larger than a station file can be (at most 64 MB)."},
    };
    for (const auto& [path, why] : cases)
    {
        SCOPED_TRACE(path);
        m_shell.messages.clear();
        EXPECT_EQ(m_doc.SetSiteOfInterest(path), nullptr);
        EXPECT_EQ(m_doc.GetSiteOfInterest(), site);
        EXPECT_EQ(m_doc.GetStationCount(), 1);
        ASSERT_EQ(m_shell.messages.size(), 1u);
        EXPECT_EQ(m_shell.messages[0].text, "The file " + path + " cannot be loaded: " + why);
    }
}

TEST_F(DocTarnelQOVOperationsTest, ChooseMethodYear)
{
    struct Case
    {
        const char* name;
        int major, minor, build;  // manifest version
        int descriptors2015;      // 4 all, 3 without URBEXT2015, -1 no site
        int year;
        bool locked;
    };
    const Case cases[] = {
        {"2008 dataset, full site", 13, 0, 4, 4, 2008, true},
        {"newer dataset, full site", 14, 0, 0, 4, 2025, false},
        {"newer dataset, one missing", 14, 0, 0, 3, 2008, true},
        {"newer dataset, no site", 14, 0, 0, -1, 2008, true},
        {"older dataset, full site", 12, 0, 0, 4, 2025, false},  // any version but 13.0.4
    };
    for (const Case& c : cases)
    {
        CDocTarnelQOV doc;
        CPeakFlowsDataset dataset;
        dataset.GetManifest().SetVersion(c.major, c.minor, c.build, 0);
        doc.SetPeakFlowsDataset(dataset);
        if (c.descriptors2015 >= 0)
        {
            auto station = std::make_unique<CStation>();
            SyntheticStation values = m_synthetic[0];
            values.has2015Descriptors = c.descriptors2015 == 4;
            SetSyntheticDescriptors(*station->GetDescriptors(), values);
            if (c.descriptors2015 == 3)
            {
                station->GetDescriptors()->SetSAAR9120(values.saar9120);
                station->GetDescriptors()->SetFARL2015(values.farl2015);
                station->GetDescriptors()->SetBFIHOST19Scaled(values.bfihost19Scaled);
            }
            doc.SetSiteOfInterest(station.get());
            doc.AddStation(station, false);
        }
        doc.ChooseMethodYear();
        EXPECT_EQ(doc.GetMethodYear(), c.year) << c.name;
        EXPECT_EQ(doc.IsMethodYearLocked(), c.locked) << c.name;
    }
}

TEST_F(DocTarnelQOVOperationsTest, SortedStations)
{
    CProjectDocumentScope project(&m_doc);
    m_doc.SetMethodYear(2008);
    // Stations that differ from the site only in AREA: the distance grows
    // with |ln(AREA / 100)|: 120 -> 0.18, 50 -> 0.69, 300 -> 1.10.
    const struct
    {
        std::uint32_t number;
        double area;
    } stations[] = {{30, 300.0}, {10, 100.0}, {20, 120.0}, {25, 50.0}};
    std::vector<CStation*> added;
    for (const auto& s : stations)
    {
        CStation* station = AddNumbered(s.number);
        SyntheticStation values = m_synthetic[0];
        values.area = s.area;
        SetSyntheticDescriptors(*station->GetDescriptors(), values);
        added.push_back(station);
    }

    const std::vector<CStation*> byNumber = m_doc.GetSortedStations(false);
    EXPECT_EQ(byNumber, (std::vector<CStation*>{added[1], added[2], added[3], added[0]}));
    // By distance without a current group: the list order.
    EXPECT_EQ(m_doc.GetSortedStations(true), added);

    CPoolingGroup* group = AddGroup("G");
    group->SetSubjectStation(added[1]);
    m_doc.SetActivePoolingGroup(group);
    EXPECT_EQ(m_doc.GetSortedStations(true), (std::vector<CStation*>{added[1], added[2], added[3], added[0]}));
    EXPECT_EQ(m_doc.GetStationCount(), 4);
}

TEST_F(DocTarnelQOVOperationsTest, RemoveStation)
{
    CStation* site = AddNumbered(1);
    CStation* member = AddNumbered(2);
    AddNumbered(3);
    m_doc.SetSiteOfInterest(site);
    CPoolingGroup* first = AddGroup("A");
    CPoolingGroup* second = AddGroup("B");
    second->SetSubjectStation(site);
    first->AddStation(member);
    second->AddRejectedStation(member);
    m_doc.SetCurrentStation(member);
    m_doc.SetModifiedFlag(false);

    CStation outsider;
    EXPECT_EQ(m_doc.RemoveStation(nullptr), -1);
    EXPECT_EQ(m_doc.RemoveStation(&outsider), -1);
    EXPECT_EQ(m_doc.GetStationCount(), 3);
    EXPECT_FALSE(m_doc.IsModified());

    // A member of one group and rejected by the other leaves both lists, and
    // stops being the current station.
    EXPECT_EQ(m_doc.RemoveStation(member), 1);
    EXPECT_EQ(m_doc.GetStationCount(), 2);
    EXPECT_EQ(first->GetStationCount(), 0);
    EXPECT_EQ(second->GetRejectedStationCount(), 0);
    EXPECT_EQ(m_doc.GetCurrentStation(), nullptr);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetSiteOfInterest(), site);

    // The site of interest: none afterwards, in the document or in the group
    // that had it as subject (which would otherwise keep a freed pointer).
    EXPECT_EQ(second->GetSiteOfInterest(), site);
    EXPECT_EQ(m_doc.RemoveStation(site), 1);
    EXPECT_EQ(m_doc.GetSiteOfInterest(), nullptr);
    EXPECT_EQ(second->GetSiteOfInterest(), nullptr);
    EXPECT_EQ(m_doc.GetStationCount(), 1);
    EXPECT_EQ(m_doc.GetStationAt(0)->GetNumber(), 3u);
    // No tree notice comes from the document.
    EXPECT_TRUE(m_shell.calls.empty());
}

TEST_F(DocTarnelQOVOperationsTest, RemovingTheSiteLeavesNoDonorGroupPointingAtIt)
{
    CStation* site = AddNumbered(1);
    m_doc.SetSiteOfInterest(site);
    CPoolingGroup* group = AddGroup("A");
    group->SetSubjectStation(site);
    group->CreateDonorGroup({}, CDocTarnelQOV::kDefaultMaxDonorGroupSize, false, group->GetDonorURBEXTMax());
    ASSERT_NE(group->GetCurrentDonorGroup(), nullptr);
    EXPECT_EQ(group->GetCurrentDonorGroup()->GetSite(), site);

    EXPECT_EQ(m_doc.RemoveStation(site), 1);
    // The donor group stays, without a site: its distances no longer read the
    // deleted station.
    ASSERT_NE(group->GetCurrentDonorGroup(), nullptr);
    EXPECT_EQ(group->GetCurrentDonorGroup()->GetSite(), nullptr);
    CStation other;
    EXPECT_EQ(group->GetCurrentDonorGroup()->GetDistanceTo(other), 0.0);
}

TEST_F(DocTarnelQOVOperationsTest, DeleteAllPoolingGroups)
{
    std::vector<CStation*> stations;
    for (std::uint32_t number = 1; number <= 5; ++number)
        stations.push_back(AddNumbered(number));
    CStation* site = stations[2];
    m_doc.SetSiteOfInterest(site);
    CPoolingGroup* first = AddGroup("A");
    CPoolingGroup* second = AddGroup("B");
    first->AddStation(stations[0]);
    first->AddStation(site);
    second->AddStation(stations[1]);
    second->AddRejectedStation(stations[3]);
    m_doc.SetActivePoolingGroup(second);
    m_doc.SetCurrentStation(stations[4]);
    m_doc.SetModifiedFlag(false);

    m_doc.DeleteAllPoolingGroups();
    EXPECT_EQ(m_doc.GetPoolingGroupCount(), 0);
    ASSERT_EQ(m_doc.GetStationCount(), 1);
    EXPECT_EQ(m_doc.GetStationAt(0), site);
    EXPECT_EQ(m_doc.GetSiteOfInterest(), site);
    EXPECT_TRUE(site->GetPoolingGroups().empty());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_shell.calls,
              (std::vector<std::string>{"tree remove group", "tree remove group", "close dashboards"}));
    // The deleted current objects are no longer current.
    EXPECT_EQ(m_doc.GetActivePoolingGroup(), nullptr);
    EXPECT_EQ(m_doc.GetCurrentStation(), nullptr);
}

TEST_F(DocTarnelQOVOperationsTest, RemovePoolingGroup)
{
    CStation* member = AddNumbered(1);
    CPoolingGroup* first = AddGroup("A");
    CPoolingGroup* second = AddGroup("B");
    first->AddStation(member);
    m_doc.SetActivePoolingGroup(first);
    m_doc.SetModifiedFlag(false);

    CPoolingGroup absent;
    EXPECT_EQ(m_doc.RemovePoolingGroup(nullptr), -1);
    EXPECT_EQ(m_doc.RemovePoolingGroup(&absent), -1);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_shell.calls.empty());  // groups are left: no dashboard closes

    EXPECT_EQ(m_doc.RemovePoolingGroup(first), 1);
    EXPECT_EQ(m_doc.GetPoolingGroupCount(), 1);
    EXPECT_EQ(m_doc.GetPoolingGroupAt(0), second);
    EXPECT_TRUE(member->GetPoolingGroups().empty());
    EXPECT_EQ(m_doc.GetActivePoolingGroup(), nullptr);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_shell.calls.empty());

    // The last group closes the dashboards; so does a later call with a group
    // that is not in the list.
    m_doc.SetActivePoolingGroup(&absent);
    EXPECT_EQ(m_doc.RemovePoolingGroup(second), 1);
    EXPECT_EQ(m_doc.GetPoolingGroupCount(), 0);
    EXPECT_EQ(m_doc.GetActivePoolingGroup(), &absent);  // not deleted: stays current
    EXPECT_EQ(m_doc.RemovePoolingGroup(&absent), -1);
    EXPECT_EQ(m_doc.RemovePoolingGroup(nullptr), -1);
    EXPECT_EQ(m_shell.calls, (std::vector<std::string>{"close dashboards", "close dashboards", "close dashboards"}));
}

TEST_F(DocTarnelQOVOperationsTest, FindPoolingGroupByName)
{
    CPoolingGroup* first = AddGroup("Upper Wye");
    CPoolingGroup* second = AddGroup("upper wye");
    CPoolingGroup* third = AddGroup("Lower Wye");
    (void)second;
    struct Case
    {
        const char* name;
        CPoolingGroup* expected;
    };
    const Case cases[] = {
        {"UPPER WYE", first},  // the first of two that match
        {"lower wye", third},
        {"Lower Wye ", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_doc.FindPoolingGroupByName(c.name), c.expected) << c.name;
}

TEST_F(DocTarnelQOVOperationsTest, NewPoolingGroupCancelled)
{
    m_doc.SetModifiedFlag(false);
    EXPECT_EQ(m_doc.NewPoolingGroup(), nullptr);
    EXPECT_EQ(m_doc.GetPoolingGroupCount(), 0);
    EXPECT_EQ(m_shell.calls, std::vector<std::string>{"pooling group dialog mode 0"});
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(DocTarnelQOVOperationsTest, NewPoolingGroupAccepted)
{
    CStation* site = AddNumbered(1);
    m_doc.SetSiteOfInterest(site);
    m_doc.SetModifiedFlag(false);
    m_shell.dialogAnswers = {HostDialogResult::Ok};
    m_shell.onPoolingGroupDialog = [site](CPoolingGroup& result) {
        result.SetName("Built");
        result.SetSubjectStation(site);
        result.AddStation(site);
    };

    CPoolingGroup* group = m_doc.NewPoolingGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(m_doc.GetPoolingGroupCount(), 1);
    EXPECT_EQ(m_doc.GetPoolingGroupAt(0), group);
    EXPECT_EQ(group->GetName(), "Built");
    EXPECT_TRUE(group->IsMember(site));
    EXPECT_EQ(m_shell.calls,
              (std::vector<std::string>{"pooling group dialog mode 0", "tree add group", "pooled dashboard"}));
    // A new group: no source group, the site of interest as subject.
    ASSERT_EQ(m_shell.poolingGroupDialogRuns.size(), 1u);
    EXPECT_EQ(m_shell.poolingGroupDialogRuns[0].first, nullptr);
    EXPECT_EQ(m_shell.poolingGroupDialogRuns[0].second, site);
    // The group carries its own modified flag; the document's stays clear.
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(group->IsModified());
}

TEST_F(DocTarnelQOVOperationsTest, AdoptGroupStations)
{
    CStation* site = AddNumbered(1);
    // The dialog's own stations: two members new to the project and one
    // station it loaded but did not use.
    std::vector<std::unique_ptr<CStation>> loaded;
    for (std::uint32_t number : {2u, 3u, 4u})
    {
        loaded.push_back(std::make_unique<CStation>());
        loaded.back()->SetNumber(number);
    }
    CStation* two = loaded[0].get();
    CStation* three = loaded[1].get();
    CStation* four = loaded[2].get();
    CPoolingGroup group;
    group.AddStation(site);
    group.AddStation(two);
    group.AddStation(three);

    EXPECT_EQ(m_doc.AdoptGroupStations(group, loaded), 2);
    ASSERT_EQ(m_doc.GetStationCount(), 3);
    EXPECT_EQ(m_doc.FindStation(2), two);
    EXPECT_EQ(m_doc.FindStation(3), three);
    EXPECT_FALSE(m_doc.HasStation(4));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].get(), four);
    EXPECT_TRUE(m_shell.calls.empty());  // no tree notice

    // Again: nothing more to take.
    EXPECT_EQ(m_doc.AdoptGroupStations(group, loaded), 0);
    EXPECT_EQ(m_doc.GetStationCount(), 3);
}

}  // namespace
