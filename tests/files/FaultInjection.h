#pragma once

// Faults the file-safety tests bring about in this test program: every
// allocation failing, and reads interrupted by a signal. Each is on only
// while its scope lives.

#include <cstddef>

namespace files_test
{

// While an object lives, every allocation through operator new fails
// (std::bad_alloc).
class CAllocationFailureScope
{
public:
    CAllocationFailureScope();
    ~CAllocationFailureScope();
    CAllocationFailureScope(const CAllocationFailureScope&) = delete;
    CAllocationFailureScope& operator=(const CAllocationFailureScope&) = delete;
};

// While an object lives, every other read (read and pread) fails with
// EINTR before it reads anything, as when a signal arrives first.
class CInterruptedReadsScope
{
public:
    CInterruptedReadsScope();
    ~CInterruptedReadsScope();
    CInterruptedReadsScope(const CInterruptedReadsScope&) = delete;
    CInterruptedReadsScope& operator=(const CInterruptedReadsScope&) = delete;

    // How many reads were interrupted so far.
    std::size_t GetInterruptions() const;
};

}  // namespace files_test
