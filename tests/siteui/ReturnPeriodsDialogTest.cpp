// The return-period editor: the grid it opens with, the column kept sorted
// while the user types, OK and Cancel, "Reset Periods" and "Set Default".

#include "SiteDialogTestSupport.h"

#include "controls/SpreadGrid.h"
#include "project/DlgReturnPeriods.h"
#include "project/FrameState.h"
#include "siteui/ReturnPeriodsDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace
{

using siteui_test::Child;
using siteui_test::Click;
using siteui_test::SiteDialogTest;

const std::vector<int> kBuiltIn{2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000};
// What a refused cell is told, in the words of return periods.
constexpr const char* kPeriodRule =
    "Enter a return period in whole years, 1 or more (for example 100). An empty cell or 0 removes the period.";

std::vector<std::string> Column(CReturnPeriodsDialog& dialog)
{
    std::vector<std::string> texts;
    const CGridSheetModel& sheet = dialog.GetGrid().GetSheet();
    for (int row = 1; row <= sheet.GetRowCount(); ++row)
        texts.push_back(sheet.GetText(1, row));
    return texts;
}

// The texts of n rows: the values, then "0".
std::vector<std::string> Rows(const std::vector<int>& values, int n)
{
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i)
        texts.push_back(i < static_cast<int>(values.size()) ? std::to_string(values[static_cast<std::size_t>(i)])
                                                            : "0");
    return texts;
}

// The grid's open editor, or null.
QLineEdit* OpenEditor(CSpreadGrid& grid)
{
    for (QLineEdit* each : grid.viewport()->findChildren<QLineEdit*>())
        if (each->isVisible())
            return each;
    return nullptr;
}

// Types the text into the cell by its keys, as the user starts typing on it.
QLineEdit* TypeInto(CSpreadGrid& grid, int row, const QString& text)
{
    grid.setFocus();
    grid.SetActiveCell(1, row);
    QTest::keyClicks(&grid, text.left(1));
    QLineEdit* editor = OpenEditor(grid);
    EXPECT_NE(editor, nullptr);
    if (editor)
        QTest::keyClicks(editor, text.mid(1));
    return editor;
}

class ReturnPeriodsDialogTest : public SiteDialogTest
{
protected:
    // Runs the editor through the document's command with the script.
    bool Run(const std::function<int(CReturnPeriodsDialog&)>& script)
    {
        m_ui.ExpectDialog([&](QDialog& dialog) {
            auto* editor = dynamic_cast<CReturnPeriodsDialog*>(&dialog);
            EXPECT_NE(editor, nullptr);
            return editor ? script(*editor) : int(QDialog::Rejected);
        });
        return m_doc.RunReturnPeriodsDialog();
    }
    CDlgReturnPeriods& Record() { return m_doc.GetReturnPeriodsRecord(); }
};

TEST_F(ReturnPeriodsDialogTest, OpensWithOneRowPerEntryOfTheCapacity)
{
    std::vector<int> twentyFive;
    for (int i = 1; i <= 25; ++i)
        twentyFive.push_back(i * 10);
    struct Case
    {
        const char* name;
        std::vector<int> stored;
        int rows;
        bool resetEnabled;
    };
    const Case cases[] = {
        {"built-in list", kBuiltIn, 20, false},
        {"shorter list", {2, 5, 10}, 20, true},
        {"25 entries from a project file", twentyFive, 25, true},
    };
    for (const Case& c : cases)
    {
        CDlgReturnPeriods record;
        record.SetReturnPeriods(c.stored);
        CReturnPeriodsDialog dialog(record);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Return periods")) << c.name;
        EXPECT_EQ(Column(dialog), Rows(c.stored, c.rows)) << c.name;
        EXPECT_EQ(dialog.GetGrid().GetSheet().GetText(1, 0), "Values") << c.name;
        EXPECT_EQ(Child<QPushButton>(dialog, "1251").isEnabled(), c.resetEnabled) << c.name;
    }
}

TEST_F(ReturnPeriodsDialogTest, TypedValuesKeepTheColumnAscending)
{
    struct Case
    {
        const char* typed;
        int row;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"15", 13, {2, 5, 10, 15}},
        {"10", 13, {2, 5, 10, 10}},   // a value typed twice stays twice
        {"1", 20, {1, 2, 5, 10}},
        {"0", 13, {2, 5, 10}},
        {"0", 2, {2, 10}},            // overwriting an entry with 0 drops it
        {"", 2, {2, 10}},             // so does emptying it
    };
    for (const Case& c : cases)
    {
        CDlgReturnPeriods record;
        record.SetReturnPeriods({2, 5, 10});
        CReturnPeriodsDialog dialog(record);
        dialog.GetGrid().CommitUserText(1, c.row, c.typed);
        EXPECT_EQ(Column(dialog), Rows(c.expected, 20)) << c.typed << " in row " << c.row;
        EXPECT_EQ(dialog.ReadGrid(), c.expected) << c.typed;
    }
}

