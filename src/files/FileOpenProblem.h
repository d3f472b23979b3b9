#pragma once

// Why a path could not be opened as a file, in the user's words, to follow
// "cannot be opened:" or "could not be read:" after the path: what the path
// names and why it is not read, rather than the system's bare text (a file
// that cannot be read for want of permission is no "file not found").

#include <string>

class CReadOnlyFile;

// The reason for an errno of open(): "there is no file at that path",
// "you do not have permission to read it", "its path leads round a loop of
// symbolic links", "its path is too long" ...; the system's text for
// another error.
std::string DescribeOpenError(int errnum);

// Whether the errno of open() says there is no file at the path (none, or a
// part of the path is not a folder).
bool IsMissingFileError(int errnum);

// Why the file could not be opened or read: the refusal of CReadOnlyFile
// ("it is a named pipe, not a regular file", "it is 2 GB ..., larger than
// ...") or DescribeOpenError of its error. Empty when nothing failed.
std::string DescribeFileProblem(const CReadOnlyFile& file);
