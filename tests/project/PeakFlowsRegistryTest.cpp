/*
 * Tests CPeakFlowsRegistry, which keeps datasets in the order they were added with at most one
 * flagged as default, and the pair LoadPeakFlowsRegistry and SavePeakFlowsRegistry, which move it
 * to and from the Peak Flows Registry section of a settings file. Loading reads each key's folder
 * and its manifest; a folder whose manifest cannot be read goes to the unavailable list instead of
 * the datasets. Saving writes the default under Default and the others as Other keys numbered by
 * position, then appends the unavailable folders so they outlast a run in which they were absent.
 * Other sections and comments in the file are left as they were.
 */
#include "project/PeakFlowsRegistry.h"

#include "project/SettingsStore.h"
#include "project/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using tarnel_test::ReadBytes;
using tarnel_test::TempFolder;
using tarnel_test::WriteBytes;

namespace fs = std::filesystem;

namespace
{

// Writes a dataset folder whose manifest names the dataset and returns the
// folder.
std::string MakeDatasetFolder(const fs::path& root, const std::string& folderName, const std::string& datasetName)
{
    // The manifest carries all four required attributes and version 13.0.4, so ReadManifest
    // succeeds. The returned string is the exact folder text that later appears in the settings
    // keys.
    const fs::path folder = root / folderName;
    WriteBytes(folder / "manifest.xml", "<manifest name=\"" + datasetName +
                                            "\" version=\"13.0.4\" released=\"2024-09-30\" url=\"https://example.org\"/>");
    return folder.string();
}

CPeakFlowsDataset MakeDataset(const fs::path& root, const std::string& name)
{
    CPeakFlowsDataset dataset;
    // Each dataset lives in a folder named after it, so two datasets with one name share a folder,
    // whose manifest is simply rewritten.
    dataset.SetFolder(MakeDatasetFolder(root, "folder-" + name, name));
    EXPECT_TRUE(dataset.ReadManifest());
    return dataset;
}

// Renders the registry as names in order with a '*' after the default, so one vector comparison
// checks both order and flag.
std::vector<std::string> Names(const CPeakFlowsRegistry& registry)
{
    std::vector<std::string> names;
    for (const auto& dataset : registry.GetDatasets())
        names.push_back(dataset.GetName() + (dataset.IsDefault() ? "*" : ""));
    return names;
}

class PeakFlowsRegistryTest : public testing::Test
{
protected:
    TempFolder root;
    CPeakFlowsRegistry registry;

    void Add(const std::string& name) { registry.AddDataset(MakeDataset(root.Path(), name)); }
};

TEST_F(PeakFlowsRegistryTest, DefaultFlag)
{
    Add("A");
    Add("B");
    Add("B");
    // Adding datasets does not choose a default; EnsureDefault does, and it flags the first.
    EXPECT_EQ(registry.GetDefaultDataset(), nullptr);

    registry.EnsureDefault();
    EXPECT_EQ(Names(registry), (std::vector<std::string>{"A*", "B", "B"}));

    // The first of two datasets of one name gets the flag, every other loses it.
    EXPECT_TRUE(registry.SetDefault("B"));
    EXPECT_EQ(Names(registry), (std::vector<std::string>{"A", "B*", "B"}));
    // Both calls return the same pointer, so they address the stored dataset and not a copy.
    EXPECT_EQ(registry.GetDefaultDataset(), registry.FindByName("B"));

    // EnsureDefault leaves an existing default alone.
    registry.EnsureDefault();
    EXPECT_EQ(Names(registry), (std::vector<std::string>{"A", "B*", "B"}));

    // An unknown name (names compare with case) clears every flag.
    EXPECT_FALSE(registry.SetDefault("a"));
    EXPECT_EQ(Names(registry), (std::vector<std::string>{"A", "B", "B"}));
    EXPECT_EQ(registry.GetDefaultDataset(), nullptr);
}

TEST_F(PeakFlowsRegistryTest, LookupsCompareNamesExactly)
{
    Add("NRFA v13");
    CPeakFlowsDataset other = MakeDataset(root.Path(), "nrfa V13");
    // Contains goes by name, compared with case: a separately read dataset of the same name counts
    // as contained, while one that differs only in case does not.
    EXPECT_FALSE(registry.Contains(other));
    EXPECT_TRUE(registry.Contains(MakeDataset(root.Path(), "NRFA v13")));
    ASSERT_NE(registry.FindByName("NRFA v13"), nullptr);
    EXPECT_EQ(registry.FindByName("NRFA v13")->GetName(), "NRFA v13");
    EXPECT_EQ(registry.FindByName("nrfa v13"), nullptr);
    // A trailing blank makes a different name, because names are not trimmed before comparing.
    EXPECT_EQ(registry.FindByName("NRFA v13 "), nullptr);
}

TEST_F(PeakFlowsRegistryTest, RemoveDataset)
{
    Add("A");
    Add("B");
    Add("C");
    Add("B");
    ASSERT_TRUE(registry.SetDefault("B"));

    // Every dataset of the name goes, here both B's, and the default flag goes with them; a second
    // call finds nothing and returns false.
    EXPECT_TRUE(registry.RemoveDataset("B"));
    EXPECT_EQ(Names(registry), (std::vector<std::string>{"A", "C"}));
    EXPECT_FALSE(registry.RemoveDataset("B"));
    // The registry dialog then makes the first remaining dataset the default.
    registry.EnsureDefault();
    EXPECT_EQ(Names(registry), (std::vector<std::string>{"A*", "C"}));

    EXPECT_TRUE(registry.RemoveDataset("A"));
    EXPECT_TRUE(registry.RemoveDataset("C"));
    // With no datasets EnsureDefault has nothing to flag, so the default stays null.
    registry.EnsureDefault();
    EXPECT_TRUE(registry.GetDatasets().empty());
    EXPECT_EQ(registry.GetDefaultDataset(), nullptr);
}

TEST_F(PeakFlowsRegistryTest, PointersSurviveAdditions)
{
    Add("A");
    const CPeakFlowsDataset* a = registry.FindByName("A");
    for (const char* name : {"B", "C", "D", "E"})
        Add(name);
    // Pointers from FindByName must stay valid as datasets are added, so the registry's storage
    // must not move its elements when it grows.
    EXPECT_EQ(registry.FindByName("A"), a);
}

// Loading the section: the folders f1.. hold datasets D1..; "missing" holds
// no manifest.
class RegistrySectionTest : public testing::Test
{
protected:
    TempFolder root;
    // The settings file sits in the temporary folder, and its name contains a blank.
    std::string settings = root / "TARNEL 5.ini";

