#pragma once

// Faults the file-safety tests bring about in this test program: every
// allocation failing, and reads interrupted by a signal; and a log of the
// flushes and truncations the file code asks of the system, in order. Each
// is on only while its scope lives.

#include <cstddef>
#include <string>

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

// While an object lives, the flushes to disk (fsync, fdatasync) and the
// truncations (ftruncate) of every file are noted in the order made.
class CFileSyncLog
{
public:
    CFileSyncLog();
    ~CFileSyncLog();
    CFileSyncLog(const CFileSyncLog&) = delete;
    CFileSyncLog& operator=(const CFileSyncLog&) = delete;

    // The calls so far, one word each, space-separated: "folder-flushed"
    // (fsync of a folder), "file-flushed" (fsync or fdatasync of a file),
    // "emptied" (ftruncate to no bytes), "truncated" (to some bytes).
    std::string GetCalls() const;
};

}  // namespace files_test
