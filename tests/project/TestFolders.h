#pragma once

// Helpers for tests that touch the file system or the environment.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARNEL_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARNEL_TEST_SANITIZED 1
#endif
#endif

namespace tarnel_test
{

// True in a build with a sanitizer, whose shadow memory does not fit under
// an address-space limit (RunWithLittleMemory).
#ifdef TARNEL_TEST_SANITIZED
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnel-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(std::string_view name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Sets or unsets an environment variable for the life of the object and puts
// the old value back afterwards.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Writes beyond this many bytes fail while the object lives, as on a full
// disk; SIGXFSZ is ignored so that the write reports EFBIG instead of ending
// the process. The old limit and signal handler come back afterwards.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool IsSet() const { return m_set; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_set = false;
};

// Runs the call, which reads a named pipe at pipePath that no one writes
// to, and tells whether it returned within the limit. A reader that opens
// such a pipe as a file waits for a writer for ever: when the call is still
// running at the limit, a writer opens and closes the pipe until the call
// returns (its reads then meet the end), so that a failing test fails
// instead of hanging.
template <class Call>
bool ReturnsPromptly(const std::string& pipePath, Call call,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    std::future<void> done = std::async(std::launch::async, std::move(call));
    if (done.wait_for(limit) == std::future_status::ready)
    {
        done.get();
        return true;
    }
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
    {
        const int fd = ::open(pipePath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    done.get();
    return false;
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Makes path a sparse file of size bytes, without data blocks (a file of
// 2 GB that takes no room on the disk); false when it cannot.
inline bool WriteSparseFile(const std::string& path, std::uint64_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool made = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ::close(fd);
    return made;
}

// A Unix-domain socket bound at a path while the object lives (the path
// then names a socket).
class BoundSocket
{
public:
    explicit BoundSocket(const std::string& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof(address.sun_path))
            return;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~BoundSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

    bool IsBound() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Runs the call in a child process whose address space can grow by no more
// than room bytes, so that a large allocation fails there as it does on a
// small machine, and returns the text the call returned; "crashed" when the
// child did not end normally (an exception that ended it included), "no
// limit" when the limit could not be set. Only for builds without a
// sanitizer (kSanitizedBuild).
inline std::string RunWithLittleMemory(std::uint64_t room, const std::function<std::string()>& call)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child";
    if (child == 0)
    {
        ::close(channel[0]);
        std::string answer = "no limit";
        std::uint64_t used = 0;
        if (std::FILE* status = std::fopen("/proc/self/statm", "r"))
        {
            unsigned long pages = 0;
            if (std::fscanf(status, "%lu", &pages) == 1)
                used = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
            std::fclose(status);
        }
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = used + room;
        if (used > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0)
            answer = call();
        [[maybe_unused]] const ssize_t written = ::write(channel[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof(buffer))) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "crashed";
    return answer;
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The files of a folder, by name, with their bytes.
using FolderFiles = std::map<std::string, std::string>;

inline FolderFiles ReadFolder(const std::filesystem::path& folder)
{
    FolderFiles files;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
}

// Where two sets of files differ: the names that are not in both, then the
// first differing byte of each file in both; empty when they are the same.
inline std::string FolderDifferences(const FolderFiles& found, const FolderFiles& expected)
{
    std::string differences;
    for (const auto& [name, bytes] : found)
    {
        const auto other = expected.find(name);
        if (other == expected.end())
            differences += name + " not expected; ";
        else if (bytes != other->second)
        {
            std::size_t at = 0;
            while (at < bytes.size() && at < other->second.size() && bytes[at] == other->second[at])
                ++at;
            differences += name + " differs at byte " + std::to_string(at) + ": '" + bytes.substr(at, 60) +
                           "' for '" + other->second.substr(at, 60) + "'; ";
        }
    }
    for (const auto& [name, bytes] : expected)
        if (!found.contains(name))
            differences += name + " missing; ";
    return differences;
}

} // namespace tarnel_test
