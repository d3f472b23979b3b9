#include "pooling/StationPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <memory>
#include <new>

#include <fmt/format.h>

#include "pooling/PoolingTestSupport.h"
#include "project/SyntheticDataset.h"
#include "project/PeakFlowsDataset.h"
#include "project/TestFolders.h"
#include "stations/AllocationCountdown.h"
#include "text/XmlMemory.h"

namespace
{

using tarnel_test::CRecordingMessages;
using tarnel_test::CRecordingProgress;
using tarnel_test::CHintRecordingView;
using tarnel_test::CScriptedHost;
using alloc_test::CAllocationCountdown;

// A synthetic dataset of eight stations (1001 to 1008) registered with the
// open project, and a pool wired to the project's services.
class StationPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_options.stationCount = 8;
        m_options.annualMaximumYears = 20;
        m_options.potPeakCount = 30;
        m_stations = MakeSyntheticStations(m_options);
        std::string error;
        ASSERT_TRUE(WriteSyntheticDataset(DatasetFolder(), m_options, &m_dataset, &error)) << error;
        std::filesystem::create_directories(SupplementaryFolder());
        m_document.SetPeakFlowsDataset(m_dataset);
        ASSERT_TRUE(m_document.SetMethodYear(2008));  // a new project's year is 2025
        m_document.SetHost(&m_host);
        m_document.AddView(&m_view);
        m_pool.SetContext(&m_document);
        m_pool.SetMessageService(&m_messages);
        m_pool.SetProgress(&m_progress);
    }

    std::string DatasetFolder() const { return m_root / "dataset"; }
    std::string SupplementaryFolder() const { return m_root / "supplementary"; }

    void UseSupplementaryFolder() { m_document.SetSupplementaryData(true, CExtString(SupplementaryFolder())); }

    // Writes a supplementary station file (with its AM and PT files unless
    // told otherwise).
    void WriteSupplementary(SyntheticStation s, const std::string& stem, bool withAm = true)
    {
        std::string error;
        ASSERT_TRUE(WriteSyntheticStation(SupplementaryFolder(), s, withAm, withAm, stem, &error)) << error;
    }

    // The build's two warnings about the supplementary folder: the numbers
    // found twice, then the files that were not loaded (the list ends with
    // a space).
    void ExpectSupplementaryWarnings(const std::string& duplicateNumbers, const std::string& filesNotLoaded)
    {
        ASSERT_EQ(m_messages.texts.size(), 2u);
        EXPECT_EQ(m_messages.texts[0], "Duplicate station numbers for " + duplicateNumbers +
                                           " were found in the folder " + SupplementaryFolder());
        EXPECT_EQ(m_messages.texts[1], "The following station files were not loaded from the folder " +
                                           SupplementaryFolder() +
                                           " as they are invalid or not compatible with the chosen method: " +
                                           filesNotLoaded + " ");
    }

    // A project station loaded from its dataset file.
    CStation* AddProjectStation(std::uint32_t number)
    {
        auto station = std::make_unique<CStation>();
        EXPECT_TRUE(station->LoadFile(DatasetFolder() + "/" + std::to_string(number) + ".xml"));
        CStation* raw = station.get();
        EXPECT_EQ(m_document.AddStation(station, false), 1);
        return raw;
    }

    static std::vector<std::uint32_t> Numbers(const std::vector<CStationScale>& records)
    {
        std::vector<std::uint32_t> numbers;
        for (const CStationScale& r : records)
            numbers.push_back(r.number);
        return numbers;
    }

    const CStationScale* Find(std::uint32_t number)
    {
        const std::vector<CStationScale>* pool = m_pool.GetStationPool();
        if (pool == nullptr)
            return nullptr;
        for (const CStationScale& r : *pool)
        {
            if (r.number == number)
                return &r;
        }
        return nullptr;
    }

    tarnel_test::TempFolder m_root;
    SyntheticDatasetOptions m_options;
    std::vector<SyntheticStation> m_stations;
    CPeakFlowsDataset m_dataset;
    CDocTarnelQOV m_document;
    CProjectDocumentScope m_project{&m_document};
    CScriptedHost m_host;
    CRecordingMessages m_messages;
    CRecordingProgress m_progress;
    CHintRecordingView m_view;
    CStationPool m_pool;
};

