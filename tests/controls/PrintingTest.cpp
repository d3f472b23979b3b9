// The printing mix-in: the print helper's metrics and line primitives, the
// section pagination and page printing, the tab-page header, the page
// collector, printing through the view's print loop into PDF files, the
// default printer and the "Print Station Details" dialog.

#include "controls/DefaultPrinter.h"
#include "controls/DlgPrintStationDetails.h"
#include "controls/FrmTarnelBase.h"
#include "controls/PrintingView.h"
#include "controls/RecordingPrintSurface.h"
#include "controls/TNPrintingDialog.h"
#include "controls/TabDialog.h"
#include "controls/TarnelView.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "project/TestFolders.h"
#include "qtsupport/PdfTextReader.h"
#include "qtsupport/UiHooksTestScope.h"
#include "series/Date.h"
#include "stations/StringTable.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace
{

using tarnel_test::CUiHooksTestScope;
using Metrics = CRecordingPrintSurface::Metrics;

// The surface of most tests: 5000 x 7000 units, font height 100.
CRecordingPrintSurface MakeSurface(int extra = 0, int height = 7000)
{
    // The fields are width 5000, the given height, font height 100, extra line spacing and 50
    // units a character; with the 250-unit margins seen below, the default height leaves a 4500 x
    // 6500 page rectangle of 65 lines.
    return CRecordingPrintSurface(Metrics{5000, height, 100, extra, 50});
}

// A part with set section sizes that logs its slot calls with the line's top.
class CFakePart : public CTNPrintingDialog
{
public:
    // Lines the page header takes; the base pagination reads them through GetPageHeaderLines.
    int headerLines = 0;
    std::array<int, kSectionCount> headingLines{};
    // A count of -1 marks a section as absent, so its heading is skipped too (see the "absent
    // section skipped" case); 0 is a present section with no rows.
    std::array<int, kSectionCount> rowCounts{};
    // calls and tops are filled in step, one entry each per slot call, so tops[i] is the line's
    // top when calls[i] ran.
    std::vector<std::string> calls;
    std::vector<int> tops;
    std::string name;
    int fixedPages = 0;  // when set, rows for that many pages on any surface

    CFakePart() { rowCounts.fill(-1); }

    // After the base set-up measures the lines a page holds, fixedPages sizes section 0 so its
    // rows fill exactly that many pages: the first page loses the header lines and each later page
    // takes a full page. With 60 lines, a 1-line header and 3 pages, that is 59 + 2 x 60 = 179
    // rows.
    int SetupPage(CPrintSurface& surface) override
    {
        const int lines = CTNPrintingDialog::SetupPage(surface);
        if (fixedPages > 0)
            rowCounts[0] = lines - headerLines + (fixedPages - 1) * lines;
        return lines;
    }

    // The printed "<name> header" text is what the PDF tests look for on each part's first page.
    void PrintPageHeader(CPrintLine& line) override
    {
        Log("header", line);
        PrintText(QString::fromStdString(name + " header"), line);
    }
    int GetPageHeaderLines() const override { return headerLines; }
    int GetSectionHeadingLines(int section) const override { return headingLines[section]; }
    int GetSectionRowCount(int section) const override { return rowCounts[section]; }
    // Moves down one line whatever headingLines says, so in the logged tops each call sits 100
    // units below the last.
    void PrintSectionHeading(int section, CPrintLine& line) override
    {
        Log("heading " + std::to_string(section), line);
        NextLine(line);
    }
    // One text line naming the first row stands for the whole run of rows.
    void PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line) override
    {
        Log("rows " + std::to_string(section) + " " + std::to_string(firstRow) + " " + std::to_string(rowCount), line);
        PrintText(QString::fromStdString(name + " rows " + std::to_string(firstRow)), line);
    }

private:
    // Records before the slot moves the line, so the logged top is where the call began.
    void Log(std::string call, const CPrintLine& line)
    {
        calls.push_back(std::move(call));
        tops.push_back(line.top);
    }
};

// The example part: header 7, section 0 with 7 heading lines and no rows,
// section 1 with 4 heading lines and 100 rows.
void MakeExample(CFakePart& part)
{
    part.headerLines = 7;
    part.headingLines[0] = 7;
    part.rowCounts[0] = 0;
    part.headingLines[1] = 4;
    part.rowCounts[1] = 100;
}

// A part of a fixed number of pages on any surface.
void MakePages(CFakePart& part, int pages, const std::string& name)
{
    part.name = name;
    part.headerLines = 1;
    part.rowCounts[0] = 0;
    part.fixedPages = pages;
}

// The fixed time that the header's printed date comes from in the tests that install it.
CDateTime FixedNow()
{
    return CDateTime(2025, 12, 14, 10, 30, 0);
}

// SetLocalClock hands back the clock it replaces; the scope keeps that clock and puts it back on
// destruction.
class CClockScope
{
public:
    CClockScope() : m_previous(SetLocalClock(FixedNow)) {}
    ~CClockScope() { SetLocalClock(m_previous); }

private:
    LocalClockFunction m_previous;
};

// The fallback printer on a smaller page, for the check that the default metrics follow the
// printer's page size.
std::unique_ptr<QPrinter> MakeA5Printer()
{
    auto printer = MakeFallbackPrinter();
    printer->setPageSize(QPageSize(QPageSize::A5));
    return printer;
}

// Same pattern as the clock scope, for the source of the default printer.
class CDefaultPrinterScope
{
public:
    explicit CDefaultPrinterScope(DefaultPrinterSource source) : m_previous(SetDefaultPrinterSource(source)) {}
    ~CDefaultPrinterScope() { SetDefaultPrinterSource(m_previous); }

private:
    DefaultPrinterSource m_previous;
};

// A view printing its collector's parts.
class CCollectingView : public CTarnelView
{
public:
    CPrintingView collector{*this};

protected:
    bool OnPreparePrinting(CPrintInfo& info) override { return collector.PreparePrinting(info); }
    void OnBeginPrinting(CPrintSurface& surface, CPrintInfo& info) override { collector.BeginPrinting(surface, info); }
    void OnPrint(CPrintSurface& surface, CPrintInfo& info) override { collector.PrintPage(surface, info); }
    void OnEndPrinting(CPrintSurface& surface, CPrintInfo& info) override { collector.EndPrinting(surface, info); }
};

}  // namespace

