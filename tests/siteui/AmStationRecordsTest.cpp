// The "Annual Maxima" page on the fixture station of a project in the real
// main window, the rejected-block question and the colour key.

#include "SitePageTestSupport.h"

#include "controls/DlgEditModeControl.h"
#include "controls/GridSheetItemModel.h"
#include "controls/RecordingPrintSurface.h"
#include "controls/SpreadGrid.h"
#include "controls/gridmodel/GridColour.h"
#include "project/FrameState.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/DlgQOVRejected.h"
#include "siteui/DlgStationDetailsKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QLineEdit>
#include <QTest>

#include <pugixml.hpp>

#include <sstream>

namespace
{

using site_page_test::kFlows;
using site_page_test::SitePageTest;
using site_page_test::WaterYearStart;
using site_page_test::WaterYearsPeriod;

// These are the hint codes that CountHints tallies for the shown station. The tests check how many
// of each the page sent, not what the codes stand for.
constexpr unsigned kChanged = 0x400001;
constexpr unsigned kExcluded = 0x400000;
// These are 24-bit RGB values, compared with the sheet's back and text colours and with GridColour
// results.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// Reads the text from the grid's sheet model, not from the view. Column comes first, then row, and
// row 0 is the header.
std::string Text(const CSpreadGrid& grid, int column, int row)
{
    return grid.GetSheet().GetText(column, row);
}

QString Static(QWidget& page, const char* id)
{
    auto* label = page.findChild<QLabel*>(QString::fromUtf8(id));
    return label ? label->text() : QStringLiteral("<none>");
}

// Used to prove that Cancel, a refused edit or a station switch leaves the stored series
// unchanged, by comparing the whole saved XML text before and after.
std::string AmXml(CStation& station)
{
    // BuildXml clears the marks: work on a copy.
    CStation copy;
    copy.CopyFrom(station);
    pugi::xml_document document;
    copy.GetAnnualMaxima()->BuildXml(document);
    std::ostringstream out;
    document.save(out);
    return out.str();
}

// The texts of a menu's actions with their state: "+" enabled, "-" greyed,
// "*" checked.
QStringList MenuState(QMenu& menu)
{
    // Removes ampersands, which mark mnemonics, so "&Missing" compares as "Missing". For example,
    // an enabled and checked item reads "Missing+*".
    QStringList items;
    for (QAction* action : menu.actions())
        items << QString(action->text()).remove(QLatin1Char('&')) + (action->isEnabled() ? "+" : "-") +
                     (action->isChecked() ? "*" : "");
    return items;
}

// What the question showed: the message id's start, the visible options and
// the checked one.
struct QuestionSeen
{
    // True when label "1061" starts with the adding form's sentence; the deleting form's text
    // begins otherwise.
    bool adding = false;
    QStringList options;
    QString checked;
};

class AmStationRecordsTest : public SitePageTest
{
protected:
    // Shows the page for the given station, defaulting to the fixture station m_station.
    CDlgAMStationRecords& Page(CStation* station = nullptr)
    {
        return ShowPage<CDlgAMStationRecords>(station ? station : m_station);
    }
    CAnnualMaxima& Am(CStation* station = nullptr) { return *(station ? station : m_station)->GetAnnualMaxima(); }
    // Calls the panel's Edit handler. When the page is already editing, the same handler saves
    // within the project, as the save test shows.
    void Edit(CDlgAMStationRecords& page) { page.GetEditModePanel()->OnEdit(); }

