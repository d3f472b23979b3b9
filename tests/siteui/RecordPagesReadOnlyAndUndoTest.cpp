// The annual maxima and peaks-over-threshold pages in the station details
// window of the real main window: read-only while the project holds a
// pooling group (the grids scroll, select and copy; nothing edits), editing
// as before without groups, the spare rows only while editing; made
// read-only while an edit runs; Cancel after pugixml was refused an
// allocation while the undo copy of the record was taken, and Cancel while
// memory runs out at one allocation after another.

#include "SitePageTestSupport.h"

#include "qtsupport/AnswerEveryBox.h"
#include "stations/AllocationCountdown.h"

#include "controls/DlgEditModeControl.h"
#include "controls/SpreadGrid.h"
#include "controls/UiHooks.h"
#include "pooling/PoolingGroup.h"
#include "project/ViewHints.h"
#include "text/XmlMemory.h"
#include "text/XmlOutput.h"
#include "shell/DocTemplates.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/DlgPOTStationRecord.h"
#include "siteui/FrmStationDetails.h"
#include "siteui/SiteFrames.h"
#include "siteui/ViewTabDetails.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <pugixml.hpp>

#include <sstream>

namespace
{

using site_page_test::SitePageTest;

constexpr std::uint32_t kLongStation = 27101;

// Water years 1975 to 2014 (40), one maximum on 15 January 09:00 of each
// year after the year's start, flow 100 + year - 1975 (so 2014 has 139).
// 72 peaks over threshold: 1975 to 2010, on 2 March and 9 September
// of each year, flows 60 + i for the i-th peak (the last 131).
std::unique_ptr<CStation> MakeLongStation(std::uint32_t number)
{
    auto station = std::make_unique<CStation>();
    station->SetNumber(number);
    station->SetName("Long Brook");
    station->SetLocation("Weir");
    CAnnualMaxima& am = *station->GetAnnualMaxima();
    for (int year = 1975; year <= 2014; ++year)
        site_page_test::AddAnnualMaximum(am, CDate(year + 1, 1, 15, 9, 0, 0), 100.0f + static_cast<float>(year - 1975));
    CPeakOverThreshold& pot = *station->GetPeakOverThreshold();
    pot.SetThreshold(50.0f);
    pot.SetRecordPeriod(CDate(1975, 1, 1), CDate(2011, 1, 1));
    int i = 0;
    for (int year = 1975; year < 2011; ++year)
        for (const int month : {3, 9})
            site_page_test::AddAnnualMaximum(pot, CDate(year, month, month == 3 ? 2 : 9, 12, 0, 0),
                                             60.0f + static_cast<float>(i++));
    station->ClearModified();
    am.SetModified(0);
    pot.SetModified(0);
    return station;
}

// Everything Cancel must put back: the record as the project file holds it
// (values with their dates, kept entries, rejected periods, gaps), each
// value's date, flow, status and missing mark, and the modified mark.
std::string RecordState(const CBaseRecord& record)
{
    pugi::xml_document document;
    {
        CXmlTreeOutput out(document);
        record.WriteXml(out, true);
    }
    std::ostringstream text;
    document.save(text);
    for (const auto& value : record.GetValues())
        text << value->GetDate().FormatIso() << ' ' << value->GetValue() << ' ' << value->GetStatus() << ' '
             << value->IsMarkedMissing() << '\n';
    text << "modified " << record.IsModified() << '\n';
    return text.str();
}

// The value objects the record holds, in order.
std::vector<const CStationValue*> ValueObjects(const CBaseRecord& record)
{
    std::vector<const CStationValue*> values;
    for (const auto& value : record.GetValues())
        values.push_back(value.get());
    return values;
}

// Empty when the two states are equal, else their first differing lines.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string lineA;
    std::string lineB;
    for (int line = 1;; ++line)
    {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB)
            return {};
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(line) + ": expected \"" + (moreA ? lineA : "<end>") + "\", found \"" +
                   (moreB ? lineB : "<end>") + "\"";
    }
}

class RecordPagesTest : public SitePageTest
{
protected:
    void SetUp() override
    {
        SitePageTest::SetUp();
        RegisterSiteFrames();
        QApplication::setActiveWindow(&Frame());
    }
    void TearDown() override
    {
        if (m_frame)
            delete m_frame.data();
        RegisterDocTemplateFactory("CViewStationDetails", "CFrmStationDetails", {});
        RegisterDocTemplateFactory("CViewTabSiteSummary", "CFrmSiteSummary", {});
        SitePageTest::TearDown();
    }

