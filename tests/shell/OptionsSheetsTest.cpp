// The options sheets: "Project options" (General, Confidence intervals) and
// "User options" (Interface, Donor Options), their checks, what they write
// and the updates they send; the property-sheet base under them; the
// palettes and the colour-list mapping.

#include "ProjectWindowTestSupport.h"

#include "controls/ColorCombo.h"
#include "controls/EditFloat.h"
#include "controls/EditInt.h"
#include "shell/ColourPalettes.h"
#include "shell/PSGeneralOptions.h"
#include "shell/PSProjectfileOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QTest>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace
{

using namespace window_test;
namespace TC = TarnelCommand;

// The exact text the General page shows when the dispersion is refused; each refused case compares
// it with the last message box recorded.
const QString kDispersionMessage = "Dispersion value should be in the range of 0 > dispersion < 5";

using OptionsSheetsTest = ProjectWindowTest;

// The hints of one value.
std::vector<CHint> Only(const std::vector<CHint>& hints, unsigned value)
{
    // Keeps, in the order they were sent, only the hints whose value equals value, so a test can
    // check one kind of update while others are also sent.
    std::vector<CHint> only;
    for (const CHint& hint : hints)
        if (hint.hint == value)
            only.push_back(hint);
    return only;
}

// Runs the sheet of the command with the script acting on it.
template <class Sheet>
void RunSheet(tarnel_test::CUiHooksTestScope& ui, CFrmTarnelQOV& frame, int command,
              std::function<void(Sheet&)> script)
{
    // Registers the script as the next expected dialog before the command runs, because the
    // command shows the sheet during ExecuteCommand. The dynamic_cast checks that the command
    // built a dialog of type Sheet. Returning dialog.result() makes whatever the script did (OnOK
    // or reject) the dialog's outcome.
    ui.ExpectDialog([script](QDialog& dialog) {
        auto* sheet = dynamic_cast<Sheet*>(&dialog);
        EXPECT_NE(sheet, nullptr);
        if (sheet)
            script(*sheet);
        return dialog.result();
    });
    EXPECT_TRUE(frame.ExecuteCommand(command));
}

// Only types the text into the edit; the page checks the value later, when it is left or OK is
// pressed.
void SetDispersion(CPPMainOptions& page, const QString& text)
{
    page.GetDispersionEdit()->setText(text);
}

TEST_F(OptionsSheetsTest, GeneralPageChecksTheDispersion)
{
    // 0 and 5 are the two bounds the message excludes, -1 lies below them, and 4.999 lies inside;
    // only the last is accepted, so it is the value checked after the loop.
    const struct
    {
        const char* text;
        bool accepted;
    } cases[] = {{"0", false}, {"5", false}, {"-1", false}, {"4.999", true}};
    for (const auto& testCase : cases)
    {
        RunSheet<CPSProjectfileOptions>(m_ui, Frame(), TC::kProjectOptions, [&](CPSProjectfileOptions& sheet) {
            SetDispersion(*sheet.GetMainPage(), QString::fromLatin1(testCase.text));
            // The box is expected before SetActivePage because the check shows it during that
            // call.
            if (!testCase.accepted)
                m_ui.ExpectMessageBox(QMessageBox::Ok);
            // Leaving the page and OK are refused alike.
            EXPECT_EQ(sheet.SetActivePage(1), testCase.accepted) << testCase.text;
            if (!testCase.accepted)
            {
                EXPECT_EQ(sheet.GetActiveIndex(), 0);
                EXPECT_EQ(sheet.GetTabBar()->currentIndex(), 0);
                EXPECT_EQ(m_ui.messageBoxes.back().text, kDispersionMessage);
                // OnOK runs the same check again and shows a second box; the sheet stays
                // unaccepted, and reject closes it so the next round can open a new one.
                m_ui.ExpectMessageBox(QMessageBox::Ok);
                sheet.OnOK();
                EXPECT_FALSE(sheet.result() == QDialog::Accepted);
                sheet.reject();
            }
            else
            {
                sheet.OnOK();
            }
        });
    }
    // Refused rounds ended in reject, so only the accepted round wrote a dispersion.
    EXPECT_DOUBLE_EQ(m_project->GetPotDispersion(), 4.999);

    RunSheet<CPSProjectfileOptions>(m_ui, Frame(), TC::kProjectOptions, [&](CPSProjectfileOptions& sheet) {
        // The default button is found by its object name; the edit then shows the default with
        // three decimals.
        sheet.GetMainPage()->findChild<QPushButton*>("defaultDispersion")->click();
        EXPECT_EQ(sheet.GetMainPage()->GetDispersionEdit()->text(), "1.380");
        tarnel_test::SaveScreenshot(sheet, QStringLiteral("options-project-general"));
        sheet.reject();
    });
}

TEST_F(OptionsSheetsTest, GeneralPageTellsTheStationAndTheGroupOfAChange)
{
    Record();
    const auto run = [this](const std::function<void(CPPMainOptions&)>& change) {
        Hints().clear();
        RunSheet<CPSProjectfileOptions>(m_ui, Frame(), TC::kProjectOptions, [&](CPSProjectfileOptions& sheet) {
            change(*sheet.GetMainPage());
            sheet.OnOK();
        });
    };
    // Sent before the sheet runs so the station hints below are addressed to m_site; run clears
    // Hints() first, so this update is not among those compared.
    m_project->UpdateAllViewsEx(nullptr, 0x7f, m_site);
    // Nothing changed: nothing sent.
    run([](CPPMainOptions&) {});
    EXPECT_TRUE(Hints().empty());
    // The dispersion: the station, then the group.
    run([](CPPMainOptions& page) { SetDispersion(page, "2.5"); });
    // A dispersion change sends 0x7f to the site first, then 0xffe80 to the group; the vector
    // comparison checks both the order and the count.
    EXPECT_EQ(Hints(), (std::vector<CHint>{{0x7f, m_site}, {0xffe80, m_alpha}}));
    EXPECT_DOUBLE_EQ(m_project->GetPotDispersion(), 2.5);
    // The rejected periods without a current group: the station only.
    m_project->UpdateAllViewsEx(nullptr, 0xffe80, nullptr);
    const int before = m_project->GetUseRejectedPeriods();
    // The box toggles the stored flag, so the expected value is the opposite of before: 1 becomes
    // 0 and 0 becomes 1.
    run([](CPPMainOptions& page) { page.GetRejectedPeriodsBox()->click(); });
    EXPECT_EQ(Hints(), (std::vector<CHint>{{0x7f, m_site}}));
    EXPECT_EQ(m_project->GetUseRejectedPeriods(), before == 1 ? 0 : 1);
}

// A change of settings is no choice of a station or a group: whichever item
// of the project tree holds the selection keeps it, the current objects
// stay, and each current object's windows are told once.
TEST_F(OptionsSheetsTest, AChangeKeepsTheTreesSelectionAndTellsEachCurrentObjectOnce)
{
    struct Case
    {
        const char* name;
        int command;
        // A change to a value of its own in each round.
        std::function<void(CPropertySheetBase&, int)> change;
        unsigned stationHint;
        unsigned groupHint;
    };
    // Each round sets a value different from the previous round (2.5 then 3.5, item 3 then 4);
    // repeating a value would send no hints, which would break the exact comparison at the end.
    const Case cases[] = {
        {"Project options, the dispersion", TC::kProjectOptions,
         [](CPropertySheetBase& sheet, int round) {
             SetDispersion(*dynamic_cast<CPSProjectfileOptions&>(sheet).GetMainPage(), round == 0 ? "2.5" : "3.5");
         },
         0x7f, 0xffe80},
        {"User options, the colour of maxima", TC::kUserOptions,
         [](CPropertySheetBase& sheet, int round) {
             dynamic_cast<CPSGeneralOptions&>(sheet).GetInterfacePage()->GetList(0)->setCurrentIndex(3 + round);
         },
         0x1, 0x1},
    };
    for (const Case& c : cases)
    {
        for (const bool groupSelected : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (groupSelected ? ", the group selected" : ", the site selected"));
            // The site, then the group chosen in the tree: both current.
            Tree().setCurrentItem(SiteItem());
            Tree().setCurrentItem(GroupItem(0));
            if (!groupSelected)
                Tree().setCurrentItem(SiteItem());
            QTreeWidgetItem* const selected = Tree().currentItem();
            ASSERT_EQ(m_project->GetCurrentStation(), m_site);
            ASSERT_EQ(m_project->GetActivePoolingGroup(), m_alpha);
            Record();
            // Asking for the base type lets the same script accept either sheet.
            RunSheet<CPropertySheetBase>(m_ui, Frame(), c.command, [&](CPropertySheetBase& sheet) {
                c.change(sheet, groupSelected ? 1 : 0);
                sheet.OnOK();
            });
            EXPECT_EQ(Tree().currentItem(), selected);
            EXPECT_EQ(m_project->GetCurrentStation(), m_site);
            EXPECT_EQ(m_project->GetActivePoolingGroup(), m_alpha);
            EXPECT_EQ(Hints(), (std::vector<CHint>{{c.stationHint, m_site}, {c.groupHint, m_alpha}}));
        }
    }
}