// --- Set-up and primitives

TEST(PrintHelperTest, SetupMeasuresThePage)
{
    CRecordingPrintSurface surface = MakeSurface();
    CPrintHelper helper;
    // (6750 - 250) / 100 = 65 lines.
    EXPECT_EQ(helper.SetupPage(surface), 65);
    EXPECT_EQ(helper.GetPageRect(), (CPrintLine{250, 250, 4750, 6750}));
    EXPECT_EQ(helper.GetLineHeight(), 100);
    CPrintLine line{250, 250, 4750, 350};
    helper.NextLine(line);
    // Without extra spacing, a line moves down by exactly its height of 100.
    EXPECT_EQ(line, (CPrintLine{250, 350, 4750, 450}));  // no gap

    CRecordingPrintSurface spaced = MakeSurface(10);
    // The line height is the font's 100 plus the extra 10, and each step also skips the 10 of
    // spacing: 6500 / 120 = 54.17, rounded down.
    EXPECT_EQ(helper.SetupPage(spaced), 54);  // 6500 / (110 + 10)
    EXPECT_EQ(helper.GetLineHeight(), 110);
    EXPECT_EQ(helper.GetLineSpacing(), 10);
    line = {250, 250, 4750, 360};
    helper.NextLine(line);
    // The new top is 250 + 110 + 10 = 370, and the bottom is 370 + 110.
    EXPECT_EQ(line, (CPrintLine{250, 370, 4750, 480}));
    helper.Clear();
    // Clear drops the surface the helper was set up on.
    EXPECT_EQ(helper.GetSurface(), nullptr);
}

TEST(PrintSurfaceTest, WrapLinesGivesEachPrintedLine)
{
    // The default wrapping (the recording surface's: 50 units a character).
    const struct
    {
        const char* text;
        int width;
        std::vector<QString> lines;
    } cases[] = {
        {"", 1000, {}},
        {"a b", 150, {QStringLiteral("a b")}},
        {"aa bb", 150, {QStringLiteral("aa"), QStringLiteral("bb")}},
        {"one  two three", 400, {QStringLiteral("one two"), QStringLiteral("three")}},
        // Windows line ends; an empty line kept, a closing line break adds none.
        {"one\r\n\r\ntwo\n", 1000, {QStringLiteral("one"), QString(), QStringLiteral("two")}},
        // A word wider than the width takes a line of its own.
        {"x toolongword y", 200, {QStringLiteral("x"), QStringLiteral("toolongword"), QStringLiteral("y")}},
    };
    // At 50 units a character, width 150 holds 3 characters and 400 holds 8; "one  two three"
    // loses its double space, so "one two" fits at 7.
    const CRecordingPrintSurface recording = MakeSurface();
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(recording.WrapLines(QString::fromLatin1(test.text), test.width), test.lines);
    }

    // The text engine's wrapping on the 600-dpi printer: every line within
    // the width, no word lost or split, a word too long for a line broken
    // inside it, and the painter's form the same as the measuring one.
    const auto printer = MakeFallbackPrinter();
    // Wraps by the printer's own font metrics rather than the fixed 50 units a character.
    const CMeasuringPrintSurface measuring(*printer);
    const QFontMetrics metrics(GetPrintFont(), printer.get());
    QStringList words;
    for (int i = 0; i < 120; ++i)
        words << QStringLiteral("word%1").arg(i * 37 % 1000);
    const QString text = words.join(QLatin1Char(' '));
    const int width = 1500;
    const std::vector<QString> lines = measuring.WrapLines(text, width);
    // More than five lines shows that wrapping actually happened.
    ASSERT_GT(lines.size(), 5u);
    QStringList joined;
    for (const QString& line : lines)
    {
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        joined << line;
    }
    // Joining the lines with single spaces gives back the text, so only the spaces at the breaks
    // were dropped and no word was lost or split.
    EXPECT_EQ(joined.join(QLatin1Char(' ')), text);

    // There is no space to break at, so WrapLines must cut inside the word; the pieces joined with
    // nothing must give the word back.
    const QString longWord(300, QLatin1Char('m'));
    const std::vector<QString> pieces = measuring.WrapLines(longWord, width);
    ASSERT_GT(pieces.size(), 1u);
    QString rejoined;
    for (const QString& piece : pieces)
    {
        EXPECT_LE(metrics.horizontalAdvance(piece), width);
        rejoined += piece;
    }
    EXPECT_EQ(rejoined, longWord);

    // A painter can only begin on the printer once the printer has a file to write, so the PDF
    // goes into a temporary folder.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    printer->setOutputFileName(folder.filePath(QStringLiteral("wrap.pdf")));
    QPainter painter;
    ASSERT_TRUE(painter.begin(printer.get()));
    const CPainterPrintSurface painted(painter);
    // The painter-based surface must break the text at the same places as the measuring one.
    EXPECT_EQ(painted.WrapLines(text, width), lines);
    painter.end();
}

