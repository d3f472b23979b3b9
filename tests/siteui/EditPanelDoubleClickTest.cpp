// A double click on "Save within project" in the station window's panes, run
// through the program's own windows on a copy of the sample project without
// its group (so that the record pages can be edited): the first click saves,
// the second does nothing; and a pane in edit mode with nothing changed
// since its last save is not asked about when the window closes.

#include "SampleProgramTestSupport.h"

#include "controls/DlgEditModeControl.h"
#include "controls/SpreadGrid.h"
#include "series/StationValue.h"
#include "shell/ExtTreeCtrl.h"
#include "shell/WorkgroupDlgBar.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/DlgPOTStationRecord.h"
#include "siteui/FrmStationDetails.h"
#include "siteui/ViewStationDetails.h"
#include "siteui/ViewTabDetails.h"
#include "stations/Station.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

namespace QTest
{
extern Q_TESTLIB_EXPORT int lastMouseTimestamp;
}

namespace
{

class EditPanelDoubleClickTest : public site_program_test::SampleProgramTest
{
public:
    CFrmStationDetails* Details()
    {
        Project()->SetCurrentStation(Project()->GetSiteOfInterest());
        auto* frame = qobject_cast<CFrmStationDetails*>(Frame().OnSingleSiteAnalysis());
        QCoreApplication::processEvents();
        return frame;
    }

protected:
    void SetUp() override
    {
        SampleProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // The group removed as the tree removes it: the record pages can be
        // edited without one.
        CWorkgroupDlgBar& bar = *Frame().GetWorkgroupBar();
        ASSERT_EQ(Project()->GetPoolingGroupCount(), 1);
        bar.GetTreeCtrl()->setCurrentItem(bar.FindGroupItem(Project()->GetPoolingGroupAt(0)));
        m_ui.ExpectMessageBox(QMessageBox::Yes);
        bar.RemoveSelectedItem();
        ASSERT_EQ(Project()->GetPoolingGroupCount(), 0);
        m_ui.messageBoxes.clear();
    }