TEST_F(OptionsSheetsTest, ConfidencePageShowsAndStoresTheProjectsValues)
{
    // A range of 80 to 95 lists one entry per percent, 95 - 80 + 1 = 16 items, with 90 as the
    // current one.
    m_project->SetCIRange(80, 95);
    m_project->SetConfidenceLevel(90);
    m_project->SetResamplingCount(999);
    m_project->SetSeedUseTime(0);
    m_project->SetRandomSeed(42);
    m_project->SetCIDisplay(1);
    // Cleared so that IsModified below shows the sheet itself marked the project.
    m_project->SetModifiedFlag(false);
    Record();
    RunSheet<CPSProjectfileOptions>(m_ui, Frame(), TC::kProjectOptions, [&](CPSProjectfileOptions& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        CPPConfidenceIntervals& page = *sheet.GetConfidencePage();
        QComboBox* list = page.GetConfidenceList();
        ASSERT_EQ(list->count(), 16);
        EXPECT_EQ(list->itemText(0), "80%");
        EXPECT_EQ(list->itemText(15), "95%");
        EXPECT_EQ(list->currentText(), "90%");
        // A count of 999 shows as button 1; after button 2 is clicked the stored count is 4999.
        EXPECT_EQ(page.GetResampling()->checkedId(), 1);
        EXPECT_EQ(page.GetDisplay()->checkedId(), 1);
        EXPECT_EQ(page.GetSeedEdit()->text(), "42");
        EXPECT_TRUE(page.GetSeedEdit()->isEnabled());
        tarnel_test::SaveScreenshot(sheet, QStringLiteral("options-project-confidence"));
        // Using the time as seed disables the seed edit.
        page.GetUseTimeBox()->click();
        EXPECT_FALSE(page.GetSeedEdit()->isEnabled());
        page.GetResampling()->button(2)->click();
        page.GetDisplay()->button(2)->click();
        list->setCurrentIndex(0);
        sheet.OnOK();
    });
    EXPECT_EQ(m_project->GetResamplingCount(), 4999);
    EXPECT_EQ(m_project->GetCIDisplay(), 2u);
    EXPECT_EQ(m_project->GetSeedUseTime(), 1);
    EXPECT_EQ(m_project->GetConfidenceLevel(), 80);
    EXPECT_TRUE(m_project->IsModified());
    // The confidence settings change the project but send no update hints.
    EXPECT_TRUE(Hints().empty());
    // A count the buttons do not name shows "High"; other display values
    // "Resampled".
    EXPECT_EQ(CPPConfidenceIntervals::ResamplingButtonOf(1234), 2);
    // A count of 199 maps to button 0.
    EXPECT_EQ(CPPConfidenceIntervals::ResamplingButtonOf(199), 0);
    EXPECT_EQ(CPPConfidenceIntervals::DisplayButtonOf(7), 2);
}

