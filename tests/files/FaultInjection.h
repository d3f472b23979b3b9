#pragma once

// Faults the file-safety tests bring about in this test program: every
// allocation failing, reads interrupted by a signal, closes of written files
// failing and locks refused; and a log of the flushes, truncations and
// renames the file code asks of the system, in order. Each is on only while
// its scope lives.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// While an object lives, every close of a descriptor open for writing
// fails with EIO, as a file system that reports a lost write only at the
// close (NFS) does; the descriptor is closed all the same.
class CFailedClosesScope
{
public:
    CFailedClosesScope();
    ~CFailedClosesScope();
    CFailedClosesScope(const CFailedClosesScope&) = delete;
    CFailedClosesScope& operator=(const CFailedClosesScope&) = delete;

    // How many closes failed so far.
    std::size_t GetFailures() const;
};

// While an object lives, the first `refusals` locks asked of flock fail
// with the error given (ENOLCK: a file system that cannot lock; EINTR: a
// signal arrived first), the others are taken as usual.
class CRefusedLocksScope
{
public:
    CRefusedLocksScope(int error, std::size_t refusals);
    ~CRefusedLocksScope();
    CRefusedLocksScope(const CRefusedLocksScope&) = delete;
    CRefusedLocksScope& operator=(const CRefusedLocksScope&) = delete;

    // How many locks were refused so far.
    std::size_t GetRefusals() const;
};

// While an object lives, fstat tells every regular file's size as 0, as
// some file systems do (the system's own files, some network and
// user-space ones); reads still give the file's bytes.
class CUnknownSizesScope
{
public:
    CUnknownSizesScope();
    ~CUnknownSizesScope();
    CUnknownSizesScope(const CUnknownSizesScope&) = delete;
    CUnknownSizesScope& operator=(const CUnknownSizesScope&) = delete;
};

// While an object lives, the flushes to disk (fsync, fdatasync), the
// truncations (ftruncate) and the renames (rename) of every file are noted
// in the order made, and the folders flushed.
class CFileSyncLog
{
public:
    CFileSyncLog();
    ~CFileSyncLog();
    CFileSyncLog(const CFileSyncLog&) = delete;
    CFileSyncLog& operator=(const CFileSyncLog&) = delete;

    // The calls so far, one word each, space-separated: "folder-flushed"
    // (fsync of a folder), "file-flushed" (fsync or fdatasync of a file),
    // "emptied" (ftruncate to no bytes), "truncated" (to some bytes),
    // "renamed".
    std::string GetCalls() const;
    // The inode numbers of the folders flushed so far, in order.
    std::vector<std::uint64_t> GetFlushedFolders() const;
};

}  // namespace files_test
