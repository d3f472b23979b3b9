// The XML report: saving, the skeleton, the site of interest, the analysis
// settings with their notes and the QMED results.

#include "reports/XmlReportWriter.h"

#include <array>
#include <exception>
#include <new>

#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "project/DocTarnelQOV.h"
#include "stations/IMessageService.h"
#include "project/ProgramVersion.h"
#include "text/TextConversion.h"
#include "reports/ReportValues.h"
#include "reports/XmlReportText.h"
#include "series/AnnualMaxima.h"
#include "files/AtomicFile.h"
#include "series/BaseRecord.h"
#include "series/Date.h"
#include "series/PeakOverThreshold.h"
#include "files/TextStream.h"
#include "text/XmlMemory.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/GridReference.h"
#include "stations/Station.h"
#include "stations/Suitability.h"
#include "stations/URBEXTValues.h"
#include "stations/XmlCharacters.h"

namespace
{
namespace X = XmlReport;
using namespace XmlReportText;

// The save-failure message takes the path first, then the reason left by the write or by a caught
// exception.
constexpr char kSaveFailedMessage[] = "Unable to save report file {}. {}";
// Each nesting level of the saved text is indented by one tab.
constexpr char kIndent[] = "\t";
// Indented, without the serialiser's declaration (the document has its own)
// and without its escaping (the writer escapes project texts itself).
constexpr unsigned kSaveFlags = pugi::format_indent | pugi::format_no_declaration | pugi::format_no_escapes;

// The code names of the QMED methods 0 to 7.
constexpr std::array<const char*, 8> kQmedMethodCodes = {
    "QMED_None", "QMED_DonorGroup", "QMED_AM", "QMED_POT", "QMED_Descriptors", "QMED_UserDefined", "QMED_CC",
    "QMED_Q5"};

// A gauged site with a record below this many counted years gets the
// short-record note.
// The 2008 urbanisation defaults: percentage impervious and impervious
// factor of the urban area.
constexpr double kDefaultPRimp = 70.0;
// This is the impervious factor written in the pre-2025 urbanisation settings when the group's
// values are not user defined; kDefaultPRimp fills the same role for PRimp.
constexpr double kDefaultImperviousFactor = 0.3;
// These are the URBEXT years the descriptors are read for: 2015 when the method year is 2025, 2000
// otherwise.
constexpr int kURBEXTYear2000 = 2000;
constexpr int kURBEXTYear2015 = 2015;

// A null site reads as ungauged, so the at-site suitability and growth-curve options are then left
// out of the settings.
bool IsGauged(const CStation* site)
{
    return site != nullptr && !site->IsUngauged();
}

}  // namespace

// Returns true only when the text was built and written in full; every other path falls through to
// the reporting at the end.
bool CXmlReportWriter::Save(CPoolingGroup& group, const CExtString& path)
{
    // The project is needed here too, since a failure is shown through its message service.
    const CDocTarnelQOV* document = GetProjectDocument();
    if (document == nullptr)
        return false;
    std::string reason;
    try
    {
        // The report text is built inside the try. An allocation failure while building or
        // serialising is then reported like a failed write instead of leaving Save.
        if (WriteFileAtomically(path, BuildReportText(group), &reason))
            return true;
    }
    catch (const std::bad_alloc&)
    {
        // std::bad_alloc derives from std::exception, so this handler must come first to get the
        // fixed out-of-memory reason instead of what().
        reason = kReportOutOfMemoryReason;
    }
    catch (const std::exception& error)
    {
        // The text could not be made whole for another reason it names.
        reason = error.what();
    }
    // When SetFailureReason gave a place, the reason goes there and no message box is shown.
    if (m_failureReason != nullptr)
    {
        *m_failureReason = reason;
        return false;
    }
    // Without a message service, the failure shows only as the false result.
    if (CIMessageService* messages = document->GetMessageService())
        messages->ShowMessage(fmt::format(kSaveFailedMessage, path, reason), CIMessageService::Icon::Warning,
                              CIMessageService::Buttons::Ok);
    return false;
}

