// Start-up of the built program to an idle main window with no project,
// measured from outside as a user starts it: the wall time from the start to
// the last moment the process ran before it fell idle (no thread ran for
// 300 ms after the log was opened), its CPU time and peak resident memory up
// to then, its threads, and how many OpenGL driver files it has mapped
// (libLLVM, *_dri.so, libGLX_mesa: none is wanted, no command of an empty
// main window draws with OpenGL). Goal: within 1.2x of the build before the
// map page (about 0.22 s, 0.15 s CPU, 50 MB) and no driver file; the CPU
// time (BM_StartupToIdleMainWindowCpu) at or below the build before the
// thread pool's threads were started at start-up.
//
// The program runs on the platform of the benchmark's environment: offscreen
// unless QT_QPA_PLATFORM names another (the offscreen platform loads OpenGL
// through the X server named by DISPLAY, if any), e.g.
//   QT_QPA_PLATFORM=xcb DISPLAY=:1 tarnel_bench_shell --benchmark_filter=Startup
// TARNEL_BENCH_PROGRAM names another build's program to compare side by side.

#include <benchmark/benchmark.h>

#include "../ProcStatus.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kSamples = fs::path(TARNEL_SOURCE_DIR) / "samples";
// No thread ran for so long: the program waits for its user.
constexpr auto kQuiet = std::chrono::milliseconds(300);
constexpr auto kPollEvery = std::chrono::milliseconds(2);
constexpr auto kGiveUpAfter = std::chrono::seconds(60);

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A settings folder of its own, as scripts/run.sh prepares one: the sample
// dataset as the default and no start-up screen.
class StartupHome
{
public:
    StartupHome()
    {
        char pattern[] = "/tmp/tarnel-startup-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
            m_home = made;
        const fs::path settings = Settings();
        fs::create_directories(settings);
        std::ofstream(settings / "TARNEL 5.ini") << "[Peak Flows Registry]\nDefault=" << (kSamples / "dataset").string()
                                                 << "\n[Main Options]\nHideWelcomeScreen=1\n";
    }
    ~StartupHome()
    {
        std::error_code error;
        fs::remove_all(m_home, error);
    }
    const fs::path& Path() const { return m_home; }
    fs::path Settings() const { return m_home / "Brenmoor" / "TARNEL"; }
    fs::path Log() const { return Settings() / "logs" / "tarnel_log.txt"; }

private:
    fs::path m_home;
};

// The nanoseconds every live thread of the process has run.
std::uint64_t ThreadsRunTime(pid_t pid)
{
    std::uint64_t total = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", error))
    {
        std::ifstream in(task.path() / "schedstat");
        std::uint64_t ran = 0;
        if (in >> ran)
            total += ran;
    }
    return total;
}

