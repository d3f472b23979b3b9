// Replaces the test program's operator new and delete: see
// AllocationCountdown.h.

#include "AllocationCountdown.h"

#include <cstdlib>
#include <new>

namespace
{

// The counting of this thread: whether it counts, how many it counted and
// which one it refuses (0: none).
thread_local bool t_countdownOn = false;
thread_local std::uint64_t t_countdownCount = 0;
thread_local std::uint64_t t_countdownRefuseAt = 0;

void* CountdownAllocate(std::size_t size)
{
    if (t_countdownOn && ++t_countdownCount == t_countdownRefuseAt)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size)
{
    return CountdownAllocate(size);
}
void* operator new[](std::size_t size)
{
    return CountdownAllocate(size);
}
// The forms that give no exception count too, and pair with the deletes
// below (the sanitizers' own would not).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return CountdownAllocate(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return CountdownAllocate(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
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

namespace alloc_test
{

CAllocationCountdown::CAllocationCountdown(std::uint64_t refused)
{
    t_countdownCount = 0;
    t_countdownRefuseAt = refused;
    t_countdownOn = true;
}

CAllocationCountdown::~CAllocationCountdown()
{
    t_countdownOn = false;
    t_countdownRefuseAt = 0;
}

std::uint64_t CAllocationCountdown::GetAllocationCount() const
{
    return t_countdownCount;
}

bool CAllocationCountdown::HasRefused() const
{
    return t_countdownRefuseAt != 0 && t_countdownCount >= t_countdownRefuseAt;
}

}  // namespace alloc_test
