// The bundled sample data in samples/: a synthetic peak-flow dataset, a
// project on it with one pooling group, and a station file for the new-project
// form of the automation mode. The test checks them; with
// TARNEL_WRITE_SAMPLES set to a folder, the first test writes them anew
// there instead (see samples/README.md).

#include "pooling/PoolingGroup.h"
#include "pooling/PoolingGroupBuilder.h"
#include "pooling/StationPool.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/MD5.h"
#include "project/PeakFlowsDataset.h"
#include "project/PooledFittingsTable.h"
#include "project/ProjectDocumentScope.h"
#include "project/SiteFittingsTable.h"
#include "ScriptedShell.h"
#include "stations/Station.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const fs::path kSamples = fs::path(TARNEL_SOURCE_DIR) / "samples";

// The sample dataset: 40 stations of 40 water years, enough for the default
// target of 800 station-years with the stations the filters leave out.
SyntheticDatasetOptions SampleDatasetOptions()
{
    SyntheticDatasetOptions options;
    options.stationCount = 40;
    options.firstNumber = 90001;
    options.annualMaximumYears = 40;
    options.potPeakCount = 80;
    options.firstWaterYear = 1975;
    options.seed = 2026;
    return options;
}

constexpr std::uint32_t kSampleSite = 90001;

// A positive number as the fittings tables write it ("12.345").
bool IsSampleNumber(const std::string& text)
{
    double value = 0.0;
    const std::string trimmed = text.substr(text.find_first_not_of(' ') == std::string::npos
                                                ? text.size()
                                                : text.find_first_not_of(' '));
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    return error == std::errc() && end == trimmed.data() + trimmed.size() && value > 0.0;
}
constexpr std::uint32_t kDescriptorSite = 90040;

// Writes the three samples into root; false with a reason on failure.
testing::AssertionResult WriteSamples(const fs::path& root)
{
    CFrameState frame;
    CFrameState* previousFrame = SetFrameState(&frame);
    tarnel_test::CScriptedShell shell;
    frame.SetHost(&shell);
    frame.SetMessageService(&shell);
    const auto restore = [previousFrame](testing::AssertionResult result) {
        SetFrameState(previousFrame);
        return result;
    };

    CPeakFlowsDataset dataset;
    std::string error;
    if (!WriteSyntheticDataset((root / "dataset").string(), SampleDatasetOptions(), &dataset, &error))
        return restore(testing::AssertionFailure() << error);
    dataset.SetDefault(true);
    frame.GetPeakFlowsRegistry().AddDataset(dataset);

    // The station file of the automation sample: the last dataset station,
    // written again under another name with its series files.
    fs::create_directories(root / "site");
    for (const SyntheticStation& station : MakeSyntheticStations(SampleDatasetOptions()))
    {
        if (station.number == kDescriptorSite &&
            !WriteSyntheticStation((root / "site").string(), station, true, true, "site", &error))
            return restore(testing::AssertionFailure() << error);
    }

    auto document = std::make_unique<CDocTarnelQOV>();
    CProjectDocumentScope scope(document.get());
    document->SetPeakFlowsDataset(dataset);
    document->SetMethodYear(CDocTarnelQOV::kMethodYear2008);
    CStation* site =
        document->SetSiteOfInterest((root / "dataset" / (std::to_string(kSampleSite) + ".xml")).string());
    if (site == nullptr)
        return restore(testing::AssertionFailure() << "the site of interest was not loaded");

    // A new project's distributions, so that every fittings window shows
    // numbers from the start.
    document->SetDefaultFittings();

    auto group = std::make_unique<CPoolingGroup>();
    group->SetSubjectStation(site);
    group->SetName("Sample group");
    // As the group dialog does for a 2008 project: its URBEXT limit for the
    // pool and the donors and the URBEXT year.
    group->SetURBEXTYear(2000);
    group->SetUrbextLimit(CPoolingGroup::kDefaultURBEXTLimit);
    group->SetDonorURBEXTMax(CPoolingGroup::kDefaultURBEXTLimit);
    std::vector<std::unique_ptr<CStation>> loaded;
    CStationPool pool;
    pool.SetContext(document.get());
    CPoolingGroupBuilder builder(*group, loaded, document->GetStationList());
    builder.SetStationPool(&pool);
    builder.BuildEx(true, false, CPoolingGroup::kDefaultURBEXTLimit);
    document->AdoptGroupStations(*group, loaded);
    document->AppendPoolingGroup(group);

    fs::create_directories(root / "project");
    if (!document->WriteProjectXml((root / "project" / "sample.txml").string()))
        return restore(testing::AssertionFailure() << "the project was not written");
    return restore(testing::AssertionSuccess());
}

