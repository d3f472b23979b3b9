#pragma once

// A named pooling group of a project: the site of interest, the gauged
// stations pooled with it (the members, ordered by similarity distance to the
// site), the pool stations inside the group's similarity radius that are not
// members (the rejected stations), the settings that decide how the group is
// built and how QMED and the growth curve are estimated, comments per
// station, and the objects the QMED, donor and urban-adjustment computations
// keep on it.
//
// The project document owns its groups; a group owns its donor group, its
// urban adjustment strategy and its maps, and none of the stations it points
// to. Membership is mirrored on the station: every member lists the group
// among its containing groups (CStation::AddPoolingGroup), and a station that
// leaves a group or is destroyed leaves its member list too. The rejected
// list keeps no such link.

#include "pooling/DlgUserFitting.h"
#include "pooling/RegionalTestWorkspace.h"
#include "series/Date.h"
#include "series/Object.h"
#include "stations/StationGroupLink.h"
#include "text/ExtString.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class CDonorGroup;
class CGoodnessOfFitResult;
class CHeterogeneityResult;
class CIPoolingContext;
class CQMEDCalc;
class CStation;
class CStationPool;
class CStationChecksums;
class CStationScale;
class CUrbanAdjustmentStrategy;
namespace pugi
{
class xml_document;
class xml_node;
}  // namespace pugi

class CPoolingGroup : public CObject, public CStationGroupLink
{
public:
    // Defaults of a new group.
    static constexpr int kDefaultTargetYears = 800;
    static constexpr int kDefaultURBEXTYear = 2015;
    static constexpr float kDefaultDonorURBEXTMax = 0.03f;
    // The URBEXT pool limit a new group is offered (the donor limit as well).
    static constexpr float kDefaultURBEXTLimit = 0.03f;
    static constexpr double kDefaultHeterogeneitySeed = 619145091.0;
    // Q5, Q10, BFI and the user QMED value until set.
    static constexpr double kValueNotSet = -1.0;
    // The group QMED of method 0.
    static constexpr double kNoQmed = -1.0;

    // Texts of the year types (spelled as stored in project files).
    static constexpr const char* kWaterYear = "Water year";
    static constexpr const char* kCalendarYear = "Calender year";
    static constexpr const char* kUserDefinedYear = "User defined year";

    // Load bits (what the project-file reader met).
    static constexpr int kLoadNameMissing = 0x1;     // cleared by SetName
    static constexpr int kLoadStationMissing = 0x2;  // cleared when the member list empties
    static constexpr int kLoadTargetUnreadable = 0x8;
    static constexpr int kLoadURBEXTYearUnread = 0x10;

    // Values of the 2025 user urban value type.
    static constexpr int kUserValueURBEXT = 0;
    static constexpr int kUserValueURBAN = 1;
    static constexpr int kUserValueBuiltUp = 2;

    // The defaults: no site, target 800 station-years, water year from
    // 1 October 1997 09:00, URBEXT year 2015, donor URBEXT limit 0.03, only
    // sites suitable for pooling, date validation on, de-urbanise group
    // L-moments on, donors only suitable for QMED, Q5/Q10/BFI/user QMED -1,
    // QMED method 0, modified; the QMED method names filled.
    CPoolingGroup();
    // Default-constructs, takes the other's context, then assigns.
    CPoolingGroup(const CPoolingGroup& other);
    // Copies every setting (the user QMED value and the year type included),
    // the site, both comment maps, the fitting settings and the QMED and UAF
    // results; deep-copies the donor group; gives the copy a new urban
    // strategy of the project's method year when the source has one; then
    // rebuilds the member list through AddStation (re-sorted, back-linked to
    // this group) and the rejected list in the source's order. The weighted
    // L-moment results start at 0. Marks this group modified.
    CPoolingGroup& operator=(const CPoolingGroup& other);
    // Drops every member's back-link and frees what the group owns.
    ~CPoolingGroup() override;

    // What the group reads of the open project: the context its creator gave
    // it, else the default one (GetPoolingContext), null without either. Not
    // owned; the assignment keeps the group's own.
    void SetContext(CIPoolingContext* context) { m_context = context; }
    CIPoolingContext* GetContext() const;

