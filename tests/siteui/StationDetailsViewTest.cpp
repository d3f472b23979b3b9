// The station details window in the real main window: the frame with its two
// panes, the details form (fill, caption, comment tabs, Tab key, editing and
// saving) and its buttons.

#include "SitePageTestSupport.h"

#include "controls/DlgEditModeControl.h"
#include "controls/EditInt.h"
#include "controls/SpreadGrid.h"
#include "controls/TabCtrlExt.h"
#include "pooling/PoolingGroup.h"
#include "series/UserParameters.h"
#include "shell/DocTemplates.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/DlgPOTStationRecord.h"
#include "siteui/FrmStationDetails.h"
#include "siteui/SiteFrames.h"
#include "siteui/SiteSettingsEditors.h"
#include "siteui/ViewStationDetails.h"
#include "siteui/ViewTabDetails.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Suitability.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <map>

namespace
{

using site_page_test::SitePageTest;

// A stand-in for the analysis views the buttons open.
class CStubAnalysisView : public CTarnelView
{
};

// Prefix of the frame title once a station is shown. FillShowsTheStation builds each expected
// title by appending the station label and then a status suffix such as " {Part rejected}" to it.
constexpr const char* kDetailsCaption = "Single Site analysis dashboard - ";

// Fixture on top of SitePageTest, which supplies m_doc, m_station, m_hints, m_ui and the main
// window through Frame(). It routes the four views that the analysis buttons open through counting
// factories, and it tracks the single details frame so TearDown can remove it.
class StationDetailsViewTest : public SitePageTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because the document and main window must exist. Registering
        // the site frames and settings editors afterwards lets OnSingleSiteAnalysis build the real
        // CFrmStationDetails.
        SitePageTest::SetUp();
        RegisterSiteFrames();
        RegisterSiteSettingsEditors();
        // Each kStubRows pair gets a factory that adds one to m_opened under its view name and
        // returns a plain CFrmTarnelBase around CStubAnalysisView. ButtonsReachTheirTargets reads
        // those counts. The init-capture copies the name so that each factory keeps its own key.
        for (const auto& [view, frame] : kStubRows)
            RegisterDocTemplateFactory(view, frame, [this, view = view](CDocTarnelQOV&) -> QWidget* {
                ++m_opened[view];
                auto* frame = new CFrmTarnelBase;
                frame->Create({new CStubAnalysisView});
                return frame;
            });
        // With the main window active, QApplication::focusWidget and QTest key clicks reach the
        // frame's widgets, and Press relies on that.
        QApplication::setActiveWindow(&Frame());
    }
    void TearDown() override
    {
        // Registering empty factories removes the counting ones, which capture this fixture, so
        // they do not outlive it.
        for (const auto& [view, frame] : kStubRows)
            RegisterDocTemplateFactory(view, frame, {});
        // m_frame is a QPointer, so it is already null when a test has deleted the frame itself
        // (FrameHoldsBothPanesAndIsReused does), and the frame is then not deleted twice.
        if (m_frame)
            delete m_frame.data();
        // The details frame is deleted before its templates are cleared and before the base
        // TearDown removes the document that the view is registered with.
        RegisterDocTemplateFactory("CViewStationDetails", "CFrmStationDetails", {});
        RegisterDocTemplateFactory("CViewTabSiteSummary", "CFrmSiteSummary", {});
        SitePageTest::TearDown();
    }

    // Opens the window through the main window for the station.
    CFrmStationDetails& Open(CStation* station)
    {
        // OnSingleSiteAnalysis shows the document's current station, so the station has to be set
        // before the call.
        m_doc->SetCurrentStation(station);
        // qobject_cast yields null if the main window hands back any other kind of widget, and the
        // EXPECT below reports that case.
        auto* frame = qobject_cast<CFrmStationDetails*>(Frame().OnSingleSiteAnalysis());
        EXPECT_NE(frame, nullptr);
        m_frame = frame;
        // Processing events lets deferred layout and filling finish before a test reads the
        // controls.
        QCoreApplication::processEvents();
        return *frame;
    }
    CViewStationDetails& View() { return *m_frame->GetView(); }
    template <class T>
    T* Control(int id)
    {
        // Form controls carry their numeric id, written in decimal, as their object name.
        // findChild returns null when no child has that name.
        return View().findChild<T*>(QString::number(id));
    }
    QString Caption() const { return m_frame->windowTitle(); }
    // Tab texts are collected in order, so a whole set can be compared with one EXPECT.
    QStringList CommentTabs()
    {
        QStringList tabs;
        for (int i = 0; i < View().GetCommentTabs()->count(); ++i)
            tabs << View().GetCommentTabs()->tabText(i);
        return tabs;
    }
    // Only the hint codes are kept, without their objects, for comparison against plain vectors.
    std::vector<unsigned> HintsSent() const
    {
        std::vector<unsigned> hints;
        for (const auto& h : m_hints.hints)
            hints.push_back(h.hint);
        return hints;
    }
    // A key press through the application, as the user's would arrive.
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // ASSERT_NE in a void helper returns only from Press, and the calling test goes on after
        // the failure.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // keyClick sends a press and a release through normal event delivery, so the frame's own
        // key handling sees the key just as it would see a user's.
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }
    // Edit and Save both call OnEdit on the panel. The tests call it once to enter edit mode and a
    // second time to leave it, and SaveWritesTheEditsAndAnnounces shows that the second call
    // writes the edits to the station.
    void Edit() { View().GetEditModePanel()->OnEdit(); }
    void Save() { View().GetEditModePanel()->OnEdit(); }
    // OnCancelEdit leaves edit mode, and the form again shows the station as stored.
    void Cancel() { View().GetEditModePanel()->OnCancelEdit(); }

    // View class and frame class pairs in the template registry. SetUp installs a counting factory
    // for each pair and TearDown clears them. Each view is opened by one button in
    // ButtonsReachTheirTargets.
    static inline const std::vector<std::pair<const char*, const char*>> kStubRows = {
        {"CFVStatFittings", "CFrmTarnelBase"},
        {"CFVStatSingleFitting", "CFrmTarnelBase"},
        {"CViewTabSiteGraphs", "CFrmTarnelBase"},
        {"CFVChartSiteFrequency", "CFrmTarnelBase"},
    };
    // Keyed by view class name. std::map's operator[] inserts 0, so a view that was never opened
    // reads as 0.
    std::map<std::string, int> m_opened;
    // The QPointer clears itself when the frame is deleted elsewhere, which TearDown depends on.
    QPointer<CFrmStationDetails> m_frame;
};

