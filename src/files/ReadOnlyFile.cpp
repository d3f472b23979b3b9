#include "files/ReadOnlyFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace
{

constexpr char kNotRegularMessage[] = "it is {}, not a regular file";
constexpr char kTooLargeMessage[] = "it is {}, larger than {} can be (at most {})";
// The least room added when a file outgrows its room: a file that grew
// while it was read, or one whose size the system does not tell (it reads
// as 0: a file of the system's own, some network and user-space file
// systems).
constexpr std::uint64_t kGrowthBlock = 64 * 1024;

// What a file that is not regular is, for the message that refuses it.
const char* DescribeFileType(unsigned type)
{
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

CReadOnlyFile::CReadOnlyFile(const std::string& path, const FileSizeLimit& limit) : m_limit(limit)
{
    // Without O_NONBLOCK, opening a named pipe waits until a writer opens it.
    CFileDescriptor opened(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    const int fd = opened.Get();
    if (fd < 0)
    {
        m_error = errno;
        // A socket cannot be opened at all (ENXIO): what the path names is
        // then said, as for a named pipe.
        struct stat info = {};
        if (m_error != ENOENT && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
            !S_ISDIR(info.st_mode))
        {
            m_notRegular = true;
            m_type = static_cast<unsigned>(info.st_mode & S_IFMT);
            m_error = 0;
        }
        return;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
    {
        m_error = errno;
        return;
    }
    if (!S_ISREG(info.st_mode))
    {
        m_notRegular = true;
        m_type = static_cast<unsigned>(info.st_mode & S_IFMT);
        m_error = S_ISDIR(info.st_mode) ? EISDIR : 0;
        return;
    }
    m_size = static_cast<std::uint64_t>(info.st_size);
    m_identity = CFileIdentity::OfStat(info);
    if (m_size > m_limit.largest)
    {
        m_tooLarge = true;
        return;
    }
    // Reads of the regular file wait as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = std::move(opened);
}

std::string CReadOnlyFile::DescribeProblem() const
{
    if (m_notRegular)
        return fmt::format(kNotRegularMessage, DescribeFileType(m_type));
    if (m_tooLarge)
        return fmt::format(kTooLargeMessage,
                           m_size < 1024 ? FormatFileSize(m_size)
                                         : fmt::format("{} ({} bytes)", FormatFileSize(m_size), m_size),
                           m_limit.kind, FormatFileSize(m_limit.largest));
    if (m_error != 0)
        return std::strerror(m_error);
    return {};
}

bool CReadOnlyFile::ReadBlock(void* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    if (!m_fd.IsOpen())
        return false;
    const ssize_t read = ReadRetrying(m_fd.Get(), buffer, size);
    if (read < 0)
    {
        m_error = errno;
        return false;
    }
    got = static_cast<std::size_t>(read);
    return true;
}

bool CReadOnlyFile::ReadRest(std::string& content)
{
    return ReadRestInto(content);
}

bool CReadOnlyFile::ReadRest(CFileBytes& content)
{
    return ReadRestInto(content);
}

template <class Content>
bool CReadOnlyFile::ReadRestInto(Content& content)
{
    if (!m_fd.IsOpen())
        return false;
    const std::size_t before = content.size();
    std::size_t used = before;
    try
    {
        // Room for the whole file and one byte more, so that a file read
        // whole takes one read that meets its end. A file that outgrows it
        // gets room for its new size or for twice what was read, whichever
        // is more, up to its kind's limit: the room grows geometrically, so
        // that the bytes moved into each new room add up to no more than
        // those read, however the size is told (growing by a fixed block,
        // or to a size that grows a little each time, copies the bytes read
        // so far at every step: quadratic).
        content.resize(before + static_cast<std::size_t>(m_size) + 1);
        for (;;)
        {
            if (used == content.size())
            {
                struct stat info = {};
                const std::uint64_t now =
                    ::fstat(m_fd.Get(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
                const std::uint64_t read = used - before;
                const std::uint64_t wanted = std::max(now, read + std::max(kGrowthBlock, read));
                if (read > m_limit.largest || now > m_limit.largest)
                {
                    m_size = std::max(now, read);
                    m_tooLarge = true;
                    content.resize(before);
                    return false;
                }
                content.resize(before + static_cast<std::size_t>(std::min(wanted, m_limit.largest)) + 1);
            }
            const ssize_t got = ReadRetrying(m_fd.Get(), content.data() + used, content.size() - used);
            if (got < 0)
            {
                m_error = errno;
                content.resize(before);
                return false;
            }
            if (got == 0)
                break;
            used += static_cast<std::size_t>(got);
        }
    }
    catch (const std::bad_alloc&)
    {
        m_outOfMemory = true;
        m_error = ENOMEM;
        content.resize(before);
        return false;
    }
    content.resize(used);
    return true;
}

bool CReadOnlyFile::ReadAt(std::uint64_t offset, std::size_t length, std::string& bytes)
{
    bytes.assign(length, '\0');
    if (!m_fd.IsOpen())
        return false;
    const ssize_t got = ReadUpTo(m_fd.Get(), bytes.data(), length, static_cast<std::int64_t>(offset));
    if (got < 0)
    {
        m_error = errno;
        bytes.clear();
        return false;
    }
    bytes.resize(static_cast<std::size_t>(got));
    return true;
}

std::string FormatFileSize(std::uint64_t bytes)
{
    constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
    if (bytes < 1024)
        return fmt::format("{} bytes", bytes);
    double size = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    while (size >= 1024.0 && unit + 1 < std::size(kUnits))
    {
        size /= 1024.0;
        ++unit;
    }
    std::string text = fmt::format("{:.1f}", size);
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    return fmt::format("{} {}", text, kUnits[unit]);
}

bool ReadRegularFile(const std::string& path, std::string& content, const FileSizeLimit& limit,
                     std::string* problem)
{
    content.clear();
    CReadOnlyFile file(path, limit);
    if (file.IsOpen() && file.ReadRest(content))
        return true;
    if (problem)
        *problem = file.DescribeProblem();
    return false;
}
