#include "text/XmlMemory.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

#include <pugixml.hpp>

namespace
{

// The allocations refused to pugixml in this thread.
thread_local std::uint64_t t_refused = 0;

// CXmlMemory::CFailureScope: whether allocations are counted, how many were
// asked for since the scope began and which one is refused (0: none).
std::atomic<bool> g_counting{false};
std::atomic<std::uint64_t> g_counted{0};
std::atomic<std::uint64_t> g_refuseAt{0};

void* Allocate(size_t size)
{
    if (g_counting.load(std::memory_order_acquire))
    {
        const std::uint64_t number = g_counted.fetch_add(1) + 1;
        if (number == g_refuseAt.load())
        {
            ++t_refused;
            return nullptr;
        }
    }
    void* memory = std::malloc(size);
    if (memory == nullptr)
        ++t_refused;
    return memory;
}

// pugixml's own functions are malloc and free: memory it took before the
// counting functions were installed is freed here as well.
void Deallocate(void* memory)
{
    std::free(memory);
}

// Before main, so that every program and test program has the functions
// whatever it writes first.
const bool g_installed = (CXmlMemory::Install(), true);

}  // namespace

void CXmlMemory::Install()
{
    static std::once_flag once;
    std::call_once(once, [] { pugi::set_memory_management_functions(Allocate, Deallocate); });
}

void CXmlMemory::NoteRefusal()
{
    ++t_refused;
}

CXmlMemory::CCheck::CCheck() : m_refused(t_refused)
{
    // Also where a check is taken before the static initialiser has run.
    Install();
}

bool CXmlMemory::CCheck::IsWhole() const
{
    return t_refused == m_refused;
}

void CXmlMemory::CCheck::Require() const
{
    if (!IsWhole())
        throw std::bad_alloc();
}

CXmlMemory::CFailureScope::CFailureScope(std::uint64_t refused) : m_refused(refused)
{
    Install();
    g_counted = 0;
    g_refuseAt = refused;
    g_counting.store(true, std::memory_order_release);
}

CXmlMemory::CFailureScope::~CFailureScope()
{
    g_counting.store(false, std::memory_order_release);
    g_refuseAt = 0;
}

std::uint64_t CXmlMemory::CFailureScope::GetAllocationCount() const
{
    return g_counted.load();
}

bool CXmlMemory::CFailureScope::HasRefused() const
{
    return m_refused != 0 && g_counted.load() >= m_refused;
}
