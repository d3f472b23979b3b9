// The form views' print helpers: page break, rule and label line with page
// break, and grids printed straight and transposed, split over pages.

#include "controls/FormViewPrinting.h"
#include "controls/FrmTarnelBase.h"
#include "controls/PageGridPrinting.h"
#include "controls/PrintHelper.h"
#include "controls/RecordingPrintSurface.h"
#include "controls/StationPageHeader.h"
#include "controls/TarnelView.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "series/Date.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Align = CPrintSurface::Align;

CRecordingPrintSurface MakeFormSurface(int extra = 0)
{
    return CRecordingPrintSurface(CRecordingPrintSurface::Metrics{5000, 7000, 100, extra, 50});
}

CPrintInfo MakeInfo(int page = 1)
{
    CPrintInfo info;
    info.currentPage = page;
    info.drawRect = {0, 0, 5000, 7000};
    return info;
}

// Rows 0-9: the header "Row" / "Value", then "r1".."r9" with "v1".."v9".
void FillTenRows(CGridSheetModel& grid)
{
    grid.SetColumnCount(1);
    grid.SetRowCount(9);
    grid.SetText(0, 0, "Row");
    grid.SetText(1, 0, "Value");
    for (int row = 1; row <= 9; ++row)
    {
        grid.SetText(0, row, "r" + std::to_string(row));
        grid.SetText(1, row, "v" + std::to_string(row));
    }
}

// The texts of column 0 drawn, in order.
std::vector<std::string> FirstColumn(const CRecordingPrintSurface& surface)
{
    std::vector<std::string> out;
    for (const auto& text : surface.texts)
        if (text.align == Align::Left)
            out.push_back(text.text.toStdString());
    return out;
}

CDateTime StationHeaderFixedNow()
{
    return CDateTime(2025, 12, 14, 10, 30, 0);
}

// Today is 14 December 2025; the project's current station 999200 "Station".
class StationPageHeaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousClock = SetLocalClock(StationHeaderFixedNow);
        m_station.SetNumber(999200);
        m_station.SetName("Station");
        m_document.SetCurrentStation(&m_station);
    }
    void TearDown() override { SetLocalClock(m_previousClock); }

    LocalClockFunction m_previousClock = nullptr;
    CStation m_station;
    CDocTarnelQOV m_document;
    CProjectDocumentScope m_scope{&m_document};
};

}  // namespace

TEST(FormViewPrintingTest, PageBreak)
{
    CRecordingPrintSurface surface = MakeFormSurface();
    const CPrintInfo info = MakeInfo();
    CPrintLine line{250, 6950, 4750, 7000};
    PrintPageBreak(surface, line, info, 100);
    EXPECT_EQ(surface.newPages, 0);  // on the bottom is still on the page
    EXPECT_EQ(line, (CPrintLine{250, 6950, 4750, 7000}));
    line.bottom = 7001;
    PrintPageBreak(surface, line, info, 100);
    EXPECT_EQ(surface.newPages, 1);
    EXPECT_EQ(line, (CPrintLine{250, 0, 4750, 100}));
}

TEST(FormViewPrintingTest, RuleAndLabelWithPageBreak)
{
    CRecordingPrintSurface surface = MakeFormSurface(10);
    const CPrintInfo info = MakeInfo();
    CPrintLine line{250, 6950, 4750, 7050};
    PrintRuleWithPageBreak(surface, info, line);
    EXPECT_EQ(surface.newPages, 1);
    ASSERT_EQ(surface.lines.size(), 1u);
    EXPECT_EQ(surface.lines[0].page, 1);  // the new page first
    EXPECT_EQ(surface.lines[0].y1, 100);
    EXPECT_EQ(surface.lines[0].y2, 100);
    EXPECT_EQ(line, (CPrintLine{250, 210, 4750, 310}));  // one empty line after the rule

    QWidget dialog;
    auto* label = new QLabel(QStringLiteral("Number"), &dialog);
    label->setObjectName(QStringLiteral("1156"));
    surface.ClearRecords();
    line = {250, 6800, 4750, 6900};
    PrintLabelValueWithPageBreak(&dialog, 1156, QStringLiteral("999200"), surface, line, 10, info);
    ASSERT_EQ(surface.texts.size(), 1u);
    EXPECT_EQ(surface.texts[0].text, QStringLiteral("Number:   999200"));
    EXPECT_EQ(surface.texts[0].align, Align::Left);
    EXPECT_EQ(surface.texts[0].rect, (CPrintLine{250, 6800, 4750, 6900}));
    EXPECT_EQ(surface.texts[0].page, 0);  // drawn before the break
    EXPECT_EQ(surface.newPages, 1);       // 6910-7010 is below the page
    EXPECT_EQ(line, (CPrintLine{250, 0, 4750, 100}));
}

