// Opening a project with many pooling groups in the main window: the sample
// project's group copied under shuffled names, read from a file and shown in
// the tree bar. Time and memory should grow no faster than the number of
// groups (1,000 groups of 20 members: within 2 s and 1 GB). Also the Open
// Project command's road with the sample project open: the file chosen is
// read in place of the open project. The File > Save of a project of many
// groups of distinct stations.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <QCoreApplication>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "project/DocTarnelQOV.h"
#include "project/PeakFlowsDataset.h"
#include "project/PeakFlowsRegistry.h"
#include "project/SettingsStore.h"
#include "project/SyntheticDataset.h"
#include "shell/FrmTarnelQOV.h"
#include "shell/TarnelQOVApp.h"

extern char** environ;

namespace
{
namespace fs = std::filesystem;

const fs::path kSamples = fs::path(TARNEL_SOURCE_DIR) / "samples";

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample project's "PoolingGroup" element and the text before and after it.
struct SampleParts
{
    std::string before;
    std::string group;
    std::string after;
};

SampleParts SplitSample()
{
    const std::string sample = ReadText(kSamples / "project" / "sample.txml");
    const std::size_t start = sample.find("\t\t<PoolingGroup ");
    const std::size_t end = sample.find("</PoolingGroup>", start) + std::string("</PoolingGroup>\n").size();
    return {sample.substr(0, start), sample.substr(start, end - start), sample.substr(end)};
}

// The sample project with its one group repeated groupCount times, named
// "Group 0001" ... in a shuffled order. Group number k's text comes from
// groupText(k, the sample group's text).
template <typename GroupText>
std::string ManyGroupsProject(const SampleParts& parts, int groupCount, GroupText groupText)
{
    const std::string sampleName = "name=\"Sample group\"";
    std::vector<int> order(static_cast<std::size_t>(groupCount));
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), std::mt19937(20260315));
    std::string groups;
    groups.reserve(parts.group.size() * order.size());
    for (const int number : order)
    {
        std::string copy = groupText(number, parts.group);
        copy.replace(copy.find(sampleName), sampleName.size(), fmt::format("name=\"Group {:04}\"", number));
        groups += copy;
    }
    return parts.before + groups + parts.after;
}

std::string ManyGroupsProject(int groupCount)
{
    return ManyGroupsProject(SplitSample(), groupCount, [](int, const std::string& group) { return group; });
}

// A dataset of its own for the project of distinct stations: kPoolSize
// synthetic stations numbered from kPoolFirst, under the name
// kPoolDatasetName. Group k (from 1) takes the sample group's stations
// 90002-90040 (members, rejected stations and donors) as the pool's
// stations 4k - 4 ... 4k + 34 (modulo the pool), the site 90001 staying
// the project's own: neighbouring groups share stations, as the groups of
// neighbouring sites do, and 50 groups name about 200 distinct stations,
// eight times as many as one group (24) repeated.
constexpr int kPoolSize = 200;
constexpr std::uint32_t kPoolFirst = 91001;
constexpr char kPoolDatasetName[] = "Bench Peak Flows";

std::string DistinctStationsProject(int groupCount)
{
    SampleParts parts = SplitSample();
    const std::string sampleDataset = "peakFlowsDataset=\"Synthetic Peak Flows\"";
    parts.before.replace(parts.before.find(sampleDataset), sampleDataset.size(),
                         fmt::format("peakFlowsDataset=\"{}\"", kPoolDatasetName));
    const std::regex datasetNumber("\"900([0-9][0-9])\"");
    return ManyGroupsProject(parts, groupCount, [&](int k, const std::string& group) {
        std::string renumbered;
        auto last = group.cbegin();
        for (std::sregex_iterator it(group.begin(), group.end(), datasetNumber), end; it != end; ++it)
        {
            const int sample = std::stoi((*it)[1].str());
            renumbered.append(last, (*it)[0].first);
            renumbered += sample == 1 ? std::string((*it)[0].str())
                                      : fmt::format("\"{}\"", kPoolFirst + (4 * (k - 1) + sample - 2) % kPoolSize);
            last = (*it)[0].second;
        }
        renumbered.append(last, group.cend());
        return renumbered;
    });
}

