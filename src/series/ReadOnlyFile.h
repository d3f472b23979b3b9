#pragma once

// A file opened for reading, the one way every reader of the program opens
// a file. Only a regular file is read: the path is opened without waiting
// and looked at before any byte is read, so that a folder, a named pipe, a
// device or a socket in place of a file is refused at once (a named pipe
// that no one writes to would otherwise hold the reader, and the program,
// for ever). Reads after that wait as usual.

#include <cstdint>
#include <string>

class CReadOnlyFile
{
public:
    // Opens the file at path; IsOpen tells whether it was.
    explicit CReadOnlyFile(const std::string& path);
    ~CReadOnlyFile();
    CReadOnlyFile(const CReadOnlyFile&) = delete;
    CReadOnlyFile& operator=(const CReadOnlyFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The descriptor, owned by this object; -1 when not open.
    int GetDescriptor() const { return m_fd; }
    // The size of the file when it was opened.
    std::uint64_t GetSize() const { return m_size; }

    // The system's error (errno) of a failed open or read: EISDIR for a
    // folder, 0 for another file that is not regular and after success.
    int GetError() const { return m_error; }
    // True when the path names something other than a regular file.
    bool IsNotRegular() const { return m_notRegular; }
    // Why the file could not be opened or read, to follow "cannot be read:"
    // after the file's name: "it is a named pipe, not a regular file", or
    // the system's text of the error. Empty when nothing failed.
    std::string DescribeProblem() const;

    // One read of up to size bytes into buffer from the current position;
    // got receives how many were read (0 at the end of the file). False
    // (the error kept) when the read fails.
    bool ReadBlock(void* buffer, std::size_t size, std::size_t& got);
    // Appends what is left of the file to content; false (the error kept)
    // when a read fails.
    bool ReadRest(std::string& content);
    // Up to length bytes from offset into bytes (fewer at the end of the
    // file); false when the read fails.
    bool ReadAt(std::uint64_t offset, std::size_t length, std::string& bytes);
    // Gives the descriptor to the caller, who closes it; this object then
    // holds none.
    int Release();

private:
    int m_fd = -1;
    int m_error = 0;
    bool m_notRegular = false;
    unsigned m_type = 0;  // the file-type bits of st_mode
    std::uint64_t m_size = 0;
};

// The whole file at path into content (replaced). False when it is not a
// regular file or cannot be opened or read; problem, when given, then
// receives CReadOnlyFile::DescribeProblem.
bool ReadRegularFile(const std::string& path, std::string& content, std::string* problem = nullptr);
