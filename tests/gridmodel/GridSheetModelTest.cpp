/*
 * Checks the sheet model behind the grid control: texts and formats are addressed by column, then
 * row, with row 0 as the header row and column 0 as the label column. Ranges are resolved to real
 * cells, and a selected block takes formatting calls until EndBlock. The tests also cover copy
 * text, notifications held while redraw is off, and joined cells. A recording observer keeps every
 * notification sent so a test can compare them exactly.
 */
#include "controls/gridmodel/GridColour.h"
#include "controls/gridmodel/GridSheetModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Keeps each changed range in the order it came and counts structure changes, so a test can clear
// them between steps.
class RecordingObserver : public CIGridSheetObserver
{
public:
    void OnGridCellsChanged(const CGridRange& cells) override { cellChanges.push_back(cells); }
    void OnGridStructureChanged() override { ++structureChanges; }

    std::vector<CGridRange> cellChanges;
    int structureChanges = 0;
};

TEST(GridSheetModelTest, HeaderRowAndLabelColumnHoldTexts)
{
    // Three columns and four rows: the column count comes first.
    CGridSheetModel grid(3, 4);
    grid.SetText(2, 0, "Flow");
    grid.SetText(0, 3, "1998");
    grid.SetText(2, 3, "12.5");
    EXPECT_EQ(grid.GetText(2, 0), "Flow");
    EXPECT_EQ(grid.GetText(0, 3), "1998");
    EXPECT_EQ(grid.GetText(2, 3), "12.5");
    // Headers without a text of their own show letters and row numbers.
    EXPECT_EQ(grid.GetDisplayText(2, 0), "Flow");
    // Column 3 has no header text of its own and shows the letter C, counting A from column 1; row
    // 2 shows its number.
    EXPECT_EQ(grid.GetDisplayText(3, 0), "C");
    EXPECT_EQ(grid.GetDisplayText(0, 2), "2");
    // Outside the grid: nothing stored, nothing read.
    grid.SetText(4, 1, "x");
    grid.SetText(1, 5, "x");
    // Column 4 and row 5 each lie one past the grid; the writes are dropped, and the grid does not
    // grow to take them.
    EXPECT_EQ(grid.GetText(4, 1), "");
    EXPECT_EQ(grid.GetText(1, 5), "");
}

TEST(GridSheetModelTest, ShrinkingDropsCellsAndGrowingAddsEmptyOnes)
{
    CGridSheetModel grid(3, 3);
    grid.SetText(3, 3, "corner");
    grid.SetText(2, 2, "kept");
    grid.SetBackColour(CGridRange::Cell(3, 3), 0x123456);
    // Shrinking to two rows and columns drops cell (3,3) with its text and colour, so growing back
    // gives an empty white cell; (2,2) lay inside the kept part and keeps its text.
    grid.SetRowCount(2);
    grid.SetColumnCount(2);
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetText(3, 3), "");
    grid.SetRowCount(3);
    grid.SetColumnCount(3);
    EXPECT_EQ(grid.GetText(3, 3), "");
    EXPECT_EQ(grid.GetBackColour(3, 3), 0xFFFFFFu);
    EXPECT_EQ(grid.GetText(2, 2), "kept");
}

TEST(GridSheetModelTest, ColumnsKeepWidthsAndHiddenStates)
{
    CGridSheetModel grid(3, 1);
    grid.SetColumnWidth(2, 14.5);
    grid.SetColumnHidden(3, true);
    grid.SetRowData(1, 77);
    EXPECT_DOUBLE_EQ(grid.GetColumnWidth(2), 14.5);
    // An unset column has kDefaultColumnWidth, and row data set on row 1 reads back unchanged.
    EXPECT_DOUBLE_EQ(grid.GetColumnWidth(1), CGridSheetModel::kDefaultColumnWidth);
    EXPECT_TRUE(grid.IsColumnHidden(3));
    EXPECT_FALSE(grid.IsColumnHidden(2));
    EXPECT_EQ(grid.GetRowData(1), 77);
}