// The program started once on a temporary settings folder with the sample
// dataset as its default.
class BenchProgram
{
public:
    BenchProgram()
    {
        char pattern[] = "/tmp/tarnel-bench-XXXXXX";
        m_home = ::mkdtemp(pattern);
        ::setenv("XDG_DATA_HOME", m_home.c_str(), 1);
        const fs::path settings = m_home / "Brenmoor" / "TARNEL";
        fs::create_directories(settings);
        CSettingsStore store((settings / "TARNEL 5.ini").string());
        store.WriteString("Peak Flows Registry", "Default", (kSamples / "dataset").string());
        store.WriteInt("Main Options", "HideWelcomeScreen", 1);
        m_started = m_app.InitInstance(std::vector<std::string>{});
        if (m_started)
            m_app.GetFrame()->CloseProject();
    }
    ~BenchProgram()
    {
        m_app.ExitInstance();
        std::error_code error;
        fs::remove_all(m_home, error);
    }
    bool Started() const { return m_started; }
    CFrmTarnelQOV& Frame() { return *m_app.GetFrame(); }
    CTarnelQOVApp& App() { return m_app; }
    std::string File(const std::string& name) const { return (m_home / name).string(); }

    // Writes and registers the dataset of DistinctStationsProject (once).
    bool RegisterPoolDataset()
    {
        if (m_poolRegistered)
            return true;
        const std::string folder = File("pool-dataset");
        SyntheticDatasetOptions options;
        options.stationCount = kPoolSize;
        options.firstNumber = kPoolFirst;
        options.potPeakCount = 80;
        options.seed = 20261217;
        options.centroidsInGreatBritain = true;
        options.seasonalFloods = true;
        if (!WriteSyntheticDataset(folder, options, nullptr))
            return false;
        // Named apart from the sample dataset, which stays registered.
        const fs::path manifestPath = fs::path(folder) / "manifest.xml";
        std::string manifest = ReadText(manifestPath);
        const std::string name = "name=\"Synthetic Peak Flows\"";
        const std::size_t at = manifest.find(name);
        if (at == std::string::npos)
            return false;
        manifest.replace(at, name.size(), fmt::format("name=\"{}\"", kPoolDatasetName));
        std::ofstream(manifestPath, std::ios::binary | std::ios::trunc) << manifest;
        CPeakFlowsDataset dataset;
        dataset.SetFolder(CExtString(folder));
        if (!dataset.ReadManifest())
            return false;
        Frame().GetPeakFlowsRegistry().AddDataset(dataset);
        m_poolRegistered = true;
        return true;
    }

private:
    fs::path m_home;
    CTarnelQOVApp m_app;
    bool m_started = false;
    bool m_poolRegistered = false;
};

// Made at the first use and ended with the application object (the
// program's windows cannot outlive it).
BenchProgram& Program()
{
    static std::unique_ptr<BenchProgram> program;
    if (!program)
    {
        program = std::make_unique<BenchProgram>();
        qAddPostRoutine([] { program.reset(); });
    }
    return *program;
}

// The CPU time of all the process's threads so far, in milliseconds.
double ProcessCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

long PeakResidentKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long MinorFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults of one command in a fresh process. How many faults a command
// takes depends on the blocks the C library holds free when it starts, so
// on everything the process did before (glibc gives the top of its heap
// back to the system, or keeps it, by the layout of earlier blocks; see the
// comment on BM_OpenProjectWithGroups). This benchmark program runs one
// case again in a process of its own, started with kFreshFaultsVariable
// naming a file: that process writes the faults of the case's first
// measured command there and stops. Its figure depends only on the build.
constexpr char kFreshFaultsVariable[] = "TARNEL_BENCH_FRESH_FAULTS";

