/*
 * Opens a path without waiting, uses fstat to confirm it is a regular file before reading any
 * byte, and then clears the non-blocking flag so later reads wait as usual. A failed or refused
 * path leaves no descriptor. It keeps either the errno or, for a non-regular file, its file-type
 * bits, which DescribeProblem turns into a message. ReadBlock, ReadRest and ReadAt all repeat a
 * read that a signal interrupted and keep errno on any other failure. ReadRegularFile combines
 * opening and ReadRest to read a whole file.
 */
#include "series/ReadOnlyFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace
{

constexpr char kNotRegularMessage[] = "it is {}, not a regular file";
// The first read of a file too large to take in one read.
constexpr std::size_t kFirstBlock = 4096;
// Files of this size or larger start with kFirstBlock bytes of room instead of their size plus
// one, so a large reported size is not allocated at once; a 2 GiB file starts with 4096 bytes and
// the room then doubles.
constexpr std::uint64_t kLargestFirstRead = std::uint64_t{1} << 30;

// What a file that is not regular is, for the message that refuses it.
const char* DescribeFileType(unsigned type)
{
    // type holds the whole S_IFMT field, so each case matches one file type; any type not listed
    // gets "a special file".
    switch (type)
    {
    case S_IFDIR:
        return "a folder";
    case S_IFIFO:
        return "a named pipe";
    case S_IFCHR:
    case S_IFBLK:
        return "a device";
    case S_IFSOCK:
        return "a socket";
    default:
        return "a special file";
    }
}

}  // namespace

CReadOnlyFile::CReadOnlyFile(const std::string& path)
{
    // Without O_NONBLOCK, opening a named pipe waits until a writer opens it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        // The object stays closed with the open's errno; IsOpen and every read then fail.
        m_error = errno;
        return;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
    {
        m_error = errno;
        ::close(fd);
        return;
    }
    if (!S_ISREG(info.st_mode))
    {
        m_notRegular = true;
        m_type = static_cast<unsigned>(info.st_mode & S_IFMT);
        // Only a folder has a system error; a pipe, device or socket leaves m_error at 0, so the
        // message depends on m_notRegular.
        m_error = S_ISDIR(info.st_mode) ? EISDIR : 0;
        ::close(fd);
        return;
    }
    // Reads of the regular file wait as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    // When F_GETFL fails, the descriptor keeps O_NONBLOCK.
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
    // ReadRest uses this size only to size its first buffer and reads until read returns 0, so a
    // file that grew is still read whole.
    m_size = static_cast<std::uint64_t>(info.st_size);
}

CReadOnlyFile::~CReadOnlyFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string CReadOnlyFile::DescribeProblem() const
{
    // Checked before m_error, which a folder also sets, so a folder gives "it is a folder, not a
    // regular file" rather than the text of EISDIR.
    if (m_notRegular)
        return fmt::format(kNotRegularMessage, DescribeFileType(m_type));
    if (m_error != 0)
        return std::strerror(m_error);
    return {};
}

bool CReadOnlyFile::ReadBlock(void* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    if (m_fd < 0)
        return false;
    for (;;)
    {
        // A short count is returned as it is; only EINTR repeats the call.
        const ssize_t read = ::read(m_fd, buffer, size);
        if (read >= 0)
        {
            got = static_cast<std::size_t>(read);
            return true;
        }
        if (errno != EINTR)
        {
            m_error = errno;
            return false;
        }
    }
}

bool CReadOnlyFile::ReadRest(std::string& content)
{
    if (m_fd < 0)
        return false;
    std::size_t used = content.size();
    // Room for the whole file and one byte more, so that a file read whole
    // takes one read that meets its end; a file that grew doubles the room.
    content.resize(used + (m_size < kLargestFirstRead ? static_cast<std::size_t>(m_size) + 1 : kFirstBlock));
    for (;;)
    {
        if (used == content.size())
            content.resize(content.size() * 2);
        const ssize_t got = ::read(m_fd, content.data() + used, content.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            m_error = errno;
            // On failure content keeps what it held plus the bytes read so far.
            content.resize(used);
            return false;
        }
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    content.resize(used);
    return true;
}

bool CReadOnlyFile::ReadAt(std::uint64_t offset, std::size_t length, std::string& bytes)
{
    // Zero-filled first so that each pread writes straight into the string; offset + used carries
    // on after a short read.
    bytes.assign(length, '\0');
    if (m_fd < 0)
        return false;
    std::size_t used = 0;
    while (used < length)
    {
        const ssize_t got =
            ::pread(m_fd, bytes.data() + used, length - used, static_cast<off_t>(offset + used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            m_error = errno;
            bytes.resize(used);
            return false;
        }
        // End of file: bytes is cut to what was read and the result is still true.
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return true;
}

int CReadOnlyFile::Release()
{
    const int fd = m_fd;
    // Afterwards the destructor no longer closes it.
    m_fd = -1;
    return fd;
}

bool ReadRegularFile(const std::string& path, std::string& content, std::string* problem)
{
    // Cleared so that ReadRest, which appends, leaves only the file; after a failed read, content
    // may hold part of it.
    content.clear();
    CReadOnlyFile file(path);
    if (file.IsOpen() && file.ReadRest(content))
        return true;
    if (problem)
        *problem = file.DescribeProblem();
    return false;
}
