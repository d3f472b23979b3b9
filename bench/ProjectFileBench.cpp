// Reading and writing a project file with a site of interest (100 years of
// annual maxima and POT peaks) and 10 pooling groups of 25 members each,
// whose members come from a synthetic dataset of 251 stations.

#include "pooling/PoolingGroup.h"
#include "project/SyntheticDataset.h"
#include "files/AtomicFile.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/PeakFlowsDataset.h"
#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"
#include "stations/Station.h"
#include "stations/XmlCharacters.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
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

// The project's file with its groups repeated to 1,000 groups (about as
// large as a real project of 1,000 groups), written once beside it.
std::string LargeProjectFile(const ProjectSetting& setting)
{
    static const std::string path = [&setting] {
        std::ifstream in(setting.File(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t start = text.find("<PoolingGroup ");
        const std::size_t end = text.find("</PoolingGroups>");
        if (start == std::string::npos || end == std::string::npos)
            return std::string();
        std::string large = text.substr(0, start);
        for (int copy = 0; copy < 1000 / kGroups; ++copy)
            large.append(text, start, end - start);
        large.append(text, end);
        const std::string file = (fs::path(setting.File()).parent_path() / "large.txml").string();
        std::ofstream(file, std::ios::binary) << large;
        return file;
    }();
    return path;
}

// XML files an Open reads read and parsed: the dataset's station files
// (files:0, small) or a project file of 1,000 groups (files:1); read
// (inPlace:0) as the readers did before, into a string cleared first and
// parsed from a copy, or (inPlace:1) as they do now (LoadXmlFileAsXmlText),
// into a block not cleared and parsed in place. "pageFaults" counts the
// faults of fresh memory per pass.
void BM_ReadXmlFiles(benchmark::State& state)
{
    ProjectSetting* setting = Setting(state);
    if (setting == nullptr)
        return;
    std::vector<std::string> files;
    if (state.range(0) != 0)
        files.push_back(LargeProjectFile(*setting));
    else
        for (const fs::directory_entry& entry : fs::directory_iterator(setting->DatasetFolder()))
            if (entry.is_regular_file() && entry.path().extension() == ".xml")
                files.push_back(entry.path().string());
    const bool inPlace = state.range(1) != 0;
    constexpr unsigned kOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_declaration;
    std::size_t bytes = 0;
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    for (auto _ : state)
    {
        bytes = 0;
        for (const std::string& file : files)
        {
            pugi::xml_document document;
            bool parsed = false;
            if (inPlace)
            {
                parsed = LoadXmlFileAsXmlText(document, file, FileSizeLimits::kProject, kOptions);
            }
            else
            {
                std::string text;
                CReadOnlyFile read(file, FileSizeLimits::kProject);
                parsed = read.IsOpen() && read.ReadRest(text);
                if (std::optional<std::string> cleaned = CleanXmlCharacterReferences(text))
                    text = std::move(*cleaned);
                parsed = parsed && document.load_buffer(text.data(), text.size(), kOptions, pugi::encoding_auto);
                if (parsed)
                    CleanXmlTree(document);
            }
            if (!parsed)
            {
                state.SkipWithError("a file was not parsed");
                return;
            }
            bytes += static_cast<std::size_t>(fs::file_size(file));
            benchmark::DoNotOptimize(document.first_child());
        }
    }
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["pageFaults"] =
        static_cast<double>(after.ru_minflt - before.ru_minflt) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReadXmlFiles)
    ->ArgNames({"files", "inPlace"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// A save: the text (BM_BuildProjectXml) and the atomic write with its two
// flushes (BM_WriteProjectXmlRawLimit/atomic:1). Compare builds by the CPU
// column, run interleaved: the wall time is mostly the flushes' wait for the
// disk, which varies from run to run by more than the text costs (on a busy
// machine the CPU time of one build also varies by a third between runs).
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
