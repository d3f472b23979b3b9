// The user-defined distribution editors: the list dialog and the edit dialog.

#include "SiteDialogTestSupport.h"

#include "controls/EditFloat.h"
#include "controls/SpreadGrid.h"
#include "pooling/DlgUserFitting.h"
#include "siteui/DlgEditFitting.h"
#include "siteui/UserFittingDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

namespace
{

using siteui_test::Child;
using siteui_test::Click;
using siteui_test::SiteDialogTest;

// Builds one record for the fixtures; `excluded` defaults to 0, so only a record that passes 1
// starts out excluded.
tag_user_parameters Make(const char* name, int code, double location, double scale, double shape, int excluded = 0)
{
    tag_user_parameters p;
    p.name = name;
    p.code = code;
    p.location = location;
    p.scale = scale;
    p.shape = shape;
    p.excluded = excluded;
    return p;
}

// Reads the five data columns of one grid row. Row 0 holds the headers (column 2's is
// "Distribution"), so records start at row 1, in list order.
std::vector<std::string> RowTexts(CSpreadGrid& grid, int row)
{
    std::vector<std::string> texts;
    for (int column = 1; column <= 5; ++column)
        texts.push_back(grid.GetSheet().GetText(column, row));
    return texts;
}

class UserFittingDialogTest : public SiteDialogTest
{
protected:
    void SetUp() override
    {
        SiteDialogTest::SetUp();
        // Three records seed the list, with "A" excluded. Clearing the modified flag afterwards
        // means that `IsModified` in each test reflects only what the dialog did, not this
        // seeding.
        m_doc.GetUserFittingsRecord().SetList({Make("A", 2, 10.0, 2.5, -0.125, 1), Make("B", 1, 3.0, 1.0, 0.0),
                                               Make("C", 6, 1.0, 0.5, 0.2)});
        m_doc.GetUserFittingsRecord().SetModified(0);
    }
    // Scripts the edit dialog: sets the fields given and answers OK.
    void ExpectEdit(const QString& name, int code, const char* location)
    {
        // The lambda copies its arguments because it runs later, when the dialog under test opens
        // the edit dialog. The combo index is the distribution code itself, as RowsShowTheRecords
        // and the tests below show: index 3 gives "3-Parameter Lognormal" and 5 gives "Generalised
        // Pareto". A null location leaves that field as it was.
        m_ui.ExpectDialog([=](QDialog& d) {
            Child<QLineEdit>(d, "1050").setText(name);
            Child<QComboBox>(d, "1253").setCurrentIndex(code);
            if (location)
                Child<CEditFloat>(d, "1256").setText(QString::fromUtf8(location));
            // "1" is the OK button in both the edit dialog and the list dialog; the cases in
            // ModifiedExactlyWhenTheListChanged use "2" to cancel.
            Click(d, "1");
            return 0;
        });
    }
    CDlgUserFitting& Record() { return m_doc.GetUserFittingsRecord(); }
};

// Numbers show three decimals. The shape cell stays empty for codes 1 and 6, even though "C"
// stores 0.2, and is filled for codes 2, 3 and 5.
TEST_F(UserFittingDialogTest, RowsShowTheRecords)
{
    CUserFittingDialog dialog(Record());
    CSpreadGrid& grid = dialog.GetGrid();
    ASSERT_EQ(grid.GetSheet().GetRowCount(), 3);
    EXPECT_EQ(RowTexts(grid, 1),
              (std::vector<std::string>{"A", "Generalised Extreme Value", "10.000", "2.500", "-0.125"}));
    EXPECT_EQ(RowTexts(grid, 2), (std::vector<std::string>{"B", "Gumbel", "3.000", "1.000", ""}));
    EXPECT_EQ(RowTexts(grid, 3), (std::vector<std::string>{"C", "Kappa 3", "1.000", "0.500", ""}));
    EXPECT_EQ(grid.GetSheet().GetText(2, 0), "Distribution");
    // The first record is excluded: its row green, the caption "Include".
    EXPECT_EQ(Child<QPushButton>(dialog, "8").text(), QStringLiteral("Include"));
    for (int column = 1; column <= 5; ++column)
    {
        EXPECT_EQ(grid.GetSheet().GetBackColour(column, 1), 0x00FF00u) << column;
        EXPECT_EQ(grid.GetSheet().GetBackColour(column, 2), 0xFFFFFFu) << column;
    }
    // No cell takes typing.
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 5; ++column)
            EXPECT_TRUE(grid.GetSheet().IsLocked(column, row)) << column << "," << row;
    // The caption follows the current row.
    grid.LeaveCell(1, 1, 1, 2);
    EXPECT_EQ(Child<QPushButton>(dialog, "8").text(), QStringLiteral("Exclude"));
    dialog.show();
    // The dialog must be shown before the screenshot so that it is laid out.
    tarnel_test::SaveScreenshot(dialog, QStringLiteral("user-fittings"));
}

