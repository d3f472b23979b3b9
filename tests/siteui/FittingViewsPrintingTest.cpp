// Printing of the station fittings view and the single fitting view on the
// fixture station: the page count laid out with given metrics, the pages on
// the recording surface read line by line (the grid split over pages, the
// footnote on the last page, a part starting on a later job page), the
// single fitting page, the print command through the window routing, and
// one PDF print-out per view read back with pdftotext.

#include "siteui/FVStatFittings.h"
#include "siteui/FVStatSingleFitting.h"

#include "SiteDialogTestSupport.h"
#include "SiteViewsHarness.h"
#include "controls/DefaultPrinter.h"
#include "controls/RecordingPrintSurface.h"
#include "controls/SymbolButton.h"
#include "controls/TarnelView.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "project/ViewHints.h"
#include "qtsupport/PdfTextReader.h"
#include "series/FittingCodes.h"

#include <QComboBox>
#include <QPrintDialog>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace
{

using siteui_test::Child;
using siteui_test::SiteViewsHarness;

constexpr int kPrintSetLMOM = CDlgSelectFittings::kSetLMoments;
constexpr int kPrintSetLMED = CDlgSelectFittings::kSetLMedian;
constexpr int kPrintSetWRC = 0x8;  // Pearson Type III by moments, skew option "WRC"
// The recording surface of these tests: font height 50, no spacing, a
// printable rectangle 4500 wide from (250, 250).
constexpr int kPrintFont = 50;
constexpr int kPrintLeft = 250;
constexpr int kPrintTop = 250;

CRecordingPrintSurface MakeFittingsPrintSurface(int printableHeight)
{
    return CRecordingPrintSurface(
        CRecordingPrintSurface::Metrics{5000, printableHeight + 2 * kPrintTop, kPrintFont, 0, 50});
}

CPrintLine FittingsPrintRect(int printableHeight)
{
    return {kPrintLeft, kPrintTop, 5000 - kPrintLeft, kPrintTop + printableHeight};
}

// One printed line: its page, its top and its non-empty texts joined by " | ".
struct CPrintedLine
{
    int page = 0;
    int top = 0;
    QString text;
};

std::vector<CPrintedLine> PrintedLines(const CRecordingPrintSurface& surface)
{
    std::vector<CPrintedLine> lines;
    for (const auto& record : surface.texts)
    {
        const QString text = record.text.trimmed();
        if (text.isEmpty())
            continue;
        if (!lines.empty() && lines.back().page == record.page && lines.back().top == record.rect.top)
            lines.back().text += QStringLiteral(" | ") + text;
        else
            lines.push_back({record.page, record.rect.top, text});
    }
    return lines;
}

QStringList PrintedTexts(const std::vector<CPrintedLine>& lines, int page = -1)
{
    QStringList texts;
    for (const CPrintedLine& line : lines)
        if (page < 0 || line.page == page)
            texts << line.text;
    return texts;
}

// The printed line starting with the text; null when none.
const CPrintedLine* FindPrintedLine(const std::vector<CPrintedLine>& lines, const QString& start)
{
    for (const CPrintedLine& line : lines)
        if (line.text.startsWith(start))
            return &line;
    return nullptr;
}

// Nothing drawn below the rectangle's bottom.
void ExpectWithinPage(const CRecordingPrintSurface& surface, const CPrintLine& rect)
{
    for (const auto& record : surface.texts)
        EXPECT_LE(record.rect.bottom, rect.bottom) << record.text.toStdString();
    for (const auto& record : surface.lines)
        EXPECT_LE(record.y1, rect.bottom);
}

class CFittingsPrinterScope
{
public:
    explicit CFittingsPrinterScope(DefaultPrinterSource source) : m_previous(SetDefaultPrinterSource(source)) {}
    ~CFittingsPrinterScope() { SetDefaultPrinterSource(m_previous); }
    CFittingsPrinterScope(const CFittingsPrinterScope&) = delete;
    CFittingsPrinterScope& operator=(const CFittingsPrinterScope&) = delete;

private:
    DefaultPrinterSource m_previous;
};

// The print-out's pages as pdftotext reads them.
QStringList FittingsPdfPages(const QString& path)
{
    return tarnel_test::ReadPdfText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

// The print dialog answered OK, printing to the PDF file; the printer's
// resolution is kept.
tarnel_test::CUiHooksTestScope::DialogScript PrintFittingsTo(const QString& path, int* resolution)
{
    return [path, resolution](QDialog& dialog) {
        *resolution = dynamic_cast<QPrintDialog&>(dialog).printer()->resolution();
        return tarnel_test::PrintToPdf(path)(dialog);
    };
}

void ChoosePrintedFitting(QComboBox& list, const QString& text)
{
    list.setCurrentIndex(list.findText(text));
}

// The table row's non-empty cells as a printed line shows them.
QString PrintedTableRow(const CGridSheetModel& table, int row)
{
    QStringList cells;
    for (int column = 1; column <= table.GetColumnCount(); ++column)
        if (const QString text = QString::fromStdString(table.GetDisplayText(column, row)).trimmed(); !text.isEmpty())
            cells << text;
    return cells.join(QStringLiteral(" | "));
}

// Each text found in the page text after the one before it.
void ExpectInOrder(const QString& page, const QStringList& texts)
{
    qsizetype at = 0;
    for (const QString& text : texts)
    {
        const qsizetype found = page.indexOf(text, at);
        EXPECT_GE(found, at) << text.toStdString() << " in\n" << page.toStdString();
        at = std::max(at, found);
    }
}

class FittingViewsPrintingTest : public SiteViewsHarness
{
protected:
    // GL, Gumbel and GEV by L-moments, Gumbel by L-median: four fittings.
    CFVStatFittings* OpenFourFittings()
    {
        m_document.SetSelectedFittingOption(kDistributionGL, kPrintSetLMOM);
        m_document.SetSelectedFittingOption(kDistributionG, kPrintSetLMOM | kPrintSetLMED);
        m_document.SetSelectedFittingOption(kDistributionGEV, kPrintSetLMOM);
        return Open<CFVStatFittings>(ViewHint::kSiteFittings);
    }

    // Prints the view's pages one after the other, as its own job.
    static int PrintAllPages(CFVStatFittings& view, CRecordingPrintSurface& surface, const CPrintLine& rect,
                             int firstJobPage = 1)
    {
        CPrintInfo info;
        int page = firstJobPage;
        for (;; ++page)
        {
            if (page > firstJobPage)
                surface.NewPage();
            info.currentPage = page;
            if (!view.PrintPage(surface, rect, info, firstJobPage))
                break;
        }
        return page - firstJobPage + 1;
    }
};

TEST_F(FittingViewsPrintingTest, PageCountLaysThePagesOut)
{
    auto* view = OpenFourFittings();
    CGridSheetModel& parameters = view->GetParameterGrid().GetSheet();
    CGridSheetModel& periods = view->GetReturnPeriodGrid().GetSheet();
    // Heights: header 8L + 3G, standardisation 3L + 2G, caption 2L + G, the
    // parameter rows + 1 lines of L + G, caption 4L + 2G, the fittings + 1
    // lines of L + G, footnote 4L + 2G: 23 + R + C lines when G is 0.
    struct Case
    {
        int rows;
        int fittings;
        int lineHeight;
        int gap;
        int pageHeight;
        int pages;
    };
    const Case cases[] = {
        {5, 4, 50, 0, 3000, 1},   // 32 lines
        {50, 4, 50, 0, 3000, 2},  // the parameters grid splits
        {30, 8, 50, 0, 3000, 2},  // 61 lines: the footnote alone on page 2
        {29, 8, 50, 0, 3000, 1},  // 60 lines fill the page exactly
        {20, 4, 60, 0, 3000, 1},  // 47 lines of 60 = 2820
        {20, 4, 60, 10, 3000, 2}, // 36 gaps add 360: 3180
        {5, 4, 50, 0, 0, 1},      // no page height
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.fittings << " fittings, L " << c.lineHeight
                                        << ", G " << c.gap << ", H " << c.pageHeight);
        parameters.SetRowCount(c.rows);
        periods.SetColumnCount(c.fittings);
        EXPECT_EQ(view->GetPrintPageCount(c.lineHeight, c.pageHeight, c.gap), c.pages);
    }

    // The count agrees with the pages printed on a surface of those metrics.
    parameters.SetRowCount(50);
    periods.SetColumnCount(4);
    CRecordingPrintSurface surface = MakeFittingsPrintSurface(3000);
    EXPECT_EQ(PrintAllPages(*view, surface, FittingsPrintRect(3000)), 2);
}

TEST_F(FittingViewsPrintingTest, OnePageInBlockOrder)
{
    auto* view = OpenFourFittings();
    CRecordingPrintSurface surface = MakeFittingsPrintSurface(3000);
    const CPrintLine rect = FittingsPrintRect(3000);
    ASSERT_EQ(PrintAllPages(*view, surface, rect), 1);
    const std::vector<CPrintedLine> lines = PrintedLines(surface);
    const QStringList texts = PrintedTexts(lines);

    ASSERT_GE(texts.size(), 16);
    EXPECT_EQ(texts[0], "TARNEL 5 - NRFA Peak Flow Data");
    EXPECT_TRUE(texts[1].startsWith("Printed : "));
    EXPECT_EQ(texts[2], "Station : 27001 (Fixture Brook)");
    EXPECT_EQ(texts[3], "Station fittings - Fixture Brook @ Ashford Mill");
    EXPECT_EQ(texts[4], "Not standardised.");
    EXPECT_EQ(texts[5], "Fitted parameters");
    // No fitting has a fourth parameter: the hidden "H" column is not printed.
    EXPECT_EQ(texts[6], "Location | Scale | Shape | Bound");
    EXPECT_EQ(texts[7], "GL - LMOM | 57.615 | 10.882 | -0.357 | 27.174");
    EXPECT_EQ(texts[8], "G - LMOM | 53.810 | 19.560");
    EXPECT_EQ(texts[10], "GEV - LMOM | 51.786 | 14.143 | -0.272 | -0.121");
    EXPECT_EQ(texts[11], "Return periods");
    EXPECT_TRUE(texts[12].startsWith("2 | 5 | 10 | * 20 |")) << texts[12].toStdString();
    EXPECT_TRUE(texts[13].startsWith("GL - LMOM | 57.615 |")) << texts[13].toStdString();
    EXPECT_TRUE(texts[15].startsWith("G - LMED | 58.050 |")) << texts[15].toStdString();
    EXPECT_TRUE(texts[16].startsWith("GEV - LMOM | 57.237 |")) << texts[16].toStdString();
    EXPECT_EQ(texts.back(), "* Target return period > record length");
    EXPECT_EQ(texts.size(), 18);

    // Positions in line steps of 50 from the top: the standardisation after
    // the 8-line header, the caption 3 lines on, the grid 2 lines later, the
    // return periods' rule at the end of the grid's 6 lines and its caption
    // two lines below, the transposed grid 4 lines after the rule's line,
    // the footnote a line into its block after the 5 grid lines.
    EXPECT_EQ(FindPrintedLine(lines, "Not standardised.")->top, kPrintTop + 8 * 50);
    EXPECT_EQ(FindPrintedLine(lines, "Fitted parameters")->top, kPrintTop + 11 * 50);
    EXPECT_EQ(FindPrintedLine(lines, "Location")->top, kPrintTop + 13 * 50);
    EXPECT_EQ(FindPrintedLine(lines, "Return periods")->top, kPrintTop + 21 * 50);
    EXPECT_EQ(FindPrintedLine(lines, "2 | 5")->top, kPrintTop + 23 * 50);
    EXPECT_EQ(FindPrintedLine(lines, "* Target")->top, kPrintTop + 29 * 50);
    ExpectWithinPage(surface, rect);
}

TEST_F(FittingViewsPrintingTest, ParameterGridContinuesOnPageTwo)
{
    m_document.SetSelectedFittingOption(kDistributionGL, kPrintSetLMOM);
    m_document.SetSelectedFittingOption(kDistributionG, kPrintSetLMOM | kPrintSetLMED);
    m_document.SetSelectedFittingOption(kDistributionGEV, kPrintSetLMOM | kPrintSetLMED);
    auto* view = Open<CFVStatFittings>(ViewHint::kSiteFittings);
    // 900 high: 13 lines of blocks, then 5 of the grid's 6 lines.
    const CPrintLine rect = FittingsPrintRect(900);
    ASSERT_EQ(view->GetPrintPageCount(50, 900, 0), 2);

    const auto expectPages = [&](const CRecordingPrintSurface& surface, int firstPage) {
        const std::vector<CPrintedLine> lines = PrintedLines(surface);
        const QStringList page1 = PrintedTexts(lines, firstPage);
        const QStringList page2 = PrintedTexts(lines, firstPage + 1);
        ASSERT_FALSE(page1.isEmpty());
        ASSERT_FALSE(page2.isEmpty());
        EXPECT_TRUE(page1.back().startsWith("GEV - LMOM")) << page1.back().toStdString();
        EXPECT_FALSE(page1.contains("Return periods"));
        EXPECT_TRUE(page2.front().startsWith("GEV - LMED")) << page2.front().toStdString();
        EXPECT_EQ(lines[static_cast<std::size_t>(page1.size())].top, kPrintTop);
        EXPECT_EQ(page2[1], "Return periods");
        EXPECT_FALSE(page2.contains("Fitted parameters"));
        EXPECT_EQ(page2.back(), "* Target return period > record length");
        ExpectWithinPage(surface, rect);
    };
    CRecordingPrintSurface alone = MakeFittingsPrintSurface(900);
    ASSERT_EQ(PrintAllPages(*view, alone, rect), 2);
    expectPages(alone, 0);

    // The same pages as the part of a larger job that starts on job page 3.
    CRecordingPrintSurface part = MakeFittingsPrintSurface(900);
    part.NewPage();
    part.NewPage();
    ASSERT_EQ(PrintAllPages(*view, part, rect, 3), 2);
    expectPages(part, 2);

    // The second page printed on its own finds where it starts.
    CRecordingPrintSurface second = MakeFittingsPrintSurface(900);
    view->GetPrintState() = CFormPrintState();
    CPrintInfo info;
    info.currentPage = 2;
    EXPECT_FALSE(view->PrintPage(second, rect, info, 1));
    const QStringList texts = PrintedTexts(PrintedLines(second));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.front().startsWith("GEV - LMED"));
}

