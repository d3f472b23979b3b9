#pragma once

// A file opened for reading, the one way every reader of the program opens
// a file. Only a regular file is read: the path is opened without waiting
// and looked at before any byte is read, so that a folder, a named pipe, a
// device or a socket in place of a file is refused at once (a named pipe
// that no one writes to would otherwise hold the reader, and the program,
// for ever). Reads after that wait as usual.
//
// Each reader gives the size of the largest file of its kind it reads (its
// limit, a FileSizeLimit): a larger one (a disk image or a log picked by
// mistake) is refused when it is opened, before any byte is read, rather
// than read into memory.

#include <cstdint>
#include <string>

#include "files/FileBytes.h"
#include "files/FileDescriptor.h"
#include "files/FileIdentity.h"

// The largest file of a kind that is read, given by its reader: the kind's
// name for the message that refuses a larger one ("a project file") and
// its size in bytes.
struct FileSizeLimit
{
    const char* kind;
    std::uint64_t largest;
};

class CReadOnlyFile
{
public:
    // Opens the file at path, a regular file of no more than limit.largest
    // bytes; IsOpen tells whether it was.
    CReadOnlyFile(const std::string& path, const FileSizeLimit& limit);
    CReadOnlyFile(const CReadOnlyFile&) = delete;
    CReadOnlyFile& operator=(const CReadOnlyFile&) = delete;

    bool IsOpen() const { return m_fd.IsOpen(); }
    // The descriptor, owned by this object; -1 when not open.
    int GetDescriptor() const { return m_fd.Get(); }
    // The size of the file when it was opened.
    std::uint64_t GetSize() const { return m_size; }
    // The file's identity when it was opened, before any byte was read:
    // what a check of the file on disk compares with, so that a write
    // during the read is seen (not known when it was not opened).
    const CFileIdentity& GetIdentity() const { return m_identity; }

    // The system's error (errno) of a failed open or read: EISDIR for a
    // folder, 0 for another file that is not regular and after success.
    int GetError() const { return m_error; }
    // True when the path names something other than a regular file.
    bool IsNotRegular() const { return m_notRegular; }
    // True when the file is larger than the limit of its kind (GetSize
    // tells its size); it is not opened.
    bool IsTooLarge() const { return m_tooLarge; }
    // True when there was not enough memory to read the file.
    bool IsOutOfMemory() const { return m_outOfMemory; }
    // True when the file was refused or could not be read for a reason of
    // its own that the system's error does not tell (not regular, too large,
    // not enough memory).
    bool IsRefused() const { return m_notRegular || m_tooLarge || m_outOfMemory; }
    // Why the file could not be opened or read, to follow "cannot be read:"
    // after the file's name: "it is a named pipe, not a regular file", "it is
    // 2.0 GB (2147483648 bytes), larger than a project file can be (at most
    // 512 MB)", or the system's text of the error (ENOMEM's when there was
    // not enough memory: a reader says that in its own words). Empty when
    // nothing failed.
    std::string DescribeProblem() const;

    // One read of up to size bytes into buffer from the current position;
    // got receives how many were read (0 at the end of the file). False
    // (the error kept) when the read fails.
    bool ReadBlock(void* buffer, std::size_t size, std::size_t& got);
    // Appends what is left of the file to content, room made once from the
    // file's size (a file that outgrows it, or whose size the system does
    // not tell, gets room that at least doubles: time linear in its bytes;
    // the room's one growth rule);
    // false (the error kept) when a read fails, when the file
    // grew past its kind's limit while it was read, or when there is not
    // enough memory for it (IsOutOfMemory): content is then as it was.
    bool ReadRest(std::string& content);
    // As ReadRest into a string, into bytes whose room is not cleared
    // before the file fills it (a large file's text is written once, and
    // room beyond its end is never written, so that its untouched pages
    // take no memory).
    bool ReadRest(CFileBytes& content);
    // Up to length bytes from offset into bytes (fewer at the end of the
    // file); false when the read fails.
    bool ReadAt(std::uint64_t offset, std::size_t length, std::string& bytes);
    // Gives the descriptor to the caller, who closes it; this object then
    // holds none.
    int Release() { return m_fd.Release(); }

private:
    // ReadRest into a std::string or a CFileBytes.
    template <class Content>
    bool ReadRestInto(Content& content);

    CFileDescriptor m_fd;
    int m_error = 0;
    bool m_notRegular = false;
    bool m_tooLarge = false;
    bool m_outOfMemory = false;
    unsigned m_type = 0;  // the file-type bits of st_mode
    std::uint64_t m_size = 0;
    CFileIdentity m_identity;
    FileSizeLimit m_limit;
};

// A size in bytes as a user reads it: "2 GB", "1.5 MB", "900 bytes" (a KB
// of 1,024 bytes, an MB of 1,024 KB ...).
std::string FormatFileSize(std::uint64_t bytes);

// The whole file at path into content (replaced). False when it is not a
// regular file of at most limit.largest bytes or cannot be opened or read;
// problem, when given, then receives CReadOnlyFile::DescribeProblem.
bool ReadRegularFile(const std::string& path, std::string& content, const FileSizeLimit& limit,
                     std::string* problem = nullptr);