TEST(FormViewPrintingTest, LabelValueCentred)
{
    QWidget dialog;
    auto* fitting = new QLabel(QStringLiteral("Fitting"), &dialog);
    fitting->setObjectName(QStringLiteral("1163"));
    auto* wide = new QLabel(QString(92, QLatin1Char('w')), &dialog);
    wide->setObjectName(QStringLiteral("1164"));
    // Line (250, 1000, 4750, 1100), 50 units a character; 100 in a text of
    // 18 characters is 900 wide, centred from 250 + (4500 - 900) / 2.
    struct Case
    {
        int itemId;
        const char* value;
        bool underline;
        const char* text;
        int ruleLeft;
        int ruleRight;
    };
    const Case cases[] = {
        {1163, "Z value", true, "Fitting:   Z value", 2050, 2950},
        // 92 + 4 + 4 = 100 characters, 5000 wide: the rule starts at 0.
        {1164, "wxyz", true, nullptr, 0, 5000},
        {1163, "Z value", false, "Fitting:   Z value", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.itemId);
        CRecordingPrintSurface surface = MakeFormSurface();
        CPrintLine line{250, 1000, 4750, 1100};
        PrintLabelValueCentred(&dialog, c.itemId, QString::fromLatin1(c.value), surface, line, 20, MakeInfo(), c.underline);
        ASSERT_EQ(surface.texts.size(), 1u);
        if (c.text)
            EXPECT_EQ(surface.texts[0].text, QString::fromLatin1(c.text));
        else
            EXPECT_EQ(surface.texts[0].text.size(), 100);
        EXPECT_EQ(surface.texts[0].align, Align::Centre);
        EXPECT_EQ(surface.texts[0].rect, (CPrintLine{250, 1000, 4750, 1100}));
        if (c.underline)
        {
            ASSERT_EQ(surface.lines.size(), 1u);
            EXPECT_EQ(surface.lines[0].x1, c.ruleLeft);
            EXPECT_EQ(surface.lines[0].x2, c.ruleRight);
            EXPECT_EQ(surface.lines[0].y1, 1100);
            EXPECT_EQ(surface.lines[0].y2, 1100);
        }
        else
            EXPECT_TRUE(surface.lines.empty());
        // Down by the height and the spacing, the height kept.
        EXPECT_EQ(line, (CPrintLine{250, 1120, 4750, 1220}));
        EXPECT_EQ(surface.newPages, 0);
    }

    // The page-break check runs: a line moved below the page starts a new one.
    CRecordingPrintSurface surface = MakeFormSurface();
    CPrintLine line{250, 6850, 4750, 6950};
    PrintLabelValueCentred(&dialog, 1163, QStringLiteral("Z value"), surface, line, 0, MakeInfo(), false);
    EXPECT_EQ(surface.newPages, 1);
    EXPECT_EQ(line, (CPrintLine{250, 0, 4750, 100}));
}

