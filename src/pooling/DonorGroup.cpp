/*
 * Gathers donor candidates for a site from a station pool and picks donors among them.
 * SelectDonors runs FindCandidates at 100 km and, when that yields fewer than the maximum, again
 * at 300 km; each run clears donors and candidates, filters pool records with IsEligible, copies
 * or loads each station and keeps the candidates nearest first through AddCandidate. Donors are
 * non-owning pointers into the candidates, so a search clears them and GetEditableCandidate
 * re-points them when it splits off a private copy of a shared station.
 */
#include "pooling/DonorGroup.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "pooling/IPoolingContext.h"
#include "pooling/StationScale.h"
#include "text/CaseInsensitiveLookup.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/GridReference.h"
#include "stations/Station.h"

namespace
{

constexpr double kMetresPerKm = 1000.0;

// Distances are compared with the search radius and with each other in
// whole km, truncated.
long long WholeKm(double km)
{
    return static_cast<long long>(std::trunc(km));
}

CGridReference CentroidOf(const CStation& station)
{
    CGridReference centroid;
    CStation::GetCentroid(station.GetDescriptors(), centroid);
    return centroid;
}

}  // namespace

// CDonorStationList ------------------------------------------------------------

bool CDonorStationList::ContainsStation(const CStation* station) const
{
    // Stations match by number, not by pointer, so a copy of a donor's station is found too.
    if (station == nullptr)
        return false;
    return std::any_of(begin(), end(), [station](const std::shared_ptr<CDonorStation>& donor) {
        return donor && donor->GetStation() != nullptr && donor->GetStation()->GetNumber() == station->GetNumber();
    });
}

CDonorStation* CDonorStationList::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? (*this)[static_cast<std::size_t>(index)].get() : nullptr;
}

// CDonorGroup ------------------------------------------------------------------

CDonorGroup::CDonorGroup(CStation* site, int maxDonors, bool qmedSuitableOnly, float urbextLimit,
                         bool smallCatchment)
    : m_site(site),
      m_maxDonors(maxDonors),
      m_qmedSuitableOnly(qmedSuitableOnly),
      m_urbextLimit(urbextLimit),
      m_smallCatchment(smallCatchment)
{
    const CIPoolingContext* document = GetPoolingContext();
    m_methodYear = document != nullptr ? document->GetMethodYear() : CIPoolingContext::kMethodYear2008;
}

CDonorGroup::CDonorGroup(const CDonorGroup& other)
    : m_site(other.m_site),
      m_searchRadius(other.m_searchRadius),
      m_maxDonors(other.m_maxDonors),
      m_qmedSuitableOnly(other.m_qmedSuitableOnly),
      m_urbextLimit(other.m_urbextLimit),
      m_smallCatchment(other.m_smallCatchment),
      m_methodYear(other.m_methodYear)
{
    // Candidates keep the other's order and distances, so no re-sort is needed; a station whose
    // copy fails is dropped together with its donors.
    for (const std::shared_ptr<CStation>& candidate : other.m_candidates)
    {
        auto copy = std::make_unique<CStation>();
        if (!copy->CopyFrom(*candidate))
            continue;
        copy->SetDistance(candidate->GetDistance());
        // The donor points at the fresh copy; that raw pointer stays valid after the copy moves
        // into the shared vector, because the object itself does not move.
        for (const std::shared_ptr<CDonorStation>& donor : other.m_donors)
        {
            if (donor && donor->GetStation() != nullptr && donor->GetStation()->GetNumber() == copy->GetNumber())
                AddDonorStation(copy.get(), donor->GetUseDeurbanised());
        }
        m_candidates.push_back(std::move(copy));
    }
}

CDonorGroup::~CDonorGroup()
{
    // Donors hold raw pointers into the candidates, so they are cleared before the stations go.
    ClearDonors();
    m_candidates.clear();
}

