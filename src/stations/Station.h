#pragma once

// A gauging station or site of interest: its identity (number, name,
// location), its three flow series, its catchment descriptors, its
// suitability for pooling and for QMED, its trend-test result, the comments
// that came with it, and the state the rest of the program needs about it. It
// owns its series (and is their owner station), its descriptors and its
// suitability record; it does not own the pooling groups that hold it.
//
// Stations travel as station files (a descriptor document, with the series in
// text files beside it) and as "Station" elements inside project and
// pooling-group files; see the file and XML operations below.

#include "series/AnnualMaxima.h"
#include "text/ExtString.h"
#include "series/HistoricData.h"
#include "series/IRecordOwner.h"
#include "series/NonStationarity.h"
#include "series/Object.h"
#include "series/PeakOverThreshold.h"
#include "stations/GridReference.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi
{
class xml_document;
class xml_node;
}  // namespace pugi

class CCaseInsensitiveLookup;
class CCatchmentDescriptors;
class CIMessageService;
class CStationGroupLink;
class CSuitability;

class CStation : public CObject, public CIRecordOwner
{
public:
    // Comment slots reserved at construction; more are added as needed.
    static constexpr int kInitialCommentSlots = 5;

    // Number kNumberNone, name "Station", location "Location", units
    // "Cumecs", no comments (slot 0 titled "User comments"), a new descriptor
    // collection, both suitability entries false (set, not modified), has
    // usages, empty series owned by this station, modified, distance 0.
    CStation();
    CStation(const CStation&) = delete;
    CStation& operator=(const CStation&) = delete;
    // Leaves every pooling group of the list first.
    virtual ~CStation();

    // Copies the other station's supplementary flag, edited flag and file
    // path, then its "Station" document (WriteXml, read back with ReadXml);
    // returns the reader's result. Not copied: load errors, distance,
    // pooling groups and the AM/POT file flags. The other station's
    // modified flags are left as they were. The copy is read into a fresh
    // station and taken over whole: when the reader fails (false) or memory
    // runs out (std::bad_alloc), this station is left as it was.
    bool CopyFrom(const CStation& other);

    // --- Identity
    std::uint32_t GetNumber() const override { return m_number; }
    // Marks the station modified only when the number changes.
    void SetNumber(std::uint32_t number);
    CExtString GetName() const { return m_name; }
    CExtString GetLocation() const { return m_location; }
    CExtString GetUnits() const { return m_units; }
    CExtString GetFilePath() const { return m_filePath; }
    // Trimmed; an empty text is ignored; a different text replaces the
    // present one and marks the station modified.
    void SetName(std::string_view name);
    void SetLocation(std::string_view location);
    // What produced the station's data (the descriptor document's "creator");
    // marks nothing modified.
    CExtString GetCreator() const { return m_creator; }
    void SetCreator(std::string_view creator);

    // --- Parts
    // The non-const accessors of the parts forget the computed checksum, as
    // the caller may change what it covers.
    CCatchmentDescriptors* GetDescriptors()
    {
        ForgetChecksum();
        return m_descriptors.get();
    }
    const CCatchmentDescriptors* GetDescriptors() const { return m_descriptors.get(); }
    CSuitability* GetSuitability()
    {
        ForgetChecksum();
        return m_suitability.get();
    }
    const CSuitability* GetSuitability() const { return m_suitability.get(); }
    // The embedded series; never null.
    CAnnualMaxima* GetAnnualMaxima() override
    {
        ForgetChecksum();
        return &m_annualMaxima;
    }
    const CAnnualMaxima* GetAnnualMaxima() const { return &m_annualMaxima; }
    CHistoricData* GetHistoricData()
    {
        ForgetChecksum();
        return &m_historicData;
    }
    const CHistoricData* GetHistoricData() const { return &m_historicData; }
    CPeakOverThreshold* GetPeakOverThreshold()
    {
        ForgetChecksum();
        return &m_peaksOverThreshold;
    }
    const CPeakOverThreshold* GetPeakOverThreshold() const { return &m_peaksOverThreshold; }
    CNonStationarity* GetTrend()
    {
        ForgetChecksum();
        return &m_trend;
    }
    const CNonStationarity* GetTrend() const { return &m_trend; }

