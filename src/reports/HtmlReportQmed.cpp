// The HTML report's QMED section with its donor tables, and the appendix of
// chart images.

#include "reports/HtmlReportWriter.h"

#include <array>

#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "project/DocTarnelQOV.h"
#include "reports/HtmlReportPage.h"
#include "reports/ReportValues.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/GridReference.h"
#include "stations/Station.h"
#include "stations/URBEXTValues.h"

namespace
{
using namespace HtmlReport;

// The descriptor charts of the appendix, by method year.
constexpr std::array<const char*, 7> kHtmlDescriptorCharts2025 = {
    "Area", "BFIHOST19SCALED", "FARL2015", "PROPWET", "URBEXT2015", "SAAR9120", "FPEXT"};
// The 2008 list holds the same seven charts in the same order as the 2025 list, under the older
// descriptor names. WriteAppendix picks one list by page.method2025. Each entry is used twice: as
// the caption, and as the last part of the chart name passed to AddChart, for example
// "pooling_group_cd_FARL".
constexpr std::array<const char*, 7> kHtmlDescriptorCharts2008 = {"Area",   "BFIHOST19", "FARL", "PROPWET",
                                                                  "URBEXT", "SAAR",      "FPEXT"};

// The six QMED cells of a donor or candidate: the flag, the observed and
// de-urbanised observed QMED (the one in use in bold), the descriptor QMED
// urban and rural, and the ratio of the one in use to the rural descriptor
// QMED (empty when that is not above 0).
void AddQmedCells(pugi::xml_node row, const CDocTarnelQOV& document, CStation& station, bool useDeurbanised)
{
    // One calculator is built per station from the document's rejected-period setting and method
    // year, so every donor and candidate row follows the same settings as the rest of the report.
    CQMEDCalc calc(&station, document.GetUseRejectedPeriods() != 0, document.GetMethodYear());
    const double observed = calc.GetObservedQMED(0);
    const double deurbanised = calc.GetDeurbanisedObservedQMED();
    // Urbanised whatever the station's URBEXT, as the QMED sheet's column
    // of the same name.
    const double urban = calc.GetCDsQMEDUrban();
    const double rural = calc.GetCDsQMED();
    // These six cells follow the table headers in order. "Donor stations" has them after Distance,
    // and "Unused Donor stations" has them after URBEXT. The callers blank the report site with
    // AddEmptyCells(row, 6), so that count has to stay equal to the number of cells added here.
    CHtmlReportWriter::AddCell(row, YesNo(useDeurbanised));
    // The third argument bolds exactly one of the two observed cells: the plain observed QMED when
    // useDeurbanised is false, and the de-urbanised one when it is true.
    CHtmlReportWriter::AddCell(row, FlowText(observed, 3), !useDeurbanised);
    CHtmlReportWriter::AddCell(row, FlowText(deurbanised, 3), useDeurbanised);
    CHtmlReportWriter::AddCell(row, FlowText(urban, 3));
    CHtmlReportWriter::AddCell(row, FlowText(rural, 3));
    const double used = useDeurbanised ? deurbanised : observed;
    // The ratio is shown only when the rural descriptor QMED is positive and the QMED in use is
    // not negative. For example, used 12.6 and rural 9.0 give 12.6 / 9.0 = 1.4, formatted to three
    // decimals. In any other case an empty cell keeps the row as wide as the header.
    CHtmlReportWriter::AddCell(row, rural > 0.0 && used >= 0.0 ? Fixed(used / rural, 3) : std::string());
}

// Pads a row with blank cells so that it stays as wide as its table header; a count of zero or
// less adds nothing.
void AddEmptyCells(pugi::xml_node row, int count)
{
    for (int i = 0; i < count; ++i)
        CHtmlReportWriter::AddCell(row, "");
}

// The report site's own row has an empty distance cell; any other station shows its distance to
// two decimals.
std::string DonorDistanceText(bool isSite, const CStation& station)
{
    return isSite ? std::string() : Fixed(station.GetDistance(), 2);
}

}  // namespace

