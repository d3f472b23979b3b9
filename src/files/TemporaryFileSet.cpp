#include "files/TemporaryFileSet.h"

#include "files/AtomicFile.h"
#include "files/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <random>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace
{

constexpr char kCreateFailedMessage[] = "Cannot create a temporary file in '{}': {}";
// Every stem tried was created, and its lock said held at once: the file
// system's locks do not work there.
constexpr char kLocksUnusableMessage[] =
    "Cannot lock a temporary file in '{}': file locks cannot be used in this folder";
// The note of a set's lock file (NotePlacing): its form's line, the stamp,
// a line for each file (its end, device and inode), then an empty line that
// marks the note whole. An older program's note (the stamp first, the ends
// alone) has no identities and never leads to a final name's removal.
constexpr char kNoteForm[] = "placing 2";
// The numbers of a file's line after its end.
constexpr std::size_t kNoteFileNumbers = 4;
constexpr char kNoteLineEnd = '\n';
constexpr char kNoteFieldSeparator = ' ';
constexpr char kNoteEnd[] = "\n\n";
// A note longer than this is none of a set's (a set of thousands of files
// takes a few hundred kilobytes).
constexpr off_t kMaxNoteSize = 16 << 20;

// 64 bits from the system's random source, drawn afresh for every stem (no
// generator state that a forked process would share).
std::string SystemRandomName()
{
    std::random_device device;
    const std::uint64_t high = device();
    const std::uint64_t low = device();
    return fmt::format("{:016x}", (high << 32) ^ low);
}

CTemporaryFileSet::NameSource g_nameSource = &SystemRandomName;

int TakeLock(const CTemporaryFileSet::LockCall& lock, int fd, int operation)
{
    return lock ? lock(fd, operation) : ::flock(fd, operation);
}

std::string FolderPath(const std::string& folder, std::string_view name)
{
    return (fs::path(folder) / name).string();
}

bool IsSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the open file is still the regular file under the name in the
// open folder (AT_FDCWD: a path): a lock file another set removed (and
// perhaps another made again) is not.
bool IsFileAtName(int fd, int folderFd, const char* name)
{
    struct stat open{};
    struct stat named{};
    return ::fstat(fd, &open) == 0 && ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(open.st_mode) && IsSameFile(open, named);
}

bool IsFileAtPath(int fd, const std::string& path)
{
    return IsFileAtName(fd, AT_FDCWD, path.c_str());
}

// Whether the file name belongs to the set of the stem: the stem followed by
// "_" or ".", as every end a set's writer chooses starts.
bool IsOfStem(std::string_view name, std::string_view stem)
{
    return name.size() > stem.size() && name.starts_with(stem) &&
           (name[stem.size()] == '_' || name[stem.size()] == '.');
}

// Whether the name is the lock file of a set of the prefix, in the form a
// set gives it: the prefix, the random part's lower-case hexadecimal digits
// and the lock extension.
bool IsSetLockName(std::string_view name, std::string_view prefix)
{
    const std::string_view extension = CTemporaryFileSet::kLockExtension;
    if (name.size() != prefix.size() + CTemporaryFileSet::kNameDigits + extension.size() ||
        !name.starts_with(prefix) || !name.ends_with(extension))
        return false;
    const std::string_view digits = name.substr(prefix.size(), CTemporaryFileSet::kNameDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Whether the file changed less than the stale age before now, a time on
// the folder's clock (or later than now).
bool IsRecent(const struct stat& status, std::time_t now)
{
    return status.st_mtime > now - static_cast<std::time_t>(CTemporaryFileSet::kStaleAge.count());
}

// Whether the name can be a file of the folder a note names: no folder in
// it, no "." or "..".
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// A decimal number of the note: digits only, no leading zero.
bool ParseNoteNumber(std::string_view text, std::uint64_t& value)
{
    if (text.empty() || (text.size() > 1 && text[0] == '0') ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The text of the open lock file; empty when it holds none a note can be.
std::string ReadNoteText(int fd)
{
    struct stat status{};
    if (::fstat(fd, &status) != 0 || status.st_size <= 0 || status.st_size > kMaxNoteSize)
        return {};
    std::string note(static_cast<std::size_t>(status.st_size), '\0');
    if (ReadUpTo(fd, note.data(), note.size(), 0) != static_cast<ssize_t>(note.size()))
        return {};
    return note;
}

// Whether the file is a regular file of the user the program runs as.
bool IsOwnFile(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

// The file's identity as a note gives it; none for a time of last
// modification before 1970.
std::optional<CTemporaryFileSet::PlacingNote::File> NotedIdentity(const struct stat& status)
{
    if (status.st_mtim.tv_sec < 0 || status.st_mtim.tv_nsec < 0)
        return std::nullopt;
    CTemporaryFileSet::PlacingNote::File file;
    file.device = static_cast<std::uint64_t>(status.st_dev);
    file.inode = static_cast<std::uint64_t>(status.st_ino);
    file.modifiedSeconds = static_cast<std::uint64_t>(status.st_mtim.tv_sec);
    file.modifiedNanoseconds = static_cast<std::uint64_t>(status.st_mtim.tv_nsec);
    return file;
}

// Whether the file is the one noted: the same inode and time of last
// modification, and the same device unless the note's devices are to be
// passed over (the folder's disk came back as another device).
bool IsNotedFile(const struct stat& status, const CTemporaryFileSet::PlacingNote::File& noted, bool sameDevice)
{
    const std::optional<CTemporaryFileSet::PlacingNote::File> identity = NotedIdentity(status);
    return identity && (!sameDevice || identity->device == noted.device) && identity->inode == noted.inode &&
           identity->modifiedSeconds == noted.modifiedSeconds &&
           identity->modifiedNanoseconds == noted.modifiedNanoseconds;
}

// Whether the lock file's note can be trusted: no one but its owner may
// write it.
bool IsWrittenOnlyByOwner(const struct stat& status)
{
    return (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Removes the files a killed set had put in place under the names of its
// note, unless anything is under the last of them (the one put in place
// last): the set was then complete, and the files are the save's. Only the
// files the set put there: the same file as noted, a regular file of this
// user. A folder whose disk came back (mounted again, the machine started
// again) may have another device number than the note gives: where none of
// the note's devices is the folder's, inode and time alone tell the file.
void RemovePlacedFiles(int lockFd, int folderFd, const CTemporaryFileSet::NameForms& forms)
{
    const std::optional<CTemporaryFileSet::PlacingNote> note =
        CTemporaryFileSet::ParseNote(ReadNoteText(lockFd), forms);
    struct stat folder{};
    if (!note || ::fstat(folderFd, &folder) != 0)
        return;
    struct stat status{};
    const std::string last = note->stamp + note->files.back().end;
    if (::fstatat(folderFd, last.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return;
    const std::uint64_t folderDevice = static_cast<std::uint64_t>(folder.st_dev);
    const bool sameDevice = std::any_of(note->files.begin(), note->files.end(),
                                        [folderDevice](const CTemporaryFileSet::PlacingNote::File& file) {
                                            return file.device == folderDevice;
                                        });
    for (const CTemporaryFileSet::PlacingNote::File& file : note->files)
    {
        const std::string name = note->stamp + file.end;
        if (::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && IsOwnFile(status) &&
            IsNotedFile(status, file, sameDevice))
            ::unlinkat(folderFd, name.c_str(), 0);
    }
}

// Opens a candidate lock file without blocking (a FIFO under the name) and
// without following a link, for writing when it may: a file system that
// emulates flock with byte-range locks (NFS) refuses an exclusive lock on a
// file open for reading only.
int OpenCandidateLock(int folderFd, const char* name)
{
    constexpr int kFlags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    const int fd = ::openat(folderFd, name, O_RDWR | kFlags);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return ::openat(folderFd, name, O_RDONLY | kFlags);
}

// An open folder, closed when the object goes.
class CFolderListing
{
public:
    explicit CFolderListing(const char* folder) : m_dir(::opendir(folder)) {}
    ~CFolderListing()
    {
        if (m_dir != nullptr)
            ::closedir(m_dir);
    }
    CFolderListing(const CFolderListing&) = delete;
    CFolderListing& operator=(const CFolderListing&) = delete;

    bool IsOpen() const { return m_dir != nullptr; }
    int GetFd() const { return ::dirfd(m_dir); }
    // The next entry's name; null at the end.
    const char* Next()
    {
        while (const dirent* entry = ::readdir(m_dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                return entry->d_name;
        return nullptr;
    }

private:
    DIR* m_dir;
};

// The steps of RemoveStaleSets.

// The names of the folder's files that start with the prefix (every file
// of a set does), in order, so that a stem's files are found together.
std::vector<std::string> NamesOfPrefix(CFolderListing& listing, std::string_view prefix)
{
    std::vector<std::string> names;
    while (const char* entry = listing.Next())
        if (std::string_view(entry).starts_with(prefix))
            names.emplace_back(entry);
    std::sort(names.begin(), names.end());
    return names;
}

// Whether the file under a lock file's name can be a lock file of this
// user's set: a regular file of this user with no other name (a hard link
// of another file is not).
bool IsOwnSetLock(const struct stat& status)
{
    return IsOwnFile(status) && status.st_nlink == 1;
}

// The lock files of this user's sets to look at: from the first whose
// name comes after startAfter, round, kMaxSetsLooked at most. Lock files
// of other users, or with other names, are passed over uncounted, so that
// they never keep a dead set of this user's from being looked at.
std::vector<const std::string*> SetsToLookAt(const std::vector<std::string>& names, std::string_view prefix,
                                             std::string_view startAfter, int folderFd)
{
    std::vector<const std::string*> locks;
    for (const std::string& name : names)
        if (IsSetLockName(name, prefix) && name != startAfter)
            locks.push_back(&name);
    const auto first = std::find_if(locks.begin(), locks.end(),
                                    [startAfter](const std::string* name) { return *name > startAfter; });
    std::rotate(locks.begin(), first, locks.end());
    std::vector<const std::string*> own;
    for (const std::string* name : locks)
    {
        if (own.size() == CTemporaryFileSet::kMaxSetsLooked)
            break;
        struct stat status{};
        if (::fstatat(folderFd, name->c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && IsOwnSetLock(status))
            own.push_back(name);
    }
    return own;
}

// Opens the lock file of a set that no live set holds and that has not
// changed for the stale age; none otherwise. Looked at before it is opened:
// a FIFO or a device under the name is none of a set's, nor a file of
// another user or with another name (a hard link), and a recent lock file
// may be a live set's. openStatus receives what the open file is.
CFileDescriptor OpenUnheldLock(int folderFd, const std::string& lockName, std::time_t folderNow,
                               const CTemporaryFileSet::LockCall& lock, struct stat& openStatus)
{
    struct stat lockStatus{};
    if (::fstatat(folderFd, lockName.c_str(), &lockStatus, AT_SYMLINK_NOFOLLOW) != 0 || !IsOwnSetLock(lockStatus) ||
        IsRecent(lockStatus, folderNow))
        return CFileDescriptor();
    CFileDescriptor candidate(OpenCandidateLock(folderFd, lockName.c_str()));
    const int fd = candidate.Get();
    if (fd < 0 || ::fstat(fd, &openStatus) != 0 || !S_ISREG(openStatus.st_mode) ||
        !IsSameFile(openStatus, lockStatus))
        return CFileDescriptor();
    // A live set holds its lock; a set whose save ended without removing
    // it (killed) holds nothing. Where locks cannot be had at all, the age
    // of the set's files alone decides.
    if (TakeLock(lock, fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR))
        return CFileDescriptor();
    if (!IsFileAtName(fd, folderFd, lockName.c_str()) || ::fstat(fd, &openStatus) != 0 || !IsOwnSetLock(openStatus))
        return CFileDescriptor();
    return candidate;
}

// The set's files to remove: only this user's regular files of the
// writers' forms are the set's. False when any regular file under the stem
// changed lately: a sign of a save still running where the lock locks
// nothing.
bool CollectStaleFiles(const std::vector<std::string>& names, const std::string& lockName, int folderFd,
                       const CTemporaryFileSet::NameForms& forms, std::time_t folderNow,
                       std::vector<const std::string*>& files)
{
    const std::string_view lockExtension = CTemporaryFileSet::kLockExtension;
    const std::string_view stem = std::string_view(lockName).substr(0, lockName.size() - lockExtension.size());
    for (auto name = std::lower_bound(names.begin(), names.end(), stem);
         name != names.end() && name->starts_with(stem); ++name)
    {
        if (*name == lockName || !IsOfStem(*name, stem))
            continue;
        struct stat status{};
        if (::fstatat(folderFd, name->c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (IsRecent(status, folderNow))
            return false;
        if (IsOwnFile(status) && forms.isEnd != nullptr && forms.isEnd(name->substr(stem.size())))
            files.push_back(&*name);
    }
    return true;
}

// Removes a dead set: the files it put in place first (as its note says,
// when nobody else may write the lock file), then its files, the lock file
// last, so that a clean-up cut short leaves the lock that leads the next
// one to the rest.
void RemoveSet(int lockFd, const struct stat& lockStatus, int folderFd, const std::string& lockName,
               const CTemporaryFileSet::NameForms& forms, const std::vector<const std::string*>& files)
{
    if (IsWrittenOnlyByOwner(lockStatus))
        RemovePlacedFiles(lockFd, folderFd, forms);
    for (const std::string* name : files)
        ::unlinkat(folderFd, name->c_str(), 0);
    if (IsFileAtName(lockFd, folderFd, lockName.c_str()))
        ::unlinkat(folderFd, lockName.c_str(), 0);
}

} // namespace

CTemporaryFileSet::NameSource CTemporaryFileSet::SetNameSource(NameSource source)
{
    const NameSource previous = g_nameSource;
    g_nameSource = source != nullptr ? source : &SystemRandomName;
    return previous;
}

std::string CTemporaryFileSet::FormatNote(const PlacingNote& note)
{
    std::string text = kNoteForm;
    text += kNoteLineEnd;
    text += note.stamp;
    text += kNoteLineEnd;
    for (const PlacingNote::File& file : note.files)
        text += fmt::format("{0}{1}{2}{1}{3}{1}{4}{1}{5}{6}", file.end, kNoteFieldSeparator, file.device, file.inode,
                            file.modifiedSeconds, file.modifiedNanoseconds, kNoteLineEnd);
    text += kNoteLineEnd;
    return text;
}

std::optional<CTemporaryFileSet::PlacingNote> CTemporaryFileSet::ParseNote(std::string_view text,
                                                                           const NameForms& forms)
{
    if (forms.isStamp == nullptr || forms.isEnd == nullptr || !text.ends_with(kNoteEnd))
        return std::nullopt;
    // The lines, each ended by its line end, before the empty line.
    text.remove_suffix(1);
    std::vector<std::string_view> lines;
    while (!text.empty())
    {
        const std::size_t end = text.find(kNoteLineEnd);
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (lines.size() < 3 || lines[0] != kNoteForm || !forms.isStamp(lines[1]) || !IsPlainName(lines[1]))
        return std::nullopt;
    PlacingNote note;
    note.stamp = lines[1];
    for (std::size_t i = 2; i < lines.size(); ++i)
    {
        std::string_view line = lines[i];
        const std::size_t separator = line.find(kNoteFieldSeparator);
        if (separator == std::string_view::npos)
            return std::nullopt;
        PlacingNote::File file;
        file.end = line.substr(0, separator);
        if (!forms.isEnd(file.end) || !IsPlainName(note.stamp + file.end))
            return std::nullopt;
        line.remove_prefix(separator + 1);
        std::uint64_t* const numbers[kNoteFileNumbers] = {&file.device, &file.inode, &file.modifiedSeconds,
                                                          &file.modifiedNanoseconds};
        for (std::size_t n = 0; n < kNoteFileNumbers; ++n)
        {
            const std::size_t end = n + 1 < kNoteFileNumbers ? line.find(kNoteFieldSeparator) : line.size();
            if (end == std::string_view::npos || !ParseNoteNumber(line.substr(0, end), *numbers[n]))
                return std::nullopt;
            line.remove_prefix(std::min(end + 1, line.size()));
        }
        note.files.push_back(std::move(file));
    }
    return note;
}

CTemporaryFileSet::CTemporaryFileSet(std::string folder, std::string prefix, NameForms forms, LockCall lock)
    : m_folder(std::move(folder)), m_prefix(std::move(prefix)), m_forms(forms), m_lock(std::move(lock))
{
    if (!Claim())
        return;
    // The folder's clock: the time its file system gave the lock file just
    // made, not this machine's. A clean-up that runs out of memory leaves
    // the rest to later sets; the stem stays claimed.
    struct stat status{};
    try
    {
        if (::fstat(m_lockFd.Get(), &status) == 0)
            m_staleSetsRemoved = RemoveStaleSets(m_folder, m_prefix, m_forms, status.st_mtime, m_lock,
                                                 m_stem + kLockExtension);
    }
    catch (const std::exception&)
    {
    }
}

CTemporaryFileSet::~CTemporaryFileSet()
{
    Discard();
    // Removed while still held: no other set can take it as stale. A note
    // kept for the clean-up stays, and the lock is let go with the
    // descriptor.
    if (!m_keepNote)
        RemoveLockFile();
}

void CTemporaryFileSet::RemoveLockFile()
{
    if (m_lockFd.IsOpen() && !m_lockRemoved && IsFileAtPath(m_lockFd.Get(), m_lockPath))
        ::unlink(m_lockPath.c_str());
    m_lockRemoved = true;
}

bool CTemporaryFileSet::Release()
{
    m_files.clear();
    // The renames that put the files in place reach the disk before the
    // note goes: a note emptied on disk while a rename is not yet there
    // would leave, after a crash, files in place without the one put last,
    // and nothing to remove them.
    SyncFolder(m_folder);
    if (!m_lockFd.IsOpen() || m_lockRemoved)
        return true;
    if (::ftruncate(m_lockFd.Get(), 0) == 0 && ::fdatasync(m_lockFd.Get()) == 0)
        return true;
    RemoveLockFile();
    return false;
}

bool CTemporaryFileSet::Claim()
{
    int failure = EEXIST;
    bool lockHeld = false;
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt)
    {
        const std::string stem = m_prefix + g_nameSource();
        const std::string lockPath = FolderPath(m_folder, stem + kLockExtension);
        // Readable and writable by its owner only: the note it will hold
        // is trusted by this user's later saves.
        CFileDescriptor fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd.IsOpen())
        {
            failure = errno;
            lockHeld = false;
            if (failure == EEXIST)
                continue;
            break;
        }
        // A new file whose lock is held at once: a set of an older program
        // that took it for stale (it removes it), or a file system whose
        // locks always say held. The file is this set's own: it goes, and
        // another stem is tried. A file system without locks leaves the
        // exclusive creation alone to claim the stem.
        if (TakeLock(m_lock, fd.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        {
            if (IsFileAtPath(fd.Get(), lockPath))
                ::unlink(lockPath.c_str());
            lockHeld = true;
            continue;
        }
        if (!IsFileAtPath(fd.Get(), lockPath))
            continue;
        m_stem = stem;
        m_lockPath = lockPath;
        m_lockFd = std::move(fd);
        return true;
    }
    m_error = lockHeld ? fmt::format(kLocksUnusableMessage, m_folder)
                       : fmt::format(kCreateFailedMessage, m_folder, std::strerror(failure));
    return false;
}

std::string CTemporaryFileSet::PathOf(std::string_view end) const
{
    return FolderPath(m_folder, m_stem + std::string(end));
}

void CTemporaryFileSet::Add(const std::string& path)
{
    m_files.push_back(path);
}

void CTemporaryFileSet::Discard()
{
    for (const std::string& file : m_files)
        ::unlink(file.c_str());
    m_files.clear();
}

void CTemporaryFileSet::DiscardAll() noexcept
{
    Discard();
    if (!m_lockFd.IsOpen())
        return;
    CFolderListing listing(m_folder.c_str());
    if (!listing.IsOpen())
        return;
    const std::string_view lockExtension = kLockExtension;
    while (const char* entry = listing.Next())
    {
        const std::string_view name = entry;
        // The lock file stays the set's until the set goes.
        if (!IsOfStem(name, m_stem) ||
            (name.size() == m_stem.size() + lockExtension.size() && name.ends_with(lockExtension)))
            continue;
        struct stat status{};
        if (::fstatat(listing.GetFd(), entry, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            ::unlinkat(listing.GetFd(), entry, 0);
    }
}

bool CTemporaryFileSet::HasLostFiles() const
{
    struct stat status{};
    return std::any_of(m_files.begin(), m_files.end(), [&status](const std::string& file) {
        return ::lstat(file.c_str(), &status) != 0 && errno == ENOENT;
    });
}

bool CTemporaryFileSet::NotePlacing(std::string_view stamp)
{
    if (!m_lockFd.IsOpen() || m_lockRemoved || m_files.empty() || m_forms.isStamp == nullptr ||
        m_forms.isEnd == nullptr || !m_forms.isStamp(stamp) || !IsPlainName(stamp) || stamp.find(kNoteLineEnd) != std::string_view::npos)
        return false;
    PlacingNote note;
    note.stamp = stamp;
    for (const std::string& file : m_files)
    {
        const std::string name = fs::path(file).filename().string();
        struct stat status{};
        if (!IsOfStem(name, m_stem) || ::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            return false;
        std::optional<PlacingNote::File> noted = NotedIdentity(status);
        if (!noted)
            return false;
        noted->end = name.substr(m_stem.size());
        note.files.push_back(std::move(*noted));
    }
    const std::string text = FormatNote(note);
    // What the clean-up will read back, or no note at all.
    if (!ParseNote(text, m_forms))
        return false;
    // Emptied first: a note cut short by a kill is no whole note. On disk
    // before any file takes its final name.
    const int fd = m_lockFd.Get();
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    if (WriteAll(fd, text) && ::fdatasync(fd) == 0)
        return true;
    ::ftruncate(fd, 0);
    return false;
}

int CTemporaryFileSet::RemoveStaleSets(const std::string& folder, std::string_view prefix, const NameForms& forms,
                                       std::time_t folderNow, const LockCall& lock, std::string_view startAfter)
{
    CFolderListing listing(folder.c_str());
    if (!listing.IsOpen())
        return 0;
    const int folderFd = listing.GetFd();
    const std::vector<std::string> names = NamesOfPrefix(listing, prefix);
    int removed = 0;
    for (const std::string* lockName : SetsToLookAt(names, prefix, startAfter, folderFd))
    {
        struct stat lockStatus{};
        const CFileDescriptor candidate = OpenUnheldLock(folderFd, *lockName, folderNow, lock, lockStatus);
        std::vector<const std::string*> files;
        if (!candidate.IsOpen() || !CollectStaleFiles(names, *lockName, folderFd, forms, folderNow, files))
            continue;
        RemoveSet(candidate.Get(), lockStatus, folderFd, *lockName, forms, files);
        ++removed;
    }
    return removed;
}