    // --- Membership and order
    // False for null or a member. Otherwise inserts the station before the
    // first member whose distance to the site is strictly greater (equal
    // distances keep insertion order), or at the front when it is the site
    // of interest (by number); back-links it and marks the group modified.
    bool AddStation(CStation* station);
    // Inserts before position index and back-links (false for null or a
    // member); an index not below the member count adds with AddStation.
    bool InsertStationAt(int index, CStation* station);
    // False for null or a non-member. Otherwise removes it, drops its
    // back-link, marks the group modified and clears load bit 2 when no member
    // is left. A station that leaves the group calls it too.
    bool RemoveStation(CStation* station) override;
    // Drops every member's back-link and empties both lists; clears load bit 2.
    void RemoveAllStations();
    // Appends unless null or already listed.
    bool AddRejectedStation(CStation* station);
    // False when the station is not in the rejected list; otherwise it
    // leaves that list (which keeps no back-link on the station).
    bool RemoveRejectedStation(const CStation* station) { return std::erase(m_rejected, station) > 0; }
    // A station about to be deleted stops being the group's site of
    // interest; the group and its donor group then have none. False when it
    // was not the site.
    bool ForgetSiteOfInterest(const CStation* station);

    int GetStationCount() const { return static_cast<int>(m_members.size()); }
    int GetRejectedStationCount() const { return static_cast<int>(m_rejected.size()); }
    // Null for an index outside the list.
    CStation* GetMemberAt(int index) const;
    CStation* GetRejectedStationAt(int index) const;
    const std::vector<CStation*>& GetMembers() const { return m_members; }
    const std::vector<CStation*>& GetRejectedStations() const { return m_rejected; }
    // Position of the station in the member list, -1 when not a member.
    int FindMember(const CStation* station) const;
    bool IsMember(const CStation* station) const { return FindMember(station) >= 0; }
    bool IsMemberNumber(std::uint32_t number) const;
    bool IsRejectedStation(std::uint32_t number) const;
    // The member after the given one; null when it is the last or no member.
    CStation* GetNextMember(const CStation* station) const;
    // count member pointers from position first; null past the end.
    std::vector<CStation*> GetMembersFrom(int first, int count) const;
    // One distance to the site per list entry: 0 for the site itself, -1 for
    // a null entry, else GetDistanceToSite. Without a site every entry is -1.
    std::vector<double> GetMemberDistances() const;
    std::vector<double> GetRejectedStationDistances() const;
    // Similarity distance from the site of interest to the station by the
    // project's method year (2008 with the group's small-catchment flag, or
    // 2025), as the single-precision value the measure returns. NaN without a
    // site or without descriptors on either side.
    double GetDistanceToSite(const CStation* station) const;

    // Whether the members' AM record lengths (counted annual maxima with the
    // project's rejected-periods option) sum to less than the target; the
    // member with the number of leaveOut (may be null) and, with leaveOutSite,
    // the site of interest are not counted.
    bool IsBelowTargetYears(const CStation* leaveOut, bool leaveOutSite) const;
    // Whether the site of interest has AM or POT values.
    bool IsSiteGauged() const;
    // The divisor that standardises a member's flows: with the project's
    // pooled standardisation by median its QMED (GetStationQMED), else the
    // mean of its annual maxima. 1 for null and for a result that is not a
    // positive finite number; never 0.
    double GetStandardisationValue(CStation* station) const;

    // --- Site of interest and dates
    // Null is ignored. Copies the year start and type of the station's AM
    // series, makes it the site of interest and marks the group modified.
    void SetSubjectStation(CStation* station);
    CStation* GetSiteOfInterest() const { return m_site; }
    // Refused (false) while date validation is on, the group has at most one
    // member and the site's AM series holds a value. Otherwise stores the
    // date; an empty year type is then derived from its month and day.
    bool SetYearStart(const CDate& date);
    CDate GetYearStart() const { return m_yearStart; }
    // Stores a non-empty text.
    void SetYearType(const CExtString& text);
    CExtString GetYearType() const { return m_yearType; }

    // --- Comments per station number. Storing a comment marks the group
    // modified when the group held another text (or none) for the number.
    void SetStationComment(std::uint32_t number, const CExtString& text);
    void SetDonorComment(std::uint32_t number, const CExtString& text);
    // The suitability comment, or empty.
    CExtString GetComment(std::uint32_t number) const;
    // The donor comment, or empty.
    CExtString GetDonorComment(std::uint32_t number) const;
    void RemoveStationComment(std::uint32_t number);
    // Removes the suitability comments of stations neither members nor
    // rejected.
    void PruneStationComments();
    const std::map<std::uint32_t, CExtString>& GetStationComments() const { return m_stationComments; }
    const std::map<std::uint32_t, CExtString>& GetDonorComments() const { return m_donorComments; }