TEST(GridSheetModelTest, RangesResolveToRealCells)
{
    CGridSheetModel grid(3, 10);
    struct Case
    {
        const char* name;
        CGridRange range;
        bool any;
        CGridRange cells;
    };
    // Whole rows or columns become blocks over every real column or row; a reversed block is put
    // in order; a block past the grid is clipped. A block only in the header row, or beyond the
    // last row, holds no cell, and Resolve returns false.
    const Case cases[] = {
        {"everything", CGridRange::All(), true, {1, 1, 3, 10}},
        {"whole rows", CGridRange::Rows(4, 6), true, {1, 4, 3, 6}},
        {"whole columns", CGridRange::Columns(2, 2), true, {2, 1, 2, 10}},
        {"reversed block", {3, 5, 2, 4}, true, {2, 4, 3, 5}},
        {"clipped to the grid", {2, 9, 7, 40}, true, {2, 9, 3, 10}},
        {"header row alone", {1, 0, 3, 0}, false, {}},
        {"beyond the last row", {1, 11, 3, 12}, false, {}},
    };
    for (const Case& c : cases)
    {
        CGridRange cells;
        EXPECT_EQ(grid.Resolve(c.range, cells), c.any) << c.name;
        if (c.any)
        {
            EXPECT_EQ(cells, c.cells) << c.name;
        }
    }
}

TEST(GridSheetModelTest, BlockModeFormatsTheBlockThenTheActiveCell)
{
    CGridSheetModel grid(3, 5);
    // While the block is selected, calls without a range format every cell of rows 2 and 3; after
    // EndBlock they reach the active cell alone.
    grid.SelectBlock(CGridRange::Rows(2, 3));
    grid.SetBackColour(GridColour(12));
    grid.SetTextColour(GridColour(9));
    grid.SetBold(true);
    grid.SetLocked(true);
    grid.SetText("x");
    grid.EndBlock();
    grid.SetActiveCell(3, 5);
    grid.SetCellType(CGridCellType::Real(2, 0, 10));
    grid.SetText("1");

    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 3; ++column)
        {
            const bool inBlock = row == 2 || row == 3;
            SCOPED_TRACE(testing::Message() << "cell " << column << "," << row);
            // GridColour(12) is expected as 0xFF0000 and GridColour(9) as 0x0000FF; cells outside
            // the block keep a white background and black text.
            EXPECT_EQ(grid.GetBackColour(column, row), inBlock ? 0xFF0000u : 0xFFFFFFu);
            EXPECT_EQ(grid.GetTextColour(column, row), inBlock ? 0x0000FFu : 0u);
            EXPECT_EQ(grid.IsBold(column, row), inBlock);
            EXPECT_EQ(grid.IsLocked(column, row), inBlock);
            EXPECT_EQ(grid.GetText(column, row), inBlock ? "x" : (column == 3 && row == 5 ? "1" : ""));
        }
    EXPECT_EQ(grid.GetCellType(3, 5).GetKind(), EGridCellKind::Real);
    // The Real type with two decimals shows the stored 1 as 1.00; cell (3,4) was never active and
    // keeps the Edit kind.
    EXPECT_EQ(grid.GetDisplayText(3, 5), "1.00");
    EXPECT_EQ(grid.GetCellType(3, 4).GetKind(), EGridCellKind::Edit);
}

TEST(GridSheetModelTest, FullClearGivesWhiteBackgroundsAndBlackText)
{
    CGridSheetModel grid(2, 2);
    grid.SetBackColour(CGridRange::All(), GridColour(8));
    grid.SetTextColour(CGridRange::All(), GridColour(15));
    grid.SetBold(CGridRange::All(), true);
    grid.SetLocked(CGridRange::All(), true);
    grid.SetCellType(CGridRange::All(), CGridCellType::Date());
    grid.SetText(1, 1, "12151998");
    grid.ClearTexts(CGridRange::Cell(1, 1));
    EXPECT_EQ(grid.GetText(1, 1), "");
    EXPECT_TRUE(grid.IsLocked(1, 1)); // only the text went

    // ClearAll also resets colours, bold, lock and type, down to the Edit kind, unlike ClearTexts
    // above.
    grid.ClearAll(CGridRange::All());
    for (int row = 1; row <= 2; ++row)
        for (int column = 1; column <= 2; ++column)
        {
            EXPECT_EQ(grid.GetBackColour(column, row), GridColour(kGridColourWhite));
            EXPECT_EQ(grid.GetTextColour(column, row), GridColour(kGridColourBlack));
            EXPECT_FALSE(grid.IsBold(column, row));
            EXPECT_FALSE(grid.IsLocked(column, row));
            EXPECT_EQ(grid.GetCellType(column, row).GetKind(), EGridCellKind::Edit);
        }
}

