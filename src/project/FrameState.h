#pragma once

// The program-wide state that outlives a project, as the main window keeps
// it: the open project (owned), the registry of peak-flow datasets, the
// default return periods, the folders last used in file dialogs, the
// donor-group size copied into new projects, the interface colour indices
// and the station pool. It is read from the settings file when the main
// window is made (Load) and written back when the window closes (Save);
// between the two only "HideWelcomeScreen" is written elsewhere.
//
// Core code reaches the one instance through GetFrameState(); it is null in
// unit tests that make none.

#include "pooling/StationPool.h"
#include "project/PeakFlowsRegistry.h"
#include "text/ExtString.h"

#include <memory>
#include <string>
#include <vector>

class CDocTarnelQOV;
class CIHost;
class CIMessageService;
class CIProgress;
class CSettingsStore;
class CStation;

class CFrameState
{
public:
    // Defaults of absent settings.
    static constexpr int kDefaultMaxDonorGroupSize = 10;
    static constexpr int kDefaultColourMax = 12;
    static constexpr int kDefaultColourMin = 11;
    static constexpr int kDefaultColourIgnore = 10;
    static constexpr int kDefaultColourMissing = 8;
    static constexpr int kDefaultColourInvalid = 7;
    // The colours that are neither read nor written.
    static constexpr int kFixedColour = 16;

    // No project, empty registry and return periods, empty folders, the
    // default donor-group size and colours.
    CFrameState();
    CFrameState(const CFrameState&) = delete;
    CFrameState& operator=(const CFrameState&) = delete;
    // Deletes the open project (no longer the open project afterwards).
    ~CFrameState();

    // Reads, in this order: the "Peak Flows Registry" section; the return
    // periods; "Main Options" "LastSaveDirectory" and "LastExportDir" (each,
    // when empty, the documents folder when it exists, else empty);
    // "MaxDonorGroupSize" (10); "LastPeakFlowDir" and
    // "LastSupplementaryStationDir"; the five "Interface Colours"; and sets
    // the four fixed colours. Absent settings take the defaults.
    void Load(const CSettingsStore& store, const std::string& documentsFolder);
    // Writes, in this order: the four folders (also when empty) and
    // "MaxDonorGroupSize" in "Main Options"; the registry section, replaced
    // whole; "Return Periods" "ReturnPeriods". The colours are never written.
    // False when a write failed (the others are still tried).
    bool Save(CSettingsStore& store) const;

    // --- The open project (owned), null when none is open. Setting one
    // deletes the previous project and makes the new one the open project of
    // GetProjectDocument().
    CDocTarnelQOV* GetProject() const { return m_project.get(); }
    void SetProject(std::unique_ptr<CDocTarnelQOV> project);
    // Deletes the open project.
    void CloseProject();

    CPeakFlowsRegistry& GetPeakFlowsRegistry() { return m_registry; }
    const CPeakFlowsRegistry& GetPeakFlowsRegistry() const { return m_registry; }

    // The default return periods (years, in the order read).
    const std::vector<int>& GetReturnPeriods() const { return m_returnPeriods; }
    void SetReturnPeriods(const std::vector<int>& periods) { m_returnPeriods = periods; }

    // The folders of the file dialogs; the getters give the member itself so
    // that callers may change it in place.
    CExtString& GetLastSaveDirectory() { return m_lastSaveDirectory; }
    CExtString& GetLastExportDirectory() { return m_lastExportDirectory; }
    CExtString& GetLastPeakFlowDirectory() { return m_lastPeakFlowDirectory; }
    CExtString& GetLastSupplementaryDirectory() { return m_lastSupplementaryDirectory; }
    void SetLastSaveDirectory(const CExtString& folder) { m_lastSaveDirectory = folder; }
    void SetLastExportDirectory(const CExtString& folder) { m_lastExportDirectory = folder; }
    void SetLastPeakFlowDirectory(const CExtString& folder) { m_lastPeakFlowDirectory = folder; }
    void SetLastSupplementaryDir(const CExtString& folder) { m_lastSupplementaryDirectory = folder; }

