// The PDF form's arrangement for the converter's pages. The converter's
// engine neither repeats a table's head on the pages the table runs onto
// nor keeps a heading with what follows it, and it cuts blocks laid out side
// by side at a page's foot. It does move a block that would not fit on the
// page's rest whole to the next page (page-break-inside: avoid), and the
// PDF style sheet uses that: the tables' heading rows are in their heads,
// a table too long for one page is cut into tables of a page each, every
// one under the table's head, and a heading goes in one block with what
// follows it.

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

// A table of more rows than a page holds as that many tables: the first
// keeps its place, each further one starts a page under a copy of the head,
// and the last takes the foot.
void CutIntoPages(pugi::xml_node table, std::size_t rowsPerPage)
{
    pugi::xml_node body = table.child("tbody");
    std::vector<pugi::xml_node> rows;
    for (const pugi::xml_node row : body.children("tr"))
        rows.push_back(row);
    if (rows.size() <= rowsPerPage)
        return;
    pugi::xml_node previous = table;
    for (std::size_t start = rowsPerPage; start < rows.size(); start += rowsPerPage)
    {
        pugi::xml_node next = table.parent().insert_child_after("table", previous);
        for (const pugi::xml_attribute attribute : table.attributes())
            next.append_attribute(attribute.name()).set_value(attribute.value());
        CHtmlReportWriter::SetPageBreakBefore(next);
        if (const pugi::xml_node head = table.child("thead"))
            next.append_copy(head);
        pugi::xml_node nextBody = next.append_child("tbody");
        for (std::size_t i = start; i < rows.size() && i < start + rowsPerPage; ++i)
            nextBody.append_move(rows[i]);
        previous = next;
    }
    if (const pugi::xml_node foot = table.child("tfoot"))
        previous.append_move(foot);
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
}
