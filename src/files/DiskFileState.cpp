#include "files/DiskFileState.h"

#include <cerrno>
#include <functional>

#include <sys/stat.h>

namespace
{
CFileIdentity FromStat(const struct stat& info)
{
    CFileIdentity identity;
    identity.known = true;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::uint64_t>(info.st_size);
    identity.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    identity.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return identity;
}
}  // namespace

CFileIdentity CFileIdentity::OfDescriptor(int fd)
{
    struct stat info = {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return {};
    return FromStat(info);
}

CFileIdentity CFileIdentity::OfPath(const std::string& path)
{
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return FromStat(info);
}

std::uint64_t DigestOfBytes(std::string_view bytes)
{
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(bytes));
}

CDiskFileState::Change CDiskFileState::Check(const std::string& path, const FileSizeLimit& limit)
{
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Change::Gone : Change::Changed;
    const CFileIdentity now = FromStat(info);
    if (m_known && now == m_identity)
        return Change::None;
    if (!m_known || now.size != m_size)
        return Change::Changed;
    CReadOnlyFile file(path, limit);
    std::string bytes;
    if (!file.IsOpen() || !file.ReadRest(bytes))
        return Change::Changed;
    if (DigestOfBytes(bytes) != m_digest)
        return Change::Changed;
    // The file read, not the path's state before the read.
    m_identity = CFileIdentity::OfDescriptor(file.GetDescriptor());
    return Change::None;
}
