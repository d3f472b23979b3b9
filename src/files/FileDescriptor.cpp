/*
 * Implements the descriptor owner's moves and closes, and the reads retried after EINTR. ReadUpTo
 * calls ReadRetrying in a loop, and with an explicit offset it moves that offset by the bytes
 * already read, so no byte is read twice.
 */
#include "files/FileDescriptor.h"

#include <cerrno>

#include <unistd.h>

CFileDescriptor& CFileDescriptor::operator=(CFileDescriptor&& other) noexcept
{
    if (this != &other)
        Reset(other.Release());
    return *this;
}

int CFileDescriptor::Release() noexcept
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void CFileDescriptor::Reset(int fd) noexcept
{
    // Resetting to the descriptor already held does not close it, so the object never holds a
    // closed descriptor.
    if (m_fd >= 0 && m_fd != fd)
        ::close(m_fd);
    m_fd = fd;
}

bool CFileDescriptor::Close() noexcept
{
    const int fd = Release();
    // Holding nothing counts as a successful close; the descriptor is released first, so a failed
    // close never leads to closing it a second time.
    return fd < 0 || ::close(fd) == 0;
}

ssize_t ReadRetrying(int fd, void* buffer, std::size_t size, std::int64_t offset)
{
    for (;;)
    {
        const ssize_t got = offset == kCurrentPosition ? ::read(fd, buffer, size)
                                                       : ::pread(fd, buffer, size, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

ssize_t ReadUpTo(int fd, void* buffer, std::size_t size, std::int64_t offset)
{
    char* const bytes = static_cast<char*>(buffer);
    std::size_t used = 0;
    while (used < size)
    {
        const std::int64_t at =
            offset == kCurrentPosition ? kCurrentPosition : offset + static_cast<std::int64_t>(used);
        const ssize_t got = ReadRetrying(fd, bytes + used, size - used, at);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(used);
}
