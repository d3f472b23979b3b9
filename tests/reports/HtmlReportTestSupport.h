#pragma once

// Reading the HTML report back: the page built for a group, parsed as the
// tests read it (unknown references such as "&sup2;" stay text), and its
// tables found by heading or label.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "XmlReportTestSupport.h"
#include "pooling/QMEDCalc.h"
#include "reports/HtmlReportWriter.h"
#include "series/FittingCodes.h"

namespace html_test
{

// The report tests' setting (fixed clock, fresh open projects, the shell)
// for the HTML page.
class HtmlReportTest : public report_test::ReportTest
{
protected:
    // The annual maxima of the worked example's site.
    static std::vector<float> WorkedFlows()
    {
        return {12.1f, 15.3f, 9.8f, 22.4f, 18.0f, 11.2f, 30.5f, 14.7f, 16.9f, 13.3f, 25.1f, 10.4f};
    }

    // The worked example: one gauged rural site 39001, the group of itself,
    // GL alone, QMED the median of its annual maxima, no urban adjustment.
    CPoolingGroup* AddWorkedGroup(CDocTarnelQOV& document, const char* siteName)
    {
        const std::vector<float> flows = WorkedFlows();
        for (int code = 0; code <= 8; ++code)
            document.SetGroupDistributionSelected(code, code == kDistributionGL);
        pooling_test::CatchmentValues values;
        values.urbext2000 = 0.0;
        CStation* site = AddStation(document, 39001, flows, values);
        site->SetName(siteName);
        CPoolingGroup* group = AddGroup(document, site, {site});
        group->SetURBEXTYear(2000);
        group->SetUseAtSiteGrowthCurve(true);
        group->SetUseAtSiteQMED(true);
        group->SetQMEDMethod(QMEDAnnualMaxima);
        group->SetQmed(WorkedMedian());
        group->SetUrbanAdjustmentFactor(1.0);
        group->SetModified(0);
        return group;
    }

    static double WorkedMedian()
    {
        std::vector<float> sorted = WorkedFlows();
        std::sort(sorted.begin(), sorted.end());
        return (static_cast<double>(sorted[5]) + static_cast<double>(sorted[6])) / 2.0;
    }
};

// Sample L-moments of a series by unbiased probability-weighted moments:
// L-CV and L-skewness.
inline std::pair<double, double> SampleLMoments(std::vector<double> x)
{
    std::sort(x.begin(), x.end());
    const double n = static_cast<double>(x.size());
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    for (std::size_t j = 0; j < x.size(); ++j)
    {
        const double i = static_cast<double>(j);  // rank - 1
        b0 += x[j];
        b1 += x[j] * i / (n - 1.0);
        b2 += x[j] * i * (i - 1.0) / ((n - 1.0) * (n - 2.0));
    }
    b0 /= n;
    b1 /= n;
    b2 /= n;
    const double l1 = b0, l2 = 2.0 * b1 - b0, l3 = 6.0 * b2 - 6.0 * b1 + b0;
    return {l2 / l1, l3 / l2};
}

// The generalised logistic growth factor at T years from L-CV t2 and
// L-skewness t3, divided by its median: 1 + (beta / k) (1 - (T - 1)^-k) with
// k = -t3 and beta = t2 k sin(pi k) / (k pi (k + t2) - t2 sin(pi k)).
inline double GlGrowthFactor(double t2, double t3, double years)
{
    const double pi = std::acos(-1.0);
    const double k = -t3;
    const double beta = t2 * k * std::sin(pi * k) / (k * pi * (k + t2) - t2 * std::sin(pi * k));
    return 1.0 + beta / k * (1.0 - std::pow(years - 1.0, -k));
}

// The page's text as saved.
inline std::string BuildPageText(CPoolingGroup& group, bool withCharts = false, bool forPdf = false)
{
    CHtmlReportWriter writer(nullptr);
    pugi::xml_document page;
    writer.BuildReport(page, group, withCharts, "", forPdf);
    return CHtmlReportWriter::GetReportText(page);
}

// The page as built, before it is saved (its text nodes as appended).
inline pugi::xml_document BuildDom(CPoolingGroup& group, bool withCharts = false, bool forPdf = false)
{
    CHtmlReportWriter writer(nullptr);
    pugi::xml_document page;
    writer.BuildReport(page, group, withCharts, "", forPdf);
    return page;
}

// The first heading (h1 to h6) of a section: standing in it or, in the PDF
// form, in the block that keeps it with what follows it.
inline pugi::xml_node SectionHeading(const pugi::xml_node& section)
{
    const char* const path = "(*[self::h1 or self::h2 or self::h3 or self::h4 or self::h5 or self::h6] | "
                             "div[@class='pdf-keep']/*[self::h1 or self::h2 or self::h3 or self::h4 or self::h5 or "
                             "self::h6])[1]";
    return section.select_node(path).node();
}

// The XPath of the section with the heading (element and text) in either
// form of the page.
inline std::string SectionPath(std::string_view element, std::string_view text)
{
    return fmt::format("//section[{0}='{1}' or div[@class='pdf-keep']/{0}='{1}']", element, text);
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