TEST(GridSheetModelTest, ValuesAndInputTakeTheCellsForm)
{
    // SetValue writes through the cell type's stored form, and CommitInput through its input rule;
    // a refused commit returns false and leaves the stored text as it was.
    CGridSheetModel grid(3, 1);
    grid.SetCellType(CGridRange::Cell(1, 1), CGridCellType::Real(3, 0, 9999.999));
    grid.SetCellType(CGridRange::Cell(2, 1), CGridCellType::Date());
    grid.SetCellType(CGridRange::Cell(3, 1), CGridCellType::Integer(1000, 99999999));

    grid.SetValue(1, 1, 12.25);
    EXPECT_EQ(grid.GetText(1, 1), "12.25");
    EXPECT_EQ(grid.GetDisplayText(1, 1), "12.250");
    EXPECT_FALSE(grid.CommitInput(1, 1, "10000"));
    EXPECT_EQ(grid.GetText(1, 1), "12.25");
    EXPECT_TRUE(grid.CommitInput(1, 1, "12.5"));
    EXPECT_EQ(grid.GetText(1, 1), "12.5");
    grid.ClearValue(1, 1);
    EXPECT_EQ(grid.GetText(1, 1), "");

    grid.SetText(2, 1, "12151998");
    EXPECT_EQ(grid.GetDisplayText(2, 1), "15 12 1998");
    EXPECT_TRUE(grid.CommitInput(2, 1, "01 10 1997"));
    EXPECT_EQ(grid.GetText(2, 1), "10011997");
    EXPECT_FALSE(grid.CommitInput(2, 1, "31 02 1998"));
    EXPECT_EQ(grid.GetText(2, 1), "10011997");

    grid.SetValue(3, 1, 2500.4);
    EXPECT_EQ(grid.GetText(3, 1), "2500");
    // AcceptsInput only asks: 999 is below the minimum, and column 4 lies outside the grid, so
    // both give false.
    EXPECT_FALSE(grid.AcceptsInput(3, 1, "999"));
    EXPECT_FALSE(grid.AcceptsInput(4, 1, "1"));
}

TEST(GridSheetModelTest, CopyTextIsTheDisplayedBlock)
{
    CGridSheetModel grid(3, 3);
    grid.SetText(1, 0, "header");
    grid.SetText(1, 1, "a");
    grid.SetText(2, 1, "b");
    grid.SetText(1, 2, "c");
    grid.SetText(2, 2, "d");
    grid.SetCellType(CGridRange::Cell(3, 1), CGridCellType::Real(1, 0, 10));
    grid.SetText(3, 1, "2.26");
    grid.SetText(3, 2, "e");

    // Shown texts are joined with tabs between columns and newlines between rows, with none after
    // the last row; header texts are left out.
    EXPECT_EQ(grid.GetCopyText({1, 1, 2, 2}), "a\tb\nc\td");
    EXPECT_EQ(grid.GetCopyText(CGridRange::Cell(3, 1)), "2.3");
    // Rows(1,1) covers columns 1 to 3, and the real cell with one decimal gives its shown 2.3, not
    // the stored 2.26.
    EXPECT_EQ(grid.GetCopyText(CGridRange::Rows(1, 1)), "a\tb\t2.3");
    // Column 1 over rows 1 to 3 gives a, c and the empty third row, hence the trailing newline.
    EXPECT_EQ(grid.GetCopyText(CGridRange::Columns(1, 1)), "a\nc\n");
    grid.SetColumnHidden(2, true);
    // With column 2 hidden, only columns 1 and 3 are copied; the third row has two empty cells,
    // which leaves a lone tab.
    EXPECT_EQ(grid.GetCopyText(CGridRange::All()), "a\t2.3\nc\te\n\t");
}

