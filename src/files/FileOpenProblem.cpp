/*
 * Turns an errno from open() into the user's wording, with strerror for any other error, and picks
 * between a CReadOnlyFile's own refusal text and that wording.
 */
#include "files/FileOpenProblem.h"

#include <cerrno>
#include <cstring>

#include "files/ReadOnlyFile.h"

std::string DescribeOpenError(int errnum)
{
    switch (errnum)
    {
    case ENOENT:
        return "there is no file at that path";
    case ENOTDIR:
        return "a part of its path is not a folder";
    case EACCES:
    // EPERM gets the same words as EACCES: both tell of a permission the user lacks.
    case EPERM:
        return "you do not have permission to read it, or to open a folder on its path";
    case ELOOP:
        return "its path leads round a loop of symbolic links";
    case ENAMETOOLONG:
        return "its path, or a name in it, is longer than the system allows";
    case EISDIR:
        return "it is a folder, not a regular file";
    case ENXIO:
        return "nothing answers at that path (a socket or a device that is not connected)";
    default:
        return std::strerror(errnum);
    }
}

bool IsMissingFileError(int errnum)
{
    return errnum == ENOENT || errnum == ENOTDIR;
}

std::string DescribeFileProblem(const CReadOnlyFile& file)
{
    // A refusal, or no errno at all, means the file's own description holds the reason; only a
    // system error goes through DescribeOpenError.
    if (file.IsRefused() || file.GetError() == 0)
        return file.DescribeProblem();
    return DescribeOpenError(file.GetError());
}