    // The selection of whole rows, as the grid reports it.
    void SelectValueRows(CDlgAMStationRecords& page, int first, int last)
    {
        // Sets the block in the grid and also calls the page's handler directly, with -1 for both
        // columns, so that the page's own idea of the selection matches the grid's.
        page.GetValuesGrid().SelectBlock(CGridRange::Rows(first, last));
        page.OnValuesBlockSelected(-1, first, -1, last);
    }
    void SelectRejectedRows(CDlgAMStationRecords& page, int first, int last)
    {
        page.GetRejectedGrid().SelectBlock(CGridRange::Rows(first, last));
        page.OnRejectedBlockSelected(-1, first, -1, last);
    }
    // Answers the next question with OK and the choice, or Cancel (-1);
    // what it showed goes to seen.
    void ExpectQuestion(int choice, QuestionSeen* seen = nullptr)
    {
        // The handler runs when the page opens its question dialog. It records the label and
        // options before it answers. The radio buttons are named 1058, 1059 and 1060, so choice c
        // clicks 1058 + c; for example, choice 2 clicks "1060".
        m_ui.ExpectDialog([choice, seen](QDialog& dialog) {
            if (seen)
            {
                seen->adding = dialog.findChild<QLabel*>("1061")->text().startsWith("The data you have entered");
                for (const char* id : {"1058", "1059", "1060"})
                {
                    auto* option = dialog.findChild<QRadioButton*>(id);
                    // Only visible options count: the deleting form hides "1060".
                    if (option->isVisible())
                        seen->options << id;
                    if (option->isChecked())
                        seen->checked = id;
                }
            }
            // Cancel returns Rejected without touching any option.
            if (choice < 0)
                return int(QDialog::Rejected);
            dialog.findChild<QRadioButton*>(QString::number(1058 + choice))->click();
            return int(QDialog::Accepted);
        });
    }
    // Counts only hints with this code whose object is m_station. Hints about other stations or
    // about nothing are ignored.
    int CountHints(unsigned hint) const
    {
        int count = 0;
        for (const auto& h : m_hints.hints)
            count += h.hint == hint && h.object == m_station ? 1 : 0;
        return count;
    }
    // Returns the first value whose date falls in the given water year, taking the year start from
    // WaterYearStart(2000). Callers treat nullptr as a value that was removed.
    const CStationValue* ValueOfYear(int waterYear)
    {
        for (const auto& value : Am().GetValues())
            if (value->GetDate().GetWaterYear(WaterYearStart(2000)) == waterYear)
                return value.get();
        return nullptr;
    }
};

// --- Filling

TEST_F(AmStationRecordsTest, YearTypeFromTheYearStart)
{
    // For each year start: the type as stored, the label the page shows, the start-month label,
    // the type stored after the page fills, and whether filling marks the record modified.
    struct Case
    {
        CDate start;
        bool withValues;
        const char* storedType;
        const char* shownType;
        const char* month;
        const char* typeAfter;
        bool modifiedAfter;
    };
    // October and January starts keep their stored type and leave the record unmodified. An April
    // start stored as "Hydrological" shows "Hydrological year", but after the fill it is stored as
    // "User defined year" and the record is marked modified, with or without values.
    const Case cases[] = {
        {CDate(1997, 10, 1, 9, 0, 0), true, "Water year", "Water year", "October", "Water year", false},
        {CDate(1997, 1, 1), true, "Calender year", "Calender year", "January", "Calender year", false},
        {CDate(1997, 4, 1, 9, 0, 0), true, "Hydrological", "Hydrological year", "April", "User defined year", true},
        {CDate(1997, 4, 1, 9, 0, 0), false, "Hydrological", "Hydrological year", "April", "User defined year", true},
    };
    CDlgAMStationRecords& page = Page();
    for (const Case& c : cases)
    {
        auto station = std::make_unique<CStation>();
        CAnnualMaxima& am = *station->GetAnnualMaxima();
        am.SetYearStart(c.start);
        am.SetYearType(CExtString(std::string(c.storedType)));
        if (c.withValues)
            site_page_test::AddAnnualMaximum(am, CDate(1990, 12, 15, 12, 0, 0), 10.0f);
        // Clears every modified flag, so any flag set afterwards comes from the page's fill alone.
        am.SetModified(0);
        for (const auto& value : am.GetValues())
            value->SetModified(0);
        CStation* shown = AddStation(std::move(station));
        ShowStation(shown);
        SCOPED_TRACE(c.shownType);
        EXPECT_EQ(Static(page, "1072"), c.shownType);
        EXPECT_EQ(Static(page, "1050"), c.month);
        // Row 0 is the values grid's header: column 1 shows the year type and column 3 the unit.
        EXPECT_EQ(Text(page.GetValuesGrid(), 1, 0), c.shownType);
        EXPECT_EQ(Text(page.GetValuesGrid(), 3, 0), "Cumecs");
        EXPECT_EQ(std::string(am.GetYearType()), c.typeAfter);
        EXPECT_EQ(am.IsModified(), c.modifiedAfter);
        // The fill never moves the year start.
        EXPECT_EQ(am.GetStartMonth().CompareMonthDay(c.start), 0);
    }
}

TEST_F(AmStationRecordsTest, GrossPeriodAndTotals)
{
    struct Case
    {
        CDate first;
        CDate last;
        const char* start;
        const char* end;
    };
    // Years start in October. 3 March 1990 lies in water year 1989, so the start shows 1989, and
    // 15 December 1998 lies in water year 1998, which ends 30 September 1999. In the second case,
    // 3 October 1991 gives 1991, and 15 August 1998 lies in water year 1997, which ends 30
    // September 1998.
    const Case cases[] = {
        {CDate(1990, 3, 3, 12, 0, 0), CDate(1998, 12, 15, 12, 0, 0), "1989", "30 September 1999"},
        {CDate(1991, 10, 3, 12, 0, 0), CDate(1998, 8, 15, 12, 0, 0), "1991", "30 September 1998"},
    };
    CDlgAMStationRecords& page = Page();
    for (const Case& c : cases)
    {
        auto station = std::make_unique<CStation>();
        site_page_test::AddAnnualMaximum(*station->GetAnnualMaxima(), c.first, 10.0f);
        site_page_test::AddAnnualMaximum(*station->GetAnnualMaxima(), c.last, 12.0f);
        ShowStation(AddStation(std::move(station)));
        EXPECT_EQ(Static(page, "1006"), c.start);
        EXPECT_EQ(Static(page, "1007"), c.end);
    }

    // The fixture without the rejected year: 9 values, median 95, one value
    // (40) below half of it; with the rejected year: 10 values, median
    // 102.5, still one.
    ShowStation(m_station);
    EXPECT_EQ(Static(page, "1008"), "9");
    EXPECT_EQ(Static(page, "1009"), "1");
    // The percentage is the count of low values over the total, to two decimals: 1/9 = 11.11 and
    // 1/10 = 10.00.
    EXPECT_EQ(Static(page, "1010"), "11.11");
    m_doc->SetUseRejectedPeriods(1);
    ShowStation(m_station);
    EXPECT_EQ(Static(page, "1008"), "10");
    EXPECT_EQ(Static(page, "1009"), "1");
    EXPECT_EQ(Static(page, "1010"), "10.00");

    // A station with no values shows "None" for both ends of the period, zero for both counts and
    // 0.00 for the percentage.
    ShowStation(AddStation(std::make_unique<CStation>()));
    EXPECT_EQ(Static(page, "1006"), "None");
    EXPECT_EQ(Static(page, "1007"), "None");
    EXPECT_EQ(Static(page, "1008"), "0");
    EXPECT_EQ(Static(page, "1009"), "0");
    EXPECT_EQ(Static(page, "1010"), "0.00");
}

// A record emptied in edit mode has no gross period to show, and its
// rejected-periods grid takes any year a period could name.
TEST_F(AmStationRecordsTest, ARecordEmptiedInEditModeShowsNoGrossPeriod)
{
    auto fixture = site_page_test::MakeFixtureStation(27002);
    // Removes the fixture's only rejected period but keeps its values, so deleting every row below
    // brings up no rejected-block question.
    fixture->GetAnnualMaxima()->RemoveRejectedPeriod(0, CBaseRecord::kKeepValues);
    CStation* station = AddStation(std::move(fixture));
    CDlgAMStationRecords& page = Page(station);
    EXPECT_EQ(Static(page, "1006"), "1990");
    EXPECT_EQ(Static(page, "1007"), "30 September 2000");
    Edit(page);
    // Rows 1 to 10 are all of the fixture's value rows. The key is passed by reference because a
    // handler may change it; the rejected grid's handler sets it to 0.
    SelectValueRows(page, 1, 10);
    int key = Qt::Key_Delete;
    page.OnValuesKeyDown(key, {});
    ASSERT_EQ(Am(station).GetValues().GetCount(), 0);
    EXPECT_EQ(Static(page, "1006"), "None");
    EXPECT_EQ(Static(page, "1007"), "None");
    EXPECT_EQ(Static(page, "1008"), "0");
    tarnel_test::SaveScreenshot(*m_view, QStringLiteral("am-page-emptied"));
    // Checks the input rule of the rejected grid's first cell. With no values left, the allowed
    // years are not narrowed by the record.
    EXPECT_EQ(page.GetRejectedGrid().GetSheet().GetCellType(1, 1).DescribeAllowedInput(),
              "Enter a whole number from 1000 to 9998.");
}

TEST_F(AmStationRecordsTest, RowAppearance)
{
    CAnnualMaxima& am = Am();
    // Index 1 is 1991 and index 3 is 1993, counting from the 1990 value.
    ASSERT_TRUE(am.SetValueStatus(1, CStationValue::kStatusRejected));  // 1991 missing
    ASSERT_TRUE(am.SetValueStatus(3, CStationValue::kStatusIgnored));   // 1993 excluded
    CDlgAMStationRecords& page = Page();
    // Editing, with the spare row.
    Edit(page);
    const CGridSheetModel& sheet = page.GetValuesGrid().GetSheet();
    // In edit mode the sheet has the header row 0, ten value rows and one spare row.
    ASSERT_EQ(sheet.GetRowCount(), 11);
    EXPECT_EQ(Text(page.GetValuesGrid(), 1, 1), "1990");
    // While editing, dates are shown as MMDDYYYY digits (15 December 1990 becomes "12151990") and
    // flows with six decimals.
    EXPECT_EQ(Text(page.GetValuesGrid(), 2, 1), "12151990");
    EXPECT_EQ(Text(page.GetValuesGrid(), 3, 1), "120.500000");

    struct Row
    {
        int row;
        std::uint32_t back;
        std::uint32_t fore;
        bool bold;
        bool locked;
    };
    // Columns 1 to 3 of each row are checked. A missing year is locked and a rejected-period year
    // is bold. The colours come from GridColour indices and are compared without assuming their
    // values.
    const Row rows[] = {
        {1, kWhite, kBlack, false, false},              // 1990
        {2, GridColour(8), kBlack, false, true},        // 1991 missing
        {3, GridColour(12), kBlack, false, false},      // 1992 largest valid (200)
        {4, kWhite, GridColour(10), false, false},      // 1993 excluded
        {6, kWhite, kBlack, true, false},               // 1995 rejected (300)
        {8, GridColour(11), kBlack, false, false},      // 1997 smallest (40)
        {11, kWhite, kBlack, false, false},             // spare row
    };
    for (const Row& r : rows)
        for (int column = 1; column <= 3; ++column)
        {
            SCOPED_TRACE(testing::Message() << "row " << r.row << " column " << column);
            EXPECT_EQ(sheet.GetBackColour(column, r.row), r.back);
            EXPECT_EQ(sheet.GetTextColour(column, r.row), r.fore);
            EXPECT_EQ(sheet.IsBold(column, r.row), r.bold);
            EXPECT_EQ(sheet.IsLocked(column, r.row), r.locked);
        }
    // A missing year keeps its water year in column 1, but its date and flow are blank.
    EXPECT_EQ(Text(page.GetValuesGrid(), 1, 2), "1991");
    EXPECT_EQ(Text(page.GetValuesGrid(), 2, 2), "");
    EXPECT_EQ(Text(page.GetValuesGrid(), 3, 2), "");

    // With rejected periods used the largest is the rejected value, which
    // stays uncoloured; nothing else is on the maximum colour.
    m_doc->SetUseRejectedPeriods(1);
    // ShowStation refills the page, which picks up the changed document setting.
    ShowStation(m_station);
    EXPECT_EQ(sheet.GetBackColour(1, 6), kWhite);
    EXPECT_EQ(sheet.GetBackColour(1, 3), kWhite);

    // One valid value: the minimum colour.
    auto single = std::make_unique<CStation>();
    site_page_test::AddAnnualMaximum(*single->GetAnnualMaxima(), CDate(1990, 12, 1, 9, 0, 0), 5.0f);
    ShowStation(AddStation(std::move(single)));
    // The lone value is both the largest and the smallest; checking its date cell shows it gets
    // the minimum colour.
    EXPECT_EQ(sheet.GetBackColour(2, 1), GridColour(11));
}

TEST_F(AmStationRecordsTest, RejectedGridRows)
{
    // Read-only, the grid holds the periods alone; while editing, a spare
    // row follows them, two rows at least.
    CDlgAMStationRecords& page = Page();
    const CSpreadGrid& grid = page.GetRejectedGrid();
    // Read-only, the grid shows the fixture's single 1995 period as start year and end year.
    EXPECT_EQ(grid.GetSheet().GetRowCount(), 1);
    EXPECT_EQ(Text(grid, 1, 1), "1995");
    EXPECT_EQ(Text(grid, 2, 1), "1995");
    Edit(page);
    EXPECT_EQ(grid.GetSheet().GetRowCount(), 2);
    EXPECT_EQ(Text(grid, 1, 2), "");
    // Cancelling edit mode drops the spare row again.
    page.GetEditModePanel()->OnCancelEdit();
    EXPECT_EQ(grid.GetSheet().GetRowCount(), 1);

    auto empty = site_page_test::MakeFixtureStation(27002);
    empty->GetAnnualMaxima()->RemoveRejectedPeriod(0, CBaseRecord::kKeepValues);
    CStation* noPeriods = AddStation(std::move(empty));
    ShowStation(noPeriods);
    // With no periods, the read-only grid has no rows at all, yet while editing it still has two.
    EXPECT_EQ(grid.GetSheet().GetRowCount(), 0);
    Edit(page);
    EXPECT_EQ(grid.GetSheet().GetRowCount(), 2);
    EXPECT_EQ(Text(grid, 1, 1), "");
    page.GetEditModePanel()->OnCancelEdit();

    for (int year : {1991, 1997})
    {
        auto period = WaterYearsPeriod(year, year);
        // The periods are added as 1991 and 1997 and then 1993; the grid lists 1993 in row 2, so
        // rows follow the years, not the order in which periods were added.
        noPeriods->GetAnnualMaxima()->AddRejectedPeriod(period);
    }
    auto third = WaterYearsPeriod(1993, 1993);
    noPeriods->GetAnnualMaxima()->AddRejectedPeriod(third);
    ShowStation(noPeriods);
    EXPECT_EQ(grid.GetSheet().GetRowCount(), 3);
    EXPECT_EQ(Text(grid, 1, 2), "1993");
    Edit(page);
    // Three periods plus the spare row give four rows.
    EXPECT_EQ(grid.GetSheet().GetRowCount(), 4);
    EXPECT_EQ(Text(grid, 1, 4), "");

    // A calendar-year record: its 1995 period ends on 31 December 1995.
    auto calendar = std::make_unique<CStation>();
    CAnnualMaxima& am = *calendar->GetAnnualMaxima();
    am.SetYearStart(CDate(1997, 1, 1));
    site_page_test::AddAnnualMaximum(am, CDate(1994, 6, 1, 12, 0, 0), 10.0f);
    // The period runs through 31 December 1995, 23:59:59. Under a 1 January start, both columns
    // show 1995, so the end year is the year the period ends in.
    auto period = std::make_unique<CStationGap>(CDate(1995, 1, 1), CDate(1995, 12, 31, 23, 59, 59));
    am.AddRejectedPeriod(period);
    ShowStation(AddStation(std::move(calendar)));
    EXPECT_EQ(Text(grid, 1, 1), "1995");
    EXPECT_EQ(Text(grid, 2, 1), "1995");
}

// --- Menus and commands

TEST_F(AmStationRecordsTest, ValuesMenuStates)
{
    CAnnualMaxima& am = Am();
    am.SetValueStatus(1, CStationValue::kStatusRejected);
    am.SetValueStatus(3, CStationValue::kStatusIgnored);
    CDlgAMStationRecords& page = Page();

    // Outside edit mode nothing happens.
    page.OnValuesRightClick(CSpreadGrid::ClickCell, 1, 1, 5, 5);
    page.OnAddValue();
    page.OnMissing();
    int key = Qt::Key_Delete;
    SelectValueRows(page, 1, 2);
    page.OnValuesKeyDown(key, {});
    EXPECT_FALSE(page.GetValuesGrid().CommitUserText(3, 1, "7"));
    EXPECT_EQ(am.GetValues().GetCount(), 10);
    EXPECT_TRUE(m_hints.hints.empty());
    // Clears the block left by the delete attempt, so the menus below are judged without a
    // selection.
    page.GetValuesGrid().ClearSelection();

    Edit(page);
    const struct
    {
        int row;
        QStringList state;
    } cases[] = {
        {0, {"Missing-", "Exclude within project-", "Add value+", "Delete value-"}},
        {1, {"Missing+", "Exclude within project+", "Add value+", "Delete value+"}},
        {2, {"Missing+*", "Exclude within project-", "Add value+", "Delete value+"}},
        {4, {"Missing+", "Exclude within project+*", "Add value+", "Delete value+"}},
        {11, {"Missing-", "Exclude within project-", "Add value+", "Delete value-"}},
    };
    for (const auto& c : cases)
    {
        QStringList seen;
        m_ui.ExpectPopupMenu([&seen](QMenu& menu) {
            seen = MenuState(menu);
            // Returning null chooses no item, so the menu is only inspected.
            return nullptr;
        });
        page.OnValuesRightClick(CSpreadGrid::ClickCell, 2, c.row, 5, 5);
        EXPECT_EQ(seen, c.state) << "row " << c.row;
    }
}

TEST_F(AmStationRecordsTest, MissingAndExclude)
{
    CAnnualMaxima& am = Am();
    // Index 2 is 1992; the fixture's own changes are cleared so later checks see only the page's.
    am.SetValueStatus(2, CStationValue::kStatusIgnored);
    am.SetModified(0);
    CDlgAMStationRecords& page = Page();
    Edit(page);

    // Missing on 1992 (status 2) sets 1, then 0; each sends 0x400001.
    m_ui.ExpectPopupMenu(QStringLiteral("Missing"));
    // The menu is answered by item text. The direct OnMissing call then acts on the same clicked
    // row and turns Missing off again.
    page.OnValuesRightClick(CSpreadGrid::ClickCell, 2, 3, 5, 5);
    EXPECT_EQ(ValueOfYear(1992)->GetStatus(), 1);
    page.OnMissing();
    EXPECT_EQ(ValueOfYear(1992)->GetStatus(), 0);
    EXPECT_EQ(CountHints(kChanged), 2);

    // Exclude: status 1 stays, 0 -> 2 marks the record, 2 -> 0.
    am.SetValueStatus(0, CStationValue::kStatusRejected);
    m_hints.hints.clear();
    // An empty text chooses no item. The direct call below still acts on the clicked 1990 row,
    // which is missing and stays so.
    m_ui.ExpectPopupMenu(QString());
    page.OnValuesRightClick(CSpreadGrid::ClickCell, 2, 1, 5, 5);
    page.OnExcludeWithinProject();
    EXPECT_EQ(ValueOfYear(1990)->GetStatus(), 1);
    am.SetModified(0);
    m_ui.ExpectPopupMenu(QStringLiteral("Exclude within project"));
    page.OnValuesRightClick(CSpreadGrid::ClickCell, 2, 2, 5, 5);
    EXPECT_EQ(ValueOfYear(1991)->GetStatus(), 2);
    EXPECT_TRUE(am.IsModified());
    page.OnExcludeWithinProject();
    EXPECT_EQ(ValueOfYear(1991)->GetStatus(), 0);
    // Each of the three exclude actions sends one hint of this code, including the one on 1990
    // that changed nothing, and none sends the other code.
    EXPECT_EQ(CountHints(kExcluded), 3);
    EXPECT_EQ(CountHints(kChanged), 0);
}

TEST_F(AmStationRecordsTest, AYearMarkedMissingReadFromTheProjectIsMissingOnThePage)
{
    // The series as a project file holds it after Missing on 1990, whose
    // water year holds a refused second value: the menu shows Missing
    // checked, and Missing makes the year valid again.
    pugi::xml_document saved;
    // The 1990 value is saved as both ignored and missing. A second value dated 7 January 1991
    // falls in the same water year 1990, with flow 99999.5.
    ASSERT_TRUE(saved.load_string("<AnnualMaxima><YearType value=\"Water year\"/><StartMonth value=\"October\"/>"
                                  "<AMRejected/><AMValues>"
                                  "<AMValue date=\"1990-11-01 09:00:00Z\" flow=\"120.500\" ignored=\"true\" "
                                  "missing=\"true\"/>"
                                  "<AMValue date=\"1991-11-01 09:00:00Z\" flow=\"80.250\"/>"
                                  "<AMValue date=\"1992-11-01 09:00:00Z\" flow=\"200.000\"/>"
                                  "<AMValue date=\"1991-01-07 09:00:00Z\" flow=\"99999.5\"/>"
                                  "</AMValues></AnnualMaxima>"));
    CAnnualMaxima& am = Am();
    // LoadXml returns 0 when the load succeeds.
    ASSERT_EQ(am.LoadXml(saved.first_child()), 0);
    CDlgAMStationRecords& page = Page();
    Edit(page);

    QStringList seen;
    m_ui.ExpectPopupMenu([&seen](QMenu& menu) {
        seen = MenuState(menu);
        return nullptr;
    });
    page.OnValuesRightClick(CSpreadGrid::ClickCell, 2, 1, 5, 5);
    // A missing value greys Exclude, just as for a year marked Missing on the page.
    EXPECT_EQ(seen, (QStringList{"Missing+*", "Exclude within project-", "Add value+", "Delete value+"}));

    page.OnMissing();
    EXPECT_EQ(ValueOfYear(1990)->GetStatus(), CStationValue::kStatusValid);
    // The mean over 120.5, 80.25 and 200 is 400.75 / 3 ≈ 133.58. The 99999.5 value is not counted,
    // and GetKeptEntries reports one entry.
    EXPECT_FLOAT_EQ(am.GetMean(0), (120.5f + 80.25f + 200.0f) / 3.0f);
    EXPECT_EQ(am.GetKeptEntries().size(), 1u);
}

TEST_F(AmStationRecordsTest, AddValue)
{
    auto station = std::make_unique<CStation>();
    site_page_test::AddAnnualMaximum(*station->GetAnnualMaxima(), CDate(1990, 3, 3, 9, 0, 0), 10.0f);
    CStation* shown = AddStation(std::move(station));
    // Points m_station at the new station, so Am() and CountHints without an argument refer to it.
    m_station = shown;
    CDlgAMStationRecords& page = Page(shown);
    Edit(page);

    // After Increase by one year on a record without periods, the year after
    // the last value is rejected and Add value is refused.
    page.OnIncreaseByOneYear();
    ASSERT_EQ(Am(shown).GetRejectedPeriodCount(), 1);
    m_hints.hints.clear();
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    page.OnAddValue();
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text, "Unable to add the value!");
    EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::Warning);
    // Checks the box's text, warning icon and caption.
    EXPECT_EQ(m_ui.messageBoxes[0].caption, "TARNEL 5");
    EXPECT_EQ(Am(shown).GetValues().GetCount(), 1);
    EXPECT_TRUE(m_hints.hints.empty());

    // Without the period: 1 October 1990 at noon, flow 0.
    ASSERT_TRUE(Am(shown).RemoveRejectedPeriod(0, CBaseRecord::kKeepValues));
    ShowStation(shown);
    m_hints.hints.clear();
    m_ui.ExpectPopupMenu(QStringLiteral("Add value"));
    // Add value is chosen from the header row's menu. The single value, 3 March 1990, lies in
    // water year 1989, so the new value is dated 1 October 1990, the start of the next year, at
    // noon with flow 0.
    page.OnValuesRightClick(CSpreadGrid::ClickCell, 1, 0, 5, 5);
    CStationValue value;
    ASSERT_TRUE(Am(shown).GetValue(1, value));
    EXPECT_EQ(value.GetDate(), CDate(1990, 10, 1, 12, 0, 0));
    EXPECT_EQ(value.GetValue(), 0.0f);
    EXPECT_EQ(CountHints(kChanged), 1);
    // The new value is in row 2, shown as MMDDYYYY.
    EXPECT_EQ(Text(page.GetValuesGrid(), 2, 2), "10011990");
}

