/*
 * Builds a pooling group for a site of interest from a station pool ranked by catchment distance,
 * and rebuilds the group's list of rejected stations. BuildEx clears the pool when the context
 * holds no groups yet, sets the default site options and forms the donor group, then chooses the
 * members before resetting UAF, QMED and urban strategy. Each candidate passes through
 * TryAddCandidate, which finds the station in the project, in the builder's loaded list, or by
 * loading its file into m_loadedStations. The context may be null, and the helpers then fall back
 * to defaults or to no pool and no messages.
 */
#include "pooling/PoolingGroupBuilder.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <fmt/format.h>

#include "pooling/IPoolingContext.h"
#include "pooling/PoolingGroup.h"
#include "pooling/StationPool.h"
#include "pooling/StationQMED.h"
#include "pooling/StationScale.h"
#include "text/CaseInsensitiveLookup.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

namespace
{

// The placeholder takes the station number.
constexpr const char* kQmedNotComputed =
    "Station {} was excluded from the pooling group as it was not possible to calculate QMED from the available "
    "data.";
// URBEXT years of the built-in urban test of each method year.
constexpr int kUrbextYear2008 = 2000;
constexpr int kUrbextYear2025 = 2015;
// GetStationQMED: the POT estimate when the station prefers it, the median
// of all annual maxima otherwise.
constexpr int kPreferPot = 1;
constexpr int kMedianOfAllYears = 0;

// With no context this falls back to the 2008 method.
int MethodYear(const CIPoolingContext* document)
{
    return document != nullptr ? document->GetMethodYear() : CIPoolingContext::kMethodYear2008;
}

// With no context this is 0.
int UseRejectedPeriods(const CIPoolingContext* document)
{
    return document != nullptr ? document->GetUseRejectedPeriods() : 0;
}

// Null with no context, so callers must check before showing anything.
CIMessageService* MessageService(const CIPoolingContext* document)
{
    return document != nullptr ? document->GetPoolingMessageService() : nullptr;
}

CStationPool* FramePool(CIPoolingContext* document)
{
    return document != nullptr ? document->GetPoolingStationPool() : nullptr;
}

// This is a linear search that skips null entries and returns the first match, or null when no
// station has that number.
CStation* FindByNumber(const std::vector<std::unique_ptr<CStation>>& stations, std::uint32_t number)
{
    for (const std::unique_ptr<CStation>& station : stations)
    {
        if (station && station->GetNumber() == number)
            return station.get();
    }
    return nullptr;
}

}  // namespace

// With a positive limit, a record is rural only when its URBEXT for the method year (2015 for the
// 2025 method, 2000 otherwise) is strictly below the limit. For example, a limit of 0.03 and an
// URBEXT of 0.03 gives not rural. A zero or negative limit defers to the record's own urban test
// for urbextYear.
bool IsRuralCandidate(const CStationScale& record, float urbextLimit, int methodYear, int urbextYear)
{
    if (urbextLimit > 0.0f)
    {
        const float urbext = methodYear == CIPoolingContext::kMethodYear2025 ? record.urbext2015 : record.urbext2000;
        return urbextLimit > urbext;
    }
    return !record.IsUrban(urbextYear);
}

// Only references are kept, so the group and both vectors must outlive the builder. Stations
// loaded by ObtainStation are appended to loadedStations.
CPoolingGroupBuilder::CPoolingGroupBuilder(CPoolingGroup& group, std::vector<std::unique_ptr<CStation>>& loadedStations,
                                           const std::vector<std::unique_ptr<CStation>>& projectStations)
    : m_group(group), m_loadedStations(loadedStations), m_projectStations(projectStations)
{
}

// A pool set on the builder takes precedence over the context's pool.
CStationPool* CPoolingGroupBuilder::Pool() const
{
    return m_pool != nullptr ? m_pool : FramePool(m_group.GetContext());
}

