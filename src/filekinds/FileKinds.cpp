/*
 * Builds the words saying why a file could not be read; a memory failure names the file's size,
 * any other problem the file's own reason.
 */
#include "filekinds/FileKinds.h"

#include <fmt/format.h>

namespace
{
constexpr char kOutOfMemoryMessage[] = "there was not enough memory to read it ({})";
}  // namespace

std::string DescribeOutOfMemory(std::uint64_t bytes)
{
    return fmt::format(kOutOfMemoryMessage, FormatFileSize(bytes));
}

std::string DescribeReadProblem(const CReadOnlyFile& file)
{
    // The size given is the whole file's, not the bytes read before memory ran out.
    return file.IsOutOfMemory() ? DescribeOutOfMemory(file.GetSize()) : file.DescribeProblem();
}
