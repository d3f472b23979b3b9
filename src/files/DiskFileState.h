#pragma once

// What a copy of the program knows of a file it read or wrote, so that a
// later save can tell whether something else changed the file on disk since
// (another copy's save, another program): the file's identity (device,
// inode, size, modification and change times in nanoseconds) and a digest
// of its bytes.
//
// The identity is the quick test: a save that replaces the file (every
// careful writer renames a new file over it) gives it another inode, and a
// write into the file itself gives it another modification and change
// time. A program can set the modification time back, but no program can
// set the change time: only a second write within one tick of the file
// system's clock that also keeps the size could pass unseen. When the
// identity differs the bytes decide, read again and
// compared by digest: a file touched, copied back, or rewritten with the
// same bytes by a backup or synchronising tool has not changed, and the
// user is not asked about it.

#include <cstdint>
#include <string>
#include <string_view>

#include "files/FileIdentity.h"

#include "files/ReadOnlyFile.h"

// The digest of a file's bytes: equal bytes give equal digests; different
// bytes almost never do (64 bits). Only ever compared within one run.
std::uint64_t DigestOfBytes(std::string_view bytes);

class CDiskFileState
{
public:
    // How the file at a path stands against the state recorded.
    enum class Change
    {
        None,     // the file this copy read or wrote, or one with its bytes
        Changed,  // other bytes, or a file that cannot be read to compare
        Gone,     // no file at the path any more
    };

    CDiskFileState() = default;
    CDiskFileState(const CFileIdentity& identity, std::string_view bytes)
        : m_identity(identity), m_digest(DigestOfBytes(bytes)), m_size(bytes.size()), m_known(true)
    {
    }

    // Whether a state was recorded (a file read or written).
    bool IsKnown() const { return m_known; }
    const CFileIdentity& GetIdentity() const { return m_identity; }

    // Compares the file at path with this state: by identity, and when
    // that differs by reading the file (no more than limit.largest bytes)
    // and comparing the digests. A file with the same bytes under another
    // identity becomes this state's identity (as it was before it was
    // read), so that the next check is quick again. A path that cannot be
    // looked at for another reason than that nothing is there (a loop of
    // links, no permission) is Changed.
    Change Check(const std::string& path, const FileSizeLimit& limit);

private:
    CFileIdentity m_identity;
    std::uint64_t m_digest = 0;
    std::uint64_t m_size = 0;
    bool m_known = false;
};