// This does nothing when there is no context or no message service.
void CPoolingGroupBuilder::ShowWarning(const CExtString& text) const
{
    if (CIMessageService* messages = MessageService(m_group.GetContext()))
        messages->ShowMessage(text, CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
}

CStation* CPoolingGroupBuilder::FindProjectStation(std::uint32_t number) const
{
    return FindByNumber(m_projectStations, number);
}

CStation* CPoolingGroupBuilder::FindLoadedStation(std::uint32_t number) const
{
    return FindByNumber(m_loadedStations, number);
}

void CPoolingGroupBuilder::BuildEx(bool onlySuitable, bool smallCatchment, float urbextLimit)
{
    // Donors and members are loaded from the dataset folder: it is listed once.
    const CCaseInsensitiveLookupScope folderListings;
    CIPoolingContext* document = m_group.GetContext();
    CStationPool* pool = Pool();
    // A first group reads the pool afresh.
    const bool poolCleared = document != nullptr && !document->HasPoolingGroups();
    if (poolCleared && pool != nullptr)
        pool->ClearStationPool();

    m_group.SetDefaultSiteOptions();
    // The donor group is formed before the members are chosen. The UAF and QMED defaults follow
    // ChooseMembers, so they are set with the final membership in place.
    BuildDonorGroup();
    ChooseMembers(onlySuitable, urbextLimit, smallCatchment);
    m_group.SetDefaultUAF();
    m_group.SetDefaultQMED();
    m_group.SetUrbanStrategy(false);

    if (poolCleared)
        document->SetSupplementaryRead();
}

void CPoolingGroupBuilder::BuildDonorGroup()
{
    const CIPoolingContext* document = m_group.GetContext();
    CStationPool* pool = Pool();
    const std::vector<CStationScale>* records = pool != nullptr ? pool->GetStationPool() : nullptr;
    // This gives CreateDonorGroup an empty list when there is no pool.
    const std::vector<CStationScale> none;
    const int maxDonors =
        document != nullptr ? document->GetMaxDonorGroupSize() : CIPoolingContext::kDefaultMaxDonorGroupSize;
    // With no context, donors are limited to stations suitable for QMED.
    const bool qmedSuitableOnly = document == nullptr || document->GetDonorDialogOption() != 0;
    m_group.CreateDonorGroup(records != nullptr ? *records : none, maxDonors, qmedSuitableOnly,
                             m_group.GetDonorURBEXTMax());
}

void CPoolingGroupBuilder::ChooseMembers(bool onlySuitable, float urbextLimit, bool smallCatchment)
{
    CStation* site = m_group.GetSiteOfInterest();

    // 1. The pool ranked for the site.
    std::vector<CStationScale> candidates;
    CStationPool* pool = Pool();
    // Without a site, a pool or site descriptors, the candidates stay empty and only the site step
    // below can add a station.
    if (site != nullptr && pool != nullptr && site->GetDescriptors() != nullptr)
    {
        const CCatchmentDescriptors& d = *site->GetDescriptors();
        // RankStationPool fills count, which is not read afterwards.
        int count = 0;
        candidates = pool->RankStationPool(d.GetArea(), static_cast<unsigned>(d.GetSAAR()), d.GetFARL(), d.GetFPEXT(),
                                           count, smallCatchment, static_cast<unsigned>(d.GetSAAR9120()),
                                           d.GetFARL2015(), d.GetBFIHOST19Scaled());
    }

    // 2. The members as they were, then an empty group.
    const std::vector<CStation*> formerMembers = m_group.GetMembers();
    // The former members are copied before the group is emptied, so step 6 can prune them.
    m_group.RemoveAllStations();

    // 3. Candidates in rank order while the record is short of the target.
    for (std::size_t i = 0; i < candidates.size() && m_group.IsBelowTargetYears(nullptr, true); ++i)
        TryAddCandidate(candidates[i], onlySuitable, urbextLimit);
    // Once IsBelowTargetYears reports that the target is met, the remaining candidates are never
    // tried. Candidates that fail do not stop the loop.
    candidates.clear();

    // 5. The site itself.
    if (site != nullptr && !m_group.IsMember(site))
    {
        // The site is tried even when the target is already met. It is skipped only when a ranked
        // candidate with its number already added it, or when FillFromStation fails.
        CStationScale record;
        if (record.FillFromStation(*site))
            TryAddCandidate(record, onlySuitable, urbextLimit);
    }

    // 6. Former members that no group holds any more leave the project tree;
    // the site of interest stays wherever it was in the old order. Nothing
    // above deletes a station, so the former members are all still there.
    if (CIPoolingContext* document = m_group.GetContext())
    {
        for (CStation* station : formerMembers)
        {
            // The site is excluded from removal even if it is no longer in any group.
            if (station != nullptr && station != site && station->GetPoolingGroups().empty())
                document->RemoveStationFromTree(station);
        }
    }
}

// Stations are looked up in this order: the group's site, the project, the loaded list, then a
// fresh load from candidate.filePath.
CStation* CPoolingGroupBuilder::ObtainStation(const CStationScale& candidate, bool isSite)
{
    if (isSite && m_group.GetSiteOfInterest() != nullptr)
        return m_group.GetSiteOfInterest();
    if (CStation* station = FindProjectStation(candidate.number))
        return station;
    if (CStation* station = FindLoadedStation(candidate.number))
        return station;
    auto station = std::make_unique<CStation>();
    CExtString problem;
    // The text in problem is not reported.
    const bool loaded = station->LoadFile(candidate.filePath, GetPoolingSupplementaryFolder(m_group.GetContext()));
    // A station that could not be read for want of memory is not passed
    // over: the building fails.
    if (!loaded && station->IsLoadOutOfMemory())
        throw std::bad_alloc();
    // On failure, the unique_ptr frees the unread station.
    if (!loaded || !station->Validate(problem))
        return nullptr;
    station->SetSupplementary(candidate.supplementary);
    m_loadedStations.push_back(std::move(station));
    return m_loadedStations.back().get();
}

// Returns true only when AddStation accepts the station.
bool CPoolingGroupBuilder::TryAddCandidate(const CStationScale& candidate, bool onlySuitable, float urbextLimit)
{
    const CIPoolingContext* document = m_group.GetContext();
    const int methodYear = MethodYear(document);
    const bool method2025 = methodYear == CIPoolingContext::kMethodYear2025;
    const CStation* site = m_group.GetSiteOfInterest();

    // 1. to 5. Eligibility from the record.
    const bool isSite = site != nullptr && candidate.number == site->GetNumber();
    const bool rural =
        IsRuralCandidate(candidate, urbextLimit, methodYear, method2025 ? kUrbextYear2025 : kUrbextYear2008);
    const bool qmedOk = candidate.suitableForQmed != 0 || !onlySuitable;
    const bool atSite = isSite && m_group.GetUseAtSiteGrowthCurve();
    // A site using the at-site growth curve bypasses the rural and QMED-suitability tests, but the
    // area, SAAR and BFIHOST19 flags are still required.
    bool eligible = (atSite || (rural && qmedOk)) && candidate.hasArea != 0 && candidate.hasSaar != 0 &&
                    candidate.hasBfihost19 != 0;
    if (method2025)
        eligible = eligible && candidate.hasBfihost19Scaled != 0 && candidate.hasSaar9120 != 0;
    if (!eligible)
        return false;

    // 6. Suitability for pooling; the site needs the at-site option instead.
    const bool skip = isSite ? !m_group.GetUseAtSiteGrowthCurve() : onlySuitable && candidate.suitableForPooling == 0;
    if (skip)
        return false;

    // 7. The station.
    CStation* station = ObtainStation(candidate, isSite);
    if (station == nullptr)
        return false;

    // 8., 9. QMED and record length.
    const int useRejected = UseRejectedPeriods(document);
    const float qmed = GetStationQMED(station, kPreferPot, useRejected, kMedianOfAllYears);
    // Only a negative QMED warns. A QMED of exactly 0 is excluded without a message.
    if (qmed < 0.0f)
        ShowWarning(CExtString(fmt::format(kQmedNotComputed, station->GetNumber())));
    // A station needs both a record length of at least kMinRecordLength and a positive QMED.
    if (station->GetRecordLength(useRejected) >= kMinRecordLength && qmed > 0.0f)
        return m_group.AddStation(station);
    // A site that fails these tests also turns off the at-site growth curve and deurbanised
    // L-moments.
    if (isSite)
    {
        m_group.SetUseAtSiteGrowthCurve(false);
        m_group.SetDeurbaniseSiteLMoments(false);
    }
    return false;
}

// Rejected stations --------------------------------------------------------------

void CPoolingGroup::RebuildRejectedStations()
{
    // Without a pool the rejected list is just emptied.
    if (CStationPool* pool = FramePool(GetContext()))
        RebuildRejectedStations(*pool);
    else
        m_rejected.clear();
}

void CPoolingGroup::RebuildRejectedStations(CStationPool& pool)
{
    // 1. The radius: the farthest member.
    double radius = 0.0;
    for (const double distance : GetMemberDistances())
    {
        if (distance > radius)
            radius = distance;
    }

    // 2. A new list.
    m_rejected.clear();
    // The list is cleared before the early returns, so old entries never survive a failed rebuild.
    if (m_site == nullptr || m_site->GetDescriptors() == nullptr)
        return;

    // 3., 4. Rural records suitable for pooling, nearest first.
    CIPoolingContext* document = GetContext();
    const int methodYear = MethodYear(document);
    const std::vector<CStationScale>* records = pool.GetStationPool();
    if (records == nullptr)
        return;
    const CCatchmentDescriptors& d = *m_site->GetDescriptors();
    std::vector<CStationScale> kept;
    for (const CStationScale& record : *records)
    {
        // The group's own URBEXT limit and year are used here, not the builder's arguments.
        if (record.suitableForPooling == 0 || !IsRuralCandidate(record, m_urbextLimit, methodYear, m_urbextYear))
            continue;
        kept.push_back(record);
        CStationScale& r = kept.back();
        // Both distances use the natural log of the site's area. The 2008 method also logs SAAR
        // and takes the small-catchment option.
        if (methodYear == CIPoolingContext::kMethodYear2025)
            r.CalcDistance2025(std::log(d.GetArea()), d.GetSAAR9120(), d.GetFARL2015(), d.GetFPEXT(),
                               d.GetBFIHOST19Scaled());
        else
            r.CalcDistance2008(std::log(d.GetArea()), std::log(static_cast<double>(d.GetSAAR())), d.GetFARL(),
                               d.GetFPEXT(), m_smallCatchment != 0);
    }
    // A stable sort keeps the pool's order among equal distances.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const CStationScale& a, const CStationScale& b) { return a.distance < b.distance; });

    // 5., 6. Those inside the radius, each the project's station or one
    // loaded now; a file that does not load ends the list there.
    for (const CStationScale& record : kept)
    {
        // The test is strict, so a record exactly at the farthest member's distance is excluded.
        // Because the list is sorted, the first miss ends the scan.
        if (!(record.distance < radius))
            break;
        // The site and current members are never listed as rejected.
        if (record.number == m_site->GetNumber() || IsMemberNumber(record.number))
            continue;
        CStation* station = document != nullptr ? document->FindStation(record.number) : nullptr;
        if (station == nullptr)
        {
            auto loaded = std::make_unique<CStation>();
            // With no document no load is attempted, so the list ends here without a message.
            if (document == nullptr || !loaded->LoadFile(record.filePath, GetPoolingSupplementaryFolder(document)))
            {
                if (loaded->IsLoadOutOfMemory())
                    throw std::bad_alloc();
                if (CIMessageService* messages = MessageService(document))
                    messages->ShowMessage(CStation::DescribeLoadFailure(record.filePath),
                                          CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
                // Stations added before this point stay in the list.
                return;
            }
            // The raw pointer is taken before loaded is handed to AddStation.
            station = loaded.get();
            document->AddStation(loaded, false);
        }
        AddRejectedStation(station);
    }
}
