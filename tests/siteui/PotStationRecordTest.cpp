// The "Peaks Over Threshold" page on a station of a project in the real main
// window.

#include "SitePageTestSupport.h"

#include "controls/RecordingPrintSurface.h"
#include "controls/DlgEditModeControl.h"
#include "controls/SpreadGrid.h"
#include "controls/gridmodel/GridColour.h"
#include "siteui/DlgPOTStationRecord.h"
#include "siteui/RecordPageSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include <pugixml.hpp>

#include <sstream>

namespace
{

using site_page_test::SitePageTest;

constexpr unsigned kPotChanged = 0x800001;
constexpr unsigned kPotExcluded = 0x800000;
constexpr std::uint32_t kPotWhite = 0xFFFFFF;
constexpr std::uint32_t kPotBlack = 0x000000;
constexpr const char* kGapRefused = "Unable to add the gap!\nGaps are only valid where no data is present.";
constexpr const char* kGapChangeRefused = "Unable to modify gap!\nGaps are only valid where no data is present.";

int g_clockHour = 14;
CDateTime FixedNow()
{
    return CDateTime(2020, 6, 10, g_clockHour, 0, 0);
}

std::string PotText(const CSpreadGrid& grid, int column, int row)
{
    return grid.GetSheet().GetText(column, row);
}

void AddPeak(CPeakOverThreshold& record, const CDate& date, float flow)
{
    site_page_test::AddAnnualMaximum(record, date, flow);
}

// Threshold 20 over water years 1997 and 1998; peaks on 10 November 1997
// (45), 2 January 1998 (30, status 1), 15 February 1998 (25, the smallest
// valid), 20 June 1998 (60, the largest valid) and 10 August 1998 (80, in
// the second rejected period); one merged gap 1 March 09:00 to 3 March
// 08:59:59 1998; rejected periods April and July-August 1998.
std::unique_ptr<CStation> MakePotStation(std::uint32_t number)
{
    auto station = std::make_unique<CStation>();
    station->SetNumber(number);
    station->SetName("Test Brook");
    CPeakOverThreshold& pot = *station->GetPeakOverThreshold();
    pot.SetThreshold(20.0f);
    pot.SetRecordPeriod(CDate(1997, 10, 1, 9, 0, 0), CDate(1999, 10, 1, 8, 59, 59));
    AddPeak(pot, CDate(1997, 11, 10, 6, 0, 0), 45.0f);
    AddPeak(pot, CDate(1998, 1, 2, 12, 0, 0), 30.0f);
    AddPeak(pot, CDate(1998, 2, 15, 18, 0, 0), 25.0f);
    AddPeak(pot, CDate(1998, 6, 20, 12, 0, 0), 60.0f);
    AddPeak(pot, CDate(1998, 8, 10, 12, 0, 0), 80.0f);
    EXPECT_TRUE(pot.SetValueStatus(1, CStationValue::kStatusRejected));
    auto gap = std::make_unique<CStationGap>(CDate(1998, 3, 1, 9, 0, 0), CDate(1998, 3, 3, 8, 59, 59));
    gap->SetFlag(1);
    EXPECT_TRUE(pot.AddGap(gap));
    for (const auto& [start, end] : {std::pair{CDate(1998, 4, 1, 9, 0, 0), CDate(1998, 5, 1, 8, 59, 59)},
                                     std::pair{CDate(1998, 7, 1, 9, 0, 0), CDate(1998, 9, 1, 8, 59, 59)}})
    {
        auto period = std::make_unique<CStationGap>(start, end);
        EXPECT_TRUE(pot.AddRejectedPeriod(period));
    }
    station->ClearModified();
    pot.SetModified(0);
    return station;
}

class PotStationRecordTest : public SitePageTest
{
protected:
    void SetUp() override
    {
        SitePageTest::SetUp();
        g_clockHour = 14;
        m_previousClock = SetLocalClock(FixedNow);
        m_station = AddStation(MakePotStation(27101));
    }
    void TearDown() override
    {
        SetLocalClock(m_previousClock);
        SitePageTest::TearDown();
    }