TEST_F(AmStationRecordsTest, DeleteKeyOnThreeValues)
{
    CDlgAMStationRecords& page = Page();
    Edit(page);
    // Rows 2 to 4 are 1991 to 1993, in the middle of the series.
    SelectValueRows(page, 2, 4);  // 1991 to 1993
    int key = Qt::Key_Delete;
    page.OnValuesKeyDown(key, {});
    // The values grid leaves the key as it is, unlike the rejected grid, which sets it to 0.
    EXPECT_EQ(key, int(Qt::Key_Delete));
    for (int year : {1991, 1992, 1993})
        EXPECT_EQ(ValueOfYear(year)->GetStatus(), CStationValue::kStatusRejected) << year;
    EXPECT_EQ(Am().GetValueCount(CBaseRecord::kCountAll, 0, 0), 6);
    EXPECT_TRUE(Am().IsModified());
    EXPECT_EQ(CountHints(kExcluded), 1);
    // The block is marked with a single hint of this code, and the selection is cleared
    // afterwards.
    EXPECT_FALSE(page.GetValuesGrid().IsBlockSelected());

    // At the ends the entries go and missing years are trimmed.
    SelectValueRows(page, 1, 1);
    // Deleting the first row, 1990, removes its entry, and the missing 1991 to 1993 then lead the
    // series and are dropped: 10 − 1 − 3 = 6 entries, starting with the 1994 value.
    page.OnValuesKeyDown(key, {});
    EXPECT_EQ(Am().GetValues().GetCount(), 6);
    EXPECT_EQ(Am().GetFirstDate(1), CDate(1994, 12, 15, 9, 0, 0));
}