TEST_F(StationDetailsViewTest, FrameHoldsBothPanesAndIsReused)
{
    // With no current station, the frame shows the plain "Station details" title instead of
    // kDetailsCaption.
    m_doc->SetCurrentStation(nullptr);
    auto* frame = qobject_cast<CFrmStationDetails*>(Frame().OnSingleSiteAnalysis());
    ASSERT_NE(frame, nullptr);
    m_frame = frame;
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Station details"));
    // 900 x 750, or more where its contents ask for it, as far as the MDI
    // area's viewport holds it once its scroll bars have followed the frame.
    QCoreApplication::processEvents();
    const QSize room = Frame().GetMdiArea()->viewport()->size();
    // The viewport must be narrower than 900 so that the width check proves the frame was clipped
    // to it. Otherwise the test stops here.
    ASSERT_LT(room.width(), 900);
    EXPECT_EQ(frame->width(), room.width());
    // Height is at least the smaller of 750 and the viewport height, and at most the viewport
    // height. With a 680-pixel viewport, for example, both bounds give exactly 680.
    EXPECT_GE(frame->height(), std::min(750, room.height()));
    EXPECT_LE(frame->height(), room.height());
    // The vertical splitter gives the details form the top 300 pixels and the tab view the rest.
    EXPECT_EQ(frame->GetSplitter()->sizes().front(), 300);
    EXPECT_EQ(frame->GetSplitter()->orientation(), Qt::Vertical);
    ASSERT_NE(frame->GetView(), nullptr);
    ASSERT_NE(frame->GetTabView(), nullptr);
    EXPECT_EQ(frame->GetSplitter()->widget(0), frame->GetView());
    EXPECT_EQ(frame->GetSplitter()->widget(1), frame->GetTabView());
    // The frame's page getters return the same pages that the tab view holds.
    EXPECT_EQ(frame->GetAMPage(), frame->GetTabView()->GetAmPage());
    EXPECT_EQ(frame->GetPOTPage(), frame->GetTabView()->GetPotPage());
    EXPECT_EQ(frame->GetDescriptorsPage(), frame->GetTabView()->GetCatchmentPage());
    // Opening registers the details view with the document, and the deletion below must undo that.
    EXPECT_EQ(m_doc->GetStationDetailsView(), frame->GetView());
    EXPECT_EQ(frame->GetActiveView(), frame->GetView());

    // A second opening activates the same frame and announces the station.
    m_doc->SetCurrentStation(m_station);
    // Hints are cleared so that only those from the second opening are counted.
    m_hints.hints.clear();
    EXPECT_EQ(Frame().OnSingleSiteAnalysis(), frame);
    // The reuse sends exactly one hint, code 1. The single subwindow checked below proves that no
    // second frame was built.
    EXPECT_EQ(HintsSent(), std::vector<unsigned>{1});
    EXPECT_EQ(frame->GetView()->GetStation(), m_station);
    EXPECT_EQ(Frame().GetMdiArea()->subWindowList().size(), 1);

    // F6 moves the focus to the other pane and back.
    frame->GetView()->setFocus();
    bool ran = false;
    // The pane commands go straight through the frame's command map rather than a key press.
    // Execute must return true for each.
    ASSERT_TRUE(frame->GetCommandMap().Execute(CFrmStationDetails::kCommandNextPane, ran));
    // Focus may land on the tab view itself or on one of its children, so either is accepted.
    EXPECT_TRUE(frame->GetTabView()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == frame->GetTabView());
    EXPECT_EQ(frame->GetActiveView(), frame->GetTabView());
    ASSERT_TRUE(frame->GetCommandMap().Execute(CFrmStationDetails::kCommandPreviousPane, ran));
    EXPECT_EQ(frame->GetActiveView(), frame->GetView());

    // Closing unregisters the view, then tells the others.
    m_hints.hints.clear();
    // Deleting the frame also clears m_frame, so TearDown does not touch it again.
    delete frame;
    EXPECT_EQ(m_doc->GetStationDetailsView(), nullptr);
    ASSERT_FALSE(m_hints.hints.empty());
    // The first hint after closing names the station that was current at the time, set before the
    // reuse above.
    EXPECT_EQ(m_hints.hints.front().hint, 0x100000u);
    EXPECT_EQ(m_hints.hints.front().object, m_station);
}