// Builds one row of the "Donor stations" table. When IsReportSite recognises the station as the
// report site, the six QMED cells are blanked rather than computed, so the row still has the eight
// cells of the header.
void CHtmlReportWriter::AddDonorQmedRow(pugi::xml_node tbody, CPoolingGroup& group, CStation& station,
                                        bool useDeurbanised)
{
    const CDocTarnelQOV* document = GetProjectDocument();
    // Without a project document no row is appended at all, so the table gets fewer rows rather
    // than a half-filled one.
    if (document == nullptr)
        return;
    const bool isSite = document->IsReportSite(group, station);
    pugi::xml_node row = tbody.append_child("tr");
    AddCell(row, EscapeXmlText(FormatStationLabelUnmarked(&station)));
    AddCell(row, DonorDistanceText(isSite, station));
    if (isSite)
        AddEmptyCells(row, 6);
    else
        AddQmedCells(row, *document, station, useDeurbanised);
}

// Builds one row of the "Donor suitability" table. The header has seven columns between Station
// and Comments, and AddSuitabilityCells fills them. The comment is looked up in the group by the
// station's number and escaped before it goes into the markup.
void CHtmlReportWriter::AddDonorSuitabilityRow(pugi::xml_node tbody, CPoolingGroup& group, CStation& station)
{
    const CDocTarnelQOV* document = GetProjectDocument();
    if (document == nullptr)
        return;
    pugi::xml_node row = tbody.append_child("tr");
    AddStationNameCell(row, station);
    AddSuitabilityCells(row, *document, station);
    AddCell(row, EscapeXmlText(group.GetDonorComment(station.GetNumber())));
}

// Builds one row of the "Donor catchment descriptors" table: the station name, then eight cells in
// the header's order. The method year picks the same descriptor that the header names, for example
// SAAR9120 rather than SAAR when y2025 is true.
void CHtmlReportWriter::AddDonorDescriptorRow(pugi::xml_node tbody, CPoolingGroup&, CStation& station)
{
    const CDocTarnelQOV* document = GetProjectDocument();
    if (document == nullptr)
        return;
    const bool y2025 = document->IsMethodYear2025();
    pugi::xml_node row = tbody.append_child("tr");
    AddStationNameCell(row, station);
    const CCatchmentDescriptors* d = station.GetDescriptors();
    // A station without descriptors still gets a full-width row: its name, then eight blanks.
    if (d == nullptr)
    {
        AddEmptyCells(row, 8);
        return;
    }
    CGridReference centroid;
    CStation::GetCentroid(d, centroid);
    AddCell(row, Fixed(d->GetArea(), 3));
    // The int cast truncates the centroid to whole units, so an easting of 412345.8 shows as
    // 412345.
    AddCell(row, fmt::format("{}", static_cast<int>(centroid.GetEasting())));
    AddCell(row, fmt::format("{}", static_cast<int>(centroid.GetNorthing())));
    // SAAR is formatted as its own type here, with no cast. The unused-donor table casts it to
    // unsigned first.
    AddCell(row, fmt::format("{}", y2025 ? d->GetSAAR9120() : d->GetSAAR()));
    AddCell(row, Fixed(d->GetFPEXT(), 3));
    AddCell(row, Fixed(y2025 ? d->GetFARL2015() : d->GetFARL(), 3));
    AddCell(row, FormatURBEXT(d->GetURBEXT(y2025 ? kHtmlURBEXTYear2015 : kHtmlURBEXTYear2000)));
    AddCell(row, Fixed(y2025 ? d->GetBFIHOST19Scaled() : d->GetBFIHOST19(), 3));
}