TEST_F(AmStationRecordsTest, DeleteInsideARejectedPeriodAsks)
{
    struct Case
    {
        int choice;  // -1 Cancel
        int periodsAfter;
        bool valueGone;
    };
    // Cancel keeps both the period and the value; choices 0 and 1 remove the period and leave 1995
    // either gone or missing.
    for (const Case c : {Case{-1, 1, false}, Case{0, 0, true}, Case{1, 0, true}})
    {
        SCOPED_TRACE(c.choice);
        // Each case gets a new fixture station, because every case changes its record.
        CStation* station = AddStation(site_page_test::MakeFixtureStation());
        m_station = station;
        CDlgAMStationRecords& page = Page(station);
        Edit(page);
        SelectValueRows(page, 6, 6);  // 1995
        QuestionSeen seen;
        ExpectQuestion(c.choice, &seen);
        page.OnDeleteValue();
        EXPECT_FALSE(seen.adding);
        // The deleting form shows only 1058 and 1059, with 1059 preselected.
        EXPECT_EQ(seen.options, QStringList({"1058", "1059"}));
        EXPECT_EQ(seen.checked, "1059");
        EXPECT_EQ(Am().GetRejectedPeriodCount(), c.periodsAfter);
        const CStationValue* value = ValueOfYear(1995);
        EXPECT_EQ(value == nullptr || value->GetStatus() == CStationValue::kStatusRejected, c.valueGone);
        // The neighbouring year keeps its flow from kFlows, which is indexed by year minus 1990.
        EXPECT_EQ(ValueOfYear(1994)->GetValue(), kFlows[4]);
    }
}