TEST_F(StationDetailsViewTest, MissingPaneFailsTheFrame)
{
    // A frame built directly, outside the main window. OnCreateClient with a null first pane must
    // fail and leave the frame with neither a view nor a central widget.
    CFrmStationDetails frame;
    EXPECT_FALSE(frame.OnCreateClient(nullptr, new CViewTabDetails, Frame().GetMdiArea()));
    EXPECT_EQ(frame.GetView(), nullptr);
    EXPECT_EQ(frame.widget(), nullptr);
}

TEST_F(StationDetailsViewTest, FillShowsTheStation)
{
    CCatchmentDescriptors* descriptors = m_station->GetDescriptors();
    descriptors->SetGridReference(412345, 298765, "");
    descriptors->SetArea(123.456);
    // ClearModified after setting the descriptors makes the opening start from a clean station, so
    // HasUnsavedChanges can prove that showing the form changes nothing.
    m_station->ClearModified();
    Open(m_station);
    EXPECT_EQ(Control<CEditInt>(1022)->text(), QStringLiteral("27001"));
    EXPECT_EQ(Control<QLineEdit>(1001)->text(), QStringLiteral("Test Brook"));
    EXPECT_EQ(Control<QLineEdit>(1002)->text(), QStringLiteral("Mill Bridge"));
    // The grid reference label joins easting and northing with ", ".
    EXPECT_EQ(Control<QLabel>(1664)->text(), QStringLiteral("412345, 298765"));
    // The area shows with two decimals, so 123.456 displays as 123.46.
    EXPECT_EQ(Control<QLabel>(1663)->text(), QStringLiteral("123.46"));
    const QString label = QString::fromStdString(m_doc->FormatStationLabel(m_station));
    // The fixture station has a rejected period.
    EXPECT_EQ(Caption(), kDetailsCaption + label + QStringLiteral(" {Part rejected}"));
    // The empty "User comments" comment added by the showing changes nothing.
    EXPECT_EQ(m_station->GetCommentCount(), 1);
    EXPECT_EQ(m_station->GetCommentTitle(0), "User comments");
    EXPECT_FALSE(m_station->HasUnsavedChanges());
    // Hint 1 with the same station refreshes the form, and the caption must come out unchanged.
    m_doc->UpdateAllViewsEx(nullptr, 1, m_station);
    EXPECT_EQ(Caption(), kDetailsCaption + label + QStringLiteral(" {Part rejected}"));
    EXPECT_TRUE(Control<QGroupBox>(1296)->isVisible());

    // An unsaved change shows "*" before the rejected part, after the label
    // without the edited mark.
    m_station->SetName("Test Brook Upper");
    // The renamed station now has an unsaved change, and hint 1 makes the caption pick it up.
    m_doc->UpdateAllViewsEx(nullptr, 1, m_station);
    const QString changed = QString::fromStdString(FormatStationLabelUnmarked(m_station));
    EXPECT_EQ(Caption(), kDetailsCaption + changed + QStringLiteral("* {Part rejected}"));
}