    CDlgPOTStationRecord& Page() { return ShowPage<CDlgPOTStationRecord>(m_station); }
    CPeakOverThreshold& Pot() { return *m_station->GetPeakOverThreshold(); }
    void Edit(CDlgPOTStationRecord& page) { page.GetEditModePanel()->OnEdit(); }
    int CountHints(unsigned hint) const
    {
        int count = 0;
        for (const auto& h : m_hints.hints)
            count += h.hint == hint && h.object == m_station ? 1 : 0;
        return count;
    }
    std::string PotXml()
    {
        // BuildXml clears the marks: work on a copy.
        CStation copy;
        copy.CopyFrom(*m_station);
        pugi::xml_document document;
        copy.GetPeakOverThreshold()->BuildXml(document);
        std::ostringstream out;
        document.save(out);
        return out.str();
    }
    CStationGap Gap(int index)
    {
        CStationGap gap;
        EXPECT_TRUE(Pot().GetGap(index, gap)) << index;
        return gap;
    }
    void SelectGapRows(CDlgPOTStationRecord& page, int first, int last)
    {
        page.GetGapsGrid().SelectBlock(CGridRange::Rows(first, last));
        page.OnGapsBlockSelected(-1, first, -1, last);
    }

    LocalClockFunction m_previousClock = nullptr;
};

// --- Filling

TEST_F(PotStationRecordTest, Fill)
{
    CDlgPOTStationRecord& page = Page();
    EXPECT_EQ(page.findChild<QLabel*>("1058")->text(), "20.000");
    EXPECT_EQ(page.findChild<QLabel*>("1006")->text(), "1 October 1997");
    EXPECT_EQ(page.windowTitle(), "Peaks Over Threshold");

    // Read-only, each grid ends at its last entry; editing adds the spare
    // rows checked below.
    EXPECT_EQ(page.GetGapsGrid().GetSheet().GetRowCount(), 1);
    EXPECT_EQ(page.GetRejectedGrid().GetSheet().GetRowCount(), 2);
    EXPECT_EQ(page.GetValuesGrid().GetSheet().GetRowCount(), 5);
    Edit(page);

    const CSpreadGrid& gaps = page.GetGapsGrid();
    ASSERT_EQ(gaps.GetSheet().GetRowCount(), 4);
    EXPECT_EQ(PotText(gaps, 1, 1), "03011998");
    EXPECT_EQ(PotText(gaps, 2, 1), "03021998");  // ends 3 March 08:59:59
    EXPECT_EQ(PotText(gaps, 3, 1), "Merged");
    for (int row = 2; row < 4; ++row)
        for (int column = 1; column <= 3; ++column)
            EXPECT_EQ(PotText(gaps, column, row), "") << row;
    EXPECT_TRUE(page.GetMergedStatic().isVisibleTo(&page));
    EXPECT_EQ(page.GetMergedStatic().text(), "Has merged gaps");

    const CSpreadGrid& rejected = page.GetRejectedGrid();
    ASSERT_EQ(rejected.GetSheet().GetRowCount(), 3);
    EXPECT_EQ(PotText(rejected, 1, 2), "07011998");
    EXPECT_EQ(PotText(rejected, 2, 2), "08311998");

    const CGridSheetModel& sheet = page.GetValuesGrid().GetSheet();
    ASSERT_EQ(sheet.GetRowCount(), 6);
    EXPECT_EQ(sheet.GetText(1, 1), "11101997");
    EXPECT_EQ(sheet.GetText(2, 1), "45.000000");
    EXPECT_EQ(sheet.GetText(2, 0), "Cumecs");
    struct Row
    {
        int row;
        std::uint32_t back;
        bool bold;
    };
    const Row rows[] = {
        {1, kPotWhite, false},          // 45
        {2, kPotWhite, false},          // status 1 looks valid
        {3, GridColour(11), false},  // smallest valid
        {4, GridColour(12), false},  // largest valid
        {5, kPotWhite, true},           // in the second rejected period
        {6, kPotWhite, false},          // spare row
    };
    for (const Row& r : rows)
        for (int column = 1; column <= 2; ++column)
        {
            SCOPED_TRACE(testing::Message() << "row " << r.row << " column " << column);
            EXPECT_EQ(sheet.GetBackColour(column, r.row), r.back);
            EXPECT_EQ(sheet.GetTextColour(column, r.row), kPotBlack);
            EXPECT_EQ(sheet.IsBold(column, r.row), r.bold);
            EXPECT_FALSE(sheet.IsLocked(column, r.row));
        }

    // One valid value is both the largest and the smallest: maximum colour.
    auto single = std::make_unique<CStation>();
    single->GetPeakOverThreshold()->SetThreshold(1.0f);
    AddPeak(*single->GetPeakOverThreshold(), CDate(1990, 12, 1, 9, 0, 0), 5.0f);
    ShowStation(AddStation(std::move(single)));
    EXPECT_EQ(sheet.GetBackColour(1, 1), GridColour(12));
    EXPECT_FALSE(page.GetMergedStatic().isVisibleTo(&page));
}

TEST_F(PotStationRecordTest, AStationWithoutPeaksShowsNoPeriodOfRecord)
{
    // A station without a peaks-over-threshold record (its period would be
    // the clock's day, 10 June 2020) against an empty record with a period.
    CDlgPOTStationRecord& page = Page();
    const struct
    {
        const char* name;
        bool withPeriod;
        const char* start;
        const char* end;
    } cases[] = {
        {"no record", false, "", ""},
        {"empty record with a period", true, "1 October 1997", "30 September 1999"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto station = std::make_unique<CStation>();
        if (c.withPeriod)
            station->GetPeakOverThreshold()->SetRecordPeriod(CDate(1997, 10, 1, 9, 0, 0), CDate(1999, 9, 30, 9, 0, 0));
        ShowStation(AddStation(std::move(station)));
        EXPECT_EQ(page.findChild<QLabel*>("1006")->text(), c.start);
        EXPECT_EQ(page.findChild<QLabel*>("1007")->text(), c.end);
        EXPECT_EQ(page.GetValuesGrid().GetSheet().GetRowCount(), 0);
        // The printed page says so in words, not with empty dates.
        CRecordingPrintSurface surface;
        page.SetupPage(surface);
        CPrintLine line = page.GetPageRect();
        page.PrintSectionHeading(0, line);
        ASSERT_EQ(surface.Texts().size(), 3u);
        EXPECT_EQ(surface.Texts()[2], c.withPeriod ? QStringLiteral("Period of record, Start: %1, Finish: %2")
                                                         .arg(QString::fromUtf8(c.start), QString::fromUtf8(c.end))
                                                   : QStringLiteral("Period of record: none"));
    }
}

// --- Gaps

TEST_F(PotStationRecordTest, InsertGapExtendsTheGapBefore)
{
    CDlgPOTStationRecord& page = Page();
    Edit(page);
    m_ui.ExpectPopupMenu(QStringLiteral("Insert gap"));
    page.OnGapsRightClick(CSpreadGrid::ClickCell, 1, 1, 5, 5);
    ASSERT_EQ(Pot().GetGapCount(), 1);
    EXPECT_EQ(Gap(0).GetStart(), CDate(1998, 3, 1, 9, 0, 0));
    EXPECT_EQ(Gap(0).GetEnd(), CDate(1998, 3, 4, 8, 59, 59));
    EXPECT_EQ(PotText(page.GetGapsGrid(), 2, 1), "03031998");
    EXPECT_EQ(CountHints(kPotChanged), 1);

    // The next day holds a value: refused.
    AddPeak(Pot(), CDate(1998, 3, 4, 12, 0, 0), 30.0f);
    ShowStation(m_station);
    m_hints.hints.clear();
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    page.OnInsertGap();
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(), kGapRefused);
    EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(Gap(0).GetEnd(), CDate(1998, 3, 4, 8, 59, 59));
    EXPECT_TRUE(m_hints.hints.empty());

    // Without gaps: the day holding the end of the period of record.
    ASSERT_TRUE(Pot().RemoveGap(0));
    ShowStation(m_station);
    m_ui.ExpectPopupMenu(QString());
    page.OnGapsRightClick(CSpreadGrid::ClickCell, 1, 0, 5, 5);  // the header row
    page.OnInsertGap();
    ASSERT_EQ(Pot().GetGapCount(), 1);
    EXPECT_EQ(Gap(0).GetStart(), CDate(1999, 9, 30, 9, 0, 0));
    EXPECT_EQ(Gap(0).GetEnd(), CDate(1999, 10, 1, 8, 59, 59));
}

TEST_F(PotStationRecordTest, DeletingGaps)
{
    CDlgPOTStationRecord& page = Page();
    Edit(page);
    // Delete gap on a block reaching beyond the last gap: the gap goes, one
    // warning for the rows without a gap.
    SelectGapRows(page, 1, 3);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    page.OnDeleteGap();
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text, "Unable to remove the value(s)!");
    EXPECT_EQ(Pot().GetGapCount(), 0);
    EXPECT_FALSE(page.GetMergedStatic().isVisibleTo(&page));