TEST(SampleData, ManifestChecksumsMatchAndTheDatasetVerifies)
{
    if (const char* folder = std::getenv("TARNEL_WRITE_SAMPLES"))
    {
        ASSERT_TRUE(WriteSamples(folder));
    }

    CPeakFlowsDataset dataset;
    dataset.SetFolder((kSamples / "dataset").string());
    ASSERT_TRUE(dataset.ReadManifest());
    EXPECT_NE(dataset.GetName().find("Synthetic"), std::string::npos) << dataset.GetName();
    int files = 0;
    for (const auto& [number, entry] : dataset.GetManifest().GetEntries())
    {
        for (const auto& [kind, file] : entry.GetFiles())
        {
            const fs::path path = kSamples / "dataset" / std::string(file.GetFileName());
            EXPECT_EQ(ComputeFileMd5(path.string()), std::string(file.GetChecksum())) << path;
            ++files;
        }
    }
    EXPECT_EQ(files, 3 * SampleDatasetOptions().stationCount);
    EXPECT_TRUE(dataset.Verify()) << dataset.FormatLoadErrors();

    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSamples / "dataset"))
        bytes += entry.file_size();
    EXPECT_LT(bytes, 5u * 1024 * 1024);
}

// The value lines of a series section ("[AM VALUES]" or "[POT VALUES]"):
// the text before the comma and the flow after it.
std::vector<std::pair<std::string, double>> ReadSampleValues(const fs::path& path, const std::string& section)
{
    std::ifstream in(path);
    std::vector<std::pair<std::string, double>> values;
    std::string line;
    bool inside = false;
    while (std::getline(in, line))
    {
        if (line == section)
            inside = true;
        else if (line == "[END]")
            inside = false;
        else if (inside)
        {
            const std::size_t comma = line.find(',');
            double value = 0.0;
            const char* first = line.data() + comma + 2;
            std::from_chars(first, line.data() + line.size(), value);
            values.emplace_back(line.substr(0, comma), value);
        }
    }
    return values;
}

// No flow of the sample dataset is negative, and no peak over threshold
// exceeds the annual maximum of its water year (an AM dated 15 January of
// year Y belongs to the water year starting 1 October Y - 1).
TEST(SampleData, FlowsArePositiveAndNoPeakExceedsItsYearsMaximum)
{
    constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int index = 0; index < SampleDatasetOptions().stationCount; ++index)
    {
        const std::string stem = std::to_string(SampleDatasetOptions().firstNumber + index);
        SCOPED_TRACE(stem);
        std::map<int, double> maxima;  // by the water year's first calendar year
        for (const auto& [date, flow] : ReadSampleValues(kSamples / "dataset" / (stem + ".AM"), "[AM VALUES]"))
        {
            EXPECT_GT(flow, 0.0) << date;
            maxima[std::stoi(date.substr(0, 4)) - 1] = flow;
        }
        ASSERT_EQ(maxima.size(), static_cast<std::size_t>(SampleDatasetOptions().annualMaximumYears));
        const auto peaks = ReadSampleValues(kSamples / "dataset" / (stem + ".PT"), "[POT VALUES]");
        EXPECT_FALSE(peaks.empty());
        for (const auto& [date, flow] : peaks)
        {
            // "01 Oct 1975"
            const int year = std::stoi(date.substr(7, 4));
            const int month = static_cast<int>(std::find(std::begin(kMonths), std::end(kMonths), date.substr(3, 3)) -
                                               std::begin(kMonths)) + 1;
            const int waterYear = month >= 10 ? year : year - 1;
            ASSERT_TRUE(maxima.count(waterYear)) << date;
            EXPECT_GT(flow, 0.0) << date;
            EXPECT_LE(flow, maxima[waterYear]) << date;
        }
    }
}

