#pragma once

// What pooling reads of the open project: its method year and pooling
// settings, its stations and peak-flow dataset, its active group, the
// station pool it builds groups from, and the messages and project-tree
// notices of a group build. The project document implements it; pooling
// code asks the context its group or pool was given, else the default one
// (the open project, set when a project is opened; null without one, when
// every value is its default below). Tests hand over a small context of
// their own.

#include <cstdint>
#include <memory>
#include <vector>

#include "text/ExtString.h"

class CDonorGroup;
class CIMessageService;
class CPoolingGroup;
class CStation;
class CStationPool;

class CIPoolingContext
{
public:
    // The method years: the 2008 (V4) and 2025 pooling and QMED methods.
    static constexpr int kMethodYear2008 = 2008;
    static constexpr int kMethodYear2025 = 2025;
    // Pooled standardisation options.
    static constexpr int kStandardiseByMean = 0;
    static constexpr int kStandardiseByMedian = 1;  // the station's QMED (historical: the AM median)
    static constexpr int kStandardiseByUserValue = 2;
    // The values read without a project.
    static constexpr double kDefaultPotDispersion = 1.38;
    static constexpr int kDefaultHeterogeneitySimulations = 500;
    static constexpr int kDefaultMaxDonorGroupSize = 10;

    virtual ~CIPoolingContext() = default;

    // --- Settings.
    virtual int GetMethodYear() const = 0;
    virtual int GetUseRejectedPeriods() const = 0;
    virtual int GetUsePotQmed() const = 0;
    virtual double GetPotDispersion() const = 0;
    virtual int GetHeterogeneitySimulations() const = 0;
    virtual int GetMaxDonorGroupSize() const = 0;
    virtual int GetDonorDialogOption() const = 0;
    virtual int GetPooledStandardisation() const = 0;
    virtual bool UsesSupplementaryData() const = 0;
    virtual CExtString GetSupplementaryFolder() const = 0;
    // Asks for a supplementary folder (the station pool, when the project
    // has no usable one).
    virtual void SelectSupplementaryFolder() = 0;
    // The supplementary folder was read by a first group build.
    virtual void SetSupplementaryRead() = 0;

    // --- Stations and groups.
    virtual int GetStationCount() const = 0;
    virtual CStation* GetStationAt(int index) const = 0;
    virtual CStation* FindStation(std::uint32_t number) const = 0;
    virtual CStation* GetSiteOfInterest() const = 0;
    // The label of a station wherever stations are listed; empty for null.
    virtual CExtString FormatStationLabel(const CStation* station) const = 0;
    // Adds the station to the project, which then owns it.
    virtual int AddStation(std::unique_ptr<CStation>& station, bool notifyTree) = 0;
    virtual bool HasPoolingGroups() const = 0;
    virtual CPoolingGroup* GetActivePoolingGroup() const = 0;

    // --- The peak-flow dataset.
    virtual CExtString GetDatasetFolder() const = 0;
    // The file names of the dataset's station files (XML), by number.
    virtual std::vector<CExtString> GetDatasetStationFileNames() const = 0;
    // A station of the dataset loaded by number; null when it cannot be.
    virtual std::unique_ptr<CStation> LoadDatasetStation(std::uint32_t number) = 0;
    // A station of the dataset loaded by number as a candidate of the donor
    // group, its distance to the group's site stored on it; null when it
    // cannot be loaded. A context may hand one station to several donor
    // groups while a project is read, when their distances to it are the same
    // (donor candidates are read-only; CDonorGroup::GetEditableCandidate gives
    // a group its own copy). This one loads a new station each time.
    virtual std::shared_ptr<CStation> LoadDonorStation(std::uint32_t number, const CDonorGroup& donors);

    // --- The station pool groups are built from (null for none), and the
    // views told when it was built.
    virtual CStationPool* GetPoolingStationPool() = 0;
    virtual void OnStationPoolBuilt(CStationPool* pool) = 0;

    // --- Messages and the project tree.
    virtual CIMessageService* GetPoolingMessageService() const = 0;
    virtual void RemoveStationFromTree(CStation* station) = 0;
};

// The default context: the open project, null when none is open. Not owned.
CIPoolingContext* GetPoolingContext();
// Makes the context the default one; returns the one before.
CIPoolingContext* SetPoolingContext(CIPoolingContext* context);

// The supplementary folder station files are loaded with under the context:
// its folder when it uses supplementary data, else empty (also for null).
CExtString GetPoolingSupplementaryFolder(const CIPoolingContext* context);
