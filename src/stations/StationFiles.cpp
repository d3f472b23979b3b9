// The series text files beside a station file, and saving a station as a
// station file with its text files.

#include "stations/Station.h"

#include <pugixml.hpp>

#include "project/IMessageService.h"
#include "series/AtomicFile.h"
#include "series/CaseInsensitiveLookup.h"
#include "stations/FilePaths.h"
#include "stations/StationXmlNames.h"
#include "stations/XmlText.h"

namespace
{
namespace X = StationXml;

constexpr char kNoPathMessage[] = "No path supplied to SaveStationXml.";
constexpr char kAmFailedMessage[] = "Failed to save AM data for station.";
constexpr char kPotFailedMessage[] = "Failed to save POT data for station.";
constexpr char kHistoricFailedMessage[] = "Failed to save historical data data for station.";

// Station files are indented with one tab.
constexpr char kSaveIndent[] = "\t";

// A text loader's answer when no file could be read.
constexpr int kNoFileRead = -1;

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

int CStation::LoadSeriesTextFile(CBaseRecord& series, const std::string& path, std::string_view extension,
                                 CCaseInsensitiveLookup* lookup)
{
    ForgetChecksum();
    if (!path.empty())
        return series.LoadTextFile(path);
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

bool CStation::SaveStationXml(const std::string& path, CIMessageService* messages)
{
    if (path.empty())
    {
        Tell(messages, kNoPathMessage);
        return false;
    }

    pugi::xml_document document;
    WriteXmlBody(document);
    const bool saved = WriteFileAtomically(path, SaveXmlDocument(document, kSaveIndent, pugi::format_indent));

    if (m_annualMaxima.SaveTextFile(SeriesFilePath(path, X::kAmFileExtension)) != 0)
        Tell(messages, kAmFailedMessage);
    if (m_peaksOverThreshold.SaveTextFile(SeriesFilePath(path, X::kPotFileExtension)) != 0)
        Tell(messages, kPotFailedMessage);
    if (m_historicData.GetHistoricCount() > 0 &&
        m_historicData.SaveTextFile(SeriesFilePath(path, X::kHistoricFileExtension)) != 0)
        Tell(messages, kHistoricFailedMessage);
    return saved;
}
