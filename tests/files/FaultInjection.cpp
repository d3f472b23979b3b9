// Compiled on its own: it replaces the program's operator new and delete,
// its read, pread, close, flock and fstat, and its fsync, fdatasync, ftruncate and
// rename.

#include "FaultInjection.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

// Shared between the scope objects, which set and clear these flags and counters, and the replaced
// system calls below, which read them; they are atomics because a replaced call may run on any
// thread while a scope is built or ends.
std::atomic<bool> g_failAllocations{false};
std::atomic<bool> g_interruptReads{false};
std::atomic<std::size_t> g_reads{0};
std::atomic<std::size_t> g_interruptions{0};
std::atomic<bool> g_unknownSizes{false};
std::atomic<bool> g_failCloses{false};
std::atomic<std::size_t> g_closeFailures{0};
std::atomic<int> g_lockError{0};
std::atomic<std::size_t> g_locksToRefuse{0};
std::atomic<std::size_t> g_lockRefusals{0};

// The calls a CFileSyncLog notes, as their codes, without allocating.
enum SyncCall : char
{
    kFolderFlushed = 'F',
    kFileFlushed = 'f',
    kEmptied = 'e',
    kTruncated = 't',
    kRenamed = 'r',
};
// The log is fixed arrays, so noting a call never allocates, even while CAllocationFailureScope
// makes every operator new throw; calls past 256 are still counted but not stored.
constexpr std::size_t kMaxSyncCalls = 256;
std::atomic<bool> g_logSyncs{false};
std::atomic<std::size_t> g_syncCalls{0};
char g_syncLog[kMaxSyncCalls];
std::atomic<std::size_t> g_foldersFlushed{0};
std::uint64_t g_flushedFolders[kMaxSyncCalls];

void NoteSync(SyncCall call)
{
    if (!g_logSyncs.load(std::memory_order_relaxed))
        return;
    // fetch_add hands each caller its own slot, so two threads logging at once never write the
    // same entry.
    const std::size_t at = g_syncCalls.fetch_add(1);
    if (at < kMaxSyncCalls)
        g_syncLog[at] = call;
}

void NoteFlush(int fd)
{
    // This goes through the fstat replaced below, which only zeroes st_size, so a folder is still
    // told from a file while CUnknownSizesScope is on.
    struct stat status{};
    const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    NoteSync(folder ? kFolderFlushed : kFileFlushed);
    if (!folder || !g_logSyncs.load(std::memory_order_relaxed))
        return;
    const std::size_t at = g_foldersFlushed.fetch_add(1);
    if (at < kMaxSyncCalls)
        g_flushedFolders[at] = status.st_ino;
}