TEST_F(StationPoolTest, BuildsFromTheDatasetSortedByNumber)
{
    const std::vector<CStationScale>* pool = m_pool.GetStationPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(Numbers(*pool), (std::vector<std::uint32_t>{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}));
    for (const CStationScale& r : *pool)
    {
        EXPECT_EQ(r.supplementary, 0);
        EXPECT_EQ(r.editedInProject, 0);
        EXPECT_EQ(r.recordLength, 20);
        EXPECT_FALSE(r.filePath.empty());
    }
    EXPECT_FLOAT_EQ((*pool)[2].area, static_cast<float>(m_stations[2].area));
    EXPECT_TRUE(m_messages.texts.empty());

    // Announced once, with the pool; the cached pool is reused.
    EXPECT_EQ(m_view.hints, std::vector<int>{256});
    EXPECT_EQ(m_view.objects[0], static_cast<const void*>(static_cast<CObject*>(&m_pool)));
    EXPECT_EQ(m_pool.GetStationPool(), pool);
    EXPECT_EQ(m_view.hints.size(), 1u);

    // Wait notice around the build; one progress step per file.
    EXPECT_EQ(m_progress.calls, (std::vector<std::string>{
                                    "show Please wait... / Loading stations to the Station Manager.", "start 8",
                                    "end", "hide"}));
    EXPECT_EQ(m_progress.steps, 8);

    // Cleared, the next request builds again.
    m_pool.ClearStationPool();
    EXPECT_FALSE(m_pool.HasStationPool());
    ASSERT_NE(m_pool.GetStationPool(), nullptr);
    EXPECT_EQ(m_view.hints.size(), 2u);
}

TEST_F(StationPoolTest, MissingDatasetFileFailsTheBuild)
{
    std::filesystem::rename(DatasetFolder() + "/1003.xml", DatasetFolder() + "/1003.old");
    EXPECT_EQ(m_pool.GetStationPool(), nullptr);
    ASSERT_EQ(m_messages.texts.size(), 1u);
    EXPECT_EQ(m_messages.texts[0], "The Peak Flow Dataset station file '1003.xml' specified in the manifest was not "
                                   "found in '" + DatasetFolder() + "'.\nUnable to create Pooling Group.");
    EXPECT_EQ(m_messages.icons[0], CIMessageService::Icon::Warning);
    EXPECT_TRUE(m_view.hints.empty());
    EXPECT_FALSE(m_pool.HasStationPool());

    // The next request tries again.
    std::filesystem::rename(DatasetFolder() + "/1003.old", DatasetFolder() + "/1003.xml");
    ASSERT_NE(m_pool.GetStationPool(), nullptr);
    EXPECT_EQ(m_pool.GetStationPool()->size(), 8u);
}

TEST_F(StationPoolTest, FileNamesInTheWarningsShowTheirDirectionControls)
{
    // A file named with a right-to-left override: the warning quotes it with
    // the control as an escape, and the box's own words stay in order.
    UseSupplementaryFolder();
    std::ofstream(SupplementaryFolder() + "/bad\u202Elmx.xml") << "garbage";
    ASSERT_NE(m_pool.GetStationPool(), nullptr);
    ASSERT_EQ(m_messages.texts.size(), 1u);
    EXPECT_EQ(m_messages.texts[0], "The following station files were not loaded from the folder " +
                                       SupplementaryFolder() +
                                       " as they are invalid or not compatible with the chosen method: "
                                       "bad<U+202E>lmx.xml ");
}

TEST_F(StationPoolTest, DatasetFileThatDoesNotLoadIsLeftOutSilently)
{
    std::ofstream(DatasetFolder() + "/1004.xml", std::ios::trunc) << "<not a station";
    const std::vector<CStationScale>* pool = m_pool.GetStationPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(Numbers(*pool), (std::vector<std::uint32_t>{1001, 1002, 1003, 1005, 1006, 1007, 1008}));
    EXPECT_TRUE(m_messages.texts.empty());
}

