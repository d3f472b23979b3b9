// Compiled on its own: it replaces the program's operator new and delete,
// its read and pread, and its fsync, fdatasync and ftruncate.

#include "FaultInjection.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

std::atomic<bool> g_failAllocations{false};
std::atomic<bool> g_interruptReads{false};
std::atomic<std::size_t> g_reads{0};
std::atomic<std::size_t> g_interruptions{0};

// The calls a CFileSyncLog notes, as their codes, without allocating.
enum SyncCall : char
{
    kFolderFlushed = 'F',
    kFileFlushed = 'f',
    kEmptied = 'e',
    kTruncated = 't',
};
constexpr std::size_t kMaxSyncCalls = 256;
std::atomic<bool> g_logSyncs{false};
std::atomic<std::size_t> g_syncCalls{0};
char g_syncLog[kMaxSyncCalls];

void NoteSync(SyncCall call)
{
    if (!g_logSyncs.load(std::memory_order_relaxed))
        return;
    const std::size_t at = g_syncCalls.fetch_add(1);
    if (at < kMaxSyncCalls)
        g_syncLog[at] = call;
}

void NoteFlush(int fd)
{
    struct stat status{};
    NoteSync(::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) ? kFolderFlushed : kFileFlushed);
}

void* Allocate(std::size_t size)
{
    if (g_failAllocations.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// Whether this read is one to interrupt.
bool Interrupt()
{
    if (!g_interruptReads.load(std::memory_order_relaxed) || g_reads.fetch_add(1) % 2 != 0)
        return false;
    ++g_interruptions;
    errno = EINTR;
    return true;
}

}  // namespace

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
    return ::syscall(SYS_read, fd, buffer, size);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t size, off_t offset)
{
    if (Interrupt())
        return -1;
    return ::syscall(SYS_pread64, fd, buffer, size, offset);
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

CInterruptedReadsScope::CInterruptedReadsScope()
{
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

CFileSyncLog::CFileSyncLog()
{
    g_syncCalls = 0;
    g_logSyncs = true;
}

CFileSyncLog::~CFileSyncLog()
{
    g_logSyncs = false;
}

std::string CFileSyncLog::GetCalls() const
{
    std::string calls;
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
        default:
            calls += "truncated";
            break;
        }
    }
    return calls;
}

}  // namespace files_test
