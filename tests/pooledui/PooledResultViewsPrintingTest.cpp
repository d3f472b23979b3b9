// Printing of the goodness-of-fit view and the two pooled fittings views on
// the shared pooled fixture: the pages on the recording surface read line by
// line (texts, positions, the grids split over pages, the page count laid
// out against the pages printed), a part printed from a later job page, the
// print command, and one PDF print-out per view kind read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <QCoreApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QMdiArea>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fmt/format.h>

#include "PooledFixture.h"
#include "controls/DefaultPrinter.h"
#include "controls/DlgPrintAllPages.h"
#include "controls/PrintJobParts.h"
#include "controls/EditInt.h"
#include "controls/FrmTarnelBase.h"
#include "controls/RecordingPrintSurface.h"
#include "controls/SpreadGrid.h"
#include "controls/TarnelView.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooledui/FVGroupExploritory.h"
#include "pooledui/FVGroupFittings.h"
#include "pooling/GoodnessOfFitResult.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "project/ViewHints.h"
#include "qtsupport/PdfTextReader.h"
#include "qtsupport/UiHooksTestScope.h"

namespace
{

// The recording surfaces of these tests: font height 100, no spacing, 50
// units a character; the page inside margins of 250.
constexpr int kPooledPrintMargin = 250;

// Surfaces from this helper are always read with the metrics the comment above gives, so a test's
// positions and widths follow from them. A 5000 by 7000 surface gives a 4500 wide, 6500 high print
// rectangle, which is 65 lines of 100; a 7000 by 5000 one gives 45 lines.
CRecordingPrintSurface MakePooledPrintSurface(int width, int height)
{
    return CRecordingPrintSurface(CRecordingPrintSurface::Metrics{width, height, 100, 0, 50});
}

CPrintLine PooledPrintRect(const CRecordingPrintSurface& surface)
{
    // The rectangle is inset by the margin on all four sides. For 5000 by 7000 it is {250, 250,
    // 4750, 6750}, so any text whose bottom passes 6750 lies below the page.
    return {kPooledPrintMargin, kPooledPrintMargin, surface.GetDeviceWidth() - kPooledPrintMargin,
            surface.GetDeviceHeight() - kPooledPrintMargin};
}

// One printed line: its page, its top and its non-empty texts joined by " | ".
struct CPooledPrintedLine
{
    // Page index as the surface records it: the first page is 0, and each NewPage call moves it on
    // by one.
    int page = 0;
    // Top of the text rectangle in device units; texts of one printed row share it.
    int top = 0;
    QString text;
};

// Builds the lines in the order the surface recorded its texts, so the lines of page 0 come before
// those of page 1.
std::vector<CPooledPrintedLine> PooledPrintedLines(const CRecordingPrintSurface& surface)
{
    std::vector<CPooledPrintedLine> lines;
    for (const auto& record : surface.texts)
    {
        const QString text = record.text.trimmed();
        // Blank texts such as empty grid cells are dropped before joining, so they never add an
        // extra " | ".
        if (text.isEmpty())
            continue;
        // Only a text recorded right after another on the same page and top joins it. A text at an
        // earlier top recorded later starts a new line.
        if (!lines.empty() && lines.back().page == record.page && lines.back().top == record.rect.top)
            lines.back().text += QStringLiteral(" | ") + text;
        else
            lines.push_back({record.page, record.rect.top, text});
    }
    return lines;
}

QStringList PooledPrintedTexts(const std::vector<CPooledPrintedLine>& lines, int page = -1)
{
    // A negative page, the default, keeps the lines of every page.
    QStringList texts;
    for (const CPooledPrintedLine& line : lines)
        if (page < 0 || line.page == page)
            texts << line.text;
    return texts;
}

// The grid's row as a printed line shows it.
QString PooledPrintedRow(const CGridSheetModel& grid, int row, int lastColumn)
{
    QStringList cells;
    // Empty cells are skipped and cells are trimmed the same way PooledPrintedLines treats texts,
    // so the result compares equal to the printed line. Row 0 is the grid's heading row.
    for (int column = 0; column <= lastColumn; ++column)
        if (const QString text = QString::fromStdString(grid.GetDisplayText(column, row)).trimmed(); !text.isEmpty())
            cells << text;
    return cells.join(QStringLiteral(" | "));
}

// Each text found in the page text after the one before it.
void ExpectPooledInOrder(const QString& text, const QStringList& parts)
{
    qsizetype at = 0;
    for (const QString& part : parts)
    {
        // Searching from the last match, not past it, lets a part match at the same place as the
        // one before it.
        const qsizetype found = text.indexOf(part, at);
        EXPECT_GE(found, at) << part.toStdString() << " in\n" << text.toStdString();
        // On a miss indexOf gives -1. The max keeps the search point, so the remaining parts are
        // still checked after the first failure.
        at = std::max(at, found);
    }
}

class CPooledPrinterScope
{
public:
    // For the scope's life the default printer comes from MakeFallbackPrinter; the source that was
    // set before is kept so the destructor can put it back.
    CPooledPrinterScope() : m_previous(SetDefaultPrinterSource([] { return MakeFallbackPrinter(); })) {}
    ~CPooledPrinterScope() { SetDefaultPrinterSource(m_previous); }
    // Copying is deleted so the saved source is restored once only.
    CPooledPrinterScope(const CPooledPrinterScope&) = delete;
    CPooledPrinterScope& operator=(const CPooledPrinterScope&) = delete;

private:
    DefaultPrinterSource m_previous;
};

QStringList PooledPdfPages(const QString& path)
{
    // Form feeds separate the pages in the text read back. SkipEmptyParts drops any empty piece,
    // such as one after the last feed, so the list's size is taken as the page count.
    return tarnel_test::ReadPdfText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

class PooledPrintingTest : public pooledui_test::PooledFixture
{
protected:
    // Members 2001 .. 2008; the group is the active one.
    void OpenGroup(int methodYear = CDocTarnelQOV::kMethodYear2025)
    {
        // Opens the fixture's project with the given method year, which the fittings views print
        // after "Method: ".
        OpenPooledProject(methodYear);
        std::vector<std::uint32_t> numbers;
        for (int i = 0; i < 8; ++i)
            numbers.push_back(Number(i));
        // Eight members, numbered by the fixture's Number helper.
        AddMembers(numbers);
        // The group is made rural; the fittings views' titles print it as "- rural".
        m_group.SetUrbanStrategy(false);
        // Views opened later find their data through the active group.
        m_document.SetActivePoolingGroup(&m_group);
        // The area is sized and shown before any view opens in it.
        m_area.resize(1200, 900);
        m_area.show();
    }
    void TearDown() override
    {
        // Deleting the sub-windows also removes the views they hold. This happens while the group
        // is still active, and only then is the active group cleared.
        for (QMdiSubWindow* window : m_area.subWindowList())
            delete window;
        // Without this the document would keep a pointer to the fixture's group after the test
        // ends.
        m_document.SetActivePoolingGroup(nullptr);
    }

    template <class V>
    V* Open(unsigned openingHint, const char* title)
    {
        // The new frame takes the view, and the frame is created inside the area, so TearDown's
        // deletion of sub-windows frees both.
        auto* view = new V;
        auto* frame = new CFrmNonResizing;
        frame->Create({view}, &m_area);
        frame->setWindowTitle(QString::fromLatin1(title));
        // Events run before the update so the new frame is in place, and again after it so the
        // view has handled the update. The update uses the given hint and the fixture's group.
        QCoreApplication::processEvents();
        m_document.UpdateAllViewsEx(nullptr, openingHint, &m_group);
        QCoreApplication::processEvents();
        return view;
    }

    // GL, GEV and GL NFY at return periods 2 .. n + 1.
    void ChooseFittings(int returnPeriods)
    {
        // The selection is first set to 0, then codes 0, 2 and 7 are marked. The comment above
        // names them as the three fittings.
        m_document.GetPooledFittingsRecord().SetSelection(0);
        for (const int code : {0, 2, 7})
            m_document.GetPooledFittingsRecord().SetSelected(code, true);
        std::vector<int> periods;
        // Eight return periods give 2 .. 9, so the last grid row starts with "9".
        for (int i = 0; i < returnPeriods; ++i)
            periods.push_back(i + 2);
        m_document.SetReturnPeriods(periods);
    }

    // Prints the view's pages one after the other from the job page first.
    static int PrintFittingsPages(CFVGroupFittingsBase& view, CRecordingPrintSurface& surface, int first = 1)
    {
        const CPrintLine rect = PooledPrintRect(surface);
        CPrintInfo info;
        // Job page numbers start at first, e.g. 3, and the view is told that first is where its
        // own pages begin.
        int page = first;
        for (;; ++page)
        {
            // A fresh surface page is opened before each view page except the first one printed
            // here.
            if (page > first)
                surface.NewPage();
            info.currentPage = page;
            // PrintPage returning false ends the loop, read as the view's last page. True means
            // another page follows.
            if (!view.PrintPage(surface, rect, info, first))
                break;
        }
        // The count includes the page that returned false. With first = 1, a false on page 2 gives
        // 2 pages; a false on page 1 gives 1.
        return page - first + 1;
    }

    // Answers the dialogs the code under test opens; tests queue answers with ExpectDialog.
    tarnel_test::CUiHooksTestScope m_hooks;
    // Parent of every frame opened with Open.
    QMdiArea m_area;
};

TEST_F(PooledPrintingTest, GoodnessPage)
{
    OpenGroup();
    auto* view = Open<CFVGroupGoodness>(ViewHint::kGoodness, "Goodness of fit details");
    // Both results must exist for the rows below: the standard Z values and the one
    // non-flood-years value.
    const CGoodnessOfFitResult* standard = view->GetResult();
    const CGoodnessOfFitResult* nfy = view->GetNonFloodYearsResult();
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(nfy, nullptr);

    CRecordingPrintSurface surface = MakePooledPrintSurface(5000, 7000);
    CPrintInfo info;
    // The whole 5000 by 7000 page is the draw rectangle; the layout then keeps to the 250 margins,
    // as the rules from 250 to 4750 show.
    info.drawRect = {0, 0, 5000, 7000};
    view->OnPrint(surface, info);
    // No NewPage call: the whole block fits on one page.
    EXPECT_EQ(surface.newPages, 0);
    const std::vector<CPooledPrintedLine> lines = PooledPrintedLines(surface);
    const QStringList texts = PooledPrintedTexts(lines);

    // Each row: the label, ":   ", the Z value as "%5.4f " shown, two
    // blanks and the mark of |Z| < 1.645.
    const auto row = [](const char* label, double z) {
        // "{:5.4f}" gives four decimals with width at least 5, e.g. 0.5 prints as "0.5000". An
        // unmarked row ends in three blanks, which trimmed() removes for the line comparisons but
        // the raw record keeps.
        return QString::fromStdString(
            fmt::format("{}:   {:5.4f}   {}", label, z, std::fabs(z) < 1.645 ? "*" : ""));
    };
    const QStringList expectedRows{
        row("Gen. Logistic", standard->z[CGoodnessOfFitResult::kGL]),
        row("Gen. Extreme Value", standard->z[CGoodnessOfFitResult::kGEV]),
        row("Pearson Type III", standard->z[CGoodnessOfFitResult::kP3]),
        row("Gen. Pareto", standard->z[CGoodnessOfFitResult::kGP]),
        row("Kappa 3", standard->z[CGoodnessOfFitResult::kKAP3]),
        row("Gen. Logistic NFY", nfy->z[CGoodnessOfFitResult::kGL]),
    };
    // 13 texts: three header texts (title, print line, view title), the simulations, the column
    // heads, six rows and two notes.
    ASSERT_EQ(texts.size(), 13);
    EXPECT_EQ(texts[0], "TARNEL 5 - NRFA Peak Flow Data");
    EXPECT_TRUE(texts[1].startsWith("Printed : "));
    EXPECT_EQ(texts[2], "Goodness of fit details");
    EXPECT_EQ(texts[3], "Number of simulations:   500");
    EXPECT_EQ(texts[4], "Fitting:   Z value");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(texts[5 + i], expectedRows[i].trimmed()) << i;
    EXPECT_EQ(texts[11], "Lowest absolute Z-value indicates best fit");
    EXPECT_EQ(texts[12], "* Distribution gives an acceptable fit (absolute Z value < 1.645)");
    // Every line of the block centred; the row texts keep their blanks.
    for (const auto& record : surface.texts)
        EXPECT_EQ(record.align, CPrintSurface::Align::Centre) << record.text.toStdString();
    // The raw record is read, not the joined line, because PooledPrintedLines trims away the
    // trailing blanks being checked here.
    const auto rowRecord = std::find_if(surface.texts.begin(), surface.texts.end(), [](const auto& record) {
        return record.text.startsWith("Gen. Pareto");
    });
    ASSERT_NE(rowRecord, surface.texts.end());
    EXPECT_EQ(rowRecord->text, expectedRows[3]);

    // Positions in lines of 100 from the top at 250: the simulations after
    // the header's 7 lines, the rule at the foot of the next line, the
    // column heads two lines on with the underline at their foot from
    // 250 + (4500 - 900) / 2, an empty line, six rows, the rule's line, the
    // note two lines after it.
    const auto topOf = [&](const QString& start) {
        for (const CPooledPrintedLine& line : lines)
            if (line.text.startsWith(start))
                return line.top;
        return -1;
    };
    // 950 is 250 plus the header's 7 lines of 100.
    EXPECT_EQ(topOf("Number of simulations"), 950);
    EXPECT_EQ(topOf("Fitting:"), 1250);
    EXPECT_EQ(topOf("Gen. Logistic:"), 1450);
    EXPECT_EQ(topOf("Gen. Logistic NFY"), 1950);
    EXPECT_EQ(topOf("Lowest"), 2250);
    EXPECT_EQ(topOf("* Distribution"), 2350);
    // Each rule is kept as x1, y1, x2, y2 in the order drawn.
    std::vector<std::vector<int>> rules;
    for (const auto& record : surface.lines)
        rules.push_back({record.x1, record.y1, record.x2, record.y2});
    const std::vector<std::vector<int>> expectedRules{
        {250, 850, 4750, 850}, {250, 1150, 4750, 1150}, {2050, 1350, 2950, 1350}, {250, 2150, 4750, 2150}};
    EXPECT_EQ(rules, expectedRules);

    // A surface that does not print gets nothing.
    CRecordingPrintSurface screen = MakePooledPrintSurface(5000, 7000);
    // Same metrics, but a surface that is not printing, such as a screen.
    screen.SetPrinting(false);
    view->OnPrint(screen, info);
    EXPECT_TRUE(screen.texts.empty());
    EXPECT_TRUE(screen.lines.empty());
}

TEST_F(PooledPrintingTest, FittingsPageContents)
{
    OpenGroup();
    ChooseFittings(8);
    auto* growth = Open<CFVGroupFittings>(0x800, "Growth Curve fittings");
    auto* ffc = Open<CFVGroupFFCFittings>(0x800, "Fittings for Flood Frequency Curve");

    CRecordingPrintSurface surface = MakePooledPrintSurface(5000, 7000);
    // With 8 periods everything fits on a single portrait page.
    ASSERT_EQ(PrintFittingsPages(*growth, surface), 1);
    const std::vector<CPooledPrintedLine> lines = PooledPrintedLines(surface);
    const QStringList texts = PooledPrintedTexts(lines);
    const CGridSheetModel& parameters = growth->GetParameterGrid().GetSheet();
    const CGridSheetModel& periods = growth->GetReturnPeriodGrid().GetSheet();
    // The print line is taken from the print-out itself, since its text after "Printed : " is not
    // fixed by these tests.
    QStringList expected{"TARNEL 5 - NRFA Peak Flow Data",
                         texts.value(1),
                         "Growth Curve fittings - rural. Method: 2025",
                         "Growth Curve L-moments",
                         "L-CV:   " + growth->findChild<QLabel*>("1236")->text(),
                         "L-skewness:   " + growth->findChild<QLabel*>("1237")->text(),
                         "Fitted parameters"};
    // The parameter rows of the three fittings, columns 0 to 4.
    for (int row = 0; row <= 3; ++row)
        expected << PooledPrintedRow(parameters, row, 4);
    expected << "Return periods";
    // Rows 0 .. 8: the heading and the eight periods 2 .. 9.
    for (int row = 0; row <= 8; ++row)
        expected << PooledPrintedRow(periods, row, 3);
    EXPECT_EQ(texts, expected);
    // Index 7 follows the three header texts, the L-moments heading, its two values and "Fitted
    // parameters".
    EXPECT_EQ(expected[7], "Location | Scale | Shape | H");
    EXPECT_EQ(expected[8].section(" | ", 0, 0), "GL");
    EXPECT_EQ(expected.back().section(" | ", 0, 0), "9");
    // The NFY read-outs are on the form (2025) but not printed; the bound
    // never is.
    EXPECT_TRUE(growth->findChild<QLabel*>("1238")->isVisibleTo(growth));
    EXPECT_FALSE(texts.join(' ').contains("NFY:"));
    EXPECT_FALSE(texts.join(' ').contains("Bound"));

    // Positions in lines of 100: the L-moments after the 8-line header,
    // parameters 6 lines on, its rows 2 lines later, the return periods'
    // rule at the foot of the line after the 4 rows, its caption 2 lines
    // on, the grid 2 lines later.
    const auto topOf = [&](const QString& start) {
        for (const CPooledPrintedLine& line : lines)
            if (line.text.startsWith(start))
                return line.top;
        return -1;
    };
    // The offsets in lines add up as 8 header, 6 for the L-moments, 2 caption and 4 parameter
    // rows, then the 4-line section head, which gives the 24 lines counted in the next test.
    EXPECT_EQ(topOf("Growth Curve L-moments"), 250 + 800);
    EXPECT_EQ(topOf("L-CV:"), 250 + 900);
    EXPECT_EQ(topOf("Fitted parameters"), 250 + 1400);
    EXPECT_EQ(topOf("Location"), 250 + 1600);
    EXPECT_EQ(topOf("Return periods"), 250 + 2200);
    // expected[12] is the period grid's heading row, right after "Return periods".
    EXPECT_EQ(topOf(expected[12]), 250 + 2400);

    // The flood-frequency view: the header, then the return periods.
    CRecordingPrintSurface flows = MakePooledPrintSurface(5000, 7000);
    ASSERT_EQ(PrintFittingsPages(*ffc, flows), 1);
    const QStringList ffcTexts = PooledPrintedTexts(PooledPrintedLines(flows));
    ASSERT_GE(ffcTexts.size(), 4);
    EXPECT_EQ(ffcTexts[2], "Fittings for Flood Frequency Curve - rural. Method: 2025");
    EXPECT_EQ(ffcTexts[3], "Return periods");
    // Three header texts, the section caption and the grid's nine rows.
    EXPECT_EQ(ffcTexts.size(), 4 + 9);
    // Row 8 of the grid is period 9.
    EXPECT_EQ(ffcTexts.back(), PooledPrintedRow(ffc->GetReturnPeriodGrid().GetSheet(), 8, 3));
}

TEST_F(PooledPrintingTest, FittingsPagesAsCounted)
{
    OpenGroup();
    // Lines before the return periods' grid: growth-curve view 8 header,
    // 6 L-moments, 2 caption, 4 parameter rows, 4 section head = 24; the
    // flood-frequency view 8 + 4 = 12. Then one line per grid row, header
    // included. Portrait pages take 65 lines, landscape ones 45.
    struct Case
    {
        bool growthCurve;
        int periods;
        bool landscape;
        int pages;
    };
    // Worked cases: growth curve with 30 periods needs 24 + 31 = 55 lines, over 45 landscape lines
    // but within 65 portrait ones. 40 periods make exactly 65 and still fit portrait. Flood
    // frequency with 30 periods needs 12 + 31 = 43, which fits landscape. With 40 it needs 53,
    // which does not.
    const Case cases[] = {
        {true, 8, false, 1},  {true, 8, true, 1},   {true, 30, false, 1}, {true, 30, true, 2},
        {true, 40, false, 1}, {true, 40, true, 2},  {false, 8, false, 1}, {false, 8, true, 1},
        {false, 30, false, 1}, {false, 30, true, 1}, {false, 40, false, 1}, {false, 40, true, 2},
        {true, 41, false, 2},  // 66 lines: one row on page 2
    };
    ChooseFittings(8);
    auto* growth = Open<CFVGroupFittings>(0x800, "Growth Curve fittings");
    auto* ffc = Open<CFVGroupFFCFittings>(0x800, "Fittings for Flood Frequency Curve");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.growthCurve ? "growth curve" : "flood frequency") << ", "
                                        << c.periods << " periods, " << (c.landscape ? "landscape" : "portrait"));
        ChooseFittings(c.periods);
        // The views are refreshed with the same hint used to open them, so their grids pick up the
        // new periods.
        m_document.UpdateAllViewsEx(nullptr, 0x800, &m_group);
        // Both views are driven through their shared base, the same way the print code reaches
        // them.
        CFVGroupFittingsBase& view = c.growthCurve ? static_cast<CFVGroupFittingsBase&>(*growth) : *ffc;
        CRecordingPrintSurface surface =
            c.landscape ? MakePooledPrintSurface(7000, 5000) : MakePooledPrintSurface(5000, 7000);
        const CPrintLine rect = PooledPrintRect(surface);
        // The arguments are a line height of 100 and the rectangle's height, i.e. 6500 portrait or
        // 4500 landscape. The count laid out must equal the pages PrintPage then produces.
        EXPECT_EQ(view.CalcPageCount(100, rect.Height(), 0), c.pages);
        ASSERT_EQ(PrintFittingsPages(view, surface), c.pages);

