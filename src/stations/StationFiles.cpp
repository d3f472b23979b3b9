// The series text files beside a station file, the notes of the entries a
// series holds unused (and of those an edit brought into use), and saving a
// station as a station file with its text files.

#include "stations/Station.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include "files/AtomicFile.h"
#include "text/CaseInsensitiveLookup.h"
#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"
#include "stations/StringTable.h"
#include "text/XmlMemory.h"
#include "stations/FilePaths.h"
#include "stations/IMessageService.h"
#include "stations/StationXmlNames.h"
#include "stations/XmlCharacters.h"
#include "stations/XmlText.h"

namespace
{
namespace X = StationXml;

constexpr char kNoPathMessage[] = "No path supplied to SaveStationXml.";
constexpr char kSeriesExtensionMessage[] =
    "A station cannot be saved as {}: files with the extensions AM, PT and HIST hold the series beside the station "
    "file.";
constexpr char kSaveFailedMessage[] = "The station was not saved, and none of its files was changed. {}";
constexpr char kSeriesFailedMessage[] = "The series of the station could not be written out.";
// The station file's tree could not be built whole.
constexpr char kOutOfMemoryMessage[] = "There was not enough memory to write the station file.";
// A series file that is not a regular file: station, path, why.
constexpr char kSeriesNotRegularMessage[] = "Station {}, file {}: {}; it was not read.";
// A station file that could not be loaded, with why when the path is not a
// regular file.
constexpr char kLoadFailedReason[] = "{}: {}.";

// Station files are indented with one tab.
constexpr char kSaveIndent[] = "\t";

// A text loader's answer when no file could be read.
constexpr int kNoFileRead = -1;

// How many entries a load warning quotes, and how many values a note of
// revived values names.
constexpr std::size_t kQuotedEntries = 3;
constexpr std::size_t kNamedRevivedValues = 12;

// How many characters of one entry a note quotes: an entry can be a whole
// line of any length.
constexpr std::size_t kQuotedCharacters = 100;

// The text, or its first kQuotedCharacters characters (UTF-8) and "…".
std::string ShortQuote(std::string_view text)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        // A byte that does not continue a character starts one.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && characters++ == kQuotedCharacters)
            return std::string(text.substr(0, at)) + "\u2026";
    }
    return std::string(text);
}

// "a; b; c and m more": the texts from first on, the first quoted of them
// named, each cut at kQuotedCharacters characters.
template <class Texts>
std::string QuoteSome(const Texts& texts, std::size_t first, std::size_t quoted)
{
    std::string text;
    for (std::size_t i = first; i < texts.size() && i < first + quoted; ++i)
        text += fmt::format("{}{}", i > first ? "; " : "", ShortQuote(std::string_view(texts[i])));
    if (const std::size_t count = texts.size() - first; count > quoted)
        text += fmt::format(" and {} more", count - quoted);
    return text;
}

// "n what: a; b; c and m more" of the entries from first on; one takes the
// singular form.
std::string DescribeEntries(const std::vector<CExtString>& entries, std::size_t first, std::string_view singular,
                            std::string_view plural)
{
    const std::size_t count = entries.size() - first;
    return fmt::format("{} {}: {}", count, count == 1 ? singular : plural, QuoteSome(entries, first, kQuotedEntries));
}

// "99.500 of 07 Jan 1976 (water year 1975); ..." and how many more.
std::string DescribeRevivedValues(const std::vector<CBaseRecord::RevivedValue>& values)
{
    std::vector<std::string> texts;
    for (const CBaseRecord::RevivedValue& value : values)
        texts.push_back(value.waterYear >= 0
                            ? fmt::format("{} of {} (water year {})", value.flow, value.date, value.waterYear)
                            : fmt::format("{} of {}", value.flow, value.date));
    return QuoteSome(texts, 0, kNamedRevivedValues);
}

void Tell(CIMessageService* messages, std::string_view text)
{
    if (messages)
        messages->ShowMessage(text, CIMessageService::Icon::None, CIMessageService::Buttons::Ok);
}