    // --- Flags
    // The station's own data changed since it was read or saved.
    int GetModifiedFlag() const { return m_modified; }
    void SetModified(int modified) { m_modified = modified; }
    // Edited: the station differs from its copy in the peak-flow dataset ("*").
    int IsModified() const { return m_edited; }
    void SetEdited(int edited) { m_edited = edited; }
    // The station file lies in the project's supplementary folder ("+").
    int IsSupplementary() const { return m_supplementary; }
    void SetSupplementary(int supplementary) { m_supplementary = supplementary; }
    // The number was made from the station file's path.
    bool IsNumberGenerated() const { return m_numberGenerated; }
    // The AM / POT series came from a text file beside the station file.
    bool HasAmFile() const { return m_amFileLoaded; }
    bool HasPotFile() const { return m_potFileLoaded; }
    // The suitability came with the station's file; only then is "Usages"
    // written.
    bool HasUsages() const { return m_hasUsages; }
    // The checksum of the station as it came from its source. For a station
    // read from its file that is the checksum of the station as read, worked
    // out when first asked for (at the latest before the first change).
    std::uint32_t GetStoredChecksum() const;
    // Distance to the site of interest, set by the station pool and the donor
    // search before it is read.
    double GetDistance() const { return m_distance; }
    void SetDistance(double distance) { m_distance = distance; }
    // The top-level comments of the station file, written back unchanged.
    std::vector<CExtString> GetFileComments() const { return m_fileComments; }
    // Problems found while reading the station file, and by CheckDescriptors.
    const std::vector<CExtString>& GetLoadErrors() const { return m_loadErrors; }
    // Entries of the series files or elements that could not be used (an
    // unreadable date or flow, a second value in one water year), one text
    // per series read: station number, file, how many and the first entries
    // as written. They do not make the station invalid.
    const std::vector<CExtString>& GetLoadWarnings() const { return m_loadWarnings; }
    // The values an edit of a series took from the entries it held unused
    // (CBaseRecord::ReviveKeptEntries), as one note for the user, or an
    // empty text when there are none; the series forget them.
    std::string TakeRevivedValuesNote();

    // --- Descriptor shortcuts (neutral answers without descriptors)
    // AREA as float; 0 without descriptors.
    float GetArea() const;
    // Outlet grid reference; an empty kind-4 reference without descriptors.
    CGridReference GetGridReference() const;
    // "IHDTM NGR"; an empty kind-4 reference without descriptors.
    CGridReference GetIhdtmNgr() const;
    // "CENTROID NGR" of the given descriptors into out; an empty kind-4
    // reference for null descriptors.
    static void GetCentroid(const CCatchmentDescriptors* descriptors, CGridReference& out);

    // --- Tests
    // Numbers 200000 to 299999.
    bool IsNorthernIreland() const;
    // Neither the AM nor the POT series holds any value (whatever its status).
    bool IsUngauged() const;
    // 1 when the AM or POT series has a rejected period, else 0.
    int HasRejectedPeriods() const;
    // Whether a POT gap absorbed another when it was read.
    bool PotHasFlaggedEntries() const;
    // The counted annual maxima (CBaseRecord::GetValueCount of kind 4);
    // includeRejected counts the values inside rejected periods too.
    int GetRecordLength(int includeRejected) const;
    // Descriptors present with URBEXT2015, FARL2015, BFIHOST19scaled and
    // SAAR9120 set.
    bool HasAllDescriptors2015() const;
    // AREA, SAAR, BFIHOST19, FARL and PROPWET set and the URBEXT of the year.
    bool HasRequiredDescriptors(int urbextYear) const;
    // CURBEXTValues of the year from the descriptors, urbanised.
    bool IsUrban(int urbextYear) const;
    // The own flag, the AM or POT series, a descriptor entry or a suitability
    // entry modified. The historic series does not take part.
    bool HasUnsavedChanges() const;
    // Clears the own flag, the AM and POT series' marks, every descriptor
    // entry and both suitability entries; the historic series is left alone.
    void ClearModified();
    // A modified station, marked "*" in its label and explained by the
    // "*modified station" notes of lists and reports: edited in the project
    // (the edited flag, which the project file keeps), or holding changes
    // not saved yet. Every "*" and every such note follows this one test.
    bool IsEditedInProject() const { return IsModified() != 0 || HasUnsavedChanges(); }