TEST(SampleData, SampleProjectOpensWithItsGroupAndTheSiteFileLoads)
{
    CFrameState frame;
    CFrameState* previousFrame = SetFrameState(&frame);
    tarnel_test::CScriptedShell shell;
    frame.SetHost(&shell);
    frame.SetMessageService(&shell);
    CPeakFlowsDataset dataset;
    dataset.SetFolder((kSamples / "dataset").string());
    ASSERT_TRUE(dataset.ReadManifest());
    dataset.SetDefault(true);
    frame.GetPeakFlowsRegistry().AddDataset(dataset);

    {
        CDocTarnelQOV document;
        EXPECT_EQ(document.OpenProject((kSamples / "project" / "sample.txml").string()), 0);
        EXPECT_TRUE(document.GetLoadErrors().empty());
        ASSERT_NE(document.GetSiteOfInterest(), nullptr);
        EXPECT_EQ(document.GetSiteOfInterest()->GetNumber(), kSampleSite);
        ASSERT_EQ(document.GetPoolingGroupCount(), 1);
        const CPoolingGroup* group = document.GetPoolingGroupAt(0);
        int years = 0;
        for (int i = 0; i < group->GetStationCount(); ++i)
        {
            const CStation* member = group->GetMemberAt(i);
            if (member != nullptr && member != document.GetSiteOfInterest())
                years += member->GetRecordLength(0);
        }
        EXPECT_GE(years, CPoolingGroup::kDefaultTargetYears);

        // What a new user sees first: the pool limit the group dialog
        // offers, no urban warning for the rural site, and numbers in the
        // station fittings and in both pooled fittings tables.
        EXPECT_EQ(fmt::format("{:.4f}", group->GetUrbextLimit()), "0.0300");
        EXPECT_LT(group->GetSiteURBEXT(), group->GetUrbextLimit());
        EXPECT_TRUE(document.HasSelectedFittings());
        EXPECT_TRUE(document.HasSelectedGroupFittings());
        CPoolingGroup* active = document.GetPoolingGroupAt(0);
        document.SetActivePoolingGroup(active);
        EXPECT_EQ(document.IsGroupFfcDerived(), 1);
        EXPECT_GT(active->GetQmed(), 0.0);
        const CSiteFittingsTable site = BuildSiteFittingsTable(document, *document.GetSiteOfInterest(), 1.0f);
        ASSERT_FALSE(site.rows.empty());
        for (const CSiteFittingRow& row : site.rows)
            for (const std::string& cell : row.quantiles)
                EXPECT_TRUE(IsSampleNumber(cell)) << row.label << ": " << cell;
        for (const bool floodFrequencyCurve : {false, true})
        {
            const CPooledFittingsTable table = BuildPooledFittingsTable(document, floodFrequencyCurve);
            ASSERT_FALSE(table.columns.empty());
            for (const CPooledFittingColumn& column : table.columns)
                for (const std::string& cell : column.cells)
                    EXPECT_TRUE(IsSampleNumber(cell)) << column.heading << ": " << cell;
        }
    }

    CStation site;
    EXPECT_TRUE(site.LoadFile((kSamples / "site" / "site.xml").string()));
    EXPECT_TRUE(shell.messages.empty());
    SetFrameState(previousFrame);
}

}  // namespace