    // Opens the station details window through the main window, at the size
    // it opens.
    CViewTabDetails& Open(CStation* station)
    {
        m_doc->SetCurrentStation(station);
        m_frame = qobject_cast<CFrmStationDetails*>(Frame().OnSingleSiteAnalysis());
        EXPECT_NE(m_frame, nullptr);
        QCoreApplication::processEvents();
        return *m_frame->GetTabView();
    }
    void SelectTab(CViewTabDetails& view, CDlgStationRecordPageBase* page)
    {
        view.SelectPage(page);
        QCoreApplication::processEvents();
    }
    void AddGroup()
    {
        auto group = std::make_unique<CPoolingGroup>();
        ASSERT_TRUE(m_doc->AppendPoolingGroup(group));
    }

    QPointer<CFrmStationDetails> m_frame;
};

// The grid scrolled to its end with the keyboard (Ctrl+End), then the row of
// the last value (index last) selected whole by a click on its row label;
// true when Ctrl+End landed on that row and shows it whole, not cut by the
// viewport, by the edge of a window around the grid or by a scroll bar of
// the page laid over it.
bool ScrollToAndSelectLastRow(CSpreadGrid& grid, int last)
{
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    if (grid.currentIndex().row() != last)
        return false;
    const QRect cell = grid.visualRect(grid.model()->index(last, 0));
    if (!(QRegion(cell) - grid.viewport()->visibleRegion()).isEmpty())
        return false;
    QWidget* page = grid.parentWidget();
    const QRect onPage(grid.viewport()->mapTo(page, cell.topLeft()), cell.size());
    for (const QScrollBar* bar : page->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (bar->isVisible() && bar->geometry().intersects(onPage))
            return false;
    QHeaderView& rows = *grid.verticalHeader();
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {},
                      QPoint(rows.width() / 2, rows.sectionViewportPosition(last) + rows.sectionSize(last) / 2));
    QCoreApplication::processEvents();
    return true;
}

// Typing a flow and Return, Delete, F2 and a double-click on the last row's
// flow cell, as a user would.
void TryToEdit(CSpreadGrid& grid, int last, int flowColumn)
{
    const QModelIndex flow = grid.model()->index(last, flowColumn - 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(flow).center());
    QTest::keyClicks(&grid, QStringLiteral("999"));
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_Delete);
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(flow).center());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