TEST_F(StationDetailsViewTest, CommentTabsAndNotes)
{
    // Each case sets the two suitability notes and lists the tab texts expected, in order.
    struct Case
    {
        const char* qmedNotes;
        const char* poolingNotes;
        QStringList tabs;
    };
    // The title is longer than 30 characters, and its tab shows only the first 30 (left(30)).
    const QString longTitle = QStringLiteral("Gauging notes from the 1998 survey of the weir");
    // In every case the station's comment and "User comments" come first. A QMED tab appears only
    // when the QMED notes are not empty, a pooling tab only when the pooling notes are not empty,
    // and QMED always comes before pooling.
    const std::vector<Case> cases = {
        {"", "", {longTitle.left(30), QStringLiteral("User comments")}},
        {"Bypassed at high flows", "", {longTitle.left(30), QStringLiteral("User comments"),
                                        QStringLiteral("QMED Suitability")}},
        {"", "Urban", {longTitle.left(30), QStringLiteral("User comments"), QStringLiteral("Pooling Suitability")}},
        {"Bypassed at high flows", "Urban",
         {longTitle.left(30), QStringLiteral("User comments"), QStringLiteral("QMED Suitability"),
          QStringLiteral("Pooling Suitability")}},
    };
    // Comment 0 carries the long title. Showing the station adds "User comments" after it.
    m_station->SetComment(0, longTitle.toStdString(), "Weir rebuilt in 1998.");
    Open(m_station);
    for (const Case& c : cases)
    {
        // The trace is built before this case's update, so a failure prints the tabs left by the
        // previous case.
        SCOPED_TRACE(CommentTabs().join(QStringLiteral("|")).toStdString());
        m_station->GetSuitability()->SetQmedNotes(c.qmedNotes);
        m_station->GetSuitability()->SetPoolingNotes(c.poolingNotes);
        m_doc->UpdateAllViewsEx(nullptr, 1, m_station);
        EXPECT_EQ(CommentTabs(), c.tabs);
        QTabBar* tabs = View().GetCommentTabs();
        // Every tab by mouse: read-only outside edit mode, the right text.
        for (int i = tabs->count() - 1; i >= 0; --i)
        {
            tabs->setCurrentIndex(i);
            EXPECT_TRUE(View().GetCommentBox()->isReadOnly());
        }
        EXPECT_EQ(View().GetCommentBox()->toPlainText(), QStringLiteral("Weir rebuilt in 1998."));
        // With more than two tabs, tab 2 holds whichever note is set, with QMED first. In the last
        // case both notes are set and tab 2 shows the QMED text.
        if (tabs->count() > 2)
        {
            tabs->setCurrentIndex(2);
            EXPECT_EQ(View().GetCommentBox()->toPlainText(),
                      QString::fromLatin1(*c.qmedNotes ? c.qmedNotes : c.poolingNotes));
        }
    }
}

TEST_F(StationDetailsViewTest, TabKeyWalksTheFields)
{
    m_station->SetComment(1, "Gauging", "Weir rebuilt.");
    m_station->GetSuitability()->SetQmedNotes("Bypassed");
    Open(m_station);
    CViewStationDetails& view = View();
    // Outside edit mode the Tab key reaches the tabs read-only.
    view.GetCommentTabs()->setFocus();
    // Outside edit mode, Tab on the tab bar moves the selection from tab 0 to tab 1, and the
    // comment box stays read-only.
    Press(Qt::Key_Tab);
    EXPECT_EQ(view.GetSelectedTab(), 1);
    EXPECT_TRUE(view.GetCommentBox()->isReadOnly());

    // In edit mode the Tab order runs: number box, name (1001), location (1002), comment tab 0,
    // tab 1, tab 2, then back to the number box.
    Edit();
    ASSERT_TRUE(view.IsEditing());
    auto* number = Control<CEditInt>(1022);
    number->setFocus();
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(1001));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);  // Shift+Tab moves forward too
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(1002));
    Press(Qt::Key_Tab);
    EXPECT_EQ(view.GetSelectedTab(), 0);
    Press(Qt::Key_Tab);
    EXPECT_EQ(view.GetSelectedTab(), 1);
    // "User comments" (tab 1) is writable in edit mode and has the focus.
    EXPECT_FALSE(view.GetCommentBox()->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), view.GetCommentBox());
    const QString before = view.GetCommentBox()->toPlainText();
    Press(Qt::Key_Tab);
    EXPECT_EQ(view.GetSelectedTab(), 2);
    // The notes tab (tab 2) stays read-only even in edit mode.
    EXPECT_TRUE(view.GetCommentBox()->isReadOnly());
    EXPECT_EQ(view.GetCommentBox()->toPlainText(), QStringLiteral("Bypassed"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), number);
    EXPECT_EQ(before, QString());  // no tab character was typed

    // Any other focus in the view: consumed, nothing moves.
    auto* exportButton = Control<QPushButton>(1616);
    exportButton->setFocus();
    // A synthetic event handed straight to PreTranslateKey, which returns true when the details
    // view consumes the key.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_TRUE(m_frame->PreTranslateKey(tab));
    EXPECT_EQ(QApplication::focusWidget(), exportButton);
    // Ctrl+Tab is left to the frame.
    QKeyEvent controlTab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    // OnTabKey returns false for Ctrl+Tab, so the key passes on unhandled.
    EXPECT_FALSE(view.OnTabKey(controlTab));
    // With the tab view as the active pane the details view does not take Tab.
    m_frame->GetTabView()->setFocus();
    EXPECT_EQ(m_frame->GetActiveView(), m_frame->GetTabView());
    // Once the tab view is the active pane, PreTranslateKey returns false and the key goes on to
    // that pane.
    EXPECT_FALSE(m_frame->PreTranslateKey(tab));
    // Cancel leaves edit mode before TearDown, with the station unchanged.
    Cancel();
}