TEST_F(AmStationRecordsTest, ChoiceZeroNeverRemovesAnUnselectedValue)
{
    // The period covers 1995 and 1996; 1993 to 1996 are selected. The answer
    // about 1996 removes 1995 too, which is then not asked about again.
    auto wider = WaterYearsPeriod(1995, 1996);
    // Together with the fixture's 1995 period, there are now two periods. Rows 4 to 7 select 1993
    // to 1996.
    Am().AddRejectedPeriod(wider);
    CDlgAMStationRecords& page = Page();
    Edit(page);
    SelectValueRows(page, 4, 7);
    ExpectQuestion(0);
    int key = Qt::Key_Delete;
    page.OnValuesKeyDown(key, {});
    for (int year : {1993, 1994, 1995, 1996})
    {
        const CStationValue* value = ValueOfYear(year);
        EXPECT_TRUE(value == nullptr || value->GetStatus() == CStationValue::kStatusRejected) << year;
    }
    for (int year : {1990, 1991, 1992, 1997, 1998, 1999})
    {
        ASSERT_NE(ValueOfYear(year), nullptr) << year;
        EXPECT_EQ(ValueOfYear(year)->GetStatus(), CStationValue::kStatusValid) << year;
        EXPECT_EQ(ValueOfYear(year)->GetValue(), kFlows[year - 1990]) << year;
    }
    // Both periods are gone after a single question, with no message box, and the years outside
    // the selection keep their kFlows values.
    EXPECT_EQ(Am().GetRejectedPeriodCount(), 0);
    EXPECT_EQ(m_ui.dialogs.size(), 1u);
    EXPECT_TRUE(m_ui.messageBoxes.empty());
}

// --- Typed cells

TEST_F(AmStationRecordsTest, DateEdits)
{
    CDlgAMStationRecords& page = Page();
    CSpreadGrid& grid = page.GetValuesGrid();
    Edit(page);

    // Into a water year that holds a value: refused with string 6.
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    // 15 December 1991 lies in water year 1991, which already holds a value. CommitUserText still
    // returns true, but the date stays, the cell is refilled, and one change hint is sent.
    EXPECT_TRUE(grid.CommitUserText(2, 1, "15 12 1991"));
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text, "The change has not been made.\nOnly one AM record in a given year is allowed.");
    EXPECT_EQ(ValueOfYear(1990)->GetDate(), CDate(1990, 12, 15, 9, 0, 0));
    EXPECT_EQ(Text(grid, 2, 1), "12151990");
    EXPECT_EQ(CountHints(kChanged), 1);

    // Within its water year the date moves, keeping the time of day.
    EXPECT_TRUE(grid.CommitUserText(2, 1, "2 2 1991"));
    EXPECT_EQ(ValueOfYear(1990)->GetDate(), CDate(1991, 2, 2, 9, 0, 0));

    // Into the spare row: a new value at noon with flow 0.
    EXPECT_TRUE(grid.CommitUserText(2, 11, "3 1 2001"));
    ASSERT_NE(ValueOfYear(2000), nullptr);
    EXPECT_EQ(ValueOfYear(2000)->GetDate(), CDate(2001, 1, 3, 12, 0, 0));
    EXPECT_EQ(ValueOfYear(2000)->GetValue(), 0.0f);

    // Into a rejected period: the adding form; Cancel changes nothing and
    // the refill shows the stored date.
    const std::string before = AmXml(*m_station);
    QuestionSeen seen;
    ExpectQuestion(-1, &seen);
    // Row 7 is 1996. 1 March 1996 lies in water year 1995, inside the fixture's period, so the
    // adding form opens with 1059 preselected.
    EXPECT_TRUE(grid.CommitUserText(2, 7, "1 3 1996"));
    EXPECT_TRUE(seen.adding);
    EXPECT_EQ(seen.options, QStringList({"1058", "1059", "1060"}));
    EXPECT_EQ(seen.checked, "1059");
    EXPECT_EQ(AmXml(*m_station), before);
    EXPECT_EQ(Text(grid, 2, 7), "12151996");
}

TEST_F(AmStationRecordsTest, FlowEdits)
{
    CDlgAMStationRecords& page = Page();
    CSpreadGrid& grid = page.GetValuesGrid();
    Edit(page);
    EXPECT_TRUE(grid.CommitUserText(3, 1, "123.25"));
    EXPECT_EQ(ValueOfYear(1990)->GetValue(), 123.25f);
    EXPECT_EQ(Text(grid, 3, 1), "123.250000");

    // Inside the rejected period: the first option selected; choice 2 keeps
    // the period and stores the flow.
    QuestionSeen seen;
    ExpectQuestion(2, &seen);
    // Row 6 is 1995. A flow edit preselects 1058, whereas a date edit into a period preselects
    // 1059.
    EXPECT_TRUE(grid.CommitUserText(3, 6, "250"));
    EXPECT_TRUE(seen.adding);
    EXPECT_EQ(seen.options, QStringList({"1058", "1059", "1060"}));
    EXPECT_EQ(seen.checked, "1058");
    EXPECT_EQ(Am().GetRejectedPeriodCount(), 1);
    EXPECT_EQ(ValueOfYear(1995)->GetValue(), 250.0f);

    // The spare row: a value at the start of the next water year.
    EXPECT_TRUE(grid.CommitUserText(3, 11, "77"));
    ASSERT_NE(ValueOfYear(2000), nullptr);
    EXPECT_EQ(ValueOfYear(2000)->GetDate(), WaterYearStart(2000));
    EXPECT_EQ(ValueOfYear(2000)->GetValue(), 77.0f);

    // No number: nothing changes but the record is marked and refilled.
    Am().SetModified(0);
    for (const auto& value : Am().GetValues())
        value->SetModified(0);
    m_hints.hints.clear();
    EXPECT_TRUE(grid.CommitUserText(3, 2, ""));
    EXPECT_EQ(ValueOfYear(1991)->GetValue(), kFlows[1]);
    EXPECT_TRUE(Am().IsModified());
    EXPECT_EQ(CountHints(kChanged), 1);
    EXPECT_EQ(Text(grid, 3, 2), "80.250000");
}