// Unlike Save, nothing thrown by BuildReportText is caught here, so std::bad_alloc reaches the
// caller.
bool CXmlReportWriter::SaveSetMember(CPoolingGroup& group, const CExtString& path, std::string& reason)
{
    if (GetProjectDocument() == nullptr)
        return false;
    // WriteNewFile receives the reason string directly and fills it on failure.
    return WriteNewFile(path, BuildReportText(group), &reason);
}

std::string CXmlReportWriter::BuildReportText(CPoolingGroup& group)
{
    // The memory check spans building and cleaning the tree. Require comes after both, so an
    // incomplete tree is never serialised.
    const CXmlMemory::CCheck whole;
    pugi::xml_document report = BuildReport(group);
    CleanXmlTree(report);
    whole.Require();
    CTextStream text;
    // kSaveFlags stops pugixml adding a declaration and escaping texts, so the tree's own
    // declaration node is written and every text must already be escaped.
    report.save(text, kIndent, kSaveFlags, pugi::encoding_utf8);
    return text.TakeText();
}

// Sections appear in the order they are appended: meta, then the analysis with its notes first,
// the dataset settings, the site, the settings, the growth-curve results, the curve sections and
// the QMED results.
pugi::xml_document CXmlReportWriter::BuildReport(CPoolingGroup& group)
{
    pugi::xml_document report;
    const CDocTarnelQOV* document = GetProjectDocument();
    if (document == nullptr)
        return report;
    // The site may be null. Then SiteOfInterest stays an empty element and the writers below
    // receive the null site.
    CStation* site = document->GetReportSite(group);

    // The declaration is built by hand because the save flags suppress the serialiser's own.
    pugi::xml_node declaration = report.append_child(pugi::node_declaration);
    declaration.append_attribute(X::kAttrVersion).set_value(X::kXmlVersion);
    declaration.append_attribute(X::kAttrEncoding).set_value(X::kXmlEncoding);
    declaration.append_attribute(X::kAttrStandalone).set_value(X::kXmlStandalone);

    pugi::xml_node root = report.append_child(X::kRoot);
    pugi::xml_node meta = root.append_child(X::kMeta);
    AppendText(meta, X::kTitle, X::kReportTitle);
    AppendText(meta, X::kProductVersion, X::kProductVersionPrefix + GetVersionString());
    CExtString created;
    // The creation time is taken at build time, so two reports of the same group differ in this
    // element.
    FormatTime(CDateTime::Now(), created, X::kCreatedFormat);
    AppendText(meta, X::kCreated, created);

    pugi::xml_node analysis = root.append_child(X::kPooledEstimationAnalysis);
    // Notes is appended before the settings so that it comes first in the output;
    // WriteAnalysisSettings fills it afterwards.
    pugi::xml_node notes = analysis.append_child(X::kNotes);
    AppendText(notes, X::kTitle, X::kNotesTitle);
    // The dataset name and the supplementary folder come from the project, so they are escaped;
    // the Method element is the project's method year as an integer.
    AppendText(analysis, X::kPeakFlowsDataset, EscapeText(document->GetPeakFlowsDataset().GetName()));
    AppendInt(analysis, X::kMethod, document->GetMethodYear());
    AppendBool(analysis, X::kSupplementaryDataUsed, document->UsesSupplementaryData());
    // The used flag is always written, but the folder element only when supplementary data is in
    // use.
    if (document->UsesSupplementaryData())
        AppendText(analysis, X::kSupplementaryDataFolder, EscapeText(document->GetSupplementaryFolder()));

    pugi::xml_node siteElement = analysis.append_child(X::kSiteOfInterest);
    if (site != nullptr)
        WriteSiteOfInterest(siteElement, *document, *site);
    WriteAnalysisSettings(analysis, notes, *document, group, site);

    // The curve sections are gathered beside the growth-curve results and
    // follow them.
    pugi::xml_document curves;
    // The curve sections go into a separate document. They are copied in afterwards so they follow
    // the GrowthCurveResults element and come before the QMED results.
    WriteGrowthCurveResults(analysis, curves, *document, group);
    for (pugi::xml_node section : curves.children())
        analysis.append_copy(section);

    WriteQmedResults(analysis, *document, group, site);
    return report;
}