    // --- Comments
    int GetCommentCount() const { return m_commentCount; }
    // Empty for an index that is negative or not below the count.
    CExtString GetCommentTitle(int index) const;
    CExtString GetCommentText(int index) const;
    // Both texts trimmed; an empty title is refused (false). An index out of
    // range appends. The same title and text change nothing (true); otherwise
    // both are stored and the station is marked modified.
    bool SetComment(int index, std::string_view title, std::string_view text);
    // Appends (title, text) when no comment has that title (letter case
    // ignored) and returns SetComment's result; false when one exists.
    bool EnsureComment(std::string_view title, std::string_view text);

    // --- Pooling groups that hold the station (not owned)
    // False when the group is already in the list.
    bool AddPoolingGroup(CStationGroupLink* group);
    // False when the group is not in the list; otherwise it leaves the list.
    bool RemovePoolingGroup(CStationGroupLink* group);
    // Leaves every group of the list, in order; the list ends empty.
    void RemoveFromPoolingGroups();
    // Whether the station belongs to a group other than group.
    bool IsInList(const CStationGroupLink* group) const;
    const std::vector<CStationGroupLink*>& GetPoolingGroups() const { return m_poolingGroups; }

    // --- Checks
    // After loading: a name of its own and sound descriptors. On failure the
    // message says why (the missing name with the file path, or the load
    // errors joined by "\r\n"); on success it is emptied.
    bool Validate(CExtString& message);
    // Appends a text to the load errors for each descriptor out of range;
    // with any load error, "Invalid station file" goes first and the result
    // is false.
    bool CheckDescriptors();

    // --- Similarity distance to a site of interest (defined with the pooling
    // code): this station's own descriptors against the site's values.
    // 2008 form from ln AREA, ln SAAR, FARL and FPEXT (two-descriptor form
    // with smallCatchment); 2025 form from ln AREA, SAAR9120, FARL2015, FPEXT
    // and BFIHOST19scaled. Float results; see CalcSimilarityDistance2008/2025.
    float CalcDistance2008(double lnAreaSite, double lnSaarSite, double farlSite, double fpextSite,
                           bool smallCatchment) const;
    float GetPoolingDistance(double lnAreaSite, double saar9120Site, double farl2015Site, double fpextSite,
                             double bfihost19ScaledSite) const;

    // --- Orderings
    // Smaller distance first.
    bool IsCloserThan(const CStation& other) const { return !(m_distance >= other.m_distance); }