TEST_F(FittingViewsPrintingTest, FootnoteMovesToTheLastPage)
{
    auto* view = OpenFourFittings();
    view->GetParameterGrid().GetSheet().SetRowCount(30);
    view->GetReturnPeriodGrid().GetSheet().SetColumnCount(8);
    const CPrintLine rect = FittingsPrintRect(3000);
    CRecordingPrintSurface surface = MakeFittingsPrintSurface(3000);
    ASSERT_EQ(PrintAllPages(*view, surface, rect), 2);
    const std::vector<CPrintedLine> lines = PrintedLines(surface);
    const QStringList page2 = PrintedTexts(lines, 1);
    EXPECT_EQ(page2, QStringList{"* Target return period > record length"});
    // A line into its block at the page's top, its rule below it.
    EXPECT_EQ(lines.back().top, kPrintTop + 50);
    ASSERT_FALSE(surface.lines.empty());
    EXPECT_EQ(surface.lines.back().page, 1);
    EXPECT_EQ(surface.lines.back().y1, kPrintTop + 100);
    EXPECT_FALSE(PrintedTexts(lines, 0).contains("* Target return period > record length"));
    ExpectWithinPage(surface, rect);
}

TEST_F(FittingViewsPrintingTest, SingleFittingPage)
{
    m_station->SetNumber(3826002220u);
    m_document.SetSelectedFittingOption(kDistributionG, kPrintSetLMOM);
    m_document.SetSelectedFittingOption(kDistributionGEV, kPrintSetLMOM);
    m_document.SetSelectedFittingOption(kDistributionP3, kPrintSetWRC);
    auto* view = Open<CFVStatSingleFitting>(ViewHint::kSingleFitting);
    struct Case
    {
        const char* distribution;
        const char* method;
        const char* fittingLine;
        QStringList parameters;  // empty: Pearson Type III's x0, gamma and beta as shown
        const char* bound;       // null: as shown
    };
    // GEV and Gumbel by L-moments: the independent values of the fittings
    // table's test; Gumbel shows two displays.
    const Case cases[] = {
        {"Generalised Extreme Value", "L-moments", "Generalised Extreme Value, L-moments",
         {"u = 51.786", "k = -0.272", "α = 14.143"}, "Bound = -0.121"},
        {"Pearson Type III", "Moments", "Pearson Type III, Moments, WRC", {}, nullptr},
        {"Gumbel", "L-moments", "Gumbel, L-moments", {"u = 53.810", "α = 19.560"}, "No bound"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fittingLine);
        ChoosePrintedFitting(Child<QComboBox>(*view, "1102"), c.distribution);
        ChoosePrintedFitting(Child<QComboBox>(*view, "1103"), c.method);
        CRecordingPrintSurface surface = MakeFittingsPrintSurface(6000);
        CPrintInfo info;
        view->PrintPage(surface, FittingsPrintRect(6000), info);
        EXPECT_EQ(surface.newPages, 0);
        const QStringList texts = PrintedTexts(PrintedLines(surface));

        QStringList expected{"TARNEL 5 - NRFA Peak Flow Data",
                             texts.value(1),
                             "Station : 3826002220 (Fixture Brook)",
                             "Individual distribution fits - Fixture Brook @ Ashford Mill",
                             c.fittingLine,
                             "Station details",
                             "Number:    3826002220",
                             "Name:    Fixture Brook",
                             "Location:    Ashford Mill",
                             "Years:    10",
                             "Fitted parameters"};
        if (c.parameters.isEmpty())
            expected << "xo = " + view->GetDisplay(0).GetValueText() << "γ = " + view->GetDisplay(2).GetValueText()
                     << "β = " + view->GetDisplay(1).GetValueText();
        else
            expected << c.parameters;
        expected << (c.bound ? QString::fromLatin1(c.bound) : view->GetBoundText().text()) << "Not standardised."
                 << "Return Period | Magnitude | Confidence Intervals";
        ASSERT_GE(texts.size(), expected.size());
        EXPECT_EQ(texts.mid(0, expected.size()), expected);
        EXPECT_TRUE(texts[1].startsWith("Printed : "));
        // Then the table's rows 1 to n.
        const CGridSheetModel& table = view->GetTable().GetSheet();
        EXPECT_EQ(texts.size(), expected.size() + table.GetRowCount());
        EXPECT_EQ(texts.value(expected.size()), PrintedTableRow(table, 1));
        EXPECT_EQ(texts.back(), PrintedTableRow(table, table.GetRowCount()));
        EXPECT_TRUE(texts.back().startsWith("*")) << texts.back().toStdString();
    }
}

