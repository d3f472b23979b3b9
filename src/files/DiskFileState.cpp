#include "files/DiskFileState.h"

#include <cerrno>
#include <functional>

#include <sys/stat.h>

std::uint64_t DigestOfBytes(std::string_view bytes)
{
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(bytes));
}

CDiskFileState::Change CDiskFileState::Check(const std::string& path, const FileSizeLimit& limit)
{
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Change::Gone : Change::Changed;
    const CFileIdentity now = CFileIdentity::OfStat(info);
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
    // The file read as it was before the read: a write during it changes
    // the identity, and the next check reads the file again.
    m_identity = file.GetIdentity();
    return Change::None;
}
