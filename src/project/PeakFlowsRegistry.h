#pragma once

#include "project/PeakFlowsDataset.h"

#include <list>
#include <string>
#include <string_view>
#include <vector>

class CSettingsStore;

// The peak-flow datasets the user has registered, in registration order, at
// most one of them the default. Datasets are identified by their name
// (exact, case-sensitive). Pointers returned by the lookups stay valid until
// the dataset they point to is removed.
class CPeakFlowsRegistry
{
public:
    // Appends a copy.
    void AddDataset(const CPeakFlowsDataset& dataset);
    // True when a registered dataset has the same name.
    bool Contains(const CPeakFlowsDataset& dataset) const;
    // The first dataset of that name, or null.
    CPeakFlowsDataset* FindByName(std::string_view name);
    const CPeakFlowsDataset* FindByName(std::string_view name) const;
    // The first dataset flagged as the default, or null.
    CPeakFlowsDataset* GetDefaultDataset();
    const CPeakFlowsDataset* GetDefaultDataset() const;
    std::vector<CPeakFlowsDataset> GetDatasets() const;
    // Removes every dataset of that name; true when one was removed.
    bool RemoveDataset(std::string_view name);
    // Flags the first dataset of that name as the default and clears the flag
    // of every other one; false, and no dataset flagged, when the name is not
    // registered.
    bool SetDefault(std::string_view name);
    // Flags the first dataset when there are datasets and none is the default.
    void EnsureDefault();

    // Folders named in the settings whose manifest could not be read when the
    // registry was loaded (a drive not mounted, say). They are not datasets
    // of this run, but the settings keep them for the next one.
    const std::vector<std::string>& GetUnavailableFolders() const { return m_unavailableFolders; }
    void AddUnavailableFolder(const std::string& folder) { m_unavailableFolders.push_back(folder); }

private:
    std::list<CPeakFlowsDataset> m_datasets;
    std::vector<std::string> m_unavailableFolders;
};

// Reads the "Peak Flows Registry" section of the settings file: each key's
// value is a dataset folder, whose manifest is read (nothing is verified).
// The key "Default" (exactly) marks the default dataset. Empty values are
// skipped; a folder whose manifest cannot be read becomes an unavailable
// folder. An absent file or section gives an empty registry.
CPeakFlowsRegistry LoadPeakFlowsRegistry(const std::string& settingsPath);

// Replaces the "Peak Flows Registry" section with one key per dataset in
// order: "Default" for the default, "Other%d" for the others, the number
// counting every dataset from 1. The unavailable folders follow as further
// "Other%d" keys, except one that is the folder of a registered dataset.
// One rewrite of the file; false when it fails.
bool SavePeakFlowsRegistry(CSettingsStore& store, const CPeakFlowsRegistry& registry);
