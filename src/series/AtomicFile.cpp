/*
 * Replaces a file's content through a temporary file in the same folder, which is written in full,
 * synced, given the old file's permissions (or the process default) and renamed over the target.
 * Any failure before the rename removes the temporary file and leaves the target untouched. The
 * folder is synced last so that the rename itself is durable.
 */
#include "series/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Suffix of the temporary file's name; mkstemp replaces the X's.
constexpr const char* kTempSuffix = ".tmp-XXXXXX";

void SetError(std::string* error, const std::string& what, int errnum)
{
    if (error)
        *error = what + ": " + std::strerror(errnum);
}

bool WriteAll(int fd, std::string_view content)
{
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0)
    {
        // write may take fewer bytes than asked, so the loop advances by what was written and
        // retries after EINTR; any other failure returns false with errno left for the caller.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Permission bits for a new file: what the process's file-creation mask allows.
mode_t NewFileMode()
{
    // The mask can only be read by setting it, so it is set to 0 and restored at once; a mask of
    // 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error)
{
    std::error_code ec;
    fs::path target(path);
    // Resolving a link makes the rename replace the file it points to rather than the link; if
    // resolving fails, the link path itself is used.
    if (fs::is_symlink(fs::symlink_status(target, ec)))
    {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }

    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    // data/a.txt gives data/.a.txt.tmp-XXXXXX, a hidden file on the same file system as the
    // target, as rename requires.
    std::string tempName = (folder / ("." + target.filename().string() + kTempSuffix)).string();

    const int fd = ::mkstemp(tempName.data());
    if (fd < 0)
    {
        SetError(error, "Cannot create a temporary file in '" + folder.string() + "'", errno);
        return false;
    }

    struct stat existing{};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    const mode_t mode = (::stat(target.c_str(), &existing) == 0) ? (existing.st_mode & 07777) : NewFileMode();

    // Best effort: the content matters more than the permission bits.
    (void)::fchmod(fd, mode);

    bool ok = true;
    int failure = 0;
    // Each step runs only after the earlier ones succeeded, and errno is captured at once, before
    // close or unlink can change it.
    if (ok && !WriteAll(fd, content))
    {
        ok = false;
        failure = errno;
    }
    if (ok && ::fsync(fd) != 0)
    {
        ok = false;
        failure = errno;
    }
    // close always runs; its failure counts only when nothing failed before it.
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        failure = errno;
    }
    if (!ok)
    {
        SetError(error, "Cannot write '" + tempName + "'", failure);
        ::unlink(tempName.c_str());
        return false;
    }

    if (::rename(tempName.c_str(), target.c_str()) != 0)
    {
        SetError(error, "Cannot replace '" + target.string() + "'", errno);
        ::unlink(tempName.c_str());
        return false;
    }

    // Make the rename itself durable; a failure here loses nothing.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
