#pragma once

// Donor stations of a site of interest: gauged stations near the site whose
// ratio of observed to descriptor-based QMED corrects the site's descriptor
// estimate (CQMEDCalc::CalcDonorQMED).
//
// CDonorGroup keeps the candidates (copies of the stations found in the
// station pool within the search radius, nearest first, each carrying its
// distance to the site in km) and the chosen donors among them. Distances are
// straight lines between catchment-centroid grid references.
//
// Candidates are read-only: groups read from one project may share a dataset
// station that lies at the same distance from both sites (see
// CIPoolingContext::LoadDonorStation). A group that changes a candidate asks
// for it through GetEditableCandidate, which gives the group its own copy
// first when the station is shared.

#include <cstdint>
#include <memory>
#include <vector>

class CGridReference;
class CStation;
class CStationScale;

// One chosen donor: a candidate station (held by its donor group) and
// whether its observed QMED is de-urbanised before use.
class CDonorStation
{
public:
    CDonorStation(CStation* station, bool useDeurbanised) : m_station(station), m_useDeurbanised(useDeurbanised) {}
    CDonorStation(const CDonorStation&) = default;
    CDonorStation& operator=(const CDonorStation&) = default;
    virtual ~CDonorStation() = default;

    CStation* GetStation() const { return m_station; }
    // The group replaced the station by its own copy.
    void SetStation(CStation* station) { m_station = station; }
    bool GetUseDeurbanised() const { return m_useDeurbanised; }

private:
    CStation* m_station;
    bool m_useDeurbanised;
};

// The chosen donors in order. Copies share the donor records.
class CDonorStationList : public std::vector<std::shared_ptr<CDonorStation>>
{
public:
    // Whether a donor's station has the station's number (false for null).
    bool ContainsStation(const CStation* station) const;
    // The donor at index, null outside the list.
    CDonorStation* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(size()); }
};

class CDonorGroup
{
public:
    // Search radii (km) and default donor counts.
    static constexpr int kFirstSearchRadius = 100;
    static constexpr int kSecondSearchRadius = 300;
    static constexpr int kDefaultDonors2008 = 6;
    static constexpr int kDefaultDonorsSmallCatchment = 1;
    static constexpr int kDefaultDonors2025 = 8;
    // The URBEXT limit that means no limit.
    static constexpr float kNoURBEXTLimit = -1.0f;

    // No candidates, no donors; the method year of the open project (2008
    // without one). The site is not owned.
    CDonorGroup(CStation* site, int maxDonors, bool qmedSuitableOnly, float urbextLimit, bool smallCatchment);
    // Own copies of the other group's candidates (CStation::CopyFrom) with
    // their distances, in its order; its donors whose stations are among the
    // copies follow the candidate order, others are dropped. The settings
    // are the other's.
    CDonorGroup(const CDonorGroup& other);
    CDonorGroup& operator=(const CDonorGroup&) = delete;
    virtual ~CDonorGroup();

    // Searches the pool within 100 km; when fewer candidates than the maximum
    // are found, searches afresh within 300 km.
    void SelectDonors(const std::vector<CStationScale>& pool);
    // Replaces the candidates by the eligible stations of the pool within the
    // search radius: each is copied from the open project's station with its
    // number, else loaded from the record's file; one that cannot be copied
    // or loaded is skipped. With the maximum reached, a nearer station (in
    // whole km) replaces the farthest candidate once it has loaded. Returns
    // the pool size.
    int FindCandidates(const std::vector<CStationScale>& pool);
    // The record's tests in order: a centroid other than (0, 0); distance to
    // the site, truncated to whole km, at most the search radius; not the
    // site's number; the site's national grid (by its IHDTM NGR); suitable for
    // QMED when asked; with a limit (not -1) an URBEXT present and below it
    // (URBEXT2015 for the 2025 method, URBEXT2000 otherwise). With the
    // maximum of candidates reached, only a record nearer in whole km than
    // the farthest candidate passes. The candidates are not changed.
    bool IsEligible(const CStationScale& record) const;
    // Stores the station's distance to the site on it, takes it over and
    // sorts the candidates by distance. Null is ignored.
    void AddCandidate(std::unique_ptr<CStation> station);
    // Takes a station that already carries its distance to the site (it may
    // be shared with other groups; it is not changed) and sorts the
    // candidates by distance. Null is ignored.
    void AddSharedCandidate(std::shared_ptr<CStation> station);
    // Makes the nearest k candidates donors with the de-urbanised flag set:
    // k = 6 for the 2008 method (1 with the small-catchment option), 8 for
    // 2025, at most the number of candidates. Returns k.
    int SelectDefaultDonors();
    // Appends the candidate with that number as a donor; false when none.
    bool AddDonor(std::uint32_t number, bool useDeurbanised);
    // Appends a donor for the station (not owned) with the flag.
    void AddDonorStation(CStation* station, bool useDeurbanised);
    void ClearDonors() { m_donors.clear(); }

    CDonorStationList& GetDonorList() { return m_donors; }
    const CDonorStationList& GetDonorList() const { return m_donors; }
    int GetCandidateCount() const { return static_cast<int>(m_candidates.size()); }
    // Null outside the list. Read-only: the station may be shared.
    CStation* GetCandidateAt(int index) const;
    // The candidate at index made the group's own (a copy through
    // CStation::CopyFrom, with its distance, replacing a shared station in the
    // candidates and the donors) so that it can be changed; null outside the
    // list or when the copy fails.
    CStation* GetEditableCandidate(int index);
    // Whether the candidate at index is also held outside this group.
    bool IsCandidateShared(int index) const;
    // The candidate pointers in order (still held by the group; read-only).
    std::vector<CStation*> GetCandidateArray() const;
    bool IsCandidate(std::uint32_t number) const;

    CStation* GetSite() const { return m_site; }
    // The site is about to be deleted: distances are 0 and no pool record is
    // eligible from now on.
    void ForgetSite() { m_site = nullptr; }
    int GetMaxDonors() const { return m_maxDonors; }
    float GetURBEXTMax() const { return m_urbextLimit; }
    bool GetSuitableOnly() const { return m_qmedSuitableOnly; }
    bool GetSmallCatchment() const { return m_smallCatchment; }
    int GetMethodYear() const { return m_methodYear; }
    int GetSearchRadius() const { return m_searchRadius; }
    void SetSearchRadius(int radiusKm) { m_searchRadius = radiusKm; }

    // Centroid-to-centroid distance from the site to the station, km.
    double GetDistanceTo(const CStation& station) const;
    // Distance from the site's centroid to the record's centroid, km.
    double GetDistanceToEntry(const CStationScale& record) const;
    // Straight-line distance between two grid references (metres), in km.
    static double CalcGridDistance(const CGridReference& a, const CGridReference& b);

private:
    void SortCandidates();

    CStation* m_site;
    std::vector<std::shared_ptr<CStation>> m_candidates;
    int m_searchRadius = kFirstSearchRadius;
    int m_maxDonors;
    bool m_qmedSuitableOnly;
    float m_urbextLimit;
    int m_defaultDonors2008 = kDefaultDonors2008;
    int m_defaultDonorsSmallCatchment = kDefaultDonorsSmallCatchment;
    int m_defaultDonors2025 = kDefaultDonors2025;
    CDonorStationList m_donors;
    bool m_smallCatchment;
    int m_methodYear;
};