TEST_F(StationDetailsViewTest, LeavingUserCommentsByKeyWritesByMouseKeepsPending)
{
    m_station->SetComment(0, "User comments", "old");
    m_station->SetComment(1, "Gauging", "Weir rebuilt.");
    // Both comments are set, then the station is marked clean, so any write during the cases comes
    // from the form.
    m_station->ClearModified();
    Open(m_station);
    CViewStationDetails& view = View();
    struct Case
    {
        bool byKey;
        const char* stored;
    };
    // Tab 0 is "User comments". Leaving it by the Tab key writes the typed text into the station
    // at once, so it survives Cancel. Leaving it by a mouse tab change keeps the text only as
    // pending, so Cancel leaves the stored "old".
    for (const Case& c : {Case{true, "typed"}, Case{false, "old"}})
    {
        SCOPED_TRACE(c.byKey);
        // Each pass restores the stored comment and refreshes the form, because the key pass has
        // written "typed".
        m_station->SetComment(0, "User comments", "old");
        m_doc->UpdateAllViewsEx(nullptr, 1, m_station);
        Edit();
        ASSERT_FALSE(view.GetCommentBox()->isReadOnly());
        view.GetCommentBox()->setPlainText(QStringLiteral("typed"));
        if (c.byKey)
        {
            view.GetCommentBox()->setFocus();
            Press(Qt::Key_Tab);
        }
        else
            view.GetCommentTabs()->setCurrentIndex(1);
        EXPECT_EQ(view.GetSelectedTab(), 1);
        // Either way the typed text is held as the pending user comment while editing continues.
        EXPECT_EQ(view.GetPendingUserComment(), "typed");
        // Back by mouse: the pending text shows again.
        view.GetCommentTabs()->setCurrentIndex(0);
        // Going back to tab 0 by mouse shows the pending text, not the stored one.
        EXPECT_EQ(view.GetCommentBox()->toPlainText(), QStringLiteral("typed"));
        view.GetCommentTabs()->setCurrentIndex(1);
        Cancel();
        EXPECT_EQ(m_station->GetCommentText(0), c.stored);
        // After Cancel the box shows the stored user comment: "typed" after the key pass and "old"
        // after the mouse pass.
        EXPECT_EQ(view.GetCommentBox()->toPlainText(), QString::fromLatin1(c.stored));
    }
}