void CDonorGroup::SelectDonors(const std::vector<CStationScale>& pool)
{
    // Both searches load their candidates from the dataset folder: it is
    // listed once.
    const CCaseInsensitiveLookupScope folderListings;
    m_searchRadius = kFirstSearchRadius;
    FindCandidates(pool);
    // The 300 km search starts afresh rather than adding to the first, since FindCandidates clears
    // everything.
    if (GetCandidateCount() < m_maxDonors)
    {
        m_searchRadius = kSecondSearchRadius;
        FindCandidates(pool);
    }
}

int CDonorGroup::FindCandidates(const std::vector<CStationScale>& pool)
{
    // Donors point into the candidates: both go.
    ClearDonors();
    m_candidates.clear();
    const CIPoolingContext* document = GetPoolingContext();
    const CExtString supplementaryFolder = GetPoolingSupplementaryFolder(document);
    for (const CStationScale& record : pool)
    {
        if (!IsEligible(record))
            continue;
        auto station = std::make_unique<CStation>();
        // A station already in the open project is copied from it; only otherwise is the record's
        // file read, with the supplementary folder.
        const CStation* projectStation = document != nullptr ? document->FindStation(record.number) : nullptr;
        const bool obtained = projectStation != nullptr ? station->CopyFrom(*projectStation)
                                                        : station->LoadFile(record.filePath, supplementaryFolder);
        // A station that could not be read for want of memory is not passed
        // over: the search fails.
        if (!obtained && station->IsLoadOutOfMemory())
            throw std::bad_alloc();
        if (!obtained)
            continue;
        // Only now, with the nearer station in hand, does the farthest one go.
        if (GetCandidateCount() >= m_maxDonors && !m_candidates.empty())
            m_candidates.pop_back();
        AddCandidate(std::move(station));
    }
    return static_cast<int>(pool.size());
}

bool CDonorGroup::IsEligible(const CStationScale& record) const
{
    if (m_site == nullptr)
        return false;
    if (record.centroid.GetEasting() == 0 && record.centroid.GetNorthing() == 0)
        return false;
    const double distance = GetDistanceToEntry(record);
    if (!(WholeKm(distance) <= m_searchRadius))
        return false;
    if (record.number == m_site->GetNumber())
        return false;
    // Donors lie in the national grid of the site.
    if (record.centroid.IsIreland() != m_site->GetIhdtmNgr().IsIreland())
        return false;
    if (m_qmedSuitableOnly && record.suitableForQmed == 0)
        return false;
    if (m_urbextLimit != kNoURBEXTLimit)
    {
        if (record.hasUrbext == 0)
            return false;
        // URBEXT2015 serves the 2025 method and URBEXT2000 every other year; a value equal to the
        // limit fails.
        const float urbext = m_methodYear == CIPoolingContext::kMethodYear2025 ? record.urbext2015 : record.urbext2000;
        if (!(urbext < m_urbextLimit))
            return false;
    }
    if (GetCandidateCount() >= m_maxDonors)
    {
        if (m_candidates.empty())
            return false;
        // Example: farthest candidate at 42.9 km; a record at 42.1 km ties at 42 whole km and
        // fails, one at 41.8 km passes.
        return WholeKm(distance) < WholeKm(m_candidates.back()->GetDistance());
    }
    return true;
}

void CDonorGroup::AddCandidate(std::unique_ptr<CStation> station)
{
    if (!station)
        return;
    // The distance is stored on the station so that sorting and later eligibility tests read it
    // without recomputing.
    station->SetDistance(GetDistanceTo(*station));
    m_candidates.push_back(std::move(station));
    SortCandidates();
}

void CDonorGroup::AddSharedCandidate(std::shared_ptr<CStation> station)
{
    if (!station)
        return;
    // A shared station's stored distance is used as it stands; it must already be its distance to
    // this site.
    m_candidates.push_back(std::move(station));
    SortCandidates();
}

void CDonorGroup::SortCandidates()
{
    // stable_sort keeps stations at equal distance in their order of addition.
    std::stable_sort(m_candidates.begin(), m_candidates.end(),
                     [](const std::shared_ptr<CStation>& a, const std::shared_ptr<CStation>& b) {
                         return a->GetDistance() < b->GetDistance();
                     });
}

