#pragma once

// A project and a station file written from a small synthetic dataset, for
// checking that reworked writing and loading code still writes the same
// bytes. Needs no test framework. The dataset folder's path inside the
// project text is replaced by "{folder}", so the bytes do not depend on
// where the temporary folder lies.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "pooling/PoolingGroup.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/PeakFlowsDataset.h"
#include "project/ProjectDocumentScope.h"
#include "stations/Station.h"

namespace written_files
{

struct Files
{
    std::string project;      // BuildProjectXml, the folder replaced
    std::string stationXml;   // the edited member saved as a station file
    std::string stationAm;
    std::string stationPt;
    std::vector<std::uint32_t> storedChecksums;  // of the five loaded stations
    bool complete = false;
};

inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Five stations: the first is the site of interest, the others the members
// of one group; the third is edited (name and a comment), so the project
// holds it in full with its series. created is the project's time stamp.
inline Files Write(const std::filesystem::path& folder, std::time_t created)
{
    Files files;
    CFrameState frame;
    CFrameState* previousFrame = SetFrameState(&frame);
    struct RestoreFrame
    {
        CFrameState* previous;
        ~RestoreFrame() { SetFrameState(previous); }
    } restoreFrame{previousFrame};

    SyntheticDatasetOptions options;
    options.stationCount = 5;
    options.annualMaximumYears = 30;
    options.potPeakCount = 60;
    const std::string datasetFolder = (folder / "dataset").string();
    CPeakFlowsDataset dataset;
    if (!WriteSyntheticDataset(datasetFolder, options, &dataset))
        return files;
    frame.GetPeakFlowsRegistry().AddDataset(dataset);

    CDocTarnelQOV document;
    const CProjectDocumentScope open(&document);
    document.SetPeakFlowsDataset(dataset);
    document.SetMethodYear(CDocTarnelQOV::kMethodYear2008);
    document.SetRandomSeed(12345);  // the default comes from the clock
    auto group = std::make_unique<CPoolingGroup>();
    group->SetName("Bytes");
    for (std::uint32_t number = options.firstNumber; number < options.firstNumber + 5; ++number)
    {
        auto station = std::make_unique<CStation>();
        if (!station->LoadFile((folder / "dataset" / fmt::format("{}.xml", number)).string(), ""))
            return files;
        files.storedChecksums.push_back(station->GetStoredChecksum());
        CStation* loaded = station.get();
        if (number == options.firstNumber)
        {
            document.SetSiteOfInterest(loaded);
            group->SetSubjectStation(loaded);
        }
        else
        {
            group->AddStation(loaded);
        }
        if (number == options.firstNumber + 2)
        {
            loaded->SetName("Edited Brook");
            loaded->SetComment(-1, "History", "Edited for the byte comparison.");
        }
        document.AddStation(station, false);
    }
    document.AppendPoolingGroup(group);

    files.project = document.BuildProjectXml(created);
    for (std::size_t at = files.project.find(datasetFolder); at != std::string::npos;
         at = files.project.find(datasetFolder, at))
        files.project.replace(at, datasetFolder.size(), "{folder}");

    CStation* edited = document.FindStation(options.firstNumber + 2);
    const std::filesystem::path saved = folder / "saved";
    std::filesystem::create_directories(saved);
    if (edited == nullptr || !edited->SaveStationXml((saved / "1003.xml").string()))
        return files;
    files.stationXml = ReadAll(saved / "1003.xml");
    files.stationAm = ReadAll(saved / "1003.AM");
    files.stationPt = ReadAll(saved / "1003.PT");
    files.complete = true;
    return files;
}

// The checksum a station file gets when it is loaded (with the series files
// beside it); 0 when it does not load.
inline std::uint32_t LoadedChecksum(const std::string& path)
{
    CStation station;
    return station.LoadDescriptorXmlFile(path) ? station.GetStoredChecksum() : 0u;
}

}  // namespace written_files
