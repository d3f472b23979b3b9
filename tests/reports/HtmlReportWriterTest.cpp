// The HTML report's element operations, escaping, style sheets, its two
// forms, the saved file, saving failures and a report without side effects.

#include "HtmlReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "project/ProgramVersion.h"
#include "project/TestFolders.h"
#include "files/TextStream.h"
#include "reports/ReportValues.h"

namespace
{
namespace fs = std::filesystem;
using html_test::HtmlReportTest;

// The attributes of an element as "name=value" in order.
std::vector<std::string> HtmlAttributes(const pugi::xml_node& node)
{
    std::vector<std::string> attributes;
    for (const pugi::xml_attribute attribute : node.attributes())
        attributes.push_back(fmt::format("{}={}", attribute.name(), attribute.value()));
    return attributes;
}

// The values of the text children of an element, in order.
std::vector<std::string> HtmlTextNodes(const pugi::xml_node& node)
{
    std::vector<std::string> texts;
    for (const pugi::xml_node child : node.children())
        if (child.type() == pugi::node_pcdata)
            texts.emplace_back(child.value());
    return texts;
}

TEST(HtmlReportElementTest, ElementOperations)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");

    // Classes: the new one stands first.
    pugi::xml_node table = root.append_child("table");
    CHtmlReportWriter::AddClass(table, "name-value");
    CHtmlReportWriter::AddClass(table, "txt-lg");
    EXPECT_EQ(HtmlAttributes(table), std::vector<std::string>{"class=txt-lg name-value"});
    pugi::xml_node section = root.append_child("section");
    CHtmlReportWriter::SetPageBreakBefore(section);
    EXPECT_EQ(CHtmlReportWriter::SetPageBreakAfter(section), section);
    EXPECT_EQ(HtmlAttributes(section), std::vector<std::string>{"class=br-after br-before"});

    // Cells: a bold cell's attribute lands on its strong element.
    pugi::xml_node row = root.append_child("tr");
    pugi::xml_node bold = CHtmlReportWriter::AddCell(row, "1.250", true);
    bold.append_attribute("nowrap").set_value("");
    EXPECT_EQ(std::string(bold.name()), "strong");
    EXPECT_EQ(std::string(bold.parent().name()), "td");
    EXPECT_TRUE(bold.attribute("nowrap"));
    EXPECT_FALSE(bold.parent().attribute("nowrap"));
    EXPECT_EQ(html_test::AllText(bold.parent()), "1.250");
    pugi::xml_node plain = CHtmlReportWriter::AddCell(row, "Yes");
    EXPECT_EQ(std::string(plain.name()), "td");
    EXPECT_EQ(std::string(CHtmlReportWriter::AddHeaderCell(row, "Station").name()), "th");

    // Images: src, alt, sizes when given, then the class; nothing when not
    // shown.
    const struct
    {
        bool show;
        int height;
        int width;
        std::vector<std::string> attributes;
    } images[] = {
        {true, 0, 0, {"src=growth_curve.png", "alt=Site growth curve", "class=mb-2"}},
        {true, 300, 0, {"src=growth_curve.png", "alt=Site growth curve", "height=300", "class=mb-2"}},
        {true, 300, 400, {"src=growth_curve.png", "alt=Site growth curve", "height=300", "width=400", "class=mb-2"}},
        {false, 0, 0, {}},
    };
    for (const auto& c : images)
    {
        pugi::xml_node parent = root.append_child("div");
        const pugi::xml_node image = CHtmlReportWriter::AddImage(
            parent, c.show, CHtmlReportWriter::GetChartFileName("/any/folder", "", "growth_curve"), "Site growth curve",
            c.height, c.width);
        if (!c.show)
        {
            EXPECT_EQ(image, parent);
            EXPECT_FALSE(parent.first_child());
            continue;
        }
        EXPECT_EQ(std::string(image.name()), "img");
        EXPECT_EQ(HtmlAttributes(image), c.attributes);
    }
    EXPECT_EQ(CHtmlReportWriter::GetChartFileName("/a", "run1_", "ffc"), "run1_ffc.png");
    EXPECT_EQ(CHtmlReportWriter::GetPrintChartFileName("run1_", "ffc"), "run1_ffc.svg");

    // Warning marks and footnotes.
    pugi::xml_node cell = CHtmlReportWriter::AddCell(row, "Yes");
    CHtmlReportWriter::AddWarningMark(cell, 1);
    EXPECT_EQ(CHtmlReportWriter::AddWarningMark(cell, 2), cell);
    EXPECT_EQ(html_test::AllText(cell), "Yes * **");
    EXPECT_EQ(std::string(cell.last_child().attribute("class").value()), "warning");
    EXPECT_EQ(CHtmlReportWriter::AddWarningFootnote(section, "Check it.", 3), section);
    const pugi::xml_node footnote = section.last_child();
    EXPECT_EQ(std::string(footnote.name()), "p");
    EXPECT_EQ(HtmlAttributes(footnote), std::vector<std::string>{"class=warning table-footnote"});
    EXPECT_EQ(HtmlTextNodes(footnote), (std::vector<std::string>{"***", " ", "Check it."}));

    // An empty node is passed on without failing.
    const pugi::xml_node empty;
    CHtmlReportWriter::AddClass(empty, "x");
    EXPECT_FALSE(CHtmlReportWriter::AddCell(empty, "x", true));
    EXPECT_FALSE(CHtmlReportWriter::AddHeaderCell(empty, "x"));
    EXPECT_FALSE(CHtmlReportWriter::AddImage(empty, true, "a.png", "a"));
    EXPECT_FALSE(CHtmlReportWriter::SetPageBreakBefore(empty));
    EXPECT_FALSE(CHtmlReportWriter::SetPageBreakAfter(empty));
    EXPECT_FALSE(CHtmlReportWriter::AddWarningMark(empty, 1));
    EXPECT_FALSE(CHtmlReportWriter::AddWarningFootnote(empty, "x", 1));
}