int CDonorGroup::SelectDefaultDonors()
{
    // Existing donors, including any chosen by hand, are discarded first.
    ClearDonors();
    // The 2025 method takes 8 whatever the small-catchment option; that option changes only the
    // 2008 count.
    int count = m_methodYear == CIPoolingContext::kMethodYear2025 ? m_defaultDonors2025
                : m_smallCatchment                              ? m_defaultDonorsSmallCatchment
                                                                : m_defaultDonors2008;
    // Example: the 2008 method with 4 candidates gives min(6, 4) = 4 donors, the four nearest.
    count = std::min(count, GetCandidateCount());
    for (int i = 0; i < count; ++i)
        AddDonorStation(m_candidates[static_cast<std::size_t>(i)].get(), true);
    return count;
}

bool CDonorGroup::AddDonor(std::uint32_t number, bool useDeurbanised)
{
    for (const std::shared_ptr<CStation>& candidate : m_candidates)
    {
        if (candidate->GetNumber() == number)
        {
            AddDonorStation(candidate.get(), useDeurbanised);
            return true;
        }
    }
    return false;
}

void CDonorGroup::AddDonorStation(CStation* station, bool useDeurbanised)
{
    m_donors.push_back(std::make_shared<CDonorStation>(station, useDeurbanised));
}

CStation* CDonorGroup::GetCandidateAt(int index) const
{
    return index >= 0 && index < GetCandidateCount() ? m_candidates[static_cast<std::size_t>(index)].get() : nullptr;
}

CStation* CDonorGroup::GetEditableCandidate(int index)
{
    if (index < 0 || index >= GetCandidateCount())
        return nullptr;
    std::shared_ptr<CStation>& held = m_candidates[static_cast<std::size_t>(index)];
    // A use count above 1 means another group or caller also holds the station; a sole holder
    // edits it in place.
    if (held.use_count() > 1)
    {
        auto copy = std::make_shared<CStation>();
        if (!copy->CopyFrom(*held))
            return nullptr;
        copy->SetDistance(held->GetDistance());
        // Distance and modified flag are set on the copy so that it stands in for the shared
        // station unchanged.
        copy->SetModified(held->GetModifiedFlag());
        // The donors pointing at the shared station point at the copy (and so
        // do the copies of the donor list, which share the records).
        for (const std::shared_ptr<CDonorStation>& donor : m_donors)
        {
            if (donor && donor->GetStation() == held.get())
                donor->SetStation(copy.get());
        }
        // Only this group's slot is replaced; other holders keep the original shared station.
        held = std::move(copy);
    }
    return held.get();
}

bool CDonorGroup::IsCandidateShared(int index) const
{
    return index >= 0 && index < GetCandidateCount() && m_candidates[static_cast<std::size_t>(index)].use_count() > 1;
}

std::vector<CStation*> CDonorGroup::GetCandidateArray() const
{
    std::vector<CStation*> candidates;
    candidates.reserve(m_candidates.size());
    for (const std::shared_ptr<CStation>& candidate : m_candidates)
        candidates.push_back(candidate.get());
    return candidates;
}

bool CDonorGroup::IsCandidate(std::uint32_t number) const
{
    return std::any_of(m_candidates.begin(), m_candidates.end(),
                       [number](const std::shared_ptr<CStation>& c) { return c->GetNumber() == number; });
}

double CDonorGroup::GetDistanceTo(const CStation& station) const
{
    if (m_site == nullptr)
        return 0.0;
    return CalcGridDistance(CentroidOf(*m_site), CentroidOf(station));
}

double CDonorGroup::GetDistanceToEntry(const CStationScale& record) const
{
    if (m_site == nullptr)
        return 0.0;
    return CalcGridDistance(CentroidOf(*m_site), record.centroid);
}

double CDonorGroup::CalcGridDistance(const CGridReference& a, const CGridReference& b)
{
    // Example: centroids at (0, 0) and (3000, 4000) m are 5000 m apart, which gives 5 km.
    const double de = static_cast<double>(a.GetEasting()) - static_cast<double>(b.GetEasting());
    const double dn = static_cast<double>(a.GetNorthing()) - static_cast<double>(b.GetNorthing());
    return std::sqrt(de * de + dn * dn) / kMetresPerKm;
}