    // --- Settings (setters marked "on change" mark the group modified when
    // the value changes)
    CExtString GetName() const { return m_name; }
    // A non-empty name that differs: stored, on change, clears load bit 1.
    // The name is tidied first to one line within the limit (TidyGroupName).
    void SetName(const CExtString& name);
    int GetTargetYears() const { return m_targetYears; }
    void SetTargetYears(int years);  // on change
    int GetDateValidation() const { return m_dateValidation; }
    void SetDateValidation(int validation);  // on change
    int GetSmallCatchment() const { return m_smallCatchment; }
    void SetSmallCatchment(int smallCatchment);  // on change
    int GetOnlySuitableForPooling() const { return m_onlySuitableForPooling; }
    void SetOnlySuitableForPooling(int only) { m_onlySuitableForPooling = only; }
    int GetURBEXTYear() const { return m_urbextYear; }
    // Only 2000 or 2015, on change; any other year is ignored.
    void SetURBEXTYear(int year);
    // URBEXT pool limit: 0 uses the built-in urban test; above 0 excludes
    // candidates at or above it. The getter gives access to the field.
    float& GetUrbextLimit() { return m_urbextLimit; }
    float GetUrbextLimit() const { return m_urbextLimit; }
    void SetUrbextLimit(float limit) { m_urbextLimit = limit; }
    bool GetUseAtSiteQMED() const { return m_useAtSiteQmed; }
    void SetUseAtSiteQMED(bool use);  // on change
    bool GetUseAtSiteGrowthCurve() const { return m_useAtSiteGrowthCurve; }
    // The group asks for the site's data in its growth curve, but the site
    // of interest is not among its members (an urban site leaves them when
    // the curve is derived): its data are not used, whatever the option says.
    bool IsSiteOutOfGroup() const
    {
        return m_site != nullptr && m_useAtSiteGrowthCurve && !IsMember(m_site);
    }
    void SetUseAtSiteGrowthCurve(bool use);  // on change
    bool GetDeurbaniseGroupLMoments() const { return m_deurbaniseGroup; }
    void SetDeurbaniseGroupLMoments(bool deurbanise);  // on change
    bool GetDeurbaniseSiteLMoments() const { return m_deurbaniseSite; }
    void SetDeurbaniseSiteLMoments(bool deurbanise);  // on change
    // Sets the four at-site options from the site: all off but de-urbanise
    // group; a gauged site suitable for pooling turns on the at-site growth
    // curve and de-urbanise site, one suitable for QMED the at-site QMED.
    void SetDefaultSiteOptions();

    // QMED method (QMEDEstimationMethod) and its inputs.
    int GetQMEDMethod() const { return m_qmedMethod; }
    // Sets the method (on change) and lets the at-site QMED option follow
    // it: on for an observed QMED (2, 3), off for a rural estimate or a user
    // value (1, 4, 5); the other methods leave the option as it is.
    void SetQMEDMethod(int method);
    // An observed QMED: from the site's annual maxima or peaks over
    // threshold (2, 3). It is urban and is de-urbanised once by the UAF.
    static bool IsObservedQMEDMethod(int method);
    // A rural estimate (donor-adjusted or plain catchment descriptors: 1, 4)
    // or a user value (5): never divided by the UAF.
    static bool IsUndividedQMEDMethod(int method);
    // The type of the QMED read-out: "Rural" for the group's QMED, and for
    // QMED x UAF (urbanised) "Observed" when the QMED came from the site's
    // own data, else "Urban (...)" naming the method it came from.
    static CExtString GetQMEDReadoutType(int method, bool urbanised);
    // The note beside a rural QMED that is a gauged site's own QMED (from
    // its annual maxima or peaks over threshold) divided by the UAF.
    static constexpr const char* kGaugedRuralQMEDNote = "(gauged QMED ÷ UAF)";
    // The note beside the QMED read-out: kGaugedRuralQMEDNote for the rural
    // read-out (not urbanised) of a gauged site of interest whose QMED came
    // from its own data and was divided by the UAF; else empty.
    CExtString GetQMEDReadoutNote(bool urbanised) const;
    // The current method's display name; empty for an unknown code.
    CExtString GetQMEDMethodName() const;
    const std::map<int, CExtString>& GetQMEDMethodNames() const { return m_qmedMethodNames; }
    int GetURBEXTMethod() const { return m_urbextMethod; }
    void SetURBEXTMethod(int method);  // on change
    double GetChannelWidth() const { return m_channelWidth; }
    void SetChannelWidth(double width) { m_channelWidth = width; }
    double GetQ5() const { return m_q5; }
    void SetQ5(double q5) { m_q5 = q5; }
    double GetQ10() const { return m_q10; }
    void SetQ10(double q10) { m_q10 = q10; }
    double GetBFI() const { return m_bfi; }
    void SetBFI(double bfi) { m_bfi = bfi; }
    double GetUserDefinedValue() const { return m_userQmed; }
    void SetUserDefinedValue(double value) { Store(m_userQmed, value); }
    double GetQmed() const { return m_qmed; }
    void SetQmed(double qmed) { m_qmed = qmed; }
    int IsQMEDCalculated() const { return m_qmedCalculated; }
    void SetQMEDCalculated(int calculated) { m_qmedCalculated = calculated; }