// User and system CPU seconds of the whole process, ended threads included.
double CpuSeconds(pid_t pid)
{
    const std::string stat = ReadText(fs::path("/proc") / std::to_string(pid) / "stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Fields 3 .. 13, then utime (14) and stime (15).
    for (int i = 3; i <= 13; ++i)
        fields >> field;
    double user = 0;
    double system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The process's status file.
std::string StatusPath(pid_t pid)
{
    return (fs::path("/proc") / std::to_string(pid) / "status").string();
}

// The OpenGL driver files the process has mapped.
double GlDriverFiles(pid_t pid)
{
    std::ifstream in(fs::path("/proc") / std::to_string(pid) / "maps");
    std::set<std::string> files;
    for (std::string line; std::getline(in, line);)
    {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        const std::string name = fs::path(path).filename().string();
        if (name.rfind("libLLVM", 0) == 0 || name.find("_dri.so") != std::string::npos ||
            name.rfind("libGLX_mesa", 0) == 0)
            files.insert(path);
    }
    return static_cast<double>(files.size());
}

struct StartupFigures
{
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
    double threads = 0;
    double glDriverFiles = 0;
};

// Starts the program with no project and waits for it to fall idle; the
// figures at that moment, or the error.
bool MeasureStartup(const std::string& program, const StartupHome& home, StartupFigures& figures, std::string& error)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        if (std::string(*variable).rfind("XDG_DATA_HOME=", 0) != 0)
            environment.emplace_back(*variable);
    environment.push_back("XDG_DATA_HOME=" + home.Path().string());
    std::vector<char*> environmentPointers;
    for (std::string& variable : environment)
        environmentPointers.push_back(variable.data());
    environmentPointers.push_back(nullptr);
    std::string programArgument = program;
    char* arguments[] = {programArgument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environmentPointers.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        error = "cannot start " + program;
        return false;
    }

    bool logged = false;
    bool idle = false;
    std::uint64_t ran = 0;
    Clock::time_point lastRun = start;
    while (Clock::now() - start < kGiveUpAfter)
    {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
        {
            error = "the program ended during start-up";
            return false;
        }
        const std::uint64_t now = ThreadsRunTime(pid);
        if (now != ran)
        {
            ran = now;
            lastRun = Clock::now();
        }
        if (!logged)
            logged = ReadText(home.Log()).find("Logging initialised") != std::string::npos;
        if (logged && Clock::now() - lastRun >= kQuiet)
        {
            idle = true;
            break;
        }
        std::this_thread::sleep_for(kPollEvery);
    }
    if (idle)
    {
        figures.wallSeconds = std::chrono::duration<double>(lastRun - start).count();
        figures.cpuSeconds = CpuSeconds(pid);
        figures.peakMiB = ProcStatusValue(StatusPath(pid), "VmHWM") / 1024.0;
        figures.threads = ProcStatusValue(StatusPath(pid), "Threads");
        figures.glDriverFiles = GlDriverFiles(pid);
    }
    else
        error = "the program did not fall idle within a minute";
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    return idle;
}

// The start-ups to idle, each timed by the figure chosen: its wall time or
// its CPU time.
void MeasureStartups(benchmark::State& state, double StartupFigures::*timed)
{
    const char* other = std::getenv("TARNEL_BENCH_PROGRAM");
    const std::string program = other && *other ? other : TARNEL_PROGRAM;
    StartupHome home;
    StartupFigures figures;
    std::string error;
    // One start before the timed ones: the log folder exists and the files
    // are in the page cache, as for a user's every start but the first.
    if (!MeasureStartup(program, home, figures, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    StartupFigures total;
    for (auto _ : state)
    {
        if (!MeasureStartup(program, home, figures, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(figures.*timed);
        total.wallSeconds += figures.wallSeconds;
        total.cpuSeconds += figures.cpuSeconds;
        total.peakMiB += figures.peakMiB;
        total.threads += figures.threads;
        total.glDriverFiles = std::max(total.glDriverFiles, figures.glDriverFiles);
    }
    const auto average = benchmark::Counter::kAvgIterations;
    state.counters["wall_s"] = benchmark::Counter(total.wallSeconds, average);
    state.counters["cpu_s"] = benchmark::Counter(total.cpuSeconds, average);
    state.counters["peak_MiB"] = benchmark::Counter(total.peakMiB, average);
    state.counters["threads"] = benchmark::Counter(total.threads, average);
    state.counters["gl_driver_files"] = total.glDriverFiles;
}

void BM_StartupToIdleMainWindow(benchmark::State& state)
{
    MeasureStartups(state, &StartupFigures::wallSeconds);
}
BENCHMARK(BM_StartupToIdleMainWindow)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same start-ups timed by the CPU time of the whole process up to idle
// (every thread, ended ones too): the cost of start-up to the machine, which
// threads started and waited for add to without adding to the wall time.
void BM_StartupToIdleMainWindowCpu(benchmark::State& state)
{
    MeasureStartups(state, &StartupFigures::cpuSeconds);
}
BENCHMARK(BM_StartupToIdleMainWindowCpu)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
