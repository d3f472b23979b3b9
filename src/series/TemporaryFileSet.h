#pragma once

// The temporary files of a save that writes several files into one folder
// and puts them in place itself (the package mode's file set).
//
// A set claims a stem of its own: the prefix and a random part of 16
// hexadecimal digits. It creates its lock file (stem + ".lock") exclusively
// and holds a lock on it (flock) for as long as the set lives, so no other
// set, of this process or any other (another process-id namespace, another
// machine on a shared folder), takes the same stem. Its files are named
// stem + an end the writer chooses ("_0.xml", ".txml"), each created
// exclusively by its writer; the set removes only the files recorded as its
// own. A set whose save was killed leaves its lock file with no holder: the
// next set made in that folder with the same prefix removes that set's files
// and its lock file.

#include <string>
#include <string_view>
#include <vector>

class CTemporaryFileSet
{
public:
    // Removes the stale sets of the prefix in the folder, then claims a
    // stem there. IsClaimed says whether it could.
    CTemporaryFileSet(std::string folder, std::string prefix);
    // Removes the files still recorded, then the lock file.
    ~CTemporaryFileSet();
    CTemporaryFileSet(const CTemporaryFileSet&) = delete;
    CTemporaryFileSet& operator=(const CTemporaryFileSet&) = delete;

    bool IsClaimed() const { return m_lockFd >= 0; }
    // Why no stem could be claimed: names the folder, never a temporary
    // file, and ends with the system's reason.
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

    // Removes the files of every set of the prefix in the folder whose lock
    // file no live set holds, and those lock files. The number of sets
    // removed.
    static int RemoveStaleSets(const std::string& folder, std::string_view prefix);

    // The random part of a stem: 16 hexadecimal digits from the system's
    // random source. Tests put a source of their own here (the same
    // form); the one it replaces.
    using NameSource = std::string (*)();
    static NameSource SetNameSource(NameSource source);

    // How many stems a set tries before it gives up.
    static constexpr int kClaimAttempts = 100;
    static constexpr char kLockExtension[] = ".lock";

private:
    bool Claim();

    std::string m_folder;
    std::string m_prefix;
    std::string m_stem;
    std::string m_lockPath;
    int m_lockFd = -1;
    std::string m_error;
    std::vector<std::string> m_files;
};