    // The largest donor group; each new project document copies it.
    int GetMaxDonorGroupSize() const { return m_maxDonorGroupSize; }
    void SetMaxDonorGroupSize(int size) { m_maxDonorGroupSize = size; }

    // --- Interface colour indices. A setter that changes a value marks the
    // open project modified.
    int GetColourMax() const { return m_colourMax; }
    int GetColourMin() const { return m_colourMin; }
    int GetColourIgnore() const { return m_colourIgnore; }
    int GetColourMissing() const { return m_colourMissing; }
    int GetColourInvalid() const { return m_colourInvalid; }
    int GetColourDiscordant() const { return m_colourDiscordant; }
    int GetColourShortRecord() const { return m_colourShortRecord; }
    int GetColourNotQmed() const { return m_colourNotQmed; }
    int GetColourNotPooling() const { return m_colourNotPooling; }
    // The colours are the program's settings, written to the settings file,
    // not the project's: the open project is not marked modified.
    void SetColourMax(int colour) { m_colourMax = colour; }
    void SetColourMin(int colour) { m_colourMin = colour; }
    void SetColourIgnore(int colour) { m_colourIgnore = colour; }
    void SetColourMissing(int colour) { m_colourMissing = colour; }
    void SetColourInvalid(int colour) { m_colourInvalid = colour; }
    void SetColourDiscordant(int colour) { m_colourDiscordant = colour; }
    void SetColourShortRecord(int colour) { m_colourShortRecord = colour; }
    void SetColourNotQmed(int colour) { m_colourNotQmed = colour; }
    void SetColourNotPooling(int colour) { m_colourNotPooling = colour; }

    // --- The station pool of the default dataset, which reports its build
    // through the progress interface (not owned; null for none).
    CStationPool& GetStationPool() { return m_stationPool; }
    void SetProgress(CIProgress* progress) { m_stationPool.SetProgress(progress); }

    // --- Shell services (not owned; null without a shell).
    CIHost* GetHost() const { return m_host; }
    void SetHost(CIHost* host) { m_host = host; }
    CIMessageService* GetMessageService() const { return m_messages; }
    void SetMessageService(CIMessageService* messages);

    // After a station was edited; nothing without a project or a station.
    // Marks it edited; has the shell relabel the tree's station items;
    // refills the cached pool records of its number (a failure shows
    // "Unable to create pooling group, failed to load ''." as a warning and
    // keeps the record) and, when one was refilled, sends hint 0x100 with the
    // pool; then sends hint 0xFFE80 with each pooling group that lists the
    // station (as a member or among its rejected stations) or whose project's
    // site of interest it is.
    void OnStationEdited(CStation* station);

private:
    std::unique_ptr<CDocTarnelQOV> m_project;
    CPeakFlowsRegistry m_registry;
    std::vector<int> m_returnPeriods;
    CStationPool m_stationPool;
    CExtString m_lastSaveDirectory;
    CExtString m_lastExportDirectory;
    CExtString m_lastPeakFlowDirectory;
    CExtString m_lastSupplementaryDirectory;
    int m_maxDonorGroupSize = kDefaultMaxDonorGroupSize;
    int m_colourMax = kDefaultColourMax;
    int m_colourMin = kDefaultColourMin;
    int m_colourIgnore = kDefaultColourIgnore;
    int m_colourMissing = kDefaultColourMissing;
    int m_colourInvalid = kDefaultColourInvalid;
    int m_colourDiscordant = kFixedColour;
    int m_colourShortRecord = kFixedColour;
    int m_colourNotQmed = kFixedColour;
    int m_colourNotPooling = kFixedColour;
    CIHost* m_host = nullptr;
    CIMessageService* m_messages = nullptr;
};

// The program's frame state, null when there is none (unit tests).
CFrameState* GetFrameState();
// Makes the object the program's frame state (the application, or a test);
// returns the one there was before. Not owned.
CFrameState* SetFrameState(CFrameState* state);

// The dataset registry of the frame state; null without one.
CPeakFlowsRegistry* GetPeakFlowsRegistry();