        const std::vector<CPooledPrintedLine> lines = PooledPrintedLines(surface);
        // Every grid row once.
        const CGridSheetModel& grid = view.GetReturnPeriodGrid().GetSheet();
        for (int row = 0; row <= c.periods; ++row)
        {
            // Each grid row must appear once over all pages, so a row at a page break is neither
            // lost nor printed twice.
            const QString printed = PooledPrintedRow(grid, row, grid.GetColumnCount());
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&](const CPooledPrintedLine& line) { return line.text == printed; }),
                      1)
                << printed.toStdString();
        }
        // Nothing below the page, no empty page.
        for (const auto& record : surface.texts)
            EXPECT_LE(record.rect.bottom, rect.bottom) << record.text.toStdString();
        for (const auto& record : surface.lines)
            EXPECT_LE(record.y1, rect.bottom);
        // Every counted page, indexed from 0, holds at least one text.
        for (int page = 0; page < c.pages; ++page)
            EXPECT_FALSE(PooledPrintedTexts(lines, page).isEmpty()) << page;
    }
    // No page height, no pages.
    EXPECT_EQ(growth->CalcPageCount(100, 0, 0), 0);
}

TEST_F(PooledPrintingTest, SectionHeadMovesToTheNextPage)
{
    OpenGroup();
    ChooseFittings(8);
    auto* growth = Open<CFVGroupFittings>(0x800, "Growth Curve fittings");
    // 2300 high: the 20 lines before the return periods leave 3, too few
    // for its 4-line head.
    CRecordingPrintSurface surface = MakePooledPrintSurface(5000, 2300 + 2 * kPooledPrintMargin);
    // 20 lines fill page 1 and leave 3 of 23 lines free; the 4-line head needs more, so it starts
    // page 2.
    ASSERT_EQ(growth->CalcPageCount(100, 2300, 0), 2);
    ASSERT_EQ(PrintFittingsPages(*growth, surface), 2);
    const std::vector<CPooledPrintedLine> lines = PooledPrintedLines(surface);
    const QStringList page1 = PooledPrintedTexts(lines, 0);
    const QStringList page2 = PooledPrintedTexts(lines, 1);
    ASSERT_FALSE(page1.isEmpty());
    ASSERT_FALSE(page2.isEmpty());
    EXPECT_FALSE(page1.contains("Return periods"));
    EXPECT_EQ(page2.front(), "Return periods");
    // Its rule at the foot of page 2's first line, the caption two lines down.
    const auto rule = std::find_if(surface.lines.begin(), surface.lines.end(),
                                   [](const auto& record) { return record.page == 1; });
    ASSERT_NE(rule, surface.lines.end());
    EXPECT_EQ(rule->y1, 350);
    EXPECT_EQ(rule->x2 - rule->x1, 4500);
    // Lines are kept in page order, so the index equal to page 1's count is page 2's first line.
    // Its top is 450, two lines below 250.
    EXPECT_EQ(lines[static_cast<std::size_t>(page1.size())].top, 450);
}