TEST(HtmlReportElementTest, EscapingIsOneFunctionForBothReports)
{
    const struct
    {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"Mill & <Weir>", "Mill &amp; &lt;Weir&gt;"},
        {"&amp;", "&amp;amp;"},
        {"\"Ford's\"", "&quot;Ford&apos;s&quot;"},
        {"Afon \xC5\xB5", "Afon \xC5\xB5"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(EscapeXmlText(c.text), c.escaped) << c.text;
        EXPECT_EQ(CXmlReportWriter::EscapeText(c.text), c.escaped) << c.text;
    }
}

// The rules of a style sheet: each selector list (selectors joined by ", ")
// with its declarations.
std::multimap<std::string, std::set<std::string>> HtmlCssRules(const std::string& sheet)
{
    const auto trim = [](std::string text) {
        const auto first = text.find_first_not_of(" \t\n");
        const auto last = text.find_last_not_of(" \t\n");
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    std::multimap<std::string, std::set<std::string>> rules;
    std::size_t at = 0;
    while (true)
    {
        const std::size_t open = sheet.find('{', at);
        if (open == std::string::npos)
            break;
        const std::size_t close = sheet.find('}', open);
        std::string selectors;
        std::stringstream selectorList(sheet.substr(at, open - at));
        for (std::string selector; std::getline(selectorList, selector, ',');)
            selectors += (selectors.empty() ? "" : ", ") + trim(selector);
        std::set<std::string> declarations;
        std::stringstream body(sheet.substr(open + 1, close - open - 1));
        for (std::string declaration; std::getline(body, declaration, ';');)
            if (!trim(declaration).empty())
                declarations.insert(trim(declaration));
        rules.emplace(selectors, declarations);
        at = close + 1;
    }
    return rules;
}

bool HtmlHasRule(const std::multimap<std::string, std::set<std::string>>& rules, const std::string& selectors,
                 const std::vector<std::string>& declarations)
{
    const auto [first, last] = rules.equal_range(selectors);
    for (auto it = first; it != last; ++it)
        if (std::all_of(declarations.begin(), declarations.end(),
                        [&](const std::string& d) { return it->second.contains(d); }))
            return true;
    return false;
}

TEST(HtmlReportElementTest, StyleSheets)
{
    using Rule = std::pair<std::string, std::vector<std::string>>;

    const std::string pdf = CHtmlReportWriter::GetPdfStyleSheet();
    EXPECT_EQ(pdf.size(), 1271u);
    EXPECT_EQ(pdf.front(), '\n');
    EXPECT_TRUE(pdf.ends_with("}\n\n"));
    EXPECT_NE(pdf.find("\n\n\t\ntable th,\ntable td {\n}\n\n"), std::string::npos);
    EXPECT_NE(pdf.find(".txt-lg {\n\tfont-size: 11px;\n}"), std::string::npos);
    const std::vector<Rule> pdfRules = {
        {"html", {"font-size: 10px"}},
        {"body", {"font-family: Arial, sans-serif", "font-size: 10px"}},
        {".footer", {"font-size: 8px", "color: #ccc"}},
        {".txt-lg", {"font-size: 11px"}},
        {"h1, h2, h3, h4, h5, h6", {"margin-top: 0", "margin-bottom: 0.5rem"}},
        {"h1, .h1, .header h1, .header h2, .header h3, .header h4", {"text-align: center"}},
        {"h1, .h1", {"font-size: 24px"}},
        {"h2, .h2", {"font-size: 18px"}},
        {"h3, .h3", {"font-size: 16px"}},
        {"h4, .h4", {"font-size: 14px"}},
        {"h5, .h5", {"font-size: 13px"}},
        {"h6, .h6", {"font-size: 12px"}},
        {"small", {"font-size: 10px"}},
        {"table th, table td", {}},
        // The histogram table within the page: two equal columns, each image
        // scaled to its column.
        {"table.cd-charts", {"table-layout: fixed", "width: 100%"}},
        {"table.cd-charts td", {"width: 50%"}},
        {"table.cd-charts img.cd-chart", {"width: 100%", "height: auto"}},
        // The converter's pages: heads repeated and rows and headings kept
        // where it can, the blocks that keep a heading with what follows
        // moved whole, and columns side by side as one row of cells.
        {"thead", {"display: table-header-group"}},
        {"tr", {"page-break-inside: avoid"}},
        {"h1, h2, h3, h4, h5, h6", {"page-break-after: avoid"}},
        {".pdf-keep", {"page-break-inside: avoid"}},
        {"div.colwrap", {"display: table"}},
        {"div.colwrap > div.col", {"display: table-cell", "vertical-align: top"}},
        {"div.colwrap > div.col:first-child", {"padding-right: 2rem"}},
        {"div.colwrap > div.col:last-child", {"padding-left: 2rem"}},
        // Long texts break within the page, inside a word where they must.
        {"td.long-text, th.long-text, .long-text strong", {"white-space: normal", "word-break: break-word"}},
        {"p", {"word-wrap: break-word"}},
    };
    const auto pdfParsed = HtmlCssRules(pdf);
    EXPECT_EQ(pdfParsed.size(), pdfRules.size());
    for (const auto& [selectors, declarations] : pdfRules)
        EXPECT_TRUE(HtmlHasRule(pdfParsed, selectors, declarations)) << selectors;

    const std::vector<Rule> baseRules = {
        {"section", {"margin-top: 3rem"}},
        {"body",
         {"margin: 2rem 4rem", "font-weight: 400", "line-height: 1.5", "color: #212529", "text-align: left",
          "background-color: #fff"}},
        {".br-before", {"page-break-before: always !important"}},
        {".br-after", {"page-break-after: always !important"}},
        {".mb-2", {"margin-bottom: 2em"}},
        {"h1, .h1", {"text-align: center"}},
        {"h2, .h2", {"text-align: center"}},
        {"table", {"width: auto", "margin-bottom: 2rem", "color: #212529", "page-break-inside: avoid !important"}},
        {".table-footnote", {"font-style: italic", "margin-top: -1.5rem", "margin-bottom: 2rem"}},
        {".table-footnote + .table-footnote", {"margin-top: -2rem"}},
        {"table th, table td", {"padding: 0.3rem 0.75rem", "vertical-align: top", "border-top: 1px solid #dee2e6"}},
        {"table th:first-child, table td:first-child", {"padding-left: 0"}},
        {"table th:last-child, table td:last-child", {"padding-right: 0"}},
        {"table tr:last-child th, table tr:last-child td", {"border-bottom: 1px solid #dee2e6"}},
        {"table thead th, table.name-value thead th",
         {"vertical-align: bottom", "border-bottom: 2px solid #dee2e6", "border-top: none"}},
        {"table tbody + tbody", {"border-top: 2px solid #dee2e6"}},
        {"table thead th", {"color: #000", "border-color: #454d55"}},
        {"table.name-value th, table.name-value td", {"padding: 0.1rem 0", "vertical-align: middle"}},
        {"table.name-value td:first-child", {"padding-right: 1rem"}},
        {"table.name-value tr td:first-child::after", {"content: \":\""}},
        {"table.name-value td", {"border: none"}},
        {"table.name-value tbody tr:last-child th, table.name-value tbody tr:last-child td", {"border-bottom: none"}},
        {".colwrap", {"display: flex"}},
        {".colwrap > .col:first-child", {"margin-right: 2rem"}},
        {".colwrap > .col:last-child", {"margin-left: 2rem"}},
        {".discordant, .short-record, .no-pooling, .no-pooling-no-qmed", {"background-color: #FF9C9C"}},
        {".key-item", {"display: inline-block", "margin-right: 2rem"}},
        {".key-item > span", {"display: inline-block", "width: 1rem", "height: 1rem"}},
        {".warning", {"color: #dc3545"}},
        {".cd-charts", {"width: 100%"}},
        {"table.cd-charts th, table.cd-charts td",
         {"padding: 0.3rem 0.75rem", "vertical-align: top", "border-top: none"}},
        {".cd-chart", {"display: block"}},
        {"table.cd-charts tr:last-child th, table.cd-charts tr:last-child td", {"border-bottom: none"}},
    };
    const auto baseParsed = HtmlCssRules(CHtmlReportWriter::GetBaseStyleSheet());
    for (const auto& [selectors, declarations] : baseRules)
        EXPECT_TRUE(HtmlHasRule(baseParsed, selectors, declarations)) << selectors;

    const std::vector<Rule> screenRules = {
        {"html", {"font-size: 16px"}},      {"body", {"font-size: 1rem"}},       {".txt-lg", {"font-size: 1.25rem"}},
        {"h1, .h1", {"font-size: 2.5rem"}}, {"h2, .h2", {"font-size: 2rem"}},    {"h3, .h3", {"font-size: 1.75rem"}},
        {"h4, .h4", {"font-size: 1.5rem"}}, {"h5, .h5", {"font-size: 1.25rem"}}, {"h6, .h6", {"font-size: 1rem"}},
        {"small", {"font-size: 80%"}},      {"table th, table td", {}},
    };
    const std::string screen = CHtmlReportWriter::GetScreenStyleSheet();
    const auto screenParsed = HtmlCssRules(screen);
    for (const auto& [selectors, declarations] : screenRules)
        EXPECT_TRUE(HtmlHasRule(screenParsed, selectors, declarations)) << selectors;
    // The system font list: system fonts, then Arial and the generic family,
    // then the emoji fonts.
    const std::size_t system = screen.find("system-ui");
    const std::size_t arial = screen.find("Arial, sans-serif");
    const std::size_t emoji = screen.find("Emoji");
    EXPECT_TRUE(system < arial && arial < emoji);
}

// Whether every div, section and p below the node has a child.
bool HtmlBlocksHaveChildren(const pugi::xml_node& root)
{
    for (const char* name : {"//div", "//section", "//p"})
        for (const pugi::xpath_node found : root.select_nodes(name))
            if (!found.node().first_child())
                return false;
    return true;
}

TEST_F(HtmlReportTest, TheScreenAndThePdfForm)
{
    tarnel_test::TempFolder folder;
    for (const bool charts : {false, true})
    {
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2025);
        CPoolingGroup* group = MakeProject(document);
        m_shell.calls.clear();
        const fs::path path = folder.Path() / fmt::format("report{}.html", charts);
        CHtmlReportWriter writer(nullptr);
        ASSERT_TRUE(writer.Save(*group, path.string(), charts, charts));
        const std::string text = tarnel_test::ReadBytes(path);
        const pugi::xml_document page = html_test::Parse(text);

        // The file: the document type first, no declaration, tab indents,
        // empty cells written open and closed.
        EXPECT_TRUE(text.starts_with("<!DOCTYPE HTML>\n")) << text.substr(0, 40);
        EXPECT_EQ(text.find("<?xml"), std::string::npos);
        EXPECT_NE(text.find("\n\t<head>"), std::string::npos);
        EXPECT_NE(text.find("\n\t\t<meta charset=\"utf-8\" />"), std::string::npos);
        EXPECT_NE(text.find("<td></td>"), std::string::npos);
        EXPECT_EQ(text.find("\n <"), std::string::npos);
        EXPECT_NE(text.find("\n\t\t<section>"), std::string::npos);
        EXPECT_TRUE(HtmlBlocksHaveChildren(page));

        EXPECT_EQ(std::string(page.child("html").attribute("lang").value()), "en");
        const pugi::xml_node head = page.child("html").child("head");
        EXPECT_EQ(std::string(head.child("title").text().get()), "UK Design Flood Estimation");
        const pugi::xml_node style = head.child("style");
        EXPECT_EQ(HtmlAttributes(style), (std::vector<std::string>{"type=text/css", "media=screen,print"}));
        const std::string styleText = style.text().get();
        const std::string first =
            charts ? CHtmlReportWriter::GetPdfStyleSheet() : CHtmlReportWriter::GetScreenStyleSheet();
        EXPECT_EQ(styleText, first + CHtmlReportWriter::GetBaseStyleSheet());

        const pugi::xml_node body = page.child("html").child("body");
        std::vector<std::string> titles;
        for (const char* name : {"h1", "h2"})
            if (body.child(name))
                titles.emplace_back(body.child(name).text().get());
        if (charts)
        {
            EXPECT_TRUE(titles.empty());
            EXPECT_EQ(std::string(body.first_child().name()), "section");
            EXPECT_GT(page.select_nodes("//img").size(), 0u);
            EXPECT_EQ(m_shell.calls, std::vector<std::string>{"report charts " + folder.Path().string() + " "});
        }
        else
        {
            EXPECT_EQ(titles, (std::vector<std::string>{
                                  "UK Design Flood Estimation",
                                  "Summary of ESS/Pooled Estimation Analysis using the QOV Statistical Method"}));
            EXPECT_EQ(std::string(body.first_child().name()), "h1");
            EXPECT_EQ(page.select_nodes("//img").size(), 0u);
            EXPECT_TRUE(m_shell.calls.empty());
        }

        // The sections in order, by their headings.
        std::vector<std::string> sections;
        for (const pugi::xml_node section : body.children("section"))
        {
            const pugi::xml_node heading = html_test::SectionHeading(section);
            sections.push_back(heading ? html_test::AllText(heading)
                                       : (section.child("img") ? std::string("charts") : std::string("summary")));
        }
        std::vector<std::string> expected = {"summary", "Site details", "Site data"};
        if (charts)
            expected.push_back("charts");
        for (const char* s : {"Analysis settings", "Growth curve data and results", "Growth curve L-moments",
                              "QMED data and results", "Flood Frequency Curve"})
            expected.push_back(s);
        if (charts)
            for (const char* s :
                 {"Appendix", "charts", "charts", "Pooling group growth curves", "Catchment descriptors"})
                expected.push_back(s);
        EXPECT_EQ(sections, expected) << charts;

        const std::vector<std::string> classes = [&] {
            std::vector<std::string> all;
            for (const pugi::xml_node section : body.children("section"))
                all.emplace_back(section.attribute("class").value());
            return all;
        }();
        std::vector<std::string> expectedClasses = {"", "", ""};
        if (charts)
            expectedClasses.push_back("br-before");
        for (const char* c : {"br-before", "", "br-before", "br-before", "br-after br-before"})
            expectedClasses.push_back(c);
        if (charts)
            for (const char* c : {"br-after", "br-after", "", "br-before", "br-before"})
                expectedClasses.push_back(c);
        EXPECT_EQ(classes, expectedClasses) << charts;
    }
}

