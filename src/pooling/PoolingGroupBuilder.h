#pragma once

// Builds a pooling group from the station pool: empties the group, takes the
// pool's candidates in order of similarity distance to the site of interest
// while the members' annual-maximum record is shorter than the group's target
// station-years, each only when it passes the group's filters and its data
// give a QMED and at least five annual maxima, and then tries the site of
// interest itself. Around the member choice it sets the site options, the
// donor group, the urban adjustment factor, the default QMED and the urban
// strategy.
//
// A builder lives for one build and owns nothing. Stations it loads from
// files go into the caller's list (the caller owns them until it hands them
// to the project); stations of the project are reused.

#include <cstdint>
#include <memory>
#include <vector>

class CExtString;
class CPoolingGroup;
class CStation;
class CStationPool;
class CStationScale;

class CPoolingGroupBuilder
{
public:
    // Fewest annual maxima a station needs to join a group.
    static constexpr int kMinRecordLength = 5;

    CPoolingGroupBuilder(CPoolingGroup& group, std::vector<std::unique_ptr<CStation>>& loadedStations,
                         const std::vector<std::unique_ptr<CStation>>& projectStations);
    CPoolingGroupBuilder(const CPoolingGroupBuilder&) = delete;
    CPoolingGroupBuilder(CPoolingGroupBuilder&&) = default;
    CPoolingGroupBuilder& operator=(const CPoolingGroupBuilder&) = delete;

    // The pool to build from; null (the default) uses the main window's.
    void SetStationPool(CStationPool* pool) { m_pool = pool; }

    // The whole build: drops the cached pool when the project has no pooling
    // group yet; SetDefaultSiteOptions; the donor group (BuildDonorGroup);
    // ChooseMembers; SetDefaultUAF, SetDefaultQMED and SetUrbanStrategy(false);
    // and, when the pool was dropped, records that the supplementary folder
    // has been read. onlySuitable and smallCatchment are the dialog's checks,
    // urbextLimit its URBEXT pool limit (0 or less: the built-in urban test).
    void BuildEx(bool onlySuitable, bool smallCatchment, float urbextLimit);

    // Ranks the pool for the site, empties the group and tries candidates in
    // rank order while the members' record (the site's left out) is below the
    // target; the last member added may go over it. Then tries the site of
    // interest when it is not a member, and removes from the project tree the
    // former members (the site excepted) that no other group holds.
    void ChooseMembers(bool onlySuitable, float urbextLimit, bool smallCatchment);

    // Adds the candidate's station when it passes: rural (below a positive
    // limit, else not urban for the method year's URBEXT) and suitable for
    // QMED (when only suitable stations are wanted), or the site when the
    // group uses at-site growth-curve data; AREA, SAAR and BFIHOST19 present
    // (with the 2025 method also BFIHOST19scaled and SAAR9120); suitable for
    // pooling when only suitable stations are wanted (the site instead needs
    // the at-site growth-curve option); a loadable, valid station; a QMED
    // above 0 (a station whose QMED cannot be computed is reported) and at
    // least five annual maxima. A site that fails the last test turns off the
    // group's at-site growth curve and site de-urbanisation. True when added.
    bool TryAddCandidate(const CStationScale& candidate, bool onlySuitable, float urbextLimit);

    // The first station with that number in the project list or in the list
    // of loaded stations; null when none.
    CStation* FindProjectStation(std::uint32_t number) const;
    CStation* FindLoadedStation(std::uint32_t number) const;

    // Replaces the group's donor group by one built from the pool with the
    // project's largest donor group, its donor option (nonzero: only stations
    // suitable for QMED) and the group's donor URBEXT limit.
    void BuildDonorGroup();

private:
    CStationPool* Pool() const;
    // The station of the candidate: the site itself, a project or loaded
    // station, or one loaded now (null when it cannot be loaded or is not
    // valid).
    CStation* ObtainStation(const CStationScale& candidate, bool isSite);
    void ShowWarning(const CExtString& text) const;

    CPoolingGroup& m_group;
    std::vector<std::unique_ptr<CStation>>& m_loadedStations;
    const std::vector<std::unique_ptr<CStation>>& m_projectStations;
    CStationPool* m_pool = nullptr;
};

// Whether a pool record counts as rural for a group: its URBEXT (URBEXT2015
// with the 2025 method, URBEXT2000 otherwise) strictly below a positive
// limit, or, without a limit, not urban for the URBEXT year.
bool IsRuralCandidate(const CStationScale& record, float urbextLimit, int methodYear, int urbextYear);
