#pragma once

// The one owner of an open file's descriptor, and the one read that is
// tried again when a signal interrupts it.

#include <cstddef>
#include <cstdint>

#include <sys/types.h>

// A descriptor, closed when the object goes (or when another takes its
// place). -1 holds none.
class CFileDescriptor
{
public:
    explicit CFileDescriptor(int fd = -1) noexcept : m_fd(fd) {}
    ~CFileDescriptor() { Close(); }
    CFileDescriptor(CFileDescriptor&& other) noexcept : m_fd(other.Release()) {}
    CFileDescriptor& operator=(CFileDescriptor&& other) noexcept;
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const noexcept { return m_fd; }
    bool IsOpen() const noexcept { return m_fd >= 0; }
    // Gives the descriptor to the caller, who closes it; this object then
    // holds none.
    int Release() noexcept;
    // Closes the descriptor held, if any, and holds fd instead.
    void Reset(int fd = -1) noexcept;
    // Closes the descriptor held, if any; this object then holds none.
    // False (errno set) when the close fails: a write not yet on disk may
    // be lost (NFS tells a failed write only here).
    bool Close() noexcept;

private:
    int m_fd;
};

// Reads at the file's current position (ReadRetrying's offset).
inline constexpr std::int64_t kCurrentPosition = -1;

// One read of up to size bytes from the descriptor into buffer, at offset
// (the file's position left as it is) or at the current position, again
// and again while a signal interrupts it. The number of bytes read (0 at
// the end of the file), or -1 with errno set.
ssize_t ReadRetrying(int fd, void* buffer, std::size_t size, std::int64_t offset = kCurrentPosition);

// Reads until size bytes are read or the file ends (ReadRetrying in turn).
// The number of bytes read, or -1 with errno set when a read fails.
ssize_t ReadUpTo(int fd, void* buffer, std::size_t size, std::int64_t offset = kCurrentPosition);
