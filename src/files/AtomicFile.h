#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CFileIdentity;

// Replaces the file at `path` with `content` so that a crash leaves either the
// old file or the new one, never a half-written file: the bytes go to a
// temporary file in the same folder, which is flushed to disk and renamed over
// the target. A new file gets the permissions the process's file-creation mask
// allows; an existing file keeps its permissions; a symbolic link is followed
// and its target replaced. An existing file whose permissions deny writing
// (write-protected, whoever runs the program) is not replaced. On failure the
// old file is untouched, the temporary file is removed, `error` (when given)
// receives the reason, naming the file and ending with the system's reason
// where there is one, and the result is false. syncToDisk false leaves out
// the flushes to disk (only for tests that write thousands of files; a crash
// may then lose the new content).
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error = nullptr,
                         bool syncToDisk = true);
// The same, and written (when the file is put in place) receives the
// identity of the file written: the one the save made, also when another
// program replaces it the moment after.
bool WriteFileAtomically(const std::string& path, std::string_view content, CFileIdentity& written,
                         std::string* error = nullptr);

// Creates a file that is not yet in its place: a temporary file of a save
// that flushes and renames its files itself. The name must be free; the
// content is written and its writing to disk started, not waited for (the
// save's one flush at the end then waits only for the files written last).
// On failure nothing is left under the name, `error` (when given) receives
// the reason in WriteFileAtomically's words, and the result is false.
bool WriteNewFile(const std::string& path, std::string_view content, std::string* error = nullptr);

// Writes all of content to the open descriptor from its present offset,
// again after an interrupted or partial write. False (errno set) when a
// write fails.
bool WriteAll(int fd, std::string_view content);

// Makes the folder's entries (files created or renamed in it) durable; a
// failure here loses nothing already on disk.
void SyncFolder(const std::string& folder);

// Flushes written files to disk: the folder's whole file system at once,
// else file by file. False, with the system's reason, when a file's data
// may not be on disk.
bool FlushFilesToDisk(const std::string& folder, const std::vector<std::string>& paths, std::string* reason);

// One file of a save that writes several files together; the content is the
// caller's, kept alive for the call.
struct AtomicFileContent
{
    std::string path;
    std::string_view content;
    // When given, receives the identity of the file put in place.
    CFileIdentity* written = nullptr;
};

// Writes several files all or nothing: every file goes to its temporary file
// first; only when all of them are written and flushed are they renamed over
// their targets, in order. When any of them cannot be written, every temporary
// file is removed and no target changes. Each file follows the rules of
// WriteFileAtomically.
bool WriteFilesAtomically(const std::vector<AtomicFileContent>& files, std::string* error = nullptr,
                          bool syncToDisk = true);

// A file that another writer fills by its name (a printer, a converter),
// put in place as WriteFileAtomically puts its content: the writer fills a
// temporary file beside the target, which then replaces the target.
struct FileReplacement
{
    std::string path;    // the target as given
    std::string target;  // the file replaced (a symbolic link followed)
    std::string temp;    // the temporary file for the writer; empty when none
};

// Checks the target as WriteFileAtomically does (a folder or a
// write-protected file is not replaced) and creates an empty temporary file
// beside it, with an existing target's permissions, for the writer to fill.
// On failure nothing is created, `error` (when given) receives the reason in
// WriteFileAtomically's words, and the result is false.
bool BeginFileReplacement(const std::string& path, FileReplacement& replacement, std::string* error = nullptr);

// Flushes the filled temporary file to disk and renames it over the target.
// On failure the temporary file is removed, the target is as it was,
// `error` (when given) receives the reason and the result is false.
bool CommitFileReplacement(FileReplacement& replacement, std::string* error = nullptr);

// Removes the temporary file; the target is as it was.
void DiscardFileReplacement(FileReplacement& replacement);

// Makes a write past the process's file-size limit fail with EFBIG (and the
// writers above report it) instead of ending the process: the program calls
// it once at start-up.
void IgnoreFileSizeLimitSignal();

// One rename of RenameWithoutReplacing.
struct FileRename
{
    std::string from;
    std::string to;
};

// Renames each file to its new name, in order, never replacing a file that
// exists: when a new name is taken (or a rename fails otherwise), the files
// already renamed go back to their old names before anything else is done,
// nothing is replaced, `error` (when given) receives the reason, `taken`
// (when given) tells whether a new name was taken, and the result is false.
// `placed` (when given) tells at every moment how many of the first files
// are under their new names, also when the call ends by an exception: the
// files the caller must put back.
bool RenameWithoutReplacing(const std::vector<FileRename>& renames, std::string* error = nullptr,
                            bool* taken = nullptr, std::size_t* placed = nullptr);

// Puts the first `placed` renames back under their old names, last first,
// as far as it can (a file that cannot go back stops it, so that the files
// still under their new names are always the first ones); placed then
// counts those still under their new names. Allocates no memory.
void PutBackRenames(const std::vector<FileRename>& renames, std::size_t& placed) noexcept;