    // Group QMED.
    // Chooses the default method for the site and computes it: a gauged site
    // with a valid POT period that prefers POT and the at-site QMED option:
    // method 3 (POT); else a gauged site with AM values and the option:
    // method 2 (AM median); else method 1 (donors). Sets the QMED-calculated
    // flag, then AdjustQMEDForUAF.
    void SetDefaultQMED();
    // Recomputes QMED by the stored method: 0 gives -1; 1 the donor QMED of
    // the donor list; 2 the AM median; 3 POT; 4 descriptors (rural); 5 the
    // user value; 6 with the channel width; 7 with Q5, Q10 and BFI; a code
    // above 7 leaves QMED as it is. Without a site only methods 0 and 5
    // change it. Then AdjustQMEDForUAF, with the UAF as it stands: after a
    // change of the urbanisation use RecalculateUAFAndQMED.
    void RecalculateQMED();
    // CalcUAF, then RecalculateQMED: the one order in which QMED is
    // de-urbanised by the UAF of the group's current inputs.
    void RecalculateUAFAndQMED();
    // The one urban adjustment of QMED, applied when the UAF is above 0: an
    // observed QMED (2, 3) is divided by it; a rural estimate or a user
    // value (1, 4, 5) never; a channel-width or flow-variability estimate
    // (6, 7) when the at-site QMED option is on. A failed estimate (not above
    // 0) is left as it is.
    void AdjustQMEDForUAF();
    // The QMED the group would hold with the method and its inputs as they
    // stand (the estimate RecalculateQMED makes, adjusted as
    // AdjustQMEDForUAF adjusts it with the group's UAF, user-defined
    // urbanisation included); -1 for method 0, an unknown code, or no site
    // (but for the user value).
    double CalcQMEDInUse(int method) const;
    // The donor-adjusted QMED of the group's chosen donors (none without a
    // donor group), with the calculator's outputs.
    double CalcDonorQMED(const CQMEDCalc& calc, double& factorialStandardError, bool& sameLocation,
                         CExtString& message) const;

    // --- Donors
    bool GetDonorQMEDSuitableOnly() const { return m_donorQmedSuitableOnly; }
    void SetDonorQmedSuitableOnly(bool only) { m_donorQmedSuitableOnly = only; }
    float GetDonorURBEXTMax() const { return m_donorUrbextMax; }
    void SetDonorURBEXTMax(float limit) { m_donorUrbextMax = limit; }
    // Replaces the donor group by a new one for the site of interest with the
    // group's small-catchment option, searches the pool for candidates and
    // chooses the default donors.
    void CreateDonorGroup(const std::vector<CStationScale>& pool, int maxDonors, bool qmedSuitableOnly,
                          float urbextLimit);
    // The donor group; first rebuilt from the given station pool when there
    // is none or when its maximum donor count differs from the project's,
    // its QMED-suitable flag from the group's or its URBEXT limit from the
    // group's donor limit. May be null (no site).
    CDonorGroup* GetDonorGroup(const std::vector<CStationScale>& pool);
    // The donor group as it is, without rebuilding; may be null.
    CDonorGroup* GetCurrentDonorGroup() const { return m_donorGroup.get(); }
    // Replaces the donor group (the project-file reader); null removes it.
    void SetDonorGroup(std::unique_ptr<CDonorGroup> donorGroup);

