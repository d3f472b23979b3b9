#pragma once

// A note beside a file that a copy of the program has it open, as office
// programs keep one: ".<name>.lock" in the file's folder, naming the host,
// the user, the process and the time the copy opened it. The copy holds an
// advisory lock (flock) on the note for as long as it keeps the file open,
// and removes the note when it closes the file.
//
// The lock, not the note, says whether a copy still has the file: the
// system drops it when the process ends in any way (a crash, kill -9; on a
// network file system when the other computer's lease runs out), so a note
// left by a copy that ended without closing never stands in the way of the
// next one, which takes the note over. Only where the file system keeps no
// locks does the note's text decide (IsHeldByText).
//
// The note is a lock, not a document: it is written in place under its
// lock, never renamed, since a rename would leave the lock behind on the
// old file. It is written only into a file that is the program's own: a
// regular file with one name, no larger than a note, empty or read back as
// a note. Anything else at its name (a hard link to a project, a symbolic
// link, a folder, another program's file) stays byte for byte, and the
// file is opened and saved without a note, as in a folder where none can
// be written. A note that could not be written whole is removed.

#include <ctime>
#include <optional>
#include <string>

#include "files/FileDescriptor.h"

class CFileUseNote
{
public:
    // Who holds a note: what the note says.
    struct Holder
    {
        std::string host;
        std::string user;
        long pid = 0;
        std::time_t since = 0;
    };

    // How long a note from another computer is taken for a copy still
    // running there, where the file system keeps no locks: a working day
    // and a night.
    static constexpr std::time_t kForeignNoteAge = 16 * 60 * 60;

    // This process, as its notes name it.
    static Holder ThisProcess();
    // The note's path for the file at path: ".<name>.lock" beside the file
    // the path names, a symbolic link followed, so that copies opening the
    // file by different names share one note. Where that would pass the
    // longest name a folder takes, the name is cut and ends in "~", a
    // digest of the whole name and ".lock".
    static std::string NotePathFor(const std::string& path);

    // Another copy that has the file at path open: the note's holder, when
    // the note is locked by a process other than this one (or, without
    // locks, when its text says so). None when there is no note, its
    // lock is free (the copy that wrote it ended) or it is this process's.
    static std::optional<Holder> FindOtherHolder(const std::string& path);

    // Without locks: whether a note's text names a copy still running,
    // seen from `self` at `now`. On this host, a running process other
    // than this one; on another host, a note younger than kForeignNoteAge.
    static bool IsHeldByText(const Holder& note, const Holder& self, std::time_t now);

    // Parses a note's text; none when it is not a note.
    static std::optional<Holder> ParseNote(const std::string& text);
    static std::string FormatNote(const Holder& holder);
    // The holder as a question names it after "open in another copy of
    // TARNEL": " (by jsmith on hydro-12 since 17/12/2026 09:14)", the parts
    // the note gives, the time local; empty when it gives none.
    static std::string DescribeHolder(const Holder& holder);

    // A note not yet taken. `self` is what the note will say (this process
    // unless a test plays another copy).
    explicit CFileUseNote(Holder self = ThisProcess());
    CFileUseNote(const CFileUseNote&) = delete;
    CFileUseNote& operator=(const CFileUseNote&) = delete;
    // Gives the note up (Release).
    ~CFileUseNote();

    enum class Result
    {
        Taken,        // this object holds the note
        HeldByOther,  // another copy has the file open: GetOtherHolder
        NotPossible,  // no note can be kept there (a read-only folder)
    };

    // Takes the note for the file at path (giving up any note held
    // before). A note left by a copy that ended is taken over, also one of
    // another user that this copy may not write (it is replaced). A note
    // taken can be written by whoever may write its folder.
    Result Take(const std::string& path);
    // Removes the note, when it is still the one this object wrote, and
    // gives up its lock (closed off this thread: the close can wait on the
    // disk); nothing when none is held.
    void Release() noexcept;

    bool IsHeld() const { return m_fd.IsOpen(); }
    // The note file held; empty when none.
    const std::string& GetNotePath() const { return m_notePath; }
    // The holder found by the last Take that answered HeldByOther.
    const Holder& GetOtherHolder() const { return m_other; }

private:
    Holder m_self;
    Holder m_other;
    std::string m_notePath;
    std::string m_written;  // the note's text as this object wrote it
    CFileDescriptor m_fd;
};