TEST_F(StationDetailsViewTest, SaveWritesTheEditsAndAnnounces)
{
    m_station->GetSuitability()->SetSuitableForPooling(true, true);
    // Pooling starts suitable and QMED unsuitable, so flipping both check boxes later changes both
    // values.
    m_station->GetSuitability()->SetSuitableForQmed(false, true);
    m_station->ClearModified();
    Open(m_station);

    // Nothing changed on a clean station: no hint, nothing marked.
    Edit();
    m_hints.hints.clear();
    // Saving with no field touched on a clean station sends no hint and marks nothing.
    Save();
    EXPECT_TRUE(HintsSent().empty());
    EXPECT_FALSE(m_station->HasUnsavedChanges());

    Edit();
    Control<CEditInt>(1022)->setFocus();  // the user goes to the box, then types
    // keyClicks types at the caret after the existing "27001", so the number becomes 270015.
    QTest::keyClicks(Control<CEditInt>(1022), QStringLiteral("5"));  // 270015
    Control<QLineEdit>(1001)->clear();
    // clear and setText leave QLineEdit's modified flag false, so the flag is set by hand as
    // typing would set it.
    Control<QLineEdit>(1001)->setModified(true);
    Control<QLineEdit>(1002)->setText(QStringLiteral("Old Mill"));
    Control<QLineEdit>(1002)->setModified(true);
    // Check boxes 1297 and 1298 drive pooling and QMED suitability, as the checks after Save show.
    Control<QCheckBox>(1297)->setChecked(false);
    Control<QCheckBox>(1298)->setChecked(true);
    m_hints.hints.clear();
    Save();
    EXPECT_FALSE(View().IsEditing());
    EXPECT_EQ(m_station->GetNumber(), 270015u);
    EXPECT_EQ(m_station->GetName(), "Test Brook");  // an emptied name keeps the old one
    EXPECT_EQ(m_station->GetLocation(), "Old Mill");
    EXPECT_FALSE(m_station->GetSuitability()->IsSuitableForPooling());
    EXPECT_TRUE(m_station->GetSuitability()->IsSuitableForQmed());
    // Two marks change together: the station's modified flag, and IsModified reading 1.
    EXPECT_TRUE(m_station->GetModifiedFlag());
    EXPECT_EQ(m_station->IsModified(), 1);  // the main window's edited mark
    ASSERT_FALSE(m_hints.hints.empty());
    // The save hint names the station whose form was saved.
    EXPECT_EQ(m_hints.hints.front().hint, 0x200001u);
    EXPECT_EQ(m_hints.hints.front().object, m_station);

    // A station with unsaved changes announces even an unchanged form.
    Edit();
    m_hints.hints.clear();
    Save();
    EXPECT_EQ(HintsSent().front(), 0x200001u);

    // Cancel shows the station as stored.
    Edit();
    // An edit that Cancel must throw away.
    Control<QLineEdit>(1002)->setText(QStringLiteral("Elsewhere"));
    Cancel();
    EXPECT_EQ(Control<QLineEdit>(1002)->text(), QStringLiteral("Old Mill"));
    EXPECT_EQ(m_station->GetLocation(), "Old Mill");
}

TEST_F(StationDetailsViewTest, NameAndLocationTakeOneLine)
{
    // A name read from a file keeps its tab; the field shows it as a blank.
    m_station->SetName("Test\tBrook");
    m_station->ClearModified();
    Open(m_station);
    // The tab in the stored name displays as a blank. Saving the untouched field below keeps the
    // tab in the station.
    EXPECT_EQ(Control<QLineEdit>(1001)->text(), QStringLiteral("Test Brook"));
    Edit();
    Save();
    EXPECT_EQ(std::string(m_station->GetName()), "Test\tBrook");

    // Pasted and dropped line breaks and tabs: each run becomes one blank.
    const struct
    {
        int id;
        const char* pasted;
        const char* stored;
    } cases[] = {
        {1001, "Mill Brook\nat Riverside\tweir", "Mill Brook at Riverside weir"},
        {1002, "Old Mill\r\n\r\nLane\u2028End", "Old Mill Lane End"},
    };
    for (const auto& c : cases)
    {
        Edit();
        QLineEdit& edit = *Control<QLineEdit>(c.id);
        edit.setFocus();
        edit.selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        edit.paste();
        EXPECT_EQ(edit.text().toStdString(), c.stored) << c.pasted;
        // After the paste the caret sits at the end of the cleaned text.
        EXPECT_EQ(edit.cursorPosition(), edit.text().size()) << c.pasted;
        Save();
        // The saved value equals what the field showed.
        EXPECT_EQ(std::string(c.id == 1001 ? m_station->GetName() : m_station->GetLocation()), c.stored)
            << c.pasted;
    }
}

TEST_F(StationDetailsViewTest, CancelOfARecordEditClearsTheModifiedMark)
{
    m_station->ClearModified();
    CFrmStationDetails& frame = Open(m_station);
    ASSERT_FALSE(Caption().contains(QLatin1Char('*')));
    CDlgAMStationRecords& page = *frame.GetTabView()->GetAmPage();
    CSpreadGrid& grid = page.GetValuesGrid();
    // The first annual maximum before any edit, which Cancel must restore.
    const float stored = m_station->GetAnnualMaxima()->GetValues().GetHead()->GetValue();

    // An edit marks the window; Cancel puts the record back and the mark
    // goes with it.
    page.GetEditModePanel()->OnEdit();
    // CommitUserText enters "999" into column 3, row 1 of the values grid as a user edit, and must
    // return true.
    EXPECT_TRUE(grid.CommitUserText(3, 1, "999"));
    // The grid edit alone marks the caption with "*", before any save.
    EXPECT_TRUE(Caption().contains(QLatin1Char('*'))) << Caption().toStdString();
    page.GetEditModePanel()->OnCancelEdit();
    EXPECT_FALSE(Caption().contains(QLatin1Char('*'))) << Caption().toStdString();
    EXPECT_FALSE(m_station->HasUnsavedChanges());
    EXPECT_EQ(m_station->GetAnnualMaxima()->GetValues().GetHead()->GetValue(), stored);

    // With another unsaved change of the station the mark stays.
    m_station->SetModified(1);
    page.GetEditModePanel()->OnEdit();
    EXPECT_TRUE(grid.CommitUserText(3, 1, "999"));
    page.GetEditModePanel()->OnCancelEdit();
    EXPECT_TRUE(Caption().contains(QLatin1Char('*'))) << Caption().toStdString();
}

