#include "files/AtomicFile.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/FileIdentity.h"
#include "files/FileDescriptor.h"

namespace fs = std::filesystem;

namespace
{

// The temporary file's name: this prefix and a random suffix. It does not
// repeat the target's name, so any name the folder accepts can be saved.
constexpr const char* kTempPrefix = ".tn";
constexpr std::size_t kTempSuffixLength = 8;
constexpr int kTempNameAttempts = 100;

void SetError(std::string* error, const std::string& what, int errnum)
{
    if (error)
        *error = what + ": " + std::strerror(errnum);
}


std::string RandomSuffix()
{
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string suffix;
    for (std::size_t i = 0; i < kTempSuffixLength; ++i)
        suffix += kLetters[pick(generator)];
    return suffix;
}

// A file written to its temporary file beside the target, not yet renamed.
struct PendingFile
{
    fs::path target;
    std::string temp;
};

// The change time a rename gave the file written, when the file at target
// is still that file as it was written (else another program wrote it
// meanwhile, and the identity under the temporary name stays: it differs
// from the file's, and the next check reads the file).
void TakeChangeTimeOfRename(const std::string& target, CFileIdentity& written)
{
    const CFileIdentity now = CFileIdentity::OfPath(target);
    if (now.known && now.device == written.device && now.inode == written.inode && now.size == written.size &&
        now.modifiedSeconds == written.modifiedSeconds && now.modifiedNanoseconds == written.modifiedNanoseconds)
        written = now;
}

// The target a save replaces: a symbolic link is followed.
fs::path ResolveTarget(const std::string& path)
{
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(fs::symlink_status(target, ec)))
    {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    return target;
}

// Checks the target and opens a new, empty temporary file beside it. The
// file is created with mode 0666 for the kernel to apply the file-creation
// mask, and takes an existing target's permissions.
bool OpenTemporary(const std::string& path, PendingFile& pending, CFileDescriptor& fd, std::string* error)
{
    pending.target = ResolveTarget(path);
    struct stat existing{};
    const bool exists = ::stat(pending.target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
    {
        SetError(error, "Cannot replace '" + path + "'", EISDIR);
        return false;
    }
    // The rename needs only the folder's permission, so the file's own bits
    // are checked here; the owner's write bit binds every user, also root.
    if (exists && ((existing.st_mode & S_IWUSR) == 0 ||
                   (::access(pending.target.c_str(), W_OK) != 0 && errno == EACCES)))
    {
        if (error)
            *error = "Cannot replace '" + path + "': the file is write-protected";
        return false;
    }

    fs::path folder = pending.target.parent_path();
    if (folder.empty())
        folder = ".";
    fd.Reset();
    int failure = 0;
    for (int attempt = 0; attempt < kTempNameAttempts && !fd.IsOpen(); ++attempt)
    {
        pending.temp = (folder / (kTempPrefix + RandomSuffix())).string();
        fd.Reset(::open(pending.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        failure = errno;
        if (!fd.IsOpen() && failure != EEXIST)
            break;
    }
    if (!fd.IsOpen())
    {
        // Said plainly where the cause is plain: a folder that is not there,
        // or one that takes no new files (no permission, read-only, or a
        // system folder such as /proc, which answers "No such file").
        std::error_code ignored;
        if (error && failure == ENOENT && !fs::is_directory(folder, ignored))
            *error = "The folder '" + folder.string() + "' does not exist";
        else if (error && (failure == ENOENT || failure == EACCES || failure == EPERM || failure == EROFS))
            *error = "The folder '" + folder.string() + "' cannot be written to";
        else
            SetError(error, "Cannot create a temporary file in '" + folder.string() + "'", failure);
        return false;
    }

    // Best effort: the content matters more than the permission bits.
    if (exists)
        (void)::fchmod(fd.Get(), existing.st_mode & 07777);
    return true;
}

// What becomes of a written file's content before it is closed: nothing,
// its writing to disk started (a hint, not waited for), or flushed to disk.
enum class Flush
{
    None,
    Start,
    Wait,
};

// Writes the content to the open file, flushes it as asked and closes it;
// 0, or the first failure's errno.
int WriteAndClose(CFileDescriptor& fd, std::string_view content, Flush flush)
{
    int failure = WriteAll(fd.Get(), content) ? 0 : errno;
    if (failure == 0 && flush == Flush::Wait && ::fsync(fd.Get()) != 0)
        failure = errno;
    if (failure == 0 && flush == Flush::Start)
        ::sync_file_range(fd.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    if (!fd.Close() && failure == 0)
        failure = errno;
    return failure;
}

// Flushes a written file to disk by its name; 0, or errno.
int SyncFile(const std::string& path)
{
    const CFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen())
        return errno;
    return ::fsync(fd.Get()) == 0 ? 0 : errno;
}

// Writes content to a new temporary file beside the target.
bool WriteTemporary(const std::string& path, std::string_view content, bool syncToDisk, PendingFile& pending,
                    std::string* error)
{
    CFileDescriptor fd;
    if (!OpenTemporary(path, pending, fd, error))
        return false;
    if (const int failure = WriteAndClose(fd, content, syncToDisk ? Flush::Wait : Flush::None); failure != 0)
    {
        SetError(error, "Cannot write '" + path + "'", failure);
        ::unlink(pending.temp.c_str());
        return false;
    }
    return true;
}

// Makes the renames in the target's folder durable.
void SyncParentFolder(const fs::path& target)
{
    const fs::path folder = target.parent_path();
    SyncFolder(folder.empty() ? std::string(".") : folder.string());
}

} // namespace

bool WriteAll(int fd, std::string_view content)
{
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0)
    {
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

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error, bool syncToDisk)
{
    return WriteFilesAtomically({{path, content}}, error, syncToDisk);
}

bool WriteFileAtomically(const std::string& path, std::string_view content, CFileIdentity& written,
                         std::string* error)
{
    return WriteFilesAtomically({{path, content, &written}}, error, true);
}

bool WriteNewFile(const std::string& path, std::string_view content, std::string* error)
{
    CFileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd.IsOpen())
    {
        SetError(error, "Cannot create '" + path + "'", errno);
        return false;
    }
    // Only started: the flush that counts is the caller's.
    if (const int failure = WriteAndClose(fd, content, Flush::Start); failure != 0)
    {
        SetError(error, "Cannot write '" + path + "'", failure);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

void SyncFolder(const std::string& folder)
{
    const CFileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen())
        ::fsync(fd.Get());
}

bool FlushFilesToDisk(const std::string& folder, const std::vector<std::string>& paths, std::string* reason)
{
    if (const CFileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        folderFd.IsOpen() && ::syncfs(folderFd.Get()) == 0)
        return true;
    for (const std::string& path : paths)
    {
        if (const int failure = SyncFile(path); failure != 0)
        {
            if (reason)
                *reason = std::strerror(failure);
            return false;
        }
    }
    return true;
}

bool WriteFilesAtomically(const std::vector<AtomicFileContent>& files, std::string* error, bool syncToDisk)
{
    std::vector<PendingFile> pending;
    pending.reserve(files.size());
    const auto discard = [&pending] {
        for (const PendingFile& file : pending)
            ::unlink(file.temp.c_str());
    };
    for (const AtomicFileContent& file : files)
    {
        PendingFile written;
        if (!WriteTemporary(file.path, file.content, syncToDisk, written, error))
        {
            discard();
            return false;
        }
        pending.push_back(std::move(written));
    }

    // The folders to sync are named before the first rename: after it the
    // files are in place, and nothing may fail for want of memory.
    std::vector<std::string> folders;
    try
    {
        if (syncToDisk)
        {
            folders.reserve(pending.size());
            for (const PendingFile& file : pending)
            {
                const fs::path folder = file.target.parent_path();
                folders.push_back(folder.empty() ? std::string(".") : folder.string());
            }
        }
    }
    catch (...)
    {
        discard();
        throw;
    }
    // A renamed file keeps its device, inode, size and modification time:
    // its identity is taken under the temporary name, which is this save's
    // alone; the rename then sets only its change time, taken after it.
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (files[i].written)
            *files[i].written = CFileIdentity::OfPath(pending[i].temp);
    for (std::size_t i = 0; i < pending.size(); ++i)
    {
        if (::rename(pending[i].temp.c_str(), pending[i].target.c_str()) != 0)
        {
            SetError(error, "Cannot replace '" + files[i].path + "'", errno);
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i));
            discard();
            return false;
        }
    }
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (files[i].written)
            TakeChangeTimeOfRename(pending[i].target.string(), *files[i].written);
    // Make the renames themselves durable; a failure here loses nothing.
    for (const std::string& folder : folders)
        SyncFolder(folder);
    return true;
}

namespace
{
// A rename that fails with EEXIST when the new name is taken; on file
// systems without an exclusive rename, a hard link and an unlink.
int RenameExclusive(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return -1;
    if (::link(from.c_str(), to.c_str()) != 0)
        return -1;
    ::unlink(from.c_str());
    return 0;
}
}  // namespace

bool RenameWithoutReplacing(const std::vector<FileRename>& renames, std::string* error, bool* taken,
                            std::size_t* placed)
{
    if (taken)
        *taken = false;
    if (placed)
        *placed = 0;
    for (std::size_t i = 0; i < renames.size(); ++i)
    {
        if (RenameExclusive(renames[i].from, renames[i].to) == 0)
        {
            if (placed)
                *placed = i + 1;
            continue;
        }
        const int failure = errno;
        // The files just renamed are this call's own: they go back before
        // anything that may allocate (and throw).
        std::size_t left = i;
        PutBackRenames(renames, left);
        if (placed)
            *placed = left;
        if (taken)
            *taken = failure == EEXIST;
        SetError(error, "Cannot create '" + renames[i].to + "'", failure);
        return false;
    }
    return true;
}

void PutBackRenames(const std::vector<FileRename>& renames, std::size_t& placed) noexcept
{
    while (placed > 0 && ::rename(renames[placed - 1].to.c_str(), renames[placed - 1].from.c_str()) == 0)
        --placed;
}

bool BeginFileReplacement(const std::string& path, FileReplacement& replacement, std::string* error)
{
    replacement = FileReplacement{path, {}, {}};
    PendingFile pending;
    CFileDescriptor fd;
    if (!OpenTemporary(path, pending, fd, error))
        return false;
    fd.Close();
    replacement.target = pending.target.string();
    replacement.temp = pending.temp;
    return true;
}

bool CommitFileReplacement(FileReplacement& replacement, std::string* error)
{
    if (replacement.temp.empty())
    {
        SetError(error, "Cannot write '" + replacement.path + "'", ENOENT);
        return false;
    }
    // What the writer wrote reaches the disk before the name does.
    if (const int failure = SyncFile(replacement.temp); failure != 0)
    {
        SetError(error, "Cannot write '" + replacement.path + "'", failure);
        DiscardFileReplacement(replacement);
        return false;
    }
    if (::rename(replacement.temp.c_str(), replacement.target.c_str()) != 0)
    {
        SetError(error, "Cannot replace '" + replacement.path + "'", errno);
        DiscardFileReplacement(replacement);
        return false;
    }
    replacement.temp.clear();
    SyncParentFolder(replacement.target);
    return true;
}

void DiscardFileReplacement(FileReplacement& replacement)
{
    if (!replacement.temp.empty())
        ::unlink(replacement.temp.c_str());
    replacement.temp.clear();
}

void IgnoreFileSizeLimitSignal()
{
    ::signal(SIGXFSZ, SIG_IGN);
}
