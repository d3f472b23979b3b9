/*
 * Gives the fuzz targets a fixed clock, a check that stops the run, and a scratch folder for each
 * process with plain byte writes and reads. ScratchFolder builds the folder on its first call
 * through MakeScratchFolder. That function picks a memory-backed base unless TMPDIR is set,
 * removes folders left by processes that have ended, clears any folder of the same pid and
 * registers its removal at exit. Check aborts, so libFuzzer keeps the input.
 */
#include "FuzzSupport.h"

#include "series/Date.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <sys/types.h>
#include <unistd.h>

namespace fuzz
{

void FixClock()
{
    // The static initialiser installs the fixed clock on the first call only; later calls do
    // nothing, and the earlier clock is never put back.
    static const LocalClockFunction previous = SetLocalClock([] { return CDateTime(2024, 9, 30, 12, 0, 0); });
    (void)previous;
}

void Check(bool holds, std::string_view what)
{
    if (holds)
        return;
    // The precision form is needed because a string_view need not end in a null.
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

namespace
{

constexpr const char* kMemoryFolder = "/dev/shm";
const std::string kFolderPrefix = "tarnel-fuzz-";

// libFuzzer ends a run without the exit handlers that remove the folder, so
// the folders of processes that no longer exist are removed here.
void RemoveStaleFolders(const std::filesystem::path& base)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error))
    {
        const std::string name = entry.path().filename().string();
        // An rfind anchored at position 0 is a prefix test.
        if (name.rfind(kFolderPrefix, 0) != 0)
            continue;
        pid_t pid = 0;
        const char* digits = name.c_str() + kFolderPrefix.size();
        const auto [end, status] = std::from_chars(digits, name.c_str() + name.size(), pid);
        // The folder is removed only when the whole rest of its name is a positive pid and
        // kill(pid, 0) fails with ESRCH, meaning no such process exists. "tarnel-fuzz-12x" fails
        // the *end test, and a live process of another user (EPERM) keeps its folder.
        if (status == std::errc() && *end == '\0' && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), error);
    }
}

std::filesystem::path MakeScratchFolder()
{
    // Memory-backed when the system has it: the readers and writers under
    // test flush every file they save, which a disk makes slow.
    std::error_code error;
    // A set TMPDIR is honoured; otherwise /dev/shm is tried, with the system temporary folder used
    // when that is not a directory.
    std::filesystem::path base = std::getenv("TMPDIR") ? std::filesystem::temp_directory_path(error) : kMemoryFolder;
    if (error || !std::filesystem::is_directory(base, error))
        base = std::filesystem::temp_directory_path(error);
    if (error)
        base = "/tmp";
    RemoveStaleFolders(base);
    const std::filesystem::path folder = base / (kFolderPrefix + std::to_string(::getpid()));
    // A folder left by an earlier process with the same pid is cleared, so each run starts empty.
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    Check(!error, "cannot make the scratch folder");
    std::atexit([] {
        std::error_code ignored;
        // By the time the exit handler runs, the static in ScratchFolder is already initialised,
        // so the call returns the same folder.
        std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return folder;
}

} // namespace

const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = MakeScratchFolder();
    return folder;
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    Check(static_cast<bool>(out), "cannot write the input file");
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace fuzz
