// Stations of the project's peak-flow dataset, loaded by number.

#include "project/DocTarnelQOV.h"

#include <map>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "pooling/DonorGroup.h"
#include "project/PeakFlowsDataset.h"
#include "project/PeakFlowsManifest.h"
#include "text/CaseInsensitiveLookup.h"
#include "stations/StringTable.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

std::unique_ptr<CStation> CDocTarnelQOV::LoadDatasetStation(std::uint32_t number)
{
    // Numbers that failed once are kept in this set, when it exists, and are not tried again.
    if (m_datasetStationsNotLoaded && m_datasetStationsNotLoaded->contains(number))
        return nullptr;
    const CExtString numberText(fmt::format("{}", number));
    const CExtString folder = m_peakFlowsDataset.GetFolder();
    CPeakFlowsManifest& manifest = m_peakFlowsDataset.GetManifest();

    CExtString message;
    std::unique_ptr<CStation> station;
    // A station not in the manifest, or listed without an XML file, is not loaded.
    if (!manifest.HasStation(number) || !manifest.GetEntry(number).HasFile(kPeakFlowsFileXml))
    {
        message = FormatStringTableText(StringId::kDatasetStationNotLoaded, {numberText});
    }
    else
    {
        // Dataset files come from Windows: a name that differs in letter
        // case is still found.
        const CExtString listed = JoinDatasetPath(
            folder, manifest.GetEntry(number).GetFile(kPeakFlowsFileXml).GetFileName());
        const std::optional<std::string> found = FindPathIgnoringCase(listed);
        // With no match on disk, the listed path is tried as it is.
        const CExtString path = found ? CExtString(*found) : listed;
        station = std::make_unique<CStation>();
        CExtString validation;
        // A file that will not load or validate, or whose station number differs from the one
        // asked for, gives a message and so no station.
        if (!station->LoadFile(path) || !station->Validate(validation))
            message = FormatStringTableText(StringId::kDatasetStationNotLoaded, {numberText});
        else if (station->GetNumber() != number)
            message = FormatStringTableText(StringId::kDatasetStationNumberMismatch, {path, numberText});
    }

    if (message.empty())
    {
        ShowLoadWarnings(*station);
        return station;
    }
    // With the set, a failure is recorded and queued with the load errors; without it, a warning
    // is shown at once.
    if (m_datasetStationsNotLoaded)
    {
        m_datasetStationsNotLoaded->insert(number);
        AddLoadError(message);
        return nullptr;
    }
    ShowWarning(message);
    return nullptr;
}

std::shared_ptr<CStation> CDocTarnelQOV::LoadDonorStation(std::uint32_t number, const CDonorGroup& donors)
{
    if (!m_sharedDonorStations)
        return CIPoolingContext::LoadDonorStation(number, donors);
    // A station shared must be as this group would have loaded it: its
    // distance (worked out from its own centroid) the same to the last bit.
    std::vector<std::shared_ptr<CStation>>& loaded = (*m_sharedDonorStations)[number];
    for (const std::shared_ptr<CStation>& station : loaded)
    {
        if (donors.GetDistanceTo(*station) == station->GetDistance())
        {
            ShowLoadWarnings(*station);
            return station;
        }
    }
    std::shared_ptr<CStation> station = CIPoolingContext::LoadDonorStation(number, donors);
    // A failed load is not kept, so it will be tried again next time.
    if (station)
        loaded.push_back(station);
    return station;
}
