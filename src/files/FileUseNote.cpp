#include "files/FileUseNote.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "files/AtomicFile.h"
#include "files/FileIdentity.h"

namespace fs = std::filesystem;

namespace
{
constexpr std::string_view kNoteHeader = "TARNEL file in use";
constexpr char kNoteFormat[] = "{}\nhost={}\nuser={}\npid={}\nsince={}\n";
constexpr char kNotePrefix[] = ".";
constexpr char kNoteSuffix[] = ".lock";
// Where ".<name>.lock" would pass the longest name a folder takes, the name
// is cut and this mark and a digest of the whole name take the cut's place.
constexpr char kShortenedMark = '~';
// A note is a few short lines: more is not a note.
constexpr std::size_t kLargestNote = 4096;
// Takes tried when the note goes while it is taken (its copy closed the
// file meanwhile, or a note left by another user was replaced).
constexpr int kTakeAttempts = 5;

// flock without waiting, again after a signal; 0 or errno.
int TryLock(int fd, int operation)
{
    for (;;)
    {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

std::string ReadNoteText(int fd)
{
    std::string text(kLargestNote, '\0');
    const ssize_t got = ReadUpTo(fd, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

bool IsThisProcess(const CFileUseNote::Holder& holder, const CFileUseNote::Holder& self)
{
    return holder.host == self.host && holder.pid == self.pid;
}

bool IsSameFile(int fd, const std::string& path)
{
    const CFileIdentity open = CFileIdentity::OfDescriptor(fd);
    const CFileIdentity named = CFileIdentity::OfPath(path);
    return open.known && named.known && open.device == named.device && open.inode == named.inode;
}

// Whether the file open at fd can be a note: a regular file with one name,
// no larger than a note. A hard link to another file (a project, anyone's
// file), a larger file or anything that is not a regular file is someone
// else's and never written.
bool CanBeNote(int fd)
{
    struct stat info = {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
           static_cast<std::uint64_t>(info.st_size) <= kLargestNote;
}

// Whether a note's text is one: empty (a note being written, or one whose
// copy ended before it wrote), or its first line the note's header (or the
// start of it, while it is written).
bool IsNoteText(std::string_view text)
{
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos)
        return kNoteHeader.substr(0, text.size()) == text;
    return text.substr(0, end) == kNoteHeader;
}

// How a note open at fd stands, its lock tried with `operation` (a free
// note then stays locked by fd).
enum class NoteStand
{
    NotANote,    // no note of the program's: left alone
    Free,        // the copy that wrote it has ended, or none wrote it yet
    Locked,      // a copy holds its lock
    HeldByText,  // no locks on this file system, and its text names a copy that runs
};

struct NoteLook
{
    NoteStand stand = NoteStand::NotANote;
    std::optional<CFileUseNote::Holder> holder;  // what its text says
};

NoteLook LookAtNote(int fd, int operation, const CFileUseNote::Holder& self)
{
    NoteLook look;
    if (!CanBeNote(fd))
        return look;
    const int locked = TryLock(fd, operation);
    const std::string text = ReadNoteText(fd);
    if (!IsNoteText(text))
        return look;
    look.holder = CFileUseNote::ParseNote(text);
    if (locked == 0)
        look.stand = NoteStand::Free;
    else if (locked == EWOULDBLOCK)
        look.stand = NoteStand::Locked;
    else
        // Without locks the note's text decides.
        look.stand = look.holder && CFileUseNote::IsHeldByText(*look.holder, self, std::time(nullptr))
                         ? NoteStand::HeldByText
                         : NoteStand::Free;
    return look;
}

// Gives the note's group and the others the right to write it where they
// may write its folder, so that a colleague's copy can take over a note
// this one left (a crash): the file-creation mask (022) would keep it
// this user's alone. Only the note's owner changes its mode.
void LetTheFolderWritersWriteTheNote(int fd, const std::string& notePath)
{
    struct stat note = {};
    struct stat folder = {};
    if (::fstat(fd, &note) != 0 || note.st_uid != ::geteuid() ||
        ::stat(fs::path(notePath).parent_path().c_str(), &folder) != 0)
        return;
    mode_t wanted = note.st_mode & 07777;
    if ((folder.st_mode & S_IWGRP) != 0)
        wanted |= S_IRGRP | S_IWGRP;
    if ((folder.st_mode & S_IWOTH) != 0)
        wanted |= S_IROTH | S_IWOTH;
    if (wanted != (note.st_mode & 07777))
        ::fchmod(fd, wanted);
}

// A free note that this copy may not write (left by another user's copy
// that ended, made before its folder let others write it) removed, so
// that a new one can take its name: true when it was (or went meanwhile).
// Anything that is not a free note stays.
bool RemoveFreeNoteOfAnother(const std::string& notePath, const CFileUseNote::Holder& self)
{
    const CFileDescriptor fd(::open(notePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.IsOpen())
        return errno == ENOENT;
    if (LookAtNote(fd.Get(), LOCK_EX, self).stand != NoteStand::Free)
        return false;
    if (!IsSameFile(fd.Get(), notePath))
        return true;
    return ::unlink(notePath.c_str()) == 0;
}

// Closes a note's descriptor off the caller's thread: the close of a file
// whose name is gone frees it on disk, which can wait on the disk for
// milliseconds. Its lock no longer matters: no name leads to it.
void CloseInTheBackground(CFileDescriptor fd) noexcept
{
    const int descriptor = fd.Get();
    try
    {
        std::thread([descriptor] { ::close(descriptor); }).detach();
        fd.Release();
    }
    catch (...)
    {
        // No thread to be had: fd closes it here.
    }
}

// 64-bit FNV-1a: the same on every computer and in every build, so that
// copies of any version name one shortened note alike.
std::uint64_t StableDigest(std::string_view bytes)
{
    std::uint64_t digest = 14695981039346656037ull;
    for (const char byte : bytes)
    {
        digest ^= static_cast<unsigned char>(byte);
        digest *= 1099511628211ull;
    }
    return digest;
}

// The note's file name for a file named `name`, no longer than the folder
// takes.
std::string NoteNameFor(const std::string& name)
{
    const std::string whole = kNotePrefix + name + kNoteSuffix;
    if (whole.size() <= NAME_MAX)
        return whole;
    const std::string tail = fmt::format("{}{:016x}{}", kShortenedMark, StableDigest(name), kNoteSuffix);
    std::size_t kept = NAME_MAX - tail.size() - std::strlen(kNotePrefix);
    // Not within a character of UTF-8.
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept;
    return kNotePrefix + name.substr(0, kept) + tail;
}

}  // namespace

CFileUseNote::Holder CFileUseNote::ThisProcess()
{
    Holder self;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0)
        self.host = host;
    struct passwd entry = {};
    struct passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        self.user = found->pw_name;
    else if (const char* user = std::getenv("USER"))
        self.user = user;
    self.pid = static_cast<long>(::getpid());
    self.since = std::time(nullptr);
    return self;
}

std::string CFileUseNote::NotePathFor(const std::string& path)
{
    std::error_code error;
    fs::path file = fs::weakly_canonical(fs::path(path), error);
    if (error || file.empty())
        file = fs::absolute(fs::path(path), error).lexically_normal();
    return (file.parent_path() / NoteNameFor(file.filename().string())).string();
}

std::optional<CFileUseNote::Holder> CFileUseNote::ParseNote(const std::string& text)
{
    std::string_view rest = text;
    const auto nextLine = [&rest] {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        return line;
    };
    if (nextLine() != kNoteHeader)
        return std::nullopt;
    Holder holder;
    bool hasPid = false;
    while (!rest.empty())
    {
        const std::string_view line = nextLine();
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "host")
            holder.host = value;
        else if (key == "user")
            holder.user = value;
        else if (key == "pid")
            hasPid = std::from_chars(value.data(), value.data() + value.size(), holder.pid).ec == std::errc();
        else if (key == "since")
        {
            long long since = 0;
            if (std::from_chars(value.data(), value.data() + value.size(), since).ec == std::errc())
                holder.since = static_cast<std::time_t>(since);
        }
    }
    if (!hasPid)
        return std::nullopt;
    return holder;
}

std::string CFileUseNote::FormatNote(const Holder& holder)
{
    return fmt::format(kNoteFormat, kNoteHeader, holder.host, holder.user, holder.pid,
                       static_cast<long long>(holder.since));
}

std::string CFileUseNote::DescribeHolder(const Holder& holder)
{
    std::string text;
    if (!holder.user.empty())
        text += "by " + holder.user;
    if (!holder.host.empty())
        text += (text.empty() ? "on " : " on ") + holder.host;
    std::tm local = {};
    char when[64] = {};
    if (holder.since > 0 && ::localtime_r(&holder.since, &local) &&
        std::strftime(when, sizeof when, "%d/%m/%Y %H:%M", &local) > 0)
        text += (text.empty() ? "since " : " since ") + std::string(when);
    return text.empty() ? text : " (" + text + ")";
}

bool CFileUseNote::IsHeldByText(const Holder& note, const Holder& self, std::time_t now)
{
    if (note.host == self.host)
    {
        if (note.pid == self.pid || note.pid <= 0)
            return false;
        // A process that runs, also one of another user (EPERM).
        return ::kill(static_cast<pid_t>(note.pid), 0) == 0 || errno == EPERM;
    }
    return note.since > now - kForeignNoteAge;
}

std::optional<CFileUseNote::Holder> CFileUseNote::FindOtherHolder(const std::string& path)
{
    const std::string notePath = NotePathFor(path);
    const CFileDescriptor fd(::open(notePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.IsOpen())
        return std::nullopt;
    const Holder self = ThisProcess();
    const NoteLook look = LookAtNote(fd.Get(), LOCK_SH, self);
    switch (look.stand)
    {
    case NoteStand::Locked:
        if (look.holder && IsThisProcess(*look.holder, self))
            return std::nullopt;
        return look.holder.value_or(Holder{});
    case NoteStand::HeldByText:
        return look.holder;
    case NoteStand::NotANote:
    case NoteStand::Free:
        break;
    }
    return std::nullopt;
}

CFileUseNote::CFileUseNote(Holder self) : m_self(std::move(self))
{
}

CFileUseNote::~CFileUseNote()
{
    Release();
}

CFileUseNote::Result CFileUseNote::Take(const std::string& path)
{
    Release();
    m_other = Holder{};
    const std::string notePath = NotePathFor(path);
    for (int attempt = 0; attempt < kTakeAttempts; ++attempt)
    {
        CFileDescriptor fd(::open(notePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666));
        if (!fd.IsOpen())
        {
            const int error = errno;
            // A free note this copy may not write gives way to a new one.
            if ((error == EACCES || error == EPERM) && RemoveFreeNoteOfAnother(notePath, m_self))
                continue;
            // No note can be written here (a read-only folder, a symbolic
            // link or a folder at its name): whether another copy has the
            // file is still told.
            if (std::optional<Holder> other = FindOtherHolder(path))
            {
                m_other = *other;
                return Result::HeldByOther;
            }
            return Result::NotPossible;
        }
        const NoteLook look = LookAtNote(fd.Get(), LOCK_EX, m_self);
        if (look.stand == NoteStand::NotANote)
            return Result::NotPossible;  // someone else's file: left as it is
        if (look.stand != NoteStand::Free)
        {
            m_other = look.holder.value_or(Holder{});
            return Result::HeldByOther;
        }
        // A note its copy removed while this one opened it: take a new one.
        if (!IsSameFile(fd.Get(), notePath))
            continue;
        m_self.since = std::time(nullptr);
        const std::string text = FormatNote(m_self);
        if (::ftruncate(fd.Get(), 0) != 0 || !WriteAll(fd.Get(), text))
        {
            // A note not written whole (a full disk) is no note: removed,
            // under the lock, as it is still this one.
            if (IsSameFile(fd.Get(), notePath))
                ::unlink(notePath.c_str());
            return Result::NotPossible;
        }
        LetTheFolderWritersWriteTheNote(fd.Get(), notePath);
        m_fd = std::move(fd);
        m_notePath = notePath;
        m_written = text;
        return Result::Taken;
    }
    return Result::NotPossible;
}

void CFileUseNote::Release() noexcept
{
    if (!m_fd.IsOpen())
        return;
    // Removed under the lock, and only when it is still the note this copy
    // wrote (a copy that took it over after a lost lock keeps its own).
    if (IsSameFile(m_fd.Get(), m_notePath) && ReadNoteText(m_fd.Get()) == m_written)
        ::unlink(m_notePath.c_str());
    CloseInTheBackground(std::move(m_fd));
    m_notePath.clear();
    m_written.clear();
}