// Whether this process is the fresh one, measuring for a parent.
bool MeasuresForParent()
{
    return std::getenv(kFreshFaultsVariable) != nullptr;
}

// In the fresh process: hands the figure over and ends the case.
void TellParent(benchmark::State& state, long faults)
{
    std::ofstream(std::getenv(kFreshFaultsVariable), std::ios::trunc) << faults << '\n';
    state.SkipWithError("measured for the parent process");
}

// Runs the cases the filter names in a fresh process of this program and
// gives the faults it wrote; -1 when it did not.
double FaultsInFreshProcess(const std::string& filter)
{
    char pattern[] = "/tmp/tarnel-bench-faults-XXXXXX";
    const int file = ::mkstemp(pattern);
    if (file < 0)
        return -1.0;
    ::close(file);
    const std::string variable = fmt::format("{}={}", kFreshFaultsVariable, pattern);
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.push_back(*entry);
    environment.push_back(const_cast<char*>(variable.c_str()));
    environment.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filterArgument = "--benchmark_filter=" + filter;
    char* arguments[] = {program.data(), filterArgument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    double faults = -1.0;
    if (::posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data()) == 0)
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        std::ifstream in(pattern);
        long read = -1;
        if (in >> read)
            faults = static_cast<double>(read);
    }
    ::posix_spawn_file_actions_destroy(&actions);
    ::unlink(pattern);
    return faults;
}

// "cpuMs" is the CPU time of the Open alone. Run with
// --benchmark_repetitions=3: the first repetition is the process's first
// Open, the others re-open after a close. "pageFaults" (faults of memory
// touched afresh) are those of the first Open in a fresh process (see
// FaultsInFreshProcess), the same in every repetition and whatever ran
// before. The faults of the Open in this process ("reopenFaults"; in the
// first repetition those of the process's first Open) depend on what ran
// before: whether a re-open finds the closed project's memory again is
// the C library's choice. glibc returns the top of its heap to the system once more than
// its trim threshold lies free there (128 KB at start, raised to twice
// the largest block it had given with mmap and taken back), and gives a
// block above its mmap threshold a mapping of its own, unmapped at its
// free. Which frees end at the top depends on the order of every block
// made before, so a build can lose that reuse by a change elsewhere: a
// re-open then faults in the text's room afresh (about 925 faults, 4 MB,
// for 1,000 groups, where another build had none). Fixed thresholds show
// it: GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=67108864
// gives re-opens without a fault on either build.
void BM_OpenProjectWithGroups(benchmark::State& state)
{
    BenchProgram& program = Program();
    if (!program.Started())
    {
        state.SkipWithError("the program did not start");
        return;
    }
    const int groups = static_cast<int>(state.range(0));
    const std::string path = program.File(fmt::format("groups-{}.txml", groups));
    std::ofstream(path, std::ios::binary) << ManyGroupsProject(groups);
    const long before = PeakResidentKiB();
    long faults = 0;
    double cpuMs = 0.0;
    for (auto _ : state)
    {
        const long faultsBefore = MinorFaults();
        const double cpuBefore = ProcessCpuMs();
        program.Frame().OpenProject(path);
        cpuMs += ProcessCpuMs() - cpuBefore;
        faults += MinorFaults() - faultsBefore;
        CDocTarnelQOV* project = program.Frame().GetProject();
        if (project == nullptr || project->GetPoolingGroupCount() != groups)
        {
            state.SkipWithError("the project did not open with its groups");
            break;
        }
        if (MeasuresForParent())
        {
            TellParent(state, faults);
            break;
        }
        state.PauseTiming();
        program.Frame().CloseProject();
        state.ResumeTiming();
    }
    if (MeasuresForParent())
        return;
    const double opens = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpuMs"] = cpuMs / opens;
    state.counters["pageFaults"] = FaultsInFreshProcess(fmt::format("^BM_OpenProjectWithGroups/{}/", groups));
    state.counters["reopenFaults"] = static_cast<double>(faults) / opens;
    state.counters["groups"] = groups;
    state.counters["peakMiB"] = static_cast<double>(PeakResidentKiB()) / 1024.0;
    state.counters["peakGrowthMiB"] = static_cast<double>(PeakResidentKiB() - before) / 1024.0;
    state.SetComplexityN(groups);
}
BENCHMARK(BM_OpenProjectWithGroups)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The save that is measured, named apart from any other save so that a
// profiler can count it alone: callgrind --toggle-collect='*MeasuredSave*'.
[[gnu::noinline]] bool MeasuredSave(CDocTarnelQOV& project)
{
    return project.SaveProject("");
}

