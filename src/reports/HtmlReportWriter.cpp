// The HTML report: saving, the page's skeleton, the element operations and
// the table helpers of its sections.

#include "reports/HtmlReportWriter.h"

#include <exception>
#include <filesystem>
#include <new>
#include <utility>

#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/IHost.h"
#include "project/ProgramVersion.h"
#include "reports/HtmlReportPage.h"
#include "reports/ReportValues.h"
#include "series/AnnualMaxima.h"
#include "files/AtomicFile.h"
#include "series/BaseRecord.h"
#include "series/PeakOverThreshold.h"
#include "files/TextStream.h"
#include "text/XmlMemory.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"
#include "stations/Suitability.h"

namespace
{

// The box's text when no reason is known; its one placeholder takes the path.
constexpr char kHtmlSaveFailedMessage[] = "Unable to save report file {}";
// The same with why the page could not be made.
constexpr char kHtmlSaveFailedReasonMessage[] = "Unable to save report file {}. {}";
// Each nesting level of the saved page is indented by one tab (GetReportText).
constexpr char kHtmlIndent[] = "\t";
// Indented, without a declaration (the page has its document type) and
// without the serialiser's escaping (project texts are escaped as placed).
constexpr unsigned kHtmlSaveFlags = pugi::format_indent | pugi::format_no_declaration | pugi::format_no_escapes;
// The title appears in three places: the head's title element, the screen form's h1 and the PDF
// header block.
constexpr char kHtmlTitle[] = "UK Design Flood Estimation";
// Shown under the title in the screen form's title block and in the PDF header block, never in the
// PDF form's own body.
constexpr char kHtmlSubtitle[] = "Summary of ESS/Pooled Estimation Analysis using the QOV Statistical Method";
// Its placeholder takes GetVersionString(), so a version string "x" gives "TARNEL x"; this text is
// the footer block's only content.
constexpr char kHtmlFooterFormat[] = "TARNEL {}";

}  // namespace

// --- Page -----------------------------------------------------------------------

pugi::xml_node CHtmlReportWriter::Page::NewSection(const char* heading)
{
    // The new section becomes the page's current section; the previous one stays in the body as it
    // was. A null heading gives a section with no h3.
    section = body.append_child("section");
    if (heading != nullptr)
        HtmlReport::AppendElementText(section, "h3", heading);
    return section;
}

// The page refers to the SVG name, not the PNG one. Without withCharts, AddImage appends nothing
// and the caller gets the parent back.
pugi::xml_node CHtmlReportWriter::Page::AddChart(pugi::xml_node parent, std::string_view name,
                                                 std::string_view alt) const
{
    return AddImage(parent, withCharts, GetPrintChartFileName(prefix, name), alt);
}

namespace HtmlReport
{

// Returns the tbody, not the table, so rows go below the optional heading. Since AddClass puts a
// class in front, a large table's class attribute reads "txt-lg name-value".
pugi::xml_node AddNameValueTable(pugi::xml_node parent, const char* heading, bool large)
{
    pugi::xml_node table = parent.append_child("table");
    CHtmlReportWriter::AddClass(table, "name-value");
    if (large)
        CHtmlReportWriter::AddClass(table, "txt-lg");
    if (heading != nullptr)
    {
        // One heading row whose single cell spans both the label and the value column.
        pugi::xml_node th = table.append_child("thead").append_child("tr").append_child("th");
        th.append_attribute("colspan").set_value("2");
        th.append_child(pugi::node_pcdata).set_value(heading);
    }
    return table.append_child("tbody");
}

// Two cells, label then value; the value's cell is returned so a caller can mark it
// (AddWarningMark) or add to it.
pugi::xml_node AddNameValueRow(pugi::xml_node tbody, std::string_view label, std::string_view value)
{
    pugi::xml_node row = tbody.append_child("tr");
    CHtmlReportWriter::AddCell(row, label);
    return CHtmlReportWriter::AddCell(row, value);
}

// The heading spans as many columns as are given, so three columns give colspan "3". The column
// headings are th cells in the first row of the tbody, not in the thead, and the tbody is returned
// with that row already in it.
pugi::xml_node AddDataTable(pugi::xml_node parent, std::string_view heading,
                            std::initializer_list<std::string_view> columns)
{
    pugi::xml_node table = parent.append_child("table");
    pugi::xml_node th = table.append_child("thead").append_child("tr").append_child("th");
    // The count is set as an unsigned number, so pugixml writes its decimal text.
    th.append_attribute("colspan").set_value(static_cast<unsigned>(columns.size()));
    // The heading is a string_view that need not end in a null character, so it is copied into a
    // std::string before pugixml gets it.
    th.append_child(pugi::node_pcdata).set_value(std::string(heading).c_str());
    pugi::xml_node tbody = table.append_child("tbody");
    pugi::xml_node row = tbody.append_child("tr");
    for (const std::string_view column : columns)
        CHtmlReportWriter::AddHeaderCell(row, column);
    return tbody;
}

// The footnote p goes after whatever the section already holds, so it is called after its table.
void AddFootnote(pugi::xml_node section, std::string_view text)
{
    pugi::xml_node p = AppendElementText(section, "p", text);
    CHtmlReportWriter::AddClass(p, "table-footnote");
}

}  // namespace HtmlReport