TEST_F(PooledPrintingTest, PartOfALargerJobAndOnlyForTheOpenProject)
{
    OpenGroup();
    ChooseFittings(30);
    auto* growth = Open<CFVGroupFittings>(0x800, "Growth Curve fittings");
    CRecordingPrintSurface alone = MakePooledPrintSurface(7000, 5000);
    // 30 periods need 55 lines, over the 45 of a landscape page, hence 2 pages.
    ASSERT_EQ(PrintFittingsPages(*growth, alone), 2);

    // From job page 3: the view's pages 1 and 2 on job pages 3 and 4.
    CRecordingPrintSurface part = MakePooledPrintSurface(7000, 5000);
    // Two new pages put the surface on page index 2 before the view prints, as job pages 1 and 2
    // of another part would.
    part.NewPage();
    part.NewPage();
    // The view's pages start at job page 3, so they go to surface pages 2 and 3.
    ASSERT_EQ(PrintFittingsPages(*growth, part, 3), 2);
    const std::vector<CPooledPrintedLine> aloneLines = PooledPrintedLines(alone);
    const std::vector<CPooledPrintedLine> partLines = PooledPrintedLines(part);
    EXPECT_EQ(PooledPrintedTexts(partLines, 2), PooledPrintedTexts(aloneLines, 0));
    EXPECT_EQ(PooledPrintedTexts(partLines, 3), PooledPrintedTexts(aloneLines, 1));
    EXPECT_TRUE(PooledPrintedTexts(partLines, 0).isEmpty());

    // Job page 4 printed first finds where the view's page 2 starts.
    growth->GetPrintState() = CFormPrintState();
    CRecordingPrintSurface second = MakePooledPrintSurface(7000, 5000);
    CPrintInfo info;
    info.currentPage = 4;
    // Job page 4 is the view's second and last page, so PrintPage returns false.
    EXPECT_FALSE(growth->PrintPage(second, PooledPrintRect(second), info, 3));
    EXPECT_EQ(PooledPrintedTexts(PooledPrintedLines(second)), PooledPrintedTexts(aloneLines, 1));

    // With another project open the view prints nothing.
    CDocTarnelQOV other;
    {
        // For this block the other document is the open project. After the block the fixture's
        // document is again the one the view prints for.
        CProjectDocumentScope scope(&other);
        CRecordingPrintSurface surface = MakePooledPrintSurface(5000, 7000);
        CPrintInfo page;
        page.drawRect = {0, 0, 5000, 7000};
        growth->OnPrint(surface, page);
        EXPECT_TRUE(surface.texts.empty());
    }
    CRecordingPrintSurface surface = MakePooledPrintSurface(5000, 7000);
    CPrintInfo page;
    page.drawRect = {0, 0, 5000, 7000};
    growth->OnPrint(surface, page);
    EXPECT_FALSE(surface.texts.empty());
}

