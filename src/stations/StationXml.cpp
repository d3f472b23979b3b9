// The station's XML forms: the descriptor document (station file) and the
// "Station" element of project and pooling-group files, with the checksum.

#include "stations/Station.h"

#include <fmt/format.h>
#include <fmt/printf.h>
#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "text/CaseInsensitiveLookup.h"
#include "text/Crc32.h"
#include "series/Date.h"
#include "text/XmlMemory.h"
#include "text/XmlOutput.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/FilePaths.h"
#include "stations/SeriesMarks.h"
#include "stations/StationXmlNames.h"
#include "stations/Suitability.h"
#include "stations/XmlCharacters.h"
#include "stations/XmlText.h"
#include "filekinds/FileKinds.h"

namespace
{
namespace X = StationXml;

// Station files are parsed with the declaration and comments kept.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_declaration;

// Creator of a descriptor document whose root is the exported form and that
// names none.
constexpr char kExportedCreator[] = "QOV Web Service";

// Comments of the descriptor document starting with this are not kept.
constexpr std::string_view kDroppedCommentPrefix = "//";

// The comment every station file without "GaugingStation" gets; an empty one
// is not written.
constexpr char kUserCommentsTitle[] = "User comments";

constexpr char kTrue[] = "true";
constexpr char kFalse[] = "false";

// The descriptors every usable station file holds.
constexpr int kEssentialDescriptors[] = {DescriptorId::kArea, DescriptorId::kBfihost19, DescriptorId::kFarl,
                                         DescriptorId::kFpext, DescriptorId::kSaar6190, DescriptorId::kUrbext2000};

// The load error of a station whose kept elements could not be copied.
constexpr char kOutOfMemoryLoadError[] = "There was not enough memory to read the station.";

// The kept DDF elements in writing order.
constexpr const char* kKeptElementOrder[] = {X::kCatchmentAverageDdf, X::kPointDdf, X::kCatchmentAverageDdf2013};

std::string_view SkipWhiteSpace(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r' ||
                          s.front() == '\v' || s.front() == '\f'))
        s.remove_prefix(1);
    return s;
}