TEST_F(StationDetailsViewTest, PanelFollowsPoolingGroupsAndTheSameStationKeepsTheEdits)
{
    Open(m_station);
    CDlgEditModeControl* panel = View().GetEditModePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isEnabled());
    // Label 1456 is hidden while the document has no pooling group.
    EXPECT_FALSE(Control<QLabel>(1456)->isVisible());

    auto added = std::make_unique<CPoolingGroup>();
    CPoolingGroup* group = added.get();
    // The raw pointer is taken before the unique_ptr is passed to AppendPoolingGroup, so the group
    // can still be named in the hint and in the removal.
    ASSERT_TRUE(m_doc->AppendPoolingGroup(added));
    // Hint 0x80 carrying the new group disables the panel. After the group is removed, hint 1 with
    // the station enables it again.
    m_doc->UpdateAllViewsEx(nullptr, 0x80, group);
    EXPECT_FALSE(panel->isEnabled());
    m_doc->RemovePoolingGroup(group);
    m_doc->UpdateAllViewsEx(nullptr, 1, m_station);
    EXPECT_TRUE(panel->isEnabled());

    // The same station announced while editing keeps the edits as typed.
    Edit();
    Control<QLineEdit>(1002)->setText(QStringLiteral("Elsewhere"));
    Control<QLineEdit>(1002)->setModified(true);
    // Hint 1 for the station being edited leaves edit mode on and the typed text in place. The
    // station itself stays unchanged until a save.
    m_doc->UpdateAllViewsEx(nullptr, 1, m_station);
    EXPECT_TRUE(View().IsEditing());
    EXPECT_TRUE(panel->IsEditing());
    EXPECT_EQ(Control<QLineEdit>(1002)->text(), QStringLiteral("Elsewhere"));
    EXPECT_EQ(m_station->GetLocation(), "Mill Bridge");
    Cancel();
    EXPECT_EQ(Control<QLineEdit>(1002)->text(), QStringLiteral("Mill Bridge"));
}

TEST_F(StationDetailsViewTest, ButtonStatesFollowValuesAndFittings)
{
    // values picks the station with data or the one without. selected sets fitting option 1. user
    // adds one user fitting. The last four fields give the expected states of the four analysis
    // buttons.
    struct Case
    {
        bool values;
        bool selected;
        bool user;
        bool fittings, single, series, frequency;
    };
    // Without values every analysis button is off. The series button (1493) follows values alone.
    // Fittings (1543) and frequency (1494) also need a selected option or a user fitting. Single
    // fitting (1446) needs a selected option; a user fitting alone is not enough, as the last row
    // shows.
    const Case cases[] = {
        {false, true, true, false, false, false, false},
        {true, false, false, false, false, true, false},
        {true, true, false, true, true, true, true},
        {true, false, true, true, false, true, true},
    };
    auto ungauged = std::make_unique<CStation>();
    ungauged->SetNumber(27009);
    // A station with only a number is added to the document and supplies the case without values.
    CStation* empty = AddStation(std::move(ungauged));
    Open(m_station);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.values << c.selected << c.user);
        // All seven option codes are reset before each case so an earlier case cannot leak into
        // the next. Only code 1 is set when selected.
        for (int code = 0; code < 7; ++code)
            m_doc->SetSelectedFittingOption(code, 0);
        if (c.selected)
            m_doc->SetSelectedFittingOption(1, 1);
        std::vector<tag_user_parameters> user;
        if (c.user)
            user.push_back({"Mine", 1, 50.0, 10.0, -0.1, 0.0, 0});
        m_doc->SetUserFittings(user);
        CStation* station = c.values ? m_station : empty;
        // Hint 0x4000000 with the chosen station refreshes the buttons. Passing a different
        // station switches the form between the two.
        m_doc->UpdateAllViewsEx(nullptr, 0x4000000, station);
        EXPECT_EQ(Control<QPushButton>(1543)->isEnabled(), c.fittings);
        EXPECT_EQ(Control<QPushButton>(1446)->isEnabled(), c.single);
        EXPECT_EQ(Control<QPushButton>(1493)->isEnabled(), c.series);
        EXPECT_EQ(Control<QPushButton>(1494)->isEnabled(), c.frequency);
        // These five buttons are enabled in every case.
        for (int id : {1590, 1495, 1496, 1597, 1616})
            EXPECT_TRUE(Control<QPushButton>(id)->isEnabled()) << id;
    }
}

