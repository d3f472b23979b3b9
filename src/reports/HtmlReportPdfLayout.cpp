// The PDF form's arrangement for the converter's pages. The converter's
// engine neither repeats a table's head on the pages the table runs onto
// nor keeps a heading with what follows it, and it cuts blocks laid out side
// by side at a page's foot. It does move a block that would not fit on the
// page's rest whole to the next page (page-break-inside: avoid), and the
// PDF style sheet uses that: the tables' heading rows are in their heads,
// a table too long for one page is cut into tables of a page each, every
// one under the table's head, and a heading goes in one block with what
// follows it. Where a table is cut is reckoned from its rows' heights as
// the converter lays them out: each cell's text wrapped at the width of its
// column in the page's font. A table wider than the page makes the
// converter shrink every page to its width: the cells whose texts would
// widen it are marked for the style sheet to break their lines.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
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

bool HasClass(const pugi::xml_node& node, std::string_view cls)
{
    std::string_view classes = node.attribute("class").value();
    while (!classes.empty())
    {
        const std::size_t space = classes.find(' ');
        if (classes.substr(0, space) == cls)
            return true;
        classes = space == std::string_view::npos ? std::string_view() : classes.substr(space + 1);
    }
    return false;
}

// --- The converter's page as the PDF style sheet lays it out, in the style
// sheet's px. The converter lays the 257 mm between the page's side margins
// out as 1264 px (0.576 pt a px) and the 175 mm between its top and bottom
// margins as 861 px; the body's side margins (4rem) take 80 px of the
// width.
constexpr double kPageTextWidth = 1184.0;
constexpr double kPageTextHeight = 861.0;
// The part of a page the estimates fill: room for a text wider than
// reckoned or a converter that lays the page out a little smaller.
constexpr double kPageFill = 0.95;
// The style sheet's sizes: the text's size (11 px in the large tables), its
// lines 1.5 times as high; a cell's padding across (none before the first
// column nor after the last) and down (less in the name-value tables, which
// have no borders); a row's border, 2 px under the head's rows; the
// headings' sizes (h1 to h6) and their margin below.
constexpr double kFontSize = 10.0;
constexpr double kLargeFontSize = 11.0;
constexpr double kLineHeight = 1.5;
constexpr double kCellPaddingAcross = 7.5;
constexpr double kCellPaddingDown = 3.0;
constexpr double kNameValuePaddingDown = 1.0;
constexpr double kNameValueLabelPadding = 10.0;
constexpr double kRowBorder = 1.0;
constexpr double kHeadRowBorder = 2.0;
constexpr std::array<double, 6> kHeadingSizes = {24.0, 18.0, 16.0, 14.0, 13.0, 12.0};
constexpr double kHeadingMargin = 5.0;

// The advance widths of the printable ASCII characters (from the space on)
// in thousandths of an em, regular and bold: the wider of the two faces the
// converter finds for the style sheet's Arial on Linux (DejaVu Sans and
// Liberation Sans). Every other character counts an em.
constexpr std::array<std::uint16_t, 95> kRegularWidths = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 556, 1015, 684, 686, 722, 770, 667,
    611, 778, 752, 295, 500, 667, 557, 863, 748, 787, 667, 787, 722, 667, 611, 732, 684, 989, 685,
    667, 685, 390, 337, 390, 838, 556, 500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838};
constexpr std::array<std::uint16_t, 95> kBoldWidths = {
    348, 456, 521, 838, 696, 1002, 872, 306, 457, 457, 523, 838, 380, 415, 380, 365, 696, 696, 696,
    696, 696, 696, 696, 696, 696, 696, 400, 400, 838, 838, 838, 611, 1000, 774, 762, 734, 830, 683,
    683, 821, 837, 372, 556, 775, 637, 995, 837, 850, 733, 850, 770, 720, 682, 812, 774, 1103, 771,
    724, 725, 457, 365, 457, 838, 556, 500, 675, 716, 593, 716, 678, 435, 716, 712, 343, 343, 665,
    343, 1042, 712, 687, 716, 716, 493, 595, 478, 712, 652, 924, 645, 652, 582, 712, 365, 712, 838};
