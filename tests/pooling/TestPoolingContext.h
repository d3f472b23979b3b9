/*
 * Implements the pooling context interface with public fields that each getter returns unchanged,
 * so a test sets a field and a group or pool reads it back through the interface. Stations are
 * owned by unique_ptr in a vector, and lookups hand out raw pointers to them.
 * DefaultPoolingContextScope installs a context through SetPoolingContext and reinstates the
 * previous one when the scope ends, so nested scopes unwind in reverse order.
 */
#pragma once

// A small pooling context for tests: settings in plain fields, stations in a
// list the test owns, no dataset, no pool, no messages. Groups and pools take
// it instead of a project document.

#include <cstdint>
#include <memory>
#include <vector>

#include "pooling/IPoolingContext.h"
#include "stations/Station.h"

namespace pooling_test
{

class TestPoolingContext : public CIPoolingContext
{
public:
    // Defaults are the library's named constants and the 2008 method year, so a test changes only
    // the setting it exercises.
    int methodYear = kMethodYear2008;
    int useRejectedPeriods = 0;
    int usePotQmed = 0;
    double potDispersion = kDefaultPotDispersion;
    int heterogeneitySimulations = kDefaultHeterogeneitySimulations;
    int maxDonorGroupSize = kDefaultMaxDonorGroupSize;
    int donorDialogOption = 1;
    int pooledStandardisation = kStandardiseByMedian;
    // A station's index is its position in this list; GetStationAt, FindStation and AddStation all
    // work on it.
    std::vector<std::unique_ptr<CStation>> stations;
    // Not owned; HasPoolingGroups is true exactly when this is set.
    CPoolingGroup* activeGroup = nullptr;
    // Counts RemoveStationFromTree calls so a test can check how many removals were asked for.
    int treeRemovals = 0;

    int GetMethodYear() const override { return methodYear; }
    int GetUseRejectedPeriods() const override { return useRejectedPeriods; }
    int GetUsePotQmed() const override { return usePotQmed; }
    double GetPotDispersion() const override { return potDispersion; }
    int GetHeterogeneitySimulations() const override { return heterogeneitySimulations; }
    int GetMaxDonorGroupSize() const override { return maxDonorGroupSize; }
    int GetDonorDialogOption() const override { return donorDialogOption; }
    int GetPooledStandardisation() const override { return pooledStandardisation; }
    bool UsesSupplementaryData() const override { return false; }
    CExtString GetSupplementaryFolder() const override { return {}; }
    void SelectSupplementaryFolder() override {}
    void SetSupplementaryRead() override {}

    int GetStationCount() const override { return static_cast<int>(stations.size()); }
    CStation* GetStationAt(int index) const override
    {
        // Any index outside 0 to count - 1, negative included, gives nullptr.
        return index >= 0 && index < GetStationCount() ? stations[static_cast<std::size_t>(index)].get() : nullptr;
    }
    CStation* FindStation(std::uint32_t number) const override
    {
        // Linear search in which the first of any duplicate numbers wins; no match gives nullptr.
        for (const std::unique_ptr<CStation>& station : stations)
        {
            if (station->GetNumber() == number)
                return station.get();
        }
        return nullptr;
    }
    CStation* GetSiteOfInterest() const override { return nullptr; }
    CExtString FormatStationLabel(const CStation* station) const override
    {
        return station != nullptr ? station->GetName() : CExtString();
    }
    // Moves the caller's pointer into the list, leaving it empty, ignores the bool, and returns
    // the new index, e.g. 2 when two stations were already held.
    int AddStation(std::unique_ptr<CStation>& station, bool) override
    {
        stations.push_back(std::move(station));
        return GetStationCount() - 1;
    }
    bool HasPoolingGroups() const override { return activeGroup != nullptr; }
    CPoolingGroup* GetActivePoolingGroup() const override { return activeGroup; }

    CExtString GetDatasetFolder() const override { return {}; }
    std::vector<CExtString> GetDatasetStationFileNames() const override { return {}; }
    std::unique_ptr<CStation> LoadDatasetStation(std::uint32_t) override { return nullptr; }

    CStationPool* GetPoolingStationPool() override { return nullptr; }
    void OnStationPoolBuilt(CStationPool*) override {}
    CIMessageService* GetPoolingMessageService() const override { return nullptr; }
    void RemoveStationFromTree(CStation*) override { ++treeRemovals; }
};

// Makes the context the default one for the length of a scope.
class DefaultPoolingContextScope
{
public:
    explicit DefaultPoolingContextScope(CIPoolingContext* context) : m_previous(SetPoolingContext(context)) {}
    ~DefaultPoolingContextScope() { SetPoolingContext(m_previous); }
    // Copying is deleted because two copies would each restore the previous context.
    DefaultPoolingContextScope(const DefaultPoolingContextScope&) = delete;
    DefaultPoolingContextScope& operator=(const DefaultPoolingContextScope&) = delete;

private:
    CIPoolingContext* m_previous;
};

}  // namespace pooling_test
