/*
 * Implements the pooling group's membership, distances, year start, comments and settings. Members
 * are kept sorted by similarity distance to the site of interest, by the 2008 or 2025 measure
 * chosen by the context's method year. Each add or removal also updates the station's back-link to
 * the group. Settings go through the Store overloads, so only a real change sets the modified
 * flag. Reads from the context fall back to built-in defaults when the group has no context of its
 * own and there is no default one.
 */
#include "pooling/PoolingGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "pooling/DonorGroup.h"
#include "pooling/GroupName.h"
#include "pooling/IPoolingContext.h"
#include "pooling/QMEDCalc.h"
#include "pooling/StationQMED.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "series/AnnualMaxima.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/Suitability.h"
#include "stations/XmlCharacters.h"

namespace
{

// Start of the default year: the water year from 1 October, 09:00.
constexpr int kYearStartYear = 1997;
// Used with kYearStartYear by the constructor, and by SetYearStart to tell a water or calendar
// year from its month and day.
constexpr int kYearStartMonth = 10;
constexpr int kYearStartHour = 9;

// The value GetDistances gives every entry when there is no site, and each null entry.
constexpr double kNoDistance = -1.0;

// Without a context the rejected-periods option reads as 0.
int ProjectUseRejectedPeriods(const CIPoolingContext* document)
{
    return document != nullptr ? document->GetUseRejectedPeriods() : 0;
}

// The 2008 or 2025 distance from the site's descriptors to the station's.
double DistanceBetween(const CStation& site, const CStation& station, bool smallCatchment, int methodYear)
{
    // NaN when either side lacks descriptors. The sorting in AddStation and
    // CompareStationsByGroupDistance depends on how NaN compares.
    const CCatchmentDescriptors* d = site.GetDescriptors();
    if (d == nullptr || station.GetDescriptors() == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    // Only the 2008 measure takes log SAAR and the small-catchment flag. The 2025 one takes
    // SAAR9120, FARL2015, FPEXT and scaled BFIHOST19 as they are.
    const double lnArea = std::log(d->GetArea());
    if (methodYear == CIPoolingContext::kMethodYear2025)
        return station.GetPoolingDistance(lnArea, d->GetSAAR9120(), d->GetFARL2015(), d->GetFPEXT(),
                                          d->GetBFIHOST19Scaled());
    return station.CalcDistance2008(lnArea, std::log(static_cast<double>(d->GetSAAR())), d->GetFARL(),
                                    d->GetFPEXT(), smallCatchment);
}

}  // namespace

// The group's own context wins; otherwise the default one, which changes as projects open and
// close, so two calls may give different contexts.
CIPoolingContext* CPoolingGroup::GetContext() const
{
    return m_context != nullptr ? m_context : GetPoolingContext();
}

// Read on every distance computation. A change of the project's method year reorders no current
// member until the members are added again.
int CPoolingGroup::ProjectMethodYear() const
{
    const CIPoolingContext* document = GetContext();
    return document != nullptr ? document->GetMethodYear() : CIPoolingContext::kMethodYear2008;
}

CPoolingGroup::CPoolingGroup()
    : m_yearStart(kYearStartYear, kYearStartMonth, 1, kYearStartHour, 0, 0)
{
    // Names every code from QMEDNone through QMEDFlowVariability; GetQMEDMethodName gives empty
    // for any code outside that range.
    for (int method = QMEDNone; method <= QMEDFlowVariability; ++method)
        m_qmedMethodNames[method] = ::GetQMEDMethodName(method);
}

// The context is taken before the assignment because the assignment leaves m_context alone but
// reads it. SetUrbanStrategy and AddStation's distance order both use the method year through
// GetContext.
CPoolingGroup::CPoolingGroup(const CPoolingGroup& other) : CPoolingGroup()
{
    m_context = other.m_context;
    *this = other;
}

CPoolingGroup& CPoolingGroup::operator=(const CPoolingGroup& other)
{
    // Without this check, RemoveAllStations below would empty the source's own lists before they
    // are copied.
    if (this == &other)
        return *this;

    // Copied field by field. The context, the load messages, the load notes and the regional-test
    // workspace are left as they are on this group.
    m_qmedMethod = other.m_qmedMethod;
    m_useAtSiteQmed = other.m_useAtSiteQmed;
    m_useAtSiteGrowthCurve = other.m_useAtSiteGrowthCurve;
    m_deurbaniseGroup = other.m_deurbaniseGroup;
    m_deurbaniseSite = other.m_deurbaniseSite;
    m_urbextMethod = other.m_urbextMethod;
    m_name = other.m_name;
    m_targetYears = other.m_targetYears;
    m_dateValidation = other.m_dateValidation;
    m_smallCatchment = other.m_smallCatchment;
    m_onlySuitableForPooling = other.m_onlySuitableForPooling;
    m_urbextYear = other.m_urbextYear;
    m_yearStart = other.m_yearStart;
    m_yearType = other.m_yearType;
    m_loadBits = other.m_loadBits;
    m_fittingSettings = other.m_fittingSettings;
    m_heterogeneitySeed = other.m_heterogeneitySeed;
    m_uaf = other.m_uaf;
    m_qmed = other.m_qmed;
    m_channelWidth = other.m_channelWidth;
    m_q5 = other.m_q5;
    m_q10 = other.m_q10;
    m_bfi = other.m_bfi;
    m_userQmed = other.m_userQmed;
    m_qmedCalculated = other.m_qmedCalculated;
    m_urbanUserDefined = other.m_urbanUserDefined;
    m_primp = other.m_primp;
    m_imperviousFactor = other.m_imperviousFactor;
    m_urbanArea = other.m_urbanArea;
    m_userValue = other.m_userValue;
    m_userValueType = other.m_userValueType;
    m_urbanAdjustmentSelected = other.m_urbanAdjustmentSelected;
    m_qmedMethodNames = other.m_qmedMethodNames;
    // The site and the small-catchment flag are already in place, so AddStation below orders the
    // members by distance to this site.
    m_site = other.m_site;
    m_urbextLimit = other.m_urbextLimit;
    m_donorQmedSuitableOnly = other.m_donorQmedSuitableOnly;
    m_donorUrbextMax = other.m_donorUrbextMax;
    m_stationComments = other.m_stationComments;
    m_donorComments = other.m_donorComments;
    m_uafCapped = other.m_uafCapped;
    // Not copied. They read as zero until computed again.
    m_weightedLMoments = {};
    // Set whatever the source's flag, so a copy always counts as unsaved.
    m_modified = 1;

    // Deep copy, so the two groups never share a donor group.
    m_donorGroup.reset();
    if (other.m_donorGroup)
        m_donorGroup = std::make_unique<CDonorGroup>(*other.m_donorGroup);
    // The strategy object is not copied. A new one is made from the copied selection flag and this
    // group's project method year, which can differ from the source's.
    m_urbanStrategy.reset();
    if (other.m_urbanStrategy)
        SetUrbanStrategy(m_urbanAdjustmentSelected);

    // Members are added one at a time, so each gets a back-link to this group and the order is
    // computed afresh. Old members lose their links first. Rejected stations are appended in the
    // source's order, with no links.
    RemoveAllStations();
    for (CStation* station : other.m_members)
        AddStation(station);
    for (CStation* station : other.m_rejected)
        AddRejectedStation(station);
    return *this;
}

CPoolingGroup::~CPoolingGroup()
{
    // Stations are never deleted here; each is only told to drop this group from its list.
    RemoveAllStations();
}

// Membership ---------------------------------------------------------------

bool CPoolingGroup::AddStation(CStation* station)
{
    // Duplicates are matched by pointer, so a second object with a member's number is accepted.
    if (station == nullptr || IsMember(station))
        return false;
    auto position = m_members.end();
    // The site of interest, matched by number, always goes to the front, whatever its computed
    // distance.
    if (m_site != nullptr && station->GetNumber() == m_site->GetNumber())
    {
        position = m_members.begin();
    }
    else
    {
        // Goes in before the first member strictly farther away, so ties keep their arrival order.
        // Example: with members at 0.2, 0.4 and 0.9, a station at 0.4 goes between 0.4 and 0.9. A
        // NaN distance compares false with everything, so such a station lands at the end, and a
        // member with NaN is skipped over.
        const double distance = GetDistanceToSite(station);
        position = std::find_if(m_members.begin(), m_members.end(), [&](const CStation* member) {
            return GetDistanceToSite(member) > distance;
        });
    }
    m_members.insert(position, station);
    // The back-link lets the station call RemoveStation when it leaves a group or is destroyed.
    station->AddPoolingGroup(this);
    // Every successful add counts as a change, at the end of the list too, so
    // that closing the project asks to save it.
    m_modified = 1;
    return true;
}

// Places the station at an exact position and ignores the distance order. Only an index at or past
// the count falls back to the sorted AddStation.
bool CPoolingGroup::InsertStationAt(int index, CStation* station)
{
    if (station == nullptr || IsMember(station))
        return false;
    if (index < 0)
        return false;
    if (index >= GetStationCount())
        return AddStation(station);
    m_members.insert(m_members.begin() + index, station);
    station->AddPoolingGroup(this);
    m_modified = 1;
    return true;
}

bool CPoolingGroup::RemoveStation(CStation* station)
{
    // A null that is not in the list gives -1. The null check below refuses null in every case.
    const int index = FindMember(station);
    if (station == nullptr || index < 0)
        return false;
    // The station is erased before RemovePoolingGroup, so its callback into RemoveStation finds no
    // member and returns false, with no second erase.
    m_members.erase(m_members.begin() + index);
    // The station drops the group from its own list and calls back here,
    // where it is no longer a member.
    station->RemovePoolingGroup(this);
    m_modified = 1;
    // Load bit 2 is cleared only when the last member goes; removing some members keeps it.
    if (m_members.empty())
        m_loadBits &= ~kLoadStationMissing;
    return true;
}

void CPoolingGroup::RemoveAllStations()
{
    // Moved out first, so each station's callback into RemoveStation finds an empty list and
    // cannot change the vector being looped over.
    const std::vector<CStation*> members = std::move(m_members);
    // A moved-from vector is valid but unspecified, so it is emptied explicitly.
    m_members.clear();
    for (CStation* station : members)
        station->RemovePoolingGroup(this);
    m_loadBits &= ~kLoadStationMissing;
    // Rejected stations hold no back-link, so the list is simply cleared. The modified flag is not
    // set here.
    m_rejected.clear();
}

bool CPoolingGroup::AddRejectedStation(CStation* station)
{
    // Duplicates are found by pointer, not by station number.
    if (station == nullptr || std::find(m_rejected.begin(), m_rejected.end(), station) != m_rejected.end())
        return false;
    m_rejected.push_back(station);
    return true;
}

CStation* CPoolingGroup::GetMemberAt(int index) const
{
    return index >= 0 && index < GetStationCount() ? m_members[static_cast<std::size_t>(index)] : nullptr;
}

CStation* CPoolingGroup::GetRejectedStationAt(int index) const
{
    return index >= 0 && index < GetRejectedStationCount() ? m_rejected[static_cast<std::size_t>(index)] : nullptr;
}

int CPoolingGroup::FindMember(const CStation* station) const
{
    const auto found = std::find(m_members.begin(), m_members.end(), station);
    // The position of the first match, or -1.
    return found == m_members.end() ? -1 : static_cast<int>(found - m_members.begin());
}

bool CPoolingGroup::IsMemberNumber(std::uint32_t number) const
{
    // Matches by number, so a different object with a member's number also counts; null entries
    // are skipped.
    return std::any_of(m_members.begin(), m_members.end(),
                       [number](const CStation* s) { return s != nullptr && s->GetNumber() == number; });
}

bool CPoolingGroup::IsRejectedStation(std::uint32_t number) const
{
    return std::any_of(m_rejected.begin(), m_rejected.end(),
                       [number](const CStation* s) { return s != nullptr && s->GetNumber() == number; });
}

CStation* CPoolingGroup::GetNextMember(const CStation* station) const
{
    const int index = FindMember(station);
    // For the last member this asks for the position equal to the count, which gives null.
    return index >= 0 ? GetMemberAt(index + 1) : nullptr;
}

std::vector<CStation*> CPoolingGroup::GetMembersFrom(int first, int count) const
{
    // Positions are not clamped, so the result always has count entries, empty when count is not
    // positive. Example: with 5 members, first 3 and count 4 give members 3 and 4, then two nulls.
    std::vector<CStation*> stations;
    for (int i = 0; i < count; ++i)
        stations.push_back(GetMemberAt(first + i));
    return stations;
}

std::vector<double> CPoolingGroup::GetDistances(const std::vector<CStation*>& stations) const
{
    // Filled with -1 first, so nothing else is needed for the no-site case or for null entries.
    std::vector<double> distances(stations.size(), kNoDistance);
    if (m_site == nullptr)
        return distances;
    for (std::size_t i = 0; i < stations.size(); ++i)
    {
        // The site is matched by pointer and gets exactly 0 without computing anything. Another
        // object with the site's number is measured.
        if (stations[i] == m_site)
            distances[i] = 0.0;
        else if (stations[i] != nullptr)
            distances[i] = GetDistanceToSite(stations[i]);
    }
    return distances;
}

std::vector<double> CPoolingGroup::GetMemberDistances() const
{
    return GetDistances(m_members);
}

std::vector<double> CPoolingGroup::GetRejectedStationDistances() const
{
    return GetDistances(m_rejected);
}

double CPoolingGroup::GetDistanceToSite(const CStation* station) const
{
    if (m_site == nullptr || station == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    // The small-catchment flag only affects the 2008 measure.
    return DistanceBetween(*m_site, *station, m_smallCatchment != 0, ProjectMethodYear());
}

// Uses the active group of the default context, not any particular group, so the order depends on
// which group is active. A pair in which either distance is NaN gives 0.
int CompareStationsByGroupDistance(const CStation* a, const CStation* b)
{
    const CIPoolingContext* document = GetPoolingContext();
    const CPoolingGroup* group = document != nullptr ? document->GetActivePoolingGroup() : nullptr;
    if (group == nullptr || a == nullptr || b == nullptr)
        return 0;
    const double distanceA = group->GetDistanceToSite(a);
    const double distanceB = group->GetDistanceToSite(b);
    if (distanceB > distanceA)
        return -1;
    if (distanceA > distanceB)
        return 1;
    return 0;
}

bool CPoolingGroup::IsBelowTargetYears(const CStation* leaveOut, bool leaveOutSite) const
{
    const int useRejected = ProjectUseRejectedPeriods(GetContext());
    // Summed in long long so that large totals cannot overflow. Example: with a target of 800,
    // counts of 300, 250 and 200 give 750, which is below the target; a fourth member with 60
    // gives 810, which is not.
    long long years = 0;
    for (const CStation* member : m_members)
    {
        if (member == nullptr)
            continue;
        // leaveOut is matched by number, the site by pointer.
        if (leaveOut != nullptr && member->GetNumber() == leaveOut->GetNumber())
            continue;
        if (leaveOutSite && member == m_site)
            continue;
        years += member->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountUsed, useRejected, 0);
    }
    return years < m_targetYears;
}

bool CPoolingGroup::IsSiteGauged() const
{
    return m_site != nullptr && !m_site->IsUngauged();
}

double CPoolingGroup::GetStandardisationValue(CStation* station) const
{
    if (station == nullptr)
        return 1.0;
    const CIPoolingContext* document = GetContext();
    const int useRejected = ProjectUseRejectedPeriods(document);
    double value = 0.0;
    // Only the median option, with a context, uses QMED, together with the project's POT-QMED
    // option. Any other option uses the AM mean. A station whose mean is 0 is divided by 1.
    if (document != nullptr && document->GetPooledStandardisation() == CIPoolingContext::kStandardiseByMedian)
        value = GetStationQMED(station, document->GetUsePotQmed(), useRejected, 0);
    else
        value = station->GetAnnualMaxima()->GetMean(useRejected);
    // A failed estimate (a sentinel) divides as badly as 0 would.
    return std::isfinite(value) && value > 0.0 ? value : 1.0;
}

// Site of interest and dates ------------------------------------------------

void CPoolingGroup::SetSubjectStation(CStation* station)
{
    if (station == nullptr)
        return;
    // The year start and type follow the new site's AM series, replacing any set earlier. Members
    // keep the order computed from the previous site, and the donor group is not touched.
    const CAnnualMaxima* annualMaxima = station->GetAnnualMaxima();
    m_yearStart = annualMaxima->GetStartMonth();
    m_yearType = annualMaxima->GetYearType();
    m_site = station;
    m_modified = 1;
}

bool CPoolingGroup::ForgetSiteOfInterest(const CStation* station)
{
    // Only the pointer is cleared: the station stays a member if it is one, and the group is not
    // marked modified. The donor group forgets the site too, so neither keeps a pointer to it.
    if (station == nullptr || m_site != station)
        return false;
    m_site = nullptr;
    if (m_donorGroup)
        m_donorGroup->ForgetSite();
    return true;
}

bool CPoolingGroup::SetYearStart(const CDate& date)
{
    // With date validation on, a group of at most one member whose site has any counted AM value
    // keeps its year start.
    if (m_dateValidation != 0 && GetStationCount() <= 1 && m_site != nullptr &&
        m_site->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountAll, 1, 0) > 0)
        return false;
    // Stored without marking the group modified.
    m_yearStart = date;
    // Derived only when the type is empty, so an existing type stays even if the new date no
    // longer fits it. Only month and day are compared: 1 October gives water year, 1 January
    // calendar year, 15 March user defined.
    if (m_yearType.empty())
    {
        const CDate waterYear(kYearStartYear, kYearStartMonth, 1);
        const CDate calendarYear(kYearStartYear, 1, 1);
        if (date.CompareMonthDay(waterYear) == 0)
            m_yearType = kWaterYear;
        else if (date.CompareMonthDay(calendarYear) == 0)
            m_yearType = kCalendarYear;
        else
            m_yearType = kUserDefinedYear;
    }
    return true;
}