TEST_F(AmStationRecordsTest, RefusedFlowSaysWhatIsAllowedWhenTheCellIsLeft)
{
    // A flow cell left by a click on another cell with a text it refuses:
    // a beep, the old value back in the cell, and the rule said once.
    struct Case
    {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"abc", "\"abc\" is not accepted here. Enter a number from 0 to 9999.999. The cell keeps its value."},
        {"-5", "\"-5\" is not accepted here. Enter a number from 0 to 9999.999. The cell keeps its value."},
        {"10000", "\"10000\" is not accepted here. Enter a number from 0 to 9999.999. The cell keeps its value."},
    };
    CDlgAMStationRecords& page = Page();
    CSpreadGrid& grid = page.GetValuesGrid();
    Edit(page);
    // Makes the view the active window, so the grid takes focus and the typed keys reach it.
    QApplication::setActiveWindow(m_view.get());
    const std::string before = AmXml(*m_station);
    // Returns the visible in-place editor inside the viewport, or null once editing has ended.
    const auto editor = [&grid]() -> QLineEdit* {
        for (QLineEdit* line : grid.viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line;
        return nullptr;
    };
    for (const Case& c : cases)
    {
        m_ui.beeps = 0;
        m_ui.messageBoxes.clear();
        m_hints.hints.clear();
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        grid.SetActiveCell(3, 1);
        grid.setFocus();
        // The first character, typed to the grid, opens the editor; the rest are typed into the
        // editor itself.
        QTest::keyClicks(&grid, QString::fromLatin1(c.typed).left(1));
        ASSERT_NE(editor(), nullptr) << c.typed;
        QTest::keyClicks(editor(), QString::fromLatin1(c.typed).mid(1));
        // Item-model indexes are zero-based and offset by one from the sheet: sheet column 3, row
        // 1 is model (0, 2). Clicking the centre of model (2, 2) leaves the edited cell.
        const QModelIndex other = grid.GetItemModel().index(2, 2);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(other).center());
        QApplication::processEvents();
        // Deletes the closed editor now, so editor() no longer finds it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(editor(), nullptr) << c.typed;
        EXPECT_EQ(m_ui.beeps, 1) << c.typed;
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u) << c.typed;
        EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(), c.message);
        EXPECT_EQ(Text(grid, 3, 1), "120.500000") << c.typed;
        // The model shows the flow with three decimals ("120.500"), while the sheet text has six.
        EXPECT_EQ(grid.GetItemModel().index(0, 2).data().toString(), "120.500") << c.typed;
        EXPECT_EQ(AmXml(*m_station), before) << c.typed;
        EXPECT_EQ(CountHints(kChanged), 0) << c.typed;
    }

    // An accepted text is stored when the cell is left the same way.
    grid.SetActiveCell(3, 1);
    grid.setFocus();
    QTest::keyClicks(&grid, QStringLiteral("1"));
    ASSERT_NE(editor(), nullptr);
    // Typing "1" and then "50" enters 150, which is within the range and is stored when the cell
    // is left.
    QTest::keyClicks(editor(), QStringLiteral("50"));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid.visualRect(grid.GetItemModel().index(2, 2)).center());
    QApplication::processEvents();
    EXPECT_EQ(ValueOfYear(1990)->GetValue(), 150.0f);
}

TEST_F(AmStationRecordsTest, ChoiceZeroInAnEditKeepsTheEditedValue)
{
    // The period covers 1992 and 1993; the flow of 1993 is edited and the
    // answer removes the period with both values: the edited value comes
    // back with its new flow, and no other value takes the flow.
    auto period = WaterYearsPeriod(1992, 1993);
    Am().AddRejectedPeriod(period);
    CDlgAMStationRecords& page = Page();
    Edit(page);
    ExpectQuestion(0);
    // Row 4 is 1993. The remaining period is the fixture's 1995 period.
    EXPECT_TRUE(page.GetValuesGrid().CommitUserText(3, 4, "66"));
    EXPECT_EQ(Am().GetRejectedPeriodCount(), 1);  // 1995 stays
    ASSERT_NE(ValueOfYear(1993), nullptr);
    EXPECT_EQ(ValueOfYear(1993)->GetValue(), 66.0f);
    // The edited value keeps its date; only its flow changes.
    EXPECT_EQ(ValueOfYear(1993)->GetDate(), CDate(1993, 12, 15, 9, 0, 0));
    const CStationValue* removed = ValueOfYear(1992);
    EXPECT_TRUE(removed == nullptr || removed->GetStatus() == CStationValue::kStatusRejected);
    for (int year : {1990, 1991, 1994, 1995, 1996, 1997, 1998, 1999})
        EXPECT_EQ(ValueOfYear(year)->GetValue(), kFlows[year - 1990]) << year;
}

TEST_F(AmStationRecordsTest, RejectedGridEdits)
{
    CDlgAMStationRecords& page = Page();
    CSpreadGrid& grid = page.GetRejectedGrid();
    Edit(page);

    // End Year 1997 on the 1995 period: it ends just before 1 October 1998.
    EXPECT_TRUE(grid.CommitUserText(2, 1, "1997"));
    CStationGap period;
    ASSERT_TRUE(Am().GetRejectedPeriod(0, period));
    EXPECT_EQ(period.GetEnd(), CDate(1998, 10, 1, 8, 59, 59));
    EXPECT_EQ(Text(grid, 2, 1), "1997");
    for (int row : {6, 7, 8})
        EXPECT_TRUE(page.GetValuesGrid().GetSheet().IsBold(1, row)) << row;

    // A year typed into the spare row of a record without periods adds the
    // period of that water year.
    ASSERT_TRUE(Am().RemoveRejectedPeriod(0, CBaseRecord::kKeepValues));
    ShowStation(m_station);
    // Typing 1991 in the spare row adds a period from water year 1991's start to one second before
    // 1992's. The 1991 value, in row 2, turns bold.
    EXPECT_TRUE(grid.CommitUserText(1, 1, "1991"));
    ASSERT_EQ(Am().GetRejectedPeriodCount(), 1);
    ASSERT_TRUE(Am().GetRejectedPeriod(0, period));
    EXPECT_EQ(period.GetStart(), WaterYearStart(1991));
    EXPECT_EQ(period.GetEnd(), CDate(1992, 10, 1, 8, 59, 59));
    EXPECT_EQ(Text(grid, 1, 1), "1991");
    EXPECT_EQ(Text(grid, 2, 1), "1991");
    EXPECT_TRUE(page.GetValuesGrid().GetSheet().IsBold(3, 2));
}

