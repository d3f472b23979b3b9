// The bundled sample data in samples/: a synthetic peak-flow dataset, a
// project on it with one pooling group, and a station file for the new-project
// form of the automation mode. The test checks them; with
// TARNEL_WRITE_SAMPLES set to a folder, the first test writes them anew
// there instead (see samples/README.md).

#include "pooling/PoolingGroup.h"
#include "pooling/PoolingGroupBuilder.h"
#include "pooling/StationPool.h"
#include "pooling/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/MD5.h"
#include "project/PeakFlowsDataset.h"
#include "project/ProjectDocumentScope.h"
#include "ScriptedShell.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

    auto group = std::make_unique<CPoolingGroup>();
    group->SetSubjectStation(site);
    group->SetName("Sample group");
    // As the group dialog does for a 2008 project.
    group->SetURBEXTYear(2000);
    std::vector<std::unique_ptr<CStation>> loaded;
    CStationPool pool;
    pool.SetDocument(document.get());
    CPoolingGroupBuilder builder(*group, loaded, document->GetStationList());
    builder.SetStationPool(&pool);
    builder.BuildEx(true, false, 0.0F);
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
    }

    CStation site;
    EXPECT_TRUE(site.LoadFile((kSamples / "site" / "site.xml").string()));
    EXPECT_TRUE(shell.messages.empty());
    SetFrameState(previousFrame);
}

}  // namespace
