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
// stamp whose names they take.
//
// A set whose save was killed leaves its lock file with no holder: the next
// set made in that folder with the same prefix removes that set's files and
// its lock file, and the files it had already put in place when its last
// file (the project file) was not yet there. Only sets of the form a set
// makes are looked at, only regular files are removed, and only once no file
// of the set has changed for kStaleAge: on a shared folder whose locks lock
// nothing between machines (NFS mounted without locks), an unheld lock file
// may belong to a save still running on another machine.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CTemporaryFileSet
{
public:
    // The call that takes and tests the lock of a set, in flock's form
    // (descriptor, operation; 0, or -1 with errno). The real flock by
    // default; tests give locks that lock nothing or are always held.
    using LockCall = std::function<int(int fd, int operation)>;

    // Removes the stale sets of the prefix in the folder, then claims a
    // stem there. IsClaimed says whether it could.
    CTemporaryFileSet(std::string folder, std::string prefix, LockCall lock = {});
    // Removes the files still recorded, then the lock file.
    ~CTemporaryFileSet();
    CTemporaryFileSet(const CTemporaryFileSet&) = delete;
    CTemporaryFileSet& operator=(const CTemporaryFileSet&) = delete;

    bool IsClaimed() const { return m_lockFd >= 0; }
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
    // The files are in place under their final names: none is removed any
    // more.
    void Release() { m_files.clear(); }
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
    // recorded in place, the stamp of their final names: each file takes
    // the stamp followed by the end of its name after the stem, and the
    // file recorded last is put in place last. If the save is killed while
    // it renames them, the clean-up of a later set removes those final
    // names, unless the last one is there (the set was complete). False
    // when the note could not be written (the lock file then holds none).
    bool NotePlacing(std::string_view stamp);

    // Removes the files of every set of the prefix in the folder whose lock
    // file no live set holds and none of whose files has changed for
    // kStaleAge, and those lock files. The number of sets removed.
    static int RemoveStaleSets(const std::string& folder, std::string_view prefix, const LockCall& lock = {});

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

private:
    bool Claim();

    std::string m_folder;
    std::string m_prefix;
    LockCall m_lock;
    std::string m_stem;
    std::string m_lockPath;
    int m_lockFd = -1;
    std::string m_error;
    std::vector<std::string> m_files;
};
