// The HTML report's first sections: the summary, the site's details and
// data, its charts and the analysis settings with their warnings.

#include "reports/HtmlReportWriter.h"

#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "project/DocTarnelQOV.h"
#include "project/ProgramVersion.h"
#include "text/TextConversion.h"
#include "reports/HtmlReportPage.h"
#include "reports/ReportValues.h"
#include "reports/XmlReportNames.h"
#include "series/Date.h"
#include "stations/StringTable.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/GridReference.h"
#include "stations/Station.h"
#include "stations/URBEXTValues.h"

namespace
{
using namespace HtmlReport;

// A site with a record below this many years has a short record.
// The 2008 urbanisation defaults: percentage impervious and impervious
// factor of the urban area.
constexpr double kHtmlDefaultPRimp = 70.0;
constexpr double kHtmlDefaultImperviousFactor = 0.3;
// The at-site growth-curve settings of a site that is not a member.
constexpr char kHtmlSiteNotMember[] = "No: the site is not a member of the pooling group";

// Formats a count of years for the record-length table, for example 25 as "25 yrs".
std::string YearsText(int years)
{
    return fmt::format("{} yrs", years);
}

}  // namespace

// Writes an untitled summary table: creation time, software version, peak-flow dataset name and
// method year. The supplementary folder row appears only when supplementary data are used.
void CHtmlReportWriter::WriteSummary(Page& page)
{
    pugi::xml_node section = page.NewSection();
    pugi::xml_node tbody = AddNameValueTable(section, nullptr);
    CExtString created;
    // The creation time uses the format constant from the XML report's names.
    FormatTime(CDateTime::Now(), created, XmlReport::kCreatedFormat);
    AddNameValueRow(tbody, "Date of creation", created);
    AddNameValueRow(tbody, "Software", "TARNEL " + GetVersionString());
    AddNameValueRow(tbody, "Peak Flow dataset", EscapeXmlText(page.document.GetPeakFlowsDataset().GetName()));
    AddNameValueRow(tbody, "Method", fmt::format("{}", page.document.GetMethodYear()));
    const bool supplementary = page.document.UsesSupplementaryData();
    AddNameValueRow(tbody, "Supplementary data used", YesNo(supplementary));
    if (supplementary)
        AddNameValueRow(tbody, "Supplementary data Folder", EscapeXmlText(page.document.GetSupplementaryFolder()));
}

// Writes the site's identity and descriptors. Without a site, the identity rows are written blank,
// the area is formatted from 0.0 rather than left empty, and the descriptor rows still appear with
// empty values.
void CHtmlReportWriter::WriteSiteDetails(Page& page)
{
    pugi::xml_node section = page.NewSection("Site details");
    pugi::xml_node tbody = AddNameValueTable(section, nullptr);
    const CStation* site = page.site;
    const bool y2025 = page.method2025;
    if (site != nullptr)
    {
        const CGridReference outlet = site->GetGridReference();
        AddNameValueRow(tbody, "Site number", fmt::format("{}", site->GetNumber()));
        AddNameValueRow(tbody, "Site name", EscapeXmlText(site->GetName()));
        AddNameValueRow(tbody, "Site location", EscapeXmlText(site->GetLocation()));
        AddNameValueRow(tbody, "Easting", fmt::format("{}", outlet.GetEasting()));
        AddNameValueRow(tbody, "Northing", fmt::format("{}", outlet.GetNorthing()));
        AddNameValueRow(tbody, "Catchment area", FixedWith(site->GetArea(), 2, "", " km&sup2;"));
    }
    else
    {
        for (const char* label : {"Site number", "Site name", "Site location", "Easting", "Northing"})
            AddNameValueRow(tbody, label, "");
        AddNameValueRow(tbody, "Catchment area", FixedWith(0.0, 2, "", " km&sup2;"));
    }
    // Descriptors the site does not have are left empty.
    std::string saar, bfihost, fpext, farl, urbext, urbextRead;
    CExtString urbextLabel = y2025 ? "URBEXT2015" : "URBEXT2000";
    // The descriptor pointer is null both when there is no site and when the site has no
    // descriptors. In either case the strings declared above stay empty.
    if (const CCatchmentDescriptors* d = site != nullptr ? site->GetDescriptors() : nullptr)
    {
        saar = fmt::format("{} mm", static_cast<unsigned>(y2025 ? d->GetSAAR9120() : d->GetSAAR()));
        bfihost = Fixed(y2025 ? d->GetBFIHOST19Scaled() : d->GetBFIHOST19(), 3);
        fpext = Fixed(d->GetFPEXT(), 3);
        farl = Fixed(y2025 ? d->GetFARL2015() : d->GetFARL(), 3);
        // The URBEXT in use: the one the Derive FFC wizard adjusted, as the
        // UAF and growth curve use it.
        // An adjusted one is named so, after the descriptor as read that the
        // other tables show.
        const CURBEXTValues values(y2025 ? kHtmlURBEXTYear2015 : kHtmlURBEXTYear2000, d);
        urbext = FormatURBEXT(values.GetURBEXTInUse());
        // An adjusted URBEXT gives two rows: the value as read under the plain label, then the
        // value in use under FormatInUseLabel's label. An unadjusted one gives a single row under
        // the plain label.
        if (values.IsAdjusted())
        {
            urbextRead = FormatURBEXT(values.GetURBEXT());
            urbextLabel = values.FormatInUseLabel();
        }
    }
    AddNameValueRow(tbody, y2025 ? "SAAR9120" : "SAAR6190", saar);
    AddNameValueRow(tbody, y2025 ? "BFIHOST19scaled" : "BFIHOST19", bfihost);
    AddNameValueRow(tbody, "FPEXT", fpext);
    AddNameValueRow(tbody, y2025 ? "FARL2015" : "FARL", farl);
    if (!urbextRead.empty())
        AddNameValueRow(tbody, y2025 ? "URBEXT2015" : "URBEXT2000", urbextRead);
    AddNameValueRow(tbody, urbextLabel, urbext);
}