std::string SeriesFilePath(const std::string& stationPath, std::string_view extension)
{
    std::string path = RemoveFileExtension(stationPath);
    path += '.';
    path += extension;
    return path;
}
}  // namespace

std::string CStation::GetSiblingPath(std::string_view extension) const
{
    std::string path = GetFolderFromPath(m_filePath);
    path += GetFileStem(m_filePath);
    path += '.';
    path += extension;
    return path;
}

CExtString CStation::DescribeLoadFailure(std::string_view path)
{
    CExtString message = FormatStringTableText(StringId::kFileCannotBeLoaded, {path});
    const CReadOnlyFile file{std::string(path), FileSizeLimits::kStation};
    if (!file.IsRefused())
        return message;
    if (message.ends_with('.'))
        message.pop_back();
    return CExtString(fmt::format(kLoadFailedReason, message, file.DescribeProblem()));
}

void CStation::NoteUnusedEntries(const CBaseRecord& series, std::size_t unreadableBefore, std::size_t refusedBefore,
                                 std::string_view source)
{
    const std::vector<CExtString>& unreadable = series.GetUnreadableEntries();
    const std::vector<CExtString>& refused = series.GetRefusedEntries();
    if (unreadable.size() <= unreadableBefore && refused.size() <= refusedBefore)
        return;
    std::string text = fmt::format("Station {}, {}:", m_number, source);
    if (unreadable.size() > unreadableBefore)
        text += fmt::format(" {}, kept but not used in any figure.",
                            DescribeEntries(unreadable, unreadableBefore, "entry could not be read",
                                            "entries could not be read"));
    if (refused.size() > refusedBefore)
        text += fmt::format(" {}, kept but not used in any figure: the first value of a water year is used.",
                            DescribeEntries(refused, refusedBefore, "value refused", "values refused"));
    m_loadWarnings.emplace_back(std::move(text));
}

std::string CStation::TakeRevivedValuesNote()
{
    std::string note;
    const std::pair<CBaseRecord*, const char*> series[] = {{&m_annualMaxima, "annual maxima"},
                                                           {&m_peaksOverThreshold, "peaks over threshold"},
                                                           {&m_historicData, "historical floods"}};
    for (const auto& [record, name] : series)
    {
        const std::vector<CBaseRecord::RevivedValue> values = record->TakeRevivedValues();
        if (values.empty())
            continue;
        const bool one = values.size() == 1;
        note += fmt::format("{}Station {}, {}: {} the station's record held unused {} now used, as the saved project "
                            "will read {}: {}. {} part in every figure; delete {} not wanted.",
                            note.empty() ? "" : "\n\n", m_number, name,
                            one ? std::string("a value") : fmt::format("{} values", values.size()),
                            one ? "is" : "are", one ? "it" : "them", DescribeRevivedValues(values),
                            one ? "It takes" : "They take", one ? "it if it is" : "any that is");
    }
    return note;
}

int CStation::LoadSeriesTextFile(CBaseRecord& series, const std::string& path, std::string_view extension,
                                 CCaseInsensitiveLookup* lookup)
{
    const std::size_t unreadableBefore = series.GetUnreadableEntries().size();
    const std::size_t refusedBefore = series.GetRefusedEntries().size();
    std::string tried;
    const int result = LoadSeriesTextFileOnly(series, path, extension, lookup, tried);
    if (result == 0)
    {
        NoteUnusedEntries(series, unreadableBefore, refusedBefore,
                          fmt::format("file {}", series.GetFilePath().c_str()));
    }
    else if (!tried.empty())
    {
        // A missing file is no series; a named pipe or a folder in its place,
        // or a file far too large for a series, is said.
        const CReadOnlyFile file(tried, FileSizeLimits::kSeriesText);
        if (file.IsRefused())
            m_loadWarnings.emplace_back(
                fmt::format(kSeriesNotRegularMessage, m_number, tried, file.DescribeProblem()));
    }
    return result;
}

