#pragma once

// What the flood-frequency-curve wizard decides, without the windows: the
// site's and the adjusted URBEXT records, the URBEXT step, the QMED, its
// source and the UAF chosen, the rules and texts of the three steps and
// the final commit into the site, the pooling group and the project.
//
// The steps' Next presses keep the choices in the model; the group, the
// site and the project are left as they are until Finish, so that Cancel,
// Escape and the close box leave the project as the wizard found it and
// every open window goes on showing the QMED in use. Finish stores the
// choices in the group's own settings (URBEXT method, QMED method with its
// user value or single donor, urbanisation) so that every later
// recomputation of the group's QMED and UAF reproduces them.

#include <cstdint>
#include <memory>
#include <string_view>

#include "text/ExtString.h"

class CDocTarnelQOV;
class CDonorGroup;
class CDonorStationList;
class CPoolingGroup;
class CStation;
class CURBEXTValues;

class CDeriveFfcModel
{
public:
    // The URBEXT methods of the first step, in the order of their buttons.
    enum UrbextChoice
    {
        kUrbextUnadjusted = 0,
        kUrbextNationalAverage = 1,
        kUrbextUserValue = 2,
        kUrbextUrban50k = 3,
    };
    // The QMED choices of the second step.
    enum QmedChoice
    {
        kQmedNone = -1,
        kQmedAM = 0,
        kQmedPOT = 1,
        kQmedDescriptors = 2,
        kQmedUser = 3,
        kQmedDonor = 4,
    };
    // QMED sources kept by the wizard.
    static constexpr int kSourceDescriptors = 1;
    static constexpr int kSourceAM = 2;
    static constexpr int kSourcePOT = 3;
    static constexpr int kSourceUser = 4;
    static constexpr int kSourceDonor = 5;

    // The largest typed URBEXT and URBAN50K of the first step: those the
    // site's descriptors hold (a larger one would not be stored, and the
    // group's UAF would not be the one the wizard shows).
    static constexpr double kMaxUserURBEXT = 1.0;
    static constexpr double kMaxURBAN50K = 3.0;

    // Reads the site's URBEXT record for the group's URBEXT year (the
    // adjusted record starts as its copy); QMED and UAF start as the
    // project's figures of the active group. Under the 2025 method with
    // URBEXT2015, a group whose urbanisation is user defined gives its URBEXT
    // as the record's user value: the record is the one the group's UAF
    // comes from.
    CDeriveFfcModel(CDocTarnelQOV& document, CPoolingGroup& group);
    ~CDeriveFfcModel();

    CPoolingGroup& GetGroup() const { return m_group; }
    CStation* GetSite() const { return m_site; }
    CURBEXTValues& GetSiteURBEXTValues() { return *m_siteValues; }
    CURBEXTValues& GetAdjustedURBEXTValues() { return *m_adjustedValues; }
    bool IsURBEXTStepDone() const { return m_urbextStepDone; }
    void SetURBEXTStepDone() { m_urbextStepDone = true; }
    double GetQMED() const { return m_qmed; }
    void SetQMED(double qmed) { m_qmed = qmed; }
    double GetUAF() const { return m_uaf; }
    void SetUAF(double uaf) { m_uaf = uaf; }
    int GetQMEDSource() const { return m_qmedSource; }
    void SetQMEDSource(int source) { m_qmedSource = source; }
    bool GetUrbanAdjustment() const { return m_urbanAdjustment; }
    void SetUrbanAdjustment(bool adjust) { m_urbanAdjustment = adjust; }

    // --- Step 1: adjust URBEXT
    // "Adjust URBEXT<year>?"
    CExtString GetAdjustTitle() const;
    // "Yes" only for a Northern Ireland site whose group uses URBEXT1990.
    bool GetDefaultAdjustAnswer() const;
    // Where the site's URBEXT comes from, and how its value in use was got.
    CExtString GetDescriptionText() const;
    CExtString GetBasisText() const;
    // The method first chosen: by the group's URBEXT method (0: by the
    // adjusted record's basis; 1 national average; 2 user value; 3
    // unadjusted; any other URBAN50k).
    UrbextChoice GetInitialUrbextChoice() const;
    // "XXXX" in a caption replaced by the group's URBEXT year.
    CExtString ReplaceYearInCaption(const CExtString& caption) const;
    // Next of step 1: with "Yes" the adjusted record gets the choice's basis,
    // the expansion year, user value and URBAN50K, and the URBEXT method
    // for the group is the matching one (3, 1, 2, 4); "No" puts the adjusted
    // record back to the site's and the method back to the group's own.
    // Either answer marks the step done; the group is not changed.
    void ApplyUrbextStep(bool adjust, UrbextChoice choice, int expansionYear, double userValue, double urban50k);
    // Whether the last Next of step 1 answered "Yes".
    bool IsURBEXTAdjusted() const { return m_urbextAdjusted; }
    // What the national average model of urban growth gives for the
    // expansion year as typed in the year box ("gives URBEXT2000 0.0611");
    // for a text that is not a year the box takes (1000 to 2099), what to
    // type.
    CExtString FormatExpandedURBEXTText(std::string_view yearText) const;