TEST_F(PooledPrintingTest, HeterogeneityPageForThePrintAllJob)
{
    OpenGroup();
    auto* view = Open<CFVGroupHeterogeneity>(ViewHint::kHeterogeneity, "Heterogeneity measures");
    // The document's heterogeneity view must be the view opened above, reached through the
    // print-job interface.
    auto* pages = dynamic_cast<CIPrintJobPages*>(m_document.GetGroupHeterogeneityView());
    ASSERT_EQ(pages, view);
    // With the -1 arguments the view reports one job page.
    EXPECT_EQ(pages->CountJobPages(-1, -1, -1), 1);
    const auto printed = [&] {
        CRecordingPrintSurface surface = MakePooledPrintSurface(5000, 7000);
        CPrintInfo info;
        info.currentPage = 7;
        // Job page 7 with the view's part also starting at 7 is the view's only page, so false is
        // returned and no new page is opened.
        EXPECT_FALSE(pages->PrintJobPage(surface, PooledPrintRect(surface), info, 7));
        EXPECT_EQ(surface.newPages, 0);
        return surface;
    };
    const CRecordingPrintSurface surface = printed();
    const std::vector<CPooledPrintedLine> lines = PooledPrintedLines(surface);
    const QStringList texts = PooledPrintedTexts(lines);
    // The Copy text line by line, a tab as three blanks, empty lines kept.
    const auto value = [&](const char* id) { return view->findChild<QLabel*>(id)->text().trimmed(); };
    ASSERT_GE(texts.size(), 16);
    EXPECT_EQ(texts[0], "TARNEL 5 - NRFA Peak Flow Data");
    EXPECT_EQ(texts[2], "Heterogeneity measures");
    // Joined, as a long line is wrapped at blanks to the page's width.
    EXPECT_EQ(texts.mid(3).join(' '), (QStringList{"Heterogeneity measures",
                                         "Number of simulations   500",
                                         "L-CV/L-skewness distance",
                                         "Observed average   " + value("1203"),
                                         "Simulated mean of average   " + value("1205"),
                                         "Simulated S.D. of average   " + value("1207"),
                                         "Standardised test value H2   " + value("1209"),
                                         view->findChild<QPlainTextEdit*>("1137")->toPlainText(),
                                         "Standard deviation of L-CV",
                                         "Observed   " + value("1202"),
                                         "Simulated mean   " + value("1204"),
                                         "Simulated S.D.   " + value("1206"),
                                         "Standardised test value H1   " + value("1208"),
                                         view->findChild<QLineEdit*>("1138")->text()})
                                            .join(' '));
    for (const auto& record : surface.texts)
        EXPECT_LE(surface.GetTextWidth(record.text), 4500) << record.text.toStdString();
    // Lines 100 apart from the header's end, an empty line after the heading.
    EXPECT_EQ(lines[3].top, 950);
    EXPECT_EQ(lines[4].top, 1150);
    for (const auto& record : surface.texts)
        if (record.rect.top >= 950)
            EXPECT_EQ(record.align, CPrintSurface::Align::Left) << record.text.toStdString();

    // On a narrow page the advice wraps at blanks inside the rectangle.
    CRecordingPrintSurface narrow = MakePooledPrintSurface(3000, 7000);
    CPrintInfo narrowInfo;
    pages->PrintJobPage(narrow, PooledPrintRect(narrow), narrowInfo, 1);
    const QString advice = view->findChild<QPlainTextEdit*>("1137")->toPlainText();
    // The advice is at least 51 characters, so it must wrap on this page.
    ASSERT_GT(advice.size() * 50, 2500);
    EXPECT_TRUE(PooledPrintedTexts(PooledPrintedLines(narrow)).join(' ').contains(advice));
    for (const auto& record : narrow.texts)
        if (record.rect.top >= 950)
            EXPECT_LE(narrow.GetTextWidth(record.text), 2500) << record.text.toStdString();

    // Without a result: the header and the heading.
    CPoolingGroup empty;
    // Updating with an empty group clears the view's result; the fixture's group is then made
    // active again for the next print.
    m_document.UpdateAllViewsEx(nullptr, 0x200, &empty);
    m_document.SetActivePoolingGroup(&m_group);
    ASSERT_EQ(view->GetResult(), nullptr);
    const QStringList bare = PooledPrintedTexts(PooledPrintedLines(printed()));
    // Only the three header texts and the heading are printed.
    ASSERT_EQ(bare.size(), 4);
    EXPECT_EQ(bare[3], "Heterogeneity measures");
}