    // Calling this again rewrites the same manifest and returns the same string, so cases can call
    // it as often as they like.
    std::string Folder(int i) { return MakeDatasetFolder(root.Path(), "f" + std::to_string(i), "D" + std::to_string(i)); }
    // Not created by the fixture, so no manifest can be read from it until a test writes one.
    std::string Missing() { return (root.Path() / "missing").string(); }
    // A folder whose manifest is far larger than any manifest can be.
    std::string HugeManifest()
    {
        const std::filesystem::path folder = root.Path() / "huge";
        std::filesystem::create_directories(folder);
        // 2 << 30 is 2 GiB. A sparse file keeps the test fast, and the manifest is still far over
        // the size the loader will read.
        EXPECT_TRUE(tarnel_test::WriteSparseFile((folder / "manifest.xml").string(), std::uint64_t{2} << 30));
        return folder.string();
    }
};

TEST_F(RegistrySectionTest, LoadCases)
{
    struct Case
    {
        const char* name;
        std::string section;
        std::vector<std::string> expected;  // dataset names, "*" marking the default
        std::vector<std::string> unavailable;
    };
    // Default keeps its place in file order instead of moving to the front. A lower-case default
    // key loads as an ordinary dataset with no flag, keys holding nothing or only blanks are
    // skipped, and other key names are not interpreted, so Other9 and Anything load in file order.
    const Case cases[] = {
        {"others_only", "Other1=" + Folder(1) + "\nOther2=" + Folder(2) + "\n", {"D1", "D2"}, {}},
        {"default_in_file_order", "Other3=" + Folder(3) + "\nDefault=" + Folder(1) + "\nOther1=" + Folder(2) + "\n",
         {"D3", "D1*", "D2"}, {}},
        {"default_without_manifest", "Default=" + Missing() + "\nOther2=" + Folder(2) + "\n", {"D2"}, {Missing()}},
        {"default_manifest_too_large", "Default=" + HugeManifest() + "\nOther2=" + Folder(2) + "\n", {"D2"},
         {HugeManifest()}},
        {"lower_case_default_key", "default=" + Folder(1) + "\n", {"D1"}, {}},
        {"empty_values_skipped", "Default=\nOther1=  \nOther2=" + Folder(2) + "\n", {"D2"}, {}},
        {"numbers_carry_no_meaning", "Other9=" + Folder(1) + "\nAnything=" + Folder(2) + "\n", {"D1", "D2"}, {}},
    };
    for (const auto& c : cases)
    {
        // The same file is overwritten for each case, and the registry section follows another
        // section, so the loader must find it by name.
        WriteBytes(settings, "[Main Options]\nLastExportDir=/x\n\n[Peak Flows Registry]\n" + c.section);
        const CPeakFlowsRegistry registry = LoadPeakFlowsRegistry(settings);
        EXPECT_EQ(Names(registry), c.expected) << c.name;
        // An unreadable folder, default or not, lands in the unavailable list instead of among the
        // datasets, and no other dataset takes its default flag.
        EXPECT_EQ(registry.GetUnavailableFolders(), c.unavailable) << c.name;
        for (const auto& dataset : registry.GetDatasets())
            EXPECT_FALSE(dataset.IsVerified()) << c.name;
    }
}

TEST_F(RegistrySectionTest, NothingToLoad)
{
    EXPECT_TRUE(LoadPeakFlowsRegistry(settings).GetDatasets().empty());  // no file
    WriteBytes(settings, "[Main Options]\nLastExportDir=/x\n");
    EXPECT_TRUE(LoadPeakFlowsRegistry(settings).GetDatasets().empty());  // no section
}

TEST_F(RegistrySectionTest, ARepeatedKeyDoesNotLoseTheRegistry)
{
    // Other2 appears twice. The first value is kept and the second dropped, and the repeat must
    // not make the load give up on the whole section.
    WriteBytes(settings, "[Peak Flows Registry]\nDefault=" + Folder(1) + "\nOther2=" + Folder(2) + "\nOther2=" +
                             Folder(3) + "\n");
    EXPECT_EQ(Names(LoadPeakFlowsRegistry(settings)), (std::vector<std::string>{"D1*", "D2"}));
}

TEST_F(RegistrySectionTest, ASectionSpeltInOtherCaseIsReadAndKeptBySave)
{
    // The settings store matches section names without regard to case, so the
    // save below rewrites this very section: the load must have read it, or
    // the save would empty the registry.
    const std::string section = "Default=" + Folder(1) + "\nOther2=" + Folder(2) + "\n";
    WriteBytes(settings, "[main options]\nLastExportDir=/x\n\n[peak flows REGISTRY]\n" + section);
    const CPeakFlowsRegistry registry = LoadPeakFlowsRegistry(settings);
    EXPECT_EQ(Names(registry), (std::vector<std::string>{"D1*", "D2"}));

    CSettingsStore store(settings);
    ASSERT_TRUE(SavePeakFlowsRegistry(store, registry));
    // Save keeps the section in place but writes its header in the canonical spelling; the other
    // section keeps its lower-case header.
    EXPECT_EQ(ReadBytes(settings), "[main options]\nLastExportDir=/x\n\n[Peak Flows Registry]\n" + section);
    EXPECT_EQ(Names(LoadPeakFlowsRegistry(settings)), (std::vector<std::string>{"D1*", "D2"}));
}

TEST_F(RegistrySectionTest, AFolderWithATrailingBlankSurvivesSaveAndLoad)
{
    // The folder name ends in a blank, which a settings reader that trims values would lose.
    const std::string folder = MakeDatasetFolder(root.Path(), "f1 ", "D1");
    ASSERT_EQ(folder.back(), ' ');
    CPeakFlowsDataset dataset;
    dataset.SetFolder(folder);
    ASSERT_TRUE(dataset.ReadManifest());
    CPeakFlowsRegistry registry;
    registry.AddDataset(dataset);
    CSettingsStore store(settings);
    ASSERT_TRUE(SavePeakFlowsRegistry(store, registry));
    const CPeakFlowsRegistry loaded = LoadPeakFlowsRegistry(settings);
    ASSERT_EQ(loaded.GetDatasets().size(), 1u);
    // The loaded folder still ends in the blank and its manifest is found, so nothing is marked
    // unavailable.
    EXPECT_EQ(loaded.GetDatasets().front().GetFolder(), folder);
    EXPECT_TRUE(loaded.GetUnavailableFolders().empty());
}

TEST_F(RegistrySectionTest, SaveWritesDefaultAndCountedOthers)
{
    struct Case
    {
        const char* name;
        int defaultIndex;  // -1: none
        std::string keys;
    };
    // Default is written at the default dataset's position, and every other key's number is its
    // one-based position, so numbers skip the default's slot: with the default first, the others
    // become Other2 and Other3.
    const Case cases[] = {
        {"third", 2, "Other1=" + Folder(1) + "\nOther2=" + Folder(2) + "\nDefault=" + Folder(3) + "\n"},
        {"first", 0, "Default=" + Folder(1) + "\nOther2=" + Folder(2) + "\nOther3=" + Folder(3) + "\n"},
        {"second", 1, "Other1=" + Folder(1) + "\nDefault=" + Folder(2) + "\nOther3=" + Folder(3) + "\n"},
        {"none", -1, "Other1=" + Folder(1) + "\nOther2=" + Folder(2) + "\nOther3=" + Folder(3) + "\n"},
    };
    for (const auto& c : cases)
    {
        // Stale keys of the section go; the other sections stay as they were.
        WriteBytes(settings,
                   "; user's comment\n[Main Options]\nLastExportDir=/x\n\n"
                   "[Peak Flows Registry]\nDefault=/old/default\nOther7=/old/other\n\n"
                   "[Return Periods]\nReturnPeriods=2,5\n");
        CPeakFlowsRegistry registry;
        for (int i = 1; i <= 3; ++i)
        {
            CPeakFlowsDataset dataset;
            dataset.SetFolder(Folder(i));
            ASSERT_TRUE(dataset.ReadManifest());
            registry.AddDataset(dataset);
        }
        // SetDefault runs after all three are added; with -1 no key is written as Default.
        if (c.defaultIndex >= 0)
            registry.SetDefault("D" + std::to_string(c.defaultIndex + 1));

        CSettingsStore store(settings);
        ASSERT_TRUE(SavePeakFlowsRegistry(store, registry));
        // The comment before the first section, the other two sections and the blank line closing
        // the registry section all stay; only the registry's keys change, and stale ones like
        // Other7 disappear.
        EXPECT_EQ(ReadBytes(settings), "; user's comment\n[Main Options]\nLastExportDir=/x\n\n"
                                       "[Peak Flows Registry]\n" + c.keys + "\n"
                                       "[Return Periods]\nReturnPeriods=2,5\n")
            << c.name;
    }
}

TEST_F(RegistrySectionTest, AnEmptyRegistryRemovesTheSection)
{
    WriteBytes(settings, "[Peak Flows Registry]\nDefault=/old\n[Main Options]\nLastExportDir=/x\n");
    CSettingsStore store(settings);
    // An empty registry deletes the section header along with its keys instead of leaving an empty
    // section.
    ASSERT_TRUE(SavePeakFlowsRegistry(store, CPeakFlowsRegistry()));
    EXPECT_EQ(ReadBytes(settings), "[Main Options]\nLastExportDir=/x\n");
}

TEST_F(RegistrySectionTest, UnavailableFoldersAreKeptForTheNextRun)
{
    // The default's drive is not mounted during this run.
    const std::string unmounted = Missing();
    // Other3 names the same absent folder with a trailing slash, and the save below writes that
    // folder only once.
    WriteBytes(settings, "[Peak Flows Registry]\nDefault=" + unmounted + "\nOther2=" + Folder(2) + "\nOther3=" +
                             Missing() + "/\n");
    CPeakFlowsRegistry registry = LoadPeakFlowsRegistry(settings);
    ASSERT_EQ(Names(registry), (std::vector<std::string>{"D2"}));
    // With the default's folder unavailable, EnsureDefault flags D2, so D2 is the one saved as
    // Default.
    registry.EnsureDefault();

    // Added during the run: a dataset in a folder that was unavailable at start.
    WriteBytes(root.Path() / "late" / "manifest.xml",
               "<manifest name=\"Late\" version=\"13.0.4\" released=\"2024\" url=\"u\"/>");
    CPeakFlowsDataset late;
    late.SetFolder((root.Path() / "late").string());
    ASSERT_TRUE(late.ReadManifest());
    registry.AddDataset(late);
    // This path differs from the late dataset's folder only by the trailing slash, and it is not
    // saved, because a registered dataset already lives there.
    registry.AddUnavailableFolder((root.Path() / "late").string() + "/");

    CSettingsStore store(settings);
    ASSERT_TRUE(SavePeakFlowsRegistry(store, registry));
    // The unavailable folder follows as an "Other" key, never as "Default",
    // once only, and not at all when a registered dataset lives there.
    EXPECT_EQ(ReadBytes(settings), "[Peak Flows Registry]\nDefault=" + Folder(2) + "\nOther2=" + late.GetFolder() +
                                       "\nOther3=" + unmounted + "\n");

    // Next run, with the drive back: every dataset is there again.
    MakeDatasetFolder(root.Path(), "missing", "Back");
    // Once the absent folder holds a manifest, its saved Other3 key loads it as a dataset again,
    // after those saved before it.
    EXPECT_EQ(Names(LoadPeakFlowsRegistry(settings)), (std::vector<std::string>{"D2*", "Late", "Back"}));
}

} // namespace