constexpr double kOtherWidth = 1000.0;

// A character of a cell's text as laid out: its width in px, and whether
// a line may break after it (a hyphen), at it (a space, which takes no room
// at a line's end) or must (a line break).
struct Glyph
{
    enum class Kind : std::uint8_t
    {
        Letter,
        Hyphen,
        Space,
        LineBreak
    };
    double width = 0.0;
    Kind kind = Kind::Letter;
};

// The length of the character reference ("&sup2;", "&#178;") at the text's
// start; 0 when there is none.
std::size_t ReferenceLength(std::string_view text)
{
    constexpr std::size_t kLongestName = 10;
    if (text.empty() || text[0] != '&')
        return 0;
    const std::size_t end = text.substr(0, kLongestName + 2).find(';');
    if (end == std::string_view::npos || end < 2)
        return 0;
    const auto isNameCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '#'; };
    const std::string_view name = text.substr(1, end - 1);
    return std::all_of(name.begin(), name.end(), isNameCharacter) ? end + 1 : 0;
}

// The characters of the node's texts at that size, bold in a heading cell
// or a bold element; a line break element a line break.
void CollectGlyphs(const pugi::xml_node& node, bool bold, double size, std::vector<Glyph>& glyphs)
{
    if (node.type() == pugi::node_pcdata)
    {
        const std::array<std::uint16_t, 95>& widths = bold ? kBoldWidths : kRegularWidths;
        const std::string_view text = node.value();
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            const unsigned char byte = static_cast<unsigned char>(text[i]);
            if ((byte & 0xC0) == 0x80)
                continue;  // within a character
            Glyph glyph;
            if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r')
                glyph = {static_cast<double>(widths[0]), Glyph::Kind::Space};
            else if (const std::size_t reference = ReferenceLength(text.substr(i)); reference > 0)
                glyph.width = kOtherWidth, i += reference - 1;
            else if (byte >= 0x80)
                glyph.width = kOtherWidth;
            else if (byte >= 0x20 && byte < 0x7F)
                glyph = {static_cast<double>(widths[byte - 0x20]),
                         byte == '-' ? Glyph::Kind::Hyphen : Glyph::Kind::Letter};
            else
                continue;
            glyph.width *= size / 1000.0;
            glyphs.push_back(glyph);
        }
        return;
    }
    const std::string_view name = node.name();
    if (name == "br")
    {
        glyphs.push_back({0.0, Glyph::Kind::LineBreak});
        return;
    }
    bold = bold || name == "th" || name == "strong" || name == "b";
    for (const pugi::xml_node child : node.children())
        CollectGlyphs(child, bold, size, glyphs);
}

// A run of a text's characters between two places where a line may break:
// its first and last character, its width, and the width of the space after
// it (none before a hyphen's break); whether a line break comes before it.
struct Piece
{
    std::size_t begin = 0;
    std::size_t end = 0;
    double width = 0.0;
    double space = 0.0;
    bool newLine = false;
};

std::vector<Piece> CutIntoPieces(const std::vector<Glyph>& glyphs)
{
    std::vector<Piece> pieces;
    Piece piece;
    bool newLine = false;
    const auto close = [&] {
        if (piece.end > piece.begin)
            pieces.push_back(piece), newLine = false;
        piece = Piece{};
    };
    for (std::size_t i = 0; i < glyphs.size(); ++i)
    {
        const Glyph& glyph = glyphs[i];
        if (glyph.kind == Glyph::Kind::LineBreak)
        {
            close();
            if (newLine)  // an empty line
                pieces.push_back(Piece{i, i, 0.0, 0.0, true});
            newLine = true;
            continue;
        }
        if (glyph.kind == Glyph::Kind::Space)
        {
            if (piece.end > piece.begin)
                piece.space += glyph.width;
            continue;
        }
        if (piece.space > 0.0)
            close();
        if (piece.end == piece.begin)
            piece = Piece{i, i, 0.0, 0.0, newLine};
        piece.end = i + 1;
        piece.width += glyph.width;
        if (glyph.kind == Glyph::Kind::Hyphen)
            close();
    }
    close();
    return pieces;
}