    // --- Step 2: estimate QMED
    struct QmedFigures
    {
        double am = -1.0;
        double pot = -1.0;
        double descriptors = -1.0;
    };
    // The site's AM, POT and catchment-descriptor QMEDs (not de-urbanised).
    QmedFigures CalcQmedFigures() const;
    // What kind of QMED a choice gives, beside its figure: the AM and POT
    // QMEDs are observed (urban at an urban site), the descriptor and donor
    // estimates rural, with the descriptor QMED urbanised by the UAF of the
    // step after it; a typed value counts as rural. Nothing for an AM or POT
    // figure the site does not have.
    CExtString GetQmedKindText(QmedChoice choice, const QmedFigures& figures) const;
    bool HasAMValues() const;
    bool IsPOTPeriodValid() const;
    // No AM values and no valid POT period: the abstraction advice shows.
    bool NeedsAbstractionAdvice() const { return !HasAMValues() && !IsPOTPeriodValid(); }
    // By the group's QMED method: 0 POT when preferred, else AM with AM
    // values, else descriptors; 3 POT; 2 AM; 4 descriptors; 5 user value;
    // any other the donor.
    QmedChoice GetInitialQmedChoice() const;
    // The group's donor group, first rebuilt from the main window's station
    // pool when the project's donor count or the group's donor options
    // changed; null without one.
    CDonorGroup* GetDonorGroup() const;
    bool HasDonorCandidates() const;
    // The donor grid first lists only the candidates suitable for QMED when
    // the project's donor option says so.
    bool GetInitialSuitableOnly() const;
    // The group's one donor as a candidate of its donor group, which the
    // step starts with chosen; null when the group has no donors or several,
    // or the donor is no longer a candidate.
    CStation* GetInitialDonor() const;
    // The QMED of the site with this donor (QMEDcds(site) x
    // (QMEDobs / QMEDcds(donor))^rho(d)); -1 without a donor or for the site.
    double CalcDonorQMED(const CStation* donor) const;
    // The UAF the second step takes, by the rule the group follows after
    // Finish: under the 2025 method (URBEXT2015) after "Yes" on step 1, that
    // of the adjusted record (a changed URBEXT as the group's user-defined
    // URBEXT); else the group's own rule while its urbanisation is user
    // defined; else that of the adjusted record (after the URBEXT step) or
    // the site's.
    double CalcStepUAF() const;
    // Next of step 2 for an enabled choice: keeps QMED, UAF and source, and
    // the QMED method for the group (AM 2, POT 3, descriptors 4, user 5 with
    // the user value, donor 1 with the donor as the group's only donor).
    // False for the donor without a positive donor QMED (nothing kept). The
    // group is not changed.
    bool ApplyQmedStep(QmedChoice choice, double userValue, CStation* donor);
    // The QMED method the group gets at Finish (its own until step 2).
    int GetQMEDMethod() const { return m_qmedMethod; }
    // The URBEXT method the group gets at Finish (its own until step 1).
    int GetURBEXTMethod() const { return m_urbextMethod; }
    // The group's QMED as the wizard found it, as the dashboard shows it:
    // method (with the number of donors of a donor QMED) and rural value.
    CExtString GetGroupQmedText() const;
    // What Finish does to the group's donors when this donor is chosen on
    // step 2 (null: none chosen yet): which donors it replaces, and the QMED
    // they give now when the group's QMED comes from them. Empty when the
    // group has no donors or this one alone.
    CExtString GetDonorReplacementText(const CStation* donor) const;