TEST(FormViewPrintingTest, GridRowsSplitOverPages)
{
    CGridSheetModel grid;
    FillTenRows(grid);
    CRecordingPrintSurface surface = MakeFormSurface();
    CFormPrintState state;
    state.pageBottom = 400;  // four rows of 100
    state.nextPageStarts.assign(1, 0);  // sized for a one-page count

    const std::vector<std::vector<std::string>> expected{
        {"Row", "r1", "r2", "r3"}, {"r4", "r5", "r6", "r7"}, {"r8", "r9"}};
    const std::vector<bool> continues{true, true, false};
    for (int page = 1; page <= 3; ++page)
    {
        surface.ClearRecords();
        state.pageStart = page == 1 ? 0 : state.nextPageStarts[static_cast<std::size_t>(page - 1)];
        int running = 0;
        int position = 0;
        CPrintLine line{250, 250, 4750, 350};
        const bool more = PrintGridRows(state, grid, 9, 1, MakeInfo(page), surface, running, position, line);
        const auto& rows = expected[static_cast<std::size_t>(page - 1)];
        EXPECT_EQ(more, continues[static_cast<std::size_t>(page - 1)]) << page;
        EXPECT_EQ(FirstColumn(surface), rows) << page;
        EXPECT_EQ(position, static_cast<int>(rows.size()) * 100) << page;
        // The running position counts the rows of earlier pages too.
        EXPECT_EQ(running, (page == 3 ? 10 : 4 * page) * 100) << page;
        if (more)
        {
            ASSERT_GT(state.nextPageStarts.size(), static_cast<std::size_t>(page));
            EXPECT_EQ(state.nextPageStarts[static_cast<std::size_t>(page)], running);
        }
    }
    EXPECT_EQ(state.nextPageStarts, (std::vector<int>{0, 400, 800}));
}

TEST(FormViewPrintingTest, GridRowsOnEarlierPagesOrWithoutRoom)
{
    CGridSheetModel grid;
    FillTenRows(grid);
    CRecordingPrintSurface surface = MakeFormSurface();
    CFormPrintState state;
    state.pageBottom = 400;

    // Wholly on earlier pages: nothing printed, the position moves past all 10 rows.
    state.pageStart = 2500;
    int running = 300;
    int position = 0;
    CPrintLine line{250, 250, 4750, 350};
    EXPECT_FALSE(PrintGridRows(state, grid, 9, 1, MakeInfo(3), surface, running, position, line));
    EXPECT_TRUE(surface.texts.empty());
    EXPECT_EQ(running, 300 + 10 * 100);
    EXPECT_EQ(position, 0);

    // The page position already below the page bottom: no room, nothing moves.
    state.pageStart = 0;
    running = 0;
    position = 600;
    EXPECT_TRUE(PrintGridRows(state, grid, 9, 1, MakeInfo(2), surface, running, position, line));
    EXPECT_TRUE(surface.texts.empty());
    EXPECT_EQ(running, 0);
    EXPECT_EQ(position, 600);
    EXPECT_EQ(line, (CPrintLine{250, 250, 4750, 350}));
    // The table grows to hold the entry.
    EXPECT_EQ(state.nextPageStarts, (std::vector<int>{0, 0, 0}));
}