// The print-all job over the pooled views themselves: the growth-curve
// fittings' pages, the goodness page and the heterogeneity page, in that
// order, numbered as one job.
TEST_F(PooledPrintingTest, PrintAllJobOfThePooledViews)
{
    OpenGroup();
    ChooseFittings(30);
    Open<CFVGroupGoodness>(0x400, "Goodness of fit details");
    auto* growth = Open<CFVGroupFittings>(0x800, "Growth Curve fittings");
    Open<CFVGroupHeterogeneity>(0x200, "Heterogeneity measures");
    auto* all = Open<CDlgPrintAllPages>(0x100000, "Print All Pages");
    // These three parts start checked, and part 1066 cannot be chosen here.
    for (const char* id : {"1212", "1213", "1065"})
        EXPECT_TRUE(all->findChild<QCheckBox*>(id)->isChecked()) << id;
    EXPECT_FALSE(all->findChild<QCheckBox*>("1066")->isEnabled());

    CRecordingPrintSurface surface = MakePooledPrintSurface(7000, 5000);
    CPrintInfo info;
    // OnPreparePrinting opens a dialog, which is accepted here.
    m_hooks.ExpectDialog(QDialog::Accepted);
    ASSERT_TRUE(all->OnPreparePrinting(info));
    all->OnBeginPrinting(surface, info);
    // Two fittings pages on this landscape surface.
    ASSERT_EQ(info.maxPage, 4);
    for (info.currentPage = 1; info.currentPage <= info.maxPage; ++info.currentPage)
    {
        // The surface gets a new page before each job page after the first, matching the page
        // indexes read below.
        if (info.currentPage > 1)
            surface.NewPage();
        info.drawRect = {0, 0, 7000, 5000};
        all->OnPrint(surface, info);
    }
    all->OnEndPrinting(surface, info);
    const std::vector<CPooledPrintedLine> lines = PooledPrintedLines(surface);
    // The fittings' two pages as they print alone, then goodness, then
    // heterogeneity.
    CRecordingPrintSurface alone = MakePooledPrintSurface(7000, 5000);
    ASSERT_EQ(PrintFittingsPages(*growth, alone), 2);
    const std::vector<CPooledPrintedLine> aloneLines = PooledPrintedLines(alone);
    // Job pages 1 and 2 must match the fittings view printed on its own.
    EXPECT_EQ(PooledPrintedTexts(lines, 0), PooledPrintedTexts(aloneLines, 0));
    EXPECT_EQ(PooledPrintedTexts(lines, 1), PooledPrintedTexts(aloneLines, 1));
    EXPECT_EQ(PooledPrintedTexts(lines, 2).value(2), "Goodness of fit details");
    EXPECT_EQ(PooledPrintedTexts(lines, 3).value(2), "Heterogeneity measures");
    // Value 2 is the view title from the header; value 3 is the heading repeated in the body.
    EXPECT_EQ(PooledPrintedTexts(lines, 3).value(3), "Heterogeneity measures");
}