// Builds one row of the "Unused Donor stations" table. Each part adds a fixed count whether or not
// its data exist: 3 identity cells, 6 QMED cells, 6 descriptor cells and 2 record cells. That
// makes 17 cells, the header's count. The descriptor order here (centroid, area, SAAR, BFIHOST,
// FARL) follows this table's header, not the descriptor table's.
void CHtmlReportWriter::AddCandidateDonorRow(pugi::xml_node tbody, CPoolingGroup& group, CStation& station,
                                             bool useDeurbanised)
{
    const CDocTarnelQOV* document = GetProjectDocument();
    if (document == nullptr)
        return;
    const bool y2025 = document->IsMethodYear2025();
    const bool isSite = document->IsReportSite(group, station);
    const CCatchmentDescriptors* d = station.GetDescriptors();
    pugi::xml_node row = tbody.append_child("tr");
    AddCell(row, EscapeXmlText(FormatStationLabelUnmarked(&station)));
    AddCell(row, DonorDistanceText(isSite, station));
    // The URBEXT cell is always added, and left empty without descriptors. FormatURBEXT's result
    // is wrapped in std::string so that both branches of the conditional have the same type.
    AddCell(row,
            d != nullptr ? std::string(FormatURBEXT(d->GetURBEXT(y2025 ? kHtmlURBEXTYear2015 : kHtmlURBEXTYear2000))) : std::string());
    if (isSite)
        AddEmptyCells(row, 6);
    else
        AddQmedCells(row, *document, station, useDeurbanised);
    if (d != nullptr)
    {
        CGridReference centroid;
        CStation::GetCentroid(d, centroid);
        AddCell(row, fmt::format("{}", static_cast<int>(centroid.GetEasting())));
        AddCell(row, fmt::format("{}", static_cast<int>(centroid.GetNorthing())));
        AddCell(row, Fixed(d->GetArea(), 3));
        // SAAR is cast to unsigned before formatting, so it prints with no decimal part.
        AddCell(row, fmt::format("{}", static_cast<unsigned>(y2025 ? d->GetSAAR9120() : d->GetSAAR())));
        AddCell(row, Fixed(y2025 ? d->GetBFIHOST19Scaled() : d->GetBFIHOST19(), 3));
        AddCell(row, Fixed(y2025 ? d->GetFARL2015() : d->GetFARL(), 3));
    }
    else
    {
        AddEmptyCells(row, 6);
    }
    // The report site gets two blanks in place of record length and comment, which keeps the
    // 17-cell width.
    if (isSite)
    {
        AddEmptyCells(row, 2);
        return;
    }
    AddCell(row, fmt::format("{}", station.GetRecordLength(0)));
    AddCell(row, EscapeXmlText(group.GetDonorComment(station.GetNumber())));
}