// A cell's text as the converter lays it out: its characters and the runs
// between the places where a line may break; whether its lines may break
// (not in a cell kept on one line) and within a word where a word is wider
// than its column (in a cell marked for its long text); its lines' height
// and the columns it spans.
struct CellText
{
    std::vector<Glyph> glyphs;
    std::vector<Piece> pieces;
    bool wraps = true;
    bool breaksWords = false;
    double lineHeight = kFontSize * kLineHeight;
    std::size_t span = 1;
};

CellText ReadCell(const pugi::xml_node& cell, double size)
{
    CellText text;
    CollectGlyphs(cell, false, size, text.glyphs);
    text.pieces = CutIntoPieces(text.glyphs);
    text.breaksWords = HasClass(cell, CHtmlReportWriter::kPdfLongTextClass);
    text.wraps = text.breaksWords || !cell.attribute("nowrap");
    text.lineHeight = size * kLineHeight;
    text.span = std::max(1u, cell.attribute("colspan").as_uint(1));
    return text;
}

// The width of the text's widest line when no line breaks but where it
// must.
double WidestLine(const CellText& text)
{
    double widest = 0.0;
    double line = 0.0;
    for (const Piece& piece : text.pieces)
    {
        if (piece.newLine)
            line = 0.0;
        widest = std::max(widest, line + piece.width);
        line += piece.width + piece.space;
    }
    return widest;
}

// The narrowest the text can be laid out: its widest run between two
// places where a line may break, or character where any may.
double NarrowestWidth(const CellText& text)
{
    if (!text.wraps)
        return WidestLine(text);
    double narrowest = 0.0;
    if (text.breaksWords)
        for (const Glyph& glyph : text.glyphs)
            narrowest = std::max(narrowest, glyph.width);
    else
        for (const Piece& piece : text.pieces)
            narrowest = std::max(narrowest, piece.width);
    return narrowest;
}

// The lines the text takes in a column of that width (less its padding),
// each line filled with the runs that fit before the next starts one; a
// run wider than the column starts its own line and, where words may
// break, fills lines with its characters.
std::size_t CountLines(const CellText& text, double width)
{
    std::size_t lines = 1;
    double x = 0.0;
    for (const Piece& piece : text.pieces)
    {
        if (piece.newLine)
            ++lines, x = 0.0;
        else if (text.wraps && x > 0.0 && x + piece.width > width)
            ++lines, x = 0.0;
        if (text.wraps && text.breaksWords && piece.width > width)
        {
            for (std::size_t i = piece.begin; i < piece.end; ++i)
            {
                if (x > 0.0 && x + text.glyphs[i].width > width)
                    ++lines, x = 0.0;
                x += text.glyphs[i].width;
            }
        }
        else
            x += piece.width;
        x += piece.space;
    }
    return lines;
}

// A table's rows as laid out: each row's cells, and whether it is a row of
// the head (its border is the head's); the style of the table (the large
// text and the name-value tables' narrow padding without borders).
struct TableText
{
    struct Row
    {
        pugi::xml_node node;
        std::vector<CellText> cells;
        bool head = false;
    };
    std::vector<Row> rows;
    bool nameValue = false;
    std::size_t columns = 0;
};

