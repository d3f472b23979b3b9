#pragma once

// Which file a path or descriptor is and how it stood: what a save compares
// to tell whether the file on disk is still the one this copy read or
// wrote (CDiskFileState), and whether a descriptor and a path name one
// file.

#include <cstdint>
#include <string>

struct stat;

struct CFileIdentity
{
    bool known = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    // The inode's change time (st_ctim): set by the system at every write,
    // rename or change of its mode, never by a program.
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    // The identity of the open file; not known when fstat fails.
    static CFileIdentity OfDescriptor(int fd);
    // The identity fstat or stat gave.
    static CFileIdentity OfStat(const struct stat& info);
    // The identity of the file at path (a symbolic link followed); not known
    // when there is none or stat fails.
    static CFileIdentity OfPath(const std::string& path);

    bool operator==(const CFileIdentity& other) const = default;
};
