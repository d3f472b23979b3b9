// The annual maxima and peaks-over-threshold pages in the station details
// window of the real main window: read-only while the project holds a
// pooling group (the grids scroll, select and copy; nothing edits), editing
// as before without groups; and Cancel after pugixml was refused an
// allocation while the undo copy of the record was taken.

#include "SitePageTestSupport.h"

#include "controls/DlgEditModeControl.h"
#include "controls/SpreadGrid.h"
#include "pooling/PoolingGroup.h"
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
// true when that row is shown.
bool ScrollToAndSelectLastRow(CSpreadGrid& grid, int last)
{
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const QRect cell = grid.visualRect(grid.model()->index(last, 0));
    if (!grid.viewport()->rect().contains(cell))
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
        ASSERT_GE(grid.model()->rowCount(), c.rows);
        EXPECT_TRUE(grid.isEnabled());
        EXPECT_TRUE(grid.verticalScrollBar()->isEnabled());
        ASSERT_GT(grid.verticalScrollBar()->maximum(), 0) << "all rows fit: the case shows nothing";

        ASSERT_TRUE(ScrollToAndSelectLastRow(grid, c.rows - 1));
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
        tarnel_test::SaveScreenshot(*m_frame, QStringLiteral("record-page-with-group-%1").arg(c.rows));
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
    ASSERT_TRUE(ScrollToAndSelectLastRow(grid, 39));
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
    EXPECT_TRUE(m_ui.messageBoxes.empty());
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
