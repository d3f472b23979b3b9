#pragma once

// Reading the HTML report back: the page built for a group, parsed as the
// tests read it (unknown references such as "&sup2;" stay text), and its
// tables found by heading or label.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "XmlReportTestSupport.h"
#include "reports/HtmlReportWriter.h"

namespace html_test
{

// The report tests' setting (fixed clock, fresh open projects, the shell)
// for the HTML page.
class HtmlReportTest : public report_test::ReportTest
{
};

// The page's text as saved.
inline std::string BuildPageText(CPoolingGroup& group, bool withCharts = false, bool forPdf = false)
{
    CHtmlReportWriter writer(nullptr);
    pugi::xml_document page;
    writer.BuildReport(page, group, "/report/folder", withCharts, "", forPdf);
    return CHtmlReportWriter::GetReportText(page);
}

// The page as built, before it is saved (its text nodes as appended).
inline pugi::xml_document BuildDom(CPoolingGroup& group, bool withCharts = false, bool forPdf = false)
{
    CHtmlReportWriter writer(nullptr);
    pugi::xml_document page;
    writer.BuildReport(page, group, "/report/folder", withCharts, "", forPdf);
    return page;
}

inline pugi::xml_document Parse(const std::string& text)
{
    pugi::xml_document page;
    const pugi::xml_parse_result parsed =
        page.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype);
    EXPECT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
    return page;
}

inline pugi::xml_document BuildPage(CPoolingGroup& group, bool withCharts = false, bool forPdf = false)
{
    return Parse(BuildPageText(group, withCharts, forPdf));
}

// Every text below the node, in document order.
inline std::string AllText(const pugi::xml_node& node)
{
    if (node.type() == pugi::node_pcdata)
        return node.value();
    std::string text;
    for (const pugi::xml_node child : node.children())
        text += AllText(child);
    return text;
}

// The first table headed by the text (its thead's th).
inline pugi::xml_node Table(const pugi::xml_node& root, const std::string& heading)
{
    for (const pugi::xpath_node found : root.select_nodes("//table"))
        if (AllText(found.node().child("thead")) == heading)
            return found.node();
    return {};
}

// The value cell of the row with the label, in the table with the heading
// or, without one, in any name-value table; nothing when there is none.
inline pugi::xml_node ValueCell(const pugi::xml_node& root, const std::string& label, const std::string& heading = {})
{
    for (const pugi::xpath_node found : root.select_nodes("//table"))
    {
        const pugi::xml_node table = found.node();
        if (!heading.empty() && AllText(table.child("thead")) != heading)
            continue;
        if (heading.empty() && std::string(table.attribute("class").value()).find("name-value") == std::string::npos)
            continue;
        for (const pugi::xml_node row : table.child("tbody").children("tr"))
            if (AllText(row.child("td")) == label)
                return row.child("td").next_sibling("td");
    }
    return {};
}

// The text of that value cell; "<none>" without the row.
inline std::string Value(const pugi::xml_node& root, const std::string& label, const std::string& heading = {})
{
    const pugi::xml_node cell = ValueCell(root, label, heading);
    return cell ? AllText(cell) : "<none>";
}

// The column headings of a data table (its first tbody row).
inline std::vector<std::string> Columns(const pugi::xml_node& table)
{
    std::vector<std::string> columns;
    for (const pugi::xml_node th : table.child("tbody").child("tr").children("th"))
        columns.push_back(AllText(th));
    return columns;
}

// The data rows of a data table (tbody rows after the headings), each as its
// cells' texts.
inline std::vector<std::vector<std::string>> Rows(const pugi::xml_node& table)
{
    std::vector<std::vector<std::string>> rows;
    bool first = true;
    for (const pugi::xml_node tr : table.child("tbody").children("tr"))
    {
        if (first && tr.child("th"))
        {
            first = false;
            continue;
        }
        first = false;
        std::vector<std::string> cells;
        for (const pugi::xml_node cell : tr.children())
            cells.push_back(AllText(cell));
        rows.push_back(cells);
    }
    return rows;
}

// The data row of a table whose first cell starts with the text.
inline pugi::xml_node RowStarting(const pugi::xml_node& table, const std::string& start)
{
    for (const pugi::xml_node tr : table.child("tbody").children("tr"))
        if (AllText(tr.first_child()).starts_with(start))
            return tr;
    return {};
}

// The cells (td or th) of a row, in order.
inline std::vector<pugi::xml_node> Cells(const pugi::xml_node& row)
{
    std::vector<pugi::xml_node> cells;
    for (const pugi::xml_node cell : row.children())
        cells.push_back(cell);
    return cells;
}

}  // namespace html_test
