/*
 * Opens or creates the lock file and waits for an exclusive flock, retrying on EINTR; any failure
 * leaves the descriptor closed.
 */
#include "files/FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>

CFileLock::CFileLock(const std::string& lockPath)
    : m_fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
{
    if (!m_fd.IsOpen())
        return;
    int result = 0;
    while ((result = ::flock(m_fd.Get(), LOCK_EX)) != 0 && errno == EINTR)
    {
    }
    if (result != 0)
        m_fd.Close();
}
