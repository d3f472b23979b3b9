#pragma once

// The HTML design-flood report of one pooling group: a summary, the site of
// interest with its descriptors and data, the analysis settings with their
// warnings, the group's member tables, the pooled L-moments, fitted
// distributions, goodness of fit and heterogeneity, the growth curves, the
// QMED estimate with its donors, the flood frequency curves and, with
// charts, an appendix of chart images.
//
// The page is built as a DOM in memory and saved without the serialiser's
// own escaping: every text that comes from the project goes through
// EscapeXmlText, the page's own texts are written as they stand (with their
// character references). A number that is not finite is written as an empty
// cell. Two forms: the screen form with its own title block, and the PDF form
// (its own style sheet, no title block: the PDF's header page carries it).
// With charts, the host is asked to write the chart images beside the page
// and the page refers to them by file name (GetPrintChartFileName).
//
// The writer reads the open project (GetProjectDocument) and the group.
// Writing a report leaves the group's urban-adjustment flag and modified
// state as they were.

#include <cstddef>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "text/ExtString.h"
#include "series/Object.h"

class CDocTarnelQOV;
class CGoodnessOfFitResult;
class CHeterogeneityResult;
class CPoolingGroup;
class CStation;
class CWndUKCoastline;

class CHtmlReportWriter : public CObject
{
public:
    // The map is kept for the report command; the writer neither reads nor
    // owns it.
    explicit CHtmlReportWriter(CWndUKCoastline* map);
    ~CHtmlReportWriter() override;

    // Builds the page of the group and writes it to the path (a temporary
    // file in the target folder renamed over the target), indented by tabs,
    // UTF-8, without an XML declaration. With charts the host writes the
    // chart images into the path's folder first. On failure "Unable to save
    // report file <path>" is shown (OK, warning icon), the old file is left
    // as it was and the result is false; when the page could not be made
    // (an exception of any of its work, or a tree that lost a part to a
    // refused allocation: CXmlMemory) the box adds ". " and the reason
    // ("There was not enough memory to make the report." when memory ran
    // out). False without an open project.
    bool Save(CPoolingGroup& group, const CExtString& path, bool withCharts, bool forPdf);
    // For a caller that tells the failure itself (the report command, which
    // names the file the user chose): with a place given, Save and the PDF
    // pages show no box and leave their reason there (empty when none is
    // known). Null, the default: they show their boxes.
    void SetFailureReason(std::string* reason) { m_failureReason = reason; }
    // The whole page into out; an empty document without an open project.
    // Chart file names are the prefix and the chart's name. A page whose
    // PDF layout runs out of memory is left empty and counted as not whole
    // (CXmlMemory::NoteRefusal).
    void BuildReport(pugi::xml_document& out, CPoolingGroup& group, bool withCharts, const CExtString& prefix,
                     bool forPdf);
    // A page's text as Save writes it. Throws std::bad_alloc when the text
    // cannot be made whole (CTextStream).
    static std::string GetReportText(const pugi::xml_document& page);
    // The page's text written to the path (a temporary file in the target
    // folder renamed over the target); false, the old file left as it was,
    // when the text cannot be made whole or the file cannot be written.
    static bool WriteReportFile(const pugi::xml_document& page, const CExtString& path);

    // --- The PDF's header and footer pages: each a small page with the PDF
    // style sheet and one block, "header" (the report's title and subtitle)
    // or "footer" (the program and its version), saved like the report
    // (atomically, tab-indented, without a declaration). On failure
    // "Unable to save report header file <path>" is shown (OK, no icon) and
    // the result is false, also for a page not built whole.
    bool WriteHeaderPage(const CExtString& path);
    bool WriteFooterPage(const CExtString& path);
    // The header and footer blocks, appended to the body; the block.
    static pugi::xml_node AppendPdfHeader(pugi::xml_node body);
    static pugi::xml_node AppendPdfFooter(pugi::xml_node body);

    // --- The PDF form arranged for the converter's pages: the column
    // headings of every table in its head, a table of the page's width
    // taller than a page (A4 landscape within its margins, of which the
    // estimates fill 95 %) cut into as few tables of about equal height as
    // each fit one, each on a page of its own (the first with the headings
    // before it) under a copy of the head and the last with the table's
    // foot (a row's height is its tallest cell's: the cell's text wrapped
    // at its column's width in the page's font, the columns as wide as the
    // converter's automatic table layout makes them), and each heading of a
    // section in one block (class kPdfKeepClass) with the element that
    // follows it (the page break before the element before the headings).
    static constexpr char kPdfKeepClass[] = "pdf-keep";
    // A cell with a word of more than kPdfLongWord characters, or with the
    // nowrap attribute (on the cell or its bold element) and more than
    // kPdfLongLine characters, gets the class kPdfLongTextClass: its lines
    // break where the page needs it, within a word where they must. 40
    // characters of the PDF's font take about a fifth of the page's width.
    static constexpr std::size_t kPdfLongWord = 40;
    static constexpr std::size_t kPdfLongLine = 60;
    static constexpr char kPdfLongTextClass[] = "long-text";
    static void ArrangeForPdfPages(pugi::xml_node body);
    // The arrangement BuildReport runs for the PDF form: ArrangeForPdfPages,
    // unless a test put another in to bring about a failure there. Returns
    // the one it replaces.
    using PdfLayout = void (*)(pugi::xml_node body);
    static PdfLayout SetPdfLayout(PdfLayout layout);