// The cells of each row of the tables, in order.
std::vector<std::vector<std::string>> HtmlRowsOf(const pugi::xpath_node_set& rows)
{
    std::vector<std::vector<std::string>> texts;
    for (const pugi::xpath_node row : rows)
    {
        std::vector<std::string> cells;
        for (const pugi::xml_node cell : row.node().children())
            cells.push_back(html_test::AllText(cell));
        texts.push_back(cells);
    }
    return texts;
}

TEST_F(HtmlReportTest, ThePdfFormKeepsTablesWithTheirHeadingsOnItsPages)
{
    // 60 members: the member tables run over two pages of the PDF.
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2025);
    const std::vector<float>* flows[] = {&report_test::kFlowsA, &report_test::kFlowsB, &report_test::kFlowsC};
    std::vector<CStation*> members;
    for (std::uint32_t i = 0; i < 60; ++i)
        members.push_back(AddStation(document, 20001 + i, *flows[i % 3]));
    CPoolingGroup* group = AddGroup(document, members.front(), members);
    const pugi::xml_document screen = html_test::BuildPage(*group);
    const pugi::xml_document pdf = html_test::BuildPage(*group, true, true);

    // The screen form as it was: one table, the column headings as the
    // first body row, no blocks of the PDF's.
    const char* const amTables = "//table[thead/tr[1]/th='Pooling group AM data']";
    ASSERT_EQ(screen.select_nodes(amTables).size(), 1u);
    const pugi::xml_node whole = screen.select_node(amTables).node();
    EXPECT_EQ(whole.child("thead").select_nodes("tr").size(), 1u);
    const std::vector<std::string> columns = html_test::Columns(whole);
    EXPECT_EQ(columns.size(), 8u);
    EXPECT_EQ(html_test::Rows(whole).size(), 60u);
    EXPECT_FALSE(screen.select_node("//*[contains(@class, 'pdf-keep')]"));
    EXPECT_FALSE(screen.select_node("//section/table[contains(@class, 'br-before')]"));

    // The PDF form: the same rows in two tables of 30 (rows of one line,
    // 22 px each: 60 with the heading and the total, 1371 px, are more than
    // a page of 861, 30 with either well within one), each headed by the
    // title and the column headings, each on a page of its own; the total
    // under the last.
    const pugi::xpath_node_set parts = pdf.select_nodes(amTables);
    ASSERT_EQ(parts.size(), 2u);
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        SCOPED_TRACE(i);
        const pugi::xml_node part = parts[i].node();
        std::vector<std::string> headings;
        for (const pugi::xpath_node th : part.select_nodes("thead/tr[2]/th"))
            headings.push_back(html_test::AllText(th.node()));
        EXPECT_EQ(headings, columns);
        EXPECT_FALSE(part.select_node("tbody/tr/th"));
        sizes.push_back(part.select_nodes("tbody/tr").size());
        EXPECT_EQ(std::string(part.attribute("class").value()), i == 0 ? "" : "br-before");
        EXPECT_EQ(static_cast<bool>(part.child("tfoot")), i + 1 == parts.size());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{30, 30}));
    EXPECT_EQ(HtmlRowsOf(pdf.select_nodes("//table[thead/tr[1]/th='Pooling group AM data']/tbody/tr")),
              HtmlRowsOf(screen.select_nodes("//table[thead/tr[1]/th='Pooling group AM data']/tbody/tr[td]")));

    // The section's heading in one block with the first of them, starting
    // a page.
    const pugi::xml_node keep = pdf.select_node("//div[@class='pdf-keep'][h3='Growth curve data and results']").node();
    ASSERT_TRUE(keep);
    EXPECT_EQ(ChildNames(keep), (std::vector<std::string>{"h3", "table"}));
    EXPECT_EQ(std::string(keep.child("h3").attribute("class").value()), "br-before");
    EXPECT_EQ(keep.child("table"), parts[0].node());
    // Tables side by side keep their rows, their headings in the head.
    const pugi::xml_node rural = pdf.select_node("//div[@class='col']/table[thead/tr[1]/th='Rural']").node();
    ASSERT_TRUE(rural);
    EXPECT_EQ(rural.select_nodes("thead/tr").size(), 2u);
    EXPECT_EQ(rural.select_nodes("tbody/tr").size(), 3u);
}

