// Opening a project with many pooling groups in the main window: the sample
// project's group copied under shuffled names, read from a file and shown in
// the tree bar. Time and memory should grow no faster than the number of
// groups (1,000 groups of 20 members: within 2 s and 1 GB). Also the Open
// Project command's road with the sample project open: the file chosen is
// read in place of the open project.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <QCoreApplication>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include "project/DocTarnelQOV.h"
#include "project/SettingsStore.h"
#include "shell/FrmTarnelQOV.h"
#include "shell/TarnelQOVApp.h"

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

// The sample project with its one group repeated groupCount times, named
// "Group 0001" ... in a shuffled order.
std::string ManyGroupsProject(int groupCount)
{
    const std::string sample = ReadText(kSamples / "project" / "sample.txml");
    const std::size_t start = sample.find("\t\t<PoolingGroup ");
    const std::size_t end = sample.find("</PoolingGroup>", start) + std::string("</PoolingGroup>\n").size();
    const std::string group = sample.substr(start, end - start);
    const std::string sampleName = "name=\"Sample group\"";
    std::vector<int> order(static_cast<std::size_t>(groupCount));
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), std::mt19937(20260315));
    std::string groups;
    groups.reserve(group.size() * order.size());
    for (const int number : order)
    {
        std::string copy = group;
        copy.replace(copy.find(sampleName), sampleName.size(), fmt::format("name=\"Group {:04}\"", number));
        groups += copy;
    }
    return sample.substr(0, start) + groups + sample.substr(end);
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

private:
    fs::path m_home;
    CTarnelQOVApp m_app;
    bool m_started = false;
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

// "cpuMs" and "pageFaults" (faults of memory touched afresh) are those of
// the Open alone. Run with --benchmark_repetitions=3: the first repetition
// is the process's first Open, the others re-open after a close. Whether a
// re-open finds the closed project's memory again is the C library's
// choice: glibc returns the top of its heap to the system once more than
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
        rusage start{};
        ::getrusage(RUSAGE_SELF, &start);
        const double cpuBefore = ProcessCpuMs();
        program.Frame().OpenProject(path);
        cpuMs += ProcessCpuMs() - cpuBefore;
        rusage end{};
        ::getrusage(RUSAGE_SELF, &end);
        faults += end.ru_minflt - start.ru_minflt;
        CDocTarnelQOV* project = program.Frame().GetProject();
        if (project == nullptr || project->GetPoolingGroupCount() != groups)
        {
            state.SkipWithError("the project did not open with its groups");
            break;
        }
        state.PauseTiming();
        program.Frame().CloseProject();
        state.ResumeTiming();
    }
    const double opens = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpuMs"] = cpuMs / opens;
    state.counters["pageFaults"] = static_cast<double>(faults) / opens;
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

// The plain File > Save of a project of many groups (saved to its own file):
// firstAfterOpen:1 the first save after the project was opened (every
// station's checksum is then worked out once), :0 a save after a save.
// "cpuMs" is the process's CPU time of a save, "pageFaults" the faults of
// memory touched afresh. The wall time is mostly the two flushes' wait for
// the disk: compare builds by cpuMs, run interleaved.
// Where a build's save costs more CPU than another's with the same
// instructions (callgrind, --toggle-collect='CDocTarnelQOV::SaveProject*':
// the checksums' share, CStationChecksums::Agree, is the same), look at
// pageFaults: a save builds its text and tree (about 1 MB for 50 groups)
// and frees them, and glibc gives the top of its heap back to the system
// after each save when it is larger than the trim threshold (see the
// comment on BM_OpenProjectWithGroups), so that the next save faults that
// memory in again: about 230 faults and 5 ms a save on one build, 5 on
// another, by the layout of blocks made earlier. With fixed thresholds
// (GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=67108864)
// neither faults and their CPU is equal.
void BM_SaveProjectWithGroups(benchmark::State& state)
{
    BenchProgram& program = Program();
    if (!program.Started())
    {
        state.SkipWithError("the program did not start");
        return;
    }
    const int groups = static_cast<int>(state.range(0));
    const bool firstAfterOpen = state.range(1) != 0;
    const std::string path = program.File(fmt::format("save-{}.txml", groups));
    std::ofstream(path, std::ios::binary) << ManyGroupsProject(groups);
    program.Frame().CloseProject();
    program.Frame().OpenProject(path);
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
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        const double cpuBefore = ProcessCpuMs();
        if (!project->SaveProject(""))
        {
            state.SkipWithError("the project was not saved");
            break;
        }
        cpuMs += ProcessCpuMs() - cpuBefore;
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        faults += after.ru_minflt - before.ru_minflt;
    }
    program.Frame().CloseProject();
    const double saves = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpuMs"] = cpuMs / saves;
    state.counters["pageFaults"] = static_cast<double>(faults) / saves;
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