    // --- Station XML (the descriptor document and the "Station" element)
    // Fills an empty document with the station's descriptor document.
    void WriteXmlBody(pugi::xml_document& document) const;
    // Fills an empty document with the "Station" document: the descriptor
    // document's comments and root inside "Station", then the three series.
    // Every modified mark of the station is left as it was.
    void WriteXml(pugi::xml_document& document) const;
    // CRC-32 of the "Station" document printed without "checksum" and
    // without the series' kept entries (of the whole document should
    // that printed form fail). Kept until something it covers may
    // have changed, so asking again costs nothing.
    std::uint32_t ComputeChecksum() const;
    // Whether ComputeChecksum would answer from its kept value.
    bool IsChecksumKept() const;
    // Whether a series keeps entries it could not read or refused (written
    // back with it, left out of the checksum).
    bool HasKeptSeriesEntries() const
    {
        return !m_annualMaxima.GetKeptEntries().empty() || !m_peaksOverThreshold.GetKeptEntries().empty() ||
               !m_historicData.GetKeptEntries().empty();
    }
    // ComputeChecksum of a document WriteXml has just filled, without writing
    // the station again (for a station without kept series entries); the
    // document is left as it was.
    static std::uint32_t ComputeChecksum(pugi::xml_document& written);
    // Reads a "Station" element. The stored checksum becomes its "checksum"
    // attribute first; false without "QOVDescriptors"; otherwise the
    // descriptor reader's result. Throws std::bad_alloc when memory runs
    // out while the element is read (the station then holds part of it).
    bool ReadXml(pugi::xml_node station);
    // Loads a station file: descriptors, identity, comments, suitability,
    // trend and the series text files beside it. The optional lookup finds
    // the text files when their names differ in letter case.
    bool LoadDescriptorXmlFile(const std::string& path, CCaseInsensitiveLookup* lookup = nullptr);
    // Whether the last LoadDescriptorXmlFile (or LoadFile) failed for want
    // of memory (its load error says so): the file was not found wanting,
    // and whoever leaves the station out for it must fail instead.
    bool IsLoadOutOfMemory() const { return m_loadOutOfMemory; }
    // Loads a station file when the trimmed path has the extension XML (any
    // letter case); any other path loads nothing and gives false. Then, with
    // a supplementary folder given (not empty), the supplementary flag
    // becomes whether the file lies in that folder (whatever the result).
    // The optional lookup finds the text files as LoadDescriptorXmlFile does;
    // one lookup shared by many loads lists each folder once.
    bool LoadFile(std::string_view path, std::string_view supplementaryFolder,
                  CCaseInsensitiveLookup* lookup = nullptr);
    // The same with the open project's supplementary folder when the project
    // uses one. Part of the project library (it asks the open project).
    bool LoadFile(std::string_view path);
    // The message of a station file that did not load: "The file <path>
    // cannot be loaded.", with why when the path names something other than
    // a regular file ("...: it is a named pipe, not a regular file.").
    static CExtString DescribeLoadFailure(std::string_view path);
    // The root of a descriptor document: the "GaugingStation" header, the
    // creator, the descriptors, the trend and the kept DDF elements. True
    // when the descriptors were read and hold the six essential ones.
    bool ReadDescriptorsXml(pugi::xml_node root);
    // The "GaugingStation" child of root; false without one.
    bool ReadXmlHeader(pugi::xml_node root);

    // --- Text files and saving
    // Loads one series from its text file: path, or when empty the series'
    // own file path and then the file beside the station file (same name,
    // extension AM / PT / HIST). 0 on success (the AM and POT loaders then
    // set their file flags), non-zero when no file could be read.
    int LoadAmTextFile(const std::string& path, CCaseInsensitiveLookup* lookup = nullptr);
    int LoadPotTextFile(const std::string& path, CCaseInsensitiveLookup* lookup = nullptr);
    int LoadHistoricTextFile(const std::string& path, CCaseInsensitiveLookup* lookup = nullptr);
    // The section that starts every series text file: "[STATION NUMBER]", the
    // number, "[END]". -1 when the stream is not open or writing fails, else 0.
    int WriteStationNumberSection(std::ostream& out) const;
    // Writes the station file at path and its AM and PT files (and HIST when
    // the historic series holds a historic value or kept entries) beside
    // it, each through a temporary file renamed over the target. The series'
    // kept entries go into their files as read; leftOut, when given,
    // receives those a file cannot hold ("NAME.AM: entry", in file order).
    // The result is that of the station file; series files that fail are
    // reported through messages (when given) without changing it.
    bool SaveStationXml(const std::string& path, CIMessageService* messages = nullptr,
                        std::vector<std::string>* leftOut = nullptr);

private:
    // Never throws: a stored checksum that cannot be worked out now (for
    // want of memory) stays pending, marked unsure, and is worked out later
    // from the station file as read (SourceChecksum).
    void ForgetChecksum() noexcept
    {
        if (m_storedChecksumPending && !m_storedChecksumUnsure)
            SettlePendingChecksum();
        m_keptChecksum.reset();
    }
    // Takes over what CopyFrom copies from a station read for it (the two
    // exchange it) and adds its load errors and warnings to this station's,
    // for which the lists have room.
    void TakeContentsOf(CStation& copy) noexcept;
    // Works out the pending stored checksum from the station as it is; when
    // that fails, marks it unsure.
    void SettlePendingChecksum() noexcept;
    // The checksum of the station as its file reads now: the stored
    // checksum of a station that may have changed since it was read while
    // its own could not be worked out.
    std::uint32_t SourceChecksum() const;
    // The CRC-32 of the text ComputeChecksum covers, printed without building
    // the series elements as a tree; none when the header does not print as
    // expected.
    std::optional<std::uint32_t> PrintedChecksum() const;
    // The descriptor document's comments and root, appended to parent.
    void AppendXmlBody(pugi::xml_node parent) const;

