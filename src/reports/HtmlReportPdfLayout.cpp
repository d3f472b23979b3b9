// The PDF form's arrangement for the converter's pages. The converter's
// engine neither repeats a table's head on the pages the table runs onto
// nor keeps a heading with what follows it, and it cuts blocks laid out side
// by side at a page's foot. It does move a block that would not fit on the
// page's rest whole to the next page (page-break-inside: avoid), and the
// PDF style sheet uses that: the tables' heading rows are in their heads,
// a table too long for one page is cut into tables of a page each, every
// one under the table's head, and a heading goes in one block with what
// follows it. A table wider than the page makes the converter shrink every
// page to its width: the cells whose texts would widen it are marked for
// the style sheet to break their lines.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "reports/HtmlReportWriter.h"

namespace
{

bool IsHeading(const pugi::xml_node& node)
{
    const std::string_view name = node.name();
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

bool HasOnlyHeaderCells(const pugi::xml_node& row)
{
    return row.child("th") && !row.child("td");
}

// The row of column headings from the first rows of the body to the end of
// the head.
void MoveColumnHeadingsToHead(pugi::xml_node table)
{
    pugi::xml_node head = table.child("thead");
    const pugi::xml_node body = table.child("tbody");
    const pugi::xml_node first = body.child("tr");
    if (head && first && HasOnlyHeaderCells(first))
        head.append_move(first);
}

// The characters of a cell's text (UTF-8), its longest run without a space
// among them.
struct CellTextLength
{
    std::size_t characters = 0;
    std::size_t longestWord = 0;
};

void MeasureText(const pugi::xml_node& node, CellTextLength& length, std::size_t& word)
{
    if (node.type() == pugi::node_pcdata)
    {
        for (const char* c = node.value(); *c != '\0'; ++c)
        {
            const unsigned char byte = static_cast<unsigned char>(*c);
            if ((byte & 0xC0) == 0x80)
                continue;  // within a character
            ++length.characters;
            if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r')
                word = 0;
            else
                length.longestWord = std::max(length.longestWord, ++word);
        }
        return;
    }
    for (const pugi::xml_node child : node.children())
        MeasureText(child, length, word);
}

// The characters a line of each column of a table holds, reckoned from its
// texts: each column but the one of the longest texts as wide as its
// longest word (its heading's too) or its longest text up to kPdfLongWord
// characters, with kPdfCellPadding characters of padding; the column of
// the longest texts the rest of kPdfPageCharacters.
std::vector<std::size_t> ColumnCapacities(const pugi::xml_node& table, const std::vector<pugi::xml_node>& rows)
{
    std::vector<std::size_t> longest;
    std::vector<std::size_t> word;
    const auto measure = [&](const pugi::xml_node& row, bool heading) {
        std::size_t column = 0;
        for (const pugi::xml_node cell : row.children())
        {
            if (cell.type() != pugi::node_element)
                continue;
            CellTextLength length;
            std::size_t run = 0;
            MeasureText(cell, length, run);
            if (column >= longest.size())
                longest.resize(column + 1, 0), word.resize(column + 1, 0);
            if (!heading)
                longest[column] = std::max(longest[column], length.characters);
            word[column] = std::max(word[column], length.longestWord);
            ++column;
        }
    };
    for (const pugi::xml_node& row : rows)
        measure(row, false);
    if (const pugi::xml_node headings = table.child("thead").last_child(); headings && !longest.empty())
        if (static_cast<std::size_t>(std::distance(headings.children().begin(), headings.children().end())) ==
            longest.size())
            measure(headings, true);
    if (longest.empty())
        return {};
    const std::size_t widest =
        static_cast<std::size_t>(std::max_element(longest.begin(), longest.end()) - longest.begin());
    std::vector<std::size_t> capacity(longest.size(), 1);
    std::size_t others = 0;
    for (std::size_t j = 0; j < longest.size(); ++j)
    {
        if (j == widest)
            continue;
        capacity[j] = std::max<std::size_t>(1, std::max(word[j], std::min(longest[j], CHtmlReportWriter::kPdfLongWord)));
        others += capacity[j] + CHtmlReportWriter::kPdfCellPadding;
    }
    const std::size_t page = CHtmlReportWriter::kPdfPageCharacters;
    const std::size_t rest = page > others + CHtmlReportWriter::kPdfCellPadding
                                 ? page - others - CHtmlReportWriter::kPdfCellPadding
                                 : 0;
    capacity[widest] = std::max(rest, CHtmlReportWriter::kPdfLongWord);
    return capacity;
}

// A row's height in rows of one line: the lines of its cells at their
// columns' characters a line, each line after the first seven tenths of a
// row of one line (a line of text of a row of one line, whose padding and
// border come once).
double RowWeight(const pugi::xml_node& row, const std::vector<std::size_t>& capacity)
{
    std::size_t lines = 1;
    std::size_t column = 0;
    for (const pugi::xml_node cell : row.children())
    {
        if (cell.type() != pugi::node_element)
            continue;
        CellTextLength length;
        std::size_t word = 0;
        MeasureText(cell, length, word);
        const std::size_t perLine = column < capacity.size() ? capacity[column] : CHtmlReportWriter::kPdfLongWord;
        lines = std::max(lines, (length.characters + perLine - 1) / perLine);
        ++column;
    }
    return 1.0 + 0.7 * static_cast<double>(lines - 1);
}

// The part each row goes to when rows of these weights are cut into that
// many parts of about equal weight: a row goes to the part in whose share of
// the whole weight its middle lies, the k-th part ending at the whole
// weight times k / parts rounded up (so that rows of one line share out
// with the earlier parts the one row longer).
std::vector<std::size_t> ShareOut(const std::vector<double>& weights, std::size_t parts)
{
    double total = 0;
    for (const double weight : weights)
        total += weight;
    std::vector<std::size_t> part(weights.size(), 0);
    double start = 0;
    std::size_t current = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        const double middle = start + weights[i] / 2;
        while (current + 1 < parts &&
               middle > std::ceil(total * static_cast<double>(current + 1) / static_cast<double>(parts) - 1e-9))
            ++current;
        part[i] = current;
        start += weights[i];
    }
    return part;
}

// A table of more than a page's rows (kPdfRowsPerPage rows of one line;
// rows whose texts wrap count for more, RowWeight) as the fewest tables of
// about equal weight that each fit a page (never one of a row or two and
// the total alone on a page of its own): the first keeps its place, each
// further one starts a page under a copy of the head, and the last takes
// the foot.
void CutIntoPages(pugi::xml_node table, std::size_t rowsPerPage)
{
    pugi::xml_node body = table.child("tbody");
    std::vector<pugi::xml_node> rows;
    for (const pugi::xml_node row : body.children("tr"))
        rows.push_back(row);
    const std::vector<std::size_t> capacity = ColumnCapacities(table, rows);
    std::vector<double> weights;
    double total = 0;
    for (const pugi::xml_node& row : rows)
    {
        weights.push_back(RowWeight(row, capacity));
        total += weights.back();
    }
    const double page = static_cast<double>(rowsPerPage);
    if (rowsPerPage == 0 || total <= page)
        return;

    // The fewest parts none of which is heavier than a page, unless it is
    // a single row.
    std::vector<std::size_t> part;
    for (std::size_t parts = static_cast<std::size_t>(std::ceil(total / page - 1e-9)); parts <= rows.size(); ++parts)
    {
        part = ShareOut(weights, parts);
        std::vector<double> partWeight(parts, 0);
        std::vector<std::size_t> partRows(parts, 0);
        for (std::size_t i = 0; i < rows.size(); ++i)
            partWeight[part[i]] += weights[i], ++partRows[part[i]];
        bool fits = true;
        for (std::size_t k = 0; k < parts; ++k)
            fits = fits && (partWeight[k] <= page || partRows[k] <= 1);
        if (fits)
            break;
    }
    pugi::xml_node previous = table;
    pugi::xml_node previousBody;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        if (part[i] == 0)
            continue;
        if (part[i] != part[i - 1])
        {
            pugi::xml_node next = table.parent().insert_child_after("table", previous);
            for (const pugi::xml_attribute attribute : table.attributes())
                next.append_attribute(attribute.name()).set_value(attribute.value());
            CHtmlReportWriter::SetPageBreakBefore(next);
            if (const pugi::xml_node head = table.child("thead"))
                next.append_copy(head);
            previousBody = next.append_child("tbody");
            previous = next;
        }
        previousBody.append_move(rows[i]);
    }
    if (const pugi::xml_node foot = table.child("tfoot"))
        previous.append_move(foot);
    // The converter moves a table of rows that wrap whole to the next page
    // no more when it does not fit the rest of one (nor a heading with it):
    // such a table starts a page of its own.
    if (std::any_of(weights.begin(), weights.end(), [](double weight) { return weight > 1.0; }))
        CHtmlReportWriter::SetPageBreakBefore(table);
}