TEST_F(PooledPrintingTest, PrintCommandOfTheViews)
{
    OpenGroup();
    ChooseFittings(8);
    CPooledPrinterScope printer;
    // Each view is paired with whether its print command should be enabled.
    const std::vector<std::pair<CTarnelView*, bool>> views{
        {Open<CFVGroupGoodness>(0x400, "Goodness of fit details"), true},
        {Open<CFVGroupFittings>(0x800, "Growth Curve fittings"), true},
        {Open<CFVGroupFFCFittings>(0x800, "Fittings for Flood Frequency Curve"), true},
        {Open<CFVGroupHeterogeneity>(0x200, "Heterogeneity measures"), false},
    };
    for (const auto& [view, printable] : views)
    {
        SCOPED_TRACE(view->metaObject()->className());
        // The command is routed from the area to the active sub-window, so each view is made
        // active first.
        m_area.setActiveSubWindow(view->GetParentFrame());
        CCommandState state;
        const bool handled = GetRoutedCommandState(&m_area, CTarnelView::kCommandPrint, state);
        // A command that is not handled counts as not printable.
        EXPECT_EQ(handled && state.enabled, printable);
        if (!printable)
            continue;
        // The print dialog offers the counted pages; cancelled, nothing prints.
        int offered = -1;
        // The dialog answers Rejected after reading the page count it was offered.
        m_hooks.ExpectDialog([&](QDialog& dialog) {
            offered = dynamic_cast<QPrintDialog&>(dialog).maxPage();
            return static_cast<int>(QDialog::Rejected);
        });
        bool ran = false;
        EXPECT_TRUE(ExecuteRoutedCommand(&m_area, CTarnelView::kCommandPrint, ran));
        EXPECT_TRUE(ran);
        // 8 periods fit on one page on the default printer.
        EXPECT_EQ(offered, 1);
        // With the dialog cancelled, the view keeps no printer.
        EXPECT_EQ(view->GetLastPrinter(), nullptr);
    }
}