    // Path of a series text file beside the station file.
    std::string GetSiblingPath(std::string_view extension) const;
    int LoadSeriesTextFile(CBaseRecord& series, const std::string& path, std::string_view extension,
                           CCaseInsensitiveLookup* lookup);
    // The same without the load warnings; tried receives the path of the
    // last file it tried to read (empty when there was none).
    int LoadSeriesTextFileOnly(CBaseRecord& series, const std::string& path, std::string_view extension,
                               CCaseInsensitiveLookup* lookup, std::string& tried);
    // Adds a load warning for the entries the series could not use beyond the
    // first unreadableBefore unreadable and refusedBefore refused ones;
    // source names where they were read ("file X", "element Y").
    void NoteUnusedEntries(const CBaseRecord& series, std::size_t unreadableBefore, std::size_t refusedBefore,
                           std::string_view source);

    CNonStationarity m_trend;
    CAnnualMaxima m_annualMaxima;
    CHistoricData m_historicData;
    CPeakOverThreshold m_peaksOverThreshold;
    std::unique_ptr<CCatchmentDescriptors> m_descriptors;
    std::unique_ptr<CSuitability> m_suitability;
    bool m_hasUsages = true;
    CExtString m_filePath;
    CExtString m_creator;
    std::uint32_t m_number = kNumberNone;
    CExtString m_name;
    CExtString m_location;
    CExtString m_units;
    std::vector<CExtString> m_commentTexts;
    std::vector<CExtString> m_commentTitles;
    int m_commentCount = 0;
    std::vector<CStationGroupLink*> m_poolingGroups;
    int m_modified = 1;
    std::vector<CExtString> m_loadErrors;
    std::vector<CExtString> m_loadWarnings;
    std::vector<CExtString> m_fileComments;
    // "CatchmentAverageDDFValues", "CatchmentAverageDDF2013Values" and
    // "PointDDFValues" as read, each a top-level element of this document.
    std::unique_ptr<pugi::xml_document> m_keptElements;
    int m_supplementary = 0;
    int m_edited = 0;
    // Pending: the stored checksum is that of the station as it is now,
    // still to be worked out (set by the file reader; anything that may
    // change what the checksum covers works it out first).
    mutable std::uint32_t m_storedChecksum = 0;
    mutable bool m_storedChecksumPending = false;
    // Pending, and the station may have changed since it was read: the
    // checksum is that of the station file read again.
    mutable bool m_storedChecksumUnsure = false;
    // The last file load failed for want of memory.
    bool m_loadOutOfMemory = false;
    bool m_numberGenerated = false;
    bool m_potFileLoaded = false;
    bool m_amFileLoaded = false;
    double m_distance = 0.0;
    // The last computed checksum and the date separator it was computed
    // with (dates in the series are written with it).
    mutable std::optional<std::uint32_t> m_keptChecksum;
    mutable char m_keptChecksumSeparator = 0;
};

// The station that owns record: null when the record has no owner or its
// owner is not a station.
CStation* GetOwnerStation(const CBaseRecord& record);

// Ascending by number compared as signed 32-bit integers: -1, 0 or 1.
int CompareStationNumbers(const CStation* a, const CStation* b);
// The project tree's order: the low 16 bits of sortKey choose names (non-zero,
// letter case ignored) or numbers (zero, compared unsigned); the high 16 bits
// choose ascending (non-zero) or descending (zero). Numbers give -1, 0 or 1.
int CompareStationsForTree(const CStation* a, const CStation* b, std::uint32_t sortKey);
// "%u%s (%s @ %s)" from number, markers ("*" IsEditedInProject, "+"
// supplementary), name and location; with a generated number the markers,
// name, " @ " and location. Empty for a null station.
CExtString FormatStationLabel(const CStation* station);
// The same without the markers: the station as a question names it.
CExtString FormatStationLabelUnmarked(const CStation* station);