// --- Writer ---------------------------------------------------------------------

namespace
{
// The arrangement BuildReport runs for the PDF form; it is process-wide and replaced only through
// SetPdfLayout.
CHtmlReportWriter::PdfLayout g_pdfLayout = &CHtmlReportWriter::ArrangeForPdfPages;
}  // namespace

// Returns the arrangement that was in place, so a caller that swapped one in can restore the old
// one by passing it back.
CHtmlReportWriter::PdfLayout CHtmlReportWriter::SetPdfLayout(PdfLayout layout)
{
    return std::exchange(g_pdfLayout, layout);
}

// Only the map pointer is stored. m_failureReason starts null, so Save shows boxes until
// SetFailureReason gives it a place.
CHtmlReportWriter::CHtmlReportWriter(CWndUKCoastline* map) : m_map(map) {}

CHtmlReportWriter::~CHtmlReportWriter() = default;

// Without an open project the result is false, with no box and m_failureReason left untouched.
// Every other failure goes through the one exit below, which either fills the caller's reason or
// shows the box.
bool CHtmlReportWriter::Save(CPoolingGroup& group, const CExtString& path, bool withCharts, bool forPdf)
{
    const CDocTarnelQOV* document = GetProjectDocument();
    if (document == nullptr)
        return false;
    // Whatever stops the page being made (memory running out in the tree,
    // its PDF arrangement or the chart images) fails the save as a file
    // that cannot be written does, with the reason.
    std::string reason;
    try
    {
        // The same prefix goes to BuildReport and to the host's chart writer, so the names the
        // page refers to are the names of the images written.
        const CExtString prefix;
        // The images go into the folder of the report's path; a bare file name such as
        // "report.html" has an empty parent path.
        const CExtString folder =
            std::filesystem::path(static_cast<const std::string&>(path)).parent_path().string();
        // A page that lost a part to a refused allocation is not saved.
        const CXmlMemory::CCheck whole;
        pugi::xml_document page;
        // BuildReport leaves the page empty without a project, or when the PDF layout ran out of
        // memory; the latter is counted as a refusal, which the check below sees.
        BuildReport(page, group, withCharts, prefix, forPdf);
        if (!whole.IsWhole())
        {
            reason = kReportOutOfMemoryReason;
        }
        else
        {
            // The page is whole and its text made before any image is
            // written: a report that fails on the way leaves an earlier
            // report's images as they were. The images' result is not the
            // page's.
            const std::string text = GetReportText(page);
            // Without a host no images are written, and the page is still saved.
            if (withCharts)
                if (CIHost* host = document->GetHost())
                    host->WriteReportCharts(group, folder, prefix);
            // Why the file could not be written goes to a caller that tells
            // it; the writer's own box names the file only.
            std::string writeError;
            // WriteFileAtomically fills writeError on failure; on success Save returns at once and
            // skips the reporting below.
            if (WriteFileAtomically(path, text, &writeError))
                return true;
            // Without a caller's place, writeError is dropped and reason stays empty, so the box
            // takes the short form that names only the path.
            if (m_failureReason != nullptr)
                reason = writeError;
        }
    }
    catch (const std::bad_alloc&)
    {
        // Running out of memory while building the page, making its text or writing the charts
        // gets the same fixed reason as a tree that lost a part.
        reason = kReportOutOfMemoryReason;
    }
    catch (const std::exception& error)
    {
        // Any other standard exception gives its what() text as the reason; exceptions not derived
        // from std::exception are not caught here.
        reason = error.what();
    }
    // With a caller's place, the reason is stored, possibly empty, and no box is shown.
    if (m_failureReason != nullptr)
    {
        *m_failureReason = reason;
        return false;
    }
    // Without a message service nothing is shown, and the result is still false.
    if (CIMessageService* messages = document->GetMessageService())
        messages->ShowMessage(reason.empty() ? fmt::format(kHtmlSaveFailedMessage, path)
                                             : fmt::format(kHtmlSaveFailedReasonMessage, path, reason),
                              CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
    return false;
}

std::string CHtmlReportWriter::GetReportText(const pugi::xml_document& page)
{
    CTextStream text;
    // Written as UTF-8 with the flags above, so texts go out exactly as they were placed in the
    // tree, without the serialiser's escaping.
    page.save(text, kHtmlIndent, kHtmlSaveFlags, pugi::encoding_utf8);
    return text.TakeText();
}

// Unlike Save, this gives no box and no reason. Any std::exception from making the text,
// std::bad_alloc among them, gives false before the file is touched.
bool CHtmlReportWriter::WriteReportFile(const pugi::xml_document& page, const CExtString& path)
{
    try
    {
        return WriteFileAtomically(path, GetReportText(page));
    }
    catch (const std::exception&)
    {
        // The page's text could not be made whole: the old file stays.
        return false;
    }
}

// The page is built in a separate document and copied into out only when finished, so an early
// return leaves out empty rather than half built.
void CHtmlReportWriter::BuildReport(pugi::xml_document& out, CPoolingGroup& group, bool withCharts,
                                    const CExtString& prefix, bool forPdf)
{
    // Cleared first, so that every return below leaves out as an empty document.
    out.reset();
    const CDocTarnelQOV* document = GetProjectDocument();
    if (document == nullptr)
        return;

    pugi::xml_document built;
    // Written as the page's first node; with format_no_declaration, no XML declaration comes
    // before it.
    built.append_child(pugi::node_doctype).set_value("HTML");
    pugi::xml_node html = built.append_child("html");
    html.append_attribute("lang").set_value("en");
    pugi::xml_node head = html.append_child("head");
    head.append_child("meta").append_attribute("charset").set_value("utf-8");
    HtmlReport::AppendElementText(head, "title", kHtmlTitle);
    pugi::xml_node style = head.append_child("style");
    style.append_attribute("type").set_value("text/css");
    style.append_attribute("media").set_value("screen,print");
    // The form's own sheet comes first and the base sheet after it, joined into the one text of
    // the single style element.
    style.append_child(pugi::node_pcdata)
        .set_value((forPdf ? GetPdfStyleSheet() : GetScreenStyleSheet()).append(GetBaseStyleSheet()).c_str());
    pugi::xml_node body = html.append_child("body");
    // The PDF form leaves out the title block, because its header page (AppendPdfHeader) shows the
    // title and subtitle.
    if (!forPdf)
    {
        HtmlReport::AppendElementText(body, "h1", kHtmlTitle);
        HtmlReport::AppendElementText(body, "h2", kHtmlSubtitle);
    }

    Page page(*document, group);
    page.site = document->GetReportSite(group);
    page.method2025 = document->IsMethodYear2025();
    page.useRejected = document->GetUseRejectedPeriods();
    page.withCharts = withCharts;
    page.prefix = prefix;
    page.body = body;
    // With no site of interest, the flags and counts below keep the values Page starts with.
    if (CStation* site = page.site)
    {
        const CSuitability* suitability = site->GetSuitability();
        // A site without suitability data counts as suitable for neither pooling nor QMED.
        page.suitableForPooling = suitability != nullptr && suitability->IsSuitableForPooling();
        page.suitableForQmed = suitability != nullptr && suitability->IsSuitableForQmed();
        page.recordLength = site->GetRecordLength(page.useRejected);
        page.hasData = !site->IsUngauged();
        const CAnnualMaxima& am = *site->GetAnnualMaxima();
        const CPeakOverThreshold& pot = *site->GetPeakOverThreshold();
        // The counts follow the project's setting on rejected periods; hasAM needs at least one
        // annual maximum.
        page.amYears = am.GetValueCount(CBaseRecord::kCountAll, page.useRejected, 0);
        page.hasAM = page.amYears >= 1;
        page.hasPOT = pot.GetValueCount(CBaseRecord::kCountAll, page.useRejected, 0) >= 1;
        // POT years are counted only when there is a POT value, with years starting at the annual
        // maxima's start month; otherwise potYears keeps its starting value.
        if (page.hasPOT)
            page.potYears = pot.GetYearCount(am.GetStartMonth(), page.useRejected);
    }

    // Each writer appends to the body, so this order is the order of the sections on the page.
    WriteSummary(page);
    WriteSiteDetails(page);
    WriteSiteData(page);
    WriteSiteCharts(page);
    WriteAnalysisSettings(page);
    WriteGrowthCurveData(page);
    WritePooledGrowthCurves(page);
    WriteQmedResults(page);
    WriteFloodFrequencyCurves(page);
    // The appendix holds the chart images, so it is left out when charts are not written.
    if (withCharts)
        WriteAppendix(page);
    if (forPdf)
    {
        try
        {
            // Runs after every section is in place, because the arrangement works on the whole
            // body. Exceptions other than std::bad_alloc leave BuildReport and reach Save's
            // handlers.
            g_pdfLayout(body);
        }
        catch (const std::bad_alloc&)
        {
            // The layout's queries throw where the nodes do not: the page
            // is not whole either way, and is left empty.
            CXmlMemory::NoteRefusal();
            // out was reset at the start, so it stays empty.
            return;
        }
    }
    // Resetting with a document copies built's nodes into out.
    out.reset(built);
}

pugi::xml_node CHtmlReportWriter::AppendPdfHeader(pugi::xml_node body)
{
    // The same title and subtitle as the screen form's title block, here inside a div with the
    // class "header".
    pugi::xml_node header = body.append_child("div");
    header.append_attribute("class").set_value("header");
    HtmlReport::AppendElementText(header, "h1", kHtmlTitle);
    HtmlReport::AppendElementText(header, "h2", kHtmlSubtitle);
    return header;
}

pugi::xml_node CHtmlReportWriter::AppendPdfFooter(pugi::xml_node body)
{
    pugi::xml_node footer = body.append_child("div");
    footer.append_attribute("class").set_value("footer");
    footer.append_child(pugi::node_pcdata).set_value(fmt::format(kHtmlFooterFormat, GetVersionString()).c_str());
    return footer;
}

// --- Element operations -------------------------------------------------------------

void CHtmlReportWriter::AddClass(pugi::xml_node node, std::string_view cls)
{
    // An empty node gets nothing, so chained calls on a failed append pass through.
    if (!node)
        return;
    const std::string value(cls);
    // The new class goes in front, and duplicates are not checked: adding "c" to "a b" gives "c a
    // b", and adding it again gives "c c a b".
    if (pugi::xml_attribute attribute = node.attribute("class"))
        attribute.set_value((value + " " + attribute.as_string("")).c_str());
    else
        node.append_attribute("class").set_value(value.c_str());
}

// Every occurrence is removed, not only the first. An empty node has no attribute and gives false.
bool CHtmlReportWriter::RemoveClass(pugi::xml_node node, std::string_view cls)
{
    pugi::xml_attribute attribute = node.attribute("class");
    if (!attribute)
        return false;
    std::string kept;
    bool found = false;
    // The view over the attribute's value is read to its end before the attribute is changed
    // below.
    std::string_view classes = attribute.value();
    // Splits on single spaces and drops the empty pieces left by repeated or edge spaces: removing
    // "a" from " a  b a" leaves "b" and returns true.
    while (!classes.empty())
    {
        const std::size_t space = classes.find(' ');
        const std::string_view one = classes.substr(0, space);
        if (one == cls)
            found = true;
        else if (!one.empty())
            kept += (kept.empty() ? "" : " ") + std::string(one);
        classes = space == std::string_view::npos ? std::string_view() : classes.substr(space + 1);
    }
    // An attribute left with no class is removed rather than kept empty.
    if (kept.empty())
        node.remove_attribute(attribute);
    else
        attribute.set_value(kept.c_str());
    return found;
}

pugi::xml_node CHtmlReportWriter::AddCell(pugi::xml_node row, std::string_view text, bool strong)
{
    pugi::xml_node cell = row.append_child("td");
    // The text goes into the strong element, and that element is returned, so further appends land
    // inside the bold text.
    if (strong)
        cell = cell.append_child("strong");
    cell.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    return cell;
}

pugi::xml_node CHtmlReportWriter::AddHeaderCell(pugi::xml_node row, std::string_view text)
{
    return HtmlReport::AppendElementText(row, "th", text);
}

// Height and width are written only when positive; zero or a negative value leaves that attribute
// out.
pugi::xml_node CHtmlReportWriter::AddImage(pugi::xml_node parent, bool show, std::string_view src, std::string_view alt,
                                           int height, int width)
{
    // When not shown, nothing is appended and the parent is returned, so a caller's later appends
    // go to the parent.
    if (!show)
        return parent;
    pugi::xml_node image = parent.append_child("img");
    image.append_attribute("src").set_value(std::string(src).c_str());
    image.append_attribute("alt").set_value(std::string(alt).c_str());
    if (height > 0)
        image.append_attribute("height").set_value(height);
    if (width > 0)
        image.append_attribute("width").set_value(width);
    AddClass(image, "mb-2");
    return image;
}

pugi::xml_node CHtmlReportWriter::SetPageBreakBefore(pugi::xml_node node)
{
    AddClass(node, kPageBreakBeforeClass);
    return node;
}

pugi::xml_node CHtmlReportWriter::SetPageBreakAfter(pugi::xml_node node)
{
    AddClass(node, "br-after");
    return node;
}

pugi::xml_node CHtmlReportWriter::AddWarningMark(pugi::xml_node cell, int n)
{
    // A space separates the mark from the cell's text. An n of zero or below still appends the
    // space and an empty span; n = 2 gives " **".
    cell.append_child(pugi::node_pcdata).set_value(" ");
    pugi::xml_node span =
        HtmlReport::AppendElementText(cell, "span", std::string(static_cast<std::size_t>(std::max(n, 0)), '*'));
    AddClass(span, "warning");
    return cell;
}

pugi::xml_node CHtmlReportWriter::AddWarningFootnote(pugi::xml_node section, std::string_view text, int n)
{
    pugi::xml_node p = section.append_child("p");
    AddClass(p, "table-footnote");
    AddClass(p, "warning");
    // Three text nodes: the asterisks, a space and the text. So n = 1 with "estimate" gives "*
    // estimate", and a negative n gives no asterisks.
    p.append_child(pugi::node_pcdata).set_value(std::string(static_cast<std::size_t>(std::max(n, 0)), '*').c_str());
    p.append_child(pugi::node_pcdata).set_value(" ");
    p.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    return section;
}

// The folder is accepted but not used: prefix "a" and name "b" give "ab.png" whatever the folder.
CExtString CHtmlReportWriter::GetChartFileName(const CExtString&, const CExtString& prefix, std::string_view name)
{
    return fmt::format("{}{}.png", prefix, name);
}

// The same name as GetChartFileName with ".svg", so prefix "a" and name "b" give "ab.svg".
CExtString CHtmlReportWriter::GetPrintChartFileName(const CExtString& prefix, std::string_view name)
{
    return fmt::format("{}{}.svg", prefix, name);
}