TEST_F(RecordPagesTest, WithAGroupTheRecordsScrollSelectAndCopyButNothingEdits)
{
    CStation* station = AddStation(MakeLongStation(kLongStation));
    AddGroup();
    CViewTabDetails& view = Open(station);
    struct Case
    {
        const char* name;
        CDlgStationRecordPageBase* page;
        int rows;
        int flowColumn;
        // The copied last row of the station above (water year, date, flow;
        // date, flow), dates as the grids copy them: day, month, year.
        QString copied;
    };
    const Case cases[] = {
        {"annual maxima", view.GetAmPage(), 40, 3, QStringLiteral("2014\t15 01 2015\t139.000")},
        {"peaks over threshold", view.GetPotPage(), 72, 2, QStringLiteral("09 09 2010\t131.000")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SelectTab(view, c.page);
        CSpreadGrid& grid = c.page->GetValuesGrid();
        // No spare row in a read-only grid: the values, and no period.
        ASSERT_EQ(grid.model()->rowCount(), c.rows);
        EXPECT_EQ(c.page->GetRejectedGrid().model()->rowCount(), 0);
        EXPECT_TRUE(grid.isEnabled());
        EXPECT_TRUE(grid.verticalScrollBar()->isEnabled());
        ASSERT_GT(grid.verticalScrollBar()->maximum(), 0) << "all rows fit: the case shows nothing";

        ASSERT_TRUE(ScrollToAndSelectLastRow(grid, c.rows - 1));
        tarnel_test::SaveScreenshot(*m_frame, QStringLiteral("record-page-with-group-%1").arg(c.rows));
        EXPECT_EQ(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
        QApplication::clipboard()->clear();
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text().trimmed(), c.copied);

        // Nothing edits: keys, cells, menus (an unexpected one fails the
        // test) and the Edit button.
        const std::string before = RecordState(c.page == view.GetAmPage()
                                                   ? static_cast<const CBaseRecord&>(*station->GetAnnualMaxima())
                                                   : *station->GetPeakOverThreshold());
        TryToEdit(grid, c.rows - 1, c.flowColumn);
        const QRect lastCell = grid.visualRect(grid.model()->index(c.rows - 1, 0));
        QContextMenuEvent menu(QContextMenuEvent::Mouse, lastCell.center(), grid.viewport()->mapToGlobal(lastCell.center()));
        QCoreApplication::sendEvent(grid.viewport(), &menu);
        auto* edit = c.page->GetEditModePanel()->findChild<QPushButton*>(QStringLiteral("buttonEdit"));
        ASSERT_NE(edit, nullptr);
        EXPECT_FALSE(edit->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton);
        c.page->GetEditModePanel()->OnEdit();
        EXPECT_FALSE(c.page->IsEditing());
        EXPECT_FALSE(c.page->GetEditModePanel()->IsEditing());
        EXPECT_EQ(FirstDifference(before, RecordState(c.page == view.GetAmPage()
                                                          ? static_cast<const CBaseRecord&>(*station->GetAnnualMaxima())
                                                          : *station->GetPeakOverThreshold())),
                  "");
        EXPECT_FALSE(station->HasUnsavedChanges());
    }
    EXPECT_TRUE(m_ui.messageBoxes.empty());
}

TEST_F(RecordPagesTest, WithoutGroupsTypingEditsAsBefore)
{
    CStation* station = AddStation(MakeLongStation(kLongStation));
    CViewTabDetails& view = Open(station);
    CDlgAMStationRecords& page = *view.GetAmPage();
    SelectTab(view, &page);
    auto* edit = page.GetEditModePanel()->findChild<QPushButton*>(QStringLiteral("buttonEdit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(page.IsEditing());
    CSpreadGrid& grid = page.GetValuesGrid();
    // While editing, Ctrl+End goes to the spare row a new value is typed
    // into.
    ASSERT_EQ(grid.model()->rowCount(), 41);
    ASSERT_TRUE(ScrollToAndSelectLastRow(grid, 40));
    const QModelIndex flow = grid.model()->index(39, 2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(flow).center());
    QTest::keyClick(&grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &grid);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("150.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(station->GetAnnualMaxima()->GetValues().GetTail()->GetValue(), 150.5f);

    // Cancel puts the 139 of 2014 back.
    QTest::mouseClick(page.GetEditModePanel()->findChild<QPushButton*>(QStringLiteral("buttonCancelEdit")),
                      Qt::LeftButton);
    EXPECT_FALSE(page.IsEditing());
    EXPECT_FLOAT_EQ(station->GetAnnualMaxima()->GetValues().GetTail()->GetValue(), 139.0f);
    EXPECT_EQ(grid.model()->rowCount(), 40);
    EXPECT_TRUE(m_ui.messageBoxes.empty());
}

// A group made while the AM page edits: the page turns read-only at once
// (no key, cell or spare row edits any more), and the running edit can
// still be cancelled or saved.
TEST_F(RecordPagesTest, MadeReadOnlyWhileEditingTheRunningEditCanStillBeCancelledOrSaved)
{
    struct Case
    {
        const char* name;
        const char* button;
        float lastFlow;  // the flow of 2014 afterwards
        bool edited;     // the station's edits kept in the project
    };
    const Case cases[] = {
        {"Cancel", "buttonCancelEdit", 139.0f, false},
        {"Save within project", "buttonEdit", 150.5f, true},
    };
    std::uint32_t number = kLongStation;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStation* station = AddStation(MakeLongStation(++number));
        CViewTabDetails& view = Open(station);
        CDlgAMStationRecords& page = *view.GetAmPage();
        SelectTab(view, &page);
        page.GetEditModePanel()->OnEdit();
        ASSERT_TRUE(page.IsEditing());
        CSpreadGrid& grid = page.GetValuesGrid();
        ASSERT_TRUE(grid.CommitUserText(3, 40, "150.5"));
        const std::string edited = RecordState(*station->GetAnnualMaxima());

        AddGroup();
        m_doc->UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, nullptr);
        QCoreApplication::processEvents();
        ASSERT_TRUE(page.IsReadOnlyPage());
        EXPECT_TRUE(page.IsEditing());
        EXPECT_TRUE(grid.IsReadOnly());
        EXPECT_EQ(grid.model()->rowCount(), 40) << "no spare row";
        TryToEdit(grid, 39, 3);
        EXPECT_FALSE(grid.CommitUserText(3, 1, "999"));
        EXPECT_EQ(FirstDifference(edited, RecordState(*station->GetAnnualMaxima())), "");

        auto* button = page.GetEditModePanel()->findChild<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(page.IsEditing());
        EXPECT_FALSE(page.GetEditModePanel()->IsEditing());
        EXPECT_FLOAT_EQ(station->GetAnnualMaxima()->GetValues().GetTail()->GetValue(), c.lastFlow);
        EXPECT_EQ(station->HasUnsavedChanges(), c.edited);
        // Nothing starts another edit while the group is there.
        EXPECT_FALSE(page.GetEditModePanel()->findChild<QPushButton*>(QStringLiteral("buttonEdit"))->isEnabled());
        EXPECT_TRUE(m_ui.messageBoxes.empty());
        delete m_frame.data();
        while (m_doc->GetPoolingGroupCount() > 0)
            m_doc->RemovePoolingGroup(m_doc->GetPoolingGroupAt(0));
    }
}

// The station's window closed while the AM page edits, with a flow typed
// and confirmed and another still in its cell editor: one question, whose
// answer saves both within the project, puts the record back, or keeps
// the window open and editing.
TEST_F(RecordPagesTest, ClosingTheWindowWhileEditingAsksWhatBecomesOfTheEdits)
{
    struct Case
    {
        const char* name;
        QMessageBox::StandardButton answer;
        bool closed;
        bool kept;  // both typed flows in the record
        bool edited;
    };
    const Case cases[] = {
        {"Yes saves within the project", QMessageBox::Yes, true, true, true},
        {"No puts the record back", QMessageBox::No, true, false, false},
        {"Cancel keeps the window", QMessageBox::Cancel, false, true, true},
    };
    std::uint32_t number = kLongStation;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_ui.messageBoxes.clear();
        CStation* station = AddStation(MakeLongStation(++number));
        const std::string before = RecordState(*station->GetAnnualMaxima());
        CViewTabDetails& view = Open(station);
        CDlgAMStationRecords& page = *view.GetAmPage();
        SelectTab(view, &page);
        page.GetEditModePanel()->OnEdit();
        CSpreadGrid& grid = page.GetValuesGrid();
        ASSERT_TRUE(grid.CommitUserText(3, 40, "150.5"));
        // 77 typed into the flow of 2013, its editor still open.
        const QModelIndex flow = grid.model()->index(38, 2);
        grid.scrollTo(flow);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(flow).center());
        QTest::keyClick(&grid, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, &grid);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("77"));

        m_ui.ExpectMessageBox(c.answer);
        m_frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
        EXPECT_TRUE(m_ui.messageBoxes[0].text.contains(QStringLiteral("Annual Maxima")))
            << m_ui.messageBoxes[0].text.toStdString();
        EXPECT_EQ(m_frame.isNull(), c.closed);
        const CAnnualMaxima& am = *station->GetAnnualMaxima();
        if (c.kept)
        {
            CStationValue value;
            ASSERT_TRUE(am.GetValue(38, value));
            EXPECT_FLOAT_EQ(value.GetValue(), 77.0f);
            EXPECT_FLOAT_EQ(am.GetValues().GetTail()->GetValue(), 150.5f);
        }
        else
            EXPECT_EQ(FirstDifference(before, RecordState(am)), "");
        EXPECT_EQ(station->HasUnsavedChanges(), c.edited);
        if (m_frame)
        {
            EXPECT_TRUE(page.IsEditing());
            page.GetEditModePanel()->OnCancelEdit();
            delete m_frame.data();
        }
    }
}