// The plain File > Save of a project of 50 groups of distinct stations
// (DistinctStationsProject), saved to its own file: firstAfterOpen:1 the
// first save after the project was opened (every station's checksum is
// then worked out once), :0 a save after a save.
// "cpuMs" is the process's CPU time of a save; the wall time is mostly the
// two flushes' wait for the disk: compare builds by cpuMs, run
// interleaved, or by instructions (callgrind, see MeasuredSave; with
// TARNEL_BENCH_FRESH_FAULTS=/dev/null the case stops after one save).
// "pageFaults" are the faults of memory touched afresh by the first such
// save in a fresh process (see FaultsInFreshProcess). A save builds its
// text and tree (about 1 MB for 50 groups) and frees them; whether glibc
// then gives the top of its heap back to the system, so that the next save
// faults that memory in again (about 230 faults, 0.5 ms), depends on the
// layout of the blocks made earlier in the process (see the comment on
// BM_OpenProjectWithGroups), so a figure taken within this process after
// other cases would depend on them.
void BM_SaveProjectWithGroups(benchmark::State& state)
{
    BenchProgram& program = Program();
    if (!program.Started())
    {
        state.SkipWithError("the program did not start");
        return;
    }
    if (!program.RegisterPoolDataset())
    {
        state.SkipWithError("the dataset of distinct stations was not written");
        return;
    }
    const int groups = static_cast<int>(state.range(0));
    const bool firstAfterOpen = state.range(1) != 0;
    const std::string path = program.File(fmt::format("save-{}.txml", groups));
    std::ofstream(path, std::ios::binary) << DistinctStationsProject(groups);
    program.Frame().CloseProject();
    program.Frame().OpenProject(path);
    CDocTarnelQOV* opened = program.Frame().GetProject();
    // A save after a save: the first save after the open is not measured.
    if (!firstAfterOpen && (opened == nullptr || !opened->SaveProject("")))
    {
        state.SkipWithError("the project was not opened and saved");
        return;
    }
    double cpuMs = 0.0;
    long faults = 0;
    for (auto _ : state)
    {
        if (firstAfterOpen)
        {
            state.PauseTiming();
            program.Frame().CloseProject();
            program.Frame().OpenProject(path);
            state.ResumeTiming();
        }
        CDocTarnelQOV* project = program.Frame().GetProject();
        if (project == nullptr || project->GetPoolingGroupCount() != groups)
        {
            state.SkipWithError("the project did not open with its groups");
            break;
        }
        const long faultsBefore = MinorFaults();
        const double cpuBefore = ProcessCpuMs();
        if (!MeasuredSave(*project))
        {
            state.SkipWithError("the project was not saved");
            break;
        }
        cpuMs += ProcessCpuMs() - cpuBefore;
        faults += MinorFaults() - faultsBefore;
        if (MeasuresForParent())
        {
            TellParent(state, faults);
            break;
        }
    }
    program.Frame().CloseProject();
    if (MeasuresForParent())
        return;
    const double saves = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpuMs"] = cpuMs / saves;
    state.counters["pageFaults"] = FaultsInFreshProcess(
        fmt::format("^BM_SaveProjectWithGroups/groups:{}/firstAfterOpen:{}/", groups, firstAfterOpen ? 1 : 0));
}
BENCHMARK(BM_SaveProjectWithGroups)
    ->ArgNames({"groups", "firstAfterOpen"})
    ->Args({50, 1})
    ->Args({50, 0})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// The sample project is open (unmodified) when the Open Project command's