TEST_F(AmStationRecordsTest, RemoveBlockAndIncreaseByOneYear)
{
    auto second = WaterYearsPeriod(1991, 1991);
    // The grid shows 1991 in row 1 and 1995 in row 2.
    Am().AddRejectedPeriod(second);  // rows: 1991, 1995
    CDlgAMStationRecords& page = Page();
    Edit(page);

    QStringList seen;
    m_ui.ExpectPopupMenu([&seen](QMenu& menu) {
        seen = MenuState(menu);
        return nullptr;
    });
    // Row 3 is the spare row: Remove block is greyed there, but Increase by one year is enabled.
    page.OnRejectedRightClick(CSpreadGrid::ClickCell, 1, 3, 5, 5);
    EXPECT_EQ(seen, QStringList({"Remove block-", "Increase by one year+"}));

    // Without a selected block only the right-clicked period is asked about.
    SelectRejectedRows(page, 1, 2);
    page.GetRejectedGrid().ClearSelection();
    m_ui.ExpectPopupMenu(QStringLiteral("Remove block"));
    ExpectQuestion(1);
    // Right-clicking row 2 (1995) and answering with choice 1 asks once and leaves only 1991.
    page.OnRejectedRightClick(CSpreadGrid::ClickCell, 1, 2, 5, 5);
    EXPECT_EQ(m_ui.dialogs.size(), 1u);
    ASSERT_EQ(Am().GetRejectedPeriodCount(), 1);
    EXPECT_EQ(Text(page.GetRejectedGrid(), 1, 1), "1991");

    // Increase by one year on the 1991 period.
    m_ui.ExpectPopupMenu(QStringLiteral("Increase by one year"));
    // Increase by one year moves the 1991 period's end year from 1991 to 1992.
    page.OnRejectedRightClick(CSpreadGrid::ClickCell, 1, 1, 5, 5);
    EXPECT_EQ(Am().GetRejectedPeriodCount(), 1);
    EXPECT_EQ(Text(page.GetRejectedGrid(), 1, 1), "1991");
    EXPECT_EQ(Text(page.GetRejectedGrid(), 2, 1), "1992");

    // The Delete key in the rejected grid is swallowed and asks per period.
    SelectRejectedRows(page, 1, 2);
    ExpectQuestion(-1);
    int key = Qt::Key_Delete;
    page.OnRejectedKeyDown(key, {});
    // The rejected grid sets the key to 0. Cancel on the question leaves the period in place.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Am().GetRejectedPeriodCount(), 1);
}

// --- Edit mode

TEST_F(AmStationRecordsTest, CancelPutsTheSnapshotBack)
{
    CDlgAMStationRecords& page = Page();
    const std::string before = AmXml(*m_station);
    ASSERT_FALSE(Am().IsModified());
    Edit(page);
    EXPECT_FALSE(page.GetValuesGrid().IsReadOnly());
    // The new flow is committed to 1990 so that Cancel has a change to undo.
    EXPECT_TRUE(page.GetValuesGrid().CommitUserText(3, 1, "999"));
    page.GetEditModePanel()->OnCancelEdit();
    EXPECT_EQ(AmXml(*m_station), before);
    EXPECT_FALSE(Am().IsModified());
    EXPECT_FALSE(page.IsEditing());
    EXPECT_TRUE(page.GetValuesGrid().IsReadOnly());
    EXPECT_TRUE(page.GetRejectedGrid().IsReadOnly());
    // After Cancel, the refilled read-only grid shows the original flow again.
    EXPECT_EQ(Text(page.GetValuesGrid(), 3, 1), "120.500000");
}

TEST_F(AmStationRecordsTest, SaveWithinProjectKeepsTheUnsavedChange)
{
    CDlgAMStationRecords& page = Page();
    // Saving without changes sends nothing.
    Edit(page);
    // Calling OnEdit while editing saves within the project; with nothing changed, no 0x200001
    // hint is sent.
    page.GetEditModePanel()->OnEdit();
    EXPECT_EQ(CountHints(0x200001), 0);

    Edit(page);
    EXPECT_TRUE(page.GetValuesGrid().CommitUserText(3, 1, "999"));
    page.GetEditModePanel()->OnEdit();  // "Save within project"
    EXPECT_EQ(CountHints(0x200001), 1);
    EXPECT_TRUE(m_station->IsModified());  // marked edited by the main window's state
    EXPECT_TRUE(m_station->HasUnsavedChanges());
    Edit(page);
    EXPECT_TRUE(page.GetValuesGrid().CommitUserText(3, 2, "555"));
    // Cancel returns to the state saved within the project, not to the state before the first
    // edit: 999 stays and 555 is undone.
    page.GetEditModePanel()->OnCancelEdit();
    EXPECT_EQ(ValueOfYear(1990)->GetValue(), 999.0f);
    EXPECT_EQ(ValueOfYear(1991)->GetValue(), kFlows[1]);
    EXPECT_TRUE(m_station->HasUnsavedChanges());

    // Showing the station again keeps the unsaved state.
    CStation* other = AddStation(site_page_test::MakeFixtureStation(27002));
    // Moving to another station and back must not clear the station's unsaved state.
    ShowStation(other);
    ShowStation(m_station);
    EXPECT_TRUE(m_station->HasUnsavedChanges());
}

TEST_F(AmStationRecordsTest, AnotherStationWhileEditing)
{
    CDlgAMStationRecords& page = Page();
    const std::string before = AmXml(*m_station);
    Edit(page);
    EXPECT_TRUE(page.GetValuesGrid().CommitUserText(3, 1, "999"));
    CStation* other = AddStation(site_page_test::MakeFixtureStation(27002));
    // Switching station while editing restores the first station's snapshot, leaves edit mode and
    // shows the other station.
    ShowStation(other);
    EXPECT_EQ(AmXml(*m_station), before);
    EXPECT_FALSE(page.GetEditModePanel()->IsEditing());
    EXPECT_FALSE(page.IsEditing());
    EXPECT_EQ(page.GetStation(), other);

    // A renumbered station: its snapshot is not restored; one box says so,
    // and the page and its panel go on editing.
    Edit(page);
    EXPECT_TRUE(page.GetValuesGrid().CommitUserText(3, 1, "888"));
    // Renumbering after the edit began means Cancel restores nothing: the 888 flow stays, one box
    // is shown, and editing continues.
    other->SetNumber(27003);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    page.GetEditModePanel()->OnCancelEdit();
    EXPECT_EQ(other->GetAnnualMaxima()->GetValues().GetHead()->GetValue(), 888.0f);
    EXPECT_TRUE(page.IsEditing());
    EXPECT_TRUE(page.GetEditModePanel()->IsEditing());
}

// --- The question and the key

TEST(DlgQOVRejectedTest, FormsAndChoices)
{
    // Installs the UI hooks for this test alone, since this test has no fixture.
    tarnel_test::CUiHooksTestScope ui;
    struct Case
    {
        int choice;  // -1: not set
        int adding;
        bool addingText;
        QStringList options;
        const char* checked;
    };
    // An unset choice defaults to 1. Adding form 1 shows all three options; form 0 is the deleting
    // form, with two options.
    const Case cases[] = {
        {-1, 1, true, {"1058", "1059", "1060"}, "1059"},
        {0, 1, true, {"1058", "1059", "1060"}, "1058"},
        {1, 0, false, {"1058", "1059"}, "1059"},
        {2, 1, true, {"1058", "1059", "1060"}, "1060"},
    };
    for (const Case& c : cases)
    {
        CDlgQOVRejected dialog;
        if (c.choice >= 0)
        {
            dialog.SetChoice(c.choice);
            dialog.SetAdding(c.adding);
        }
        // Choice 3 is out of range and leaves the choice unchanged, so GetChoice returns 1 or the
        // choice set above.
        dialog.SetChoice(3);  // ignored
        EXPECT_EQ(dialog.GetChoice(), c.choice < 0 ? 1 : c.choice);
        ui.ExpectDialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "QOV Rejected block");
            const QString text = d.findChild<QLabel*>("1061")->text();
            EXPECT_EQ(text, c.addingText ? "The data you have entered falls within an QOV rejected data gap. To add "
                                           "your new data you will have to choose whether to :-"
                                         : "Do you wish to delete all the data values that fall within this QOV "
                                           "rejected gap?");
            QStringList shown;
            for (const char* id : {"1058", "1059", "1060"})
            {
                auto* option = d.findChild<QRadioButton*>(id);
                if (option->isVisible())
                    shown << id;
                if (option->isChecked())
                {
                    EXPECT_STREQ(id, c.checked);
                }
            }
            EXPECT_EQ(shown, c.options);
            EXPECT_EQ(d.findChild<QRadioButton*>("1058")->text(), "Delete all data within the QOV rejected block");
            EXPECT_EQ(d.findChild<QRadioButton*>("1059")->text(),
                      "Accept the data within this QOV rejected block as valid.");
            EXPECT_EQ(d.findChild<QRadioButton*>("1060")->text(), "Add your data to the QOV rejected block.");
            tarnel_test::SaveScreenshot(d, QStringLiteral("qov-rejected-%1").arg(c.adding));
            d.findChild<QRadioButton*>("1058")->click();
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(dialog.Run(), int(QDialog::Accepted));
        // The handler clicked 1058, so the dialog reports choice 0.
        EXPECT_EQ(dialog.GetChoice(), 0);
    }
}