TEST_F(OptionsSheetsTest, CancelWritesNothingButApplyStays)
{
    // Apply stays disabled until a field changes; rejecting after a change leaves the stored
    // dispersion as it was.
    const double before = m_project->GetPotDispersion();
    RunSheet<CPSProjectfileOptions>(m_ui, Frame(), TC::kProjectOptions, [&](CPSProjectfileOptions& sheet) {
        EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
        SetDispersion(*sheet.GetMainPage(), "3.25");
        EXPECT_TRUE(sheet.GetApplyButton()->isEnabled());
        sheet.reject();
    });
    EXPECT_DOUBLE_EQ(m_project->GetPotDispersion(), before);
    RunSheet<CPSProjectfileOptions>(m_ui, Frame(), TC::kProjectOptions, [&](CPSProjectfileOptions& sheet) {
        SetDispersion(*sheet.GetMainPage(), "3.25");
        // Apply writes 3.25 at once and disables itself again; the later 2.75 is only typed and
        // then rejected, so 3.25 is what remains.
        sheet.GetApplyButton()->click();
        EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
        SetDispersion(*sheet.GetMainPage(), "2.75");
        sheet.reject();
    });
    EXPECT_DOUBLE_EQ(m_project->GetPotDispersion(), 3.25);
}

TEST_F(OptionsSheetsTest, DonorPageKeepsAnUnlistedSizeUntilOneIsChosen)
{
    // 27 is not one of the listed sizes (05 to 50 in steps of 5), so the list shows its first
    // item, yet OK without a choice keeps 27 in both the project and the frame.
    m_project->SetMaxDonorGroupSize(27);
    const auto visitDonors = [this](const std::function<void(QComboBox&)>& act) {
        RunSheet<CPSGeneralOptions>(m_ui, Frame(), TC::kUserOptions, [&](CPSGeneralOptions& sheet) {
            ASSERT_TRUE(sheet.SetActivePage(1));
            act(*sheet.GetDonorPage()->GetList());
            // The screenshot is taken only when the sheet is on screen.
            if (sheet.isVisible())
                tarnel_test::SaveScreenshot(sheet, QStringLiteral("options-user-donors"));
            sheet.OnOK();
        });
    };
    visitDonors([](QComboBox& list) {
        QStringList items;
        for (int i = 0; i < list.count(); ++i)
            items.push_back(list.itemText(i));
        EXPECT_EQ(items, (QStringList{"05", "10", "15", "20", "25", "30", "35", "40", "45", "50"}));
        EXPECT_EQ(list.currentText(), "05");
    });
    EXPECT_EQ(m_project->GetMaxDonorGroupSize(), 27);
    EXPECT_EQ(Frame().GetMaxDonorGroupSize(), 27);
    visitDonors([](QComboBox& list) {
        list.setCurrentIndex(3);
        // setCurrentIndex does not emit activated, so the test emits it to stand for the user's
        // choice; item 3 is "20".
        emit list.activated(3);
    });
    EXPECT_EQ(m_project->GetMaxDonorGroupSize(), 20);
    EXPECT_EQ(Frame().GetMaxDonorGroupSize(), 20);
}

