/*
 * Builds a file identity from stat data, of an open descriptor or of a path; a negative descriptor
 * or a failed call gives a default identity whose known flag is false, so it never equals one read
 * from stat.
 */
#include "files/FileIdentity.h"

#include <sys/stat.h>

CFileIdentity CFileIdentity::OfStat(const struct stat& info)
{
    CFileIdentity identity;
    // Set only here, so every identity filled from stat data is marked known.
    identity.known = true;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::uint64_t>(info.st_size);
    identity.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    identity.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    identity.changedSeconds = static_cast<std::int64_t>(info.st_ctim.tv_sec);
    identity.changedNanoseconds = static_cast<std::int64_t>(info.st_ctim.tv_nsec);
    return identity;
}

CFileIdentity CFileIdentity::OfDescriptor(int fd)
{
    struct stat info = {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return {};
    return OfStat(info);
}

CFileIdentity CFileIdentity::OfPath(const std::string& path)
{
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return OfStat(info);
}
