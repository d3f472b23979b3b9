/*
 * Holds the application-wide state around the open project: folders, donor group size, colours,
 * the peak-flows registry and return periods, loaded from and saved to the settings store, plus
 * the one owned project document. A global pointer set through SetFrameState lets free functions
 * reach it. When a station is edited, OnStationEdited marks it, refills pooled records and sends
 * update hints to the project's views.
 */
#include "project/FrameState.h"

#include "pooling/PoolingGroup.h"
#include "pooling/StationScale.h"
#include "project/DocTarnelQOV.h"
#include "project/IHost.h"
#include "project/ReturnPeriodSettings.h"
#include "project/SettingsNames.h"
#include "project/SettingsStore.h"
#include "project/ViewHints.h"
#include "stations/StringTable.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

#include <filesystem>
#include <system_error>

namespace
{

// Not owned; cleared by the destructor only when it still points at that instance.
CFrameState* g_frameState = nullptr;

// A remembered folder: the setting, or when it is empty the documents folder
// if that exists, else empty.
CExtString ReadFolderOrDocuments(const CSettingsStore& store, SettingsStringId key, const std::string& documents)
{
    CExtString folder = store.ReadString(SettingsString(IDS_MAIN_OPTIONS), SettingsString(key));
    // A stored folder is returned unchecked; only the documents fallback must exist.
    if (!folder.empty())
        return folder;
    std::error_code error;
    // The error_code overload reports failure instead of throwing, so an unreadable path just
    // gives empty.
    if (!documents.empty() && std::filesystem::exists(documents, error))
        return documents;
    return {};
}

int ReadColour(const CSettingsStore& store, SettingsStringId key, int defaultValue)
{
    return store.ReadInt(SettingsString(IDS_INTERFACE_COLOURS), SettingsString(key), defaultValue);
}

// Whether the group lists the station, as a member or among its rejected
// stations, or the station is the project's site of interest.
bool GroupShowsStation(const CPoolingGroup& group, const CStation& station, const CDocTarnelQOV& project)
{
    return group.IsMemberNumber(station.GetNumber()) || group.IsRejectedStation(station.GetNumber()) ||
           project.GetSiteOfInterest() == &station;
}

} // namespace

CFrameState::CFrameState() = default;

CFrameState::~CFrameState()
{
    // The project is released before the global pointer is cleared.
    CloseProject();
    if (g_frameState == this)
        g_frameState = nullptr;
}

void CFrameState::Load(const CSettingsStore& store, const std::string& documentsFolder)
{
    const std::string_view mainOptions = SettingsString(IDS_MAIN_OPTIONS);
    m_registry = LoadPeakFlowsRegistry(store.GetPath());
    m_returnPeriods = ReadReturnPeriods(store.GetPath());
    m_lastSaveDirectory = ReadFolderOrDocuments(store, IDS_LAST_SAVE_DIRECTORY, documentsFolder);
    m_lastExportDirectory = ReadFolderOrDocuments(store, IDS_LAST_EXPORT_DIR, documentsFolder);
    m_maxDonorGroupSize =
        store.ReadInt(mainOptions, SettingsString(IDS_MAX_DONOR_GROUP_SIZE), kDefaultMaxDonorGroupSize);
    m_lastPeakFlowDirectory = store.ReadString(mainOptions, SettingsString(IDS_LAST_PEAK_FLOW_DIR));
    m_lastSupplementaryDirectory = store.ReadString(mainOptions, SettingsString(IDS_LAST_SUPPLEMENTARY_STATION_DIR));
    m_colourMax = ReadColour(store, IDS_BW_MAX, kDefaultColourMax);
    m_colourMin = ReadColour(store, IDS_BW_MIN, kDefaultColourMin);
    m_colourMissing = ReadColour(store, IDS_BW_MISSING, kDefaultColourMissing);
    m_colourIgnore = ReadColour(store, IDS_BW_IGNORE, kDefaultColourIgnore);
    m_colourInvalid = ReadColour(store, IDS_BW_INVALID, kDefaultColourInvalid);
    // These four colours are fixed, not read from the settings, and Save writes no colour at all.
    m_colourDiscordant = kFixedColour;
    m_colourShortRecord = kFixedColour;
    m_colourNotQmed = kFixedColour;
    m_colourNotPooling = kFixedColour;
}