    // --- Urban adjustment
    // Stores the adjustment-selected setting and replaces the strategy by a
    // new one of the project's method year (2008: V4, 2025: 2025).
    void SetUrbanStrategy(bool selected);
    // The strategy SetUrbanStrategy would make now (it reads the site's
    // URBEXT), not yet the group's: a command that must not fail part way
    // makes it first and puts it in place with ExchangeUrbanStrategy.
    std::unique_ptr<CUrbanAdjustmentStrategy> MakeUrbanStrategy();
    // Swaps the adjustment-selected setting and the strategy with the ones
    // given; never fails, so that a second call undoes the first.
    void ExchangeUrbanStrategy(bool& selected, std::unique_ptr<CUrbanAdjustmentStrategy>& strategy) noexcept;
    CUrbanAdjustmentStrategy* GetUrbanStrategy() const { return m_urbanStrategy.get(); }
    bool GetUrbanAdjustment() const { return m_urbanAdjustmentSelected; }
    void SetUrbanAdjustment(bool selected);  // on change
    // UAF of the site's descriptors for the group's URBEXT year (with the
    // capped flag); clears the user-defined urbanisation.
    void SetDefaultUAF();
    // Computes and stores the UAF from the descriptors (the site's URBEXT of
    // the group's URBEXT year) or the user's inputs, and copies the
    // calculator's capped flag. 2008 user inputs need 0 <= urban area <=
    // AREA with AREA > 0, 0 <= PRimp <= 100 and 0 <= factor <= 1; 2025 a user
    // value in 0..1 of a known type. Invalid inputs give -1.
    void CalcUAF();
    // 2025 user UAF: -1 when the user value is outside 0..1 or its type is
    // unknown, else the 2025 UAF of GetUserURBEXT2025 and the site's
    // BFIHOST19scaled.
    double CalcUserUAF2025(CQMEDCalc& calc) const;
    // The same rule on given inputs: -1 when the value is outside 0..1 or
    // the kind unknown, else the 2025 UAF of the kind's URBEXT and the
    // site's BFIHOST19scaled (the calculator records a capped UAF).
    double CalcUserUAF2025(CQMEDCalc& calc, int kind, double value) const;
    // 2008 user UAF of a catchment of AREA area: -1 unless area > 0,
    // 0 <= urban area <= area, 0 <= PRimp <= 100 and 0 <= factor <= 1; else
    // the 2008 UAF of URBAN = urban area / area with the factor and PRimp.
    static double CalcUserUAF2008(const CQMEDCalc& calc, double area, double urbanArea, double imperviousFactor,
                                  double primp);
    // The URBEXT of a 2025 user value by its kind: 0 the value, 1 the
    // value x 0.7806, 2 the value x 0.6469, any other -1.
    static double UserValueToURBEXT2025(int kind, double value);
    // 0 when not user defined; else urban area / (AREA 1.567), or -1 when
    // the site has no positive AREA.
    double GetUserURBEXT2008() const;
    // -1 when not user defined; else by the value type: 0 the value, 1 the
    // value x 0.7806, 2 the value x 0.6469, any other -1.
    double GetUserURBEXT2025() const;
    // By the project's method year.
    double GetUserURBEXT() const;
    // The user URBEXT when user defined, else the site's URBEXT in use for
    // the group's URBEXT year (the one the Derive FFC wizard adjusted, else
    // the descriptor; 0 without a site): the URBEXT of the group's UAF and
    // growth curve.
    double GetSiteURBEXT() const;
    double GetUrbanAdjustmentFactor() const { return m_uaf; }
    void SetUrbanAdjustmentFactor(double uaf) { m_uaf = uaf; }
    // Whether the last computed 2025 UAF was limited to its maximum.
    bool GetDashboardFlag() const { return m_uafCapped; }
    // Puts back a flag read before (a command undone).
    void SetDashboardFlag(bool capped) { m_uafCapped = capped; }
    int IsUrbanUserDefined() const { return m_urbanUserDefined; }
    void SetUrbanUserDefined(int userDefined) { m_urbanUserDefined = userDefined; }
    // "User Defined" or "Default".
    CExtString GetUrbanisationText() const;
    double GetPRimp() const { return m_primp; }
    void SetUserPrimp(double primp) { m_primp = primp; }
    double GetImperviousFactor() const { return m_imperviousFactor; }
    void SetUserImperviousFactor(double factor) { m_imperviousFactor = factor; }
    double GetUrbanArea() const { return m_urbanArea; }
    void SetUserUrbanArea(double area) { m_urbanArea = area; }
    int GetUserValueType() const { return m_userValueType; }
    void SetUrbanValueKind(int type) { m_userValueType = type; }
    double GetUrbanUserValue() const { return m_userValue; }
    void SetUrbanUserValue(double value) { m_userValue = value; }