// The at-site table is always written, with the suitability rows only when the site has data. The
// record-length table appears only when there is an AM or POT series, and each of its rows only
// for the series present.
void CHtmlReportWriter::WriteSiteData(Page& page)
{
    pugi::xml_node section = page.NewSection("Site data");
    pugi::xml_node atSite = AddNameValueTable(section, "At-site data");
    AddNameValueRow(atSite, "At-site data present", YesNo(page.hasData));
    if (page.hasData)
    {
        AddNameValueRow(atSite, "Suitable for pooling", YesNo(page.suitableForPooling));
        AddNameValueRow(atSite, "Suitable for QMED", YesNo(page.suitableForQmed));
    }
    if (page.hasAM || page.hasPOT)
    {
        pugi::xml_node record = AddNameValueTable(section, "Record length");
        if (page.hasAM)
            AddNameValueRow(record, "AM", YearsText(page.amYears));
        if (page.hasPOT)
            AddNameValueRow(record, "POT", YearsText(page.potYears));
    }
}

void CHtmlReportWriter::WriteSiteCharts(Page& page)
{
    // The chart writer draws the site's charts from its annual maxima: a
    // site without them has none to show.
    if (!page.hasData || !page.withCharts || !page.hasAM)
        return;
    // The site charts start on a new page.
    pugi::xml_node section = SetPageBreakBefore(page.NewSection());
    page.AddChart(section, "AM_time_series", "Time series AM");
    page.AddChart(section, "ffc", "Site FFC");
    page.AddChart(section, "growth_curve", "Site growth curve");
}