// road opens the project of many groups in its place. The first Open of
// the process (run the case alone for it: it finds no memory freed by an
// earlier one) is also counted on its own: "firstCpuMs", and "peakMiB".
// Its peak is above that of the road that closed the open project first
// and then read the file (about 105 against 92 MB for 1,000 groups, in
// every round; CPU about 1.04 times with 14 % fewer instructions): both
// projects are held until the new one is read whole. That is the price of
// keeping the open project when the file cannot be read.
void BM_OpenProjectInPlaceOfOpenProject(benchmark::State& state)
{
    BenchProgram& program = Program();
    if (!program.Started())
    {
        state.SkipWithError("the program did not start");
        return;
    }
    const int groups = static_cast<int>(state.range(0));
    const std::string path = program.File(fmt::format("groups-{}.txml", groups));
    std::ofstream(path, std::ios::binary) << ManyGroupsProject(groups);
    const std::string sample = (kSamples / "project" / "sample.txml").string();
    const long before = PeakResidentKiB();
    double firstCpuMs = -1.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        program.Frame().CloseProject();
        program.Frame().OpenProject(sample);
        state.ResumeTiming();
        const double cpuBefore = ProcessCpuMs();
        program.Frame().OpenProjectInstead(path);
        if (firstCpuMs < 0.0)
            firstCpuMs = ProcessCpuMs() - cpuBefore;
        CDocTarnelQOV* project = program.Frame().GetProject();
        if (project == nullptr || project->GetPoolingGroupCount() != groups)
        {
            state.SkipWithError("the project did not open with its groups");
            break;
        }
    }
    // The loop's timing has ended.
    program.Frame().CloseProject();
    state.counters["firstCpuMs"] = firstCpuMs;
    state.counters["groups"] = groups;
    state.counters["peakMiB"] = static_cast<double>(PeakResidentKiB()) / 1024.0;
    state.counters["peakGrowthMiB"] = static_cast<double>(PeakResidentKiB() - before) / 1024.0;
}
BENCHMARK(BM_OpenProjectInPlaceOfOpenProject)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond);

// For comparison, on the same build: the road that checked the file by a
// parse of its own, closed the open project and then read the file.
void BM_OpenProjectCheckedClosedThenRead(benchmark::State& state)
{
    BenchProgram& program = Program();
    if (!program.Started())
    {
        state.SkipWithError("the program did not start");
        return;
    }
    const int groups = static_cast<int>(state.range(0));
    const std::string path = program.File(fmt::format("groups-{}.txml", groups));
    std::ofstream(path, std::ios::binary) << ManyGroupsProject(groups);
    const std::string sample = (kSamples / "project" / "sample.txml").string();
    for (auto _ : state)
    {
        state.PauseTiming();
        program.Frame().CloseProject();
        program.Frame().OpenProject(sample);
        state.ResumeTiming();
        std::string problem;
        if (!CDocTarnelQOV::CheckProjectFile(path, problem))
        {
            state.SkipWithError("the project did not pass its check");
            break;
        }
        program.Frame().CloseProject();
        program.Frame().OpenProject(path);
        CDocTarnelQOV* project = program.Frame().GetProject();
        if (project == nullptr || project->GetPoolingGroupCount() != groups)
        {
            state.SkipWithError("the project did not open with its groups");
            break;
        }
    }
    // The loop's timing has ended.
    program.Frame().CloseProject();
}
BENCHMARK(BM_OpenProjectCheckedClosedThenRead)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
