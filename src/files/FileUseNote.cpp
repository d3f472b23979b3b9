#include "files/FileUseNote.h"

#include <cerrno>
#include <cstdlib>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "files/AtomicFile.h"
#include "files/DiskFileState.h"

namespace fs = std::filesystem;

namespace
{
constexpr std::string_view kNoteHeader = "TARNEL file in use";
constexpr char kNoteFormat[] = "{}\nhost={}\nuser={}\npid={}\nsince={}\n";
constexpr char kNotePrefix[] = ".";
constexpr char kNoteSuffix[] = ".lock";
// A note is a few short lines: more is not a note.
constexpr std::size_t kLargestNote = 4096;
// Takes tried when the note goes while it is taken (its copy closed the
// file meanwhile).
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
    return (file.parent_path() / (kNotePrefix + file.filename().string() + kNoteSuffix)).string();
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
    return text;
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
    const int locked = TryLock(fd.Get(), LOCK_SH);
    if (locked == 0)
        return std::nullopt;  // free: the copy that wrote it has ended
    const std::optional<Holder> holder = ParseNote(ReadNoteText(fd.Get()));
    if (locked == EWOULDBLOCK)
    {
        if (holder && IsThisProcess(*holder, self))
            return std::nullopt;
        return holder ? *holder : Holder{};
    }
    // No locks on this file system: the text decides.
    if (holder && IsHeldByText(*holder, self, std::time(nullptr)))
        return holder;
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
            // No note can be written here (a read-only folder, another
            // user's note): whether another copy has the file is still told.
            if (std::optional<Holder> other = FindOtherHolder(path))
            {
                m_other = *other;
                return Result::HeldByOther;
            }
            return Result::NotPossible;
        }
        const int locked = TryLock(fd.Get(), LOCK_EX);
        if (locked == EWOULDBLOCK)
        {
            m_other = ParseNote(ReadNoteText(fd.Get())).value_or(Holder{});
            return Result::HeldByOther;
        }
        if (locked != 0)
        {
            // No locks on this file system: the text decides.
            const std::optional<Holder> note = ParseNote(ReadNoteText(fd.Get()));
            if (note && IsHeldByText(*note, m_self, std::time(nullptr)))
            {
                m_other = *note;
                return Result::HeldByOther;
            }
        }
        // A note its copy removed while this one opened it: take a new one.
        if (!IsSameFile(fd.Get(), notePath))
            continue;
        m_self.since = std::time(nullptr);
        const std::string text = FormatNote(m_self);
        if (::ftruncate(fd.Get(), 0) != 0 || !WriteAll(fd.Get(), text))
            return Result::NotPossible;
        m_fd = std::move(fd);
        m_notePath = notePath;
        return Result::Taken;
    }
    return Result::NotPossible;
}

void CFileUseNote::Release() noexcept
{
    if (!m_fd.IsOpen())
        return;
    // Removed under the lock, and only when it is still this note (a copy
    // that took it over after a lost lock keeps its own).
    if (IsSameFile(m_fd.Get(), m_notePath))
        ::unlink(m_notePath.c_str());
    m_fd.Close();
    m_notePath.clear();
}