TEST_F(OptionsSheetsTest, InterfacePageColoursAndTheirUpdates)
{
    CFrameState& state = Frame().GetState();
    // Each colour list holds 17 items; the helper clears the hints, selects item in list, and
    // presses OK.
    const auto choose = [this](int list, int item) {
        Hints().clear();
        RunSheet<CPSGeneralOptions>(m_ui, Frame(), TC::kUserOptions, [&](CPSGeneralOptions& sheet) {
            CColorCombo* combo = sheet.GetInterfacePage()->GetList(list);
            EXPECT_EQ(combo->count(), 17);
            combo->setCurrentIndex(item);
            if (list == 0 && item == 3)
                tarnel_test::SaveScreenshot(sheet, QStringLiteral("options-user-interface"));
            sheet.OnOK();
        });
    };
    m_project->UpdateAllViewsEx(nullptr, 0x7f, m_site);
    m_project->SetModifiedFlag(false);
    Record();
    // The stored index 12 shows as item 13.
    RunSheet<CPSGeneralOptions>(m_ui, Frame(), TC::kUserOptions, [&](CPSGeneralOptions& sheet) {
        // Stored index 12 becomes combo item 12 + 1 = 13 under the mapping checked at the end of
        // the file.
        EXPECT_EQ(sheet.GetInterfacePage()->GetList(0)->currentIndex(), 13);
        sheet.OnOK();
    });
    EXPECT_FALSE(m_project->IsModified());
    EXPECT_TRUE(Hints().empty());
    // "Maximum ": 0x1 to the station, then the group.
    choose(0, 3);
    // Item 3 is stored as 3 - 1 = 2.
    EXPECT_EQ(state.GetColourMax(), 2);
    // Filtered to 0x1 because the sheet may send other kinds of hints as well.
    EXPECT_EQ(Only(Hints(), 0x1), (std::vector<CHint>{{0x1, m_site}, {0x1, m_alpha}}));
    // A colour is the program's setting: the project's file does not
    // change, and the project is not marked.
    EXPECT_FALSE(m_project->IsModified());
    // "Invalid" without a current group: the station only, and the station
    // stays current.
    m_project->UpdateAllViewsEx(nullptr, 0xffe80, nullptr);
    choose(4, 0);
    // Item 0 is stored as 16, the one case that does not subtract 1.
    EXPECT_EQ(state.GetColourInvalid(), 16);
    EXPECT_EQ(Only(Hints(), 0xffe80), (std::vector<CHint>{{0xffe80, m_site}}));
    EXPECT_EQ(m_project->GetCurrentStation(), m_site);
    // The same value again changes nothing.
    m_project->SetModifiedFlag(false);
    // Choosing 16 again, with the flag cleared, must send nothing and must not mark the project.
    choose(4, 0);
    EXPECT_TRUE(Hints().empty());
    EXPECT_FALSE(m_project->IsModified());
}

