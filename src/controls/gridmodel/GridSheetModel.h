#pragma once

// Everything a grid holds, and every rule of it that needs no display: the
// cells with their texts, types and formats, the columns and rows, block mode,
// the active cell, redraw nesting, input rules and copy text. Program code
// that needs no window (such as the pooling-group sheet) fills it and is
// tested by reading it back; the grid widget shows and edits it.
//
// Coordinates count from 1. Row 0 is the column-header row and column 0 the
// row-label column: text operations there read and write the header and label
// texts. A range is (first column, first row, last column, last row); -1 for
// both columns means every column and -1 for both rows every row.
//
// Colours are 0xRRGGBB. Nothing here raises a user event: observers are told
// of every change so that a view can repaint.

#include "controls/gridmodel/GridCellType.h"

#include <cstdint>
#include <string>
#include <vector>

struct CGridRange
{
    int firstColumn = -1;
    int firstRow = -1;
    int lastColumn = -1;
    int lastRow = -1;

    static CGridRange Cell(int column, int row) { return {column, row, column, row}; }
    static CGridRange All() { return {}; }
    static CGridRange Rows(int firstRow, int lastRow) { return {-1, firstRow, -1, lastRow}; }
    static CGridRange Columns(int firstColumn, int lastColumn) { return {firstColumn, -1, lastColumn, -1}; }

    bool operator==(const CGridRange&) const = default;
};

enum class EGridAlign : std::uint8_t
{
    Default, // numbers right, check boxes and buttons centred, other texts left
    Left,
    Centre,
    Right,
};

class CIGridSheetObserver
{
public:
    virtual ~CIGridSheetObserver() = default;
    // Texts or formats of the cells in the range (real cells, never -1) changed.
    virtual void OnGridCellsChanged(const CGridRange& cells) = 0;
    // Anything else changed: counts, headers, labels, widths, hidden columns,
    // shown headers, or many changes at once when redraw came back on.
    virtual void OnGridStructureChanged() = 0;
};

class CGridSheetModel
{
public:
    static constexpr std::uint32_t kDefaultBackColour = 0xFFFFFF; // colour entry 15
    static constexpr std::uint32_t kDefaultTextColour = 0x000000; // colour entry 0
    static constexpr double kDefaultColumnWidth = 9.0;

    CGridSheetModel() = default;
    CGridSheetModel(int columnCount, int rowCount);
    CGridSheetModel(const CGridSheetModel&) = delete;
    CGridSheetModel& operator=(const CGridSheetModel&) = delete;

    void AddObserver(CIGridSheetObserver* observer);
    void RemoveObserver(CIGridSheetObserver* observer);

    // Structure. Shrinking drops the cells beyond the new count; new cells
    // are empty edit cells with the default format.
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    // Column widths are in characters of the grid's font.
    double GetColumnWidth(int column) const;
    void SetColumnWidth(int column, double characters);
    bool IsColumnHidden(int column) const;
    void SetColumnHidden(int column, bool hidden);
    bool AreColumnHeadersShown() const { return m_columnHeadersShown; }
    void SetColumnHeadersShown(bool shown);
    bool AreRowLabelsShown() const { return m_rowLabelsShown; }
    void SetRowLabelsShown(bool shown);
    // How many rows the grid should show at once (0: no preference).
    int GetVisibleRows() const { return m_visibleRows; }
    void SetVisibleRows(int rows);
    long GetRowData(int row) const;
    void SetRowData(int row, long data);

    // Texts. Row 0 and column 0 address the header and label texts.
    const std::string& GetText(int column, int row) const;
    void SetText(int column, int row, std::string text);
    // What the user sees in a cell (printing and copying use it); header and
    // label cells without a text of their own show the column's letters and
    // the row's number.
    std::string GetDisplayText(int column, int row) const;
    // Writes a number in the cell type's stored form.
    void SetValue(int column, int row, double value);
    void ClearValue(int column, int row);
    void ClearTexts(const CGridRange& range);
    // Texts, types and formats back to an empty edit cell, white on black.
    void ClearAll(const CGridRange& range);

    // Types and formats of a range.
    void SetCellType(const CGridRange& range, const CGridCellType& type);
    void SetBackColour(const CGridRange& range, std::uint32_t rgb);
    void SetTextColour(const CGridRange& range, std::uint32_t rgb);
    void SetBold(const CGridRange& range, bool bold);
    void SetLocked(const CGridRange& range, bool locked);
    void SetAlignment(const CGridRange& range, EGridAlign align);