    // The Delete key on the same block reports nothing; only the gaps grid
    // loses its selection.
    for (int day : {1, 10})
    {
        auto gap = std::make_unique<CStationGap>(CDate(1998, 3, day, 9, 0, 0), CDate(1998, 3, day + 1, 8, 59, 59));
        ASSERT_TRUE(Pot().AddGap(gap));
    }
    ShowStation(m_station);
    page.GetValuesGrid().SelectBlock(CGridRange::Rows(1, 2));
    page.OnValuesBlockSelected(-1, 1, -1, 2);
    SelectGapRows(page, 1, 3);
    m_ui.messageBoxes.clear();
    int key = Qt::Key_Delete;
    page.OnGapsKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Pot().GetGapCount(), 0);
    EXPECT_TRUE(m_ui.messageBoxes.empty());
    EXPECT_FALSE(page.GetGapsGrid().IsBlockSelected());

    // Without a selected block Delete gap acts on the right-clicked row only,
    // whatever block was stored before.
    for (int day : {1, 10})
    {
        auto gap = std::make_unique<CStationGap>(CDate(1998, 3, day, 9, 0, 0), CDate(1998, 3, day + 1, 8, 59, 59));
        ASSERT_TRUE(Pot().AddGap(gap));
    }
    ShowStation(m_station);
    page.OnGapsBlockSelected(-1, 1, -1, 0);
    ASSERT_FALSE(page.GetGapsGrid().IsBlockSelected());
    m_ui.ExpectPopupMenu(QStringLiteral("Delete gap"));
    page.OnGapsRightClick(CSpreadGrid::ClickCell, 1, 2, 5, 5);
    ASSERT_EQ(Pot().GetGapCount(), 1);
    EXPECT_EQ(Gap(0).GetStart(), CDate(1998, 3, 1, 9, 0, 0));
    EXPECT_TRUE(m_ui.messageBoxes.empty());
}

