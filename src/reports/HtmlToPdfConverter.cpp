/*
 * Turns the report's HTML page into a PDF by running an external converter program as a child
 * process. The program is the setup's, a fixed path, or the first executable of that name in an
 * absolute PATH folder. IsPatched asks it through --version, once per program file, whether it
 * draws the header and footer pages itself. If so, Convert runs it once and then checks the output
 * and writes it unencrypted. If not, ConvertWithOverlay runs the report page and the two band
 * pages in three threads at once and lays the bands over every page; Run spawns each child in its
 * own process group and records failures as text in m_error.
 */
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
#include <future>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "files/FileDescriptor.h"
#include "reports/PdfReportFile.h"

// The process environment, copied entry by entry into each child's environment.
extern char** environ;

namespace
{

// The text that a build which takes header and footer pages itself prints in its --version output.
constexpr char kPatchedNote[] = "with patched qt";
// The --version question gets 10 seconds, whatever the conversion's own time limit is.
constexpr std::chrono::milliseconds kVersionTimeLimit{10'000};
// At most this many bytes of the program's output are kept; the rest is read and dropped, so the
// program never blocks on a full pipe. The check comes before each append, so the kept text can
// pass the limit by less than one 4096-byte read.
constexpr std::size_t kOutputLimit = 64 * 1024;

// The report's page: A4 landscape, its margins, and the heights of the
// header band (the top margin less the header spacing of 5 mm) and the
// footer band (the bottom margin) that the unpatched build lays over it.
constexpr char kMarginTop[] = "2.5cm";
constexpr char kMarginBottom[] = "1cm";
constexpr char kMarginSide[] = "2cm";
constexpr char kPageWidth[] = "297mm";
// The top margin less the header spacing: 25 mm - 5 mm = 20 mm.
constexpr char kHeaderBandHeight[] = "20mm";
// Equal to kMarginBottom, so the footer band fills the bottom margin.
constexpr char kFooterBandHeight[] = "1cm";

CHtmlToPdfConverter::Setup& ConverterSetup()
{
    // One setup per process, made on first use. Constructors copy from it, so a change through
    // SetSetup affects only converters made afterwards.
    static CHtmlToPdfConverter::Setup setup;
    return setup;
}

bool IsExecutableFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular executable file counts. access checks
    // execute permission for the real user, and an empty path is false at once.
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

bool IsSet(const char* name)
{
    // A variable set to the empty string counts as unset.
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
    // The offscreen platform is added only when neither display variable has a value and
    // QT_QPA_PLATFORM is absent altogether; a QT_QPA_PLATFORM set to anything, even empty, is left
    // as it is.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && std::getenv("QT_QPA_PLATFORM") == nullptr)
        variables.emplace_back("QT_QPA_PLATFORM=offscreen");
    // Added only when a folder is given; IsPatched passes none, so the version question runs
    // without it.
    if (!runtimeFolder.empty() && !IsSet("XDG_RUNTIME_DIR"))
        variables.push_back("XDG_RUNTIME_DIR=" + runtimeFolder);
    return variables;
}

// The pointers point into texts, so texts must stay alive and unchanged until the spawn. The final
// null ends the list, as argv and envp require.
std::vector<char*> PointersOf(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The converter's arguments for one run: quiet, the page's size and
// margins, and pages that read their images from the temporary folder and
// from nowhere else.
std::vector<std::string> RunArguments(const std::vector<std::string>& pageSize, const char* marginTop,
                                      const char* marginBottom, const std::string& folder)
{
    // For example, the A4 size and a folder "/t" give "-q --page-size A4 --orientation Landscape
    // --margin-top 2.5cm ..." and end with "--allow /t".
    std::vector<std::string> arguments = {"-q"};
    arguments.insert(arguments.end(), pageSize.begin(), pageSize.end());
    const std::vector<std::string> rest = {"--margin-top",   marginTop,   "--margin-bottom",
                                           marginBottom,     "--margin-left", kMarginSide,
                                           "--margin-right", kMarginSide, "--disable-local-file-access",
                                           "--allow",        folder};
    arguments.insert(arguments.end(), rest.begin(), rest.end());
    return arguments;
}

}  // namespace

CHtmlToPdfConverter::Setup CHtmlToPdfConverter::SetSetup(Setup setup)
{
    // Returns the setup it replaces.
    return std::exchange(ConverterSetup(), std::move(setup));
}

// Takes the setup's program when it names one, or else the one FindProgram finds; the time limit
// and the hook run before each thread also come from the setup.
CHtmlToPdfConverter::CHtmlToPdfConverter()
    : m_program(ConverterSetup().program.value_or(FindProgram())), m_timeLimit(ConverterSetup().timeLimit),
      m_beforeThreadStart(ConverterSetup().beforeThreadStart)
{
}

// Leaves m_beforeThreadStart empty, so no hook runs before the overlay's threads.
CHtmlToPdfConverter::CHtmlToPdfConverter(CExtString program, std::chrono::milliseconds timeLimit)
    : m_program(std::move(program)), m_timeLimit(timeLimit)
{
}

CExtString CHtmlToPdfConverter::FindProgram()
{
    // The fixed path is tried first. PATH is searched only when that path is not an executable
    // file, and with no PATH the result is empty, which IsAvailable rejects.
    if (IsExecutableFile(kDebianProgram))
        return CExtString(kDebianProgram);
    const char* path = std::getenv("PATH");
    return path != nullptr ? FindOnPath(path) : CExtString();
}

CExtString CHtmlToPdfConverter::FindOnPath(std::string_view folders)
{
    // For example, "/usr/bin::bin:/opt/x" tries "/usr/bin", skips the empty and the relative
    // entry, then tries "/opt/x"; the first executable match is returned.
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
    // A relative program path is refused even when it names an executable file.
    return !m_program.empty() && m_program.front() == '/' && IsExecutableFile(m_program);
}

bool CHtmlToPdfConverter::IsPatched()
{
    // Once known, the answer is kept for this object's lifetime, and the program is not asked
    // again.
    if (m_patched)
        return *m_patched;
    // The answers of this process, by program file: its path, and its file
    // and modification time, so that a program replaced since is asked
    // again.
    static std::mutex answersLock;
    static std::map<std::string, bool> answers;
    struct stat info {};
    // When stat fails, the key is empty and the answer is never stored, so the program is asked on
    // every call.
    const std::string key =
        ::stat(m_program.c_str(), &info) == 0
            ? fmt::format("{}\n{}:{}:{}.{}", static_cast<const std::string&>(m_program), info.st_dev, info.st_ino,
                          info.st_mtim.tv_sec, info.st_mtim.tv_nsec)
            : std::string();
    // The lock is held across the --version run, so concurrent callers wait for one question
    // instead of each starting the program.
    const std::lock_guard<std::mutex> lock(answersLock);
    if (const auto known = answers.find(key); !key.empty() && known != answers.end())
        m_patched = known->second;
    else
    {
        const RunResult result = Run({"--version"}, kVersionTimeLimit, {});
        // A non-zero exit, a run that could not start and a time-out all count as unpatched.
        m_patched = result.exitStatus == 0 && result.output.find(kPatchedNote) != std::string::npos;
        // Only answers from a run that started and ended in time are stored; a finished run with a
        // non-zero exit is stored as unpatched.
        if (!key.empty() && result.started && !result.timedOut)
            answers[key] = *m_patched;
    }
    return *m_patched;
}

std::vector<std::string> CHtmlToPdfConverter::BuildArguments(bool patched, const Files& files)
{
    std::vector<std::string> arguments =
        RunArguments({"--page-size", "A4", "--orientation", "Landscape"}, kMarginTop, kMarginBottom, files.folder);
    // The patched build takes the header and footer pages as its own options and writes straight
    // to the user's output. The unpatched one writes the page alone into the folder under
    // kPagePdfName for the overlay.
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
    // The input page and the output PDF come last, in that order.
    arguments.push_back(files.page);
    arguments.push_back(patched ? static_cast<const std::string&>(files.output)
                                : (std::filesystem::path(static_cast<const std::string&>(files.folder)) / kPagePdfName)
                                      .string());
    return arguments;
}

std::vector<std::string> CHtmlToPdfConverter::BuildBandArguments(bool header, const Files& files)
{
    // Makes a page as wide as the report's A4 landscape page and as tall as the band, with no top
    // or bottom margin, so each band page holds just its header or footer block.
    const std::filesystem::path folder(static_cast<const std::string&>(files.folder));
    std::vector<std::string> arguments = RunArguments(
        {"--page-width", kPageWidth, "--page-height", header ? kHeaderBandHeight : kFooterBandHeight}, "0", "0",
        files.folder);
    arguments.push_back(header ? files.header : files.footer);
    // Written into the temporary folder under the fixed name where ConvertWithOverlay looks for
    // it.
    arguments.push_back((folder / (header ? kHeaderPdfName : kFooterPdfName)).string());
    return arguments;
}

bool CHtmlToPdfConverter::Convert(const Files& files)
{
    // Cleared so that an earlier call's failure is not reported again.
    m_error.clear();
    if (!IsAvailable())
    {
        m_error = fmt::format("{} is not an executable program", m_program);
        return false;
    }
    if (!IsPatched())
        return ConvertWithOverlay(files);
    // Each check below runs only when all before it succeeded, so m_error keeps the first
    // failure's text.
    m_error = DescribeFailure(Run(BuildArguments(true, files), m_timeLimit, files.folder));
    std::string damage;
    if (m_error.empty() && !CPdfReportFile::IsComplete(files.output, damage))
        m_error = fmt::format("{} left no complete PDF: {}", m_program, damage);
    // The user's report is never encrypted (as with the overlay).
    if (m_error.empty() && !CPdfReportFile::RemoveEncryption(files.output, damage))
        m_error = fmt::format("{} left an encrypted PDF that could not be written unencrypted: {}", m_program, damage);
    return m_error.empty();
}

bool CHtmlToPdfConverter::ConvertWithOverlay(const Files& files)
{
    const std::filesystem::path folder(static_cast<const std::string&>(files.folder));
    const std::string pagePdf = (folder / kPagePdfName).string();
    const std::string headerPdf = (folder / kHeaderPdfName).string();
    const std::string footerPdf = (folder / kFooterPdfName).string();

    constexpr std::size_t kRuns = 3;
    // Labels and paths in the same order as the argument lists, so index i names run i in the
    // messages.
    const std::pair<const char*, const std::string*> made[kRuns] = {
        {"report page", &pagePdf}, {"header page", &headerPdf}, {"footer page", &footerPdf}};
    const std::vector<std::string> arguments[kRuns] = {BuildArguments(false, files), BuildBandArguments(true, files),
                                                  BuildBandArguments(false, files)};

    // The three runs at once: the two small pages take no longer than the
    // report's own. A thread that cannot be started (the system's limit of
    // threads, or of memory for a thread's stack) fails the conversion;
    // the runs already started are waited for. The futures go before the
    // arguments they refer to: each waits for its run when it goes.
    std::future<RunResult> runs[kRuns];
    for (std::size_t i = 0; i < kRuns; ++i)
    {
        try
        {
            // The hook runs before each start; a std::system_error it throws is handled like a
            // thread that could not be started.
            if (m_beforeThreadStart)
                m_beforeThreadStart(static_cast<int>(i));
            // The lambda holds arguments and files by reference. Both outlive the futures, and a
            // future from std::async waits for its run when destroyed.
            runs[i] = std::async(std::launch::async, [this, &arguments, &files, i] {
                return Run(arguments[i], m_timeLimit, files.folder);
            });
        }
        catch (const std::system_error& error)
        {
            m_error = fmt::format("{}: no thread could be started to convert it: {}", made[i].first, error.what());
            // No later run is started once one fails; the runs already going are still waited for
            // below.
            break;
        }
    }
    // Every run started ends before anything is looked at; the first
    // exception of a run's thread is thrown once they all have.
    RunResult results[kRuns];
    std::exception_ptr thrown;
    for (std::size_t i = 0; i < kRuns; ++i)
    {
        // A run that was never started has no valid future and no result.
        if (!runs[i].valid())
            continue;
        try
        {
            // get waits for the run, so every started run has ended by the end of this loop,
            // whether or not an exception came out of it.
            results[i] = runs[i].get();
        }
        catch (...)
        {
            if (!thrown)
                thrown = std::current_exception();
        }
    }
    // Rethrown only after all runs have ended, so no thread is still using arguments or files.
    if (thrown)
        std::rethrow_exception(thrown);
    // A thread-start failure is reported only now, after the started runs are done.
    if (!m_error.empty())
        return false;

    // Checked in the order page, header, footer; the first failure stops the checks and names its
    // part.
    for (std::size_t i = 0; i < std::size(made) && m_error.empty(); ++i)
    {
        const std::string failure = DescribeFailure(results[i]);
        std::string damage;
        if (!failure.empty())
            m_error = fmt::format("{}: {}", made[i].first, failure);
        else if (!CPdfReportFile::IsComplete(*made[i].second, damage))
            m_error = fmt::format("{}: {} left no complete PDF: {}", made[i].first, m_program, damage);
    }
    std::string failure;
    // The bands are laid over every page of the report page, and the result is written to the
    // user's output.
    if (m_error.empty() && !CPdfReportFile::LayOverEveryPage(pagePdf, headerPdf, footerPdf, files.output, failure))
        m_error = fmt::format("the header and footer were not laid over the report: {}", failure);
    // The combined file is checked again before success is reported.
    if (m_error.empty() && !CPdfReportFile::IsComplete(files.output, failure))
        m_error = fmt::format("the report with its header and footer is no complete PDF: {}", failure);
    return m_error.empty();
}

std::string CHtmlToPdfConverter::DescribeFailure(const RunResult& result) const
{
    // The checks run in this order, and an empty text means success; only the non-zero exit
    // includes the program's captured output.
    if (!result.started)
        return fmt::format("{} could not be started", m_program);
    if (result.timedOut)
        return fmt::format("{} did not finish within {} ms and was stopped", m_program, m_timeLimit.count());
    if (result.exitStatus != 0)
        return fmt::format("{} failed (exit status {}): {}", m_program, result.exitStatus, result.output);
    return {};
}

CHtmlToPdfConverter::RunResult CHtmlToPdfConverter::Run(const std::vector<std::string>& arguments,
                                                        std::chrono::milliseconds timeLimit,
                                                        const std::string& runtimeFolder) const
{
    RunResult result;
    int pipeEnds[2] = {-1, -1};
    // Close-on-exec, so that children started by other threads at the same time do not inherit
    // this pipe; a child holding a copy of the write end would keep the read end from ever seeing
    // its end.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return result;
    CFileDescriptor readEnd(pipeEnds[0]);
    CFileDescriptor writeEnd(pipeEnds[1]);

    // The program's path is also its argv[0].
    std::vector<std::string> argv = {m_program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = ChildEnvironment(runtimeFolder);
    std::vector<char*> argvPointers = PointersOf(argv);
    std::vector<char*> environmentPointers = PointersOf(environment);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // Standard input is /dev/null, so the program cannot wait for input. Standard output and
    // standard error share the pipe, so their texts are interleaved in the output.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDERR_FILENO);
    // No other descriptor of this process reaches the program, whether or
    // not it was opened close-on-exec (the log, another thread's files).
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Its own process group, so that a program that runs too long goes with
    // everything it started; default signal handling and no blocked signals.
    sigset_t noSignals;
    sigset_t defaultSignals;
    sigemptyset(&noSignals);
    sigemptyset(&defaultSignals);
    sigaddset(&defaultSignals, SIGPIPE);
    // A file-size limit ends the program rather than letting it carry on
    // with a cut file.
    sigaddset(&defaultSignals, SIGXFSZ);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &defaultSignals);
    // Group 0 makes the child the leader of a new group whose id is its pid, which kill(-child)
    // below relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = -1;
    // posix_spawn returns an error number rather than setting errno; any non-zero value means no
    // process was made.
    const int spawned =
        ::posix_spawn(&child, m_program.c_str(), &actions, &attributes, argvPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent's write end is closed so that the read end sees end of file once the program and
    // everything it started have closed theirs.
    writeEnd.Close();
    // started stays false, which DescribeFailure reports as a program that could not be started.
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
        // A waitpid error other than EINTR, such as a child that can no longer be waited for, ends
        // the loop without an exit status.
        if (reaped || (waited < 0 && errno != EINTR))
            break;
        const auto now = std::chrono::steady_clock::now();
        // At the deadline the whole process group is killed and the child reaped, retrying on
        // EINTR, so no zombie is left; the output read so far stays in the result.
        if (now >= deadline)
        {
            ::kill(-child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
            {
            }
            result.timedOut = true;
            return result;
        }
        // At most 50 ms, otherwise the remaining time plus one. With 20 ms left the wait is 21 ms;
        // with 0.4 ms left truncation gives 0, and the +1 makes the wait 1 ms instead of a
        // zero-timeout poll.
        const int wait = static_cast<int>(
            std::min<std::chrono::milliseconds::rep>(
                50, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1));
        if (readOpen)
        {
            pollfd watched{readEnd.Get(), POLLIN, 0};
            // The poll wakes early when output arrives, so the pipe is drained while the program
            // runs; a poll error or a timeout just goes round again.
            if (::poll(&watched, 1, wait) > 0)
            {
                char buffer[4096];
                const ssize_t got = ::read(readEnd.Get(), buffer, sizeof buffer);
                // Past the limit, the bytes are read and dropped so the pipe does not fill; a read
                // error is ignored and the loop goes on.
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
    // Only a normal exit sets exitStatus; a program ended by a signal keeps RunResult's default.
    if (reaped && WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    return result;
}
