#pragma once

// The temporary files of a save that writes several files into one folder
// and puts them in place itself (the package mode's file set).
//
// A set claims a stem of its own: the prefix and a random part of 16
// hexadecimal digits. It creates its lock file (stem + ".lock") exclusively
// and holds a lock on it (flock) for as long as the set lives, so no other
// set, of this process or any other, takes the same stem. Its files are
// named stem + an end the writer chooses ("_0.xml", ".txml"), each created
// exclusively by its writer; the set removes only the files recorded as its
// own. Before the files are put in place, the set notes in its lock file the
// stamp whose names they take and each file's identity.
//
// The note says what to undo only until the save's commit point: once the
// last file (the project file) is in place and its name on disk, the note
// is emptied (Release) before anything else happens, so that nothing the
// save put in place is ever taken for a killed save's, also when the
// program dies later and the user then renames or moves the files.
//
// A set whose save was killed leaves its lock file with no holder: the next
// set made in that folder with the same prefix removes that set's files and
// its lock file, and the files it had already put in place when its last
// file (the project file) was not yet there. It acts only on what it can
// prove is a dead set of the user the program runs as:
// - a lock file of the name a set makes, a regular file with one link,
//   owned by that user; any other lock file is left alone, not removed;
// - of the set's files, only regular files of that user under the stem and
//   an end of the writers' forms (NameForms);
// - of the final names its note gives (a whole note of this form, whose
//   stamp and ends have the writers' forms, in a lock file nobody else may
//   write), only the very files the set put in place: the same file
//   (device, inode and time of last modification, which a rename keeps)
//   of that user; where no noted device is the folder's (its disk came
//   back as another device), inode and time alone;
// - only once no file of the set has changed for kStaleAge, measured on the
//   folder's own clock (the time of change of the lock file the new set has
//   just made there): on a shared folder whose locks lock nothing between
//   machines (NFS mounted without locks), an unheld lock file may belong to
//   a save still running on another machine, whose clock may differ.
// Each set looks at kMaxSetsLooked sets of this user's at most (lock files
// of other users, or with other names, do not count), from a place its own
// random stem chooses: the others at later saves.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileDescriptor.h"

class CTemporaryFileSet
{
public:
    // The call that takes and tests the lock of a set, in flock's form
    // (descriptor, operation; 0, or -1 with errno). The real flock by
    // default; tests give locks that lock nothing or are always held.
    using LockCall = std::function<int(int fd, int operation)>;

    // The forms of the names the set's writers give: the stamps of the
    // final names, and the ends of the names after the stamp (or the stem).
    // A note or a file of another form is none of a set's.
    struct NameForms
    {
        bool (*isStamp)(std::string_view stamp) = nullptr;
        bool (*isEnd)(std::string_view end) = nullptr;
    };

    // What a set notes before it puts its files in place (NotePlacing): the
    // stamp, and each file's end and identity, the file put in place last
    // at the back. The identity is what a rename keeps: the device and
    // inode, and the time of last modification (a file system reuses the
    // inode of a file removed at once, for a file written later).
    struct PlacingNote
    {
        struct File
        {
            std::string end;
            std::uint64_t device = 0;
            std::uint64_t inode = 0;
            std::uint64_t modifiedSeconds = 0;
            std::uint64_t modifiedNanoseconds = 0;
        };
        std::string stamp;
        std::vector<File> files;
    };
    // The note's text: a first line that names its form, the stamp, a line
    // for each file (end, device, inode, seconds and nanoseconds of the
    // time of last modification, the numbers in decimal, space-separated),
    // then an empty line that marks the note whole.
    static std::string FormatNote(const PlacingNote& note);
    // The note the text holds: none when it is not a whole note of that
    // form (an older program's note, one cut short, or any other text),
    // when its stamp or an end is not of the forms given, or when a final
    // name would not be a plain name of the folder.
    static std::optional<PlacingNote> ParseNote(std::string_view text, const NameForms& forms);

    // Claims a stem in the folder, then removes the stale sets of the
    // prefix there. IsClaimed says whether it could claim one.
    CTemporaryFileSet(std::string folder, std::string prefix, NameForms forms, LockCall lock = {});
    // Removes the files still recorded, then the lock file.
    ~CTemporaryFileSet();
    CTemporaryFileSet(const CTemporaryFileSet&) = delete;
    CTemporaryFileSet& operator=(const CTemporaryFileSet&) = delete;