TEST(PrintHelperTest, LinePrimitives)
{
    // With extra spacing of 10, lines are 110 high and each step moves down 120.
    CRecordingPrintSurface surface = MakeSurface(10);
    CPrintHelper helper;
    helper.SetupPage(surface);
    using Align = CPrintSurface::Align;

    CPrintLine line{250, 250, 4750, 360};
    // The rule is drawn along the line's bottom, at 360 from 250 to 4750, and then the line moves
    // down one step.
    helper.PrintRule(line);
    ASSERT_EQ(surface.lines.size(), 1u);
    EXPECT_EQ(surface.lines[0].x1, 250);
    EXPECT_EQ(surface.lines[0].y1, 360);
    EXPECT_EQ(surface.lines[0].x2, 4750);
    EXPECT_EQ(surface.lines[0].y2, 360);
    EXPECT_EQ(line, (CPrintLine{250, 370, 4750, 480}));

    // With underline on, the text takes the whole line rectangle, left-aligned, and an underline
    // as long as the text (3 characters x 50 = 150 units) runs along the bottom at 480.
    helper.PrintText(QStringLiteral("Abc"), line, true);
    ASSERT_EQ(surface.texts.size(), 1u);
    EXPECT_EQ(surface.texts[0].rect, (CPrintLine{250, 370, 4750, 480}));
    EXPECT_EQ(surface.texts[0].align, Align::Left);
    ASSERT_EQ(surface.lines.size(), 2u);  // underline of 3 x 50 units at the bottom
    EXPECT_EQ(surface.lines[1].x1, 250);
    EXPECT_EQ(surface.lines[1].x2, 400);
    EXPECT_EQ(surface.lines[1].y1, 480);
    EXPECT_EQ(line.top, 490);

    helper.PrintCentred(QStringLiteral("Mid"), line);
    EXPECT_EQ(surface.texts[1].align, Align::Centre);
    EXPECT_EQ(surface.texts[1].rect, (CPrintLine{250, 490, 4750, 600}));

    surface.ClearRecords();
    line = helper.GetPageRect();
    // String 20001 splits into four centred lines, the last one empty, each taking a 120-unit
    // step.
    helper.PrintCentredLines(QString::fromStdString(LoadStringTableText(20001)), line);
    ASSERT_EQ(surface.Texts().size(), 4u);
    EXPECT_EQ(surface.Texts()[0], QStringLiteral("TARNEL 5 - NRFA Peak Flow Data"));
    EXPECT_EQ(surface.Texts()[3], QString());
    EXPECT_EQ(line.top, 250 + 4 * 120);

    // 20 words of 9 characters: 9 words (4,450 units) a line in 4,500, so 3 lines.
    surface.ClearRecords();
    QStringList words;
    for (int i = 0; i < 20; ++i)
        words << QStringLiteral("abcdefghi");
    line = {250, 1000, 4750, 1110};
    // The whole paragraph is one wrapped text record; its rectangle spans three 100-unit text
    // lines (1000 to 1300), and the next line begins one 10-unit spacing below it.
    helper.PrintWrapped(words.join(QLatin1Char(' ')), line);
    ASSERT_EQ(surface.texts.size(), 1u);
    EXPECT_TRUE(surface.texts[0].wrapped);
    EXPECT_EQ(surface.texts[0].rect, (CPrintLine{250, 1000, 4750, 1300}));
    EXPECT_EQ(line, (CPrintLine{250, 1310, 4750, 1420}));

    surface.ClearRecords();
    // The label gets a colon and three spaces before the value, all in one text with no underline.
    helper.PrintLabelValue(QStringLiteral("Number"), QStringLiteral("999200"), line);
    EXPECT_EQ(surface.Texts(), std::vector<QString>{QStringLiteral("Number:   999200")});
    EXPECT_TRUE(surface.lines.empty());
}