CExtString CXmlReportWriter::EscapeText(std::string_view text)
{
    return EscapeXmlText(text);
}

CExtString CXmlReportWriter::GetQmedMethodCode(int method)
{
    // The bounds check keeps the index inside the table: method 2 gives "QMED_AM", while -1 or 8
    // gives an empty code.
    if (method < 0 || method >= static_cast<int>(kQmedMethodCodes.size()))
        return {};
    return kQmedMethodCodes[static_cast<std::size_t>(method)];
}

void CXmlReportWriter::WriteSiteOfInterest(pugi::xml_node parent, const CDocTarnelQOV& document, CStation& site)
{
    AppendText(parent, X::kNumber, fmt::format("{}", site.GetNumber()));
    AppendText(parent, X::kName, EscapeText(site.GetName()));
    pugi::xml_node location = AppendText(parent, X::kLocation, EscapeText(site.GetLocation()));
    const CGridReference outlet = site.GetGridReference();
    // Easting and northing are attributes of the Location element, not child elements.
    SetAttribute(location, X::kAttrEasting, fmt::format("{}", outlet.GetEasting()));
    SetAttribute(location, X::kAttrNorthing, fmt::format("{}", outlet.GetNorthing()));
    // The station's catchment area has 2 decimals; the AREA descriptor below uses 3.
    AppendFixed(parent, X::kCatchmentArea, site.GetArea(), 2);

    // The site form: units on AREA and SAAR, URBEXT with four decimals.
    pugi::xml_node descriptors = parent.append_child(X::kCatchmentDescriptors);
    const CCatchmentDescriptors* d = site.GetDescriptors();
    // CatchmentDescriptors is appended before this check, so it is present but empty for a site
    // without descriptors.
    if (d == nullptr)
        return;
    // The method year picks both the descriptor variant and its element name, so the two always
    // match.
    const bool method2025 = document.IsMethodYear2025();
    SetAttribute(AppendFixed(descriptors, X::kArea, d->GetArea(), 3), X::kAttrUnits, X::kUnitsKm2);
    // SAAR is written as a whole number of millimetres.
    const int saar = method2025 ? d->GetSAAR9120() : d->GetSAAR();
    SetAttribute(AppendText(descriptors, method2025 ? X::kSAAR9120 : X::kSAAR6190,
                            fmt::format("{}", static_cast<unsigned>(saar))),
                 X::kAttrUnits, X::kUnitsMm);
    AppendFixed(descriptors, method2025 ? X::kBFIHOST19Scaled : X::kBFIHOST19,
                method2025 ? d->GetBFIHOST19Scaled() : d->GetBFIHOST19(), 3);
    AppendFixed(descriptors, X::kFPEXT, d->GetFPEXT(), 3);
    AppendFixed(descriptors, method2025 ? X::kFARL2015 : X::kFARL, method2025 ? d->GetFARL2015() : d->GetFARL(), 3);
    // The URBEXT in use, as the UAF and growth curve use it; an adjusted one
    // says so, with the descriptor as read that the station tables give.
    const CURBEXTValues values(method2025 ? kURBEXTYear2015 : kURBEXTYear2000, d);
    pugi::xml_node urbext = AppendText(descriptors, method2025 ? X::kURBEXT2015 : X::kURBEXT2000,
                                       FormatURBEXT(values.GetURBEXTInUse()));
    // The label and the descriptor value as read are added only when the URBEXT in use differs by
    // adjustment.
    if (values.IsAdjusted())
    {
        SetAttribute(urbext, X::kAttrLabel, values.FormatInUseLabel());
        SetAttribute(urbext, X::kAttrDescriptorValue, FormatURBEXT(values.GetURBEXT()));
    }
}