    // --- Fitting settings (the group's user-defined distributions)
    CDlgUserFitting GetFittingSettings() const { return m_fittingSettings; }
    // Replaces them and marks the group modified.
    void SetFittingSettings(const CDlgUserFitting& settings);
    bool HasUserFittingDistributions() const { return m_fittingSettings.HasDistributions(); }

    // --- Results kept on the group
    double GetHeterogeneitySeed() const { return m_heterogeneitySeed; }
    void SetHeterogeneitySeed(double seed) { m_heterogeneitySeed = seed; }
    const std::array<float, 6>& GetWeightedLMomentResults() const { return m_weightedLMoments; }
    void SetWeightedLMomentResults(const std::array<float, 6>& results) { m_weightedLMoments = results; }

    // --- Weighted L-moments (PoolingGroupLMoments.cpp)
    // Whether the station may join the group: not a member and more than 5
    // counted annual maxima (the project's rejected-periods option, all years).
    bool CanAddStation(const CStation* station) const;
    // The pooled L-skewness and L-CV: the members' sample L-moment ratios
    // (non-flood-years option as given), de-urbanised as the group's options
    // say, averaged with the weights of CGaugedWeightingStrategy (at-site
    // growth-curve option on and the site among the members with
    // L-moments) or CUnGaugedWeightingStrategy. A member without L-moments
    // or without a finite weight takes no part, in the weights nor in the
    // sums. False, with both outputs 0, when no member takes part. Stores the
    // six weighted L-moment results (1, L-CV, L-skewness, 0, L-CV, 0; zeros
    // on failure). Memory running out is no failure of the average: the
    // results are zeros and std::bad_alloc goes on to the caller.
    bool CalcWeightedLMoments(bool nonFloodYears, double& lskew, double& lcv);
    // The same as the six values the growth curve hands the fit: l1 = 1,
    // l2 = pooled L-CV, the pooled L-skewness, t4 = 0, the pooled L-CV again
    // and t5 = 0; all 0 on failure.
    bool CalcWeightedLMoments(double& l1, double& l2, double& lskew, double& t4, double& lcv, double& t5,
                              bool nonFloodYears);

    // --- Pooled growth curve (PoolingGroupGrowthCurve.cpp)
    // The growth curve of distribution code 0 to 7 fitted to (1, pooled L-CV,
    // pooled L-skewness), both passed through the urban strategy (code 7 with
    // the non-flood-years L-moments), with location and scale divided by
    // the fitted median: six values (location, scale, shape, h for KAP3,
    // 0, 0). Empty for no curve: no pooled L-moments, a code outside 0 to 7,
    // or a fault in the fit. Unstandardised when the median is 0 or cannot
    // be computed.
    std::vector<double> FitGrowthCurve(int code);
    // The same curve fitted to pooled L-moments already computed: the L-skewness
    // and L-CV that CalcWeightedLMoments gives (with the non-flood-years
    // option for code 7). Computes and stores nothing on the group.
    std::vector<double> FitGrowthCurve(int code, double lskew, double lcv) const;
    // The growth curve's quantile at non-exceedance 1 - 1/T; 0 when there is
    // no curve or no finite quantile.
    double GetGrowthFactor(int code, int returnPeriod);
    // The growth curve's quantiles at the probabilities; empty for no
    // probabilities (nothing is fitted then) or no curve.
    std::vector<double> EvaluateGrowthCurve(int code, std::span<const double> probabilities);