int CStation::LoadSeriesTextFileOnly(CBaseRecord& series, const std::string& path, std::string_view extension,
                                     CCaseInsensitiveLookup* lookup, std::string& tried)
{
    ForgetChecksum();
    tried = path;
    if (!path.empty())
        return series.LoadTextFile(path);
    tried = series.GetFilePath();
    if (series.LoadTextFile(std::string()) == 0)
        return 0;

    // The file beside the station file: the exact name, else the one name
    // that matches it ignoring letter case (datasets made on Windows). The
    // lookup lists a folder once for all the stations loaded with it, so a
    // missing file costs no folder listing per station.
    const std::string sibling = GetSiblingPath(extension);
    const std::optional<std::string> found = lookup ? lookup->Resolve(sibling) : FindPathIgnoringCase(sibling);
    if (!found)
        return kNoFileRead;
    tried = *found;
    return series.LoadTextFile(*found);
}

int CStation::LoadAmTextFile(const std::string& path, CCaseInsensitiveLookup* lookup)
{
    const int result = LoadSeriesTextFile(m_annualMaxima, path, X::kAmFileExtension, lookup);
    if (result == 0)
        m_amFileLoaded = true;
    return result;
}

int CStation::LoadPotTextFile(const std::string& path, CCaseInsensitiveLookup* lookup)
{
    const int result = LoadSeriesTextFile(m_peaksOverThreshold, path, X::kPotFileExtension, lookup);
    if (result == 0)
        m_potFileLoaded = true;
    return result;
}

int CStation::LoadHistoricTextFile(const std::string& path, CCaseInsensitiveLookup* lookup)
{
    return LoadSeriesTextFile(m_historicData, path, X::kHistoricFileExtension, lookup);
}

bool CStation::SaveStationXml(const std::string& path, CIMessageService* messages, std::vector<std::string>* leftOut)
{
    if (path.empty())
    {
        Tell(messages, kNoPathMessage);
        return false;
    }
    const CExtString extension = GetFileExtension(path);
    for (const char* seriesExtension : {X::kAmFileExtension, X::kPotFileExtension, X::kHistoricFileExtension})
    {
        if (extension.CompareNoCase(seriesExtension) == 0)
        {
            Tell(messages, fmt::format(kSeriesExtensionMessage, path));
            return false;
        }
    }

    // Every file goes to its temporary file first and all are renamed
    // together, so the station file and its series files always agree.
    const CXmlMemory::CCheck whole;
    pugi::xml_document document;
    WriteXmlBody(document);
    CleanXmlTree(document);
    if (!whole.IsWhole())
    {
        Tell(messages, fmt::format(kSaveFailedMessage, kOutOfMemoryMessage));
        return false;
    }
    const std::string stationText = SaveXmlDocument(document, kSaveIndent, pugi::format_indent);
    // The series files: AM and PT, and HIST when the historic series holds
    // a historic value or kept entries.
    struct SeriesFile
    {
        CBaseRecord* series;
        std::string path;
        std::string text{};
        std::vector<std::string> leftOut{};
    };
    std::vector<SeriesFile> seriesFiles = {{&m_annualMaxima, SeriesFilePath(path, X::kAmFileExtension)},
                                           {&m_peaksOverThreshold, SeriesFilePath(path, X::kPotFileExtension)}};
    if (m_historicData.GetHistoricCount() > 0 || !m_historicData.GetKeptEntries().empty())
        seriesFiles.push_back({&m_historicData, SeriesFilePath(path, X::kHistoricFileExtension)});
    std::vector<AtomicFileContent> files = {{path, stationText}};
    for (SeriesFile& file : seriesFiles)
    {
        if (!file.series->FormatTextFile(file.text, &file.leftOut))
        {
            Tell(messages, fmt::format(kSaveFailedMessage, kSeriesFailedMessage));
            return false;
        }
        files.push_back({file.path, file.text});
    }

    std::string error;
    if (!WriteFilesAtomically(files, &error))
    {
        Tell(messages, fmt::format(kSaveFailedMessage, error));
        return false;
    }
    for (const SeriesFile& file : seriesFiles)
    {
        file.series->MarkTextFileWritten();
        if (leftOut)
        {
            for (const std::string& entry : file.leftOut)
                leftOut->push_back(fmt::format("{}: {}", GetFileName(file.path).c_str(), entry));
        }
    }
    return true;
}