void CPoolingGroup::SetYearType(const CExtString& text)
{
    // Stored in escaped form. An empty text is ignored, so the type cannot be cleared here.
    if (!text.empty())
        m_yearType = ToXmlText(text);
}

// Comments -------------------------------------------------------------------

namespace
{

// Stores the comment; true when that changed what the group holds (a new
// entry, even an empty one, is written by the next save).
bool StoreComment(std::map<std::uint32_t, CExtString>& comments, std::uint32_t number, const CExtString& text)
{
    // Compared after escaping, so a text that escapes to the stored value is no change. An empty
    // text for a number with no entry creates one.
    CExtString stored = ToXmlText(text);
    const auto found = comments.find(number);
    if (found != comments.end() && found->second == stored)
        return false;
    comments[number] = std::move(stored);
    return true;
}

}  // namespace

void CPoolingGroup::SetStationComment(std::uint32_t number, const CExtString& text)
{
    if (StoreComment(m_stationComments, number, text))
        m_modified = 1;
}

void CPoolingGroup::SetDonorComment(std::uint32_t number, const CExtString& text)
{
    if (StoreComment(m_donorComments, number, text))
        m_modified = 1;
}

CExtString CPoolingGroup::GetComment(std::uint32_t number) const
{
    const auto found = m_stationComments.find(number);
    return found != m_stationComments.end() ? found->second : CExtString();
}