// A long table's parts share its rows out evenly by height, each part
// within a page: a table a row longer than a page never leaves that row and
// the total alone on a page. Heights in the style sheet's px, by hand: the
// page holds 861 of which the cut fills 95 %, 817.95; the head ("Station",
// bold) a line of 15 with 6 of padding and its border of 2, 23; the last
// row's border 1: 793.95 for the rows. The heading "Members" (h3, 16 px)
// 24 and its margin 5, 29, over the first part; a row of one line (the
// total's too) 15 + 6 + 1 = 22. A text of 680 "n" (6.34 px each) in the
// column the number column (48.43 wide: "Station" in bold, 40.93, and
// its padding of 7.5) leaves of the page's 1184, 1135.57 less its padding
// of 7.5: 177 a line, 4 lines, 4 x 15 + 7 = 67. A row goes to the part in
// whose share of the height (heading and total included) its middle lies.
TEST(HtmlReportElementTest, ThePdfFormCutsLongTablesIntoEvenParts)
{
    struct Case
    {
        std::size_t rows;      // of one line
        std::size_t longRows;  // of 680 characters, after them
        std::vector<std::size_t> parts;
    };
    const Case cases[] = {
        // 29 + 33 x 22 + 22 = 777: one page.
        {33, 0, {33}},
        // 799 in two halves of 399.5: the 17th row's middle at 392.
        {34, 0, {17, 17}},
        // 821: the 18th row's middle at 414, past 410.5; 18 + total 418.
        {35, 0, {17, 18}},
        // 1547: 29 + 34 x 22 = 777 and 34 x 22 + 22 = 770.
        {68, 0, {34, 34}},
        // 1569: the 34th row's middle at 766, the 35th's past 784.5; 35
        // rows and the total 792.
        {69, 0, {34, 35}},
        // 1591, more than two pages: thirds ending at 530.3 and 1060.7.
        {70, 0, {23, 24, 23}},
        // 29 + 12 x 67 + 22 = 855: the 6th row's middle at 397.5, the 7th's
        // past 427.5.
        {0, 12, {6, 6}},
        // 937: 20 rows of one line end at 469, the half 468.5.
        {22, 6, {20, 8}},
        // 184, under a page.
        {3, 1, {4}},
        // 1659: thirds ending at 553 and 1106, 8 rows of 67 each.
        {0, 24, {8, 8, 8}},
        // 1569 would fill two pages, but the half (784.5) falls after 11
        // long rows, 29 + 44 + 11 x 67 = 810 in all: three parts, 542, 536
        // and 491.
        {2, 22, {9, 8, 7}},
    };
    for (const Case& c : cases)
    {
        const std::size_t rows = c.rows + c.longRows;
        SCOPED_TRACE(std::to_string(c.rows) + " + " + std::to_string(c.longRows));
        pugi::xml_document page;
        pugi::xml_node body = page.append_child("body");
        pugi::xml_node section = body.append_child("section");
        section.append_child("h3").text().set("Members");
        pugi::xml_node table = section.append_child("table");
        table.append_child("thead").append_child("tr").append_child("th").text().set("Station");
        pugi::xml_node tbody = table.append_child("tbody");
        for (std::size_t i = 0; i < rows; ++i)
        {
            pugi::xml_node row = tbody.append_child("tr");
            row.append_child("td").text().set(std::to_string(i + 1).c_str());
            row.append_child("td").text().set(i < c.rows ? "Beck" : std::string(680, 'n').c_str());
        }
        table.append_child("tfoot").append_child("tr").append_child("td").text().set("Total");
        section.append_child("p").text().set("After");

        CHtmlReportWriter::ArrangeForPdfPages(body);

        const pugi::xpath_node_set parts = body.select_nodes("//table");
        ASSERT_EQ(parts.size(), c.parts.size());
        std::vector<std::size_t> sizes;
        std::vector<std::string> numbers;
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            const pugi::xml_node part = parts[i].node();
            sizes.push_back(part.select_nodes("tbody/tr").size());
            for (const pugi::xpath_node cell : part.select_nodes("tbody/tr/td[1]"))
                numbers.push_back(cell.node().text().get());
            EXPECT_EQ(std::string(part.select_node("thead/tr/th").node().text().get()), "Station");
            EXPECT_EQ(std::string(part.attribute("class").value()), i == 0 ? "" : "br-before");
            EXPECT_EQ(static_cast<bool>(part.child("tfoot")), i + 1 == parts.size());
        }
        EXPECT_EQ(sizes, c.parts);
        // A table cut into parts starts a page of its own, its heading with
        // it.
        const bool ownPage = c.parts.size() > 1;
        const pugi::xml_node heading = body.select_node("//h3").node();
        EXPECT_EQ(std::string(heading.attribute("class").value()), ownPage ? "br-before" : "");
        EXPECT_EQ(std::string(heading.parent().attribute("class").value()), "pdf-keep");
        // Every row once, in order, and what followed the table after its
        // last part.
        ASSERT_EQ(numbers.size(), rows);
        for (std::size_t i = 0; i < rows; ++i)
            EXPECT_EQ(numbers[i], std::to_string(i + 1));
        const pugi::xpath_node_set order = body.select_nodes("//table | //p");
        EXPECT_EQ(std::string(order[order.size() - 1].node().name()), "p");
    }
}

