#pragma once

// The report's tables and headings as the PDF's pages hold them: each
// table's heading rows and data rows read from the report page, matched as
// runs of words against the words of each PDF page (pdftotext -raw, in the
// order the page draws them). A page that holds a row of a table must hold
// the table's heading rows too, and no page may end with a heading whose
// content starts on the next page.

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <pugixml.hpp>

#include "PdfTestFiles.h"

namespace pdf_test
{

using Words = std::vector<std::string>;

// The words of a text, the report's character references replaced by the
// characters they stand for.
inline Words SplitWords(std::string text)
{
    static const std::pair<std::string_view, std::string_view> references[] = {
        {"&sup2;", "\u00b2"}, {"&sup3;", "\u00b3"}, {"&lt;", "<"},    {"&gt;", ">"},
        {"&quot;", "\""},     {"&apos;", "'"},     {"&amp;", "&"}};
    for (const auto& [reference, character] : references)
        for (std::size_t at; (at = text.find(reference)) != std::string::npos;)
            text.replace(at, reference.size(), character);
    Words words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

inline std::string NodeText(const pugi::xml_node& node)
{
    if (node.type() == pugi::node_pcdata)
        return node.value();
    std::string text;
    for (const pugi::xml_node child : node.children())
        text += NodeText(child) + " ";
    return text;
}

// One table of the report: its heading rows' words (its title row and the
// row of column headings) and each data row's words.
struct TableWords
{
    std::string title;
    Words heading;
    std::vector<Words> rows;
};

// A row's words; a name-value table's label cell gets the colon its style
// sheet shows after it.
inline Words RowWords(const pugi::xml_node& row, bool nameValue)
{
    Words words;
    bool first = true;
    for (const pugi::xml_node cell : row.children())
    {
        Words cellWords = SplitWords(NodeText(cell));
        if (first && nameValue && !cellWords.empty())
            cellWords.back() += ":";
        first = false;
        words.insert(words.end(), cellWords.begin(), cellWords.end());
    }
    return words;
}

// The tables of the page that have a heading, wherever the column headings
// stand (the thead's second row, or the first tbody row of th cells).
inline std::vector<TableWords> ReadTables(const pugi::xml_node& page)
{
    std::vector<TableWords> tables;
    for (const pugi::xpath_node found : page.select_nodes("//body//table"))
    {
        const pugi::xml_node table = found.node();
        const bool nameValue = std::string(table.attribute("class").value()).find("name-value") != std::string::npos;
        TableWords words;
        for (const pugi::xml_node row : table.child("thead").children("tr"))
        {
            const Words heading = RowWords(row, false);
            words.heading.insert(words.heading.end(), heading.begin(), heading.end());
            if (words.title.empty())
                words.title = NodeText(row);
        }
        for (const char* part : {"tbody", "tfoot"})
            for (const pugi::xml_node row : table.child(part).children("tr"))
            {
                const bool headings = row.child("th") && !row.child("td");
                Words cells = RowWords(row, nameValue);
                if (headings)
                    words.heading.insert(words.heading.end(), cells.begin(), cells.end());
                else if (cells.size() >= 2)
                    words.rows.push_back(std::move(cells));
            }
        if (!words.heading.empty() && !words.rows.empty())
            tables.push_back(std::move(words));
    }
    return tables;
}

// The words of every heading element (h1 to h6) of the page that text
// follows (a heading over an image ends its page's text even when the
// image is there with it).
inline std::vector<Words> ReadHeadings(const pugi::xml_node& page)
{
    std::vector<Words> headings;
    for (const pugi::xpath_node found :
         page.select_nodes("//body//h1 | //body//h2 | //body//h3 | //body//h4 | //body//h5 | //body//h6"))
    {
        pugi::xml_node next = found.node().next_sibling();
        while (next && next.type() != pugi::node_element)
            next = next.next_sibling();
        if (next && !SplitWords(NodeText(next)).empty())
            headings.push_back(SplitWords(NodeText(found.node())));
    }
    return headings;
}

inline bool HoldsRun(const Words& page, const Words& run)
{
    if (run.empty() || run.size() > page.size())
        return false;
    for (std::size_t at = 0; at + run.size() <= page.size(); ++at)
        if (std::equal(run.begin(), run.end(), page.begin() + static_cast<std::ptrdiff_t>(at)))
            return true;
    return false;
}

inline bool EndsWith(const Words& page, const Words& run)
{
    return !run.empty() && run.size() <= page.size() &&
           std::equal(run.begin(), run.end(), page.end() - static_cast<std::ptrdiff_t>(run.size()));
}

// The words of each page of a PDF, the words of the header and footer
// bands (laid over each page after its own text) taken off its end.
inline std::vector<Words> ReadBodyWords(const std::string& path, const Words& bands)
{
    std::vector<Words> pages;
    for (const std::string& text : ReadPageTexts(path))
    {
        Words words = SplitWords(text);
        if (EndsWith(words, bands))
            words.resize(words.size() - bands.size());
        pages.push_back(std::move(words));
    }
    return pages;
}

// What the pages show of the tables and headings: the pages holding rows
// of a table without the table's heading rows ("page 7: Rural" and the
// like, one entry per page and table), and the pages ending with a heading
// or a table's heading rows.
struct HeadingFaults
{
    std::vector<std::string> rowsWithoutHeading;
    std::vector<std::string> loneHeadings;
    std::size_t pagesWithRows = 0;
};

inline HeadingFaults FindHeadingFaults(const std::vector<Words>& pages, const std::vector<TableWords>& tables,
                                       const std::vector<Words>& headings)
{
    HeadingFaults faults;
    for (std::size_t p = 0; p < pages.size(); ++p)
    {
        const Words& page = pages[p];
        bool anyRows = false;
        for (const TableWords& table : tables)
        {
            bool rows = false;
            for (const Words& row : table.rows)
                rows = rows || HoldsRun(page, row);
            if (!rows)
                continue;
            anyRows = true;
            // A row the same as a row of another table (the rural and urban
            // tables of a rural group) is that table's when that table's
            // heading is on the page.
            bool headed = HoldsRun(page, table.heading);
            for (const TableWords& other : tables)
                if (!headed && &other != &table && HoldsRun(page, other.heading))
                    for (const Words& row : table.rows)
                        if (HoldsRun(page, row) &&
                            std::find(other.rows.begin(), other.rows.end(), row) != other.rows.end())
                        {
                            headed = true;
                            break;
                        }
            if (!headed)
                faults.rowsWithoutHeading.push_back(fmt::format("page {}: {}", p + 1, table.title));
        }
        faults.pagesWithRows += anyRows ? 1 : 0;
        if (p + 1 == pages.size())
            continue;
        for (const Words& heading : headings)
            if (EndsWith(page, heading))
                faults.loneHeadings.push_back(fmt::format("page {}: {}", p + 1, fmt::join(heading, " ")));
        for (const TableWords& table : tables)
            if (EndsWith(page, table.heading))
                faults.loneHeadings.push_back(fmt::format("page {}: {}", p + 1, table.title));
    }
    return faults;
}

}  // namespace pdf_test