TEST(PrintHelperTest, RowsAndDialogItems)
{
    CRecordingPrintSurface surface = MakeSurface();
    CPrintHelper helper;
    helper.SetupPage(surface);

    CPrintLine line{250, 250, 4750, 350};
    // Cells are laid side by side from the line's left edge at the given widths, each text centred
    // in its cell, and then the line moves down one line.
    helper.PrintRow({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {1000, 1500, 1000}, line);
    ASSERT_EQ(surface.texts.size(), 3u);
    EXPECT_EQ(surface.texts[0].rect, (CPrintLine{250, 250, 1250, 350}));
    EXPECT_EQ(surface.texts[1].rect, (CPrintLine{1250, 250, 2750, 350}));
    EXPECT_EQ(surface.texts[2].rect, (CPrintLine{2750, 250, 3750, 350}));
    for (const auto& text : surface.texts)
        EXPECT_EQ(text.align, CPrintSurface::Align::Centre);
    EXPECT_EQ(line.top, 350);

    // Wider than the line: the second cell (2250 to 5250, "BBBB" centred
    // from 3650) is cut at 4750, the third starts beyond the edge.
    surface.ClearRecords();
    helper.PrintRow({QStringLiteral("A"), QStringLiteral("BBBB"), QStringLiteral("CC")}, {2000, 3000, 2000}, line);
    // Only two records: the cell that begins past the right edge draws nothing.
    ASSERT_EQ(surface.texts.size(), 2u);
    EXPECT_EQ(surface.texts[1].text, QStringLiteral("BBBB"));
    EXPECT_EQ(surface.texts[1].rect, (CPrintLine{3650, 350, 4750, 450}));
    for (const auto& text : surface.texts)
        EXPECT_LE(text.rect.right, 4750);

    QWidget dialog;
    auto* label = new QLabel(QStringLiteral("Number"), &dialog);
    // The helpers find a dialog's child by its object name, which is the control number written as
    // text.
    label->setObjectName(QStringLiteral("1156"));
    auto* group = new QGroupBox(QStringLiteral("Station details"), &dialog);
    group->setObjectName(QStringLiteral("1117"));
    auto* box = new QCheckBox(QStringLiteral("&Pooling"), &dialog);
    box->setObjectName(QStringLiteral("1297"));
    surface.ClearRecords();
    // The label text comes from the child named 1156 and the value is given. PrintItemLabelControl
    // takes the control's shown text as the value, and a checkbox's "&" mnemonic mark is dropped.
    // A number with no such child (4242) leaves the label empty.
    helper.PrintItemLabelValue(&dialog, 1156, QStringLiteral("999200"), line);
    helper.PrintItemLabelControl(&dialog, 1117, label, line);
    helper.PrintLabelControl(QStringLiteral("Use"), box, line);
    helper.PrintItemLabelValue(&dialog, 4242, QStringLiteral("x"), line);
    EXPECT_EQ(surface.Texts(), (std::vector<QString>{QStringLiteral("Number:   999200"),
                                                     QStringLiteral("Station details:   Number"),
                                                     QStringLiteral("Use:   Pooling"), QStringLiteral(":   x")}));
}

// --- Pagination and page printing

struct PaginationCase
{
    const char* name;
    int headerLines;
    std::vector<std::pair<int, int>> sections;  // heading lines, rows
    int pages;
    // Each expected page starts with 1 for the first page. Then come three values for each section
    // set: 1 if its heading is on the page, the row it starts at (-1 where none), and its row
    // count there.
    std::vector<std::vector<int>> expected;  // per page: first page, then per present section: heading, start, count
};

class PaginationTest : public ::testing::TestWithParam<PaginationCase>
{
};

TEST_P(PaginationTest, LaysSectionsOutOverPages)
{
    const PaginationCase& c = GetParam();
    CFakePart part;
    part.headerLines = c.headerLines;
    for (std::size_t s = 0; s < c.sections.size(); ++s)
    {
        part.headingLines[s] = c.sections[s].first;
        part.rowCounts[s] = c.sections[s].second;
    }
    // A height of 6500 leaves a 6000-unit page, which is 60 lines of 100.
    CRecordingPrintSurface surface = MakeSurface(0, 6500);  // 60 lines a page
    ASSERT_EQ(part.SetupPage(surface), 60);
    ASSERT_EQ(part.GetPageCount(), c.pages);
    ASSERT_EQ(part.GetPageContents().size(), c.expected.size());
    for (std::size_t p = 0; p < c.expected.size(); ++p)
    {
        const auto& page = *part.GetPageContents()[p];
        std::vector<int> got{page.firstPage ? 1 : 0};
        for (std::size_t s = 0; s < c.sections.size(); ++s)
            got.insert(got.end(), {page.headings[s] ? 1 : 0, page.startRows[s], page.rowCounts[s]});
        // Slots past the sections set must stay empty, with no heading and a start of -1.
        for (std::size_t s = c.sections.size(); s < 8; ++s)
        {
            EXPECT_FALSE(page.headings[s]);
            EXPECT_EQ(page.startRows[s], -1);
        }
        EXPECT_EQ(got, c.expected[p]) << c.name << " page " << p;
    }
}

// In "no rows" no section has rows and neither heading is placed. In "header fills the page" the
// 60-line header takes the whole page and the section never appears. In "absent section skipped" a
// row count of -1 drops section 0 with its heading, so the header-less first page holds section
// 1's heading line and 59 rows, and the last row goes to page 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaginationTest,
    ::testing::Values(
        PaginationCase{"example", 7, {{7, 0}, {4, 100}}, 2, {{1, 1, 0, 0, 1, 0, 42}, {0, 0, 0, 0, 0, 42, 58}}},
        // 53 free lines, 50 rows, then a 4-line heading meets 3 free lines:
        // it starts the next page rather than run below this one.
        PaginationCase{"heading meets 3 lines", 7, {{0, 50}, {4, 10}}, 2,
                       {{1, 1, 0, 50, 0, -1, 0}, {0, 0, 50, 0, 1, 0, 10}}},
        // A heading that fits exactly stays; its rows begin on the next page.
        PaginationCase{"heading fits exactly", 7, {{0, 49}, {4, 10}}, 2,
                       {{1, 1, 0, 49, 1, -1, 0}, {0, 0, 49, 0, 0, 0, 10}}},
        // The last section has no rows and its heading does not fit.
        PaginationCase{"rowless heading at the foot", 7, {{0, 52}, {3, 0}}, 2,
                       {{1, 1, 0, 52, 0, -1, 0}, {0, 0, 52, 0, 1, 0, 0}}},
        PaginationCase{"no rows", 7, {{3, 0}, {4, 0}}, 1, {{1, 0, -1, 0, 0, -1, 0}}},
        PaginationCase{"header fills the page", 60, {{4, 100}}, 1, {{1, 0, -1, 0}}},
        PaginationCase{"absent section skipped", 0, {{2, -1}, {1, 60}}, 2,
                       {{1, 0, -1, 0, 1, 0, 59}, {0, 0, -1, 0, 0, 59, 1}}}),
    [](const auto& info) {
        // gtest parameter names may hold only letters, digits and underscores, so every other
        // character becomes "_".
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(TNPrintingDialogTest, PrintPageCallsTheSlotsInOrder)
{
    CFakePart part;
    MakeExample(part);
    CRecordingPrintSurface surface = MakeSurface(0, 6500);
    part.SetupPage(surface);
    // Paginate gives the same two pages as the "example" case.
    ASSERT_EQ(part.Paginate(), 2);

    part.PrintPage(0);
    // Page 0 runs the header, then the heading and the rows of each section; section 0's rows slot
    // runs even with 0 rows.
    EXPECT_EQ(part.calls, (std::vector<std::string>{"header", "heading 0", "rows 0 0 0", "heading 1", "rows 1 0 42"}));
    // One line rectangle, starting as the page rectangle, moved by each call.
    EXPECT_EQ(part.tops, (std::vector<int>{250, 350, 450, 550, 650}));

    part.calls.clear();
    part.PrintPage(1);
    // Later pages have no header or headings, but the rows slots still run for both sections:
    // section 0 with a count of 0, and section 1 from row 42 for its last 58 rows.
    EXPECT_EQ(part.calls, (std::vector<std::string>{"rows 0 0 0", "rows 1 42 58"}));
    part.calls.clear();
    part.PrintPage(2);
    // Page numbers outside 0 to 1 print nothing.
    part.PrintPage(-1);
    EXPECT_TRUE(part.calls.empty());

    // Clear drops both the page contents and the surface.
    part.Clear();
    EXPECT_TRUE(part.GetPageContents().empty());
    EXPECT_EQ(part.GetSurface(), nullptr);
}

// --- The tab-page header

class TabHeaderTest : public ::testing::Test
{
protected:
    // The header names the current station of the project document.
    void SetUp() override
    {
        m_station.SetNumber(999200);
        m_station.SetName("Station");
        m_document.SetCurrentStation(&m_station);
    }

    // A tab page in a frame titled "Annual Maxima" (none when frameless).
    CTabDialog* MakePage(bool inFrame)
    {
        // Outside a frame the page is held by m_loose; in a frame it is created under a widget
        // that the frame holds.
        auto* page = new CTabDialog;
        if (!inFrame)
        {
            m_loose.reset(page);
            page->CreatePage(nullptr);
            return page;
        }
        m_frame = std::make_unique<CFrmTarnelBase>();
        m_frame->setWindowTitle(QStringLiteral("Annual Maxima"));
        auto* holder = new QWidget;
        m_frame->setWidget(holder);
        page->CreatePage(holder);
        return page;
    }

    // m_clock comes first, so the fixed clock is in place for the whole test. m_scope is declared
    // after m_document because it is built from the document's address, so it is also destroyed
    // before the document.
    CClockScope m_clock;
    CStation m_station;
    CDocTarnelQOV m_document;
    CProjectDocumentScope m_scope{&m_document};
    std::unique_ptr<CFrmTarnelBase> m_frame;
    std::unique_ptr<CTabDialog> m_loose;
};

TEST_F(TabHeaderTest, PrintsDateStationAndFrameTitle)
{
    CTabDialog* page = MakePage(true);
    CRecordingPrintSurface surface = MakeSurface();
    ASSERT_EQ(page->SetupPage(surface), 65);
    // Five text lines, a rule at the 6th line's bottom and an empty 7th line make up the header.
    EXPECT_EQ(page->GetPageHeaderLines(), 7);
    EXPECT_EQ(page->GetPageCount(), 1);  // no sections: the header alone

    page->PrintPage(0);
    EXPECT_EQ(surface.Texts(),
              (std::vector<QString>{QStringLiteral("TARNEL 5 - NRFA Peak Flow Data"),
                                    QStringLiteral("Printed : 14 December 2025"),
                                    QStringLiteral("Station : 999200 (Station)"), QString(),
                                    QStringLiteral("Annual Maxima")}));
    for (const auto& text : surface.texts)
        EXPECT_EQ(text.align, CPrintSurface::Align::Centre);
    // The frame's title is on the 5th line: 250 + 4 x 100.
    EXPECT_EQ(surface.texts[4].rect.top, 650);
    // The rule at the 6th line's bottom.
    ASSERT_EQ(surface.lines.size(), 1u);
    EXPECT_EQ(surface.lines[0].y1, 250 + 6 * 100);

    CPrintLine line = page->GetPageRect();
    page->PrintPageHeader(line);
    EXPECT_EQ(line.top, 250 + 7 * 100);  // the 8th line is the next free one
}

TEST_F(TabHeaderTest, UnsignedNumbersAndMissingParts)
{
    // A number above the largest 32-bit signed value must print as unsigned.
    m_station.SetNumber(3826002220u);
    EXPECT_EQ(FormatPrintedPageHeader(&m_document),
              QStringLiteral("TARNEL 5 - NRFA Peak Flow Data\nPrinted : 14 December 2025\n"
                             "Station : 3826002220 (Station)\n\n"));

    // Without a station the station line is empty, and a null document gives the same text as a
    // document with no station.
    m_document.SetCurrentStation(nullptr);
    EXPECT_EQ(FormatPrintedPageHeader(&m_document),
              QStringLiteral("TARNEL 5 - NRFA Peak Flow Data\nPrinted : 14 December 2025\n\n\n"));
    EXPECT_EQ(FormatPrintedPageHeader(nullptr), FormatPrintedPageHeader(&m_document));

    // Without a station or a frame the lines stay empty; the header keeps its 7 lines.
    CTabDialog* page = MakePage(false);
    CRecordingPrintSurface surface = MakeSurface();
    page->SetupPage(surface);
    CPrintLine line = page->GetPageRect();
    page->PrintPageHeader(line);
    EXPECT_EQ(surface.Texts(),
              (std::vector<QString>{QStringLiteral("TARNEL 5 - NRFA Peak Flow Data"),
                                    QStringLiteral("Printed : 14 December 2025"), QString(), QString(), QString()}));
    EXPECT_EQ(line.top, 250 + 7 * 100);
}

// --- The page collector

class CollectorTest : public ::testing::Test
{
protected:
    // Part A gives 3 pages and part B gives 2, on any surface.
    void SetUp() override
    {
        MakePages(m_a, 3, "A");
        MakePages(m_b, 2, "B");
        m_view.collector.AddPart(&m_a);
        m_view.collector.AddPart(&m_b);
    }

    // The fallback printer is the default, so the print dialog has a printer to offer.
    CDefaultPrinterScope m_printer{[] { return MakeFallbackPrinter(); }};
    CFakePart m_a;
    CFakePart m_b;
    CCollectingView m_view;
};

TEST_F(CollectorTest, OwnJob)
{
    CUiHooksTestScope hooks;
    int dialogMaxPage = 0;
    // The dialog hook reads the page range offered and then accepts.
    hooks.ExpectDialog([&](QDialog& dialog) {
        dialogMaxPage = dynamic_cast<QPrintDialog&>(dialog).maxPage();
        return static_cast<int>(QDialog::Accepted);
    });
    CPrintInfo info;
    ASSERT_TRUE(m_view.collector.PreparePrinting(info));
    // The job's page count is the sum of the parts' counts: 3 + 2.
    EXPECT_EQ(info.maxPage, 5);
    EXPECT_EQ(dialogMaxPage, 5);
    EXPECT_EQ(hooks.dialogs.size(), 1u);
    // Counting the pages leaves each part cleared again, with no surface and no page contents.
    for (CFakePart* part : {&m_a, &m_b})
    {
        EXPECT_EQ(part->GetSurface(), nullptr);
        EXPECT_TRUE(part->GetPageContents().empty());
    }

    CRecordingPrintSurface surface = MakeSurface();
    // BeginPrinting counts again on the job's surface and maps each 0-based job page to a part and
    // that part's own page.
    EXPECT_EQ(m_view.collector.BeginPrinting(surface, info), 5);
    const std::vector<std::pair<CTNPrintingDialog*, int>> map{{&m_a, 0}, {&m_a, 1}, {&m_a, 2}, {&m_b, 0}, {&m_b, 1}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_view.collector.GetJobPage(i), map[static_cast<std::size_t>(i)]) << i;

    // currentPage is 1-based: page 4 is job page 3, which is B's first page and so begins with its
    // header.
    info.currentPage = 4;
    m_view.collector.PrintPage(surface, info);
    ASSERT_FALSE(m_b.calls.empty());
    EXPECT_EQ(m_b.calls.front(), "header");
    EXPECT_TRUE(m_a.calls.empty());
    const std::size_t printed = m_b.calls.size();
    // Pages 0 and 6 lie outside 1 to 5 and print nothing.
    for (int page : {0, 6})
    {
        info.currentPage = page;
        m_view.collector.PrintPage(surface, info);
    }
    info.currentPage = 1;
    // When the surface is not printing, page 1 draws nothing either.
    surface.SetPrinting(false);
    m_view.collector.PrintPage(surface, info);
    EXPECT_TRUE(m_a.calls.empty());
    EXPECT_EQ(m_b.calls.size(), printed);

    // EndPrinting clears the parts and empties the page map.
    m_view.collector.EndPrinting(surface, info);
    for (CFakePart* part : {&m_a, &m_b})
    {
        EXPECT_EQ(part->GetSurface(), nullptr);
        EXPECT_TRUE(part->GetPageContents().empty());
    }
    EXPECT_EQ(m_view.collector.GetJobPageCount(), 0);

    // A cancelled dialog makes PreparePrinting fail.
    hooks.ExpectDialog(QDialog::Rejected);
    EXPECT_FALSE(m_view.collector.PreparePrinting(info));
}

TEST_F(CollectorTest, PartOfALargerJobAndNoParts)
{
    CUiHooksTestScope hooks;  // no dialog expected
    CPrintInfo info;
    info.maxPage = 4;
    // As part of a larger job no dialog is shown, and the parts' 5 pages are added to the 4
    // already counted.
    m_view.collector.SetOwnJob(false);
    EXPECT_TRUE(m_view.collector.PreparePrinting(info));
    EXPECT_EQ(info.maxPage, 9);

    m_view.collector.SetOwnJob(true);
    // As its own job with no parts, PreparePrinting fails without a dialog and sets the page count
    // to 0.
    m_view.collector.ClearParts();
    info.maxPage = 4;
    EXPECT_FALSE(m_view.collector.PreparePrinting(info));
    EXPECT_EQ(info.maxPage, 0);
    EXPECT_TRUE(hooks.dialogs.empty());
}

// --- Through the view's print loop into PDF files

class PrintLoopTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString Path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    // Each test's print dialog starts from the fallback printer, and the files go into a temporary
    // folder.
    CDefaultPrinterScope m_printer{[] { return MakeFallbackPrinter(); }};
    QTemporaryDir m_folder;
};

TEST_F(PrintLoopTest, PartsStartTheirOwnPages)
{
    if (!tarnel_test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    CFakePart a;
    CFakePart b;
    MakePages(a, 2, "Alpha");
    MakePages(b, 1, "Beta");
    CCollectingView view;
    view.collector.AddPart(&a);
    view.collector.AddPart(&b);
    CUiHooksTestScope hooks;
    hooks.ExpectDialog(tarnel_test::PrintToPdf(Path("job.pdf")));
    ASSERT_TRUE(view.OnFilePrint());

    // pdftotext ends each page with a form feed, so splitting on it gives one string per page.
    const QStringList pages = tarnel_test::ReadPdfText(Path("job.pdf")).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Alpha header")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Alpha rows")));
    // Alpha's second page has rows but no header, and Beta starts its own page with its header.
    EXPECT_FALSE(pages[1].contains(QStringLiteral("header")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Beta header")));
    // After the loop, the parts are cleared.
    EXPECT_EQ(a.GetSurface(), nullptr);
    EXPECT_TRUE(b.GetPageContents().empty());
}

TEST_F(PrintLoopTest, CountsAgainOnTheChosenPrinter)
{
    if (!tarnel_test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    // As many rows as fill two A4 pages after a one-line header: three on A5.
    auto a4 = MakeFallbackPrinter();
    CMeasuringPrintSurface measure(*a4);
    CFakePart part;
    part.headerLines = 1;
    part.rowCounts[0] = 0;
    // The lines a page holds on the default A4 printer.
    const int linesA4 = part.SetupPage(measure);
    // With a 1-line header, page 1 holds linesA4 - 1 rows and page 2 holds linesA4, so the rows
    // fill exactly two A4 pages.
    part.rowCounts[0] = 2 * linesA4 - 1;
    ASSERT_EQ(part.GetPageCount(), 2);
    // Cleared so that the view's job counts from scratch.
    part.Clear();

    CCollectingView view;
    view.collector.AddPart(&part);
    CUiHooksTestScope hooks;
    int offered = 0;
    hooks.ExpectDialog([&](QDialog& dialog) {
        offered = dynamic_cast<QPrintDialog&>(dialog).maxPage();
        // The dialog answers by printing to an A5 PDF file.
        return tarnel_test::PrintToPdf(Path("a5.pdf"), QPageSize::A5)(dialog);
    });
    ASSERT_TRUE(view.OnFilePrint());
    // The dialog offered the two pages counted on the default printer, but the file has three
    // because the pages are counted again on the A5 printer.
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(tarnel_test::ReadPdfPageCount(Path("a5.pdf")), 3);
}

TEST_F(PrintLoopTest, FailedJobStillClearsEveryPart)
{
    CFakePart a;
    MakePages(a, 2, "A");
    CCollectingView view;
    view.collector.AddPart(&a);
    CUiHooksTestScope hooks;
    // The chosen folder does not exist, so the job fails with one message box.
    hooks.ExpectDialog(tarnel_test::PrintToPdf(Path("missing/folder/job.pdf")));
    hooks.ExpectMessageBox(QMessageBox::Ok);
    EXPECT_FALSE(view.OnFilePrint());
    // Even a failed job leaves the part cleared and writes no file.
    EXPECT_EQ(a.GetSurface(), nullptr);
    EXPECT_TRUE(a.GetPageContents().empty());
    EXPECT_FALSE(QFileInfo::exists(Path("missing/folder/job.pdf")));
    ASSERT_EQ(hooks.messageBoxes.size(), 1u);
    EXPECT_EQ(hooks.messageBoxes[0].text, QStringLiteral("Unable to print to file %1. The folder '%2' does not exist")
                                              .arg(Path("missing/folder/job.pdf"), Path("missing/folder")));
}

// --- Print-outs to a file replace the chosen file only when whole

namespace
{

// The names in the test's folder.
QStringList FolderNames(const QTemporaryDir& folder)
{
    // Hidden files and folders are listed too, sorted by name, so any file left beside the
    // print-out shows up.
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

void WriteText(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A view printing its part's pages ("A") to a file that holds an old
// print-out, the print dialog answered with that file.
struct CPrintOverOldFile
{
    // Writes the old print-out, then queues the dialog answer of printing to that same file.
    CPrintOverOldFile(const QString& file, int pages) : path(file)
    {
        MakePages(part, pages, "A");
        view.collector.AddPart(&part);
        WriteText(path, "old print-out");
        hooks.ExpectDialog(tarnel_test::PrintToPdf(path));
    }

    // part is declared before view, so it is destroyed after the view whose collector holds its
    // address.
    CFakePart part;
    CCollectingView view;
    const QString path;
    CUiHooksTestScope hooks;
};

}  // namespace

TEST_F(PrintLoopTest, WriteProtectedFileIsRefused)
{
    CPrintOverOldFile job(Path("kept.pdf"), 2);
    // Binds the job's members in their declaration order.
    auto& [a, view, path, hooks] = job;
    // Read-only for everyone, so the print-out cannot replace the file.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    hooks.ExpectMessageBox(QMessageBox::Ok);
    EXPECT_FALSE(view.OnFilePrint());
    ASSERT_EQ(hooks.messageBoxes.size(), 1u);
    // The words and the box of the project's save.
    EXPECT_EQ(hooks.messageBoxes[0].text,
              QStringLiteral("Unable to print to file %1. Cannot replace '%1': the file is write-protected").arg(path));
    EXPECT_EQ(hooks.messageBoxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(hooks.messageBoxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The old bytes stay, and no other file is left in the folder.
    EXPECT_EQ(ReadBytes(path), "old print-out");
    EXPECT_EQ(FolderNames(m_folder), QStringList{QStringLiteral("kept.pdf")});
    EXPECT_EQ(a.GetSurface(), nullptr);
}

// A write cut short (here by a file-size limit, as by a full disk) leaves
// the old file and says so.
TEST_F(PrintLoopTest, CutPrintOutLeavesTheOldFile)
{
    CPrintOverOldFile job(Path("job.pdf"), 3);
    auto& [a, view, path, hooks] = job;
    hooks.ExpectMessageBox(QMessageBox::Ok);
    {
        // A page with its font is more than this.
        tarnel_test::FileSizeLimit limit(4096);
        // The print runs only if the limit took effect.
        ASSERT_TRUE(limit.IsSet());
        // The braces end the limit before the files are read back.
        EXPECT_FALSE(view.OnFilePrint());
    }
    ASSERT_EQ(hooks.messageBoxes.size(), 1u);
    EXPECT_EQ(hooks.messageBoxes[0].text,
              QStringLiteral("Unable to print to file %1. Cannot write '%1': the print-out is incomplete").arg(path));
    EXPECT_EQ(hooks.messageBoxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(ReadBytes(path), "old print-out");
    // Neither a partial print-out nor a spare file is left beside the old one.
    EXPECT_EQ(FolderNames(m_folder), QStringList{QStringLiteral("job.pdf")});
    EXPECT_EQ(a.GetSurface(), nullptr);
}

TEST_F(PrintLoopTest, WholePrintOutReplacesTheFile)
{
    if (!tarnel_test::HavePdfInfo())
        GTEST_SKIP() << "pdfinfo is not installed";
    CPrintOverOldFile job(Path("job.pdf"), 3);  // no message
    auto& [a, view, path, hooks] = job;
    // No message box is queued, so none may appear.
    ASSERT_TRUE(view.OnFilePrint());
    // pdfinfo's Pages field must show all three pages.
    EXPECT_EQ(tarnel_test::PdfInfoField(tarnel_test::ReadPdfInfo(path), QStringLiteral("Pages")),
              QStringLiteral("3"));
    EXPECT_EQ(FolderNames(m_folder), QStringList{QStringLiteral("job.pdf")});
    // The printer names the chosen file again.
    ASSERT_NE(view.GetLastPrinter(), nullptr);
    // After the job, the printer again names the file that was chosen, as a PDF.
    EXPECT_EQ(view.GetLastPrinter()->outputFileName(), path);
    EXPECT_EQ(view.GetLastPrinter()->outputFormat(), QPrinter::PdfFormat);
}

TEST_F(PrintLoopTest, TabPageHeaderInAPdf)
{
    if (!tarnel_test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    // The header's date comes from the fixed clock, and its station from the current project
    // document.
    CClockScope clock;
    CStation station;
    station.SetNumber(999200);
    station.SetName("Station");
    CDocTarnelQOV document;
    document.SetCurrentStation(&station);
    CProjectDocumentScope scope(&document);
    CFrmTarnelBase frame;
    frame.setWindowTitle(QStringLiteral("Annual Maxima"));
    auto* holder = new QWidget;
    frame.setWidget(holder);
    auto* page = new CTabDialog;
    // The page lives under a widget of a frame titled "Annual Maxima", which the header prints.
    page->CreatePage(holder);

    CCollectingView view;
    view.collector.AddPart(page);
    CUiHooksTestScope hooks;
    hooks.ExpectDialog(tarnel_test::PrintToPdf(Path("page.pdf")));
    ASSERT_TRUE(view.OnFilePrint());

    // Kept for a look, as the screenshots are.
    const QString shots = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR");
    // The PDF is copied only when the environment variable names a folder.
    if (!shots.isEmpty())
        QFile::copy(Path("page.pdf"), QDir(shots).filePath(QStringLiteral("tab-page-header.pdf")));
    const QString text = tarnel_test::ReadPdfText(Path("page.pdf"));
    const QStringList expected{QStringLiteral("TARNEL 5 - NRFA Peak Flow Data"),
                               QStringLiteral("Printed : 14 December 2025"),
                               QStringLiteral("Station : 999200 (Station)"), QStringLiteral("Annual Maxima")};
    qsizetype at = 0;
    for (const QString& line : expected)
    {
        // Each line is searched for from where the previous one was found, so the lines must
        // appear in this order; max keeps at from moving back when indexOf gives -1.
        const qsizetype found = text.indexOf(line, at);
        EXPECT_GE(found, at) << line.toStdString() << " in\n" << text.toStdString();
        at = std::max(at, found);
    }
    // One form feed means the header alone fills one page.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 1);
}

// --- The default printer

TEST(DefaultPrinterTest, MetricsFollowTheDefaultPrinter)
{
    int lineHeight = 0;
    int pageHeight = 0;
    {
        CDefaultPrinterScope scope([] { return MakeFallbackPrinter(); });
        // Read inside the scope, so the fallback printer is the default.
        ASSERT_TRUE(CTNPrintingDialog::GetDefaultPrinterMetrics(lineHeight, pageHeight));
    }
    // A4 at 600 dpi: 297 mm is 7016 dots, less the page margins.
    const auto fallback = MakeFallbackPrinter();
    // The fallback printer prints at 600 dpi to PDF, with no file name.
    EXPECT_EQ(fallback->resolution(), 600);
    EXPECT_EQ(fallback->outputFormat(), QPrinter::PdfFormat);
    EXPECT_TRUE(fallback->outputFileName().isEmpty());  // nothing written
    EXPECT_GT(fallback->height(), 6000);
    EXPECT_LE(fallback->height(), 7016);
    // The page height is the printer's height less 500, two margins of 250.
    EXPECT_EQ(pageHeight, fallback->height() - 500);
    // The line height is the print font's height on that printer.
    EXPECT_EQ(lineHeight, QFontMetrics(GetPrintFont(), fallback.get()).height());
    // A 10-point-or-so font at 600 dpi is far taller than on a screen.
    EXPECT_GT(lineHeight, 60);

    int a5Line = 0;
    int a5Page = 0;
    {
        CDefaultPrinterScope scope(MakeA5Printer);
        ASSERT_TRUE(CTNPrintingDialog::GetDefaultPrinterMetrics(a5Line, a5Page));
    }
    // The same font on A5 gives the same line height; only the page height shrinks, by more than
    // 1500.
    EXPECT_EQ(a5Line, lineHeight);
    EXPECT_EQ(a5Page, MakeA5Printer()->height() - 500);
    EXPECT_LT(a5Page, pageHeight - 1500);
}

// --- "Print Station Details"

TEST(DlgPrintStationDetailsTest, BoxesAndAnswers)
{
    // The four boxes expected, in order, each with its control number as its object name.
    const std::vector<std::pair<int, QString>> boxes{
        {1194, QStringLiteral("Station Details")},
        {1195, QStringLiteral("Annual Maxima")},
        {1196, QStringLiteral("Peaks Over Threshold")},
        {1197, QStringLiteral("Catchment Descriptors")}};
    {
        CDlgPrintStationDetails dialog;
        CUiHooksTestScope hooks;
        hooks.ExpectDialog([&](QDialog& shown) {
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Print Station Details"));
            // The boxes must sit in the group titled "Print".
            auto* group = shown.findChild<QGroupBox*>();
            EXPECT_NE(group, nullptr);
            if (group)
            {
                EXPECT_EQ(group->title(), QStringLiteral("Print"));
            }
            const QList<QCheckBox*> found = shown.findChildren<QCheckBox*>();
            EXPECT_EQ(found.size(), 4);
            for (int i = 0; i < found.size() && i < 4; ++i)
            {
                EXPECT_EQ(found[i]->objectName().toInt(), boxes[static_cast<std::size_t>(i)].first);
                EXPECT_EQ(found[i]->text(), boxes[static_cast<std::size_t>(i)].second);
                // Each box starts unchecked.
                EXPECT_FALSE(found[i]->isChecked());
                EXPECT_EQ(found[i]->parentWidget(), group);
            }
            // Saves an image of the dialog as it opens.
            tarnel_test::SaveScreenshot(shown, QStringLiteral("DlgPrintStationDetails"));
            // Checking boxes 1195 and 1196 and clicking the button named "1" gives Accepted, not
            // the hook's 0, and the getters then follow those choices.
            shown.findChild<QCheckBox*>(QStringLiteral("1195"))->setChecked(true);
            shown.findChild<QCheckBox*>(QStringLiteral("1196"))->setChecked(true);
            shown.findChild<QPushButton*>(QStringLiteral("1"))->click();
            return 0;
        });
        EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
        EXPECT_EQ((std::vector<bool>{dialog.GetPrintDetails(), dialog.GetPrintAM(), dialog.GetPrintPOT(),
                                     dialog.GetPrintDescriptors()}),
                  (std::vector<bool>{false, true, true, false}));
    }
    {
        CDlgPrintStationDetails dialog;
        CUiHooksTestScope hooks;
        hooks.ExpectDialog([](QDialog& shown) {
            for (QCheckBox* box : shown.findChildren<QCheckBox*>())
                box->setChecked(true);
            // With every box checked and then the button named "2" clicked, DoModal gives Rejected
            // and every getter reads false, so the ticks count only when the dialog is accepted.
            shown.findChild<QPushButton*>(QStringLiteral("2"))->click();
            return 0;
        });
        EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
        EXPECT_FALSE(dialog.GetPrintDetails() || dialog.GetPrintAM() || dialog.GetPrintPOT() ||
                     dialog.GetPrintDescriptors());
    }
}

// The print dialog as the user sees it: every list shows its choice whole
// (the printer's name "Print to File (PDF)" was cut to "Print to Fil"), and
// every field and label fits the dialog.
TEST_F(PrintLoopTest, ThePrintDialogShowsEachChoiceWhole)
{
    // In this fixture the default printer is the fallback one, so the dialog opens on it.
    CTarnelView view;
    CUiHooksTestScope hooks;
    QStringList cut;
    int lists = 0;
    hooks.ExpectDialog([&](QDialog& dialog) {
        // Shown, with events processed, so the layout gives the widgets their real sizes.
        dialog.show();
        QCoreApplication::processEvents();
        // Checked as the dialog opens, then with its options shown.
        const auto check = [&] {
            for (const QComboBox* list : dialog.findChildren<QComboBox*>())
            {
                if (!list->isVisible())
                    continue;
                ++lists;
                QStyleOptionComboBox option;
                option.initFrom(list);
                option.editable = list->isEditable();
                // The edit field's rectangle gives the width that an item's text must fit.
                const QRect field =
                    list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
                for (int i = 0; i < list->count(); ++i)
                {
                    const QString text = list->itemText(i);
                    // Every item must fit, not only the current one.
                    if (list->fontMetrics().horizontalAdvance(text) > field.width())
                        cut << QStringLiteral("%1: \"%2\" in %3 pixels").arg(list->objectName(), text).arg(field.width());
                }
            }
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                if (label->isVisible() && label->width() < label->sizeHint().width())
                    cut << QStringLiteral("label \"%1\"").arg(label->text());
        };
        check();
        // Clicking any button whose text holds "Options" shows the extra options, and then the
        // check runs again.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text().contains(QStringLiteral("Options")))
                button->click();
        QCoreApplication::processEvents();
        check();
        // Rejected, so OnFilePrint returns false and nothing is printed.
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_FALSE(view.OnFilePrint());
    // At least one visible list was checked, so an empty list of cut items means something.
    EXPECT_GT(lists, 0);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}
