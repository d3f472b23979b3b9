#pragma once

#include "text/ExtString.h"
#include "series/VersionNumber.h"

#include <cstdint>
#include <map>

// Kinds of the station files of a peak-flow dataset, decided by the file
// name's extension without regard to case.
enum PeakFlowsFileKind : int
{
    kPeakFlowsFileXml = 0,  // ".XML": the station file
    kPeakFlowsFileAm = 1,   // ".AM": annual-maximum series
    kPeakFlowsFilePt = 2,   // ".PT": peaks-over-threshold series
};

// One station file listed in a dataset's manifest.
class CPeakFlowsManifestFile
{
public:
    CPeakFlowsManifestFile() = default;
    CPeakFlowsManifestFile(int kind, CExtString fileName, CExtString checksum);

    // Path relative to the dataset folder, with "/" between its parts.
    CExtString GetFileName() const { return m_fileName; }
    // The expected MD5 digest, as written in the manifest.
    CExtString GetChecksum() const { return m_checksum; }
    int GetKind() const { return m_kind; }

private:
    CExtString m_checksum;
    CExtString m_fileName;
    int m_kind = kPeakFlowsFileXml;
};

// The files of one station in a manifest, at most one file per kind.
class CPeakFlowsManifestEntry
{
public:
    using Files = std::map<int, CPeakFlowsManifestFile>;

    explicit CPeakFlowsManifestEntry(std::uint32_t stationNumber = 0) : m_stationNumber(stationNumber) {}

    std::uint32_t GetStationNumber() const { return m_stationNumber; }
    bool HasFile(int kind) const { return m_files.count(kind) != 0; }
    // The file of that kind, or an empty record when there is none.
    CPeakFlowsManifestFile GetFile(int kind) const;
    Files GetFiles() const { return m_files; }
    // Stores the file under its kind, replacing a file of the same kind.
    void AddFile(int kind, const CExtString& fileName, const CExtString& checksum);

private:
    std::uint32_t m_stationNumber;
    Files m_files;
};

// What a dataset's "manifest.xml" says: name, version, release date, URL and
// the station entries in ascending station number.
class CPeakFlowsManifest
{
public:
    using Entries = std::map<std::uint32_t, CPeakFlowsManifestEntry>;

    CExtString GetName() const { return m_name; }
    CExtString GetReleaseDate() const { return m_releaseDate; }
    CExtString GetUrl() const { return m_url; }
    VersionNumber GetVersion() const { return m_version; }

    void SetName(const CExtString& name) { m_name = name; }
    void SetReleaseDate(const CExtString& date) { m_releaseDate = date; }
    void SetUrl(const CExtString& url) { m_url = url; }
    void SetVersion(int major, int minor, int build, int revision)
    {
        m_version = VersionNumber(major, minor, build, revision);
    }
    void SetVersion(const VersionNumber& version) { m_version = version; }

    Entries GetEntries() const { return m_entries; }
    bool HasStation(std::uint32_t number) const { return m_entries.count(number) != 0; }
    // The entry of the station; an empty entry is added when the station is
    // absent, so test HasStation first.
    CPeakFlowsManifestEntry& GetEntry(std::uint32_t number);
    // Stores a copy under the entry's station number, replacing an entry of
    // the same number.
    void AddEntry(const CPeakFlowsManifestEntry& entry);
    void ClearEntries() { m_entries.clear(); }

private:
    CExtString m_name;
    CExtString m_releaseDate;
    CExtString m_url;
    VersionNumber m_version;
    Entries m_entries;
};
