/*
 * Reads a peak-flow dataset's manifest.xml from its folder into a CPeakFlowsManifest, then checks
 * each listed file against its MD5 checksum, collecting every failure as text in m_problems
 * instead of stopping at the first. ReadManifest fills the name, version, release date, URL and
 * station entries; Verify walks those entries and sets the verified flag; FormatLoadErrors turns
 * the problem list into one report. Verify works from whatever entries the manifest already holds,
 * so ReadManifest has to run first. File names are filtered while the manifest is read, by
 * extension and by any ".." part, so Verify only sees names that passed those filters.
 */
#include "project/PeakFlowsDataset.h"

#include "text/CaseInsensitiveLookup.h"
#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"
#include "project/MD5.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include <fmt/format.h>
#include <pugixml.hpp>

namespace
{

// The manifest file and its element and attribute names.
constexpr const char* kManifestFileName = "manifest.xml";
constexpr const char* kManifestElement = "manifest";
constexpr const char* kNameAttribute = "name";
constexpr const char* kVersionAttribute = "version";
constexpr const char* kReleasedAttribute = "released";
constexpr const char* kUrlAttribute = "url";
constexpr const char* kStationElement = "station";
constexpr const char* kNumberAttribute = "number";
constexpr const char* kFileElement = "file";
constexpr const char* kChecksumAttribute = "checksum";

// The release whose datasets keep the 2008 estimation method.
const VersionNumber kReferenceVersion(13, 0, 4, 0);

// A file of the dataset that cannot be read: its path and why.
constexpr const char* kUnreadableFileMessage = "File {} cannot be read: {}";

// Problems reported at most by FormatLoadErrors.
constexpr std::size_t kMaxReportedProblems = 5;
// Joins the heading and each reported problem, so a report of three problems has one break after
// the heading and two between the problems.
constexpr const char* kReportLineBreak = "\r\n";

// Whether two MD5 texts name the same digest: both exactly 32 hexadecimal
// digits, equal without regard to letter case (checksum tools on other
// systems write capitals).
bool IsSameMd5(std::string_view a, std::string_view b)
{
    constexpr std::size_t kDigits = 32;
    // Only A to F are folded to lower case; every other character passes unchanged, and isHex
    // rejects any that are not digits.
    const auto lower = [](char c) { return (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c; };
    const auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    // The length test comes first so the loop never indexes past either text; a 31- or 33-digit
    // checksum is a mismatch even if its digits otherwise agree.
    if (a.size() != kDigits || b.size() != kDigits)
        return false;
    for (std::size_t i = 0; i < kDigits; ++i)
    {
        // Example: "D41D…" and "d41d…" compare equal, while a 'g' anywhere in either text fails
        // the isHex test at once.
        if (!isHex(a[i]) || !isHex(b[i]) || lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Pairs a lower-case extension, dot included, with a PeakFlowsFileKind; FileKind walks this table
// in order.
struct KindByExtension
{
    const char* extension;
    int kind;
};
constexpr KindByExtension kFileKinds[] = {
    {".xml", kPeakFlowsFileXml},
    {".am", kPeakFlowsFileAm},
    {".pt", kPeakFlowsFilePt},
};

// The kind of a station file by its extension, or -1 for any other file.
int FileKind(const std::string& fileName)
{
    // extension() takes the last part's text from its last dot, dot included, so "data/27001.AM"
    // gives ".AM", which CompareNoCase matches to ".am"; a name without a dot gives an empty
    // extension and -1.
    CExtString extension(std::filesystem::path(fileName).extension().string());
    for (const auto& known : kFileKinds)
    {
        if (extension.CompareNoCase(known.extension) == 0)
            return known.kind;
    }
    return -1;
}

// A relative name that climbs out of the dataset folder ("..") would make
// the program read files the dataset does not own.
bool StaysInsideFolder(const std::string& fileName)
{
    // Iterating a path yields its parts, so "a/../b.am" is refused, while "x..am" is a single part
    // and passes.
    for (const auto& element : std::filesystem::path(fileName))
    {
        if (element == "..")
            return false;
    }
    return true;
}

// The station number from the attribute's leading digits; 0 when there are
// none or the number does not fit.
std::uint32_t StationNumber(CExtString text)
{
    text.Trim();
    std::uint32_t number = 0;
    // from_chars reads decimal digits from the start and stops at the first other character, so "
    // 27001x " yields 27001; a sign, no leading digit or a value past 4294967295 sets an error and
    // gives 0.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    return result.ec == std::errc() ? number : 0;
}

} // namespace

// Each copy holds its own reference version, which IsVersionMismatch compares the manifest's
// version against.
CPeakFlowsDataset::CPeakFlowsDataset() : m_referenceVersion(kReferenceVersion) {}

bool CPeakFlowsDataset::ReadManifest()
{
    // Only the entries are cleared here; name, version, release date and URL are overwritten one
    // by one as they are read, so a failure partway leaves the fields not yet reached as an
    // earlier read left them.
    m_manifest.ClearEntries();

    const CExtString path = JoinDatasetPath(m_folder, kManifestFileName);
    const auto found = FindPathIgnoringCase(path);
    // A missing manifest ends the read with one problem that names the path as it was joined.
    if (!found)
    {
        m_problems.push_back(CExtString(fmt::format("Manifest file not found at '{}'", path)));
        return false;
    }

    std::string bytes;
    // The read is bounded by the dataset file-size limit; a file that would not open and a failed
    // read both report through DescribeReadProblem.
    CReadOnlyFile file(*found, FileSizeLimits::kDatasetFile);
    if (!file.IsOpen() || !file.ReadRest(bytes))
    {
        m_problems.push_back(CExtString(fmt::format(kUnreadableFileMessage, *found, DescribeReadProblem(file))));
        return false;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    // Out-of-memory is tested before the general failure so that its message names the file and
    // the byte count.
    if (parsed.status == pugi::status_out_of_memory)
    {
        m_problems.push_back(CExtString(fmt::format(
            kUnreadableFileMessage, *found, DescribeOutOfMemory(bytes.size()))));
        return false;
    }
    if (!parsed)
    {
        // Any other parse failure records only pugixml's description, without the file path.
        m_problems.push_back(CExtString(parsed.description()));
        return false;
    }

    const pugi::xml_node root = document.document_element();
    // An empty document has no root element, and its empty name also ends here.
    if (std::string_view(root.name()) != kManifestElement)
    {
        m_problems.push_back("Invalid XML format for manifest file");
        return false;
    }

    // The four attributes are required in the order name, version, released, url; a missing
    // attribute reads as empty text, and the first empty one stops the read.
    const CExtString name(root.attribute(kNameAttribute).value());
    if (name.empty())
    {
        m_problems.push_back("Invalid manifest name");
        return false;
    }
    m_manifest.SetName(name);
    // m_name is the name the registry finds and compares datasets by.
    m_name = name;

    const CExtString version(root.attribute(kVersionAttribute).value());
    if (version.empty())
    {
        m_problems.push_back("Invalid manifest version");
        return false;
    }
    m_manifest.SetVersion(VersionNumber(version));
    // The text is kept as written next to the parsed VersionNumber, which is what
    // IsVersionMismatch compares.
    m_versionText = version;

    const CExtString released(root.attribute(kReleasedAttribute).value());
    if (released.empty())
    {
        m_problems.push_back("Invalid manifest release date");
        return false;
    }
    m_manifest.SetReleaseDate(released);

    const CExtString url(root.attribute(kUrlAttribute).value());
    if (url.empty())
    {
        m_problems.push_back("Invalid manifest URL");
        return false;
    }
    m_manifest.SetUrl(url);

    // Station entries are read only once all four attributes pass; a station element with no
    // usable file still adds an entry with no files.
    for (const pugi::xml_node station : root.children(kStationElement))
    {
        // Stations whose number reads as 0 share the key 0, and AddEntry replaces an earlier entry
        // of the same number, so only the last such station's files remain.
        CPeakFlowsManifestEntry entry(StationNumber(station.attribute(kNumberAttribute).value()));
        for (const pugi::xml_node file : station.children(kFileElement))
        {
            CExtString fileName(file.child_value());
            fileName.Trim();
            // Backslashes become '/' before the kind and ".." tests, so "sub\..\x.am" splits into
            // parts and is refused just like its '/' form.
            std::replace(fileName.begin(), fileName.end(), '\\', '/');
            const int kind = FileKind(fileName);
            // A file of another extension or with a ".." part is dropped without a problem
            // message; a second file of the same kind in one station replaces the first.
            if (kind >= 0 && StaysInsideFolder(fileName))
                entry.AddFile(kind, fileName, CExtString(file.attribute(kChecksumAttribute).value()));
        }
        m_manifest.AddEntry(entry);
    }
    return true;
}

bool CPeakFlowsDataset::Verify()
{
    // Clearing here means messages from ReadManifest do not survive a later Verify.
    m_problems.clear();
    const CPeakFlowsManifest::Entries entries = m_manifest.GetEntries();
    if (entries.empty())
    {
        m_problems.push_back("No Peak Flow Dataset files were found");
        m_verified = false;
        return false;
    }

    bool passed = true;
    // One case-insensitive lookup serves every file of the walk.
    CCaseInsensitiveLookup lookup;
    // Entries come in ascending station number and files in ascending kind, so problems are
    // recorded in that order.
    for (const auto& [number, entry] : entries)
    {
        for (const auto& [kind, file] : entry.GetFiles())
        {
            const CExtString path = JoinDatasetPath(m_folder, file.GetFileName());
            const auto found = lookup.Resolve(path);
            if (!found)
            {
                m_problems.push_back(CExtString(fmt::format("File {} not found", path)));
                passed = false;
                // A missing file is not hashed; the walk goes on so that every problem is
                // collected.
                continue;
            }
            std::string fileProblem;
            // An empty digest means hashing failed, and fileProblem then holds the reason.
            const std::string digest = ComputeFileMd5(*found, FileSizeLimits::kDatasetFile, &fileProblem);
            if (digest.empty())
            {
                m_problems.push_back(CExtString(fmt::format(kUnreadableFileMessage, path, fileProblem)));
                passed = false;
            }
            else if (!IsSameMd5(digest, file.GetChecksum()))
            {
                // A checksum that is not exactly 32 hex digits, including an empty one, never
                // matches, so it is reported here together with the computed digest.
                m_problems.push_back(CExtString(fmt::format("Invalid checksum for {}, expected {} got {}", path,
                                                            file.GetChecksum(), digest)));
                passed = false;
            }
        }
    }
    // The flag is set only on this copy, and only when every file of every entry passed.
    m_verified = passed;
    return passed;
}

CExtString CPeakFlowsDataset::FormatLoadErrors() const
{
    // Example: seven problems give the heading, five problem lines and a closing "..." line; no
    // problems give the heading followed by one line break.
    const std::size_t kept = std::min(m_problems.size(), kMaxReportedProblems);
    std::string joined;
    for (std::size_t i = 0; i < kept; ++i)
    {
        if (i > 0)
            joined += kReportLineBreak;
        joined += m_problems[i];
    }
    std::string report = "Unable to load Peak Flow Dataset" + std::string(kReportLineBreak) + joined;
    if (m_problems.size() > kMaxReportedProblems)
        report += std::string(kReportLineBreak) + "...";
    return CExtString(std::move(report));
}

bool CPeakFlowsDataset::IsVersionMismatch() const
{
    return m_manifest.GetVersion() != m_referenceVersion;
}