CExtString CPoolingGroup::GetDonorComment(std::uint32_t number) const
{
    const auto found = m_donorComments.find(number);
    return found != m_donorComments.end() ? found->second : CExtString();
}

void CPoolingGroup::RemoveStationComment(std::uint32_t number)
{
    // Unlike setting, removing a comment does not mark the group modified.
    m_stationComments.erase(number);
}

void CPoolingGroup::PruneStationComments()
{
    // A comment is kept when its number is a member or rejected, matched by number. Donor comments
    // are never pruned, and pruning does not mark the group modified.
    std::erase_if(m_stationComments, [this](const auto& entry) {
        return !IsMemberNumber(entry.first) && !IsRejectedStation(entry.first);
    });
}

// Settings -------------------------------------------------------------------

void CPoolingGroup::Store(int& field, int value)
{
    // Marks the group modified only on a real change.
    if (field == value)
        return;
    field = value;
    m_modified = 1;
}

void CPoolingGroup::Store(bool& field, bool value)
{
    if (field == value)
        return;
    field = value;
    m_modified = 1;
}

void CPoolingGroup::Store(double& field, double value)
{
    // The comparison is exact, so storing NaN always counts as a change.
    if (field == value)
        return;
    field = value;
    m_modified = 1;
}

void CPoolingGroup::SetName(const CExtString& name)
{
    // Tidied and escaped before comparing, so a name that differs only in what tidying removes is
    // no change. A name that tidies to empty is ignored and leaves load bit 1 set.
    const CExtString clean(ToXmlText(TidyGroupName(name)));
    if (clean.empty() || clean == m_name)
        return;
    m_name = clean;
    m_modified = 1;
    m_loadBits &= ~kLoadNameMissing;
}