TEST_F(ReturnPeriodsDialogTest, OkCommitsTheRowsAndCancelKeepsTheRecord)
{
    // OK without a change: nothing modified, no hint.
    Record().SetReturnPeriods({2, 5, 10});
    Record().SetModified(false);
    EXPECT_TRUE(Run([](CReturnPeriodsDialog&) { return int(QDialog::Accepted); }));
    EXPECT_FALSE(Record().IsModified());
    EXPECT_EQ(Record().GetReturnPeriods(), (std::vector<int>{2, 5, 10}));

    // Cancel after an edit leaves the record.
    EXPECT_FALSE(Run([](CReturnPeriodsDialog& d) {
        d.GetGrid().CommitUserText(1, 4, "50");
        return int(QDialog::Rejected);
    }));
    EXPECT_EQ(Record().GetReturnPeriods(), (std::vector<int>{2, 5, 10}));
    EXPECT_FALSE(Record().IsModified());

    // OK after an edit stores the rows in order and marks the record.
    EXPECT_TRUE(Run([](CReturnPeriodsDialog& d) {
        d.GetGrid().CommitUserText(1, 4, "50");
        d.GetGrid().CommitUserText(1, 5, "3");
        Click(d, "1");
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(Record().GetReturnPeriods(), (std::vector<int>{2, 3, 5, 10, 50}));
    EXPECT_TRUE(Record().IsModified());

    // Every cell 0: an empty list.
    EXPECT_TRUE(Run([](CReturnPeriodsDialog& d) {
        for (int row = 1; row <= 5; ++row)
            d.GetGrid().CommitUserText(1, 1, "0");
        Click(d, "1");
        return int(QDialog::Accepted);
    }));
    EXPECT_TRUE(Record().GetReturnPeriods().empty());
    EXPECT_EQ(m_doc.GetLargestReturnPeriod(), 0);
    EXPECT_TRUE(m_view.hints.empty());
}

TEST_F(ReturnPeriodsDialogTest, OkTakesTheTextOfAnOpenCellEditor)
{
    Record().SetReturnPeriods({2, 5, 10});
    EXPECT_TRUE(Run([](CReturnPeriodsDialog& d) {
        TypeInto(d.GetGrid(), 13, QStringLiteral("200"));
        tarnel_test::SaveScreenshot(d, QStringLiteral("return-periods-editing"));
        Click(d, "1");
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(Record().GetReturnPeriods(), (std::vector<int>{2, 5, 10, 200}));
}

// A text that is no whole number of years (a decimal comma, a thousands
// separator) is refused with one box, by Return and by OK alike, and the
// cell keeps its period: the list is never saved without it.
TEST_F(ReturnPeriodsDialogTest, ATextThatIsNoWholeNumberIsRefusedAndTheCellKeepsItsPeriod)
{
    struct Case
    {
        const char* typed;
        int row;
    };
    const Case cases[] = {
        {"3,5", 1},    // over the 2-year period
        {"2,000", 11}, // over the 500-year period
        {"7.5", 13},
        {"-5", 13},
        {"abc", 13},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Record().SetReturnPeriods(kBuiltIn);
        Record().SetModified(false);
        m_ui.messageBoxes.clear();
        m_ui.beeps = 0;
        const std::string told =
            std::string("\"") + c.typed + "\" is not accepted here. " + std::string(kPeriodRule);
        EXPECT_TRUE(Run([&](CReturnPeriodsDialog& d) {
            QLineEdit* editor = TypeInto(d.GetGrid(), c.row, QString::fromLatin1(c.typed));
            if (editor == nullptr)
                return int(QDialog::Rejected);
            m_ui.ExpectMessageBox(QMessageBox::Ok);
            QTest::keyClick(editor, Qt::Key_Return);
            EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
            EXPECT_EQ(OpenEditor(d.GetGrid()), editor);
            EXPECT_EQ(editor->text().toStdString(), c.typed);
            EXPECT_EQ(Column(d), Rows(kBuiltIn, 20));
            // OK with the cell still in edit: the same box, and the dialog
            // stays.
            m_ui.ExpectMessageBox(QMessageBox::Ok);
            Click(d, "1");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.result(), 0);
            // Escape puts the cell back; OK then keeps the list.
            QTest::keyClick(editor, Qt::Key_Escape);
            EXPECT_EQ(OpenEditor(d.GetGrid()), nullptr);
            Click(d, "1");
            return int(QDialog::Accepted);
        }));
        ASSERT_EQ(m_ui.messageBoxes.size(), 2u);
        for (const CUiMessageBoxCall& box : m_ui.messageBoxes)
        {
            EXPECT_EQ(box.caption.toStdString(), "Invalid value");
            EXPECT_EQ(box.text.toStdString(), told);
        }
        EXPECT_EQ(m_ui.beeps, 2);
        EXPECT_EQ(Record().GetReturnPeriods(), kBuiltIn);
        EXPECT_FALSE(Record().IsModified());
    }
}

// A click on OK that takes the focus from a cell holding a refused text is
// held: the cell keeps its period, the box says so, the cell is in edit
// again for the next keys, and the next click saves the list as typed.
TEST_F(ReturnPeriodsDialogTest, AClickOnOkOverARefusedTextIsHeldAndTold)
{
    Record().SetReturnPeriods(kBuiltIn);
    Record().SetModified(false);
    EXPECT_TRUE(Run([&](CReturnPeriodsDialog& d) {
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        TypeInto(d.GetGrid(), 1, QStringLiteral("3,5"));
        tarnel_test::SaveScreenshot(d, QStringLiteral("return-periods-refused-text"));
        auto& ok = Child<QPushButton>(d, "1");
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        QTest::mouseClick(&ok, Qt::LeftButton);
        QTest::qWait(200);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Column(d), Rows(kBuiltIn, 20));
        EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
        // The refused cell is in edit again, with the focus: what the user
        // types next goes into it.
        QLineEdit* again = OpenEditor(d.GetGrid());
        EXPECT_NE(again, nullptr);
        if (again == nullptr)
            return int(QDialog::Rejected);
        EXPECT_EQ(QApplication::focusWidget(), again);
        EXPECT_EQ(d.GetGrid().currentIndex().row(), 0);
        EXPECT_EQ(again->text().toStdString(), "2");
        QTest::keyClicks(again, QStringLiteral("3"));
        QTest::mouseClick(&ok, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        return int(QDialog::Accepted);
    }));
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(),
              "\"3,5\" is not accepted here. " + std::string(kPeriodRule) + " The cell keeps its value.");
    std::vector<int> typedAfter = kBuiltIn;
    typedAfter[0] = 3;
    EXPECT_EQ(Record().GetReturnPeriods(), typedAfter);
}

TEST_F(ReturnPeriodsDialogTest, ResetPeriodsActsAtOnce)
{
    // Reset with the default list stored still marks the record; a list of
    // 25 shrinks back to 20 rows; Cancel does not undo the reset.
    std::vector<int> twentyFive;
    for (int i = 1; i <= 25; ++i)
        twentyFive.push_back(i);
    for (const std::vector<int>& stored : {kBuiltIn, twentyFive})
    {
        Record().SetReturnPeriods(stored);
        Record().SetModified(false);
        EXPECT_FALSE(Run([](CReturnPeriodsDialog& d) {
            d.GetGrid().CommitUserText(1, 1, "7");
            QPushButton& reset = Child<QPushButton>(d, "1251");
            EXPECT_TRUE(reset.isEnabled());
            reset.click();
            EXPECT_EQ(Column(d), Rows(kBuiltIn, 20));
            EXPECT_FALSE(reset.isEnabled());
            return int(QDialog::Rejected);
        }));
        EXPECT_EQ(Record().GetReturnPeriods(), kBuiltIn);
        EXPECT_EQ(Record().GetCapacity(), 20);
        EXPECT_TRUE(Record().IsModified());
    }
}

TEST_F(ReturnPeriodsDialogTest, SetDefaultBecomesTheProgramListAndIsSaved)
{
    // The program's frame state, as the main window owns it.
    CFrameState state;
    CFrameState* previous = SetFrameState(&state);
    Record().SetReturnPeriods({2, 5, 10});
    EXPECT_FALSE(Run([](CReturnPeriodsDialog& d) {
        d.GetGrid().CommitUserText(1, 4, "100");
        QPushButton& reset = Child<QPushButton>(d, "1251");
        EXPECT_TRUE(reset.isEnabled());
        Click(d, "1616");
        EXPECT_FALSE(reset.isEnabled());
        tarnel_test::SaveScreenshot(d, QStringLiteral("return-periods"));
        return int(QDialog::Rejected);
    }));
    EXPECT_EQ(state.GetReturnPeriods(), (std::vector<int>{2, 5, 10, 100}));
    // Cancel kept the project's list; a new record starts from the new default.
    EXPECT_EQ(Record().GetReturnPeriods(), (std::vector<int>{2, 5, 10}));
    EXPECT_EQ(CDlgReturnPeriods().GetReturnPeriods(), (std::vector<int>{2, 5, 10, 100}));
    SetFrameState(previous);
}

}  // namespace