// Typed gap and period dates do not depend on the time of day.
TEST_F(PotStationRecordTest, TypedDates)
{
    for (int hour : {8, 14})
    {
        SCOPED_TRACE(hour);
        g_clockHour = hour;
        m_station = AddStation(MakePotStation(27200 + static_cast<std::uint32_t>(hour)));
        CDlgPOTStationRecord& page = Page();
        Edit(page);
        CSpreadGrid& gaps = page.GetGapsGrid();

        // Into the spare row: the hydrological day from 09:00.
        EXPECT_TRUE(gaps.CommitUserText(1, 2, "04 04 1998"));
        ASSERT_EQ(Pot().GetGapCount(), 2);
        EXPECT_EQ(Gap(1).GetStart(), CDate(1998, 4, 4, 9, 0, 0));
        EXPECT_EQ(Gap(1).GetEnd(), CDate(1998, 4, 5, 8, 59, 59));
        EXPECT_EQ(PotText(gaps, 1, 2), "04041998");
        EXPECT_EQ(PotText(gaps, 2, 2), "04041998");

        // A start at 09:00 of its day, an end at the last second of the
        // hydrological day starting that day; the merged flag goes.
        EXPECT_TRUE(gaps.CommitUserText(1, 2, "03 04 1998"));
        EXPECT_EQ(Gap(1).GetStart(), CDate(1998, 4, 3, 9, 0, 0));
        EXPECT_TRUE(gaps.CommitUserText(2, 1, "04 03 1998"));
        EXPECT_EQ(Gap(0).GetEnd(), CDate(1998, 3, 5, 8, 59, 59));
        EXPECT_EQ(Gap(0).GetFlag(), 0);
        EXPECT_EQ(PotText(gaps, 2, 1), "03041998");
        EXPECT_EQ(PotText(gaps, 3, 1), "");
        EXPECT_FALSE(page.GetMergedStatic().isVisibleTo(&page));

        // A changed gap over a value: plain box, the old gap stays.
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        EXPECT_TRUE(gaps.CommitUserText(1, 1, "14 02 1998"));
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
        EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(), kGapChangeRefused);
        EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::NoIcon);
        EXPECT_EQ(Gap(0).GetStart(), CDate(1998, 3, 1, 9, 0, 0));
        m_ui.messageBoxes.clear();

        // The rejected grid the same way.
        CSpreadGrid& rejected = page.GetRejectedGrid();
        EXPECT_TRUE(rejected.CommitUserText(1, 3, "04 03 1999"));
        CStationGap period;
        ASSERT_TRUE(Pot().GetRejectedPeriod(2, period));
        EXPECT_EQ(period.GetStart(), CDate(1999, 3, 4, 9, 0, 0));
        EXPECT_EQ(period.GetEnd(), CDate(1999, 3, 5, 8, 59, 59));
        EXPECT_TRUE(rejected.CommitUserText(2, 1, "04 05 1998"));
        ASSERT_TRUE(Pot().GetRejectedPeriod(0, period));
        EXPECT_EQ(period.GetStart(), CDate(1998, 4, 1, 9, 0, 0));
        EXPECT_EQ(period.GetEnd(), CDate(1998, 5, 5, 8, 59, 59));
        EXPECT_EQ(PotText(rejected, 2, 1), "05041998");
    }
}