    // A double click as the window system gives it: press, release, a
    // double-click press and release, 80 ms apart, later than any click
    // given before.
    static void DoubleClick(QPushButton& button)
    {
        const QPoint centre = button.rect().center();
        const QPoint global = button.mapToGlobal(centre);
        int time = QTest::lastMouseTimestamp + 1000;
        const struct
        {
            QEvent::Type type;
            Qt::MouseButtons buttons;
        } events[] = {{QEvent::MouseButtonPress, Qt::LeftButton},
                      {QEvent::MouseButtonRelease, Qt::NoButton},
                      {QEvent::MouseButtonDblClick, Qt::LeftButton},
                      {QEvent::MouseButtonRelease, Qt::NoButton}};
        for (const auto& e : events)
        {
            QMouseEvent event(e.type, centre, global, Qt::LeftButton, e.buttons, Qt::NoModifier);
            event.setTimestamp(static_cast<quint64>(time));
            QApplication::sendEvent(&button, &event);
            time += 80;
        }
        QTest::lastMouseTimestamp = time + 1000;
        QCoreApplication::processEvents();
    }
};

struct CPane
{
    const char* name;
    const char* idleCaption;
    std::function<CDlgEditModeControl*(CFrmStationDetails&)> panel;
    std::function<void(CFrmStationDetails&)> select;
    // Makes a change in the pane while it is in edit mode.
    std::function<void(CFrmStationDetails&)> change;
};

std::vector<CPane> Panes()
{
    const auto details = [](CFrmStationDetails& frame) { return frame.GetView()->GetEditModePanel(); };
    const auto am = [](CFrmStationDetails& frame) { return frame.GetTabView()->GetAmPage()->GetEditModePanel(); };
    const auto pot = [](CFrmStationDetails& frame) { return frame.GetTabView()->GetPotPage()->GetEditModePanel(); };
    return {
        {"station details", "Edit details", details, [](CFrmStationDetails&) {},
         [](CFrmStationDetails& frame) {
             auto* name = frame.GetView()->findChild<QLineEdit*>(QStringLiteral("1001"));
             ASSERT_NE(name, nullptr);
             name->setFocus();
             name->selectAll();
             QTest::keyClicks(name, QStringLiteral("Riverside Mill"));
         }},
        {"annual maxima", "Edit AM", am,
         [](CFrmStationDetails& frame) {
             frame.GetTabView()->SelectPage(frame.GetTabView()->GetAmPage());
             QCoreApplication::processEvents();
         },
         [](CFrmStationDetails& frame) {
             ASSERT_TRUE(frame.GetTabView()->GetAmPage()->GetValuesGrid().CommitUserText(3, 1, "1234.5"));
         }},
        {"peaks over threshold", "Edit POT", pot,
         [](CFrmStationDetails& frame) {
             frame.GetTabView()->SelectPage(frame.GetTabView()->GetPotPage());
             QCoreApplication::processEvents();
         },
         nullptr},
    };
}

QPushButton& EditButton(CDlgEditModeControl& panel)
{
    return *panel.findChild<QPushButton*>(QStringLiteral("buttonEdit"));
}

// The station window opened on the pane, and its Edit button clicked: the
// pane's panel when it is editing, else null.
CDlgEditModeControl* StartEditing(EditPanelDoubleClickTest& test, const CPane& pane,
                                  QPointer<CFrmStationDetails>& frame)
{
    frame = test.Details();
    if (frame.isNull())
        return nullptr;
    pane.select(*frame);
    CDlgEditModeControl* panel = pane.panel(*frame);
    QTest::mouseClick(&EditButton(*panel), Qt::LeftButton);
    return panel->IsEditing() ? panel : nullptr;
}

// The window's close box, and its deletion when it lets itself be closed.
void Close(CFrmStationDetails& frame)
{
    frame.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Edit, a change, then a double click on "Save within project": saved, the
// pane out of edit mode with its idle caption, and the close asks nothing.
TEST_F(EditPanelDoubleClickTest, TheSecondClickOfADoubleClickOnSaveDoesNothing)
{
    for (const CPane& pane : Panes())
    {
        SCOPED_TRACE(pane.name);
        QPointer<CFrmStationDetails> frame;
        CDlgEditModeControl* editing = StartEditing(*this, pane, frame);
        ASSERT_NE(editing, nullptr);
        CDlgEditModeControl& panel = *editing;
        EXPECT_EQ(EditButton(panel).text(), "Save within project");
        if (pane.change)
            pane.change(*frame);
        DoubleClick(EditButton(panel));
        EXPECT_FALSE(panel.IsEditing());
        EXPECT_EQ(EditButton(panel).text(), QString::fromLatin1(pane.idleCaption));
        if (pane.change)
        {
            EXPECT_TRUE(Project()->GetSiteOfInterest()->IsEditedInProject());
        }
        // A later click is a new intent: editing starts again.
        QTest::mouseClick(&EditButton(panel), Qt::LeftButton);
        EXPECT_TRUE(panel.IsEditing());
        // Nothing changed since the save: no question (the test's box
        // handler fails on any box).
        Close(*frame);
        EXPECT_TRUE(frame.isNull());
        EXPECT_TRUE(m_ui.messageBoxes.empty());
        m_ui.messageBoxes.clear();
    }
}

// A pane in edit mode asks at the close only when it holds a change since
// editing began: a change made asks (Cancel keeps the window), none asks
// nothing.
TEST_F(EditPanelDoubleClickTest, OnlyAPaneWithAChangeIsAskedAtTheClose)
{
    for (const CPane& pane : Panes())
    {
        if (!pane.change)
            continue;
        SCOPED_TRACE(pane.name);
        QPointer<CFrmStationDetails> frame;
        CDlgEditModeControl* editing = StartEditing(*this, pane, frame);
        ASSERT_NE(editing, nullptr);
        CDlgEditModeControl& panel = *editing;
        EXPECT_FALSE(panel.HoldsEdits());
        pane.change(*frame);
        EXPECT_TRUE(panel.HoldsEdits());
        m_ui.messageBoxes.clear();
        m_ui.ExpectMessageBox(QMessageBox::Cancel);
        Close(*frame);
        ASSERT_FALSE(frame.isNull());
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
        EXPECT_TRUE(m_ui.messageBoxes[0].text.startsWith(QStringLiteral("The edits to "))) << m_ui.messageBoxes[0].text.toStdString();
        EXPECT_TRUE(panel.IsEditing());
        // Saved within the project, then edited again without a change.
        QTest::mouseClick(&EditButton(panel), Qt::LeftButton);
        QTest::mouseClick(&EditButton(panel), Qt::LeftButton);
        ASSERT_TRUE(panel.IsEditing());
        EXPECT_FALSE(panel.HoldsEdits());
        Close(*frame);
        EXPECT_TRUE(frame.isNull());
        EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
    }
}