TEST(FormViewPrintingTest, GridPageColumnWidthsAndAlignment)
{
    CGridSheetModel grid(2, 6);
    grid.SetText(0, 0, "Year");
    grid.SetText(1, 0, "A much longer header");  // 20 characters
    grid.SetText(2, 0, "Q");
    for (int row = 1; row <= 6; ++row)
    {
        grid.SetText(0, row, std::to_string(1990 + row));
        grid.SetText(1, row, "12.5");
        grid.SetText(2, row, row == 6 ? "123456" : "1");
    }
    CRecordingPrintSurface surface = MakeFormSurface(10);
    CPrintLine line{250, 250, 4750, 360};
    PrintGridPage(grid, 5, 6, 2, line, surface);

    // Widths with two blanks: "Year" 6 x 50, the header 22 x 50, "123456" 8 x 50.
    ASSERT_EQ(surface.texts.size(), 6u);
    EXPECT_EQ(surface.texts[0].text, QStringLiteral("1995"));
    EXPECT_EQ(surface.texts[0].align, Align::Left);
    EXPECT_EQ(surface.texts[0].rect, (CPrintLine{250, 250, 550, 360}));
    EXPECT_EQ(surface.texts[1].align, Align::Centre);
    EXPECT_EQ(surface.texts[1].rect, (CPrintLine{550, 250, 1650, 360}));
    EXPECT_EQ(surface.texts[2].rect, (CPrintLine{1650, 250, 2050, 360}));
    EXPECT_EQ(surface.texts[3].rect, (CPrintLine{250, 370, 550, 480}));
    EXPECT_EQ(surface.texts[5].text, QStringLiteral("123456"));
    EXPECT_EQ(line, (CPrintLine{250, 490, 4750, 600}));

    // Measured up to the last row given: row 5 alone keeps column 2 at "Q  ".
    surface.ClearRecords();
    PrintGridPage(grid, 5, 5, 2, line, surface);
    EXPECT_EQ(surface.texts[2].rect.right - surface.texts[2].rect.left, 150);

    // A column hidden on screen is left out: column 2 follows column 0.
    grid.SetColumnHidden(1, true);
    surface.ClearRecords();
    PrintGridPage(grid, 5, 5, 2, line, surface);
    ASSERT_EQ(surface.texts.size(), 2u);
    EXPECT_EQ(surface.texts[0].text, QStringLiteral("1995"));
    EXPECT_EQ(surface.texts[1].text, QStringLiteral("1"));
    EXPECT_EQ(surface.texts[1].rect.left, 550);
}

TEST(FormViewPrintingTest, GridPageTransposed)
{
    // Columns 1-3 are fittings, rows 1-2 their values.
    CGridSheetModel grid(3, 2);
    grid.SetText(0, 0, "Fitting");
    const std::vector<std::string> names{"GEV", "GL", "Pearson III"};
    for (int column = 1; column <= 3; ++column)
    {
        grid.SetText(column, 0, names[static_cast<std::size_t>(column - 1)]);
        grid.SetText(column, 1, "1.5");
        grid.SetText(column, 2, "2");
    }
    grid.SetText(0, 1, "Location");
    grid.SetText(0, 2, "Scale");
    CRecordingPrintSurface surface = MakeFormSurface();
    CPrintLine line{250, 250, 4750, 350};
    PrintGridPageTransposed(grid, 1, 3, 2, line, surface);

    // One line per grid column, the grid rows side by side; widths per grid
    // row: "Pearson III  " 13 x 50, "Location  " 10 x 50, "Scale  " 7 x 50.
    ASSERT_EQ(surface.texts.size(), 9u);
    EXPECT_EQ(surface.texts[0].text, QStringLiteral("GEV"));
    EXPECT_EQ(surface.texts[0].align, Align::Left);
    EXPECT_EQ(surface.texts[0].rect, (CPrintLine{250, 250, 900, 350}));
    EXPECT_EQ(surface.texts[1].align, Align::Centre);
    EXPECT_EQ(surface.texts[1].rect, (CPrintLine{900, 250, 1400, 350}));
    EXPECT_EQ(surface.texts[2].rect, (CPrintLine{1400, 250, 1750, 350}));
    EXPECT_EQ(surface.texts[6].text, QStringLiteral("Pearson III"));
    EXPECT_EQ(surface.texts[6].rect.top, 450);
    EXPECT_EQ(line, (CPrintLine{250, 550, 4750, 650}));
}