// Writes three tables: urbanisation, growth-curve and QMED settings. The growth-curve and QMED
// tables are each followed by their own numbered warning footnotes.
void CHtmlReportWriter::WriteAnalysisSettings(Page& page)
{
    CPoolingGroup& group = page.group;
    CStation* site = page.site;
    const bool y2025 = page.method2025;
    pugi::xml_node section = SetPageBreakBefore(page.NewSection("Analysis settings"));

    // Urbanisation.
    pugi::xml_node urban = AddNameValueTable(section, "Urbanisation settings");
    const bool userDefined = group.IsUrbanUserDefined() != 0;
    const CCatchmentDescriptors* descriptors = site != nullptr ? site->GetDescriptors() : nullptr;
    AddNameValueRow(urban, "User defined", YesNo(userDefined));
    if (y2025)
    {
        // With a user-defined value, the group's URBEXT is shown. Otherwise it is the site's 2015
        // descriptor URBEXT, or NAN when the site has no descriptors.
        double urbext = group.GetUserURBEXT2025();
        if (!userDefined)
            urbext = descriptors != nullptr ? descriptors->GetURBEXT(kHtmlURBEXTYear2015) : NAN;
        AddNameValueRow(urban, "URBEXT", Fixed(urbext, 5));
        if (userDefined && group.GetUserValueType() == CPoolingGroup::kUserValueURBAN)
            AddNameValueRow(urban, "URBAN proportion", Fixed(group.GetUrbanUserValue(), 5));
        else if (userDefined && group.GetUserValueType() == CPoolingGroup::kUserValueBuiltUp)
            AddNameValueRow(urban, "OS Open Built Up Extents proportion", Fixed(group.GetUrbanUserValue(), 5));
    }
    else
    {
        // Without a user-defined urban area, it is derived as the URBAN share times the catchment
        // area: a share of 0.05 and an area of 40.0 give 2.0 km². The product is cast to float, so
        // the shown value has float precision.
        double urbanArea = group.GetUrbanArea();
        if (!userDefined)
        {
            // From the site's descriptors; unknown without them.
            urbanArea = NAN;
            if (site != nullptr && descriptors != nullptr)
            {
                const CQMEDCalc calc(site, page.useRejected != 0, page.document.GetMethodYear());
                const float urbanShare = calc.GetURBAN(CURBEXTValues(group.GetURBEXTYear(), descriptors));
                urbanArea = static_cast<float>(urbanShare * descriptors->GetArea());
            }
        }
        AddNameValueRow(urban, "Urban area", FixedWith(urbanArea, 2, "", " km&sup2;"));
        // When urbanisation is not user-defined, PRimp and the impervious factor show the fixed
        // 2008 defaults, 70 and 0.3.
        AddNameValueRow(urban, "PRimp", FixedWith(userDefined ? group.GetPRimp() : kHtmlDefaultPRimp, 2, "", "%"));
        AddNameValueRow(urban, "Impervious Factor",
                        Fixed(userDefined ? group.GetImperviousFactor() : kHtmlDefaultImperviousFactor, 3));
    }
    AddNameValueRow(urban, "UAF", Fixed(group.GetUrbanAdjustmentFactor(), 5));

    // Growth curve, with warnings on the use of the at-site data.
    pugi::xml_node growth = AddNameValueTable(section, "Growth curve settings");
    int warnings = 0;
    std::vector<std::pair<std::string, int>> footnotes;
    // Each call raises the count, puts that number as a mark in the given cell and keeps the text
    // with the same number. Footnotes written after the table therefore match their marks 1, 2 and
    // so on.
    const auto warn = [&](pugi::xml_node cell, std::string text) {
        ++warnings;
        AddWarningMark(cell, warnings);
        footnotes.emplace_back(std::move(text), warnings);
    };
    if (!y2025)
        AddNameValueRow(growth, "Distance Measure Method",
                        group.GetSmallCatchment() != 0 ? "Small catchment" : "Standard");
    const float limit = group.GetUrbextLimit();
    AddNameValueRow(growth, "Pooling group URBEXT Threshold", Fixed(limit, 3));
    AddNameValueRow(growth, "Deurbanise Pooling Group L-moments", YesNo(group.GetDeurbaniseGroupLMoments()));
    if (page.hasData)
    {
        // A site that is not a member gives the growth curve nothing, whatever
        // the group's option says (the XML report keeps the options).
        const bool outOfGroup = group.IsSiteOutOfGroup();
        // The notes decide which warnings appear. They are still computed for a site outside the
        // group, even though its two rows then show kHtmlSiteNotMember instead of yes or no.
        const ReportValues::AtSiteCurveNotes notes =
            ReportValues::MakeAtSiteCurveNotes(group, page.hasData, page.suitableForPooling, page.recordLength);
        pugi::xml_node use = AddNameValueRow(growth, "Use at-site data",
                                             outOfGroup ? std::string(kHtmlSiteNotMember) : YesNo(notes.atSiteCurve));
        if (notes.notSuitableForPooling)
            warn(use, LoadStringTableText(StringId::kNoticeNotSuitableForPooling));
        if (notes.shortRecord)
            warn(use, FormatStringTableText(StringId::kNoticeShortRecord, {page.recordLength}));
        pugi::xml_node deurbanise = AddNameValueRow(
            growth, "Deurbanise at-site L-moments",
            outOfGroup ? std::string(kHtmlSiteNotMember) : YesNo(group.GetDeurbaniseSiteLMoments()));
        if (notes.deurbanisationDiffers)
            warn(deurbanise, LoadStringTableText(StringId::kNoticeDeurbaniseInconsistent));
    }
    // The growth-curve footnotes go into the section after that table, before the QMED table is
    // started.
    for (const auto& [text, n] : footnotes)
        AddWarningFootnote(section, text, n);

    // QMED, counted afresh.
    pugi::xml_node qmed = AddNameValueTable(section, "QMED settings");
    // The count and the list are reset, so the QMED table's marks number from 1 again.
    warnings = 0;
    footnotes.clear();
    pugi::xml_node use = AddNameValueRow(qmed, "Use at-site data", YesNo(group.GetUseAtSiteQMED()));
    // A warning is added only when the site has data, at-site QMED is in use and the site is not
    // suitable for QMED.
    if (page.hasData && group.GetUseAtSiteQMED() && !page.suitableForQmed)
        warn(use, LoadStringTableText(StringId::kNoticeNotSuitableForQmed));
    AddNameValueRow(qmed, "Method", group.GetQMEDMethodName());
    for (const auto& [text, n] : footnotes)
        AddWarningFootnote(section, text, n);
}