TEST_F(StationPoolTest, AStationFileReadWithoutEnoughMemoryFailsTheBuild)
{
    // Each of pugixml's allocations refused in turn: the pool holds every
    // station, or there is none and the build throws std::bad_alloc (the
    // command that asked fails); no station is left out without a word.
    std::uint64_t allocations = 0;
    {
        const CXmlMemory::CFailureScope counting(0);
        ASSERT_NE(m_pool.GetStationPool(), nullptr);
        allocations = counting.GetAllocationCount();
    }
    ASSERT_GT(allocations, 0u);
    const std::vector<std::uint32_t> all = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008};
    int failures = 0;
    for (std::uint64_t n = 1; n <= allocations; ++n)
    {
        SCOPED_TRACE(n);
        m_pool.ClearStationPool();
        m_progress.calls.clear();
        const std::vector<CStationScale>* pool = nullptr;
        bool threw = false;
        {
            const CXmlMemory::CFailureScope refuse(n);
            try
            {
                pool = m_pool.GetStationPool();
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
        }
        EXPECT_TRUE(m_messages.texts.empty());
        if (!threw)
        {
            ASSERT_NE(pool, nullptr);
            EXPECT_EQ(Numbers(*pool), all);
            continue;
        }
        ++failures;
        EXPECT_FALSE(m_pool.HasStationPool());
        // The wait notice and the progress went with the failed build.
        ASSERT_FALSE(m_progress.calls.empty());
        EXPECT_EQ(m_progress.calls.back(), "hide");
        // The next use builds the whole pool.
        ASSERT_NE(m_pool.GetStationPool(), nullptr);
        EXPECT_EQ(Numbers(*m_pool.GetStationPool()), all);
    }
    EXPECT_GT(failures, 0);
}

TEST_F(StationPoolTest, ASeriesFileReadWithoutEnoughMemoryFailsTheBuild)
{
    // operator new refused at each allocation of the build in turn (the
    // series text files' reading among them): the pool holds every station
    // with the record its files hold, or there is none and the build throws
    // std::bad_alloc; never a station read without its annual maxima.
    const auto describe = [](const std::vector<CStationScale>& pool) {
        std::string text;
        for (const CStationScale& r : pool)
            text += fmt::format("{} {} {}; ", r.number, r.hasAmFile, r.recordLength);
        return text;
    };
    std::uint64_t allocations = 0;
    std::string whole;
    {
        const std::vector<CStationScale>* pool = nullptr;
        {
            const CAllocationCountdown counting(0);
            pool = m_pool.GetStationPool();
            allocations = counting.GetAllocationCount();
        }
        ASSERT_NE(pool, nullptr);
        whole = describe(*pool);
    }
    // 20 years each (the synthetic dataset's record).
    ASSERT_EQ(whole, "1001 true 20; 1002 true 20; 1003 true 20; 1004 true 20; 1005 true 20; 1006 true 20; "
                     "1007 true 20; 1008 true 20; ");
    ASSERT_GT(allocations, 0u);
    int failures = 0;
    // Densely at first, then with a stride that still meets each file's
    // reading several times.
    for (std::uint64_t n = 1; n <= allocations; n += n < 400 ? 1 : 7)
    {
        SCOPED_TRACE(n);
        m_pool.ClearStationPool();
        const std::vector<CStationScale>* pool = nullptr;
        bool threw = false;
        {
            const CAllocationCountdown refuse(n);
            try
            {
                pool = m_pool.GetStationPool();
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
        }
        if (threw)
        {
            ++failures;
            // Failed while the new pool was announced: the pool kept is whole.
            if (m_pool.HasStationPool())
                pool = m_pool.GetStationPool();
            else
                continue;
        }
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(describe(*pool), whole);
    }
    EXPECT_GT(failures, 0);
    EXPECT_TRUE(m_messages.texts.empty());
}

TEST_F(StationPoolTest, SupplementaryStations)
{
    UseSupplementaryFolder();
    // A station with a dataset number replaces the dataset record.
    SyntheticStation replacement = m_stations[1];
    replacement.name = "Replacement Water";
    WriteSupplementary(replacement, "replacement");
    // New numbers, two of them twice.
    SyntheticStation extra = m_stations[0];
    extra.number = 5001;
    WriteSupplementary(extra, "5001a");
    WriteSupplementary(extra, "5001b");
    extra.number = 5000;
    WriteSupplementary(extra, "5000a");
    WriteSupplementary(extra, "5000b");
    extra.number = 5002;
    WriteSupplementary(extra, "5002");
    // Without annual maxima, and unreadable.
    extra.number = 5003;
    WriteSupplementary(extra, "noam", false);
    std::ofstream(SupplementaryFolder() + "/bad.XML") << "garbage";
    // Not station files, or not directly in the folder.
    std::ofstream(SupplementaryFolder() + "/notes.txt") << "x";
    std::filesystem::create_directories(SupplementaryFolder() + "/sub");
    WriteSyntheticStation(SupplementaryFolder() + "/sub", m_stations[0], true, true, "9999");

    const std::vector<CStationScale>* pool = m_pool.GetStationPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(Numbers(*pool), (std::vector<std::uint32_t>{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 5000,
                                                           5000, 5001, 5001, 5002}));
    const CStationScale* replaced = Find(1002);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->name, "Replacement Water");
    EXPECT_EQ(replaced->supplementary, 1);
    EXPECT_EQ(m_host.folderDialogs, 0);  // the folder is usable

    ASSERT_NO_FATAL_FAILURE(ExpectSupplementaryWarnings("5000,5001", "bad.XML,noam.xml"));
    // 8 dataset files and 8 supplementary ones.
    EXPECT_EQ(m_progress.steps, 16);
}