TableText ReadTable(const pugi::xml_node& table)
{
    TableText text;
    text.nameValue = HasClass(table, "name-value");
    const double size = HasClass(table, "txt-lg") ? kLargeFontSize : kFontSize;
    for (const char* part : {"thead", "tbody", "tfoot"})
        for (const pugi::xml_node row : table.child(part).children("tr"))
        {
            TableText::Row read{row, {}, std::string_view(part) == "thead"};
            std::size_t columns = 0;
            for (const pugi::xml_node cell : row.children())
                if (cell.type() == pugi::node_element)
                {
                    read.cells.push_back(ReadCell(cell, size));
                    columns += read.cells.back().span;
                }
            text.columns = std::max(text.columns, columns);
            text.rows.push_back(std::move(read));
        }
    return text;
}

// The padding across a cell of the columns from `column` on (`span` of
// them).
double PaddingAcross(const TableText& table, std::size_t column, std::size_t span)
{
    if (table.nameValue)
        return column == 0 ? kNameValueLabelPadding : 0.0;
    return (column == 0 ? 0.0 : kCellPaddingAcross) + (column + span >= table.columns ? 0.0 : kCellPaddingAcross);
}

// The columns' widths (with their padding) in a table as wide as its texts
// on one line or the page: each column first its narrowest width, then in
// turn its share of the rest of the width in proportion to its width on one
// line (never below its narrowest), what the columns take beyond the width
// given back, from the last column, in proportion to what each took beyond
// its narrowest (the converter's automatic table layout). Cells that span
// columns do not widen them.
std::vector<double> ColumnWidths(const TableText& table, double available)
{
    std::vector<double> narrowest(table.columns, 0.0);
    std::vector<double> widest(table.columns, 0.0);
    for (const TableText::Row& row : table.rows)
    {
        std::size_t column = 0;
        for (const CellText& cell : row.cells)
        {
            if (cell.span == 1 && column < table.columns)
            {
                const double padding = PaddingAcross(table, column, 1);
                narrowest[column] = std::max(narrowest[column], NarrowestWidth(cell) + padding);
                widest[column] = std::max(widest[column], WidestLine(cell) + padding);
            }
            column += cell.span;
        }
    }
    const double allNarrowest = std::accumulate(narrowest.begin(), narrowest.end(), 0.0);
    double allWidest = std::accumulate(widest.begin(), widest.end(), 0.0);
    if (allWidest <= available)
        return widest;
    if (allNarrowest >= available || allWidest <= 0.0)
        return narrowest;
    std::vector<double> width(table.columns, 0.0);
    double rest = available;
    for (std::size_t j = 0; j < table.columns; ++j)
    {
        width[j] = allWidest > 0.0 ? std::max(narrowest[j], rest * widest[j] / allWidest) : narrowest[j];
        rest -= width[j];
        allWidest -= widest[j];
    }
    double beyond = 0.0;
    for (std::size_t j = 0; j < table.columns; ++j)
        beyond += width[j] - narrowest[j];
    for (std::size_t j = table.columns; j-- > 0 && rest < 0.0 && beyond > 0.0;)
    {
        const double over = width[j] - narrowest[j];
        const double reduce = rest * over / beyond;
        width[j] += reduce;
        rest -= reduce;
        beyond -= over;
    }
    return width;
}

// The padding and border of a row of the table's body.
double RowFrame(const TableText& table)
{
    return table.nameValue ? 2.0 * kNameValuePaddingDown : 2.0 * kCellPaddingDown + kRowBorder;
}

// A row's height in px: its tallest cell's lines, padding and border.
double RowHeight(const TableText& table, const TableText::Row& row, const std::vector<double>& widths)
{
    double height = 0.0;
    std::size_t column = 0;
    for (const CellText& cell : row.cells)
    {
        double width = -PaddingAcross(table, column, cell.span);
        for (std::size_t j = column; j < column + cell.span && j < widths.size(); ++j)
            width += widths[j];
        height = std::max(height, static_cast<double>(CountLines(cell, width)) * cell.lineHeight);
        column += cell.span;
    }
    return height + RowFrame(table) + (row.head && !table.nameValue ? kHeadRowBorder - kRowBorder : 0.0);
}

