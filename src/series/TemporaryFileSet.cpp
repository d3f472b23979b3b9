#include "series/TemporaryFileSet.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace
{

// 64 bits from the system's random source, drawn afresh for every stem (no
// generator state that a forked process would share).
std::string SystemRandomName()
{
    std::random_device device;
    const std::uint64_t high = device();
    const std::uint64_t low = device();
    return fmt::format("{:016x}", (high << 32) ^ low);
}

CTemporaryFileSet::NameSource g_nameSource = &SystemRandomName;

std::string FolderPath(const std::string& folder, std::string_view name)
{
    return (fs::path(folder) / name).string();
}

// Whether the open file is still the regular file under the path: a lock
// file another set removed (and perhaps another made again) is not.
bool IsFileAtPath(int fd, const std::string& path)
{
    struct stat open{};
    struct stat named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && S_ISREG(open.st_mode) &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Whether the file name belongs to the set of the stem: the stem followed by
// "_" or ".", as every end a set's writer chooses starts.
bool IsOfStem(std::string_view name, std::string_view stem)
{
    return name.size() > stem.size() && name.starts_with(stem) &&
           (name[stem.size()] == '_' || name[stem.size()] == '.');
}

} // namespace

CTemporaryFileSet::NameSource CTemporaryFileSet::SetNameSource(NameSource source)
{
    const NameSource previous = g_nameSource;
    g_nameSource = source != nullptr ? source : &SystemRandomName;
    return previous;
}

CTemporaryFileSet::CTemporaryFileSet(std::string folder, std::string prefix)
    : m_folder(std::move(folder)), m_prefix(std::move(prefix))
{
    RemoveStaleSets(m_folder, m_prefix);
    Claim();
}

CTemporaryFileSet::~CTemporaryFileSet()
{
    Discard();
    if (m_lockFd >= 0)
    {
        // Removed while still held: no other set can take it as stale.
        ::unlink(m_lockPath.c_str());
        ::close(m_lockFd);
    }
}

bool CTemporaryFileSet::Claim()
{
    int failure = EEXIST;
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt)
    {
        const std::string stem = m_prefix + g_nameSource();
        const std::string lockPath = FolderPath(m_folder, stem + kLockExtension);
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0)
        {
            failure = errno;
            if (failure == EEXIST)
                continue;
            break;
        }
        // Another set that took this new file for stale holds it for the
        // moment and removes it: try another stem. A file system without
        // locks leaves the exclusive creation alone to claim the stem.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        {
            ::close(fd);
            continue;
        }
        if (!IsFileAtPath(fd, lockPath))
        {
            ::close(fd);
            continue;
        }
        m_stem = stem;
        m_lockPath = lockPath;
        m_lockFd = fd;
        return true;
    }
    m_error = fmt::format("Cannot create a temporary file in '{}': {}", m_folder, std::strerror(failure));
    return false;
}

std::string CTemporaryFileSet::PathOf(std::string_view end) const
{
    return FolderPath(m_folder, m_stem + std::string(end));
}

void CTemporaryFileSet::Add(const std::string& path)
{
    m_files.push_back(path);
}

void CTemporaryFileSet::Discard()
{
    for (const std::string& file : m_files)
        ::unlink(file.c_str());
    m_files.clear();
}

int CTemporaryFileSet::RemoveStaleSets(const std::string& folder, std::string_view prefix)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        names.push_back(entry->path().filename().string());
    if (error)
        return 0;

    int removed = 0;
    const std::string_view lockExtension = kLockExtension;
    for (const std::string& lockName : names)
    {
        if (!lockName.starts_with(prefix) || !lockName.ends_with(lockExtension) ||
            lockName.size() == prefix.size() + lockExtension.size())
            continue;
        const std::string lockPath = FolderPath(folder, lockName);
        const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // A live set holds its lock; a set whose save ended without removing
        // it (killed) holds nothing.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !IsFileAtPath(fd, lockPath))
        {
            ::close(fd);
            continue;
        }
        const std::string_view stem = std::string_view(lockName).substr(0, lockName.size() - lockExtension.size());
        for (const std::string& name : names)
            if (name != lockName && IsOfStem(name, stem))
                ::unlink(FolderPath(folder, name).c_str());
        ::unlink(lockPath.c_str());
        ::close(fd);
        ++removed;
    }
    return removed;
}