void CPoolingGroup::SetTargetYears(int years)
{
    Store(m_targetYears, years);
}

void CPoolingGroup::SetDateValidation(int validation)
{
    Store(m_dateValidation, validation);
}

void CPoolingGroup::SetSmallCatchment(int smallCatchment)
{
    Store(m_smallCatchment, smallCatchment);
}

void CPoolingGroup::SetURBEXTYear(int year)
{
    // Any other year is ignored.
    if (year == 2000 || year == 2015)
        Store(m_urbextYear, year);
}

void CPoolingGroup::SetUseAtSiteQMED(bool use)
{
    Store(m_useAtSiteQmed, use);
}

void CPoolingGroup::SetUseAtSiteGrowthCurve(bool use)
{
    Store(m_useAtSiteGrowthCurve, use);
}

void CPoolingGroup::SetDeurbaniseGroupLMoments(bool deurbanise)
{
    Store(m_deurbaniseGroup, deurbanise);
}

void CPoolingGroup::SetDeurbaniseSiteLMoments(bool deurbanise)
{
    Store(m_deurbaniseSite, deurbanise);
}

void CPoolingGroup::SetUrbanAdjustment(bool selected)
{
    Store(m_urbanAdjustmentSelected, selected);
}

void CPoolingGroup::SetQMEDMethod(int method)
{
    // The option follows the method even when the method is unchanged, so setting the current
    // method again still resets an at-site QMED option changed by hand.
    Store(m_qmedMethod, method);
    MatchUseAtSiteQMEDToMethod();
}

