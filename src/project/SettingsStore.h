#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The program's settings profile: one ini file of "[Section]" headers and
// "Key=Value" lines.
//
// - Section and key names match without regard to case (ASCII letters).
// - Values are read with surrounding blanks removed; an absent key gives the
//   caller's default (itself without trailing blanks).
// - Within a section the first line of a key counts; of repeated sections the
//   first one counts.
// - A write changes or appends its own line only and keeps every other line
//   as it was: comments, blank lines, unknown sections, the file's line ends.
// - Every change rewrites the file through a temporary file in the same
//   folder that is renamed over it, so a crash never leaves it half-written.
// - Each change (read, change, rewrite) holds an exclusive advisory lock on
//   the lock file beside the settings file ("<file>.lock") from its read to
//   its rewrite, so that two stores or two program instances writing at once
//   lose none of each other's keys.
// - A value with leading or trailing blanks, or one that begins and ends
//   with a double quote, is written inside double quotes; both readers (the
//   store's and ReadIniSection) take one pair of enclosing quotes off, so
//   every value reads back exactly as written.
//
// The store keeps no copy of the file: every call reads it afresh, so two
// stores on one path see each other's writes.
class CSettingsStore
{
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    explicit CSettingsStore(std::string path);

    const std::string& GetPath() const { return m_path; }

    // True when the settings file exists.
    bool Exists() const;

    // Why the settings file cannot be read ("it is a named pipe, not a
    // regular file", "it is 2 GB (2147483648 bytes), larger than a settings
    // file can be (at most 16 MB)", the system's text of the error); empty
    // when it can be read or does not exist. A file that cannot be read
    // reads as an empty one, and no change is written over it.
    std::string DescribeReadProblem() const;

    // The value of the key, or `defaultValue` when the file, section or key is
    // absent.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;

    // The leading integer of the value (optional sign, decimal digits; 0 when
    // the value does not begin with one), or `defaultValue` when the key is
    // absent, its value empty or out of the range of int.
    int ReadInt(std::string_view section, std::string_view key, int defaultValue) const;

    // The keys of the section with their values, in file order; the first of
    // repeated keys wins. Nothing when the file or the section is absent.
    Entries ReadSection(std::string_view section) const;

    // Sets the key to the value, adding the key or the section as needed.
    // False when the file exists but cannot be read, cannot be replaced or
    // locked, when a name or the value would break the file's lines (a line
    // end, a "=" in a key, a "]" in a section name), or when a name would not
    // read back as written (surrounding blanks, a key starting with "[", ";"
    // or "#", which the readers take for a section or a comment).
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInt(std::string_view section, std::string_view key, int value);

    // Removes every line of the key from the section; true also when there
    // was nothing to remove.
    bool DeleteKey(std::string_view section, std::string_view key);

    // Removes every section of that name with its header and its lines; true
    // also when there was nothing to remove.
    bool DeleteSection(std::string_view section);

    // Replaces the section by one holding the entries in order, in a single
    // rewrite of the file: every copy of the section goes, and the new one
    // takes the place of the first copy (or goes at the end). No entries
    // remove the section. False, with the file unchanged, on the grounds of
    // WriteString.
    bool ReplaceSection(std::string_view section, const Entries& entries);

    // Leaves out the flushes to disk of every later write, for the tests
    // that write thousands of files; never for the program's own store.
    void SkipDiskSyncForTesting() { m_syncToDisk = false; }

private:
    std::string m_path;
    bool m_syncToDisk = true;
};

// True when two section or key names are the same to the store: ASCII
// letters compare without regard to case.
bool SettingsNamesEqual(std::string_view a, std::string_view b);

// Reads the keys of one section of an ini file with the property-tree INI
// reader, in file order. The section name matches without regard to case, as
// in CSettingsStore (of sections differing in case only, the first counts);
// the keys are given as the file spells them. When that reader rejects the
// file (a key repeated within a section, a line without "="), the section is
// read line by line as CSettingsStore reads it instead, so a damaged line
// elsewhere does not lose the section. Nothing when the file or the section
// is absent.
CSettingsStore::Entries ReadIniSection(const std::string& path, std::string_view section);
