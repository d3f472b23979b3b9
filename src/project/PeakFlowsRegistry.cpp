/*
 * Keeps the registered peak-flow datasets in a std::list, so pointers from the lookups survive the
 * insertion and removal of other datasets, and converts them to and from the settings section of
 * dataset folders. Loading reads each folder's manifest and sorts each folder into a dataset or an
 * unavailable folder. Saving writes the datasets first, then the unavailable folders not already
 * written, numbering keys with one running counter. Name lookups take the first match, since
 * AddDataset accepts duplicate names.
 */
#include "project/PeakFlowsRegistry.h"

#include "project/SettingsNames.h"
#include "project/SettingsStore.h"

#include <algorithm>
#include <filesystem>

namespace
{

// Folders compared as paths: "/data/v13" and "/data/v13/" are one folder.
bool SameFolder(const std::string& a, const std::string& b)
{
    // lexically_normal removes "." parts and folds ".." without touching the disk; a trailing '/'
    // that it keeps is dropped so "/data/v13/" equals "/data/v13", while "/" alone stays "/".
    const auto normal = [](const std::string& text) {
        std::string path = std::filesystem::path(text).lexically_normal().string();
        if (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    };
    return normal(a) == normal(b);
}

} // namespace

void CPeakFlowsRegistry::AddDataset(const CPeakFlowsDataset& dataset)
{
    m_datasets.push_back(dataset);
}

bool CPeakFlowsRegistry::Contains(const CPeakFlowsDataset& dataset) const
{
    return FindByName(dataset.GetName()) != nullptr;
}

CPeakFlowsDataset* CPeakFlowsRegistry::FindByName(std::string_view name)
{
    // The non-const overload reuses the const search and casts the result back, which holds
    // because *this is not const here.
    return const_cast<CPeakFlowsDataset*>(std::as_const(*this).FindByName(name));
}

const CPeakFlowsDataset* CPeakFlowsRegistry::FindByName(std::string_view name) const
{
    const auto found = std::find_if(m_datasets.begin(), m_datasets.end(),
                                    [&](const CPeakFlowsDataset& dataset) { return dataset.GetName() == name; });
    return found == m_datasets.end() ? nullptr : &*found;
}

CPeakFlowsDataset* CPeakFlowsRegistry::GetDefaultDataset()
{
    return const_cast<CPeakFlowsDataset*>(std::as_const(*this).GetDefaultDataset());
}

const CPeakFlowsDataset* CPeakFlowsRegistry::GetDefaultDataset() const
{
    const auto found = std::find_if(m_datasets.begin(), m_datasets.end(),
                                    [](const CPeakFlowsDataset& dataset) { return dataset.IsDefault(); });
    return found == m_datasets.end() ? nullptr : &*found;
}

std::vector<CPeakFlowsDataset> CPeakFlowsRegistry::GetDatasets() const
{
    return {m_datasets.begin(), m_datasets.end()};
}

bool CPeakFlowsRegistry::RemoveDataset(std::string_view name)
{
    const auto before = m_datasets.size();
    m_datasets.remove_if([&](const CPeakFlowsDataset& dataset) { return dataset.GetName() == name; });
    return m_datasets.size() != before;
}

bool CPeakFlowsRegistry::SetDefault(std::string_view name)
{
    bool found = false;
    for (auto& dataset : m_datasets)
    {
        // Only the first match is flagged: for names A, B, B, SetDefault("B") clears A, flags the
        // first B and clears the second.
        const bool isDefault = !found && dataset.GetName() == name;
        dataset.SetDefault(isDefault);
        found = found || isDefault;
    }
    return found;
}

void CPeakFlowsRegistry::EnsureDefault()
{
    // An empty registry stays without a default.
    if (!m_datasets.empty() && GetDefaultDataset() == nullptr)
        m_datasets.front().SetDefault(true);
}

CPeakFlowsRegistry LoadPeakFlowsRegistry(const std::string& settingsPath)
{
    CPeakFlowsRegistry registry;
    const std::string_view defaultKey = SettingsString(IDS_REGISTRY_DEFAULT);
    for (const auto& [key, folder] : ReadIniSection(settingsPath, SettingsString(IDS_PEAK_FLOWS_REGISTRY)))
    {
        if (folder.empty())
            continue;
        CPeakFlowsDataset dataset;
        dataset.SetFolder(folder);
        // A manifest that cannot be read keeps the folder for the next save but adds no dataset,
        // and the problem messages go with the discarded copy.
        if (!dataset.ReadManifest())
        {
            registry.AddUnavailableFolder(folder);
            continue;
        }
        dataset.SetDefault(key == defaultKey);
        registry.AddDataset(dataset);
    }
    return registry;
}

bool SavePeakFlowsRegistry(CSettingsStore& store, const CPeakFlowsRegistry& registry)
{
    const std::vector<CPeakFlowsDataset> datasets = registry.GetDatasets();
    CSettingsStore::Entries entries;
    int counter = 1;
    for (const auto& dataset : datasets)
    {
        // The counter also advances for the default, so datasets Default, A, B get the keys
        // Default, Other2 and Other3.
        std::string key = dataset.IsDefault() ? std::string(SettingsString(IDS_REGISTRY_DEFAULT))
                                              : std::string(kRegistryOtherKeyPrefix) + std::to_string(counter);
        entries.emplace_back(std::move(key), dataset.GetFolder());
        ++counter;
    }

    std::vector<std::string> written;
    for (const auto& dataset : datasets)
        written.push_back(dataset.GetFolder());
    for (const auto& folder : registry.GetUnavailableFolders())
    {
        // Unavailable folders are compared by normalised path against every folder already
        // written, earlier unavailable ones included, so a folder repeated in the list is written
        // once.
        const bool known = std::any_of(written.begin(), written.end(),
                                       [&](const std::string& other) { return SameFolder(folder, other); });
        if (known)
            continue;
        entries.emplace_back(std::string(kRegistryOtherKeyPrefix) + std::to_string(counter), folder);
        written.push_back(folder);
        ++counter;
    }
    // The whole section is replaced in one call, and its result is the function's result.
    return store.ReplaceSection(SettingsString(IDS_PEAK_FLOWS_REGISTRY), entries);
}