    // --- Step 3: adjust for urbanisation
    // Urban by the record in use (the adjusted one after the URBEXT step).
    bool IsSiteUrban() const;
    CExtString GetCatchmentText() const;  // "The catchment is ...; ..."
    CExtString GetQmedText() const;       // "The unadjusted QMED value is ..."
    CExtString GetUAFText() const;        // "The Urban Adjustment Factor (UAF) is ..."
    CExtString GetQmedMethodText() const; // by the group's QMED method
    static CExtString FormatQMEDMethodText(int qmedMethod);
    // What each answer to the urban adjustment question gives: the growth
    // curve urbanised or rural, and the QMED that scales it into flows, with
    // the figures of this QMED and UAF ("Yes: ...", "No: ...").
    CExtString GetAdjustAnswerText(bool adjust) const;
    static CExtString FormatAdjustAnswerText(bool adjust, int qmedMethod, double qmed, double uaf);
    // Whether Finish takes the site of interest out of the group's members:
    // a member whose URBEXT in use after step 1 is urban.
    bool WillRemoveSite() const;
    // Said on the last step before Finish when it will (empty otherwise):
    // which station leaves the group, and why.
    CExtString GetSiteRemovalText() const;
    // Finish: the URBEXT and QMED methods of the steps into the group, with
    // the user QMED or the single donor (the group marked modified when its
    // saved form changes); the urban choice and strategy; with the URBEXT
    // step the adjusted record into the site's descriptors where it differs
    // from the site's (nothing written, the station not marked edited, when
    // it does not; an urban site leaves the members either way, and
    // removedSite tells which). The descriptors hold no URBEXT2015 inputs:
    // under the 2025 method, "Yes" on step 1 makes a changed URBEXT2015 the
    // group's user-defined URBEXT, and the unadjusted value ends a user
    // definition, so that the group's urbanisation, which the project file
    // keeps, gives the UAF the wizard showed. Then the group's UAF and
    // QMED recomputed from its inputs and its derived flag set; then the
    // views are told (0xFFE80 with the group, 1 with the current station).
    // Finish happens whole or not at all: what can fail (the new donor list,
    // the strategy, the recomputation) fails with the group, the site and
    // their modified marks as they were, and throws on; IsFinished tells
    // whether the project holds the choices (a failure of the views' update
    // after the store leaves them stored).
    void Finish(bool adjust, CStation** removedSite = nullptr);
    bool IsFinished() const { return m_finished; }
    // The message after Finish for a site that left the members: which
    // station, why, and what the group keeps.
    CExtString FormatRemovedSiteText(const CStation& site) const;

    // What the dashboard and the reports say when the site is out of the
    // group (CPoolingGroup::IsSiteOutOfGroup).
    static constexpr const char* kSiteNotMemberShort = "Site not a member of the group";
    static constexpr const char* kSiteNotMemberText =
        "The site of interest is not a member of this pooling group, so the growth curve does not use its data.";

private:
    const CURBEXTValues& ValuesInUse() const;
    // Under the 2025 method (URBEXT2015) after "Yes" on step 1: the adjusted
    // record sets the group's urbanisation at Finish.
    bool AdjustedRecordSetsGroupUrbanisation() const;
    // A user-defined group whose URBEXT the adjusted record keeps: its user
    // value and value type stay as they are.
    bool AdjustedRecordKeepsGroupUrbanisation() const;
    // The group's urbanisation from the adjusted record (see Finish).
    void StoreAdjustedURBEXTInGroup();
    // The chosen donor alone as the group's new donor list, when Finish
    // replaces the group's donors (true; an empty list when the donor is no
    // longer a candidate); false when it keeps them.
    bool MakeDonorReplacement(CDonorStationList& replacement) const;
    // The methods and user QMED of the steps into the group, and with
    // replaceDonors the donor list given, which gets the group's old one.
    void StoreStepChoicesInGroup(bool replaceDonors, CDonorStationList& donors) noexcept;

    CDocTarnelQOV& m_document;
    CPoolingGroup& m_group;
    CStation* m_site = nullptr;
    std::unique_ptr<CURBEXTValues> m_siteValues;
    std::unique_ptr<CURBEXTValues> m_adjustedValues;
    int m_initialUrbextMethod = 0;
    // The choices for the group, stored at Finish.
    int m_urbextMethod = 0;
    int m_qmedMethod = 0;
    double m_userQmed = -1.0;
    std::uint32_t m_donorNumber = 0;  // 0: none chosen
    bool m_urbextStepDone = false;
    bool m_urbextAdjusted = false;
    double m_qmed = -1.0;
    double m_uaf = 1.0;
    bool m_urbanAdjustment = false;
    int m_qmedSource = 0;
    bool m_finished = false;
};