TEST_F(PooledPrintingTest, PdfPrintOuts)
{
    if (!tarnel_test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The fallback printer is the default for the whole test.
    CPooledPrinterScope printer;
    OpenGroup();
    ChooseFittings(8);
    auto* goodness = Open<CFVGroupGoodness>(0x400, "Goodness of fit details");
    auto* growth = Open<CFVGroupFittings>(0x800, "Growth Curve fittings");
    auto* ffc = Open<CFVGroupFFCFittings>(0x800, "Fittings for Flood Frequency Curve");

    // Texts with "fi" are left out: pdftotext gives the font's ligature.
    m_hooks.ExpectDialog(tarnel_test::PrintToPdf(folder.filePath("goodness.pdf")));
    ASSERT_TRUE(goodness->OnFilePrint());
    const QStringList goodnessPages = PooledPdfPages(folder.filePath("goodness.pdf"));
    ASSERT_EQ(goodnessPages.size(), 1);
    // The regular expression allows any white space between label and value, however the PDF text
    // comes back.
    EXPECT_TRUE(goodnessPages[0].contains(QRegularExpression("Number of simulations:\\s+500")));
    ExpectPooledInOrder(goodnessPages[0], {"TARNEL 5 - NRFA Peak Flow Data", "Number of simulations:", "500",
                                           "Gen. Logistic", "Kappa 3", "Gen. Logistic NFY", "Lowest absolute"});

    m_hooks.ExpectDialog(tarnel_test::PrintToPdf(folder.filePath("growth.pdf")));
    ASSERT_TRUE(growth->OnFilePrint());
    const QStringList growthPages = PooledPdfPages(folder.filePath("growth.pdf"));
    ASSERT_EQ(growthPages.size(), 1);
    // Only texts without "fi" are checked, in print order, down to the last grid row's cell 3 for
    // period 9.
    ExpectPooledInOrder(growthPages[0],
                        {"TARNEL 5 - NRFA Peak Flow Data", "Growth Curve", "L-CV:",
                         growth->findChild<QLabel*>("1236")->text(), "L-skewness:", "Location", "GEV",
                         "Return periods", "GL NFY", QString::fromStdString(growth->GetReturnPeriodGrid().GetSheet().GetDisplayText(3, 8))});

    m_hooks.ExpectDialog(tarnel_test::PrintToPdf(folder.filePath("ffc.pdf")));
    ASSERT_TRUE(ffc->OnFilePrint());
    const QStringList ffcPages = PooledPdfPages(folder.filePath("ffc.pdf"));
    ASSERT_EQ(ffcPages.size(), 1);
    ExpectPooledInOrder(ffcPages[0], {"TARNEL 5 - NRFA Peak Flow Data", "Flood Frequency Curve", "Return periods",
                                      "GL NFY", "9"});
    // The three print-outs are passed on under fixed names while the temporary folder still
    // exists.
    tarnel_test::KeepPrintOut(folder.filePath("goodness.pdf"), QStringLiteral("print-pooled-goodness.pdf"));
    tarnel_test::KeepPrintOut(folder.filePath("growth.pdf"), QStringLiteral("print-pooled-growth.pdf"));
    tarnel_test::KeepPrintOut(folder.filePath("ffc.pdf"), QStringLiteral("print-pooled-ffc.pdf"));
}

TEST_F(PooledPrintingTest, PagesCountedAgainOnTheChosenPrinter)
{
    if (!tarnel_test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CPooledPrinterScope printer;
    OpenGroup();
    ChooseFittings(30);
    auto* growth = Open<CFVGroupFittings>(0x800, "Growth Curve fittings");
    // Counted on the default printer, the 30 periods fit one page.
    ASSERT_EQ(growth->CalcPageCount(-1, -1, -1), 1);

    int offered = 0;
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        // The dialog's printer is read before the answer prints to an A5 PDF, then it is turned to
        // landscape.
        QPrinter* chosen = dynamic_cast<QPrintDialog&>(dialog).printer();
        offered = dynamic_cast<QPrintDialog&>(dialog).maxPage();
        const int result = tarnel_test::PrintToPdf(folder.filePath("a5.pdf"), QPageSize::A5)(dialog);
        chosen->setPageOrientation(QPageLayout::Landscape);
        return result;
    });
    ASSERT_TRUE(growth->OnFilePrint());
    // The dialog still offers the count from the default printer.
    EXPECT_EQ(offered, 1);
    const QStringList pages = PooledPdfPages(folder.filePath("a5.pdf"));
    // On A5 landscape the same grid needs two pages, so the pages are counted again on the chosen
    // printer.
    ASSERT_EQ(pages.size(), 2);
    const QString text = pages.join('\n');
    for (int period = 2; period <= 31; ++period)
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*%1\\s+\\d").arg(period))))
            << period;
    tarnel_test::KeepPrintOut(folder.filePath("a5.pdf"), QStringLiteral("print-pooled-growth-a5.pdf"));
}

}  // namespace