TEST(FormViewPrintingTest, GridLinesAreCutAtTheRightEdge)
{
    // Six return periods of one fitting side by side on a line from 250 to
    // 1300: "Fitting  " 9 x 50 = 450 wide, then 5 x 50 = 250 per value.
    CGridSheetModel grid(1, 6);
    grid.SetText(0, 0, "Fitting");
    grid.SetText(1, 0, "GEV");
    for (int row = 1; row <= 6; ++row)
    {
        grid.SetText(0, row, "T" + std::to_string(row));
        grid.SetText(1, row, "1.5");
    }
    CRecordingPrintSurface surface = MakeFormSurface();
    CPrintLine line{250, 250, 1300, 350};
    PrintGridPageTransposed(grid, 1, 1, 6, line, surface);

    // "GEV" 250-700 and two values 700-950 and 950-1200 fit; the third value's
    // cell 1200-1450 does not: its text, centred in the whole cell, begins at
    // 1250 and is cut at 1300. Nothing further is drawn.
    ASSERT_EQ(surface.texts.size(), 4u);
    EXPECT_EQ(surface.texts[2].rect, (CPrintLine{950, 250, 1200, 350}));
    EXPECT_EQ(surface.texts[3].text, QStringLiteral("1.5"));
    EXPECT_EQ(surface.texts[3].align, Align::Left);
    EXPECT_EQ(surface.texts[3].rect, (CPrintLine{1250, 250, 1300, 350}));
    for (const auto& text : surface.texts)
        EXPECT_LE(text.rect.right, 1300) << text.text.toStdString();
}

TEST(FormViewPrintingTest, GridRowsTransposedSplitOverPages)
{
    // Column 0 the return periods, columns 1-3 the fittings: 4 print lines.
    CGridSheetModel grid(3, 2);
    const std::vector<std::string> labels{"", "GEV", "GL", "P3"};
    for (int column = 0; column <= 3; ++column)
    {
        grid.SetText(column, 0, labels[static_cast<std::size_t>(column)]);
        grid.SetText(column, 1, column == 0 ? "2" : "1." + std::to_string(column));
        grid.SetText(column, 2, column == 0 ? "100" : "3." + std::to_string(column));
    }
    CRecordingPrintSurface surface = MakeFormSurface();
    CFormPrintState state;
    state.pageBottom = 250;  // two lines of 100 after 50 used

    // The grid starts 300 into the print-out; each page starts with 50 used.
    // Line 0 (the return periods) has an empty first field.
    const std::vector<std::vector<std::string>> expected{{"", "GEV"}, {"GL", "P3"}};
    for (int page = 1; page <= 2; ++page)
    {
        surface.ClearRecords();
        state.pageStart = page == 1 ? 0 : state.nextPageStarts[1];
        int running = 300;
        int position = 50;
        CPrintLine line{250, 300, 4750, 400};
        const bool more =
            PrintGridRowsTransposed(state, grid, 2, 3, MakeInfo(page), surface, running, position, line);
        EXPECT_EQ(more, page == 1) << page;
        EXPECT_EQ(FirstColumn(surface), expected[static_cast<std::size_t>(page - 1)]) << page;
        EXPECT_EQ(position, 250) << page;
        EXPECT_EQ(running, 300 + 2 * page * 100) << page;
        EXPECT_EQ(line.top, 500) << page;
    }
    EXPECT_EQ(state.nextPageStarts[1], 500);

    // Wholly on earlier pages: the position moves past the 4 lines, header
    // line included, as printing them would have moved it.
    surface.ClearRecords();
    state.pageStart = 900;
    int running = 300;
    int position = 0;
    CPrintLine line{250, 250, 4750, 350};
    EXPECT_FALSE(PrintGridRowsTransposed(state, grid, 2, 3, MakeInfo(3), surface, running, position, line));
    EXPECT_TRUE(surface.texts.empty());
    EXPECT_EQ(running, 700);
    EXPECT_EQ(position, 0);
}

TEST(StationPageHeaderHeight, EightLinesAndThreeSpacings)
{
    EXPECT_EQ(CalcPrintHeaderHeight(100, 0), 800);
    EXPECT_EQ(CalcPrintHeaderHeight(110, 10), 910);
    EXPECT_EQ(CalcPrintHeaderHeight(0, 0), 0);
}