// --- Cancel after a refused allocation

// 180 water years 1835 to 2014 with a rejected period over 1900 and 1901 and
// 1950 a missing year; 3,000 peaks over 1950 to 2009, with a gap over
// 1970 and a rejected period over 1980.
std::unique_ptr<CStation> MakeLargeStation(std::uint32_t number)
{
    auto station = std::make_unique<CStation>();
    station->SetNumber(number);
    station->SetName("Large Water");
    station->SetLocation("Gauge");
    CAnnualMaxima& am = *station->GetAnnualMaxima();
    for (int year = 1835; year <= 2014; ++year)
        site_page_test::AddAnnualMaximum(am, CDate(year + 1, 1, 15, 9, 0, 0), 20.0f + static_cast<float>(year % 37));
    auto rejected = site_page_test::WaterYearsPeriod(1900, 1901);
    am.AddRejectedPeriod(rejected);
    EXPECT_TRUE(am.SetValueStatus(1950 - 1835, CStationValue::kStatusRejected));
    CPeakOverThreshold& pot = *station->GetPeakOverThreshold();
    pot.SetThreshold(10.0f);
    pot.SetRecordPeriod(CDate(1950, 1, 1), CDate(2010, 1, 1));
    for (int i = 0; i < 3000; ++i)
        site_page_test::AddAnnualMaximum(pot, CDate(1950 + i / 50, 1 + (i % 50) / 5, 1 + (i % 5) * 5, 6, 0, 0),
                                         11.0f + static_cast<float>(i % 97));
    auto gap = std::make_unique<CStationGap>(CDate(1970, 11, 1), CDate(1970, 12, 20));
    EXPECT_TRUE(pot.AddGap(gap));
    auto potRejected = std::make_unique<CStationGap>(CDate(1980, 1, 1), CDate(1981, 1, 1));
    pot.AddRejectedPeriod(potRejected);
    // Both records as a project file gives them: the year excluded becomes
    // the file's missing year.
    for (CBaseRecord* record : {static_cast<CBaseRecord*>(&am), static_cast<CBaseRecord*>(&pot)})
    {
        pugi::xml_document document;
        {
            CXmlTreeOutput out(document);
            record->WriteXml(out, true);
        }
        EXPECT_EQ(record->LoadXml(document.first_child()), 0);
    }
    station->ClearModified();
    am.SetModified(0);
    pot.SetModified(0);
    return station;
}