    // --- Element operations. Each passes an empty node on without failing.
    // Puts the class first in the node's class attribute.
    static void AddClass(pugi::xml_node node, std::string_view cls);
    // Takes the class out of the node's class attribute (the attribute goes
    // when nothing is left); whether it was there.
    static bool RemoveClass(pugi::xml_node node, std::string_view cls);
    // A td with the text (in a strong element when bold); the innermost
    // element.
    static pugi::xml_node AddCell(pugi::xml_node row, std::string_view text, bool strong = false);
    static pugi::xml_node AddHeaderCell(pugi::xml_node row, std::string_view text);
    // An img with src, alt, the size when given and the class "mb-2"; the
    // image, or the parent when not shown (nothing appended).
    static pugi::xml_node AddImage(pugi::xml_node parent, bool show, std::string_view src, std::string_view alt,
                                   int height = 0, int width = 0);
    // The class of an element that starts a page; SetPageBreakBefore adds it
    // and returns the node.
    static constexpr char kPageBreakBeforeClass[] = "br-before";
    static pugi::xml_node SetPageBreakBefore(pugi::xml_node node);
    static pugi::xml_node SetPageBreakAfter(pugi::xml_node node);
    // " " and a warning span of n asterisks appended to the cell; the cell.
    static pugi::xml_node AddWarningMark(pugi::xml_node cell, int n);
    // A warning footnote paragraph (n asterisks, " ", the text) appended to
    // the section; the section.
    static pugi::xml_node AddWarningFootnote(pugi::xml_node section, std::string_view text, int n);
    // The prefix and the chart's name with ".png"; the folder is not part of
    // it. The name of a chart's PNG image.
    static CExtString GetChartFileName(const CExtString& folder, const CExtString& prefix, std::string_view name);
    // The prefix and the chart's name with ".svg": the name by which a page
    // with charts refers to its images. Pages with charts are the PDF
    // report's, and the PDF converter keeps SVG images as vector graphics
    // where it would turn PNG images into JPEG pictures.
    static CExtString GetPrintChartFileName(const CExtString& prefix, std::string_view name);

    // --- Style sheets: the screen form's sizes, the PDF form's sizes and the
    // base sheet that follows either.
    static CExtString GetScreenStyleSheet();
    static CExtString GetBaseStyleSheet();
    static CExtString GetPdfStyleSheet();

    // --- Rows of the donor tables, each one tr appended to the tbody. A
    // station whose number is the site of interest's counts as the site.
    void AddDonorQmedRow(pugi::xml_node tbody, CPoolingGroup& group, CStation& station, bool useDeurbanised);
    void AddDonorSuitabilityRow(pugi::xml_node tbody, CPoolingGroup& group, CStation& station);
    void AddDonorDescriptorRow(pugi::xml_node tbody, CPoolingGroup& group, CStation& station);
    void AddCandidateDonorRow(pugi::xml_node tbody, CPoolingGroup& group, CStation& station, bool useDeurbanised);

    // --- Parts of the pooled section that depend on one result each,
    // appended to the section with their footnotes.
    // The Z values of GL, GEV, P3, GP and KAP3 and, in 2025, "GL NFY" from
    // the non-flood-years result; "*" marks an acceptable fit.
    static void AddGoodnessOfFit(pugi::xml_node section, const CGoodnessOfFitResult& result,
                                 const CGoodnessOfFitResult& nonFloodYears, bool method2025);
    // H2 under the heading, and the verdict on it.
    static void AddHeterogeneity(pugi::xml_node section, const char* heading, const CHeterogeneityResult& result);

    struct Page;

private:
    void WriteSummary(Page& page);
    void WriteSiteDetails(Page& page);
    void WriteSiteData(Page& page);
    void WriteSiteCharts(Page& page);
    void WriteAnalysisSettings(Page& page);
    void WriteGrowthCurveData(Page& page);
    void WritePooledGrowthCurves(Page& page);
    void WriteQmedResults(Page& page);
    void WriteFloodFrequencyCurves(Page& page);
    void WriteAppendix(Page& page);

    CWndUKCoastline* m_map = nullptr;
    std::string* m_failureReason = nullptr;
};
