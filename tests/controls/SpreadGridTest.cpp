/*
 * Drives a real, shown spread grid through mouse input, keyboard input and program calls. It
 * checks the signals the grid raises, the sheet text it stores and what its item model shows. The
 * fixture gives each test a 3-column, 10-row grid on screen and a UI hooks scope that records
 * beeps and message boxes. Its helpers turn 1-based column and row numbers into points on the view
 * or a header. Sheet coordinates are 1-based with row 0 for headers, while model and view indexes
 * are 0-based.
 */
#include "controls/GridLinkColumn.h"
#include "controls/GridSheetItemModel.h"
#include "controls/SpreadGrid.h"
#include "controls/gridmodel/GridColour.h"
#include "qtsupport/UiHooksTestScope.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace
{

using tarnel_test::CUiHooksTestScope;

class SpreadGridTest : public ::testing::Test
{
protected:
    // Click points are computed from the laid-out view, so the grid is shown and exposed before
    // any test runs.
    void SetUp() override
    {
        CGridSheetModel& sheet = m_grid.GetSheet();
        sheet.SetColumnCount(3);
        sheet.SetRowCount(10);
        m_grid.resize(420, 360);
        m_grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_grid));
    }

    CGridSheetModel& Sheet() { return m_grid.GetSheet(); }

    QPoint CellCentre(int column, int row)
    {
        // Cell (2, 3) in sheet numbers is model index row 2, column 1.
        return m_grid.visualRect(m_grid.GetItemModel().index(row - 1, column - 1)).center();
    }

    void ClickCell(int column, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(m_grid.viewport(), button, Qt::NoModifier, CellCentre(column, row));
    }

    void ClickHeader(bool horizontal, int section)
    {
        QHeaderView* header = horizontal ? m_grid.horizontalHeader() : m_grid.verticalHeader();
        // Middle of the section along the header, e.g. a 100-pixel section at viewport position
        // 100 gives 150.
        const int middle = header->sectionViewportPosition(section - 1) + header->sectionSize(section - 1) / 2;
        const QPoint position = horizontal ? QPoint(middle, header->height() / 2) : QPoint(header->width() / 2, middle);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, position);
    }

    void DragHeader(bool horizontal, int from, int to)
    {
        QHeaderView* header = horizontal ? m_grid.horizontalHeader() : m_grid.verticalHeader();
        const auto at = [header, horizontal](int section) {
            const int middle = header->sectionViewportPosition(section - 1) + header->sectionSize(section - 1) / 2;
            return horizontal ? QPoint(middle, header->height() / 2) : QPoint(header->width() / 2, middle);
        };
        QWidget* viewport = header->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(from));
        // A press, one move with the left button held, then a release at the target make up the
        // whole drag the view receives.
        QMouseEvent move(QEvent::MouseMove, at(to), viewport->mapToGlobal(at(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(to));
    }

    void Drag(int fromColumn, int fromRow, int toColumn, int toRow)
    {
        QWidget* viewport = m_grid.viewport();
        const QPoint from = CellCentre(fromColumn, fromRow);
        const QPoint to = CellCentre(toColumn, toRow);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    }

    // The open editor, or null.
    QLineEdit* Editor()
    {
        // Only a visible line edit counts, because a closed editor can still be a child until its
        // deferred deletion runs.
        for (QLineEdit* editor : m_grid.viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    // Types into the active cell (starting the editor) and presses Enter.
    void TypeAndEnter(const QString& text)
    {
        // The first character goes to the grid so that its key handling opens the editor; the rest
        // go to the editor. A failed ASSERT here returns from this helper only, not from the
        // calling test.
        QTest::keyClicks(&m_grid, text.left(1));
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // The commit after Enter is queued, and the closed editor deleted later.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared before the grid, so the hooks are installed before the grid is built and stay
    // installed until after it is destroyed.
    CUiHooksTestScope m_hooks;
    CSpreadGrid m_grid;
};

TEST_F(SpreadGridTest, ProgramWritesRaiseNoChange)
{
    // Change is for user edits only; none of the program writes below may raise it, including a
    // 200-row refill under SetRedraw(false) and a move of the active cell.
    QSignalSpy change(&m_grid, &CSpreadGrid::Change);
    Sheet().SetCellType(CGridRange::Columns(2, 2), CGridCellType::Real(3, 0, 9999.999));
    Sheet().SetText(1, 1, "a");
    Sheet().SetValue(2, 1, 3.5);
    Sheet().SetBackColour(CGridRange::Rows(1, 2), GridColour(12));
    Sheet().SetBold(CGridRange::All(), true);
    // A refill with redraw off.
    Sheet().SetRedraw(false);
    Sheet().ClearAll(CGridRange::All());
    Sheet().SetRowCount(200);
    for (int row = 1; row <= 200; ++row)
        Sheet().SetText(1, row, std::to_string(row));
    Sheet().SetRedraw(true);
    m_grid.SetActiveCell(1, 150);
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(m_grid.GetItemModel().rowCount(), 200);
    // Row 150 is model row 149, so the model must have picked up the refill.
    EXPECT_EQ(m_grid.GetItemModel().index(149, 0).data().toString(), "150");
}

TEST_F(SpreadGridTest, CommittedEditRaisesChangeOnce)
{
    Sheet().SetCellType(CGridRange::Cell(2, 1), CGridCellType::Real(3, 0, 9999.999));
    Sheet().SetCellType(CGridRange::Cell(3, 1), CGridCellType::Date());
    Sheet().SetText(2, 1, "7");
    // The spy starts after the setup writes, so SetText above is not counted.
    QSignalSpy change(&m_grid, &CSpreadGrid::Change);

    m_grid.SetActiveCell(2, 1);
    TypeAndEnter("12.5");
    ASSERT_EQ(change.count(), 1);
    // Change carries the column first, then the row: here cell (2, 1).
    EXPECT_EQ(change.at(0).at(0).toInt(), 2);
    EXPECT_EQ(change.at(0).at(1).toInt(), 1);
    EXPECT_EQ(Sheet().GetText(2, 1), "12.5");
    // The sheet keeps the text as typed, while the Real(3, ...) cell displays three decimals, so
    // 12.5 shows as 12.500.
    EXPECT_EQ(m_grid.GetItemModel().index(0, 1).data().toString(), "12.500");

    // Refused: a beep and a message saying what is allowed, the editor
    // stays open, Esc leaves the text as it was.
    m_hooks.ExpectMessageBox(QMessageBox::Ok);
    // 10000 is above the 9999.999 limit, so this commit must be refused.
    TypeAndEnter("10000");
    EXPECT_EQ(m_hooks.beeps, 1);
    ASSERT_EQ(m_hooks.messageBoxes.size(), 1u);
    EXPECT_EQ(m_hooks.messageBoxes[0].text.toStdString(),
              "\"10000\" is not accepted here. Enter a number from 0 to 9999.999.");
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClick(Editor(), Qt::Key_Escape);
    EXPECT_EQ(Sheet().GetText(2, 1), "12.5");
    EXPECT_EQ(change.count(), 1);

    // The same text again is no change.
    TypeAndEnter("12.5");
    EXPECT_EQ(change.count(), 1);

    m_grid.SetActiveCell(3, 1);
    // Typed as 01 10 1997 and stored as 10011997, then shown as typed, so the stored digit order
    // and the displayed order differ.
    TypeAndEnter("01 10 1997");
    EXPECT_EQ(change.count(), 2);
    EXPECT_EQ(Sheet().GetText(3, 1), "10011997");
    EXPECT_EQ(m_grid.GetItemModel().index(0, 2).data().toString(), "01 10 1997");
}

// A grid that says in its own words what its cells take: its box tells
// those words; a cell of the same kind without them keeps the words made
// from its limits.
TEST_F(SpreadGridTest, ARefusedTextIsToldTheGridsOwnWords)
{
    // Cell (1, 1) carries the custom words and cell (2, 1) the same Integer limits without them,
    // so only those words can make the two messages differ.
    Sheet().SetCellType(CGridRange::Cell(1, 1), CGridCellType::Integer(0, 2147483647)
                                                    .WithAllowedInputText("Enter a return period in whole years."));
    Sheet().SetCellType(CGridRange::Cell(2, 1), CGridCellType::Integer(0, 2147483647));
    const struct
    {
        int column;
        const char* told;
    } cases[] = {
        {1, "\"3,5\" is not accepted here. Enter a return period in whole years."},
        {2, "\"3,5\" is not accepted here. Enter a whole number from 0 to 2147483647."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.column);
        m_hooks.messageBoxes.clear();
        m_hooks.ExpectMessageBox(QMessageBox::Ok);
        m_grid.SetActiveCell(c.column, 1);
        // "3,5" is not a whole number for either cell, so each commit is refused.
        TypeAndEnter("3,5");
        ASSERT_EQ(m_hooks.messageBoxes.size(), 1u);
        EXPECT_EQ(m_hooks.messageBoxes[0].text.toStdString(), c.told);
        ASSERT_NE(Editor(), nullptr);
        QTest::keyClick(Editor(), Qt::Key_Escape);
        // Esc after the refusal leaves the empty cell empty.
        EXPECT_EQ(Sheet().GetText(c.column, 1), "");
    }
}

TEST_F(SpreadGridTest, NoEditorWhereTypingIsNotAllowed)
{
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"locked cell", [this] { Sheet().SetLocked(CGridRange::Cell(1, 1), true); }},
        {"read-only operation", [this] { m_grid.SetReadOnly(true); }},
        {"static text", [this] { Sheet().SetCellType(CGridRange::Cell(1, 1), CGridCellType::StaticText()); }},
    };
    for (const Case& c : cases)
    {
        // Each case starts from a cleared sheet and a writable grid, so a lock, type or read-only
        // flag left by the previous case cannot be what blocks the editor.
        Sheet().ClearAll(CGridRange::All());
        m_grid.SetReadOnly(false);
        c.prepare();
        m_grid.SetActiveCell(1, 1);
        // Both ways of opening an editor are tried: typing a key and double-clicking the cell.
        QTest::keyClick(&m_grid, Qt::Key_X);
        QTest::mouseDClick(m_grid.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(1, 1));
        EXPECT_EQ(Editor(), nullptr) << c.name;
        EXPECT_EQ(Sheet().GetText(1, 1), "") << c.name;
    }
    // Unlocked, normal operation: the key starts the editor.
    Sheet().ClearAll(CGridRange::All());
    m_grid.SetReadOnly(false);
    m_grid.SetActiveCell(1, 1);
    QTest::keyClick(&m_grid, Qt::Key_X);
    ASSERT_NE(Editor(), nullptr);
    // The key that opened the editor becomes its first text, lower case because no Shift was sent.
    EXPECT_EQ(Editor()->text(), "x");
}

TEST_F(SpreadGridTest, BlocksAreReportedByOneConvention)
{
    struct Case
    {
        const char* name;
        std::function<void()> select;
        CGridRange reported;
    };
    // Row blocks report column -1 over the chosen rows; column blocks report rows 1 to 10, every
    // row of the fixture; select all is reported as a row block over all rows.
    const Case cases[] = {
        {"row header", [this] { ClickHeader(false, 4); }, {-1, 4, -1, 4}},
        {"column header", [this] { ClickHeader(true, 2); }, {2, 1, 2, 10}},
        {"drag over cells", [this] { Drag(1, 2, 2, 4); }, {1, 2, 2, 4}},
        {"drag over row headers", [this] { DragHeader(false, 3, 6); }, {-1, 3, -1, 6}},
        {"drag over column headers", [this] { DragHeader(true, 2, 3); }, {2, 1, 3, 10}},
        {"select all", [this] { QTest::keyClick(&m_grid, Qt::Key_A, Qt::ControlModifier); }, {-1, 1, -1, 10}},
    };
    for (const Case& c : cases)
    {
        // A single-cell click first ends any block left by the previous case, as the ASSERT_FALSE
        // below requires.
        ClickCell(3, 9);
        ASSERT_FALSE(m_grid.IsBlockSelected()) << c.name;
        QSignalSpy blocks(&m_grid, &CSpreadGrid::BlockSelected);
        c.select();
        ASSERT_GE(blocks.count(), 1) << c.name;
        // Selecting can emit BlockSelected more than once; only the last emission must hold the
        // final block, as four ints in CGridRange order.
        const QList<QVariant> last = blocks.last();
        const CGridRange reported{last.at(0).toInt(), last.at(1).toInt(), last.at(2).toInt(), last.at(3).toInt()};
        EXPECT_EQ(reported, c.reported) << c.name;
        CGridRange block;
        EXPECT_TRUE(m_grid.GetSelectedBlock(block)) << c.name;
        EXPECT_EQ(block, c.reported) << c.name;
    }
    // A single click ends the block; so does clearing the selection.
    ClickCell(1, 1);
    EXPECT_FALSE(m_grid.IsBlockSelected());
    m_grid.SelectBlock({1, 1, 2, 2});
    EXPECT_TRUE(m_grid.IsBlockSelected());
    m_grid.ClearSelection();
    EXPECT_FALSE(m_grid.IsBlockSelected());
}

TEST_F(SpreadGridTest, KeyDownComesFirstAndDeleteClearsNothing)
{
    Sheet().SetText(1, 1, "kept");
    std::vector<int> keys;
    // The handler gets the key by reference; setting it to 0 swallows Y, so no editor opens for
    // it.
    QObject::connect(&m_grid, &CSpreadGrid::KeyDown, [&keys](int& key, Qt::KeyboardModifiers) {
        keys.push_back(key);
        if (key == Qt::Key_Y)
            key = 0;
    });
    m_grid.SetActiveCell(1, 1);
    QTest::keyClick(&m_grid, Qt::Key_Delete);
    QTest::keyClick(&m_grid, Qt::Key_Backspace);
    QTest::keyClick(&m_grid, Qt::Key_Y);
    // Every key reaches KeyDown first, the swallowed one included.
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Y}));
    EXPECT_EQ(Editor(), nullptr);
    // Delete and Backspace neither clear the cell nor open an editor.
    EXPECT_EQ(Sheet().GetText(1, 1), "kept");
    // Arrows still move the active cell.
    QTest::keyClick(&m_grid, Qt::Key_Down);
    EXPECT_EQ(m_grid.GetActiveRow(), 2);
}