// Tab from the page tabs walks every field of the shown page first, then
// OK, Cancel and Apply (when it is on); on every page of both sheets.
TEST_F(OptionsSheetsTest, TabWalksThePageFieldsBeforeTheButtons)
{
    // Marking page 0 as modified while on page 1 enables Apply, so from that page on Apply is
    // expected at the end of the chain. The expected fields are the visible, enabled widgets that
    // take Tab focus and have no focus proxy; radio buttons are left out.
    const auto walk = [](CPropertySheetBase& sheet) {
        for (int index = 0; index < sheet.GetPageCount(); ++index)
        {
            SCOPED_TRACE(sheet.windowTitle().toStdString() + ", page " + std::to_string(index));
            ASSERT_TRUE(sheet.SetActivePage(index));
            if (index == 1)
                sheet.GetPage(0)->SetModified(true);  // Apply on
            QCoreApplication::processEvents();
            // The fields Tab can reach on the page, found without the chain.
            QWidget* page = sheet.GetPage(index);
            QList<QWidget*> fields;
            for (QWidget* widget : page->findChildren<QWidget*>())
            {
                // A group of choices takes Tab at one of them, as Qt decides.
                if (widget->isVisibleTo(&sheet) && widget->isEnabled() && !widget->focusProxy() &&
                    (widget->focusPolicy() & Qt::TabFocus) && !qobject_cast<QRadioButton*>(widget))
                    fields << widget;
            }
            ASSERT_FALSE(fields.isEmpty());
            auto* buttons = sheet.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            QList<QWidget*> expectedButtons{buttons->button(QDialogButtonBox::Ok),
                                            buttons->button(QDialogButtonBox::Cancel)};
            if (sheet.GetApplyButton()->isEnabled())
                expectedButtons << sheet.GetApplyButton();
            // The walk starts on the tab bar and stops when focus returns to the tabs, is lost, or
            // repeats a widget; the 100-step limit ends a chain that does none of these.
            sheet.GetTabBar()->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), sheet.GetTabBar());
            // Walked until the tabs or a widget already passed.
            QList<QWidget*> walked;
            for (int step = 0; step < 100; ++step)
            {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* now = QApplication::focusWidget();
                if (now == sheet.GetTabBar() || now == nullptr || walked.contains(now))
                    break;
                walked << now;
            }
            // The first onPage widgets walked must lie on the page and include every expected
            // field; the rest must be the buttons in order: OK, Cancel, then Apply when it is
            // enabled.
            ASSERT_GT(walked.size(), expectedButtons.size());
            const qsizetype onPage = walked.size() - expectedButtons.size();
            const QList<QWidget*> walkedFields = walked.mid(0, onPage);
            for (QWidget* widget : walkedFields)
                EXPECT_TRUE(page->isAncestorOf(widget)) << widget->metaObject()->className();
            for (QWidget* field : fields)
                EXPECT_TRUE(walkedFields.contains(field)) << field->metaObject()->className() << " "
                                                          << field->objectName().toStdString();
            EXPECT_EQ(walked.mid(onPage), expectedButtons);
        }
    };
    // The sheet is shown and made active before the walk, because key clicks move focus only in
    // the active window; reject then closes it.
    const auto shown = [&](CPropertySheetBase& sheet) {
        sheet.show();
        sheet.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        walk(sheet);
        sheet.reject();
    };
    RunSheet<CPSProjectfileOptions>(m_ui, Frame(), TC::kProjectOptions,
                                    [&](CPSProjectfileOptions& sheet) { shown(sheet); });
    RunSheet<CPSGeneralOptions>(m_ui, Frame(), TC::kUserOptions, [&](CPSGeneralOptions& sheet) { shown(sheet); });
}