// A dataset and a supplementary folder large enough to be read by several
// threads: the pool holds the same records in the same order as a reading
// one file after another would, and the messages list the same files.
TEST_F(StationPoolTest, ManyFilesKeepTheirRecordsOrderAndMessages)
{
    SyntheticDatasetOptions options = m_options;
    options.stationCount = 300;
    options.firstNumber = 2001;
    const std::vector<SyntheticStation> stations = MakeSyntheticStations(options);
    const std::string folder = m_root / "large";
    CPeakFlowsDataset dataset;
    std::string error;
    ASSERT_TRUE(WriteSyntheticDataset(folder, options, &dataset, &error)) << error;
    m_document.SetPeakFlowsDataset(dataset);
    // Dataset files that do not load, spread over the list.
    const std::set<std::uint32_t> broken = {2001, 2137, 2300};
    for (const std::uint32_t number : broken)
        std::ofstream(folder + "/" + std::to_string(number) + ".xml", std::ios::trunc) << "<not a station";

    // Supplementary files: every tenth dataset station again under a new
    // name, replacing its record (2300, whose dataset file did not load, is
    // added), 60 new stations with two numbers twice, two without annual
    // maxima and two unreadable. The stations added, with their areas, in
    // the order of their files.
    UseSupplementaryFolder();
    std::map<std::uint32_t, std::string> replaced;
    std::vector<std::pair<std::uint32_t, float>> added;
    for (std::size_t i = 9; i < stations.size(); i += 10)
    {
        SyntheticStation s = stations[i];
        s.name = "Replacement " + std::to_string(s.number);
        replaced[s.number] = s.name;
        WriteSupplementary(s, "r" + std::to_string(s.number));
        if (broken.count(s.number) != 0)
            added.emplace_back(s.number, static_cast<float>(s.area));
    }
    for (std::uint32_t n = 0; n < 60; ++n)
    {
        SyntheticStation s = stations[n];
        s.number = 8000 + n;
        WriteSupplementary(s, "s" + std::to_string(s.number));
        added.emplace_back(s.number, static_cast<float>(s.area));
    }
    SyntheticStation twice = stations[0];
    for (const std::uint32_t number : {8007u, 8042u})
    {
        twice.number = number;
        WriteSupplementary(twice, "t" + std::to_string(number));
        added.emplace_back(number, static_cast<float>(twice.area));
    }
    twice.number = 9001;
    WriteSupplementary(twice, "noam1", false);
    WriteSupplementary(twice, "noam2", false);
    std::ofstream(SupplementaryFolder() + "/bad1.XML") << "garbage";
    std::ofstream(SupplementaryFolder() + "/bad2.xml") << "<QOVDescriptors>";

    const std::vector<CStationScale>* pool = m_pool.GetStationPool();
    ASSERT_NE(pool, nullptr);
    // By number; the two records of a duplicate number in file order.
    std::vector<std::pair<std::uint32_t, float>> expected;
    for (const SyntheticStation& s : stations)
    {
        if (broken.count(s.number) == 0)
            expected.emplace_back(s.number, static_cast<float>(s.area));
    }
    std::stable_sort(added.begin(), added.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    expected.insert(expected.end(), added.begin(), added.end());
    ASSERT_EQ(pool->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const CStationScale& r = (*pool)[i];
        EXPECT_EQ(r.number, expected[i].first) << i;
        EXPECT_FLOAT_EQ(r.area, expected[i].second) << i;
        const auto name = replaced.find(r.number);
        if (name != replaced.end())
        {
            EXPECT_EQ(r.name, name->second);
        }
        EXPECT_EQ(r.supplementary, name != replaced.end() || r.number >= 8000 ? 1 : 0) << r.number;
    }

    ASSERT_NO_FATAL_FAILURE(ExpectSupplementaryWarnings("8007,8042", "bad1.XML,bad2.xml,noam1.xml,noam2.xml"));
    // 300 dataset files and 30 + 62 + 4 supplementary ones, each a step.
    EXPECT_EQ(m_progress.steps, 396);
    EXPECT_EQ(m_progress.calls, (std::vector<std::string>{
                                    "show Please wait... / Loading stations to the Station Manager.", "start 396",
                                    "end", "hide"}));
}

TEST_F(StationPoolTest, UnusableSupplementaryFolderAsksForAnother)
{
    // A project that never set a supplementary folder is not asked for one.
    m_host.answerOk = false;
    ASSERT_NE(m_pool.GetStationPool(), nullptr);
    EXPECT_EQ(m_host.folderDialogs, 0);
    EXPECT_EQ(m_pool.GetStationPool()->size(), 8u);

    // A project whose folder is missing on this machine is asked; here the
    // user chooses the folder that holds the station.
    SyntheticStation extra = m_stations[0];
    extra.number = 7001;
    WriteSupplementary(extra, "7001");
    m_document.SetSupplementaryData(true, CExtString(SupplementaryFolder() + "-moved"));
    m_host.answerOk = true;
    m_host.chosenUse = true;
    m_host.chosenFolder = CExtString(SupplementaryFolder());
    m_pool.ClearStationPool();
    const std::vector<CStationScale>* pool = m_pool.GetStationPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(m_host.folderDialogs, 1);
    EXPECT_TRUE(m_document.UsesSupplementaryData());
    EXPECT_TRUE(m_document.IsSupplementaryFolderConfirmed());
    EXPECT_EQ(pool->back().number, 7001u);

    // A usable folder is not asked for again.
    m_pool.ClearStationPool();
    m_pool.GetStationPool();
    EXPECT_EQ(m_host.folderDialogs, 1);
}

TEST_F(StationPoolTest, ProjectStationsAndSiteOfInterest)
{
    // An edited project station replaces its record.
    CStation* edited = AddProjectStation(1004);
    edited->SetName("Edited Water");
    edited->SetEdited(1);
    // An unedited project station does not.
    CStation* plain = AddProjectStation(1005);
    plain->SetName("Not Used");
    // The site of interest replaces its record and keeps the dataset
    // record's edited mark.
    CStation* site = AddProjectStation(1006);
    site->SetName("Site Water");
    m_document.SetSiteOfInterest(site);

    const std::vector<CStationScale>* pool = m_pool.GetStationPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->size(), 8u);
    EXPECT_EQ(Find(1004)->name, "Edited Water");
    EXPECT_EQ(Find(1004)->editedInProject, 1);
    EXPECT_TRUE(Find(1004)->filePath.empty());
    EXPECT_NE(Find(1005)->name, "Not Used");
    EXPECT_EQ(Find(1006)->name, "Site Water");
    EXPECT_EQ(Find(1006)->editedInProject, 0);

    // A site outside the pool is not added.
    auto ungauged = std::make_unique<CStation>();
    tarnel_test::SetStationDescriptors(*ungauged, tarnel_test::StationDescriptors{});
    ungauged->SetNumber(9100);
    ungauged->SetName("Ungauged Site");
    m_document.SetSiteOfInterest(ungauged.get());
    m_document.AddStation(ungauged, false);
    m_pool.ClearStationPool();
    ASSERT_NE(m_pool.GetStationPool(), nullptr);
    EXPECT_EQ(Find(9100), nullptr);
    EXPECT_EQ(m_pool.GetStationPool()->size(), 8u);
}