TEST_F(SpreadGridTest, RightClickReportsTheCellAndAPositionOnIt)
{
    m_grid.SelectBlock({1, 1, 2, 2});
    QSignalSpy rightClicks(&m_grid, &CSpreadGrid::RightClick);
    ClickCell(2, 3, Qt::RightButton);
    ASSERT_EQ(rightClicks.count(), 1);
    const QList<QVariant> args = rightClicks.at(0);
    EXPECT_EQ(args.at(0).toInt(), CSpreadGrid::ClickCell);
    EXPECT_EQ(args.at(1).toInt(), 2);
    EXPECT_EQ(args.at(2).toInt(), 3);
    // Arguments 3 and 4 are a position in the grid's own coordinates; mapped back through the
    // viewport, that position must lie on cell (2, 3).
    const QPoint global = m_grid.mapToGlobal(QPoint(args.at(3).toInt(), args.at(4).toInt()));
    const QModelIndex hit = m_grid.indexAt(m_grid.viewport()->mapFromGlobal(global));
    EXPECT_EQ(hit.column() + 1, 2);
    EXPECT_EQ(hit.row() + 1, 3);
    // The block stays for the owner's menu.
    EXPECT_TRUE(m_grid.IsBlockSelected());

    // On the column header: row 0.
    QHeaderView* header = m_grid.horizontalHeader();
    // sectionViewportPosition(2) is the 0-based third section, so the click lands on column 3 and
    // the reported row is 0.
    QTest::mouseClick(header->viewport(), Qt::RightButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    ASSERT_EQ(rightClicks.count(), 2);
    EXPECT_EQ(rightClicks.at(1).at(0).toInt(), CSpreadGrid::ClickColumnHeader);
    EXPECT_EQ(rightClicks.at(1).at(1).toInt(), 3);
    EXPECT_EQ(rightClicks.at(1).at(2).toInt(), 0);
}

TEST_F(SpreadGridTest, UserClicksAreReportedAndProgramMovesAreNot)
{
    Sheet().SetCellType(CGridRange::Cell(3, 2), CGridCellType::ButtonWithCaption("NRFA Station"));
    QSignalSpy clicks(&m_grid, &CSpreadGrid::Click);
    QSignalSpy doubleClicks(&m_grid, &CSpreadGrid::DblClick);
    QSignalSpy buttons(&m_grid, &CSpreadGrid::ButtonClicked);
    QSignalSpy leaves(&m_grid, &CSpreadGrid::LeaveCell);

    m_grid.SetActiveCell(1, 1);
    // Moves of the active cell made by the program raise no LeaveCell.
    m_grid.SetActiveCell(2, 5);
    EXPECT_EQ(leaves.count(), 0);

    ClickCell(3, 2);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0), (QList<QVariant>{3, 2}));
    ASSERT_EQ(buttons.count(), 1);
    EXPECT_EQ(buttons.at(0), (QList<QVariant>{3, 2}));
    ASSERT_EQ(leaves.count(), 1);
    // LeaveCell gives the old column and row, then the new ones: from (2, 5), set by the program,
    // to the clicked (3, 2).
    EXPECT_EQ(leaves.at(0), (QList<QVariant>{2, 5, 3, 2}));

    ClickHeader(true, 1);
    // A column header click reports row 0, and a row header click reports column 0.
    EXPECT_EQ(clicks.last(), (QList<QVariant>{1, 0}));
    ClickHeader(false, 7);
    EXPECT_EQ(clicks.last(), (QList<QVariant>{0, 7}));
    QTest::mouseDClick(m_grid.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(1, 4));
    EXPECT_EQ(doubleClicks.last(), (QList<QVariant>{1, 4}));
}