TEST(GridSheetModelTest, RedrawOffHoldsNotificationsUntilTheLastOn)
{
    CGridSheetModel grid(2, 2);
    RecordingObserver observer;
    grid.AddObserver(&observer);

    // Each change is sent at once with its resolved range; a whole-row change arrives as the block
    // over the real columns.
    grid.SetText(2, 1, "x");
    ASSERT_EQ(observer.cellChanges.size(), 1u);
    EXPECT_EQ(observer.cellChanges[0], CGridRange::Cell(2, 1));
    grid.SetBold(CGridRange::Rows(2, 2), true);
    ASSERT_EQ(observer.cellChanges.size(), 2u);
    EXPECT_EQ(observer.cellChanges[1], (CGridRange{1, 2, 2, 2}));

    observer.cellChanges.clear();
    // Redraw-off calls nest: two offs need two ons. The changes made between them send no cell
    // notices, only one structure change on the last on.
    grid.SetRedraw(false);
    grid.SetRedraw(false);
    grid.SetRowCount(50);
    grid.SetText(1, 50, "y");
    grid.SetRedraw(true);
    EXPECT_TRUE(observer.cellChanges.empty());
    EXPECT_EQ(observer.structureChanges, 0);
    EXPECT_FALSE(grid.IsRedrawOn());
    grid.SetRedraw(true);
    EXPECT_TRUE(grid.IsRedrawOn());
    EXPECT_TRUE(observer.cellChanges.empty());
    EXPECT_EQ(observer.structureChanges, 1);
    // An unbalanced "on" is ignored.
    grid.SetRedraw(true);
    EXPECT_TRUE(grid.IsRedrawOn());
    EXPECT_EQ(observer.structureChanges, 1);

    // Once removed, the observer hears of no later change.
    grid.RemoveObserver(&observer);
    grid.SetText(1, 1, "z");
    EXPECT_TRUE(observer.cellChanges.empty());
}

TEST(GridSheetModelTest, JoinedCellsReplaceWhatTheyOverlap)
{
    CGridSheetModel grid(5, 3);
    RecordingObserver observer;
    grid.AddObserver(&observer);
    // Joining cells is sent as a structure change, not as a cell change.
    grid.AddCellSpan({3, 2, 5, 2});
    EXPECT_EQ(grid.GetCellSpans(), (std::vector<CGridRange>{{3, 2, 5, 2}}));
    EXPECT_EQ(observer.structureChanges, 1);
    // Clipped to the grid; one cell, or a range outside the grid, is no span.
    grid.AddCellSpan({4, 3, 9, 3});
    grid.AddCellSpan({1, 1, 1, 1});
    grid.AddCellSpan({7, 1, 8, 1});
    // The span from column 4 to 9 of row 3 is clipped to columns 4 and 5; the single cell and the
    // span from column 7 leave nothing.
    EXPECT_EQ(grid.GetCellSpans(), (std::vector<CGridRange>{{3, 2, 5, 2}, {4, 3, 5, 3}}));
    // A new span replaces the spans it overlaps.
    grid.AddCellSpan({2, 2, 4, 3});
    // The block over columns 2 to 4 of rows 2 and 3 overlaps both earlier spans and replaces them.
    EXPECT_EQ(grid.GetCellSpans(), (std::vector<CGridRange>{{2, 2, 4, 3}}));
    const int before = observer.structureChanges;
    grid.RemoveCellSpans(CGridRange::Cell(1, 1));  // holds no span: nothing changes
    EXPECT_EQ(observer.structureChanges, before);
    // Cell (3,3) lies in the span, so the whole span goes, with one structure change.
    grid.RemoveCellSpans(CGridRange::Cell(3, 3));
    EXPECT_TRUE(grid.GetCellSpans().empty());
    EXPECT_EQ(observer.structureChanges, before + 1);
    grid.RemoveObserver(&observer);
}

} // namespace