bool CFrameState::Save(CSettingsStore& store) const
{
    const std::string_view mainOptions = SettingsString(IDS_MAIN_OPTIONS);
    // Each write is tried even after one fails; the result is true only if all succeed.
    bool ok = store.WriteString(mainOptions, SettingsString(IDS_LAST_SAVE_DIRECTORY), m_lastSaveDirectory);
    ok = store.WriteString(mainOptions, SettingsString(IDS_LAST_EXPORT_DIR), m_lastExportDirectory) && ok;
    ok = store.WriteString(mainOptions, SettingsString(IDS_LAST_PEAK_FLOW_DIR), m_lastPeakFlowDirectory) && ok;
    ok = store.WriteString(mainOptions, SettingsString(IDS_LAST_SUPPLEMENTARY_STATION_DIR),
                           m_lastSupplementaryDirectory) &&
         ok;
    ok = store.WriteInt(mainOptions, SettingsString(IDS_MAX_DONOR_GROUP_SIZE), m_maxDonorGroupSize) && ok;
    ok = SavePeakFlowsRegistry(store, m_registry) && ok;
    ok = WriteReturnPeriods(store, m_returnPeriods) && ok;
    return ok;
}

void CFrameState::SetProject(std::unique_ptr<CDocTarnelQOV> project)
{
    // The new project is installed and passed to SetProjectDocument before the old one is
    // destroyed, so the old document still exists during that call.
    std::unique_ptr<CDocTarnelQOV> previous = std::move(m_project);
    m_project = std::move(project);
    SetProjectDocument(m_project.get());
    previous.reset();
}

void CFrameState::CloseProject()
{
    SetProject(nullptr);
}

void CFrameState::SetMessageService(CIMessageService* messages)
{
    m_messages = messages;
    m_stationPool.SetMessageService(messages);
}

void CFrameState::OnStationEdited(CStation* station)
{
    CDocTarnelQOV* project = m_project.get();
    // Does nothing without an open project or a station.
    if (!project || !station)
        return;
    station->SetEdited(1);
    if (m_host)
        m_host->RefreshStationItems();

    int refilled = 0;
    int failed = 0;
    m_stationPool.RefillStationRecords(*station, refilled, failed);
    // One warning per failed refill, each shown only when a message service is set.
    for (int i = 0; i < failed; ++i)
    {
        if (m_messages)
            m_messages->ShowMessage(FormatStringTableText(StringId::kPoolLoadFailed, {""}),
                                    CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
    }
    // The pool's views are told only when some record was refilled.
    if (refilled > 0)
        project->UpdateAllViewsEx(nullptr, ViewHint::kStationPool, &m_stationPool);

    for (int i = 0; i < project->GetPoolingGroupCount(); ++i)
    {
        CPoolingGroup* group = project->GetPoolingGroupAt(i);
        // Each group showing the station, as a member, as a rejected station or through the site
        // of interest, is sent a group hint.
        if (group && GroupShowsStation(*group, *station, *project))
            project->UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, group);
    }
}

CFrameState* GetFrameState()
{
    return g_frameState;
}

CFrameState* SetFrameState(CFrameState* state)
{
    // Returns the previous state so a caller can put it back.
    CFrameState* previous = g_frameState;
    g_frameState = state;
    return previous;
}

CPeakFlowsRegistry* GetPeakFlowsRegistry()
{
    // Null while no frame state is set.
    return g_frameState ? &g_frameState->GetPeakFlowsRegistry() : nullptr;
}