TEST_F(SpreadGridTest, CopyPutsTheDisplayedBlockOnTheClipboard)
{
    Sheet().SetText(1, 1, "a");
    Sheet().SetText(2, 1, "b");
    Sheet().SetText(1, 2, "c");
    Sheet().SetText(2, 2, "d");
    Sheet().SetCellType(CGridRange::Cell(3, 3), CGridCellType::Date());
    Sheet().SetText(3, 3, "12151998");
    QClipboard* clipboard = QGuiApplication::clipboard();

    m_grid.SelectBlock({1, 1, 2, 2});
    QTest::keyClick(&m_grid, Qt::Key_C, Qt::ControlModifier);
    // Columns are joined by tabs and rows by newlines, with no trailing newline.
    EXPECT_EQ(clipboard->text(), "a\tb\nc\td");
    clipboard->clear();
    // Ctrl+X copies like Ctrl+C but leaves the cells' text in place.
    QTest::keyClick(&m_grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "a\tb\nc\td");
    EXPECT_EQ(Sheet().GetText(1, 1), "a");
    EXPECT_EQ(Sheet().GetText(2, 2), "d");

    // Without a block: the active cell as shown.
    ClickCell(3, 3);
    m_grid.CopySelection();
    // Without a block the active cell is copied as displayed: stored 12151998 becomes 15 12 1998.
    EXPECT_EQ(clipboard->text(), "15 12 1998");
}

