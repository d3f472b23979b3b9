// Reading and writing a project file with a site of interest (100 years of
// annual maxima and POT peaks) and 10 pooling groups of 25 members each,
// whose members come from a synthetic dataset of 251 stations.

#include "pooling/PoolingGroup.h"
#include "project/SyntheticDataset.h"
#include "files/AtomicFile.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/PeakFlowsDataset.h"
#include "stations/Station.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <fmt/format.h>
#include "BenchFolder.h"

namespace
{

namespace fs = std::filesystem;

constexpr int kGroups = 10;
constexpr int kMembersPerGroup = 25;
constexpr int kYears = 100;
constexpr std::uint32_t kFirstNumber = 1001;

// A temporary folder with the dataset and the project file, written once and
// removed at exit. The frame state registers the dataset, which the first
// read verifies.
class ProjectSetting
{
public:
    ProjectSetting()
    {
        if (m_folder.Path().empty())
            return;
        SyntheticDatasetOptions options;
        options.stationCount = 1 + kGroups * kMembersPerGroup;
        options.firstNumber = kFirstNumber;
        options.annualMaximumYears = kYears;
        options.potPeakCount = 300;
        CPeakFlowsDataset dataset;
        if (!WriteSyntheticDataset((m_folder.Path() / "dataset").string(), options, &dataset))
            return;
        SetFrameState(&m_frame);
        m_frame.GetPeakFlowsRegistry().AddDataset(dataset);

        m_document = std::make_unique<CDocTarnelQOV>();
        SetProjectDocument(m_document.get());
        m_document->SetPeakFlowsDataset(dataset);
        m_document->SetMethodYear(CDocTarnelQOV::kMethodYear2008);
        auto site = std::make_unique<CStation>();
        if (!site->LoadFile((m_folder.Path() / "dataset" / fmt::format("{}.xml", kFirstNumber)).string(), ""))
            return;
        m_document->SetSiteOfInterest(site.get());
        m_document->AddStation(site, false);
        for (int g = 0; g < kGroups; ++g)
        {
            auto group = std::make_unique<CPoolingGroup>();
            group->SetSubjectStation(m_document->GetSiteOfInterest());
            group->SetName(fmt::format("Group {}", g + 1));
            for (int m = 0; m < kMembersPerGroup; ++m)
            {
                const std::uint32_t number = kFirstNumber + 1 + static_cast<std::uint32_t>(g * kMembersPerGroup + m);
                auto member = std::make_unique<CStation>();
                if (!member->LoadFile((m_folder.Path() / "dataset" / fmt::format("{}.xml", number)).string(), ""))
                    return;
                group->AddStation(member.get());
                m_document->AddStation(member, false);
            }
            m_document->AppendPoolingGroup(group);
        }
        m_file = (m_folder.Path() / "project.txml").string();
        if (!m_document->WriteProjectXml(m_file))
            return;
        // The dataset's verification belongs to the first read of the run.
        // The reader makes the document it fills the open project while it
        // reads, and then puts this one back.
        CDocTarnelQOV first;
        m_ok = first.LoadProjectXml(m_file) == 0 && first.GetPoolingGroupCount() == kGroups;
    }
    ~ProjectSetting()
    {
        SetProjectDocument(nullptr);
        m_document.reset();
        SetFrameState(nullptr);
    }
    bool IsReady() const { return m_ok; }
    CDocTarnelQOV& Document() { return *m_document; }
    const std::string& File() const { return m_file; }
    std::filesystem::path DatasetFolder() const { return m_folder.Path() / "dataset"; }
    std::string OutputFile() const { return (m_folder.Path() / "written.txml").string(); }

private:
    CBenchFolder m_folder;
    CFrameState m_frame;
    std::unique_ptr<CDocTarnelQOV> m_document;
    std::string m_file;
    bool m_ok = false;
};

// The setting, or null after reporting the failure to prepare it.
ProjectSetting* Setting(benchmark::State& state)
{
    static ProjectSetting setting;
    if (setting.IsReady())
        return &setting;
    state.SkipWithError("the project could not be prepared");
    return nullptr;
}

void BM_LoadProjectXml(benchmark::State& state)
{
    ProjectSetting* setting = Setting(state);
    if (setting == nullptr)
        return;
    for (auto _ : state)
    {
        CDocTarnelQOV document;
        benchmark::DoNotOptimize(document.LoadProjectXml(setting->File()));
    }
}
BENCHMARK(BM_LoadProjectXml)->Unit(benchmark::kMillisecond);

// The raw limit beside the read: the bytes of the project file and of every
// file of the dataset folder its stations come from.
void BM_LoadProjectXmlRawLimit(benchmark::State& state)
{
    ProjectSetting* setting = Setting(state);
    if (setting == nullptr)
        return;
    std::vector<std::string> files{setting->File()};
    for (const fs::directory_entry& entry : fs::directory_iterator(setting->DatasetFolder()))
        if (entry.is_regular_file())
            files.push_back(entry.path().string());
    for (auto _ : state)
    {
        std::size_t bytes = 0;
        for (const std::string& file : files)
        {
            std::ifstream in(file, std::ios::binary);
            bytes += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_LoadProjectXmlRawLimit)->Unit(benchmark::kMillisecond);

void BM_WriteProjectXml(benchmark::State& state)
{
    ProjectSetting* setting = Setting(state);
    if (setting == nullptr)
        return;
    const std::string path = setting->OutputFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(setting->Document().WriteProjectXml(path));
}
BENCHMARK(BM_WriteProjectXml)->Unit(benchmark::kMillisecond);

// The raw limits beside the write: the same bytes written plainly, and
// written as every save writes them (a temporary file renamed over the old).
void BM_WriteProjectXmlRawLimit(benchmark::State& state)
{
    ProjectSetting* setting = Setting(state);
    if (setting == nullptr)
        return;
    const std::string path = setting->OutputFile();
    const std::string bytes = setting->Document().BuildProjectXml(0);
    const bool atomic = state.range(0) != 0;
    for (auto _ : state)
    {
        if (atomic)
            benchmark::DoNotOptimize(WriteFileAtomically(path, bytes));
        else
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WriteProjectXmlRawLimit)->ArgName("atomic")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);


// The text alone, without the file.
void BM_BuildProjectXml(benchmark::State& state)
{
    ProjectSetting* setting = Setting(state);
    if (setting == nullptr)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(setting->Document().BuildProjectXml(0));
}
BENCHMARK(BM_BuildProjectXml)->Unit(benchmark::kMillisecond);

// A save after one member station was edited: that station is written in
// full with its new checksum. Last, as it leaves the member edited.
void BM_WriteProjectXmlOneChanged(benchmark::State& state)
{
    ProjectSetting* setting = Setting(state);
    if (setting == nullptr)
        return;
    CStation* member = setting->Document().FindStation(kFirstNumber + 1);
    if (member == nullptr)
    {
        state.SkipWithError("no member station");
        return;
    }
    const std::string path = setting->OutputFile();
    member->SetComment(-1, "Bench", "Edit 0");
    const int slot = member->GetCommentCount() - 1;
    int edit = 0;
    for (auto _ : state)
    {
        member->SetComment(slot, "Bench", fmt::format("Edit {}", ++edit));
        benchmark::DoNotOptimize(setting->Document().WriteProjectXml(path));
    }
}
BENCHMARK(BM_WriteProjectXmlOneChanged)->Unit(benchmark::kMillisecond);

} // namespace