// A decimal unsigned number after leading white space; anything unreadable,
// out of range or absent gives 0.
std::uint32_t ReadUnsigned(std::string_view text)
{
    text = SkipWhiteSpace(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

// The leading decimal integer of a text (white space and a sign allowed);
// 0 without one. Values beyond 32 bits keep their low 32 bits.
int ReadInteger(std::string_view text)
{
    text = SkipWhiteSpace(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? static_cast<int>(static_cast<std::uint32_t>(value)) : 0;
}

// The leading real number of a text; 0 without one or when not finite.
double ReadReal(std::string_view text)
{
    text = SkipWhiteSpace(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

void AppendDeclaration(pugi::xml_document& document)
{
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute(X::kAttrVersion).set_value(X::kXmlVersion);
    declaration.append_attribute(X::kAttrEncoding).set_value(X::kXmlEncoding);
    declaration.append_attribute(X::kAttrStandalone).set_value(X::kXmlStandalone);
}

// The CRC-32 of printed text as pugixml hands it over, without keeping it.
class CCrc32Writer : public pugi::xml_writer
{
public:
    void write(const void* data, size_t size) override { crc.Update({static_cast<const char*>(data), size}); }
    CCrc32 crc;
};

// Printed text appended to a string.
class CStringWriter : public pugi::xml_writer
{
public:
    explicit CStringWriter(std::string& text) : text(text) {}
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string& text;
};

// The room a station's checksum is printed in, emptied for each station and
// kept between them (one a thread): a save works out hundreds of checksums,
// and a string grown afresh for each asks for memory at every doubling.
// The series part is handed on every 16 KB, so the room stays small.
std::string& ChecksumPrintRoom()
{
    constexpr std::size_t kRoom = 64 * 1024;
    thread_local std::string room;
    room.clear();
    room.reserve(kRoom);
    return room;
}

std::uint32_t PrintedCrc32(const pugi::xml_node& node)
{
    CCrc32Writer writer;
    node.print(writer, "", pugi::format_indent, pugi::encoding_auto, 0);
    return writer.crc.Value();
}

void AppendCdataChild(pugi::xml_node parent, const char* name, const std::string& text)
{
    parent.append_child(name).append_child(pugi::node_cdata).set_value(text.c_str());
}

}  // namespace

// Writing -------------------------------------------------------------------------

void CStation::WriteXmlBody(pugi::xml_document& document) const
{
    AppendDeclaration(document);
    AppendXmlBody(document);
}

void CStation::AppendXmlBody(pugi::xml_node document) const
{
    for (const CExtString& comment : m_fileComments)
        document.append_child(pugi::node_comment).set_value(comment.c_str());

    pugi::xml_node root = document.append_child(X::kQovDescriptors);
    root.append_attribute(X::kAttrVersion).set_value(X::kDescriptorsVersion);
    root.append_attribute(X::kAttrCreator).set_value(m_creator.c_str());

    if (m_descriptors)
        m_descriptors->WriteXml(root);
    if (m_keptElements)
    {
        for (const char* name : kKeptElementOrder)
        {
            if (pugi::xml_node kept = m_keptElements->child(name))
                root.append_copy(kept);
        }
    }

    pugi::xml_node gauging = root.append_child(X::kGaugingStation);
    gauging.append_attribute(X::kAttrNumber).set_value(fmt::format("{}", m_number).c_str());
    gauging.append_attribute(X::kAttrNumberGenerated).set_value(m_numberGenerated ? kTrue : kFalse);
    gauging.append_attribute(X::kAttrName).set_value(m_name.c_str());
    gauging.append_attribute(X::kAttrLocation).set_value(m_location.c_str());

    pugi::xml_node comments = gauging.append_child(X::kComments);
    for (int i = 0; i < m_commentCount; ++i)
    {
        const CExtString& title = m_commentTitles[static_cast<std::size_t>(i)];
        const CExtString& text = m_commentTexts[static_cast<std::size_t>(i)];
        if (title == kUserCommentsTitle && text.empty())
            continue;
        pugi::xml_node comment = comments.append_child(X::kComment);
        comment.append_attribute(X::kAttrType).set_value(title.c_str());
        comment.append_child(pugi::node_cdata).set_value(text.c_str());
    }
    if (m_hasUsages && m_suitability)
        m_suitability->WriteXml(gauging);

    pugi::xml_node trends = root.append_child(X::kTrends);
    if (!m_trend.GetType().empty())
    {
        pugi::xml_node mannKendall = trends.append_child(X::kMannKendall);
        mannKendall.append_attribute(X::kAttrType).set_value(m_trend.GetType().c_str());
        AppendCdataChild(mannKendall, X::kValue, fmt::sprintf("%f", m_trend.GetValue()));
        pugi::xml_node significance = mannKendall.append_child(X::kSignificance);
        significance.append_attribute(X::kAttrComment).set_value(m_trend.GetComment().c_str());
        significance.append_child(pugi::node_cdata)
            .set_value(fmt::format("{}", static_cast<std::uint32_t>(m_trend.GetSignificance())).c_str());
    }
}

void CStation::WriteXml(pugi::xml_document& document) const
{
    AppendDeclaration(document);
    pugi::xml_node station = document.append_child(X::kStation);
    station.append_attribute(X::kAttrNumber).set_value(fmt::format("{}", m_number).c_str());
    station.append_attribute(X::kAttrName).set_value(m_name.c_str());
    station.append_attribute(X::kAttrChecksum).set_value(fmt::format("{}", GetStoredChecksum()).c_str());
    // The descriptor document without its declaration.
    AppendXmlBody(station);

    // The series writers clear the series' modified marks; writing a station
    // must leave them as they were (the project clears them after a
    // successful save). The series stay unchanged apart from those marks.
    auto& annualMaxima = const_cast<CAnnualMaxima&>(m_annualMaxima);
    auto& peaks = const_cast<CPeakOverThreshold&>(m_peaksOverThreshold);
    auto& historic = const_cast<CHistoricData&>(m_historicData);
    const CSeriesMarks amMarks(annualMaxima);
    const CSeriesMarks potMarks(peaks);
    const CSeriesMarks historicMarks(historic);
    annualMaxima.BuildXml(station);
    peaks.BuildXml(station);
    historic.BuildXml(station);
    amMarks.Restore(annualMaxima);
    potMarks.Restore(peaks);
    historicMarks.Restore(historic);
}

std::optional<std::uint32_t> CStation::PrintedChecksum() const
{
    // The "Station" element without its checksum and without the series,
    // printed as a tree (it is small), then the series printed straight
    // after its last child: the same text as the whole tree printed.
    pugi::xml_document document;
    AppendDeclaration(document);
    pugi::xml_node station = document.append_child(X::kStation);
    station.append_attribute(X::kAttrNumber).set_value(fmt::format("{}", m_number).c_str());
    station.append_attribute(X::kAttrName).set_value(m_name.c_str());
    AppendXmlBody(station);
    std::string& text = ChecksumPrintRoom();
    CStringWriter writer(text);
    document.print(writer, "", pugi::format_indent, pugi::encoding_auto, 0);

    constexpr std::string_view kStationEnd = "\n</Station>\n";
    static_assert(kStationEnd.substr(3, 7) == X::kStation);
    if (!text.ends_with(kStationEnd))
        return std::nullopt;
    text.resize(text.size() - kStationEnd.size() + 1);  // keeps the line break
    CCrc32 crc;
    CXmlPrintOutput series(text, false, [&crc](std::string_view piece) { crc.Update(piece); });
    // Entries that could not be read or were refused are written back with
    // the station but are none of the data it uses: keeping them does not
    // make it differ from its source.
    m_annualMaxima.WriteXml(series, false);
    m_peaksOverThreshold.WriteXml(series, false);
    m_historicData.WriteXml(series, false);
    text.append(kStationEnd);
    series.Flush();
    return crc.Value();
}

std::uint32_t CStation::ComputeChecksum() const
{
    if (m_keptChecksum.has_value() && m_keptChecksumSeparator == CDate::GetSeparator())
        return *m_keptChecksum;
    // A checksum printed from a tree that lost a part is none: it is never
    // kept, and std::bad_alloc fails whatever asked for it (a save).
    const CXmlMemory::CCheck whole;
    std::optional<std::uint32_t> computed = PrintedChecksum();
    if (!computed)
    {
        // (The whole tree holds the kept entries too; the printed form
        // above is the one the checksum is defined by.)
        pugi::xml_document document;
        WriteXml(document);
        computed = ComputeChecksum(document);
    }
    whole.Require();
    m_keptChecksum = computed;
    m_keptChecksumSeparator = CDate::GetSeparator();
    if (m_storedChecksumPending && !m_storedChecksumUnsure)
    {
        // Nothing has changed since the station was read.
        m_storedChecksum = *m_keptChecksum;
        m_storedChecksumPending = false;
    }
    return *m_keptChecksum;
}

std::uint32_t CStation::GetStoredChecksum() const
{
    if (m_storedChecksumPending && m_storedChecksumUnsure)
    {
        m_storedChecksum = SourceChecksum();
        m_storedChecksumPending = false;
        m_storedChecksumUnsure = false;
    }
    else if (m_storedChecksumPending)
        ComputeChecksum();
    return m_storedChecksum;
}

bool CStation::IsChecksumKept() const
{
    return (m_storedChecksumPending && !m_storedChecksumUnsure) ||
           (m_keptChecksum.has_value() && m_keptChecksumSeparator == CDate::GetSeparator());
}

void CStation::SettlePendingChecksum() noexcept
{
    try
    {
        ComputeChecksum();
    }
    catch (const std::bad_alloc&)
    {
        // Whatever asked may change the station now: its checksum as read
        // is taken from its file when it is next needed.
        m_storedChecksumUnsure = true;
    }
}

std::uint32_t CStation::SourceChecksum() const
{
    // The file as read, with the date separator of now, as the pending
    // checksum would have been worked out.
    CStation source;
    source.LoadDescriptorXmlFile(m_filePath);
    if (source.IsLoadOutOfMemory())
        throw std::bad_alloc();
    return source.ComputeChecksum();
}

std::uint32_t CStation::ComputeChecksum(pugi::xml_document& written)
{
    // The checksum is printed without its own attribute, which then goes
    // back in its place.
    pugi::xml_node station = written.child(X::kStation);
    const pugi::xml_attribute stored = station.attribute(X::kAttrChecksum);
    if (!stored)
        return PrintedCrc32(written);
    const std::string value = stored.value();
    const pugi::xml_attribute before = stored.previous_attribute();
    station.remove_attribute(stored);
    const std::uint32_t checksum = PrintedCrc32(written);
    pugi::xml_attribute restored =
        before ? station.insert_attribute_after(X::kAttrChecksum, before) : station.prepend_attribute(X::kAttrChecksum);
    restored.set_value(value.c_str());
    return checksum;
}

bool CStation::CopyFrom(const CStation& other)
{
    if (&other == this)
        return true;
    // A copy made from a tree that lost a part would lack it: memory ran
    // out (std::bad_alloc), and this station is left as it was.
    const CXmlMemory::CCheck whole;
    pugi::xml_document document;
    other.WriteXml(document);
    whole.Require();
    CStation copy;
    copy.m_supplementary = other.m_supplementary;
    copy.m_edited = other.m_edited;
    copy.m_filePath = other.m_filePath;
    if (!copy.ReadXml(document.child(X::kStation)))
        return false;
    whole.Require();
    // Only now does this station change, without a step that can fail.
    m_loadErrors.reserve(m_loadErrors.size() + copy.m_loadErrors.size());
    m_loadWarnings.reserve(m_loadWarnings.size() + copy.m_loadWarnings.size());
    TakeContentsOf(copy);
    return true;
}

// Every part is exchanged without asking for memory.
static_assert(std::is_nothrow_move_constructible_v<CNonStationarity> &&
              std::is_nothrow_move_assignable_v<CNonStationarity>);

void CStation::TakeContentsOf(CStation& copy) noexcept
{
    using std::swap;
    swap(m_trend, copy.m_trend);
    m_annualMaxima.SwapContents(copy.m_annualMaxima);
    m_historicData.SwapContents(copy.m_historicData);
    m_peaksOverThreshold.SwapContents(copy.m_peaksOverThreshold);
    swap(m_descriptors, copy.m_descriptors);
    swap(m_suitability, copy.m_suitability);
    swap(m_hasUsages, copy.m_hasUsages);
    swap(m_filePath, copy.m_filePath);
    swap(m_creator, copy.m_creator);
    swap(m_number, copy.m_number);
    swap(m_name, copy.m_name);
    swap(m_location, copy.m_location);
    swap(m_commentTexts, copy.m_commentTexts);
    swap(m_commentTitles, copy.m_commentTitles);
    swap(m_commentCount, copy.m_commentCount);
    swap(m_modified, copy.m_modified);
    swap(m_fileComments, copy.m_fileComments);
    swap(m_keptElements, copy.m_keptElements);
    swap(m_supplementary, copy.m_supplementary);
    swap(m_edited, copy.m_edited);
    swap(m_numberGenerated, copy.m_numberGenerated);
    swap(m_storedChecksum, copy.m_storedChecksum);
    swap(m_storedChecksumPending, copy.m_storedChecksumPending);
    swap(m_storedChecksumUnsure, copy.m_storedChecksumUnsure);
    m_keptChecksum.reset();
    // The lists have room for these (moved, not copied).
    m_loadErrors.insert(m_loadErrors.end(), std::make_move_iterator(copy.m_loadErrors.begin()),
                        std::make_move_iterator(copy.m_loadErrors.end()));
    m_loadWarnings.insert(m_loadWarnings.end(), std::make_move_iterator(copy.m_loadWarnings.begin()),
                          std::make_move_iterator(copy.m_loadWarnings.end()));
}

// Reading -------------------------------------------------------------------------

bool CStation::ReadXml(pugi::xml_node station)
{
    // The stored checksum is replaced by the one read.
    m_storedChecksumPending = false;
    m_storedChecksumUnsure = false;
    m_loadOutOfMemory = false;
    ForgetChecksum();
    m_storedChecksum = ReadUnsigned(station.attribute(X::kAttrChecksum).value());
    const pugi::xml_node root = station.child(X::kQovDescriptors);
    if (!root)
        return false;
    // The element carries the station file's comments (kept as they were
    // read); without them the station would no longer match its checksum
    // and would lose them at the next save.
    m_fileComments.clear();
    for (pugi::xml_node node = station.first_child(); node; node = node.next_sibling())
    {
        if (node.type() == pugi::node_comment)
            m_fileComments.emplace_back(node.value());
    }
    const bool result = ReadDescriptorsXml(root);
    if (m_loadOutOfMemory)
        throw std::bad_alloc();
    // Each series read notes the entries it could not use; the AM and POT
    // readers start their lists afresh, the historic one adds to them. A
    // series that ran out of memory while it was read (kReadOutOfMemory)
    // is no series read: the reading fails.
    const auto read = [](CBaseRecord& series, pugi::xml_node element) {
        if (series.LoadXml(element) == CBaseRecord::kReadOutOfMemory)
            throw std::bad_alloc();
    };
    if (const pugi::xml_node element = station.child(X::kAnnualMaxima))
    {
        read(m_annualMaxima, element);
        NoteUnusedEntries(m_annualMaxima, 0, 0, fmt::format("element {}", X::kAnnualMaxima));
    }
    if (const pugi::xml_node element = station.child(X::kPeaksOverThreshold))
    {
        read(m_peaksOverThreshold, element);
        NoteUnusedEntries(m_peaksOverThreshold, 0, 0, fmt::format("element {}", X::kPeaksOverThreshold));
    }
    if (const pugi::xml_node element = station.child(X::kHistoricData))
    {
        const std::size_t unreadable = m_historicData.GetUnreadableEntries().size();
        const std::size_t refused = m_historicData.GetRefusedEntries().size();
        read(m_historicData, element);
        NoteUnusedEntries(m_historicData, unreadable, refused, fmt::format("element {}", X::kHistoricData));
    }
    m_modified = 0;
    return result;
}

bool CStation::ReadXmlHeader(pugi::xml_node root)
{
    ForgetChecksum();
    const pugi::xml_node gauging = root.child(X::kGaugingStation);
    if (!gauging)
        return false;
    const std::uint32_t number = ReadUnsigned(gauging.attribute(X::kAttrNumber).value());
    if (number != 0)
        SetNumber(number);
    m_name = gauging.attribute(X::kAttrName).value();
    m_location = gauging.attribute(X::kAttrLocation).value();
    m_numberGenerated = CExtString(gauging.attribute(X::kAttrNumberGenerated).value()).CompareNoCase(kTrue) == 0;

    int index = 0;
    for (pugi::xml_node comment = gauging.child(X::kComments).child(X::kComment); comment;
         comment = comment.next_sibling(X::kComment))
    {
        SetComment(index, comment.attribute(X::kAttrType).value(), comment.text().get());
        ++index;
    }

    if (const pugi::xml_node usages = gauging.child(X::kUsages))
    {
        m_hasUsages = true;
        m_suitability->ReadXml(usages);
    }
    else
    {
        m_hasUsages = false;
    }
    return true;
}

bool CStation::ReadDescriptorsXml(pugi::xml_node root)
{
    ForgetChecksum();
    bool result = ReadXmlHeader(root);
    if (!result)
        SetComment(0, kUserCommentsTitle, "");

    const std::string_view creator = root.attribute(X::kAttrCreator).value();
    if (!creator.empty())
        m_creator.assign(creator);
    else if (std::string_view(root.name()) == X::kExportedDescriptors)
        m_creator = kExportedCreator;

    if (const pugi::xml_node descriptors = root.child(X::kCatchmentDescriptors))
    {
        result = m_descriptors->ReadXml(descriptors);
        for (const CExtString& note : m_descriptors->TakeLoadNotes())
            m_loadWarnings.emplace_back(fmt::format("Station {}, element {}: {}", m_number, X::kCatchmentDescriptors, note));
        for (const int id : kEssentialDescriptors)
        {
            if (!m_descriptors->HasDescriptor(id))
                result = false;
        }
    }

    if (const pugi::xml_node mannKendall = root.child(X::kTrends).child(X::kMannKendall))
    {
        m_trend.SetType(CExtString(mannKendall.attribute(X::kAttrType).value()));
        if (const pugi::xml_node value = mannKendall.child(X::kValue))
            m_trend.SetValue(ReadReal(value.text().get()));
        if (const pugi::xml_node significance = mannKendall.child(X::kSignificance))
        {
            m_trend.SetSignificance(ReadInteger(significance.text().get()));
            m_trend.SetComment(CExtString(significance.attribute(X::kAttrComment).value()));
        }
    }

    // The kept elements are written back as read: a station whose copy of
    // them lost a part is not read (false, with a load error).
    const CXmlMemory::CCheck whole;
    for (const char* name : kKeptElementOrder)
    {
        const pugi::xml_node element = root.child(name);
        if (!element)
            continue;
        if (!m_keptElements)
            m_keptElements = std::make_unique<pugi::xml_document>();
        m_keptElements->remove_child(name);
        m_keptElements->append_copy(element);
    }
    if (!whole.IsWhole())
    {
        m_keptElements.reset();
        m_loadErrors.emplace_back(kOutOfMemoryLoadError);
        m_loadOutOfMemory = true;
        result = false;
    }

    m_modified = 0;
    return result;
}

bool CStation::LoadDescriptorXmlFile(const std::string& path, CCaseInsensitiveLookup* lookup)
{
    ForgetChecksum();
    m_loadOutOfMemory = false;
    m_filePath = path;
    pugi::xml_document document;
    std::string fileProblem;
    const pugi::xml_parse_result parsed = LoadXmlFileAsXmlText(document, path, FileSizeLimits::kStation, kParseOptions,
                                                               pugi::encoding_auto, &fileProblem);
    if (!parsed)
    {
        m_loadErrors.emplace_back(fileProblem.empty() ? std::string(parsed.description()) : fileProblem);
        m_loadOutOfMemory = parsed.status == pugi::status_out_of_memory;
        return false;
    }

    pugi::xml_node root = document.child(X::kQovDescriptors);
    if (!root)
        root = document.child(X::kExportedDescriptors);
    if (!root)
        return false;

    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling())
    {
        if (node.type() != pugi::node_comment)
            continue;
        CExtString text(node.value());
        text.TrimLeft();
        if (!text.starts_with(kDroppedCommentPrefix))
            m_fileComments.push_back(std::move(text));
    }

    bool result = ReadDescriptorsXml(root);

    if (m_number == kNumberNone)
    {
        m_number = ComputeCrc32(path);
        m_numberGenerated = true;
    }
    if (!root.child(X::kGaugingStation))
    {
        m_name = GetFileStem(path);
        m_location = m_descriptors->GetOutletGridText();
    }

    // The three series files share one listing of the folder.
    // A series that could not be read whole for want of memory fails the
    // load as the descriptors would.
    const CCaseInsensitiveLookupScope folderListings;
    try
    {
        LoadAmTextFile("", lookup);
        LoadPotTextFile("", lookup);
        LoadHistoricTextFile("", lookup);
    }
    catch (const std::bad_alloc&)
    {
        m_loadErrors.emplace_back(kOutOfMemoryLoadError);
        m_loadOutOfMemory = true;
        result = false;
    }

    m_modified = 0;
    // The stored checksum is that of the station as read; it is worked out
    // when first needed (many loaded stations are only read).
    m_keptChecksum.reset();
    m_storedChecksumPending = true;
    m_storedChecksumUnsure = false;
    return result;
}

bool CStation::LoadFile(std::string_view path, std::string_view supplementaryFolder, CCaseInsensitiveLookup* lookup)
{
    CExtString trimmed(path);
    trimmed.Trim();
    bool result = false;
    if (!trimmed.empty() && GetFileExtension(trimmed).CompareNoCase(X::kStationFileExtension) == 0)
        result = LoadDescriptorXmlFile(trimmed, lookup);
    if (!supplementaryFolder.empty())
        m_supplementary = IsPathInFolder(trimmed, supplementaryFolder) ? 1 : 0;
    return result;
}
