#pragma once

// The kinds of file the program reads: the largest file of each kind that
// is read (the limit its reader gives CReadOnlyFile), and the words that
// say why a file could not be read, to follow "cannot be read:" after the
// file's name in the readers' messages.

#include <cstdint>
#include <string>

#include "files/ReadOnlyFile.h"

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

// Why a file of the given size could not be read for want of memory (its
// bytes, or the tree made of them): "there was not enough memory to read it
// (500 MB)".
std::string DescribeOutOfMemory(std::uint64_t bytes);

// Why the file could not be opened or read: DescribeOutOfMemory when there
// was not enough memory to read it, else what the file itself tells
// (CReadOnlyFile::DescribeProblem: "it is a named pipe, not a regular
// file", the system's reason ...). Empty when nothing failed.
std::string DescribeReadProblem(const CReadOnlyFile& file);