// Writes the QMED section on a new page. First comes a settings table for the group's QMED method:
// channel dimension, flow variability or donor stations. Every method then gets the final QMED
// table. A method value outside these three writes only that final table.
void CHtmlReportWriter::WriteQmedResults(Page& page)
{
    CPoolingGroup& group = page.group;
    const bool y2025 = page.method2025;
    pugi::xml_node section = SetPageBreakBefore(page.NewSection("QMED data and results"));
    const int method = group.GetQMEDMethod();
    if (method == QMEDChannelDimension)
    {
        pugi::xml_node tbody = AddNameValueTable(section, "Channel dimension", false);
        AddNameValueRow(tbody, "Bank channel width", FixedWith(group.GetChannelWidth(), 2, "", " m"));
    }
    else if (method == QMEDFlowVariability)
    {
        pugi::xml_node tbody = AddNameValueTable(section, "Flow variability", false);
        AddNameValueRow(tbody, "Q5 Flow", FlowText(group.GetQ5(), 3, " m&sup3;/s"));
        AddNameValueRow(tbody, "Q10 Flow", FlowText(group.GetQ10(), 3, " m&sup3;/s"));
        AddNameValueRow(tbody, "Base Flow Index", Fixed(group.GetBFI(), 3));
    }
    else if (method == QMEDDonorStations)
    {
        // The donors as the group's QMED was computed from them; the donor
        // group is not rebuilt for the report.
        const CDonorGroup* donorGroup = group.GetCurrentDonorGroup();
        // Without a current donor group the list is empty. The criteria table then reports zero
        // donors, and the donor tables are written with headers only.
        const CDonorStationList donors = donorGroup != nullptr ? donorGroup->GetDonorList() : CDonorStationList();

        pugi::xml_node criteria = AddNameValueTable(section, "Donor selection criteria", false);
        AddNameValueRow(criteria, "Only sites suitable for QMED", YesNo(group.GetDonorQMEDSuitableOnly()));
        AddNameValueRow(criteria, y2025 ? "URBEXT2015" : "URBEXT2000",
                        FixedWith(group.GetDonorURBEXTMax(), 3, "&lt;", ""));
        // The factorial standard error stays 0.0 when the page has no site. Otherwise
        // CalcDonorQMED fills it from the same donor list. Its sameLocation and message outputs
        // are dropped; only the error reaches the report.
        double factorialStandardError = 0.0;
        if (page.site != nullptr)
        {
            bool sameLocation = false;
            CExtString message;
            const CQMEDCalc calc(page.site, page.useRejected != 0, page.document.GetMethodYear());
            calc.CalcDonorQMED(donors, factorialStandardError, sameLocation, message);
        }
        AddNameValueRow(criteria, "Donor adjusted FSE", FlowText(factorialStandardError, 3));
        AddNameValueRow(criteria, "No. of donors", fmt::format("{}", static_cast<unsigned>(donors.GetCount())));

        pugi::xml_node qmedRows = AddDataTable(section, "Donor stations",
                                               {"Station", "Distance", "Use QMED obs deurbanised", "QMED obs",
                                                "QMED deurbanised", "QMED CDs urban", "QMED CDs rural", "QMED ratio"});
        // Null donors and donors without a station are skipped in the same way in all three donor
        // tables, so the tables list the same stations in the same order.
        for (const std::shared_ptr<CDonorStation>& donor : donors)
            if (donor != nullptr && donor->GetStation() != nullptr)
                AddDonorQmedRow(qmedRows, group, *donor->GetStation(), donor->GetUseDeurbanised());

        pugi::xml_node suitabilityRows =
            AddDataTable(section, "Donor suitability",
                         {"Station", "Suitability for QMED", "Suitability for pooling", "Years", "Non-flood years",
                          "Percentage non-flood years", "Mann Kendall (MKZ)", "MKZ significance (%)", "Comments"});
        for (const std::shared_ptr<CDonorStation>& donor : donors)
            if (donor != nullptr && donor->GetStation() != nullptr)
                AddDonorSuitabilityRow(suitabilityRows, group, *donor->GetStation());

        pugi::xml_node descriptorRows =
            AddDataTable(section, "Donor catchment descriptors",
                         {"Station", "Area", "Centroid X", "Centroid Y", y2025 ? "SAAR9120" : "SAAR6190", "FPEXT",
                          y2025 ? "FARL2015" : "FARL", y2025 ? "URBEXT2015" : "URBEXT2000",
                          y2025 ? "BFIHOST19Scaled" : "BFIHOST19"});
        // The report site comes first in the descriptor table, ahead of the donors, so that its
        // descriptors can be compared with theirs.
        if (page.site != nullptr)
            AddDonorDescriptorRow(descriptorRows, group, *page.site);
        for (const std::shared_ptr<CDonorStation>& donor : donors)
            if (donor != nullptr && donor->GetStation() != nullptr)
                AddDonorDescriptorRow(descriptorRows, group, *donor->GetStation());

        // The unused stations are the current donor group's candidates that are not in the donor
        // list. Their table is written only if there is at least one.
        std::vector<CStation*> unused;
        if (donorGroup != nullptr)
            for (CStation* candidate : donorGroup->GetCandidateArray())
                if (candidate != nullptr && !donors.ContainsStation(candidate))
                    unused.push_back(candidate);
        if (!unused.empty())
        {
            pugi::xml_node unusedRows = AddDataTable(
                section, "Unused Donor stations",
                {"Station", "Distance", y2025 ? "URBEXT2015" : "URBEXT", "Use QMED obs deurbanised", "QMED obs",
                 "QMED deurbanised", "QMED CDs urban", "QMED CDs rural", "QMED ratio", "Centroid X", "Centroid Y",
                 "Area", y2025 ? "SAAR9120" : "SAAR6190", y2025 ? "BFIHOST19Scaled" : "BFIHOST19",
                 y2025 ? "FARL2015" : "FARL", "Years of data", "Comments"});
            for (CStation* candidate : unused)
                AddCandidateDonorRow(unusedRows, group, *candidate, true);
        }
    }

    // The final table follows every method. Rural shows the group's QMED. The second row shows
    // that QMED times the urban adjustment factor: for example, 10.0 times 1.15 gives 11.5. The
    // row is labelled Observed when at-site QMED is in use and Urban otherwise, and its value is
    // left empty when the QMED is negative.
    pugi::xml_node qmed = AddNameValueTable(section, "QMED", false);
    AddNameValueRow(qmed, "Rural", FlowText(group.GetQmed(), 3, " m&sup3;/s"));
    AddNameValueRow(qmed, group.GetUseAtSiteQMED() ? "Observed" : "Urban",
                    group.GetQmed() < 0.0
                        ? std::string()
                        : FlowText(group.GetQmed() * group.GetUrbanAdjustmentFactor(), 3, " m&sup3;/s"));
}