    bool IsClaimed() const { return m_lockFd.IsOpen(); }
    // Why no stem could be claimed: names the folder, never a temporary
    // file, and ends with the system's reason, or says that the folder's
    // locks cannot be used (every lock said held at once).
    const std::string& GetError() const { return m_error; }
    // The stem (file name, no folder); empty when not claimed.
    const std::string& GetStem() const { return m_stem; }
    // The path of the set's file with that end: folder / (stem + end).
    std::string PathOf(std::string_view end) const;

    // Records a file the set's writer created (exclusively) under the stem.
    void Add(const std::string& path);
    // The files recorded, in the order added.
    const std::vector<std::string>& GetFiles() const { return m_files; }
    // The files are in place under their final names, the save's commit
    // point: none is removed any more; the folder's entries (the renames
    // that put them there) are flushed to disk, then the lock file's note
    // is emptied and flushed, before anything else can happen. False when
    // the note could not be emptied: the lock file then goes at once, note
    // and all, and the set goes on without one.
    bool Release();
    // Some files put in place could not be put back under their temporary
    // names: when the set goes, its lock file stays with its note, unheld,
    // as after a kill, so that a later set's clean-up removes them once
    // they are stale. The files recorded still go.
    void KeepPlacingNote() { m_keepNote = true; }
    // Removes the files recorded now (the save has failed); the stem stays
    // claimed.
    void Discard();
    // Removes the files recorded and every other regular file under the
    // stem: those of the set's writers not recorded yet (a save ended by an
    // exception while its writers had files under the stem). Allocates no
    // memory.
    void DiscardAll() noexcept;
    // Whether a file recorded is no longer there: something else removed
    // the set's files while it lived.
    bool HasLostFiles() const;

    // Notes in the lock file, just before the caller puts the files
    // recorded in place, the stamp of their final names and each file's
    // identity: each file takes the stamp followed by the end of its name
    // after the stem, and the file recorded last is put in place last. If
    // the save is killed while it renames them, the clean-up of a later set
    // removes those final names that are still the set's files, unless
    // anything is under the last one (the set was complete). False when the
    // note could not be written (the lock file then holds none).
    bool NotePlacing(std::string_view stamp);

    // Removes the files of the sets of the prefix in the folder whose lock
    // file no live set holds and none of whose files has changed for
    // kStaleAge before folderNow (a time on the folder's clock), and those
    // lock files, as told above. At most kMaxSetsLooked sets are looked at:
    // the first of this user's whose lock file's name comes after
    // startAfter, in the names' order, then round from the first. The
    // number of sets removed.
    static int RemoveStaleSets(const std::string& folder, std::string_view prefix, const NameForms& forms,
                               std::time_t folderNow, const LockCall& lock = {}, std::string_view startAfter = {});
    // The number of stale sets the set removed when it was made.
    int GetStaleSetsRemoved() const { return m_staleSetsRemoved; }

    // The random part of a stem: 16 hexadecimal digits from the system's
    // random source. Tests put a source of their own here (the same
    // form); the one it replaces.
    using NameSource = std::string (*)();
    static NameSource SetNameSource(NameSource source);

    // How many stems a set tries before it gives up.
    static constexpr int kClaimAttempts = 100;
    static constexpr char kLockExtension[] = ".lock";
    // The digits of a stem's random part (lower-case hexadecimal).
    static constexpr std::size_t kNameDigits = 16;
    // How long a set's files must have been left unchanged before a set
    // whose lock file nobody holds counts as stale: far longer than a save
    // spends between two of its files, so that a save still running on
    // another machine is never taken for dead.
    static constexpr std::chrono::seconds kStaleAge = std::chrono::hours(1);
    // How many sets of other saves of this user's one set looks at.
    static constexpr std::size_t kMaxSetsLooked = 200;

private:
    bool Claim();
    // Removes the lock file now, if it is still the set's.
    void RemoveLockFile();

    std::string m_folder;
    std::string m_prefix;
    NameForms m_forms;
    LockCall m_lock;
    std::string m_stem;
    std::string m_lockPath;
    CFileDescriptor m_lockFd;
    bool m_lockRemoved = false;
    bool m_keepNote = false;
    std::string m_error;
    std::vector<std::string> m_files;
    int m_staleSetsRemoved = 0;
};