// The list dialog runs modally inside `OnUserFittings`, so the whole interaction is scripted ahead
// of time and ends with OK.
TEST_F(UserFittingDialogTest, RowsKeepTheirRecordsAfterRemovalAndOkCommitsChanges)
{
    m_ui.ExpectDialog([&](QDialog& d) {
        auto& dialog = dynamic_cast<CUserFittingDialog&>(d);
        CSpreadGrid& grid = dialog.GetGrid();
        // Remove "A"; the rows of "B" and "C" now come first.
        grid.SetActiveCell(1, 1);
        // "6" removes the record in the active row, here "A".
        Click(d, "6");
        EXPECT_EQ(grid.GetSheet().GetRowCount(), 2);
        // Exclude "C" (row 2) and edit "B" (row 1) by a double click.
        grid.SetActiveCell(1, 2);
        // "8" toggles the active row's exclusion, and its caption flips to say what a further
        // click would do.
        Click(d, "8");
        EXPECT_EQ(Child<QPushButton>(d, "8").text(), QStringLiteral("Include"));
        // This must be queued before the double click, because the double click opens the edit
        // dialog and blocks until it is answered. The padded name comes back trimmed to "B2", and
        // B's scale and shape carry over.
        ExpectEdit(QStringLiteral("  B2  "), 3, "4.5");
        grid.DblClick(2, 1);
        EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"B2", "3-Parameter Lognormal", "4.500", "1.000",
                                                                "0.000"}));
        Click(d, "1");
        return 0;
    });
    // Only OK copies the working list into the record; the checks below read the record itself.
    EXPECT_EQ(m_doc.OnUserFittings(), HostDialogResult::Ok);
    const std::vector<tag_user_parameters>& list = Record().GetList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "B2");
    EXPECT_EQ(list[0].code, 3);
    EXPECT_DOUBLE_EQ(list[0].location, 4.5);
    EXPECT_EQ(list[0].excluded, 0);
    EXPECT_EQ(list[1].name, "C");
    EXPECT_EQ(list[1].excluded, 1);
    EXPECT_TRUE(Record().IsModified());
    // Committing broadcasts exactly one update, with the document's station as its object.
    ASSERT_EQ(m_view.hints.size(), 1u);
    EXPECT_EQ(m_view.hints[0].hint, 0x4000000u);
    EXPECT_EQ(m_view.hints[0].object, m_station);
}

// The modified flag compares the result with the starting list, not whether anything was clicked.
// Excluding twice restores the list, and Cancel discards a removal, so neither counts as a change.
TEST_F(UserFittingDialogTest, ModifiedExactlyWhenTheListChanged)
{
    struct Case
    {
        const char* name;
        std::function<void(CUserFittingDialog&)> act;
        const char* button;
        bool modified;
        int count;
    };
    const Case cases[] = {
        {"OK unchanged", [](CUserFittingDialog&) {}, "1", false, 3},
        {"Remove alone", [](CUserFittingDialog& d) { d.GetGrid().SetActiveCell(1, 2); Click(d, "6"); }, "1", true, 2},
        {"Exclude alone", [](CUserFittingDialog& d) { d.GetGrid().SetActiveCell(1, 2); Click(d, "8"); }, "1", true, 3},
        {"Exclude twice", [](CUserFittingDialog& d) { d.GetGrid().SetActiveCell(1, 2); Click(d, "8"); Click(d, "8"); },
         "1", false, 3},
        {"Remove then Cancel", [](CUserFittingDialog& d) { d.GetGrid().SetActiveCell(1, 2); Click(d, "6"); }, "2",
         false, 3},
    };
    for (const Case& c : cases)
    {
        // The flag is cleared per case, because restoring the list at the end of the previous case
        // may have set it.
        Record().SetModified(0);
        m_ui.ExpectDialog([&](QDialog& d) {
            c.act(dynamic_cast<CUserFittingDialog&>(d));
            Click(d, c.button);
            return 0;
        });
        m_doc.OnUserFittings();
        EXPECT_EQ(Record().IsModified() != 0, c.modified) << c.name;
        EXPECT_EQ(Record().GetCount(), c.count) << c.name;
        // Back to the three records.
        Record().SetList({Make("A", 2, 10.0, 2.5, -0.125, 1), Make("B", 1, 3.0, 1.0, 0.0), Make("C", 6, 1.0, 0.5, 0.2)});
    }
}

