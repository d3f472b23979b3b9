/*
 * Tests the 2008 and 2025 QMED urbanisation dialogs, and the dashboard runner that opens them, on
 * a site whose URBEXT2000 and URBEXT2015 are both 0.1. Each test starts with OpenUrbanGroup, so
 * the group is unmodified and the recorded view hints are empty until a dialog acts. Widgets are
 * found by object name through Child, and read-outs are compared as their formatted label text.
 * The runner tests register both dialogs, script each modal run through m_hooks, and unregister
 * the runners when they finish.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "PooledFixture.h"
#include "controls/ColorStatic.h"
#include "controls/EditFloat.h"
#include "pooledui/DlgQmedUrban.h"
#include "pooledui/DlgQmedUrban2025.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "qtsupport/UiHooksTestScope.h"
#include "shell/QmedDialogRunners.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/URBEXTValues.h"

namespace
{

// The site of interest with URBEXT2000 and URBEXT2015 0.1 (AREA 100,
// BFIHOST19 and BFIHOST19scaled 0.5); the figures below are those of the
// published UAF equations for it (worked in python).
class QmedUrbanDialogsTest : public pooledui_test::PooledFixture
{
protected:
    void OpenUrbanGroup(int methodYear)
    {
        OpenPooledProject(methodYear);
        CCatchmentDescriptors& descriptors = *m_site->GetDescriptors();
        descriptors.SetURBEXT(0.1, 2000);
        descriptors.SetURBEXT(0.1, 2015);
        // The URBEXT year follows the method: 2015 for the 2025 method and 2000 otherwise. Both
        // descriptors were set to 0.1 just above, so either year reads the same value.
        m_group.SetURBEXTYear(methodYear == CDocTarnelQOV::kMethodYear2025 ? 2015 : 2000);
        // Modified flag and hints are cleared after the setup, so later checks of IsModified and
        // m_view.hints see only what the dialog did.
        m_group.SetModified(0);
        m_view.hints.clear();
    }
    template <typename Widget>
    static Widget* Child(QWidget& dialog, const char* id)
    {
        // A missing name records a failure that carries the id, so a renamed control is reported
        // by its id.
        auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    static QString Text(QWidget& dialog, const char* id) { return Child<QLabel>(dialog, id)->text(); }
    void CheckRunner(int year);

    // Lets ExpectDialog script the next modal dialog that RunQmedDialog opens in CheckRunner.
    tarnel_test::CUiHooksTestScope m_hooks;
};

// The default column's URBEXT2000 is the one its urban area and UAF come
// from, named for what it is: the descriptor as read, or the value the
// Derive FFC wizard expanded (0.1 x (0.7851 + 0.2124 atan((2026 - 1967.5) /
// 20.32)) = 0.1048, URBAN 1.567 x 0.1048, by hand).
TEST_F(QmedUrbanDialogsTest, TheDefaultURBEXTIsNamedForWhatItIs)
{
    OpenUrbanGroup(CDocTarnelQOV::kMethodYear2008);
    {
        CDlgQmedUrban dialog(m_document, m_group);
        EXPECT_EQ(Text(dialog, "1541name"), "URBEXT2000:");
        EXPECT_EQ(Text(dialog, "1541"), "0.10000");
    }
    CCatchmentDescriptors& descriptors = *m_site->GetDescriptors();
    // With the expanded basis and expansion year 2026, the label names the expansion and the value
    // becomes the expanded 0.1048 instead of the descriptor's 0.1.
    descriptors.SetURBEXTBasis(CURBEXTValues::kBasisExpanded, 2000);
    descriptors.SetURBEXTExpansionYear(2026, 2000);
    CDlgQmedUrban dialog(m_document, m_group);
    EXPECT_EQ(Text(dialog, "1541name"), "URBEXT2000 (expanded to 2026):");
    EXPECT_EQ(Text(dialog, "1541"), "0.10480");
    EXPECT_EQ(Text(dialog, "1536"), "0.16422");
    // 16.42 is the URBAN 0.16422 above, shown as a percentage.
    EXPECT_EQ(Text(dialog, "1542"), "16.42");
}

TEST_F(QmedUrbanDialogsTest, Dialog2008StartsWithTheDefaultColumn)
{
    OpenUrbanGroup(CDocTarnelQOV::kMethodYear2008);
    m_group.SetQmed(12.3456);
    CDlgQmedUrban dialog(m_document, m_group);
    EXPECT_EQ(dialog.windowTitle(), "QMED urbanisation parameters. Method: 2008");
    // URBAN 0.15670 is 1.567 x 0.1, and 15.67 is the same value as a percentage. The 70 and 0.300
    // match the PRimp and impervious-fraction edits, and 12.346 is the QMED 12.3456 rounded to
    // three places.
    const std::pair<const char*, const char*> texts[] = {
        {"1541", "0.10000"}, {"1536", "0.15670"}, {"1542", "15.67"}, {"1543", "1567.00"}, {"1544", "4.70"},
        {"1537", "70"},      {"1538", "0.300"},   {"1539", "1.12023"}, {"1531", "12.346"},
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ(Text(dialog, id), text) << id;
    EXPECT_EQ(Text(dialog, "1532").toStdString(), m_group.GetQMEDMethodName());
    EXPECT_EQ(Child<CEditFloat>(dialog, "1530")->text(), "70.000");
    EXPECT_EQ(Child<CEditFloat>(dialog, "1516")->text(), "0.300");
    EXPECT_EQ(Child<CEditFloat>(dialog, "1529")->text(), "15.67000");
    EXPECT_TRUE(Child<QRadioButton>(dialog, "1374")->isChecked());
    // With the default radio checked, the urban-area edit is locked; choosing the user-defined
    // radio unlocks it together with the impervious fraction.
    EXPECT_FALSE(Child<CEditFloat>(dialog, "1529")->isEnabled());
    Child<QRadioButton>(dialog, "1390")->click();
    EXPECT_TRUE(Child<CEditFloat>(dialog, "1529")->isEnabled());
    EXPECT_TRUE(Child<CEditFloat>(dialog, "1516")->isEnabled());
}

TEST_F(QmedUrbanDialogsTest, Dialog2008EditsRefillTheUserColumnAndOkRefuses)
{
    OpenUrbanGroup(CDocTarnelQOV::kMethodYear2008);
    CDlgQmedUrban dialog(m_document, m_group);
    Child<QRadioButton>(dialog, "1390")->click();
    // Typing the urban area refills the user column at once: 20 km² of AREA 100 gives URBAN
    // 0.20000, and 0.12763 matches 0.2 / 1.567.
    Child<CEditFloat>(dialog, "1529")->setText("20");
    EXPECT_EQ(Text(dialog, "1545"), "0.12763");
    EXPECT_EQ(Text(dialog, "1547"), "2000.00");
    EXPECT_EQ(Text(dialog, "1546"), "0.20000");
    EXPECT_EQ(Text(dialog, "1548"), "6.00");
    EXPECT_EQ(Text(dialog, "1540"), "1.15493");

    // An empty PRimp: no user UAF, and OK names PRimp first.
    dialog.show();
    Child<CEditFloat>(dialog, "1530")->setText("");
    EXPECT_EQ(Text(dialog, "1540"), "-");
    Child<CEditFloat>(dialog, "1529")->setText("120");
    // PRimp is empty and the area 120 is too large, yet the only message is about PRimp, so PRimp
    // is checked before the urban area.
    Child<QPushButton>(dialog, "1")->click();
    ASSERT_EQ(m_ask.Texts(), std::vector<std::string>{"PRimp must be between 0 and 100"});
    EXPECT_EQ(dialog.focusWidget(), Child<CEditFloat>(dialog, "1530"));
    Child<CEditFloat>(dialog, "1530")->setText("70");
    // An empty urban area is asked for, not called too large.
    Child<CEditFloat>(dialog, "1529")->setText("");
    Child<QPushButton>(dialog, "1")->click();
    EXPECT_EQ(m_ask.Texts().back(), "Enter the urban area in km\u00b2.");
    EXPECT_EQ(dialog.focusWidget(), Child<CEditFloat>(dialog, "1529"));
    Child<CEditFloat>(dialog, "1529")->setText("120");
    Child<QPushButton>(dialog, "1")->click();
    EXPECT_EQ(m_ask.Texts().back(), "Urban area must not be greater than the catchment area");
    EXPECT_EQ(dialog.focusWidget(), Child<CEditFloat>(dialog, "1529"));
    Child<CEditFloat>(dialog, "1529")->setText("20");
    Child<CEditFloat>(dialog, "1516")->setText("1.5");
    Child<QPushButton>(dialog, "1")->click();
    EXPECT_EQ(m_ask.Texts().back(), "Impervious Fraction bust be between 0 and 1");
    EXPECT_EQ(dialog.focusWidget(), Child<CEditFloat>(dialog, "1516"));
    // After every refusal the dialog stays open, the group is still not user-defined, and no view
    // hint has been sent.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_group.IsUrbanUserDefined(), 0);
    EXPECT_TRUE(m_view.hints.empty());

    Child<CEditFloat>(dialog, "1516")->setText("0.3");
    Child<QPushButton>(dialog, "1")->click();
    // With all three inputs valid, OK accepts and commits the user column. The stored UAF matches
    // the 1.15493 read-out, and the group's area is the 20 typed.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_group.IsUrbanUserDefined(), 1);
    EXPECT_NEAR(m_group.GetUrbanAdjustmentFactor(), 1.1549307, 1e-6);
    EXPECT_DOUBLE_EQ(m_group.GetUrbanArea(), 20.0);
    // Commit broadcasts exactly this one hint value.
    EXPECT_EQ(m_view.hints, std::vector<int>{0xFFE80});
}

TEST_F(QmedUrbanDialogsTest, Dialog2025KindsWarningAndOk)
{
    OpenUrbanGroup(CDocTarnelQOV::kMethodYear2025);
    CDlgQmedUrban2025 dialog(m_document, m_group);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "QMED urbanisation parameters. Method: 2025");
    auto* combo = Child<QComboBox>(dialog, "1696");
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "URBEXT");
    EXPECT_EQ(combo->itemText(1), "URBAN proportion");
    EXPECT_EQ(combo->itemText(2), "OS Open Built Up Extents proportion");
    EXPECT_EQ(Text(dialog, "1697"), "0.10000");
    // For the same URBEXT 0.1, the 2025 default UAF 1.17212 differs from the 2008 read-out
    // 1.12023.
    EXPECT_EQ(Text(dialog, "1539"), "1.17212");
    auto* edit = Child<CEditFloat>(dialog, "1592");
    auto* warning = Child<CColorStatic>(dialog, "1702");
    auto* ok = Child<QPushButton>(dialog, "1");
    // While "Default" is chosen, the kind list and value edit are locked and the warning is
    // hidden; its text colour is red.
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(warning->isVisible());
    EXPECT_EQ(warning->GetTextColor(), QColor(255, 0, 0));

    // The radios leave the read-outs alone until the value or kind changes.
    Child<QRadioButton>(dialog, "1390")->click();
    EXPECT_TRUE(combo->isEnabled());
    // Before a value is typed, the user URBEXT read-out shows "-".
    EXPECT_EQ(Text(dialog, "1698"), "-");
    struct Case
    {
        int kind;
        const char* value;
        const char* urbext;
        const char* urban;
        const char* builtUp;
        const char* uaf;
    };
    // A URBAN or built-up proportion is turned into the URBEXT that drives the UAF, for example
    // URBAN 0.5 gives URBEXT 0.39030. A URBEXT of 1.2 yields no values at all.
    const Case cases[] = {
        {0, "0.2", "0.20000", "-", "-", "1.36764"},
        {1, "0.5", "0.39030", "0.50000", "-", "1.81311"},
        {2, "0.5", "0.32345", "-", "0.50000", "1.64487"},
        {0, "1.2", "-", "-", "-", "-"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // The kind is set before the value, so the read-outs are worked for the new kind once the
        // text changes.
        combo->setCurrentIndex(c.kind);
        edit->setText(QString::fromLatin1(c.value));
        EXPECT_EQ(Text(dialog, "1698"), c.urbext);
        EXPECT_EQ(Text(dialog, "1700"), c.urban);
        EXPECT_EQ(Text(dialog, "1699"), c.builtUp);
        EXPECT_EQ(Text(dialog, "1701"), c.uaf);
        // A case counts as valid exactly when it yields a UAF; otherwise the warning shows and OK
        // is disabled.
        const bool valid = std::string(c.uaf) != "-";
        EXPECT_EQ(warning->isVisible(), !valid);
        EXPECT_EQ(ok->isEnabled(), valid);
    }
    // "Default" may always be committed.
    Child<QRadioButton>(dialog, "1374")->click();
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(warning->isVisible());
    // Going back to "Default" clears the user UAF read-out to "-".
    EXPECT_EQ(Text(dialog, "1701"), "-");
}

// Through the dashboard's runner: Cancel after choosing "User Defined"
// changes nothing; OK with "User Defined" commits (2025 with URBEXT 0.2).
void QmedUrbanDialogsTest::CheckRunner(int year)
{
    {
        OpenUrbanGroup(year);
        RegisterQmedUrbanDialogs();
        const QmedDialog kind =
            year == CDocTarnelQOV::kMethodYear2025 ? QmedDialog::Urbanisation2025 : QmedDialog::Urbanisation2008;
        // Starts from not user-defined, a UAF of 1.0, unmodified and no hints, so any effect of
        // the cancelled run would show.
        m_group.SetUrbanUserDefined(0);
        m_group.SetUrbanAdjustmentFactor(1.0);
        m_group.SetModified(0);
        m_view.hints.clear();

        // Chooses "User Defined" and then leaves as Cancel does, by returning Rejected without
        // clicking OK.
        m_hooks.ExpectDialog([](QDialog& dialog) {
            dialog.findChild<QRadioButton*>("1390")->click();
            return QDialog::Rejected;
        });
        EXPECT_EQ(RunQmedDialog(kind, m_document, m_group, nullptr), HostDialogResult::Cancel);
        EXPECT_EQ(m_group.IsUrbanUserDefined(), 0);
        EXPECT_DOUBLE_EQ(m_group.GetUrbanAdjustmentFactor(), 1.0);
        EXPECT_EQ(m_group.IsModified(), 0);
        EXPECT_TRUE(m_view.hints.empty());

        m_hooks.ExpectDialog([](QDialog& dialog) {
            dialog.findChild<QRadioButton*>("1390")->click();
            // Only the 2025 dialog has this edit. The 2008 dialog commits its user column with the
            // default urban area still in it.
            if (auto* value = dialog.findChild<CEditFloat*>("1592"))
                value->setText("0.2");
            dialog.findChild<QPushButton*>("1")->click();
            // Returns the result that OK's click set, so the runner sees Accepted and reports Ok.
            return dialog.result();
        });
        EXPECT_EQ(RunQmedDialog(kind, m_document, m_group, nullptr), HostDialogResult::Ok);
        EXPECT_EQ(m_group.IsUrbanUserDefined(), 1);
        EXPECT_EQ(m_group.IsModified(), 1);
        // 2008 keeps the default urban area (URBAN 0.1567); 2025 URBEXT 0.2.
        EXPECT_NEAR(m_group.GetUrbanAdjustmentFactor(), year == CDocTarnelQOV::kMethodYear2025 ? 1.3676434 : 1.1202299,
                    1e-5);
        EXPECT_EQ(m_view.hints, std::vector<int>{0xFFE80});
    }
    // Empty runners unregister both dialogs, so later tests do not reach them.
    SetQmedDialogRunner(QmedDialog::Urbanisation2008, {});
    SetQmedDialogRunner(QmedDialog::Urbanisation2025, {});
}

TEST_F(QmedUrbanDialogsTest, Runner2008CommitsOnOkOnly)
{
    CheckRunner(CDocTarnelQOV::kMethodYear2008);
}

TEST_F(QmedUrbanDialogsTest, Runner2025CommitsOnOkOnly)
{
    CheckRunner(CDocTarnelQOV::kMethodYear2025);
}

// Pictures of both dialogs, for a person to look at; only when
// TARNEL_SCREENSHOT_DIR names a folder.
TEST_F(QmedUrbanDialogsTest, Screenshots2008)
{
    if (qEnvironmentVariableIsEmpty("TARNEL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "TARNEL_SCREENSHOT_DIR is not set";
    OpenUrbanGroup(CDocTarnelQOV::kMethodYear2008);
    {
        CDlgQmedUrban dialog(m_document, m_group);
        dialog.show();
        Child<QRadioButton>(dialog, "1390")->click();
        Child<CEditFloat>(dialog, "1529")->setText("20");
        // Captured with the user column filled for a 20 km² urban area.
        tarnel_test::SaveScreenshot(dialog, "qmed-urbanisation-2008");
    }
}

TEST_F(QmedUrbanDialogsTest, Screenshots2025)
{
    if (qEnvironmentVariableIsEmpty("TARNEL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "TARNEL_SCREENSHOT_DIR is not set";
    OpenUrbanGroup(CDocTarnelQOV::kMethodYear2025);
    {
        CDlgQmedUrban2025 dialog(m_document, m_group);
        dialog.show();
        Child<QRadioButton>(dialog, "1390")->click();
        // A URBEXT of 1.2 gives no UAF, so the picture shows the red warning and the disabled OK.
        Child<CEditFloat>(dialog, "1592")->setText("1.2");
        tarnel_test::SaveScreenshot(dialog, "qmed-urbanisation-2025");
    }
}

}  // namespace
