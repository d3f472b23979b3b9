// Compiled on its own: it replaces the program's operator new and delete
// and its read and pread.

#include "FaultInjection.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include <sys/syscall.h>
#include <unistd.h>

namespace
{

std::atomic<bool> g_failAllocations{false};
std::atomic<bool> g_interruptReads{false};
std::atomic<std::size_t> g_reads{0};
std::atomic<std::size_t> g_interruptions{0};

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

}  // namespace files_test