TEST_F(StationPoolTest, ProjectStationThatCannotFillARecordFailsTheBuild)
{
    auto incomplete = std::make_unique<CStation>();  // no descriptors
    incomplete->SetNumber(8001);
    incomplete->SetEdited(1);
    CStation* raw = incomplete.get();
    m_document.AddStation(incomplete, false);
    EXPECT_EQ(m_pool.GetStationPool(), nullptr);
    ASSERT_EQ(m_messages.texts.size(), 1u);
    EXPECT_EQ(m_messages.texts[0], "Unable to create pooling group, failed to load 'project station'.");
    EXPECT_TRUE(m_view.hints.empty());
    EXPECT_EQ(m_progress.calls.back(), "hide");

    // As the site of interest it fails the same way, under its own name.
    raw->SetEdited(0);
    m_document.SetSiteOfInterest(raw);
    EXPECT_EQ(m_pool.GetStationPool(), nullptr);
    ASSERT_EQ(m_messages.texts.size(), 2u);
    EXPECT_EQ(m_messages.texts[1], "Unable to create pooling group, failed to load 'site of interest'.");
}

// Distances of the 2008 measure computed here from the synthetic descriptors.
double Distance2008(const SyntheticStation& s, double area, double saar, double farl, double fpext)
{
    const double dA = std::log(area) - std::log(s.area);
    const double dS = std::log(saar) - std::log(static_cast<double>(s.saar));
    const double dF = farl - static_cast<float>(s.farl);
    const double dP = fpext - static_cast<float>(s.fpext);
    return std::sqrt(3.2 * std::pow(dA / 1.28, 2) + 0.5 * std::pow(dS / 0.37, 2) + 0.1 * std::pow(dF / 0.05, 2) +
                     0.2 * std::pow(dP / 0.04, 2));
}