TEST(ColourPalettesTest, PalettesAndTheListMapping)
{
    // Values hold red in the low byte.
    const auto rgb = [](unsigned value) {
        // Swaps the low and high bytes of a value, for example 0x000080 becomes 0x800000 and
        // 0x0000FF becomes 0xFF0000.
        return static_cast<int>(((value >> 16) & 0xff) | (value & 0xff00) | ((value & 0xff) << 16));
    };
    const struct
    {
        int mode;
        int item;
        unsigned colour;
    } cases[] = {
        {ColourPalette::kStandard, 1, 0x000000}, {ColourPalette::kStandard, 2, 0x000080},
        {ColourPalette::kStandard, 10, 0x0000FF}, {ColourPalette::kStandard, 13, 0xFF0000},
        {ColourPalette::kLight, 10, 0x7F7FFF},    {ColourPalette::kLight, 5, 0x803F3F},
        {ColourPalette::kLight, 16, 0xFFFFFF},    {ColourPalette::kGrey, 1, 0x0F0F0F},
        {ColourPalette::kGrey, 12, 0xBFBFBF},     {7, 8, 0xC0C0C0},
    };
    // Items are numbered from 1 in the table, so index item - 1 is read from the palette.
    for (const auto& testCase : cases)
        EXPECT_EQ(GetPaletteColours(testCase.mode)[static_cast<std::size_t>(testCase.item - 1)], rgb(testCase.colour))
            << testCase.mode << " " << testCase.item;

    // Stored indices 0 to 15 map to items 1 to 16, 16 maps to item 0, and 20 maps to 5. In the
    // other direction, item 0 gives 16, items 1 to 16 give 0 to 15, and 17 gives 32.
    for (int index = 0; index <= 15; ++index)
        EXPECT_EQ(MapColourToComboItem(index), index + 1);
    EXPECT_EQ(MapColourToComboItem(16), 0);
    EXPECT_EQ(MapColourToComboItem(20), 5);
    EXPECT_EQ(MapComboSelection(0), 16);
    for (int item = 1; item <= 16; ++item)
        EXPECT_EQ(MapComboSelection(item), item - 1);
    EXPECT_EQ(MapComboSelection(17), 32);
}

}  // namespace