TEST_F(StationPageHeaderTest, PrintsTheBlockTitleAndRuleAtHandComputedPositions)
{
    // Positions worked out by hand from a first line at 250: h = font 100 +
    // extra; the block 4h, the title after one spacing, then the rule line
    // after another, the rule at its bottom and one empty line after it.
    struct Case
    {
        int extra;
        std::vector<int> textTops;  // the four block lines, then the title
        int titleBottom;
        int ruleY;
        CPrintLine after;
    };
    const std::vector<Case> cases{
        {0, {250, 350, 450, 550, 650}, 750, 850, {250, 950, 4750, 1050}},
        {10, {250, 360, 470, 580, 700}, 810, 930, {250, 1050, 4750, 1160}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.extra);
        CRecordingPrintSurface surface = MakeFormSurface(c.extra);
        CPrintLine line{250, 250, 4750, 350};
        PrintStationPageHeader(surface, MakeInfo(), line, &m_document, QStringLiteral("Annual Maxima"));

        EXPECT_EQ(surface.Texts(),
                  (std::vector<QString>{QStringLiteral("TARNEL 5 - NRFA Peak Flow Data"),
                                        QStringLiteral("Printed : 14 December 2025"),
                                        QStringLiteral("Station : 999200 (Station)"), QString(),
                                        QStringLiteral("Annual Maxima")}));
        ASSERT_EQ(surface.texts.size(), c.textTops.size());
        for (std::size_t i = 0; i < surface.texts.size(); ++i)
        {
            EXPECT_EQ(surface.texts[i].align, Align::Centre);
            EXPECT_EQ(surface.texts[i].rect.top, c.textTops[i]);
            EXPECT_EQ(surface.texts[i].rect.left, 250);
            EXPECT_EQ(surface.texts[i].rect.right, 4750);
        }
        EXPECT_EQ(surface.texts[4].rect.bottom, c.titleBottom);
        ASSERT_EQ(surface.lines.size(), 1u);
        EXPECT_EQ(surface.lines[0].y1, c.ruleY);
        EXPECT_EQ(surface.lines[0].y2, c.ruleY);
        EXPECT_EQ(surface.lines[0].x1, 250);
        EXPECT_EQ(surface.lines[0].x2, 4750);
        EXPECT_EQ(line, c.after);
        // The next free line ends where the reserved height ends.
        EXPECT_EQ(line.bottom, 250 + CalcPrintHeaderHeight(100 + c.extra, c.extra));
        EXPECT_EQ(surface.newPages, 0);
    }
}

TEST_F(StationPageHeaderTest, LineAfterTheRuleBelowThePageStartsANewPage)
{
    // Page bottom 1000: the rule at 850 fits, the empty line after it
    // (950-1050) does not, so the next free line is the new page's first.
    CRecordingPrintSurface surface = MakeFormSurface();
    CPrintInfo info = MakeInfo();
    info.drawRect = {250, 250, 4750, 1000};
    CPrintLine line{250, 250, 4750, 350};
    PrintStationPageHeader(surface, info, line, &m_document, QStringLiteral("Annual Maxima"));
    ASSERT_EQ(surface.lines.size(), 1u);
    EXPECT_EQ(surface.lines[0].page, 0);
    EXPECT_EQ(surface.newPages, 1);
    EXPECT_EQ(line, (CPrintLine{250, 250, 4750, 350}));
}

TEST_F(StationPageHeaderTest, ViewPrintsItsFrameTitleAndUnsignedNumber)
{
    m_station.SetNumber(3826002220u);
    m_station.SetName("Wye at Redbrook");
    auto frame = std::make_unique<CFrmTarnelBase>();
    frame->setWindowTitle(QStringLiteral("Statistics - Fittings"));
    auto* view = new CTarnelView;
    frame->setWidget(view);
    ASSERT_EQ(view->GetDocument(), &m_document);

    CRecordingPrintSurface surface = MakeFormSurface();
    CPrintLine line{250, 250, 4750, 350};
    PrintStationPageHeader(*view, surface, MakeInfo(), line);
    ASSERT_EQ(surface.texts.size(), 5u);
    EXPECT_EQ(surface.texts[2].text, QStringLiteral("Station : 3826002220 (Wye at Redbrook)"));
    EXPECT_EQ(surface.texts[4].text, QStringLiteral("Statistics - Fittings"));
    EXPECT_EQ(line, (CPrintLine{250, 950, 4750, 1050}));

    // A view outside any frame prints an empty title line and keeps the layout.
    CTarnelView loose;
    surface.ClearRecords();
    line = {250, 250, 4750, 350};
    PrintStationPageHeader(loose, surface, MakeInfo(), line);
    ASSERT_EQ(surface.texts.size(), 5u);
    EXPECT_EQ(surface.texts[4].text, QString());
    EXPECT_EQ(line, (CPrintLine{250, 950, 4750, 1050}));
}