    // --- Regional tests (PoolingGroupRegionalTests.cpp)
    // Discordancy of every member, in member order, from the sample
    // L-moments of its annual maxima divided by its standardising value; a
    // member without L-moments takes part with a row of zeros. count is the
    // number of values. Empty (count 0) without members or when the measure
    // cannot be computed; std::bad_alloc when memory runs out.
    std::vector<double> CalcDiscordancy(int& count);
    // Runs the regional heterogeneity and goodness-of-fit test on the
    // members with L-moments (unstandardised, with the non-flood-years flag
    // for record lengths and L-moments), the group's seed and the project's
    // number of simulations, and keeps inputs and outputs in the workspace
    // (GetRegionalTests), replacing those of the last run. 1 on success; 0
    // when the test fails, with the workspace emptied (also when memory
    // runs out, which throws std::bad_alloc on). maxThreads as for the
    // simulation (0: one per core); the result does not depend on it.
    int CalcHeterogeneity(bool nonFloodYears, int maxThreads = 0);
    // The result records of a new test run; null without members or when
    // the test fails.
    std::unique_ptr<CHeterogeneityResult> GetHeterogeneity(bool nonFloodYears);
    std::unique_ptr<CGoodnessOfFitResult> GetGoodnessOfFit(bool nonFloodYears);
    // Both records of one new test run, for a caller that shows both: the
    // same records as the two calls above, at the cost of one run.
    struct RegionalResults
    {
        std::unique_ptr<CHeterogeneityResult> heterogeneity;
        std::unique_ptr<CGoodnessOfFitResult> goodnessOfFit;

        RegionalResults();
        ~RegionalResults();
        RegionalResults(RegionalResults&&) noexcept;
        RegionalResults& operator=(RegionalResults&&) noexcept;
    };
    RegionalResults GetRegionalResults(bool nonFloodYears);
    const CRegionalTestWorkspace& GetRegionalTests() const { return m_regionalTests; }

    // --- Rejected stations (PoolingGroupBuilder.cpp)
    // Rebuilds the rejected list from the station pool (the frame's, or the
    // one given): the records suitable for pooling and rural (below the URBEXT
    // pool limit when one is set, else not urban for the group's URBEXT year),
    // nearer to the site than the farthest member, that are neither the site
    // nor a member, nearest first. Each is the project's station of its number
    // or a station loaded from the record's file and added to the project. A
    // file that cannot be loaded ends the rebuild after one warning; the
    // stations gathered so far stay.
    void RebuildRejectedStations();
    void RebuildRejectedStations(CStationPool& pool);

    // --- Project-file element (PoolingGroupXml.cpp)
    // Fills an empty document with the group's "PoolingGroup" element.
    void SaveXml(pugi::xml_document& document) const;
    // The same, with the checksums of the file being written, so that a
    // station several groups name is checked once.
    void SaveXml(pugi::xml_document& document, CStationChecksums& checksums) const;
    // Reads a "PoolingGroup" element into this group, whose site of interest
    // has been set; stations it lacks come from the project or its dataset.
    // What could not be read is kept in the load bits and messages. Clears
    // the modified flag, recomputes QMED and UAF; always 0.
    int LoadXml(const pugi::xml_node& node);
    // A station of the open project's peak-flow dataset, loaded by number
    // (the document shows a warning when it cannot); null on failure or
    // without a project. The caller owns it.
    std::unique_ptr<CStation> LoadDatasetStation(std::uint32_t number) const;

    // --- Commands (project library)
    // Runs the editor of the group's own fitting selection through the open
    // project's host; OK sends hint 0x8000000 with this group through the
    // open project. Nothing without an open project.
    void RunFittingSelection();