bool IsOpenForWriting(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    // O_WRONLY and O_RDWR both count as writing; a failed fcntl (-1) counts as not writing, so
    // that close is left alone.
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

// Whether this lock is one to refuse.
bool RefuseLock()
{
    // On failure compare_exchange_weak reloads `left`, so the loop takes one refusal atomically or
    // stops at 0. With refusals 2, the first two flock calls fail and the third goes to the
    // system.
    std::size_t left = g_locksToRefuse.load();
    while (left > 0 && !g_locksToRefuse.compare_exchange_weak(left, left - 1))
    {
    }
    if (left == 0)
        return false;
    ++g_lockRefusals;
    // errno is set last, so the caller of flock sees the error given to the scope.
    errno = g_lockError.load();
    return true;
}

void* Allocate(std::size_t size)
{
    if (g_failAllocations.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    // malloc(0) may return null; asking for one byte keeps a zero-size new from throwing.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// Whether this read is one to interrupt.
bool Interrupt()
{
    // g_reads is counted only while the scope is on, and only even counts are interrupted: of
    // reads 0, 1 and 2, reads 0 and 2 fail. The scope resets the count, so its first read fails.
    if (!g_interruptReads.load(std::memory_order_relaxed) || g_reads.fetch_add(1) % 2 != 0)
        return false;
    ++g_interruptions;
    errno = EINTR;
    return true;
}

}  // namespace

// Allocation goes through malloc, so every delete below releases with free.
void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

extern "C" ssize_t read(int fd, void* buffer, size_t size)
{
    if (Interrupt())
        return -1;
    // The raw syscall keeps this from calling itself; an interrupted read returns before any byte
    // is read.
    return ::syscall(SYS_read, fd, buffer, size);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t size, off_t offset)
{
    if (Interrupt())
        return -1;
    return ::syscall(SYS_pread64, fd, buffer, size, offset);
}

extern "C" int fstat(int fd, struct stat* status)
{
    const int result = static_cast<int>(::syscall(SYS_fstat, fd, status));
    // Only successful calls on regular files are changed; folders and errors pass through
    // untouched.
    if (result == 0 && g_unknownSizes.load(std::memory_order_relaxed) && S_ISREG(status->st_mode))
        status->st_size = 0;
    return result;
}

extern "C" int close(int fd)
{
    // Whether the descriptor writes is asked before the close, while it is still open; it is
    // closed either way, and the failure is reported only if the real close succeeded.
    const bool fail = g_failCloses.load(std::memory_order_relaxed) && IsOpenForWriting(fd);
    const int result = static_cast<int>(::syscall(SYS_close, fd));
    if (!fail || result != 0)
        return result;
    ++g_closeFailures;
    errno = EIO;
    return -1;
}

extern "C" int flock(int fd, int operation)
{
    if (RefuseLock())
        return -1;
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

extern "C" int rename(const char* from, const char* to)
{
    // Noted before the call, so a rename that fails is logged too.
    NoteSync(kRenamed);
    // AT_FDCWD on both sides resolves relative paths from the working folder, as rename does.
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

extern "C" int fsync(int fd)
{
    NoteFlush(fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd)
{
    NoteFlush(fd);
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

extern "C" int ftruncate(int fd, off_t length)
{
    NoteSync(length == 0 ? kEmptied : kTruncated);
    return static_cast<int>(::syscall(SYS_ftruncate, fd, length));
}

namespace files_test
{

CAllocationFailureScope::CAllocationFailureScope()
{
    g_failAllocations = true;
}

CAllocationFailureScope::~CAllocationFailureScope()
{
    g_failAllocations = false;
}

CUnknownSizesScope::CUnknownSizesScope()
{
    g_unknownSizes = true;
}

CUnknownSizesScope::~CUnknownSizesScope()
{
    g_unknownSizes = false;
}

CInterruptedReadsScope::CInterruptedReadsScope()
{
    // Counters are reset before reads are interrupted, so counting starts afresh with this scope.
    g_reads = 0;
    g_interruptions = 0;
    g_interruptReads = true;
}

CInterruptedReadsScope::~CInterruptedReadsScope()
{
    g_interruptReads = false;
}

std::size_t CInterruptedReadsScope::GetInterruptions() const
{
    return g_interruptions;
}

CFailedClosesScope::CFailedClosesScope()
{
    g_closeFailures = 0;
    g_failCloses = true;
}

CFailedClosesScope::~CFailedClosesScope()
{
    g_failCloses = false;
}

std::size_t CFailedClosesScope::GetFailures() const
{
    return g_closeFailures;
}

CRefusedLocksScope::CRefusedLocksScope(int error, std::size_t refusals)
{
    g_lockRefusals = 0;
    // The error is stored before the count, so a flock on another thread that finds a refusal to
    // take also finds its error.
    g_lockError = error;
    g_locksToRefuse = refusals;
}

CRefusedLocksScope::~CRefusedLocksScope()
{
    // Refusals not yet used are dropped; the count of refusals made stays readable.
    g_locksToRefuse = 0;
}

std::size_t CRefusedLocksScope::GetRefusals() const
{
    return g_lockRefusals;
}

CFileSyncLog::CFileSyncLog()
{
    g_syncCalls = 0;
    g_foldersFlushed = 0;
    g_logSyncs = true;
}

CFileSyncLog::~CFileSyncLog()
{
    g_logSyncs = false;
}

std::string CFileSyncLog::GetCalls() const
{
    std::string calls;
    // g_syncCalls may pass 256; only stored entries are read.
    const std::size_t count = std::min<std::size_t>(g_syncCalls, kMaxSyncCalls);
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!calls.empty())
            calls += ' ';
        switch (g_syncLog[i])
        {
        case kFolderFlushed:
            calls += "folder-flushed";
            break;
        case kFileFlushed:
            calls += "file-flushed";
            break;
        case kEmptied:
            calls += "emptied";
            break;
        case kRenamed:
            calls += "renamed";
            break;
        // kTruncated is the only other code NoteSync is given.
        default:
            calls += "truncated";
            break;
        }
    }
    return calls;
}

std::vector<std::uint64_t> CFileSyncLog::GetFlushedFolders() const
{
    const std::size_t count = std::min<std::size_t>(g_foldersFlushed, kMaxSyncCalls);
    return std::vector<std::uint64_t>(g_flushedFolders, g_flushedFolders + count);
}

}  // namespace files_test