void CXmlReportWriter::WriteAnalysisSettings(pugi::xml_node parent, pugi::xml_node notes,
                                             const CDocTarnelQOV& document, CPoolingGroup& group, CStation* site)
{
    const bool gauged = IsGauged(site);
    const bool method2025 = document.IsMethodYear2025();
    const int useRejected = document.GetUseRejectedPeriods();
    const CSuitability* suitability = site != nullptr ? site->GetSuitability() : nullptr;
    // A missing suitability record counts as unsuitable for both pooling and QMED.
    const bool suitablePooling = suitability != nullptr && suitability->IsSuitableForPooling();
    const bool suitableQmed = suitability != nullptr && suitability->IsSuitableForQmed();
    pugi::xml_node settings = parent.append_child(X::kAnalysisSettings);

    // At-site data.
    pugi::xml_node atSite = settings.append_child(X::kAtSiteData);
    // The Present attribute is always written; the suitability children appear only for a gauged
    // site.
    SetAttribute(atSite, X::kAttrPresent, BoolText(gauged));
    if (gauged)
    {
        AppendBool(atSite, X::kSuitablePooling, suitablePooling);
        AppendBool(atSite, X::kSuitableQmed, suitableQmed);
    }
    if (site != nullptr)
    {
        const CAnnualMaxima& am = *site->GetAnnualMaxima();
        const CPeakOverThreshold& pot = *site->GetPeakOverThreshold();
        // With no values in either series, the RecordLength element is left out entirely.
        const int amCount = am.GetValueCount(CBaseRecord::kCountAll, useRejected, 0);
        const int potCount = pot.GetValueCount(CBaseRecord::kCountAll, useRejected, 0);
        if (amCount > 0 || potCount > 0)
        {
            pugi::xml_node recordLength = atSite.append_child(X::kRecordLength);
            SetAttribute(recordLength, X::kAttrUnits, X::kUnitsYears);
            if (amCount > 0)
                AppendInt(recordLength, X::kAM, amCount);
            if (potCount > 0)
                AppendInt(recordLength, X::kPOT, pot.GetYearCount(am.GetStartMonth(), useRejected));
        }
    }

    // Urbanisation.
    const bool userDefined = group.IsUrbanUserDefined() != 0;
    pugi::xml_node urbanisation = settings.append_child(X::kUrbanisation);
    SetAttribute(urbanisation, X::kAttrUserDefined, BoolText(userDefined));
    const CCatchmentDescriptors* descriptors = site != nullptr ? site->GetDescriptors() : nullptr;
    if (method2025)
    {
        // Under method 2025, a site without descriptors gives a URBEXT of 0 unless the group's
        // value is user defined.
        const double siteUrbext = descriptors != nullptr ? descriptors->GetURBEXT(kURBEXTYear2015) : 0.0;
        AppendFixed(urbanisation, X::kURBEXT, userDefined ? group.GetUserURBEXT2025() : siteUrbext, 5);
        // URBAN or the built-up proportion is added only for a user-defined value of that type.
        if (userDefined && group.GetUserValueType() == CPoolingGroup::kUserValueURBAN)
            AppendFixed(urbanisation, X::kURBAN, group.GetUrbanUserValue(), 5);
        else if (userDefined && group.GetUserValueType() == CPoolingGroup::kUserValueBuiltUp)
            AppendFixed(urbanisation, X::kBuiltUpProportion, group.GetUrbanUserValue(), 5);
    }
    else
    {
        // Before 2025, a user-defined urban area is the group's own. Otherwise it is recomputed as
        // URBAN times site area: URBAN 0.1 on 50 km² writes 5.00.
        double urbanArea = group.GetUrbanArea();
        if (!userDefined && site != nullptr)
        {
            const CQMEDCalc calc(site, useRejected != 0, document.GetMethodYear());
            urbanArea = calc.GetURBAN(CURBEXTValues(group.GetURBEXTYear(), descriptors)) * site->GetArea();
        }
        SetAttribute(AppendFixed(urbanisation, X::kUrbanArea, urbanArea, 2), X::kAttrUnits, X::kUnitsKm2);
        // PRimp and the impervious factor come from the group when user defined; otherwise they
        // are the defaults 70 and 0.3.
        SetAttribute(AppendFixed(urbanisation, X::kPRimp, userDefined ? group.GetPRimp() : kDefaultPRimp, 2),
                     X::kAttrUnits, X::kUnitsPercent);
        AppendFixed(urbanisation, X::kImperviousFactor,
                    userDefined ? group.GetImperviousFactor() : kDefaultImperviousFactor, 3);
    }
    // The UAF is written under both method years, with 5 decimals.
    AppendFixed(urbanisation, X::kUAF, group.GetUrbanAdjustmentFactor(), 5);

    // Growth-curve settings, with the notes on the at-site growth curve.
    pugi::xml_node growthCurve = settings.append_child(X::kGrowthCurveSettings);
    // The distance-measure method exists only before method 2025.
    if (!method2025)
        AppendText(growthCurve, X::kDistanceMeasureMethod,
                   group.GetSmallCatchment() != 0 ? X::kSmallCatchment : X::kStandard);
    const float urbextLimit = group.GetUrbextLimit();
    // The float threshold is widened to double before formatting with 3 decimals.
    AppendFixed(growthCurve, X::kURBEXTThreshold, urbextLimit, 3);
    AppendBool(growthCurve, X::kDeurbaniseGroup, group.GetDeurbaniseGroupLMoments());
    if (gauged)
    {
        AppendBool(growthCurve, X::kUseAtSiteData, group.GetUseAtSiteGrowthCurve());
        AppendBool(growthCurve, X::kDeurbaniseSite, group.GetDeurbaniseSiteLMoments());
    }
    // A site that is not a member gives the growth curve nothing: its notes
    // are left out, its options kept.
    const int recordLength = site != nullptr ? site->GetRecordLength(useRejected) : 0;
    // MakeAtSiteCurveNotes decides which notes apply; they are appended in this fixed order after
    // any notes already in Notes.
    const ReportValues::AtSiteCurveNotes curveNotes =
        ReportValues::MakeAtSiteCurveNotes(group, gauged, suitablePooling, recordLength);
    if (curveNotes.notSuitableForPooling)
        AppendText(notes, X::kNote, X::kNoteNotSuitableForPooling);
    if (curveNotes.shortRecord)
        AppendText(notes, X::kNote, fmt::format(X::kNoteShortRecord, recordLength));
    if (curveNotes.deurbanisationDiffers)
        AppendText(notes, X::kNote, X::kNoteDeurbanisation);

    // QMED settings, with the note on the at-site QMED.
    pugi::xml_node qmed = settings.append_child(X::kQmedSettings);
    AppendBool(qmed, X::kUseAtSiteData, group.GetUseAtSiteQMED());
    // The method name is the element text and its code the attribute; a method outside 0 to 7 gets
    // an empty code.
    SetAttribute(AppendText(qmed, X::kMethod, group.GetQMEDMethodName()), X::kAttrMethod,
                 GetQmedMethodCode(group.GetQMEDMethod()));
    // The QMED note is added only when a gauged site's own QMED is in use although the site is
    // unsuitable for QMED.
    if (gauged && group.GetUseAtSiteQMED() && !suitableQmed)
        AppendText(notes, X::kNote, X::kNoteNotSuitableForQmed);
}