    // --- State
    int IsModified() const { return m_modified; }
    void SetModified(int modified) { m_modified = modified; }
    int GetLoadBits() const { return m_loadBits; }
    void SetLoadBits(int bits) { m_loadBits = bits; }
    const std::vector<CExtString>& GetLoadMessages() const { return m_loadMessages; }
    void AddLoadMessage(const CExtString& message) { m_loadMessages.push_back(message); }
    void ClearLoadMessages() { m_loadMessages.clear(); }
    // For the project to show once it is open: of the load messages, the
    // notes of the stations read from the group's element about series
    // entries they could not use (CStation's load warnings) and the note on
    // user urbanisation inputs the group could not take; and a note naming
    // each member whose station element could not be read.
    const std::vector<CExtString>& GetLoadNotes() const { return m_loadNotes; }
    void AddLoadNote(const CExtString& note)
    {
        m_loadMessages.push_back(note);
        m_loadNotes.push_back(note);
    }

private:
    // The open project's method year; 2008 without a project.
    int ProjectMethodYear() const;
    void Store(int& field, int value);
    void Store(bool& field, bool value);
    void Store(double& field, double value);
    // The at-site QMED option as the method says (SetQMEDMethod).
    void MatchUseAtSiteQMEDToMethod();
    // The undivided estimate of a computed method (1, 2, 3, 4, 6, 7) from
    // the group's site and inputs; none for another code or without a site.
    std::optional<double> EstimateQMED(int method) const;
    // qmed divided by the UAF where AdjustQMEDForUAF divides the method's.
    double UrbanAdjustedQMED(int method, double qmed) const;
    // The element reader's station lists and donors (PoolingGroupXml.cpp).
    // members: the member list, else the rejected list.
    void ReadNRFAStations(const pugi::xml_node& list, CIPoolingContext* project, bool members);
    void ReadSupplementaryStations(const pugi::xml_node& list, CIPoolingContext* project, bool members);
    void ReadDonors(const pugi::xml_node& donors, const CIPoolingContext* project);
    bool PlaceReadStation(CStation* station, bool members);
    // Appends the text to the load messages and sets load bit 2.
    void RecordStationNotRead(const char* text);
    // A member whose "Station" element was not read (or has no project to
    // hold it): recorded as above with its number, and named in the notes
    // for the project's load note.
    void RecordMemberElementNotRead(const pugi::xml_node& element);
    // Distance of each entry for GetMemberDistances and
    // GetRejectedStationDistances.
    std::vector<double> GetDistances(const std::vector<CStation*>& stations) const;

    CIPoolingContext* m_context = nullptr;
    CStation* m_site = nullptr;
    bool m_useAtSiteQmed = false;
    bool m_useAtSiteGrowthCurve = false;
    bool m_deurbaniseGroup = true;
    bool m_deurbaniseSite = false;
    CDate m_yearStart;
    CExtString m_yearType = kWaterYear;
    CExtString m_name;
    int m_targetYears = kDefaultTargetYears;
    int m_dateValidation = 1;
    int m_smallCatchment = 0;
    int m_onlySuitableForPooling = 1;
    int m_urbextYear = kDefaultURBEXTYear;
    float m_urbextLimit = 0.0f;
    std::vector<CStation*> m_members;
    std::vector<CStation*> m_rejected;
    int m_modified = 1;
    CDlgUserFitting m_fittingSettings;
    std::vector<CExtString> m_loadMessages;
    std::vector<CExtString> m_loadNotes;
    int m_loadBits = 0;
    std::array<float, 6> m_weightedLMoments{};
    // Not copied by assignment.
    CRegionalTestWorkspace m_regionalTests;
    bool m_uafCapped = false;
    std::unique_ptr<CDonorGroup> m_donorGroup;
    std::unique_ptr<CUrbanAdjustmentStrategy> m_urbanStrategy;
    double m_heterogeneitySeed = kDefaultHeterogeneitySeed;
    double m_uaf = 0.0;
    double m_qmed = 0.0;
    double m_channelWidth = 0.0;
    double m_q5 = kValueNotSet;
    double m_q10 = kValueNotSet;
    double m_bfi = kValueNotSet;
    double m_userQmed = kValueNotSet;
    int m_urbanUserDefined = 0;
    double m_primp = 0.0;
    double m_imperviousFactor = 0.0;
    double m_urbanArea = 0.0;
    double m_userValue = 0.0;
    int m_userValueType = kUserValueURBEXT;
    int m_qmedCalculated = 0;
    int m_qmedMethod = 0;
    int m_urbextMethod = 0;
    std::map<int, CExtString> m_qmedMethodNames;
    bool m_urbanAdjustmentSelected = false;
    bool m_donorQmedSuitableOnly = true;
    float m_donorUrbextMax = kDefaultDonorURBEXTMax;
    std::map<std::uint32_t, CExtString> m_stationComments;
    std::map<std::uint32_t, CExtString> m_donorComments;
};

// Ascending order of two stations' similarity distances to the site of
// interest of the open project's active pooling group: -1 when b's distance
// is greater, 1 when a's is greater, else 0 (also without an active group).
int CompareStationsByGroupDistance(const CStation* a, const CStation* b);