TEST_F(FittingViewsPrintingTest, PrintCommandRoutesToBothViews)
{
    CFittingsPrinterScope printer([] { return MakeFallbackPrinter(); });
    m_document.SetSelectedFittingOption(kDistributionG, kPrintSetLMOM);
    auto* fittings = Open<CFVStatFittings>(ViewHint::kSiteFittings);
    auto* single = Open<CFVStatSingleFitting>(ViewHint::kSingleFitting);
    for (CTarnelView* view : std::vector<CTarnelView*>{fittings, single})
    {
        SCOPED_TRACE(view->metaObject()->className());
        m_area.setActiveSubWindow(view->GetParentFrame());
        CCommandState state;
        ASSERT_TRUE(GetRoutedCommandState(&m_area, CTarnelView::kCommandPrint, state));
        EXPECT_TRUE(state.enabled);
        // Run: the print dialog opens; cancelled, nothing prints.
        m_ui.ExpectDialog(QDialog::Rejected);
        bool ran = false;
        EXPECT_TRUE(ExecuteRoutedCommand(&m_area, CTarnelView::kCommandPrint, ran));
        EXPECT_TRUE(ran);
        ASSERT_FALSE(m_ui.dialogs.empty());
        EXPECT_EQ(m_ui.dialogs.back().className, "QPrintDialog");
        EXPECT_EQ(view->GetLastPrinter(), nullptr);
    }
}