// The height of the headings just before the element, which go to its page
// with it.
double HeadingsHeight(const pugi::xml_node& element)
{
    double height = 0.0;
    const auto previous = [](pugi::xml_node node) {
        do
            node = node.previous_sibling();
        while (node && node.type() != pugi::node_element);
        return node;
    };
    for (pugi::xml_node node = previous(element); node && IsHeading(node); node = previous(node))
    {
        const double size = kHeadingSizes[static_cast<std::size_t>(node.name()[1] - '1')];
        CellText text;
        CollectGlyphs(node, true, size, text.glyphs);
        text.pieces = CutIntoPieces(text.glyphs);
        text.breaksWords = true;
        height += static_cast<double>(CountLines(text, kPageTextWidth)) * size * kLineHeight + kHeadingMargin;
    }
    return height;
}

// The part each row goes to when rows of these heights, after a block that
// high (`before`: the headings) and before one that high (`after`: the
// foot), are cut into that many parts of about equal height: a row goes to
// the part in whose share of the whole height its middle lies, the k-th
// part ending at the whole height times k / parts (a row whose middle is
// that end goes with the earlier part).
std::vector<std::size_t> ShareOut(const std::vector<double>& heights, std::size_t parts, double before, double after)
{
    const double total = before + std::accumulate(heights.begin(), heights.end(), 0.0) + after;
    std::vector<std::size_t> part(heights.size(), 0);
    double start = before;
    std::size_t current = 0;
    for (std::size_t i = 0; i < heights.size(); ++i)
    {
        const double middle = start + heights[i] / 2;
        while (current + 1 < parts &&
               middle > total * static_cast<double>(current + 1) / static_cast<double>(parts) + 1e-6)
            ++current;
        part[i] = current;
        start += heights[i];
    }
    return part;
}

// The part of each of the rows of these heights, of a run that fits the
// page (`page` high) row by row, cut into the fewest parts of about equal
// height (ShareOut) none of which is taller than the page unless it is a
// single row; the rows alone when no such count of parts is found. The
// headings (`before`) go with the first part, the foot (`after`) with the
// last. Parts are counted from `first`; a part may be left empty.
std::vector<std::size_t> CutRun(const std::vector<double>& heights, double page, double before, double after,
                                std::size_t first)
{
    const std::size_t count = heights.size();
    const double total = before + std::accumulate(heights.begin(), heights.end(), 0.0) + after;
    // At least the parts the whole height needs, at most one a row.
    const double fewest = std::clamp(std::ceil(total / page - 1e-9), 1.0, static_cast<double>(count));
    std::vector<std::size_t> part(count, 0);
    bool fits = false;
    for (std::size_t parts = static_cast<std::size_t>(fewest); parts <= count && !fits; ++parts)
    {
        part = ShareOut(heights, parts, before, after);
        std::vector<double> partHeight(parts, 0);
        std::vector<std::size_t> partRows(parts, 0);
        for (std::size_t i = 0; i < count; ++i)
            partHeight[part[i]] += heights[i], ++partRows[part[i]];
        partHeight.front() += before;
        partHeight.back() += after;
        fits = true;
        for (std::size_t k = 0; k < parts; ++k)
            fits = fits && (partHeight[k] <= page || partRows[k] <= 1);
    }
    if (!fits)
        std::iota(part.begin(), part.end(), std::size_t{0});
    for (std::size_t& number : part)
        number += first;
    return part;
}