void CPoolingGroup::MatchUseAtSiteQMEDToMethod()
{
    // None, channel dimension, flow variability and any unknown code leave the option as it is.
    if (IsObservedQMEDMethod(m_qmedMethod))
        SetUseAtSiteQMED(true);
    else if (IsUndividedQMEDMethod(m_qmedMethod))
        SetUseAtSiteQMED(false);
}

bool CPoolingGroup::IsObservedQMEDMethod(int method)
{
    return method == QMEDAnnualMaxima || method == QMEDPeaksOverThreshold;
}

bool CPoolingGroup::IsUndividedQMEDMethod(int method)
{
    return method == QMEDDonorStations || method == QMEDCatchmentDescriptors || method == QMEDUserDefined;
}

CExtString CPoolingGroup::GetQMEDReadoutNote(bool urbanised) const
{
    // The note needs a rural read-out, a gauged site, an observed method, and a QMED and UAF both
    // above 0. The !(x > 0) form also rejects NaN.
    if (urbanised || m_site == nullptr || m_site->IsUngauged() || !IsObservedQMEDMethod(m_qmedMethod) ||
        !(m_qmed > 0.0) || !(m_uaf > 0.0))
        return CExtString();
    return kGaugedRuralQMEDNote;
}

CExtString CPoolingGroup::GetQMEDReadoutType(int method, bool urbanised)
{
    // When not urbanised the read-out is always Rural, whatever the method.
    if (!urbanised)
        return "Rural";
    switch (method)
    {
    case QMEDAnnualMaxima:
    case QMEDPeaksOverThreshold:
        return "Observed";
    case QMEDDonorStations:
        return "Urban (donor)";
    case QMEDCatchmentDescriptors:
        return "Urban (descriptors)";
    case QMEDUserDefined:
        return "Urban (user value)";
    case QMEDChannelDimension:
        return "Urban (channel width)";
    case QMEDFlowVariability:
        return "Urban (flow variability)";
    default:
        return "Urban";
    }
}