TEST_F(StationPoolTest, RankingByDistance)
{
    const double area = 150.0, farl = 0.95, fpext = 0.08;
    const unsigned saar = 1200;
    std::vector<std::pair<double, std::uint32_t>> expected;
    for (const SyntheticStation& s : m_stations)
        expected.emplace_back(Distance2008(s, area, saar, farl, fpext), s.number);
    std::sort(expected.begin(), expected.end());

    int n = 0;
    std::vector<CStationScale> all = m_pool.RankStationPool(area, saar, farl, fpext, n, false, 0, 0.0, 0.0);
    EXPECT_EQ(n, 8);
    ASSERT_EQ(all.size(), 8u);
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        EXPECT_EQ(all[i].number, expected[i].second) << i;
        EXPECT_NEAR(all[i].distance, expected[i].first, 1e-4) << i;
    }
    n = 5;
    const std::vector<CStationScale> nearest = m_pool.RankStationPool(area, saar, farl, fpext, n, false, 0, 0.0, 0.0);
    EXPECT_EQ(n, 5);
    ASSERT_EQ(nearest.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(nearest[i].number, expected[i].second);
    // The pool itself is not ranked.
    EXPECT_EQ((*m_pool.GetStationPool())[0].number, 1001u);
    EXPECT_EQ((*m_pool.GetStationPool())[0].distance, 0.0f);

    // Small catchments: FARL and FPEXT of the site do not matter.
    n = 0;
    const std::vector<CStationScale> small1 = m_pool.RankStationPool(area, saar, 0.5, 0.0, n, true, 0, 0.0, 0.0);
    const std::vector<CStationScale> small2 = m_pool.RankStationPool(area, saar, 1.0, 0.3, n, true, 0, 0.0, 0.0);
    EXPECT_EQ(Numbers(small1), Numbers(small2));
    for (std::size_t i = 0; i < small1.size(); ++i)
        EXPECT_EQ(small1[i].distance, small2[i].distance);
}