// A comment of a pasted paragraph makes a row taller than a page: such a row
// is a part of its own (the converter cuts it over its pages), the rows
// around it are cut as any others, and every row is laid out once. Heights
// by hand as above: 793.95 for the rows under the head, 29 for the heading
// and 22 for a row of one line (the total's too). A comment of n words of
// "nnnn" (25.36 px, 28.54 with the space after it): in the table of the
// station and its comment, the comment's column is 1135.57 less its padding
// of 7.5, 39 words a line: 1,500 words 39 lines, 592 px; 3,000 words 77
// lines, 1,162; 8,000 words 206 lines, 3,097. Six number columns of
// "1234567.890" (66.78, each with its padding of 15, 81.78) leave it 644.89
// less 7.5, 22 words a line: 1,500 words 69 lines, 1,042 px, and longer
// comments more. A head with a title of 3,000 bold words over the two
// columns of the table as wide as its texts (48.43 and 67.18: "Comments" in
// bold with its padding), three a line, is far taller than a page: the
// table stays whole, its head once.
TEST(HtmlReportElementTest, ThePdfFormLaysOutRowsTallerThanAPage)
{
    const auto paragraph = [](std::size_t words) {
        std::string text = "nnnn";
        for (std::size_t i = 1; i < words; ++i)
            text += " nnnn";
        return text;
    };
    struct Case
    {
        const char* name;
        std::size_t numberColumns;
        std::vector<std::size_t> words;  // of each row's comment; 0: "Beck"
        std::size_t titleWords;          // of a title row in the head
        std::vector<std::size_t> parts;
    };
    const Case cases[] = {
        // 29 + 592 + 22 = 643: one page.
        {"1,500 words alone", 0, {1500}, 0, {1}},
        {"3,000 words alone", 0, {3000}, 0, {1}},
        {"8,000 words alone", 0, {8000}, 0, {1}},
        // 29 + 22 + 592 + 22 + 22 = 687: one page.
        {"1,500 words between short rows", 0, {0, 1500, 0}, 0, {3}},
        {"3,000 words between short rows", 0, {0, 3000, 0}, 0, {1, 1, 1}},
        {"8,000 words first", 0, {8000, 0}, 0, {1, 1}},
        {"8,000 words last", 0, {0, 0, 8000}, 0, {2, 1}},
        {"1,500 words in a narrow column", 6, {1500}, 0, {1}},
        {"1,500 words after a short row", 6, {0, 1500}, 0, {1, 1}},
        {"3,000 words before short rows", 6, {3000, 0, 0}, 0, {1, 2}},
        {"8,000 words between short rows", 6, {0, 8000, 0}, 0, {1, 1, 1}},
        {"three long comments", 6, {1500, 3000, 8000}, 0, {1, 1, 1}},
        {"a head taller than a page", 0, {0, 0, 0}, 3000, {3}},
        {"a head taller than a page over tall rows", 0, {3000, 0, 8000}, 3000, {3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        pugi::xml_document page;
        pugi::xml_node body = page.append_child("body");
        pugi::xml_node section = body.append_child("section");
        section.append_child("h3").text().set("Donors");
        pugi::xml_node table = section.append_child("table");
        pugi::xml_node head = table.append_child("thead");
        if (c.titleWords > 0)
        {
            pugi::xml_node title = head.append_child("tr").append_child("th");
            title.append_attribute("colspan").set_value(c.numberColumns + 2);
            title.text().set(paragraph(c.titleWords).c_str());
        }
        pugi::xml_node headings = head.append_child("tr");
        headings.append_child("th").text().set("Station");
        for (std::size_t j = 0; j < c.numberColumns; ++j)
            headings.append_child("th").text().set("Value");
        headings.append_child("th").text().set("Comments");
        pugi::xml_node tbody = table.append_child("tbody");
        for (std::size_t i = 0; i < c.words.size(); ++i)
        {
            pugi::xml_node row = tbody.append_child("tr");
            row.append_child("td").text().set(std::to_string(i + 1).c_str());
            for (std::size_t j = 0; j < c.numberColumns; ++j)
                row.append_child("td").text().set("1234567.890");
            row.append_child("td").text().set(c.words[i] > 0 ? paragraph(c.words[i]).c_str() : "Beck");
        }
        table.append_child("tfoot").append_child("tr").append_child("td").text().set("Total");
        section.append_child("p").text().set("After");

        CHtmlReportWriter::ArrangeForPdfPages(body);

        const pugi::xpath_node_set parts = body.select_nodes("//table");
        ASSERT_EQ(parts.size(), c.parts.size());
        std::vector<std::size_t> sizes;
        std::vector<std::string> numbers;
        std::vector<std::size_t> lengths;
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            const pugi::xml_node part = parts[i].node();
            sizes.push_back(part.select_nodes("tbody/tr").size());
            for (const pugi::xpath_node row : part.select_nodes("tbody/tr"))
            {
                numbers.push_back(row.node().child("td").text().get());
                lengths.push_back(std::string_view(row.node().last_child().text().get()).size());
            }
            EXPECT_EQ(part.select_nodes("thead/tr").size(), c.titleWords > 0 ? 2u : 1u);
            EXPECT_EQ(std::string(part.attribute("class").value()), i == 0 ? "" : "br-before");
            EXPECT_EQ(static_cast<bool>(part.child("tfoot")), i + 1 == parts.size());
        }
        EXPECT_EQ(sizes, c.parts);
        // Every row once, in order, its comment whole.
        ASSERT_EQ(numbers.size(), c.words.size());
        for (std::size_t i = 0; i < c.words.size(); ++i)
        {
            EXPECT_EQ(numbers[i], std::to_string(i + 1));
            EXPECT_EQ(lengths[i], c.words[i] > 0 ? 5 * c.words[i] - 1 : 4);
        }
        const pugi::xpath_node_set order = body.select_nodes("//table | //p");
        EXPECT_EQ(std::string(order[order.size() - 1].node().name()), "p");
    }
}

// The PDF form marks the cells whose texts would widen their table past the
// page, so that the style sheet lets their lines break; other cells keep
// their words whole and a station's label on one line.
TEST(HtmlReportElementTest, ThePdfFormMarksCellsOfLongTexts)
{
    const std::string word40(40, 'x');
    const std::string word41 = word40 + "\xC3\xA9";  // 41 characters, 42 bytes
    // "39001", five times " Riverside" and " @ Ab": 60 characters of short
    // words.
    std::string line60 = "39001";
    for (int i = 0; i < 5; ++i)
        line60 += " Riverside";
    line60 += " @ Ab";
    struct Case
    {
        const char* name;
        std::string text;
        bool nowrap;
        bool bold;
        bool marked;
    };
    const Case cases[] = {
        {"a number", "12.500", false, false, false},
        {"a word of 40 characters", word40, false, false, false},
        {"a word of 41 characters", word41, false, false, true},
        {"the same in a bold cell", word41, false, true, true},
        {"long words among short ones", "see " + word41 + " here", false, false, true},
        {"a label of 61 characters on one line", line60 + "c", true, false, true},
        {"a label of 60 characters on one line", line60, true, false, false},
        {"a bold label of 62 characters on one line", line60 + "cd", true, true, true},
        {"a text of 62 characters that may wrap", line60 + "cd", false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        pugi::xml_document page;
        pugi::xml_node body = page.append_child("body");
        pugi::xml_node section = body.append_child("section");
        pugi::xml_node row = section.append_child("table").append_child("tbody").append_child("tr");
        pugi::xml_node inner = CHtmlReportWriter::AddCell(row, c.text, c.bold);
        if (c.nowrap)
            inner.append_attribute("nowrap").set_value("");
        CHtmlReportWriter::AddCell(row, "1.000");

        CHtmlReportWriter::ArrangeForPdfPages(body);

        const pugi::xml_node cell = row.child("td");
        EXPECT_EQ(std::string(cell.attribute("class").value()), c.marked ? "long-text" : "");
        EXPECT_FALSE(cell.next_sibling("td").attribute("class"));
    }
}

TEST_F(HtmlReportTest, ProjectTextsAreEscapedOnceAndFixedReferencesKept)
{
    CDocTarnelQOV& document = NewDocument();
    CPoolingGroup* group = MakeProject(document);
    CStation* site = group->GetSiteOfInterest();
    site->SetName("Mill & <Weir>");
    site->SetLocation("&amp;");
    group->SetStationComment(1002, "Gauge moved <2010>");
    const std::string text = html_test::BuildPageText(*group);
    EXPECT_NE(text.find("Mill &amp; &lt;Weir&gt;"), std::string::npos);
    EXPECT_EQ(text.find("Mill & <Weir>"), std::string::npos);
    EXPECT_NE(text.find("&amp;amp;"), std::string::npos);
    EXPECT_NE(text.find("Gauge moved &lt;2010&gt;"), std::string::npos);
    // A fixed unit keeps its reference.
    EXPECT_NE(text.find(fmt::format("{:.2f} km&sup2;", site->GetArea())), std::string::npos);

    // Read back, the texts are the project's own.
    const pugi::xml_document page = html_test::Parse(text);
    EXPECT_EQ(html_test::Value(page, "Site name"), "Mill & <Weir>");
    EXPECT_EQ(html_test::Value(page, "Site location"), "&amp;");
    EXPECT_EQ(html_test::Value(page, "Catchment area"), fmt::format("{:.2f} km&sup2;", site->GetArea()));
}

TEST_F(HtmlReportTest, SavingFailuresAndTheDocumentsReport)
{
    tarnel_test::TempFolder folder;
    CDocTarnelQOV& document = NewDocument();
    CPoolingGroup* group = MakeProject(document);

    const std::string missing = (folder.Path() / "no-such-folder" / "report.html").string();
    EXPECT_FALSE(document.CreateHtmlReport(*group, nullptr, missing));
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text, "Unable to save report file " + missing);
    EXPECT_EQ(m_shell.messages[0].icon, CIMessageService::Icon::Warning);
    EXPECT_EQ(m_shell.messages[0].buttons, CIMessageService::Buttons::Ok);
    EXPECT_FALSE(fs::exists(folder.Path() / "no-such-folder"));

    const fs::path existing = folder.Path() / "report.html";
    tarnel_test::WriteBytes(existing, "old report");
    {
        const tarnel_test::FileSizeLimit limit(64);
        EXPECT_FALSE(document.CreateHtmlReport(*group, nullptr, existing.string()));
    }
    EXPECT_EQ(tarnel_test::ReadBytes(existing), "old report");
    EXPECT_EQ(m_shell.messages.size(), 2u);
    std::vector<fs::path> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
        left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{"report.html"});

    // The document's report: the screen form without charts, made with
    // the document as the open project.
    SetProjectDocument(nullptr);
    m_shell.calls.clear();
    EXPECT_TRUE(document.CreateHtmlReport(*group, nullptr, existing.string()));
    EXPECT_TRUE(m_shell.calls.empty());
    const pugi::xml_document page = html_test::Parse(tarnel_test::ReadBytes(existing));
    EXPECT_TRUE(page.select_node("/html/body/h1"));
    EXPECT_EQ(html_test::Value(page, "Date of creation"), report_test::kFixedCreated);
    // This shell has no program to show the report in: the user is told
    // where it is.
    ASSERT_EQ(m_shell.messages.size(), 3u);
    EXPECT_EQ(m_shell.messages[2].text,
              "No web browser could be started to show the report.\n\nThe report is at:\n" + existing.string());
}