CExtString CPoolingGroup::GetQMEDMethodName() const
{
    const auto found = m_qmedMethodNames.find(m_qmedMethod);
    // Empty for a code the constructor did not name.
    return found != m_qmedMethodNames.end() ? found->second : CExtString();
}

void CPoolingGroup::SetURBEXTMethod(int method)
{
    Store(m_urbextMethod, method);
}

CExtString CPoolingGroup::GetUrbanisationText() const
{
    // Any nonzero flag reads as user defined.
    return m_urbanUserDefined != 0 ? CExtString("User Defined") : CExtString("Default");
}

void CPoolingGroup::SetFittingSettings(const CDlgUserFitting& settings)
{
    // Always marks the group modified, even when the settings are unchanged.
    m_fittingSettings = settings;
    m_modified = 1;
}

void CPoolingGroup::SetDefaultSiteOptions()
{
    // All four options are reset first, so an ungauged site, or one without suitability data, ends
    // with only de-urbanise group on. Store marks the group modified only for options that really
    // changed.
    SetUseAtSiteQMED(false);
    SetDeurbaniseGroupLMoments(true);
    SetUseAtSiteGrowthCurve(false);
    SetDeurbaniseSiteLMoments(false);
    if (!IsSiteGauged())
        return;
    const CSuitability* suitability = m_site->GetSuitability();
    if (suitability == nullptr)
        return;
    // The two suitabilities are tested separately: a site suitable for QMED only gets the at-site
    // QMED without the at-site growth curve.
    if (suitability->IsSuitableForPooling())
    {
        SetUseAtSiteGrowthCurve(true);
        SetDeurbaniseSiteLMoments(true);
    }
    if (suitability->IsSuitableForQmed())
        SetUseAtSiteQMED(true);
}
