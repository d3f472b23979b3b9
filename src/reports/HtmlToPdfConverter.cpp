#include "reports/HtmlToPdfConverter.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include <fmt/format.h>

extern char** environ;

namespace
{

constexpr char kPatchedNote[] = "with patched qt";
constexpr std::chrono::milliseconds kVersionTimeLimit{10'000};
constexpr std::size_t kOutputLimit = 64 * 1024;

CHtmlToPdfConverter::Setup& ConverterSetup()
{
    static CHtmlToPdfConverter::Setup setup;
    return setup;
}

bool IsExecutableFile(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The program's environment, with the offscreen platform when there is no
// display to draw on, and without a session's runtime folder the given
// folder as its runtime folder (its toolkit would otherwise make one of its
// own in the system's temporary folder and leave it there).
std::vector<std::string> ChildEnvironment(const std::string& runtimeFolder)
{
    std::vector<std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        variables.emplace_back(*entry);
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && std::getenv("QT_QPA_PLATFORM") == nullptr)
        variables.emplace_back("QT_QPA_PLATFORM=offscreen");
    if (!runtimeFolder.empty() && !IsSet("XDG_RUNTIME_DIR"))
        variables.push_back("XDG_RUNTIME_DIR=" + runtimeFolder);
    return variables;
}

std::vector<char*> PointersOf(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Closes the descriptor when it goes.
class CFileDescriptor
{
public:
    explicit CFileDescriptor(int fd = -1) : m_fd(fd) {}
    ~CFileDescriptor() { Close(); }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int Get() const { return m_fd; }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

}  // namespace

CHtmlToPdfConverter::Setup CHtmlToPdfConverter::SetSetup(Setup setup)
{
    return std::exchange(ConverterSetup(), std::move(setup));
}

CHtmlToPdfConverter::CHtmlToPdfConverter()
    : m_program(ConverterSetup().program.value_or(FindProgram())), m_timeLimit(ConverterSetup().timeLimit)
{
}

CHtmlToPdfConverter::CHtmlToPdfConverter(CExtString program, std::chrono::milliseconds timeLimit)
    : m_program(std::move(program)), m_timeLimit(timeLimit)
{
}

CExtString CHtmlToPdfConverter::FindProgram()
{
    if (IsExecutableFile(kDebianProgram))
        return CExtString(kDebianProgram);
    const char* path = std::getenv("PATH");
    return path != nullptr ? FindOnPath(path) : CExtString();
}

CExtString CHtmlToPdfConverter::FindOnPath(std::string_view folders)
{
    while (!folders.empty())
    {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        // Only absolute folders: the current folder is never searched.
        if (folder.empty() || folder.front() != '/')
            continue;
        const std::string candidate = (std::filesystem::path(folder) / kProgramName).string();
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

bool CHtmlToPdfConverter::IsAvailable() const
{
    return !m_program.empty() && m_program.front() == '/' && IsExecutableFile(m_program);
}

bool CHtmlToPdfConverter::IsPatched()
{
    if (!m_patched)
    {
        const RunResult result = Run({"--version"}, kVersionTimeLimit, {});
        m_patched = result.exitStatus == 0 && result.output.find(kPatchedNote) != std::string::npos;
    }
    return *m_patched;
}

std::vector<std::string> CHtmlToPdfConverter::BuildArguments(bool patched, const Files& files)
{
    std::vector<std::string> arguments = {"-q",
                                          "--page-size",
                                          "A4",
                                          "--orientation",
                                          "Landscape",
                                          "--margin-top",
                                          "2.5cm",
                                          "--margin-bottom",
                                          "1cm",
                                          "--margin-left",
                                          "2cm",
                                          "--margin-right",
                                          "2cm",
                                          // The page reads its images from the temporary folder
                                          // and from nowhere else.
                                          "--disable-local-file-access",
                                          "--allow",
                                          files.folder};
    if (patched)
    {
        const std::vector<std::string> pageSettings = {"--image-quality",
                                                       "95",
                                                       "--enable-smart-shrinking",
                                                       "--enable-internal-links",
                                                       "--header-html",
                                                       files.header,
                                                       "--header-spacing",
                                                       "5",
                                                       "--footer-html",
                                                       files.footer};
        arguments.insert(arguments.end(), pageSettings.begin(), pageSettings.end());
    }
    arguments.push_back(files.page);
    arguments.push_back(files.output);
    return arguments;
}

bool CHtmlToPdfConverter::Convert(const Files& files)
{
    m_error.clear();
    if (!IsAvailable())
    {
        m_error = fmt::format("{} is not an executable program", m_program);
        return false;
    }
    const RunResult result = Run(BuildArguments(IsPatched(), files), m_timeLimit, files.folder);
    if (!result.started)
        m_error = fmt::format("{} could not be started", m_program);
    else if (result.timedOut)
        m_error = fmt::format("{} did not finish within {} ms and was stopped", m_program, m_timeLimit.count());
    else if (result.exitStatus != 0)
        m_error = fmt::format("{} failed (exit status {}): {}", m_program, result.exitStatus, result.output);
    else
    {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(static_cast<const std::string&>(files.output)), error);
        if (error || size == 0)
            m_error = fmt::format("{} wrote no PDF", m_program);
    }
    return m_error.empty();
}

CHtmlToPdfConverter::RunResult CHtmlToPdfConverter::Run(const std::vector<std::string>& arguments,
                                                        std::chrono::milliseconds timeLimit,
                                                        const std::string& runtimeFolder) const
{
    RunResult result;
    int pipeEnds[2] = {-1, -1};
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return result;
    CFileDescriptor readEnd(pipeEnds[0]);
    CFileDescriptor writeEnd(pipeEnds[1]);

    std::vector<std::string> argv = {m_program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = ChildEnvironment(runtimeFolder);
    std::vector<char*> argvPointers = PointersOf(argv);
    std::vector<char*> environmentPointers = PointersOf(environment);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDERR_FILENO);
    // Its own process group, so that a program that runs too long goes with
    // everything it started; default signal handling and no blocked signals.
    sigset_t noSignals;
    sigset_t defaultSignals;
    sigemptyset(&noSignals);
    sigemptyset(&defaultSignals);
    sigaddset(&defaultSignals, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &defaultSignals);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = -1;
    const int spawned =
        ::posix_spawn(&child, m_program.c_str(), &actions, &attributes, argvPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    writeEnd.Close();
    if (spawned != 0)
        return result;
    result.started = true;

    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    bool readOpen = true;
    bool reaped = false;
    int status = 0;
    for (;;)
    {
        const pid_t waited = ::waitpid(child, &status, WNOHANG);
        reaped = waited == child;
        if (reaped || (waited < 0 && errno != EINTR))
            break;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
        {
            ::kill(-child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
            {
            }
            result.timedOut = true;
            return result;
        }
        const int wait = static_cast<int>(
            std::min<std::chrono::milliseconds::rep>(
                50, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1));
        if (readOpen)
        {
            pollfd watched{readEnd.Get(), POLLIN, 0};
            if (::poll(&watched, 1, wait) > 0)
            {
                char buffer[4096];
                const ssize_t got = ::read(readEnd.Get(), buffer, sizeof buffer);
                if (got > 0 && result.output.size() < kOutputLimit)
                    result.output.append(buffer, static_cast<std::size_t>(got));
                else if (got == 0)
                    readOpen = false;
            }
        }
        else
            ::usleep(static_cast<useconds_t>(wait) * 1000);
    }
    // What the program wrote last.
    if (readOpen)
    {
        ::fcntl(readEnd.Get(), F_SETFL, O_NONBLOCK);
        char buffer[4096];
        ssize_t got = 0;
        while (result.output.size() < kOutputLimit && (got = ::read(readEnd.Get(), buffer, sizeof buffer)) > 0)
            result.output.append(buffer, static_cast<std::size_t>(got));
    }
    if (reaped && WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    return result;
}
