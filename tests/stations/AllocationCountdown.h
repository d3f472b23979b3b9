#pragma once

// Memory running out at a chosen point: while an object of the class lives,
// the allocations through operator new made by the thread that made it are
// counted, and the one with the given number (1 the first) throws
// std::bad_alloc, as when the heap is full. 0 refuses none and only counts.
// Other threads allocate as usual. The operator new of the test program is
// replaced in AllocationCountdown.cpp, which each test program that uses the
// class compiles once.

#include <cstdint>

namespace alloc_test
{

class CAllocationCountdown
{
public:
    explicit CAllocationCountdown(std::uint64_t refused);
    ~CAllocationCountdown();
    CAllocationCountdown(const CAllocationCountdown&) = delete;
    CAllocationCountdown& operator=(const CAllocationCountdown&) = delete;

    // The allocations asked for so far, the refused one among them.
    std::uint64_t GetAllocationCount() const;
    // Whether the allocation to refuse was asked for.
    bool HasRefused() const;
};

}  // namespace alloc_test
