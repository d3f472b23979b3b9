/*
 * Holds a sheet of cells addressed from 1 by column and row, with row 0 for column headers, column
 * 0 for row labels and (0, 0) for a corner text. Each cell keeps its text, its formatting and an
 * index into m_types, where TypeIndex stores equal cell types once. Changes reach the registered
 * observers as either a cell-range change or a structure change, and SetRedraw can hold these back
 * and send one structure change later. The active cell or a selected block is the target of the
 * position-less SetText and SetValue. Typed input passes through the cell's type before it is
 * stored.
 */
#include "controls/gridmodel/GridSheetModel.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace
{

// Out-of-range positions return a reference to this one empty string, because GetText returns by
// reference.
const std::string kNoText;

// Spreadsheet column letters: A..Z, AA..AZ, BA, ...
std::string ColumnLetters(int column)
{
    // Counts in base 26 with no zero digit: 1 gives "A", 26 "Z", 27 "AA". For 28, digit 1 gives
    // "B" and column becomes 1, then digit 0 gives "A", so the result is "AB". Zero or less gives
    // "".
    std::string letters;
    while (column > 0)
    {
        const int digit = (column - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

} // namespace

CGridSheetModel::CGridSheetModel(int columnCount, int rowCount)
{
    // Columns are sized first, so the rows that SetRowCount creates get a full set of cells
    // directly. No observer is registered yet, so these notifications reach no one.
    SetColumnCount(columnCount);
    SetRowCount(rowCount);
}

void CGridSheetModel::AddObserver(CIGridSheetObserver* observer)
{
    // Null and an already-registered observer are ignored, so each observer is called once per
    // change. Only the pointer is kept, so an observer must be removed before it is destroyed.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CGridSheetModel::RemoveObserver(CIGridSheetObserver* observer)
{
    // Removes every copy of the pointer; a pointer that was never registered changes nothing.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CGridSheetModel::CellsChanged(const CGridRange& cells)
{
    // While redraw is off, the range is not kept, only the fact that something changed; SetRedraw
    // later sends a structure change for it.
    if (m_redrawOffCount > 0)
    {
        m_changedWhileOff = true;
        return;
    }
    for (CIGridSheetObserver* observer : m_observers)
        observer->OnGridCellsChanged(cells);
}

void CGridSheetModel::StructureChanged()
{
    if (m_redrawOffCount > 0)
    {
        m_changedWhileOff = true;
        return;
    }
    for (CIGridSheetObserver* observer : m_observers)
        observer->OnGridStructureChanged();
}

void CGridSheetModel::SetRedraw(bool on)
{
    // Offs nest: each off needs its own on.
    if (!on)
    {
        ++m_redrawOffCount;
        return;
    }
    // An on with nothing turned off is ignored, so the count never goes below zero.
    if (m_redrawOffCount == 0)
        return;
    // Only the on that ends the last off notifies, and only when something changed in between. For
    // example, off, off, SetText, on sends nothing, and the second on then sends one
    // StructureChanged.
    if (--m_redrawOffCount == 0 && m_changedWhileOff)
    {
        m_changedWhileOff = false;
        StructureChanged();
    }
}

void CGridSheetModel::SetRowCount(int rows)
{
    // A negative count becomes 0; an unchanged count sends no notification.
    rows = std::max(rows, 0);
    if (rows == GetRowCount())
        return;
    const std::size_t oldCount = m_rows.size();
    m_rows.resize(static_cast<std::size_t>(rows));
    // New rows get one cell per column. Shrinking drops the trailing rows together with their
    // texts, labels and data.
    for (std::size_t r = oldCount; r < m_rows.size(); ++r)
        m_rows[r].cells.resize(m_columns.size());
    StructureChanged();
}

void CGridSheetModel::SetColumnCount(int columns)
{
    columns = std::max(columns, 0);
    if (columns == GetColumnCount())
        return;
    m_columns.resize(static_cast<std::size_t>(columns));
    // Every existing row is resized, so each row always holds exactly GetColumnCount cells.
    for (Row& row : m_rows)
        row.cells.resize(m_columns.size());
    StructureChanged();
}

double CGridSheetModel::GetColumnWidth(int column) const
{
    // Outside the columns, the default width is reported rather than an error.
    if (column < 1 || column > GetColumnCount())
        return kDefaultColumnWidth;
    return m_columns[static_cast<std::size_t>(column - 1)].width;
}

void CGridSheetModel::SetColumnWidth(int column, double characters)
{
    // The negated test also refuses NaN, which fails every comparison.
    if (column < 1 || column > GetColumnCount() || !(characters >= 0.0))
        return;
    m_columns[static_cast<std::size_t>(column - 1)].width = characters;
    StructureChanged();
}

bool CGridSheetModel::IsColumnHidden(int column) const
{
    return column >= 1 && column <= GetColumnCount() && m_columns[static_cast<std::size_t>(column - 1)].hidden;
}

void CGridSheetModel::SetColumnHidden(int column, bool hidden)
{
    if (column < 1 || column > GetColumnCount())
        return;
    m_columns[static_cast<std::size_t>(column - 1)].hidden = hidden;
    StructureChanged();
}

void CGridSheetModel::SetColumnHeadersShown(bool shown)
{
    // These setters notify observers even when the value is unchanged.
    m_columnHeadersShown = shown;
    StructureChanged();
}

void CGridSheetModel::SetRowLabelsShown(bool shown)
{
    m_rowLabelsShown = shown;
    StructureChanged();
}

void CGridSheetModel::SetVisibleRows(int rows)
{
    m_visibleRows = std::max(rows, 0);
    StructureChanged();
}

long CGridSheetModel::GetRowData(int row) const
{
    // Row data outside the rows reads as 0. SetRowData ignores such rows and never notifies
    // observers.
    if (row < 1 || row > GetRowCount())
        return 0;
    return m_rows[static_cast<std::size_t>(row - 1)].data;
}

void CGridSheetModel::SetRowData(int row, long data)
{
    if (row >= 1 && row <= GetRowCount())
        m_rows[static_cast<std::size_t>(row - 1)].data = data;
}

bool CGridSheetModel::IsCell(int column, int row) const
{
    // Row 0 and column 0 hold headers and labels, not cells, so IsCell is false for them.
    return column >= 1 && row >= 1 && column <= GetColumnCount() && row <= GetRowCount();
}

const CGridSheetModel::Cell* CGridSheetModel::FindCell(int column, int row) const
{
    if (!IsCell(column, row))
        return nullptr;
    return &m_rows[static_cast<std::size_t>(row - 1)].cells[static_cast<std::size_t>(column - 1)];
}

const std::string& CGridSheetModel::GetText(int column, int row) const
{
    // Row 0 holds the column headers, column 0 the row labels and (0, 0) the corner.
    if (row == 0 && column == 0)
        return m_corner;
    if (row == 0)
        return column >= 1 && column <= GetColumnCount() ? m_columns[static_cast<std::size_t>(column - 1)].header
                                                          : kNoText;
    if (column == 0)
        return row >= 1 && row <= GetRowCount() ? m_rows[static_cast<std::size_t>(row - 1)].label : kNoText;
    const Cell* cell = FindCell(column, row);
    return cell ? cell->text : kNoText;
}

void CGridSheetModel::SetText(int column, int row, std::string text)
{
    if (row == 0 || column == 0)
    {
        if (row == 0 && column == 0)
            m_corner = std::move(text);
        else if (row == 0 && column >= 1 && column <= GetColumnCount())
            m_columns[static_cast<std::size_t>(column - 1)].header = std::move(text);
        else if (column == 0 && row >= 1 && row <= GetRowCount())
            m_rows[static_cast<std::size_t>(row - 1)].label = std::move(text);
        else
            return;
        // Header, label and corner texts send a structure change. Positions outside the sheet
        // return before it, with nothing stored.
        StructureChanged();
        return;
    }
    if (!IsCell(column, row))
        return;
    m_rows[static_cast<std::size_t>(row - 1)].cells[static_cast<std::size_t>(column - 1)].text = std::move(text);
    // A cell's new text sends a change for that one cell only.
    CellsChanged(CGridRange::Cell(column, row));
}

std::string CGridSheetModel::GetDisplayText(int column, int row) const
{
    if (row == 0 || column == 0)
    {
        const std::string& text = GetText(column, row);
        // An empty header falls back to the column letters, and an empty row label to the row
        // number; an unnamed column 28 shows "AB". The corner stays empty.
        if (!text.empty() || (row == 0 && column == 0))
            return text;
        if (row == 0)
            return column <= GetColumnCount() ? ColumnLetters(column) : std::string();
        return row <= GetRowCount() ? fmt::format("{}", row) : std::string();
    }
    const Cell* cell = FindCell(column, row);
    if (!cell)
        return std::string();
    // Each cell shows its text through its own type, so dates and reals appear in display form.
    return m_types[cell->type].DisplayText(cell->text);
}

void CGridSheetModel::SetValue(int column, int row, double value)
{
    // The number is written in the form of the cell's type; for example, 2.6 in an integer cell
    // stores "3".
    if (IsCell(column, row))
        SetText(column, row, GetCellType(column, row).ValueText(value));
}

void CGridSheetModel::ClearValue(int column, int row)
{
    // This goes through SetText, so it sends a one-cell change. A position in row 0 or column 0
    // clears a header, label or corner instead.
    SetText(column, row, std::string());
}

bool CGridSheetModel::Resolve(const CGridRange& range, CGridRange& cells) const
{
    cells = range;
    // -1 at both ends of an axis means the whole axis.
    if (range.firstColumn == -1 && range.lastColumn == -1)
    {
        cells.firstColumn = 1;
        cells.lastColumn = GetColumnCount();
    }
    if (range.firstRow == -1 && range.lastRow == -1)
    {
        cells.firstRow = 1;
        cells.lastRow = GetRowCount();
    }
    // Reversed ends are swapped and the result is clipped to the sheet, so columns 5 to 2 on a
    // 3-column sheet become 2 to 3. Resolve returns false when nothing remains, as on an empty
    // sheet.
    if (cells.firstColumn > cells.lastColumn)
        std::swap(cells.firstColumn, cells.lastColumn);
    if (cells.firstRow > cells.lastRow)
        std::swap(cells.firstRow, cells.lastRow);
    cells.firstColumn = std::max(cells.firstColumn, 1);
    cells.firstRow = std::max(cells.firstRow, 1);
    cells.lastColumn = std::min(cells.lastColumn, GetColumnCount());
    cells.lastRow = std::min(cells.lastRow, GetRowCount());
    return cells.firstColumn <= cells.lastColumn && cells.firstRow <= cells.lastRow;
}

template <typename Apply>
void CGridSheetModel::ForEachCell(const CGridRange& range, Apply apply)
{
    CGridRange cells;
    if (!Resolve(range, cells))
        return;
    for (int r = cells.firstRow; r <= cells.lastRow; ++r)
    {
        std::vector<Cell>& row = m_rows[static_cast<std::size_t>(r - 1)].cells;
        for (int c = cells.firstColumn; c <= cells.lastColumn; ++c)
            apply(row[static_cast<std::size_t>(c - 1)]);
    }
    // One notification covers the whole clipped range after every cell is changed, rather than one
    // per cell.
    CellsChanged(cells);
}

void CGridSheetModel::ClearTexts(const CGridRange& range)
{
    ForEachCell(range, [](Cell& cell) { cell.text.clear(); });
}

void CGridSheetModel::ClearAll(const CGridRange& range)
{
    // Unlike ClearTexts, this also resets the type, colours, bold, lock and alignment to those of
    // a default Cell.
    ForEachCell(range, [](Cell& cell) { cell = Cell(); });
}

std::uint16_t CGridSheetModel::TypeIndex(const CGridCellType& type)
{
    // Equal types share one entry. The list only grows, so an index held by a cell stays valid.
    const auto found = std::find(m_types.begin(), m_types.end(), type);
    if (found != m_types.end())
        return static_cast<std::uint16_t>(found - m_types.begin());
    m_types.push_back(type);
    return static_cast<std::uint16_t>(m_types.size() - 1);
}

void CGridSheetModel::SetCellType(const CGridRange& range, const CGridCellType& type)
{
    const std::uint16_t index = TypeIndex(type);
    ForEachCell(range, [index](Cell& cell) { cell.type = index; });
}

void CGridSheetModel::SetBackColour(const CGridRange& range, std::uint32_t rgb)
{
    // Anything above the 24 colour bits is dropped before the value is stored.
    rgb &= 0xFFFFFFu;
    ForEachCell(range, [rgb](Cell& cell) { cell.back = rgb; });
}

void CGridSheetModel::SetTextColour(const CGridRange& range, std::uint32_t rgb)
{
    rgb &= 0xFFFFFFu;
    ForEachCell(range, [rgb](Cell& cell) { cell.fore = rgb; });
}

void CGridSheetModel::SetBold(const CGridRange& range, bool bold)
{
    ForEachCell(range, [bold](Cell& cell) { cell.bold = bold; });
}

void CGridSheetModel::SetLocked(const CGridRange& range, bool locked)
{
    ForEachCell(range, [locked](Cell& cell) { cell.locked = locked; });
}

void CGridSheetModel::SetAlignment(const CGridRange& range, EGridAlign align)
{
    ForEachCell(range, [align](Cell& cell) { cell.align = align; });
}

const CGridCellType& CGridSheetModel::GetCellType(int column, int row) const
{
    const Cell* cell = FindCell(column, row);
    // A position outside the sheet reads entry 0 of m_types.
    return m_types[cell ? cell->type : 0];
}

std::uint32_t CGridSheetModel::GetBackColour(int column, int row) const
{
    const Cell* cell = FindCell(column, row);
    return cell ? cell->back : kDefaultBackColour;
}

std::uint32_t CGridSheetModel::GetTextColour(int column, int row) const
{
    const Cell* cell = FindCell(column, row);
    return cell ? cell->fore : kDefaultTextColour;
}

bool CGridSheetModel::IsBold(int column, int row) const
{
    const Cell* cell = FindCell(column, row);
    return cell && cell->bold;
}

bool CGridSheetModel::IsLocked(int column, int row) const
{
    const Cell* cell = FindCell(column, row);
    return cell && cell->locked;
}

EGridAlign CGridSheetModel::GetAlignment(int column, int row) const
{
    const Cell* cell = FindCell(column, row);
    return cell ? cell->align : EGridAlign::Default;
}

EGridAlign CGridSheetModel::GetShownAlignment(int column, int row) const
{
    // An explicit alignment wins. Otherwise it follows the kind: numbers go right, check boxes and
    // buttons are centred, and everything else goes left.
    const EGridAlign align = GetAlignment(column, row);
    if (align != EGridAlign::Default)
        return align;
    const CGridCellType& type = GetCellType(column, row);
    if (type.IsNumeric())
        return EGridAlign::Right;
    if (type.GetKind() == EGridCellKind::CheckBox || type.GetKind() == EGridCellKind::Button)
        return EGridAlign::Centre;
    return EGridAlign::Left;
}

void CGridSheetModel::SetActiveCell(int column, int row)
{
    // The position is neither checked nor notified. A position in row 0 or column 0 makes the
    // position-less SetText write a header, label or corner.
    m_activeColumn = column;
    m_activeRow = row;
}

void CGridSheetModel::SelectBlock(const CGridRange& range)
{
    // The active cell is kept, so EndBlock returns the target to it.
    m_blockMode = true;
    m_block = range;
}

void CGridSheetModel::EndBlock()
{
    m_blockMode = false;
}

CGridRange CGridSheetModel::GetTarget() const
{
    return m_blockMode ? m_block : CGridRange::Cell(m_activeColumn, m_activeRow);
}

void CGridSheetModel::SetText(std::string text)
{
    if (!m_blockMode)
    {
        SetText(m_activeColumn, m_activeRow, std::move(text));
        return;
    }
    // In block mode, every cell of the block gets a copy of the text, sent as one change; headers
    // and labels are never reached this way.
    ForEachCell(m_block, [&text](Cell& cell) { cell.text = text; });
}

void CGridSheetModel::SetValue(double value)
{
    if (!m_blockMode)
    {
        SetValue(m_activeColumn, m_activeRow, value);
        return;
    }
    // Each cell of the block is formatted by its own type, so one value can store "3" in an
    // integer cell and "2.6" in a real cell.
    ForEachCell(m_block, [this, value](Cell& cell) { cell.text = m_types[cell.type].ValueText(value); });
}

std::string CGridSheetModel::GetText() const
{
    return GetText(m_activeColumn, m_activeRow);
}

std::optional<std::string> CGridSheetModel::StoredTextForInput(int column, int row, std::string_view typed) const
{
    // Header and label positions take no input.
    if (!IsCell(column, row))
        return std::nullopt;
    return GetCellType(column, row).AcceptInput(typed);
}

bool CGridSheetModel::AcceptsInput(int column, int row, std::string_view typed) const
{
    return StoredTextForInput(column, row, typed).has_value();
}

bool CGridSheetModel::CommitInput(int column, int row, std::string_view typed)
{
    // A refused input leaves the cell as it was and returns false. An accepted one is stored in
    // its converted form through SetText.
    auto stored = StoredTextForInput(column, row, typed);
    if (!stored)
        return false;
    SetText(column, row, std::move(*stored));
    return true;
}

std::string CGridSheetModel::GetCopyText(const CGridRange& range) const
{
    CGridRange cells;
    if (!Resolve(range, cells))
        return std::string();
    std::string text;
    // Rows are joined by newlines, with none at the end, and cells by tabs, using the displayed
    // text. A 2 x 2 block gives "a\tb\nc\td", and dates appear as "15 12 1998".
    for (int r = cells.firstRow; r <= cells.lastRow; ++r)
    {
        if (r > cells.firstRow)
            text += '\n';
        bool first = true;
        for (int c = cells.firstColumn; c <= cells.lastColumn; ++c)
        {
            // Hidden columns are left out entirely, with no empty field in their place.
            if (IsColumnHidden(c))
                continue;
            if (!first)
                text += '\t';
            first = false;
            text += GetDisplayText(c, r);
        }
    }
    return text;
}

namespace
{

bool GridRangesOverlap(const CGridRange& a, const CGridRange& b)
{
    // Bounds are inclusive, so two ranges overlap only when they share at least one cell; rows 1-2
    // and 3-4 do not.
    return a.firstColumn <= b.lastColumn && b.firstColumn <= a.lastColumn && a.firstRow <= b.lastRow &&
           b.firstRow <= a.lastRow;
}

} // namespace

void CGridSheetModel::AddCellSpan(const CGridRange& range)
{
    CGridRange cells;
    if (!Resolve(range, cells))
        return;
    // Every span that overlaps the new one is removed first, so a new span never overlaps an older
    // one. A single cell only clears spans and adds none.
    RemoveCellSpans(cells);
    if (cells.firstColumn == cells.lastColumn && cells.firstRow == cells.lastRow)
        return;
    m_spans.push_back(cells);
    StructureChanged();
}

void CGridSheetModel::RemoveCellSpans(const CGridRange& range)
{
    CGridRange cells;
    if (!Resolve(range, cells))
        return;
    // Spans that touch the range anywhere are removed whole, not trimmed. Observers are told only
    // when at least one span was removed.
    const auto removed = std::erase_if(m_spans, [&](const CGridRange& span) { return GridRangesOverlap(span, cells); });
    if (removed > 0)
        StructureChanged();
}
