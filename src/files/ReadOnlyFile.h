#pragma once

// A file opened for reading, the one way every reader of the program opens
// a file. Only a regular file is read: the path is opened without waiting
// and looked at before any byte is read, so that a folder, a named pipe, a
// device or a socket in place of a file is refused at once (a named pipe
// that no one writes to would otherwise hold the reader, and the program,
// for ever). Reads after that wait as usual.
//
// Each reader gives the size of the largest file of its kind it reads: a
// larger one (a disk image or a log picked by mistake) is refused when it is
// opened, before any byte is read, rather than read into memory.

#include <cstdint>
#include <string>

#include "files/FileDescriptor.h"

// The largest file of a kind that is read: its name for the message that
// refuses a larger one ("a project file") and its size in bytes.
struct FileSizeLimit
{
    const char* kind;
    std::uint64_t largest;
};

// The limits of the files the program reads, each far above the largest
// real file of its kind and none above 1 GiB. The largest real files: a
// project of 1,000 pooling groups of 20 stations is 3.9 MB, and each station
// it keeps whole (edited, with its series) adds about 9 KB for 50 years of
// records and about 55 KB for 150 years with 750 peaks over threshold, so
// that 1,000 groups of 30 stations all kept whole stay under 300 MB with
// records of common length; a station file, a series text file (annual
// maxima, peaks over threshold, historical floods) or a file of historical
// events is under 100 KB even for the longest records; a dataset's manifest
// of 1,000 stations about 250 KB; the settings file a few KB; the coastline
// 0.6 MB. A printed report is the program's own output, made from a page
// whose size the program does not bound: it takes the largest limit.
namespace FileSizeLimits
{
inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
inline constexpr FileSizeLimit kProject{"a project file", 512 * kMiB};
inline constexpr FileSizeLimit kStation{"a station file", 64 * kMiB};
inline constexpr FileSizeLimit kSeriesText{"a series file", 64 * kMiB};
// The manifest and every file a dataset's manifest lists (station and
// series files), whose checksums are checked.
inline constexpr FileSizeLimit kDatasetFile{"a file of a peak-flow dataset", 64 * kMiB};
inline constexpr FileSizeLimit kSettings{"a settings file", 16 * kMiB};
inline constexpr FileSizeLimit kHistoricCsv{"a file of historical events", 16 * kMiB};
inline constexpr FileSizeLimit kPrintedPdf{"a printed report", 1024 * kMiB};
inline constexpr FileSizeLimit kCoastline{"a coastline file", 256 * kMiB};
}  // namespace FileSizeLimits

class CReadOnlyFile
{
public:
    // Opens the file at path, a regular file of no more than limit.largest
    // bytes; IsOpen tells whether it was.
    CReadOnlyFile(const std::string& path, const FileSizeLimit& limit);
    CReadOnlyFile(const CReadOnlyFile&) = delete;
    CReadOnlyFile& operator=(const CReadOnlyFile&) = delete;

    bool IsOpen() const { return m_fd.IsOpen(); }
    // The descriptor, owned by this object; -1 when not open.
    int GetDescriptor() const { return m_fd.Get(); }
    // The size of the file when it was opened.
    std::uint64_t GetSize() const { return m_size; }

    // The system's error (errno) of a failed open or read: EISDIR for a
    // folder, 0 for another file that is not regular and after success.
    int GetError() const { return m_error; }
    // True when the path names something other than a regular file.
    bool IsNotRegular() const { return m_notRegular; }
    // True when the file is larger than the limit of its kind (GetSize
    // tells its size); it is not opened.
    bool IsTooLarge() const { return m_tooLarge; }
    // True when there was not enough memory to read the file.
    bool IsOutOfMemory() const { return m_outOfMemory; }
    // True when the file was refused or could not be read for a reason of
    // its own that the system's error does not tell (not regular, too large,
    // not enough memory): DescribeProblem says it in words.
    bool IsRefused() const { return m_notRegular || m_tooLarge || m_outOfMemory; }
    // Why the file could not be opened or read, to follow "cannot be read:"
    // after the file's name: "it is a named pipe, not a regular file", "it is
    // 2.0 GB (2147483648 bytes), larger than a project file can be (at most
    // 512 MB)", or the system's text of the error. Empty when nothing failed.
    std::string DescribeProblem() const;

    // One read of up to size bytes into buffer from the current position;
    // got receives how many were read (0 at the end of the file). False
    // (the error kept) when the read fails.
    bool ReadBlock(void* buffer, std::size_t size, std::size_t& got);
    // Appends what is left of the file to content, room made once from the
    // file's size; false (the error kept) when a read fails, when the file
    // grew past its kind's limit while it was read, or when there is not
    // enough memory for it (IsOutOfMemory): content is then as it was.
    bool ReadRest(std::string& content);
    // Up to length bytes from offset into bytes (fewer at the end of the
    // file); false when the read fails.
    bool ReadAt(std::uint64_t offset, std::size_t length, std::string& bytes);
    // Gives the descriptor to the caller, who closes it; this object then
    // holds none.
    int Release() { return m_fd.Release(); }

private:
    CFileDescriptor m_fd;
    int m_error = 0;
    bool m_notRegular = false;
    bool m_tooLarge = false;
    bool m_outOfMemory = false;
    unsigned m_type = 0;  // the file-type bits of st_mode
    std::uint64_t m_size = 0;
    FileSizeLimit m_limit;
};

// A size in bytes as a user reads it: "2 GB", "1.5 MB", "900 bytes" (a KB
// of 1,024 bytes, an MB of 1,024 KB ...).
std::string FormatFileSize(std::uint64_t bytes);

// Why a file of the given size could not be read for want of memory, as
// the readers' messages end: "there was not enough memory to read it
// (500 MB)".
std::string DescribeOutOfMemory(std::uint64_t bytes);

// The whole file at path into content (replaced). False when it is not a
// regular file of at most limit.largest bytes or cannot be opened or read;
// problem, when given, then receives CReadOnlyFile::DescribeProblem.
bool ReadRegularFile(const std::string& path, std::string& content, const FileSizeLimit& limit,
                     std::string* problem = nullptr);