// A cell (or the bold element in it) that keeps its text on one line.
bool KeepsOneLine(const pugi::xml_node& cell)
{
    return cell.attribute("nowrap") || cell.child("strong").attribute("nowrap");
}

// The cells whose texts would widen their table past the page: a word
// longer than kPdfLongWord characters (a name or a folder without spaces),
// or a text of more than kPdfLongLine characters kept on one line. The
// style sheet lets their lines break, within a word where they must.
void MarkLongTexts(pugi::xml_node body)
{
    for (const pugi::xpath_node found : body.select_nodes(".//td | .//th"))
    {
        const pugi::xml_node cell = found.node();
        CellTextLength length;
        std::size_t word = 0;
        MeasureText(cell, length, word);
        if (length.longestWord > CHtmlReportWriter::kPdfLongWord ||
            (KeepsOneLine(cell) && length.characters > CHtmlReportWriter::kPdfLongLine))
            CHtmlReportWriter::AddClass(cell, CHtmlReportWriter::kPdfLongTextClass);
    }
}

// Each run of headings in one block with the element that follows it.
void KeepHeadingsWithNext(pugi::xml_node parent)
{
    std::vector<pugi::xml_node> children;
    for (const pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element)
            children.push_back(child);
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        if (!IsHeading(children[i]))
            continue;
        std::size_t last = i;
        while (last + 1 < children.size() && IsHeading(children[last]))
            ++last;
        if (IsHeading(children[last]))
            break;
        pugi::xml_node block = parent.insert_child_before("div", children[i]);
        CHtmlReportWriter::AddClass(block, CHtmlReportWriter::kPdfKeepClass);
        for (std::size_t k = i; k <= last; ++k)
            block.append_move(children[k]);
        // What starts a page starts it with its headings.
        if (CHtmlReportWriter::RemoveClass(children[last], CHtmlReportWriter::kPageBreakBeforeClass))
            CHtmlReportWriter::SetPageBreakBefore(children[i]);
        i = last;
    }
}

}  // namespace

void CHtmlReportWriter::ArrangeForPdfPages(pugi::xml_node body)
{
    std::vector<pugi::xml_node> tables;
    for (const pugi::xpath_node found : body.select_nodes(".//table"))
        tables.push_back(found.node());
    for (const pugi::xml_node table : tables)
    {
        MoveColumnHeadingsToHead(table);
        // Tables side by side are short; those of the page's width are cut.
        if (std::string_view(table.parent().name()) == "section")
            CutIntoPages(table, kPdfRowsPerPage);
    }
    for (const pugi::xpath_node section : body.select_nodes(".//section"))
        KeepHeadingsWithNext(section.node());
    MarkLongTexts(body);
}