TEST_F(AmStationRecordsTest, KeyColours)
{
    CDlgAMStationRecords& page = Page();
    CDlgStationDetailsKey* key = page.GetKeyPanel();
    ASSERT_NE(key, nullptr);
    // Each pair gives a swatch's id and the GridColour index it shows by default.
    const std::pair<int, int> defaults[] = {{1429, 12}, {1430, 11}, {1269, 8}, {1431, 10}, {1432, 7}};
    QImage image = key->grab().toImage();
    for (const auto& [id, index] : defaults)
    {
        CKeySwatch* swatch = key->GetSwatch(id);
        ASSERT_NE(swatch, nullptr) << id;
        const QPoint centre = swatch->mapTo(key, swatch->rect().center());
        // Reads the pixel at the swatch's centre and masks off alpha with 0xFFFFFF before
        // comparing.
        EXPECT_EQ(image.pixel(centre) & 0xFFFFFF, GridColour(index)) << id;
    }
    EXPECT_EQ(key->findChild<QLabel*>("keyBold")->text(), "[BOLD]");
    EXPECT_TRUE(key->findChild<QLabel*>("keyBold")->font().bold());

    // A changed setting reaches a key made afterwards, not the open one.
    GetFrameState()->SetColourMax(9);
    CDlgStationDetailsKey later;
    later.resize(later.sizeHint());
    QImage laterImage = later.grab().toImage();
    CKeySwatch* swatch = later.GetSwatch(1429);
    EXPECT_EQ(laterImage.pixel(swatch->mapTo(&later, swatch->rect().center())) & 0xFFFFFF, GridColour(9));
    EXPECT_EQ(key->GetSwatch(1429)->GetColour(), GridColour(12));
}

TEST_F(AmStationRecordsTest, Screenshots)
{
    CDlgAMStationRecords& page = Page();
    Am().SetValueStatus(1, CStationValue::kStatusRejected);
    Am().SetValueStatus(3, CStationValue::kStatusIgnored);
    ShowStation(m_station);
    tarnel_test::SaveScreenshot(*m_view, QStringLiteral("am-page-view"));
    Edit(page);
    tarnel_test::SaveScreenshot(*m_view, QStringLiteral("am-page-edit"));
    // Shrinks the view to capture the page's layout at a small size.
    m_view->resize(560, 300);
    QApplication::processEvents();
    tarnel_test::SaveScreenshot(*m_view, QStringLiteral("am-page-small"));
    tarnel_test::SaveScreenshot(*page.GetKeyPanel(), QStringLiteral("station-key"));
}

}  // namespace

// --- Printing

TEST_F(AmStationRecordsTest, PrintsDatesRejectedPeriodsAndValues)
{
    auto station = std::make_unique<CStation>();
    CAnnualMaxima& am = *station->GetAnnualMaxima();
    site_page_test::AddAnnualMaximum(am, CDate(1990, 3, 3, 12, 0, 0), 10.0f);
    site_page_test::AddAnnualMaximum(am, CDate(1998, 12, 15, 12, 0, 0), 12.0f);
    for (int year : {1991, 1995})
    {
        auto period = WaterYearsPeriod(year, year);
        am.AddRejectedPeriod(period);
    }
    CDlgAMStationRecords& page = Page();
    ShowStation(AddStation(std::move(station)));

    CRecordingPrintSurface surface;  // 5000 x 7000, font 100, characters 50 wide
    page.SetupPage(surface);
    // Section 0 is the seven-line heading with no rows; section 1 holds the rejected periods;
    // section 2 holds the values.
    EXPECT_EQ(page.GetSectionHeadingLines(0), 7);
    EXPECT_EQ(page.GetSectionRowCount(0), 0);
    EXPECT_EQ(page.GetSectionRowCount(1), 3);  // the headers and two periods
    // The headers and one row per water year 1989-1998 (the years between the
    // two maxima are kept as missing values).
    EXPECT_EQ(page.GetSectionRowCount(2), 11);
    EXPECT_EQ(page.GetSectionRowCount(3), 0);

    CPrintLine line = page.GetPageRect();
    page.PrintSectionHeading(0, line);
    EXPECT_EQ(surface.Texts(),
              (std::vector<QString>{QStringLiteral("Annual Maxima"), QStringLiteral("Start month: October"),
                                    QStringLiteral("Gross period of record, Start: 1989 End: 30 September 1999")}));
    EXPECT_EQ(surface.lines.size(), 2u);  // the two rules
    // The heading's seven lines at font height 100 move the line from the page top at 250 down to
    // 950.
    EXPECT_EQ(line.top, 250 + 7 * 100);

    surface.ClearRecords();
    page.PrintSectionHeading(1, line);
    page.PrintSectionRows(1, 0, 3, line);
    EXPECT_EQ(surface.Texts(),
              (std::vector<QString>{QStringLiteral("Rejected periods of record"), QStringLiteral("Start Year"),
                                    QStringLiteral("End Year"), QStringLiteral("1991"), QStringLiteral("1991"),
                                    QStringLiteral("1995"), QStringLiteral("1995")}));
    // Widths "Start Year  " 12 x 50 + 2 and "End Year  " 10 x 50 + 2 from the left edge.
    EXPECT_EQ(surface.texts[1].rect.left, 250);
    // The worked widths: 852 = 250 + 12 × 50 + 2, and 1354 = 852 + 10 × 50 + 2.
    EXPECT_EQ(surface.texts[2].rect.left, 852);
    EXPECT_EQ(surface.texts[2].rect.right, 1354);

    // A split section prints only the rows it is given.
    surface.ClearRecords();
    // Row 1 of section 2 prints three texts: water year, date and flow.
    page.PrintSectionRows(2, 1, 1, line);
    ASSERT_EQ(surface.texts.size(), 3u);
    EXPECT_EQ(surface.texts[0].text, QStringLiteral("1989"));  // 3 March 1990 lies in water year 1989

    surface.ClearRecords();
    page.PrintSectionHeading(2, line);
    page.PrintSectionRows(2, 0, 11, line);
    // One heading text, then three texts for each of the 11 rows: 1 + 33 = 34.
    ASSERT_EQ(surface.texts.size(), 1u + 11u * 3u);
    EXPECT_EQ(surface.texts[0].text, QStringLiteral("Annual Maxima"));
    EXPECT_EQ(surface.texts[1].text, QStringLiteral("Water year"));
    // The third text from the end is the first column of the last row, water year 1998.
    EXPECT_EQ(surface.texts[surface.texts.size() - 3].text, QStringLiteral("1998"));

    EXPECT_EQ(page.GetPageCount(), 1);
    page.Clear();
    // Clear detaches the print surface, leaving the page without one.
    EXPECT_EQ(page.GetSurface(), nullptr);
}