TEST_F(StationPoolTest, RankingUnder2025)
{
    ASSERT_TRUE(m_document.SetMethodYear(2025));
    int n = 3;
    const std::vector<CStationScale> nearest = m_pool.RankStationPool(150.0, 0, 0.0, 0.08, n, false, 1100, 0.97, 0.45);
    ASSERT_EQ(nearest.size(), 3u);
    // Self-consistent with the record's cached descriptors and ascending.
    for (const CStationScale& r : nearest)
    {
        const double x1 = (std::log(150.0) - r.lnArea) / 1.3207;
        const double x2 = (1000.0 / 1100 - 1000.0 / r.saar9120) / 0.3566;
        const double x3 = (0.97 * 0.97 - r.farl2015 * r.farl2015) / 0.0976;
        const double x4 = (0.08 - r.fpext) / 0.0439;
        const double x5 = (1.0 / 0.45 - 1.0 / r.bfihost19Scaled) / 0.661;
        EXPECT_NEAR(r.distance,
                    std::sqrt(1.74 * x1 * x1 + 1.63 * x2 * x2 + 0.26 * x3 * x3 + 0.55 * x4 * x4 + 0.82 * x5 * x5),
                    1e-4);
    }
    EXPECT_LE(nearest[0].distance, nearest[1].distance);
    EXPECT_LE(nearest[1].distance, nearest[2].distance);
}

TEST_F(StationPoolTest, DistancesThatAreNotFiniteKeepPoolOrder)
{
    // A site SAAR of 0 makes every 2008 distance infinite; the ranking is then
    // the pool's order by number, with no undefined comparisons.
    int n = 0;
    const std::vector<CStationScale> ranked = m_pool.RankStationPool(150.0, 0, 0.95, 0.08, n, false, 0, 0.0, 0.0);
    ASSERT_EQ(ranked.size(), 8u);
    for (const CStationScale& r : ranked)
        EXPECT_FALSE(std::isfinite(r.distance));
    EXPECT_EQ(Numbers(ranked), (std::vector<std::uint32_t>{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}));
}

TEST_F(StationPoolTest, RankingWithoutAPool)
{
    std::filesystem::remove(DatasetFolder() + "/1001.xml");
    int n = 5;
    EXPECT_TRUE(m_pool.RankStationPool(150.0, 1000, 0.9, 0.05, n, false, 0, 0.0, 0.0).empty());
    EXPECT_EQ(n, 0);
}

TEST(StationPoolCountTest, CountsStationFilesDirectlyInTheFolder)
{
    tarnel_test::TempFolder folder;
    std::ofstream(folder / "a.XML") << "x";
    std::ofstream(folder / "b.xml") << "x";
    std::ofstream(folder / "c.xmlx") << "x";
    std::ofstream(folder / "d.txt") << "x";
    std::filesystem::create_directories(folder.Path() / "sub.xml");
    std::ofstream(folder / "sub.xml/e.xml") << "x";
    EXPECT_EQ(CStationPool::CountStationFiles(CExtString(folder.Path().string())), 2);
    EXPECT_EQ(CStationPool::CountStationFiles(CExtString(folder / "missing")), 0);
    EXPECT_EQ(CStationPool::CountStationFiles(CExtString()), 0);
}

}  // namespace