class RecordUndoTest : public SitePageTest
{
protected:
    template <class Page>
    void CancelAfterEachRefusal(CBaseRecord& (*record)(CStation&), int flowColumn)
    {
        Page& page = ShowPage<Page>(nullptr);
        int refusedInTheCopy = 0;
        for (std::uint64_t n = 1;; ++n)
        {
            SCOPED_TRACE(testing::Message() << "allocation " << n << " refused");
            CStation* station = AddStation(MakeLargeStation(kLongStation + static_cast<std::uint32_t>(n)));
            const std::string before = RecordState(record(*station));
            bool refused = false;
            {
                const CXmlMemory::CFailureScope scope(n);
                ShowStation(station);
                if (!page.HasSnapshot())
                    ++refusedInTheCopy;
                page.GetEditModePanel()->OnEdit();
                EXPECT_TRUE(page.IsEditing());
                page.GetEditModePanel()->OnCancelEdit();
                refused = scope.HasRefused();
            }
            EXPECT_FALSE(page.IsEditing());
            EXPECT_EQ(FirstDifference(before, RecordState(record(*station))), "");
            if (!refused || n > 200)
                break;
        }
        // The sweep reached the copy.
        EXPECT_GT(refusedInTheCopy, 0);

        // Refused again when Edit takes the copy once more: one box, no
        // edit; then Edit without refusal, an edit and Cancel.
        CStation* station = AddStation(MakeLargeStation(kLongStation + 1000));
        const std::string before = RecordState(record(*station));
        {
            const CXmlMemory::CFailureScope scope(1);
            ShowStation(station);
        }
        ASSERT_FALSE(page.HasSnapshot());
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        {
            const CXmlMemory::CFailureScope scope(1);
            page.GetEditModePanel()->OnEdit();
        }
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
        EXPECT_TRUE(m_ui.messageBoxes[0].text.contains(QStringLiteral("editing cannot start")))
            << m_ui.messageBoxes[0].text.toStdString();
        EXPECT_FALSE(page.IsEditing());
        EXPECT_FALSE(page.GetEditModePanel()->IsEditing());
        EXPECT_EQ(RecordState(record(*station)), before);

        page.GetEditModePanel()->OnEdit();
        ASSERT_TRUE(page.IsEditing());
        EXPECT_TRUE(page.GetValuesGrid().CommitUserText(flowColumn, 1, "999"));
        EXPECT_NE(RecordState(record(*station)), before);
        page.GetEditModePanel()->OnCancelEdit();
        EXPECT_EQ(FirstDifference(before, RecordState(record(*station))), "");
        EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
    }