TEST_F(FittingViewsPrintingTest, PdfPrintOutsOfBothViews)
{
    if (!tarnel_test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CFittingsPrinterScope printer([] { return MakeFallbackPrinter(); });
    m_document.SetSelectedFittingOption(kDistributionG, kPrintSetLMOM);
    m_document.SetSelectedFittingOption(kDistributionGEV, kPrintSetLMOM);
    auto* fittings = Open<CFVStatFittings>(ViewHint::kSiteFittings);
    auto* single = Open<CFVStatSingleFitting>(ViewHint::kSingleFitting);

    // Texts with "fi" are left out: pdftotext gives the font's ligature.
    int resolution = 0;
    m_ui.ExpectDialog(PrintFittingsTo(folder.filePath("fittings.pdf"), &resolution));
    ASSERT_TRUE(fittings->OnFilePrint());
    EXPECT_EQ(resolution, 600);
    const QStringList fittingsPages = FittingsPdfPages(folder.filePath("fittings.pdf"));
    ASSERT_EQ(fittingsPages.size(), 1);
    ExpectInOrder(fittingsPages[0], {"TARNEL 5 - NRFA Peak Flow Data", "Station : 27001 (Fixture Brook)",
                                     "Fixture Brook @ Ashford Mill", "Not standardised.",
                                     "Fitted parameters", "Location", "Bound", "G - LMOM", "53.810",
                                     "GEV - LMOM", "-0.121", "Return periods", "* 20", "GEV - LMOM", "57.237",
                                     "* Target return period > record length"});

    ChoosePrintedFitting(Child<QComboBox>(*single, "1102"), "Generalised Extreme Value");
    m_ui.ExpectDialog(PrintFittingsTo(folder.filePath("single.pdf"), &resolution));
    ASSERT_TRUE(single->OnFilePrint());
    EXPECT_EQ(resolution, 600);
    tarnel_test::KeepPrintOut(folder.filePath("fittings.pdf"), QStringLiteral("print-fittings.pdf"));
    tarnel_test::KeepPrintOut(folder.filePath("single.pdf"), QStringLiteral("print-single.pdf"));
    const QStringList singlePages = FittingsPdfPages(folder.filePath("single.pdf"));
    ASSERT_EQ(singlePages.size(), 1);
    ExpectInOrder(singlePages[0],
                  {"TARNEL 5 - NRFA Peak Flow Data", "Individual distribution", "Fixture Brook @ Ashford Mill",
                   "Generalised Extreme Value, L-moments", "Station details", "Number:", "27001", "Years:",
                   "Fitted parameters", "u = 51.786", "k = -0.272", "= 14.143", "Bound = -0.121",
                   "Not standardised.", "Return Period", "Magnitude", "57.24"});
}

TEST_F(FittingViewsPrintingTest, PagesCountedAgainOnTheChosenPrinter)
{
    if (!tarnel_test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CFittingsPrinterScope printer([] { return MakeFallbackPrinter(); });
    auto* view = OpenFourFittings();
    view->GetParameterGrid().GetSheet().SetRowCount(80);
    // The counts on A4 (the default printer) and on A5, from each page's
    // line height and printable height.
    const auto countOn = [&](QPageSize::PageSizeId size) {
        auto paper = MakeFallbackPrinter();
        paper->setPageSize(QPageSize(size));
        CMeasuringPrintSurface measure(*paper);
        return view->GetPrintPageCount(measure.GetFontHeight(), measure.GetDeviceHeight() - 500, 0);
    };
    const int a4 = countOn(QPageSize::A4);
    const int a5 = countOn(QPageSize::A5);
    ASSERT_GT(a5, a4);

    int offered = 0;
    m_ui.ExpectDialog([&](QDialog& dialog) {
        offered = dynamic_cast<QPrintDialog&>(dialog).maxPage();
        return tarnel_test::PrintToPdf(folder.filePath("a5.pdf"), QPageSize::A5)(dialog);
    });
    ASSERT_TRUE(view->OnFilePrint());
    EXPECT_EQ(offered, a4);
    const QStringList pages = FittingsPdfPages(folder.filePath("a5.pdf"));
    ASSERT_EQ(pages.size(), a5);
    EXPECT_TRUE(pages.back().contains("* Target return period > record length"));
}

}  // namespace