TEST_F(HtmlReportTest, APageWhoseTextCannotBeMadeWholeIsNotSaved)
{
    // The page's text stops growing one byte short, as a stream does that
    // finds no more memory: the old report stays and the usual box is
    // shown; so for the printed report's header page.
    tarnel_test::TempFolder folder;
    CDocTarnelQOV& document = NewDocument();
    CPoolingGroup* group = MakeProject(document);
    const fs::path report = folder.Path() / "report.html";
    ASSERT_TRUE(document.CreateHtmlReport(*group, nullptr, report.string()));
    const std::string whole = tarnel_test::ReadBytes(report);
    const fs::path header = folder.Path() / "header.html";
    tarnel_test::WriteBytes(header, "old header");
    m_shell.messages.clear();
    {
        const CTextStream::CFailureScope cut(whole.size() - 1);
        EXPECT_FALSE(document.CreateHtmlReport(*group, nullptr, report.string()));
        const CTextStream::CFailureScope tiny(16);
        EXPECT_FALSE(CHtmlReportWriter(nullptr).WriteHeaderPage(header.string()));
    }
    EXPECT_EQ(tarnel_test::ReadBytes(report), whole);
    EXPECT_EQ(tarnel_test::ReadBytes(header), "old header");
    ASSERT_EQ(m_shell.messages.size(), 2u);
    EXPECT_EQ(m_shell.messages[0].text,
              "Unable to save report file " + report.string() + ". There was not enough memory to make the report.");
    EXPECT_EQ(m_shell.messages[1].text, "Unable to save report header file " + header.string());
    std::vector<fs::path> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
        left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<fs::path>{"header.html", "report.html"}));
}

TEST_F(HtmlReportTest, AReportLeavesTheGroupAndTheDocumentAsTheyWere)
{
    for (const int year : {2008, 2025})
        for (const bool urban : {false, true})
            for (const int modified : {0, 1})
            {
                CDocTarnelQOV& document = NewDocument(year);
                CPoolingGroup* group = MakeProject(document);
                group->SetUrbanAdjustment(urban);
                group->SetModified(modified);
                document.SetModifiedFlag(false);
                const bool deep = document.IsModifiedDeep();
                const pugi::xml_document page = html_test::BuildPage(*group);
                ASSERT_TRUE(page.select_node("//table"));
                EXPECT_EQ(group->GetUrbanAdjustment(), urban) << year << urban << modified;
                EXPECT_EQ(group->IsModified(), modified) << year << urban << modified;
                EXPECT_FALSE(document.IsModified()) << year << urban << modified;
                EXPECT_EQ(document.IsModifiedDeep(), deep) << year << urban << modified;
            }
}

}  // namespace