    const CGridCellType& GetCellType(int column, int row) const;
    std::uint32_t GetBackColour(int column, int row) const;
    std::uint32_t GetTextColour(int column, int row) const;
    bool IsBold(int column, int row) const;
    bool IsLocked(int column, int row) const;
    EGridAlign GetAlignment(int column, int row) const;
    // The alignment the cell is shown with (Default resolved by its type).
    EGridAlign GetShownAlignment(int column, int row) const;

    // Active cell, and the current target: the selected block in block mode,
    // else the active cell.
    int GetActiveColumn() const { return m_activeColumn; }
    int GetActiveRow() const { return m_activeRow; }
    void SetActiveColumn(int column) { m_activeColumn = column; }
    void SetActiveRow(int row) { m_activeRow = row; }
    void SetActiveCell(int column, int row);

    // Block mode: the calls below without a range apply to the block until
    // EndBlock; outside block mode they apply to the active cell.
    void SelectBlock(const CGridRange& range);
    void EndBlock();
    bool IsBlockMode() const { return m_blockMode; }
    const CGridRange& GetBlock() const { return m_block; }
    CGridRange GetTarget() const;

    void SetText(std::string text);      // every cell of the target
    void SetValue(double value);         // every cell of the target
    std::string GetText() const;         // the active cell's stored text
    void ClearTexts() { ClearTexts(GetTarget()); }
    void ClearAll() { ClearAll(GetTarget()); }
    void SetCellType(const CGridCellType& type) { SetCellType(GetTarget(), type); }
    void SetBackColour(std::uint32_t rgb) { SetBackColour(GetTarget(), rgb); }
    void SetTextColour(std::uint32_t rgb) { SetTextColour(GetTarget(), rgb); }
    void SetBold(bool bold) { SetBold(GetTarget(), bold); }
    void SetLocked(bool locked) { SetLocked(GetTarget(), locked); }
    void SetAlignment(EGridAlign align) { SetAlignment(GetTarget(), align); }

    // Redraw off and on nest: views repaint nothing while it is off and once
    // when the last "on" balances the first "off".
    void SetRedraw(bool on);
    bool IsRedrawOn() const { return m_redrawOffCount == 0; }

    // Input rules: whether the cell's type takes the typed text, and the
    // stored text it becomes. Locking is the widget's business.
    bool AcceptsInput(int column, int row, std::string_view typed) const;
    std::optional<std::string> StoredTextForInput(int column, int row, std::string_view typed) const;
    // Stores a typed text when the type takes it; true when stored. A refused
    // text changes nothing.
    bool CommitInput(int column, int row, std::string_view typed);

    // The displayed texts of a range, a tab between cells and a line feed
    // between rows, without the header row and without hidden columns.
    std::string GetCopyText(const CGridRange& range) const;

    // Joined cells: a span is shown as one cell with the text, colours and
    // alignment of its top-left cell. Adding a span first removes every span
    // it overlaps; RemoveCellSpans removes those that hold any cell of the
    // range. Spans of one cell, or outside the grid, are not kept.
    void AddCellSpan(const CGridRange& range);
    void RemoveCellSpans(const CGridRange& range);
    const std::vector<CGridRange>& GetCellSpans() const { return m_spans; }

    // The real cells of a range clipped to the grid; false when it holds none.
    bool Resolve(const CGridRange& range, CGridRange& cells) const;
    bool IsCell(int column, int row) const;

private:
    struct Cell
    {
        std::string text;
        std::uint32_t back = kDefaultBackColour;
        std::uint32_t fore = kDefaultTextColour;
        std::uint16_t type = 0;
        bool bold = false;
        bool locked = false;
        EGridAlign align = EGridAlign::Default;
    };
    struct Column
    {
        std::string header;
        double width = kDefaultColumnWidth;
        bool hidden = false;
    };
    struct Row
    {
        std::string label;
        long data = 0;
        std::vector<Cell> cells;
    };

    const Cell* FindCell(int column, int row) const;
    std::uint16_t TypeIndex(const CGridCellType& type);
    template <typename Apply>
    void ForEachCell(const CGridRange& range, Apply apply);
    void CellsChanged(const CGridRange& cells);
    void StructureChanged();

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    std::vector<CGridCellType> m_types{CGridCellType::Edit()};
    std::string m_corner;
    bool m_columnHeadersShown = true;
    bool m_rowLabelsShown = true;
    int m_visibleRows = 0;
    int m_activeColumn = 1;
    int m_activeRow = 1;
    bool m_blockMode = false;
    CGridRange m_block;
    int m_redrawOffCount = 0;
    bool m_changedWhileOff = false;
    std::vector<CIGridSheetObserver*> m_observers;
    std::vector<CGridRange> m_spans;
};