    // Cancel pressed after one value was deleted through the page's menu,
    // with memory running out at each of its allocations in turn: the
    // record is the snapshot whole, or the edited record with one box and
    // editing still on; never a part of the snapshot.
    template <class Page>
    void CancelWhileMemoryRunsOut(CBaseRecord& (*record)(CStation&), const char* deleteEntry)
    {
        Page& page = ShowPage<Page>(nullptr);
        CStation* station = AddStation(MakeLargeStation(kLongStation + 3000));
        ShowStation(station);
        CBaseRecord& shown = record(*station);
        const std::string snapshot = RecordState(shown);
        const int whole = shown.GetValues().GetCount();
        CDlgEditModeControl& panel = *page.GetEditModePanel();
        auto* cancel = panel.findChild<QPushButton*>(QStringLiteral("buttonCancelEdit"));
        ASSERT_NE(cancel, nullptr);
        // Edit, and the first value deleted by its row's menu. The value
        // objects of the edited record: a record left as it was still holds
        // them.
        std::vector<const CStationValue*> editedValues;
        const auto edit = [&] {
            if (panel.IsEditing())
                panel.OnCancelEdit();
            panel.OnEdit();
            ASSERT_TRUE(page.IsEditing());
            m_ui.ExpectPopupMenu(QString::fromLatin1(deleteEntry));
            page.OnValuesRightClick(CSpreadGrid::ClickCell, 1, 1, 0, 0);
            ASSERT_EQ(shown.GetValues().GetCount(), whole - 1);
            editedValues = ValueObjects(shown);
        };
        edit();
        const std::string edited = RecordState(shown);

        // How many allocations the restore and the whole Cancel ask for.
        std::uint64_t restore = 0;
        {
            const alloc_test::CAllocationCountdown countdown(0);
            ASSERT_TRUE(page.RestoreSnapshot());
            restore = countdown.GetAllocationCount();
        }
        ASSERT_EQ(FirstDifference(snapshot, RecordState(shown)), "");
        panel.OnCancelEdit();
        edit();
        std::uint64_t total = 0;
        {
            const alloc_test::CAllocationCountdown countdown(0);
            cancel->click();
            total = countdown.GetAllocationCount();
        }
        ASSERT_FALSE(page.IsEditing());
        ASSERT_GT(restore, static_cast<std::uint64_t>(whole));
        ASSERT_GT(total, restore);

        int keptEdits = 0;
        // Up to one past the last, where nothing is refused.
        for (std::uint64_t n = 1; n <= total + 1; ++n)
        {
            SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << total << " refused, the restore "
                                            << restore);
            if (!page.IsEditing())
                edit();
            if (HasFatalFailure())
                return;
            tarnel_test::CAnswerEveryBox answers;
            {
                const alloc_test::CAllocationCountdown countdown(n);
                // What escapes the command reaches the program's net.
                try
                {
                    cancel->click();
                }
                catch (const std::bad_alloc&)
                {
                }
            }
            if (ValueObjects(shown) == editedValues)
            {
                // Left as it was: every value object in place, and now and
                // then the whole record compared.
                ++keptEdits;
                if (keptEdits % 100 == 1)
                    ASSERT_EQ(FirstDifference(edited, RecordState(shown)), "");
                EXPECT_TRUE(page.IsEditing());
                EXPECT_EQ(answers.texts.size(), 1u);
            }
            else
            {
                ASSERT_EQ(FirstDifference(snapshot, RecordState(shown)), "")
                    << "the record holds " << shown.GetValues().GetCount() << " of " << whole << " values";
                EXPECT_FALSE(page.IsEditing());
            }
        }
        // The sweep went through the restore's reading of the values.
        EXPECT_GT(keptEdits, whole);
    }
};

CBaseRecord& AnnualMaxima(CStation& station)
{
    return *station.GetAnnualMaxima();
}

CBaseRecord& PeaksOverThreshold(CStation& station)
{
    return *station.GetPeakOverThreshold();
}

}  // namespace

TEST_F(RecordUndoTest, AnnualMaximaCancelAfterARefusedAllocationPutsBackEveryValueDateAndMark)
{
    CancelAfterEachRefusal<CDlgAMStationRecords>(AnnualMaxima, 3);
}

TEST_F(RecordUndoTest, PeaksCancelAfterARefusedAllocationPutsBackEveryValueDateAndMark)
{
    CancelAfterEachRefusal<CDlgPOTStationRecord>(PeaksOverThreshold, 2);
}

TEST_F(RecordUndoTest, AnnualMaximaCancelWhileMemoryRunsOutGivesTheSnapshotWholeOrKeepsTheEdits)
{
    CancelWhileMemoryRunsOut<CDlgAMStationRecords>(AnnualMaxima, "Delete value");
}

TEST_F(RecordUndoTest, PeaksCancelWhileMemoryRunsOutGivesTheSnapshotWholeOrKeepsTheEdits)
{
    CancelWhileMemoryRunsOut<CDlgPOTStationRecord>(PeaksOverThreshold, "Delete value");
}