// --- Values

TEST_F(PotStationRecordTest, InsertValue)
{
    CDlgPOTStationRecord& page = Page();
    Edit(page);
    // On the header row: noon of the first recorded day after today.
    m_ui.ExpectPopupMenu(QStringLiteral("Insert value"));
    page.OnValuesRightClick(CSpreadGrid::ClickCell, 1, 0, 5, 5);
    const int added = record_page::FindValueIndex(Pot(), CDate(2020, 6, 11, 12, 0, 0));
    ASSERT_GE(added, 0);
    CStationValue value;
    ASSERT_TRUE(Pot().GetValue(added, value));
    EXPECT_EQ(value.GetValue(), 20.0f);
    EXPECT_EQ(CountHints(kPotChanged), 1);

    // On a value's row: the first recorded day after that value.
    m_ui.ExpectPopupMenu(QStringLiteral("Insert value"));
    page.OnValuesRightClick(CSpreadGrid::ClickCell, 1, 1, 5, 5);
    ASSERT_TRUE(Pot().GetValue(1, value));
    EXPECT_EQ(value.GetDate().GetPackedDate(), 19971111);
    EXPECT_EQ(Pot().GetValues().GetCount(), 7);
    EXPECT_EQ(CountHints(kPotChanged), 2);
}

TEST_F(PotStationRecordTest, FlowEditsAndDeletes)
{
    CDlgPOTStationRecord& page = Page();
    CSpreadGrid& grid = page.GetValuesGrid();
    Edit(page);

    // At or below the threshold (20): refused, saying why and naming it.
    for (const char* flow : {"10", "20"})
    {
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        EXPECT_TRUE(grid.CommitUserText(2, 1, flow));
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u) << flow;
        EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(),
                  "A peak over threshold must be greater than the threshold of 20.000 m\u00b3/s. "
                  "The value is kept as it was.");
        EXPECT_EQ(PotText(grid, 2, 1), "45.000000");
        m_ui.messageBoxes.clear();
    }

    // Without a block, Delete value inside a rejected period does nothing.
    const std::string before = PotXml();
    m_ui.ExpectPopupMenu(QStringLiteral("Delete value"));
    page.OnValuesRightClick(CSpreadGrid::ClickCell, 1, 5, 5, 5);
    EXPECT_EQ(PotXml(), before);
    EXPECT_TRUE(m_ui.messageBoxes.empty());
    EXPECT_TRUE(m_ui.dialogs.empty());

    // Choice 0 on a flow edit in a rejected period: the period goes with its
    // value, and a copy with the new flow comes back.
    m_ui.ExpectDialog([](QDialog& dialog) {
        dialog.findChild<QAbstractButton*>("1058")->click();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(grid.CommitUserText(2, 5, "90"));
    EXPECT_EQ(Pot().GetRejectedPeriodCount(), 1);
    const int index = record_page::FindValueIndex(Pot(), CDate(1998, 8, 10, 12, 0, 0));
    ASSERT_GE(index, 0);
    CStationValue value;
    ASSERT_TRUE(Pot().GetValue(index, value));
    EXPECT_EQ(value.GetValue(), 90.0f);
}

TEST_F(PotStationRecordTest, ExcludeWithinProject)
{
    CDlgPOTStationRecord& page = Page();
    Edit(page);
    struct Case
    {
        int row;
        int before;
        int after;
        bool marks;
    };
    const Case cases[] = {
        {1, CStationValue::kStatusValid, CStationValue::kStatusIgnored, false},
        {2, CStationValue::kStatusRejected, CStationValue::kStatusIgnored, false},
        {1, CStationValue::kStatusIgnored, CStationValue::kStatusValid, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        Pot().SetModified(0);
        m_hints.hints.clear();
        CStationValue value;
        ASSERT_TRUE(Pot().GetValue(c.row - 1, value));
        ASSERT_EQ(value.GetStatus(), c.before);
        // The menu greys the command on a status-1 value; the command itself
        // (as for a block holding it) makes it status 2.
        m_ui.ExpectPopupMenu(QString());
        page.OnValuesRightClick(CSpreadGrid::ClickCell, 1, c.row, 5, 5);
        page.OnExcludeWithinProject();
        ASSERT_TRUE(Pot().GetValue(c.row - 1, value));
        EXPECT_EQ(value.GetStatus(), c.after);
        EXPECT_EQ(Pot().IsModified(), c.marks);
        EXPECT_EQ(CountHints(kPotExcluded), 1);
        EXPECT_EQ(m_hints.hints.size(), 1u);
    }
}

// --- Edit mode and updates

TEST_F(PotStationRecordTest, CancelAndSave)
{
    CDlgPOTStationRecord& page = Page();
    const std::string before = PotXml();
    Edit(page);
    EXPECT_TRUE(page.GetValuesGrid().CommitUserText(2, 1, "99"));
    EXPECT_TRUE(page.GetGapsGrid().CommitUserText(1, 2, "04 04 1998"));
    EXPECT_TRUE(Pot().IsModified());
    page.GetEditModePanel()->OnCancelEdit();
    EXPECT_EQ(PotXml(), before);
    EXPECT_FALSE(Pot().IsModified());
    EXPECT_TRUE(page.GetGapsGrid().IsReadOnly());
    EXPECT_EQ(PotText(page.GetValuesGrid(), 2, 1), "45.000000");

    Edit(page);
    EXPECT_TRUE(page.GetValuesGrid().CommitUserText(2, 1, "99"));
    m_hints.hints.clear();
    page.GetEditModePanel()->OnEdit();  // "Save within project"
    EXPECT_TRUE(m_hints.hints.empty());
    EXPECT_TRUE(m_station->HasUnsavedChanges());
    // The snapshot of the save is what Cancel now gives back.
    const std::string saved = PotXml();
    Edit(page);
    EXPECT_TRUE(page.GetValuesGrid().CommitUserText(2, 1, "77"));
    page.GetEditModePanel()->OnCancelEdit();
    EXPECT_EQ(PotXml(), saved);
    EXPECT_TRUE(m_station->HasUnsavedChanges());
}

TEST_F(PotStationRecordTest, AnotherStationIsAlwaysRefilled)
{
    CDlgPOTStationRecord& page = Page();
    auto other = std::make_unique<CStation>();
    other->GetPeakOverThreshold()->SetThreshold(7.5f);
    CStation* shown = AddStation(std::move(other));
    m_doc->UpdateAllViewsEx(nullptr, 0x4000000, shown);
    EXPECT_EQ(page.GetStation(), shown);
    EXPECT_EQ(page.findChild<QLabel*>("1058")->text(), "7.500");
    EXPECT_EQ(page.GetValuesGrid().GetSheet().GetRowCount(), 0);
    // The same station without a refill bit keeps the page as it is.
    shown->GetPeakOverThreshold()->SetThreshold(8.0f);
    m_doc->UpdateAllViewsEx(nullptr, 0x4000000, shown);
    EXPECT_EQ(page.findChild<QLabel*>("1058")->text(), "7.500");
}

TEST_F(PotStationRecordTest, Screenshots)
{
    CDlgPOTStationRecord& page = Page();
    tarnel_test::SaveScreenshot(*m_view, QStringLiteral("pot-page-view"));
    Edit(page);
    tarnel_test::SaveScreenshot(*m_view, QStringLiteral("pot-page-edit"));
}

// --- Printing

TEST_F(PotStationRecordTest, PrintsThresholdPeriodAndGrids)
{
    CDlgPOTStationRecord& page = Page();
    CRecordingPrintSurface surface;  // 5000 x 7000, font 100, characters 50 wide
    page.SetupPage(surface);
    const struct
    {
        int section;
        int heading;
        int rows;
    } sections[] = {{0, 7, 0}, {1, 4, 2}, {2, 4, 3}, {3, 4, 6}, {4, 0, 0}};
    for (const auto& s : sections)
    {
        EXPECT_EQ(page.GetSectionHeadingLines(s.section), s.heading) << s.section;
        EXPECT_EQ(page.GetSectionRowCount(s.section), s.rows) << s.section;
    }

    CPrintLine line = page.GetPageRect();
    page.PrintSectionHeading(0, line);
    EXPECT_EQ(surface.Texts(), (std::vector<QString>{"Peaks Over Threshold", "Threshold: 20.000",
                                                     "Period of record, Start: 1 October 1997, Finish: " +
                                                         page.findChild<QLabel*>("1007")->text()}));
    EXPECT_EQ(line.top, 250 + 7 * 100);

    // The gaps: the headers and the one gap, the display texts centred in
    // columns as wide as their widest text with two blanks, plus 2.
    surface.ClearRecords();
    page.PrintSectionHeading(1, line);
    page.PrintSectionRows(1, 0, 2, line);
    const std::vector<QString> gaps = surface.Texts();
    ASSERT_EQ(gaps.size(), 7u);
    EXPECT_EQ(gaps[0], "Gaps in record");
    EXPECT_EQ(std::vector<QString>(gaps.begin() + 1, gaps.begin() + 4),
              (std::vector<QString>{"Start Date", "End Date", "Merged"}));
    EXPECT_TRUE(gaps[4].contains("1998")) << gaps[4].toStdString();
    EXPECT_EQ(gaps[6], "Merged");
    const int dateWidth = static_cast<int>(gaps[4].size() + 2) * 50 + 2;
    EXPECT_EQ(surface.texts[1].rect.left, 250);
    EXPECT_EQ(surface.texts[1].rect.right, 250 + std::max(12 * 50 + 2, dateWidth));

    surface.ClearRecords();
    page.PrintSectionHeading(2, line);
    page.PrintSectionRows(2, 0, 3, line);
    EXPECT_EQ(surface.Texts().front(), "Rejected periods of record");
    EXPECT_EQ(surface.texts.size(), 1u + 3u * 2u);

    // A split values section prints only the rows it is given: 60 and 80.
    surface.ClearRecords();
    page.PrintSectionRows(3, 4, 2, line);
    ASSERT_EQ(surface.texts.size(), 4u);
    EXPECT_TRUE(surface.texts[1].text.startsWith("60")) << surface.texts[1].text.toStdString();
    EXPECT_TRUE(surface.texts[3].text.startsWith("80")) << surface.texts[3].text.toStdString();
    page.Clear();
    EXPECT_EQ(page.GetSurface(), nullptr);

    // A station without a POT series leaves the three grid sections out.
    auto amOnly = std::make_unique<CStation>();
    amOnly->SetNumber(27102);
    site_page_test::AddAnnualMaximum(*amOnly->GetAnnualMaxima(), CDate(1990, 12, 15, 9, 0, 0), 10.0f);
    ShowStation(AddStation(std::move(amOnly)));
    page.SetupPage(surface);
    for (int section : {1, 2, 3})
        EXPECT_EQ(page.GetSectionRowCount(section), -1) << section;
    ASSERT_EQ(page.GetPageCount(), 1);
    const auto& contents = *page.GetPageContents().front();
    for (int section : {1, 2, 3})
        EXPECT_FALSE(contents.headings[section]) << section;
    page.Clear();
}

TEST_F(PotStationRecordTest, PrintedBeforeShownThenRepaints)
{
    CDlgPOTStationRecord& page = ShowPage<CDlgPOTStationRecord>(nullptr);
    ASSERT_EQ(page.GetStation(), nullptr);
    m_doc->SetCurrentStation(m_station);
    CRecordingPrintSurface surface;
    page.SetupPage(surface);
    EXPECT_EQ(page.GetStation(), m_station);
    EXPECT_EQ(page.GetSectionRowCount(3), 6);
    EXPECT_FALSE(page.updatesEnabled());
    EXPECT_FALSE(page.GetValuesGrid().GetSheet().IsRedrawOn());
    page.Clear();
    EXPECT_TRUE(page.updatesEnabled());
    for (const CSpreadGrid* grid : {&page.GetValuesGrid(), &page.GetGapsGrid(), &page.GetRejectedGrid()})
        EXPECT_TRUE(grid->GetSheet().IsRedrawOn()) << grid->objectName().toStdString();

    // The station's snapshot was taken with the fill: a cancelled edit goes
    // back to it.
    ShowStation(m_station);
    Edit(page);
    EXPECT_TRUE(page.GetValuesGrid().CommitUserText(2, 1, "46"));
    const auto firstFlow = [&] {
        CStationValue value;
        EXPECT_TRUE(Pot().GetValue(0, value));
        return value.GetValue();
    };
    ASSERT_FLOAT_EQ(firstFlow(), 46.0f);
    page.GetEditModePanel()->OnCancelEdit();
    EXPECT_FLOAT_EQ(firstFlow(), 45.0f);
}

// A gap lies within the period of record (1 October 1997 to 1 October
// 1999): a date outside it is refused in either column of the gaps grid,
// with the grid's rule; the record's first and last days are taken.
TEST_F(PotStationRecordTest, GapDatesOutsideTheRecordAreRefused)
{
    struct Case
    {
        const char* name;
        int column;
        int row;
        const char* typed;
        bool taken;
    };
    const Case cases[] = {
        {"a gap ending before the record starts", 2, 1, "30 09 1997", false},
        {"a new gap 75 years before the record", 1, 2, "15 06 1922", false},
        {"a new gap after the record ends", 1, 2, "02 10 1999", false},
        {"the record's first day", 1, 2, "01 10 1997", true},
        {"the record's last day", 1, 2, "01 10 1999", true},
    };
    CDlgPOTStationRecord& page = Page();
    Edit(page);
    CSpreadGrid& grid = page.GetGapsGrid();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid.GetSheet().AcceptsInput(c.column, c.row, c.typed), c.taken);
        EXPECT_EQ(grid.GetSheet().GetCellType(c.column, c.row).DescribeAllowedInput(),
                  "Enter a valid date within the record.");
    }
    // Through the grid's commit: the refused date changes nothing.
    const std::string before = PotXml();
    EXPECT_FALSE(grid.CommitUserText(2, 1, "30 09 1997"));
    EXPECT_EQ(PotXml(), before);
    EXPECT_EQ(Gap(0).GetEnd(), CDate(1998, 3, 3, 8, 59, 59));
}

}  // namespace