TEST_F(StationDetailsViewTest, ButtonsReachTheirTargets)
{
    // A selected fitting option enables all four analysis buttons before they are clicked.
    m_doc->SetSelectedFittingOption(1, 1);
    Open(m_station);
    const std::pair<int, const char*> views[] = {
        {1543, "CFVStatFittings"},
        {1446, "CFVStatSingleFitting"},
        {1493, "CViewTabSiteGraphs"},
        {1494, "CFVChartSiteFrequency"},
    };
    for (const auto& [id, view] : views)
    {
        Control<QPushButton>(id)->click();
        // Each click must go through its counting factory exactly once.
        EXPECT_EQ(m_opened[view], 1) << view;
    }
    // ExpectDialog queues an answer for the next modal dialog. Each of the next three buttons
    // opens one, and the third must be CDlgConfidence.
    m_ui.ExpectDialog(QDialog::Rejected);
    Control<QPushButton>(1590)->click();
    m_ui.ExpectDialog(QDialog::Rejected);
    Control<QPushButton>(1495)->click();
    m_ui.ExpectDialog(QDialog::Rejected);
    Control<QPushButton>(1496)->click();
    ASSERT_EQ(m_ui.dialogs.size(), 3u);
    EXPECT_EQ(m_ui.dialogs[2].className, QStringLiteral("CDlgConfidence"));

    // The link is recorded in m_ui.urls, and the check looks only at how it ends.
    Control<QPushButton>(1597)->click();
    ASSERT_FALSE(m_ui.urls.isEmpty());
    EXPECT_TRUE(m_ui.urls.back().endsWith(QStringLiteral("/Single-Site-Analysis/"))) << m_ui.urls.back().toStdString();

    // Export asks for the file of the station shown.
    m_ui.ExpectFileDialog(CUiFileDialogResult{});
    Control<QPushButton>(1616)->click();
    ASSERT_EQ(m_ui.fileDialogs.size(), 1u);
}

TEST_F(StationDetailsViewTest, Screenshots)
{
    m_station->SetComment(0, "User comments", "Checked against the 2010 rating.");
    m_station->GetSuitability()->SetQmedNotes("Bypassed at high flows.");
    CFrmStationDetails& frame = Open(m_station);
    tarnel_test::SaveScreenshot(frame, QStringLiteral("station-details-gauged"));
    auto ungauged = std::make_unique<CStation>();
    ungauged->SetNumber(27010);
    ungauged->SetName("Ungauged Beck");
    ungauged->SetLocation("Lower Ford");
    CStation* station = AddStation(std::move(ungauged));
    // Hint 1 with the newly added station switches the same frame to it, without opening it again.
    m_doc->UpdateAllViewsEx(nullptr, 1, station);
    QCoreApplication::processEvents();
    tarnel_test::SaveScreenshot(frame, QStringLiteral("station-details-ungauged"));
}

}  // namespace

namespace
{

TEST_F(StationDetailsViewTest, NumbersBeyondTheIntegerRange)
{
    // 3826002220 is above the largest int (2147483647) yet fits an unsigned 32-bit value, so the
    // box must show and keep it without wrapping.
    m_station->SetNumber(3826002220u);
    m_station->ClearModified();
    Open(m_station);
    auto* number = Control<CEditInt>(1022);
    EXPECT_EQ(number->text(), QStringLiteral("3826002220"));
    Edit();
    number->setFocus();
    // Backspace drops the final 0 and typing 1 gives 3826002221.
    Press(Qt::Key_Backspace);
    QTest::keyClicks(number, QStringLiteral("1"));
    // Leaving the box keeps the typed number.
    Control<QLineEdit>(1001)->setFocus();
    EXPECT_EQ(number->text(), QStringLiteral("3826002221"));
    // No beep means the number box accepted the value as typed.
    EXPECT_EQ(m_ui.beeps, 0);
    Save();
    EXPECT_EQ(m_station->GetNumber(), 3826002221u);
}

}  // namespace