TEST(PageGridPrinting, ColumnWidthsRowsAndTheCutAtTheRightEdge)
{
    // A rejected-periods grid: data columns 1-2, the headers and two periods.
    CGridSheetModel grid(2, 2);
    grid.SetText(1, 0, "Start Year");
    grid.SetText(2, 0, "End Year");
    grid.SetText(1, 1, "1960");
    grid.SetText(2, 1, "1962");
    grid.SetText(1, 2, "1975");
    grid.SetText(2, 2, "1976");

    CPrintHelper helper;
    EXPECT_TRUE(CalcPrintColumnWidths(helper, grid, 1).empty());  // no surface yet
    CRecordingPrintSurface surface = MakeFormSurface();
    helper.SetupPage(surface);
    // "Start Year  " 12 x 50 + 2; "End Year  " 10 x 50 + 2.
    const std::vector<int> widths = CalcPrintColumnWidths(helper, grid, 1);
    ASSERT_EQ(widths, (std::vector<int>{602, 502}));

    // All three rows, each cell centred in its column from the left edge.
    CPrintLine line{250, 250, 4750, 350};
    PrintPageGridRows(helper, grid, 1, widths, 0, 3, line);
    EXPECT_EQ(surface.Texts(), (std::vector<QString>{QStringLiteral("Start Year"), QStringLiteral("End Year"),
                                                     QStringLiteral("1960"), QStringLiteral("1962"),
                                                     QStringLiteral("1975"), QStringLiteral("1976")}));
    EXPECT_EQ(surface.texts[0].rect, (CPrintLine{250, 250, 852, 350}));
    EXPECT_EQ(surface.texts[1].rect, (CPrintLine{852, 250, 1354, 350}));
    EXPECT_EQ(surface.texts[5].rect, (CPrintLine{852, 450, 1354, 550}));
    for (const auto& text : surface.texts)
        EXPECT_EQ(text.align, Align::Centre);
    EXPECT_EQ(line.top, 550);

    // Only the rows asked for, and none beyond the grid's last.
    struct Case
    {
        int firstRow;
        int count;
        std::vector<QString> texts;
    };
    const std::vector<Case> cases{
        {1, 1, {QStringLiteral("1960"), QStringLiteral("1962")}},
        {2, 5, {QStringLiteral("1975"), QStringLiteral("1976")}},
        {3, 2, {}},
        {0, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.firstRow);
        surface.ClearRecords();
        line = {250, 250, 4750, 350};
        PrintPageGridRows(helper, grid, 1, widths, c.firstRow, c.count, line);
        EXPECT_EQ(surface.Texts(), c.texts);
        if (!c.texts.empty())
            EXPECT_EQ(surface.texts[0].rect.top, 250);
    }

    // A page narrower than the grid: the second column's text starts where
    // centring in the whole cell puts it (852 + (502 - 400) / 2) and is cut
    // at the right edge.
    surface.ClearRecords();
    line = {250, 250, 1000, 350};
    PrintPageGridRows(helper, grid, 1, widths, 0, 1, line);
    ASSERT_EQ(surface.texts.size(), 2u);
    EXPECT_EQ(surface.texts[1].rect, (CPrintLine{903, 250, 1000, 350}));
    EXPECT_EQ(surface.texts[1].align, Align::Left);
}