// With no rows, Edit ("7"), Remove ("6") and Exclude ("8") are disabled because there is nothing
// to act on.
TEST_F(UserFittingDialogTest, NewEditAndRemoveAll)
{
    Record().SetList({});
    CUserFittingDialog dialog(Record());
    for (const char* id : {"7", "6", "8"})
        EXPECT_FALSE(Child<QPushButton>(dialog, id).isEnabled()) << id;
    // "New ..." with an empty name: the message, the edit dialog stays open.
    m_ui.ExpectDialog([&](QDialog& d) {
        // The defaults of "New ...": the name "User Defined", Gumbel, zero location and scale, and
        // the shape field disabled because Gumbel has no shape.
        EXPECT_EQ(Child<QLineEdit>(d, "1050").text(), QStringLiteral("User Defined"));
        EXPECT_EQ(Child<QComboBox>(d, "1253").currentText(), QStringLiteral("Gumbel"));
        EXPECT_EQ(Child<CEditFloat>(d, "1256").text(), QStringLiteral("0.000"));
        EXPECT_EQ(Child<CEditFloat>(d, "1257").text(), QStringLiteral("0.000"));
        EXPECT_FALSE(Child<CEditFloat>(d, "1254").isEnabled());
        tarnel_test::SaveScreenshot(d, QStringLiteral("user-distribution"));
        // A name of only spaces counts as blank.
        Child<QLineEdit>(d, "1050").setText(QStringLiteral("   "));
        // The answer must be queued before the click, because the message box opens during it.
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        Click(d, "1");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(m_ui.messageBoxes.back().text, QStringLiteral("Cannot leave the name field blank."));
        Child<QLineEdit>(d, "1050").setText(QStringLiteral("Mine"));
        // Index 5 (Generalised Pareto) takes a shape, so the shape field becomes editable.
        Child<QComboBox>(d, "1253").setCurrentIndex(5);
        EXPECT_TRUE(Child<CEditFloat>(d, "1254").isEnabled());
        Child<CEditFloat>(d, "1254").setText(QStringLiteral("0.3"));
        Click(d, "1");
        return 0;
    });
    // "1252" is "New ..."; its new record becomes the only row.
    Click(dialog, "1252");
    ASSERT_EQ(dialog.GetGrid().GetSheet().GetRowCount(), 1);
    EXPECT_EQ(RowTexts(dialog.GetGrid(), 1),
              (std::vector<std::string>{"Mine", "Generalised Pareto", "0.000", "0.000", "0.300"}));
    // The shape is stored only where the distribution has one.
    ExpectEdit(QStringLiteral("Mine"), 6, nullptr);
    dialog.GetGrid().SetActiveCell(1, 1);
    Click(dialog, "7");
    // Switching "Mine" to code 6 drops the 0.3 it had stored for Generalised Pareto.
    EXPECT_EQ(dialog.GetWorkingList().at(0).shape, 0.0);
    // Removing the last row disables the three row buttons again.
    Click(dialog, "6");
    for (const char* id : {"7", "6", "8"})
        EXPECT_FALSE(Child<QPushButton>(dialog, id).isEnabled()) << id;
}

// Drives the edit dialog directly through its setters, without a list dialog.
TEST_F(UserFittingDialogTest, EditDialogSetters)
{
    CDlgEditFitting edit;
    edit.SetParameters(Make("X", 4, 1.0, 2.0, 3.0, 1));
    // Code 9 is refused, so the type stays at 4.
    edit.SetType(9);   // refused
    edit.SetName(QStringLiteral("   "));  // ignored
    // The blank name above was ignored, and this one is stored trimmed to "Y".
    edit.SetName(QStringLiteral("  Y "));
    tag_user_parameters p = edit.GetParameters();
    EXPECT_EQ(p.code, 4);
    EXPECT_EQ(p.name, "Y");
    // Code 4 takes a shape, so the field shows 3.0 to three decimals and stays enabled.
    EXPECT_EQ(Child<CEditFloat>(edit, "1254").text(), QStringLiteral("3.000"));
    EXPECT_TRUE(Child<CEditFloat>(edit, "1254").isEnabled());
    edit.SetType(1);
    EXPECT_FALSE(Child<CEditFloat>(edit, "1254").isEnabled());
    // OK includes the record again.
    edit.accept();
    p = edit.GetParameters();
    EXPECT_EQ(p.excluded, 0);
    EXPECT_EQ(p.shape, 0.0);
}

}  // namespace