// A table taller than a page (with the headings before it, which go with
// it, and its foot) as the fewest tables of about equal height that each
// fit a page under the table's head, a row taller than a page (a long
// comment) a table of its own, which the converter cuts over its pages:
// each table starts a page, the first with the headings, each further one
// under a copy of the head, and the last takes the foot. The rows between
// two rows taller than a page are cut apart from the others. The heights
// are the converter's (RowHeight): every row's cells wrapped at their
// columns' widths (ColumnWidths) of the page's width. A head that leaves no
// room on a page is not repeated: the table stays whole.
void CutIntoPages(pugi::xml_node table)
{
    const TableText text = ReadTable(table);
    if (text.columns == 0)
        return;
    const std::vector<double> widths = ColumnWidths(text, kPageTextWidth);
    std::vector<pugi::xml_node> rows;
    std::vector<double> heights;
    double head = 0.0;
    double foot = 0.0;
    for (const TableText::Row& row : text.rows)
    {
        const double height = RowHeight(text, row, widths);
        if (row.head)
            head += height;
        else if (row.node.parent() == table.child("tbody"))
        {
            rows.push_back(row.node);
            heights.push_back(height);
        }
        else
            foot += height;
    }
    if (rows.empty())
        return;
    // The headings go with the first part, the foot with the last; the
    // last row's border under each.
    const double headings = HeadingsHeight(table);
    const double page = kPageTextHeight * kPageFill - head - kRowBorder;
    const double total = std::accumulate(heights.begin(), heights.end(), 0.0);
    if (page <= 0.0 || headings + total + foot <= page)
        return;

    // Each run of rows that fit a page cut on its own, each row taller than
    // a page a part of its own.
    std::vector<std::size_t> part;
    part.reserve(rows.size());
    for (std::size_t begin = 0; begin < rows.size();)
    {
        const std::size_t next = part.empty() ? 0 : part.back() + 1;
        if (heights[begin] > page)
        {
            part.push_back(next);
            ++begin;
            continue;
        }
        std::size_t end = begin;
        while (end < rows.size() && heights[end] <= page)
            ++end;
        const std::vector<double> run(heights.begin() + static_cast<std::ptrdiff_t>(begin),
                                      heights.begin() + static_cast<std::ptrdiff_t>(end));
        const std::vector<std::size_t> runParts =
            CutRun(run, page, begin == 0 ? headings : 0.0, end == rows.size() ? foot : 0.0, next);
        part.insert(part.end(), runParts.begin(), runParts.end());
        begin = end;
    }
    // A new table where a row's part is not the one before it (parts left
    // empty take none); the first part's rows stay where they are.
    pugi::xml_node previous = table;
    pugi::xml_node previousBody;
    for (std::size_t i = 1; i < rows.size(); ++i)
    {
        if (part[i] != part[i - 1])
        {
            pugi::xml_node next = table.parent().insert_child_after("table", previous);
            for (const pugi::xml_attribute attribute : table.attributes())
                next.append_attribute(attribute.name()).set_value(attribute.value());
            CHtmlReportWriter::SetPageBreakBefore(next);
            if (const pugi::xml_node tableHead = table.child("thead"))
                next.append_copy(tableHead);
            previousBody = next.append_child("tbody");
            previous = next;
        }
        if (previousBody)
            previousBody.append_move(rows[i]);
    }
    if (const pugi::xml_node tableFoot = table.child("tfoot"); tableFoot && previous != table)
        previous.append_move(tableFoot);
    // The first part fills most of a page, and the converter moves a block
    // that tall to the next page without the heading before it: the table
    // starts a page of its own.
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
    // The cells of long texts are marked first: the tables' rows are
    // measured as the style sheet lays them out.
    MarkLongTexts(body);
    std::vector<pugi::xml_node> tables;
    for (const pugi::xpath_node found : body.select_nodes(".//table"))
        tables.push_back(found.node());
    for (const pugi::xml_node table : tables)
    {
        MoveColumnHeadingsToHead(table);
        // Tables side by side are short; those of the page's width are cut.
        if (std::string_view(table.parent().name()) == "section")
            CutIntoPages(table);
    }
    for (const pugi::xpath_node section : body.select_nodes(".//section"))
        KeepHeadingsWithNext(section.node());
}