// Writes the appendix as separate sections. Page breaks follow the seasonality chart and the UK
// map. The two l-moment charts share one section. The growth curves and the descriptor charts each
// start a new page.
void CHtmlReportWriter::WriteAppendix(Page& page)
{
    pugi::xml_node section = page.NewSection("Appendix");
    AppendElementText(section, "h4", "Station record parameters");
    page.AddChart(section, "pooling_group_flood_seasonality", "Pooling group flood seasonality");
    SetPageBreakAfter(section);

    section = page.NewSection();
    page.AddChart(section, "pooling_group_ukmap", "UK map");
    SetPageBreakAfter(section);

    section = page.NewSection();
    page.AddChart(section, "pooling_group_l_moments_2D", "Pooling group l-moments 2D");
    page.AddChart(section, "pooling_group_l_moments_3D", "Pooling group l-moments 3D");

    section = SetPageBreakBefore(page.NewSection());
    AppendElementText(section, "h4", "Pooling group growth curves");
    page.AddChart(section, "pooling_group_site_growth_curves", "Pooling group site growth curves");

    section = SetPageBreakBefore(page.NewSection());
    AppendElementText(section, "h4", "Catchment descriptors");
    // Both arrays have the same type, so the conditional yields one of them by reference, with no
    // copy.
    const auto& names = page.method2025 ? kHtmlDescriptorCharts2025 : kHtmlDescriptorCharts2008;
    pugi::xml_node row;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // Each even index starts a new two-column table, so the seven charts fill four tables and
        // the last holds one chart.
        if (i % 2 == 0)
        {
            pugi::xml_node table = section.append_child("table");
            AddClass(table, "cd-charts");
            table.append_child("thead");
            row = table.append_child("tbody").append_child("tr");
        }
        pugi::xml_node cell = row.append_child("td");
        pugi::xml_node image = page.AddChart(cell, fmt::format("{}_{}", "pooling_group_cd", names[i]), names[i]);
        AddClass(image, "cd-chart");
    }
    // With an odd number of names, the last row gets a blank cell after its single chart, so it
    // has two cells like the rows above it.
    if (names.size() % 2 != 0)
        AddCell(row, "");
}