void CXmlReportWriter::WriteQmedResults(pugi::xml_node parent, const CDocTarnelQOV& document, CPoolingGroup& group,
                                        CStation* site)
{
    const int method = group.GetQMEDMethod();
    pugi::xml_node results = parent.append_child(X::kQmedResults);
    SetAttribute(results, X::kAttrMethod, GetQmedMethodCode(method));

    // A width of -1 gives an empty text with no " m" suffix, while 12.5 gives "12.50 m".
    if (method == QMEDChannelDimension)
    {
        pugi::xml_node channel = results.append_child(X::kChannelDimension);
        const std::string width = FlowText(group.GetChannelWidth(), 2);  // -1: not given
        SetAttribute(AppendText(channel, X::kBankChannelWidth, width.empty() ? width : width + " m"), X::kAttrUnits,
                     X::kUnitsMetres);
    }
    else if (method == QMEDFlowVariability)
    {
        pugi::xml_node variability = results.append_child(X::kFlowVariability);
        SetAttribute(AppendFlow(variability, X::kQ5Flow, group.GetQ5(), 3), X::kAttrUnits, X::kUnitsFlow);
        SetAttribute(AppendFlow(variability, X::kQ10Flow, group.GetQ10(), 3), X::kAttrUnits, X::kUnitsFlow);
        // Like the flows, an index never negative: -1 is "not given".
        AppendText(variability, X::kBaseFlowIndex, FlowText(group.GetBFI(), 3));
    }
    else if (method == QMEDDonorStations)
    {
        // The donors as the group's QMED was computed from them; the donor
        // group is not rebuilt for the report.
        const CDonorGroup* donorGroup = group.GetCurrentDonorGroup();
        // Without a donor group, this empty list makes the donor loops write nothing and the donor
        // count 0.
        const CDonorStationList noDonors;
        const CDonorStationList& donors = donorGroup != nullptr ? donorGroup->GetDonorList() : noDonors;

        pugi::xml_node criteria = results.append_child(X::kDonorSelectionCriteria);
        AppendBool(criteria, X::kOnlySuitableQmed, group.GetDonorQMEDSuitableOnly());
        // The limit's "<" goes in escaped, since the serialiser escapes nothing.
        AppendText(criteria, document.IsMethodYear2025() ? X::kURBEXT2015 : X::kURBEXT2000,
                   "&lt;" + Fixed(group.GetDonorURBEXTMax(), 3));
        // Without a site, the FSE stays 0.000. Only the FSE filled by CalcDonorQMED is written.
        double factorialStandardError = 0.0;
        bool sameLocation = false;
        CExtString message;
        if (site != nullptr)
        {
            const CQMEDCalc calc(site, document.GetUseRejectedPeriods() != 0, document.GetMethodYear());
            calc.CalcDonorQMED(donors, factorialStandardError, sameLocation, message);
        }
        AppendFixed(criteria, X::kDonorAdjustedFSE, factorialStandardError, 3);
        AppendInt(criteria, X::kNoDonors, donors.GetCount());

        pugi::xml_node used = results.append_child(X::kDonorStations);
        // Null donors and donors without a station are skipped, yet still counted in NoDonors
        // above.
        for (const std::shared_ptr<CDonorStation>& donor : donors)
            if (donor != nullptr && donor->GetStation() != nullptr)
                WriteDonorStation(used, group, *donor->GetStation(), donor->GetUseDeurbanised());
        pugi::xml_node unused = results.append_child(X::kUnusedDonorStations);
        // Candidates of the donor group that are not in the donor list are written as unused
        // donors, always with useDeurbanised true.
        if (donorGroup != nullptr)
            for (CStation* candidate : donorGroup->GetCandidateArray())
                if (candidate != nullptr && !donors.ContainsStation(candidate))
                    WriteUnusedDonorStation(unused, group, *candidate, true);
    }

    pugi::xml_node qmed = results.append_child(X::kQmed);
    SetAttribute(qmed, X::kAttrUnits, X::kUnitsFlow);
    // The rural value is the group's QMED. The second value is scaled by the UAF and typed
    // observed for observed methods, urban otherwise; a QMED of -1 with UAF 1.2 gives -1.2, which
    // is written empty.
    SetAttribute(AppendFlow(qmed, X::kValue, group.GetQmed(), 3), X::kAttrType, X::kTypeRural);
    SetAttribute(AppendFlow(qmed, X::kValue, group.GetQmed() * group.GetUrbanAdjustmentFactor(), 3), X::kAttrType,
                 CPoolingGroup::IsObservedQMEDMethod(group.GetQMEDMethod()) ? X::kTypeObserved : X::kTypeUrban);
}
