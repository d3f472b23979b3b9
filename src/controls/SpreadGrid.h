#pragma once

// The program's spreadsheet grid: shows and edits a CGridSheetModel (its own,
// or one it is given that outlives it).
//
// Events are signals raised only by the user's actions, never by a program
// call. Columns and rows count from 1; header cells report 0.
//
// Selected blocks are reported by one convention:
//   whole rows    -> (-1, first row, -1, last row)
//   whole columns -> (first column, 1, last column, row count)
//   everything    -> (-1, 1, -1, row count)
//   other blocks  -> their real cells.
// One active cell alone is no block.

#include "controls/gridmodel/GridSheetModel.h"
#include "text/ExtString.h"

#include <QTableView>

#include <memory>
#include <string>
#include <vector>

class CGridCellDelegate;
class CGridSheetItemModel;

class CSpreadGrid : public QTableView
{
    Q_OBJECT

public:
    // What a right-click was on.
    enum ClickType
    {
        ClickCell = 1,
        ClickColumnHeader = 2,
        ClickRowHeader = 3,
        ClickCorner = 4,
    };

    // With a sheet of its own.
    explicit CSpreadGrid(QWidget* parent = nullptr);
    // Showing a sheet that outlives the grid.
    explicit CSpreadGrid(CGridSheetModel& sheet, QWidget* parent = nullptr);
    ~CSpreadGrid() override;

    CGridSheetModel& GetSheet() const { return *m_sheet; }
    CGridSheetItemModel& GetItemModel() const { return *m_items; }

    // Read-only operation: no cell editing; selection, clicks, right-clicks
    // and keys are still reported. Normal operation lets the user type into
    // unlocked cells that take text.
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;

    // The active cell as the user sees it; the program's own moves raise no
    // event.
    void SetActiveCell(int column, int row);
    int GetActiveColumn() const;
    int GetActiveRow() const;

    // Selection.
    bool IsBlockSelected() const;
    // The selected block by the convention above; false when none.
    bool GetSelectedBlock(CGridRange& block) const;
    // Selects a block by program (no event); whole rows and columns by -1 as
    // in a sheet range.
    void SelectBlock(const CGridRange& range);
    void ClearSelection();

    // Scrolls the grid to its first row and column (the active cell and the
    // selection stay).
    void ScrollToFirstCell();

    // Copies the selected block, or the active cell without one, as the
    // sheet's copy text to the clipboard. Nothing in the grid changes.
    void CopySelection();

    // The user's edit of a cell, from the editor's commit: stored and
    // reported by Change when the input rules take it and the stored text
    // differs. True when stored.
    bool CommitUserText(int column, int row, const std::string& typed);

    // Wide enough for the shown columns; tall enough for the sheet's visible
    // rows when it asks for some. A grid that asks for rows never gets less
    // height than they need (its minimum size hint).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Widens the column (never narrows it) so that its longest shown text
    // and its header fit.
    void FitColumnToTexts(int column);

signals:
    void Click(int column, int row);
    void DblClick(int column, int row);
    // x and y in pixels relative to the grid.
    void RightClick(int clickType, int column, int row, int x, int y);
    void BlockSelected(int firstColumn, int firstRow, int lastColumn, int lastRow);
    // Before the grid's own key handling; a handler that sets the key to 0
    // keeps it from the grid. Connect directly (same thread).
    void KeyDown(int& key, Qt::KeyboardModifiers modifiers);
    void Change(int column, int row);
    void ButtonClicked(int column, int row);
    void LeaveCell(int column, int row, int newColumn, int newRow);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    enum class SelectionKind
    {
        Cells,
        Rows,
        Columns,
        All,
    };

    void Initialise();
    void ApplySheetLayout();
    bool HeaderEvent(bool horizontal, QEvent* event);
    void ReportBlockIfChanged();
    int PixelsForCharacters(double characters) const;

    std::unique_ptr<CGridSheetModel> m_ownSheet;
    CGridSheetModel* m_sheet = nullptr;
    CGridSheetItemModel* m_items = nullptr;
    CGridCellDelegate* m_delegate = nullptr;
    SelectionKind m_selectionKind = SelectionKind::Cells;
    bool m_userAction = false;
    bool m_blockReported = false;
    CGridRange m_reportedBlock;
    QModelIndex m_pressedButton;
    std::vector<double> m_appliedWidths; // characters, per column
};

// Makes (column, row) the active cell and returns its stored text; the
// active cell stays there. Date cells give their month-day-year digits.
CExtString GetGridCellText(CSpreadGrid& grid, int row, int column);