TEST_F(SpreadGridTest, FormatsShowPerCell)
{
    Sheet().SetBackColour(CGridRange::Rows(2, 3), GridColour(16));
    Sheet().SetTextColour(CGridRange::Rows(2, 3), GridColour(9));
    Sheet().SetBold(CGridRange::Rows(2, 3), true);
    Sheet().SetLocked(CGridRange::Rows(2, 3), true);
    Sheet().SetColumnHidden(3, true);
    const CGridSheetItemModel& items = m_grid.GetItemModel();
    for (int row = 1; row <= 4; ++row)
        for (int column = 1; column <= 3; ++column)
        {
            SCOPED_TRACE(testing::Message() << "cell " << column << "," << row);
            const bool inRange = row == 2 || row == 3;
            const QModelIndex index = items.index(row - 1, column - 1);
            // Rows 2 and 3 must show the colours expected for GridColour(16) background and
            // GridColour(9) text; other rows stay black on white.
            EXPECT_EQ(index.data(Qt::BackgroundRole).value<QBrush>().color(),
                      inRange ? QColor(255, 95, 95) : QColor(Qt::white));
            EXPECT_EQ(index.data(Qt::ForegroundRole).value<QBrush>().color(),
                      inRange ? QColor(0, 0, 255) : QColor(Qt::black));
            EXPECT_EQ(index.data(Qt::FontRole).value<QFont>().bold(), inRange);
            EXPECT_EQ(index.data(CGridSheetItemModel::LockedRole).toBool(), inRange);
            // Locked cells lose ItemIsEditable.
            EXPECT_EQ(items.flags(index).testFlag(Qt::ItemIsEditable), !inRange);
        }
    // Sheet column 3 is view column 2.
    EXPECT_TRUE(m_grid.isColumnHidden(2));
    EXPECT_FALSE(m_grid.isColumnHidden(1));

    // Widths in characters; a width the user dragged stays through a refill.
    Sheet().SetColumnWidth(1, 18);
    // A width of 18 characters on column 1 must come out more than one and a half times the width
    // of the untouched column 2.
    EXPECT_GT(m_grid.columnWidth(0), m_grid.columnWidth(1) * 3 / 2);
    m_grid.setColumnWidth(1, 200);
    Sheet().SetRowCount(20);
    // Raising the row count is a refill, and it must not reset a width set directly on the view.
    EXPECT_EQ(m_grid.columnWidth(1), 200);

    Sheet().ClearAll(CGridRange::All());
    const QModelIndex cleared = items.index(2, 0);
    // ClearAll resets formats as well: row 3, coloured before, is back to black on white.
    EXPECT_EQ(cleared.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_EQ(cleared.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
}

TEST_F(SpreadGridTest, GetGridCellTextReadsTheStoredTextAndMovesTheActiveCell)
{
    Sheet().SetCellType(CGridRange::Cell(2, 7), CGridCellType::Date());
    Sheet().SetText(2, 7, "12151998");
    EXPECT_EQ(m_grid.GetItemModel().index(6, 1).data().toString(), "15 12 1998");
    // GetGridCellText takes the row before the column, so (7, 2) is column 2, row 7; it returns
    // the stored text, not the displayed date, and makes that cell active.
    EXPECT_EQ(GetGridCellText(m_grid, 7, 2), "12151998");
    EXPECT_EQ(m_grid.GetActiveColumn(), 2);
    EXPECT_EQ(m_grid.GetActiveRow(), 7);
    // Header and label texts too, for printing.
    Sheet().SetText(2, 0, "Date");
    // Row 0 reads the header text.
    EXPECT_EQ(GetGridCellText(m_grid, 0, 2), "Date");
}

TEST_F(SpreadGridTest, Screenshot)
{
    // A record-page style grid: date, flow, status, a button and a check box.
    Sheet().SetColumnCount(5);
    Sheet().SetRowCount(8);
    const char* headers[] = {"Date", "Flow (m3/s)", "Status", "Station", "Use"};
    const double widths[] = {12, 12, 10, 14, 6};
    for (int column = 1; column <= 5; ++column)
    {
        Sheet().SetText(column, 0, headers[column - 1]);
        Sheet().SetColumnWidth(column, widths[column - 1]);
    }
    Sheet().SetCellType(CGridRange::Columns(1, 1), CGridCellType::Date());
    Sheet().SetCellType(CGridRange::Columns(2, 2), CGridCellType::Real(3, 0, 9999.999));
    Sheet().SetCellType(CGridRange::Columns(5, 5), CGridCellType::CheckBox());
    for (int row = 1; row <= 8; ++row)
    {
        // Dates are written in the stored eight-digit form, e.g. row 2 gives 10061998.
        Sheet().SetText(1, row, fmt::format("10{:02d}1998", row * 3));
        Sheet().SetValue(2, row, 10.0 + row * 3.1234);
        Sheet().SetText(3, row, row == 3 ? "Missing" : (row == 6 ? "Excluded" : ""));
        // Odd rows get "1" and even rows "0" in the check box column.
        Sheet().SetText(5, row, row % 2 ? "1" : "0");
    }
    Sheet().SetBackColour(CGridRange::Rows(3, 3), GridColour(8));
    Sheet().SetBackColour(CGridRange::Rows(6, 6), GridColour(10));
    Sheet().SetBold(CGridRange::Rows(8, 8), true);
    Sheet().SetTextColour(CGridRange::Rows(8, 8), GridColour(12));
    Sheet().SetVisibleRows(8);
    CGridLinkColumn link("NRFA Station");
    link.Setup(8, 1, 4, m_grid);
    // Sized to its hint so that the screenshot holds the whole grid.
    m_grid.resize(m_grid.sizeHint());
    m_grid.SelectBlock({1, 4, 2, 5});
    QApplication::processEvents();
    // After Setup, column 4 of row 1 must show the link's caption.
    EXPECT_EQ(m_grid.GetItemModel().index(0, 3).data().toString(), "NRFA Station");
    tarnel_test::SaveScreenshot(m_grid, "spread-grid");
}

} // namespace
