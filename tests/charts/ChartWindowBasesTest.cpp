// The chart page and chart view bases: drawing at the window's size, no
// copying and no context menu on a chart page, the printed chart page, the
// zoom and save buttons of the frequency views.

#include "charts/DlgTabChartBase.h"
#include "charts/FVChartBaseFrequency.h"

#include "charts/ChartViewer.h"
#include "charts/XYChart.h"
#include "controls/FrmTarnelBase.h"
#include "controls/ViewTab.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "qtsupport/PdfTextReader.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <vector>

namespace
{

// Draws a titled chart of the viewer's size and keeps the widths drawn.
template <class Base>
class RecordingChartWindow : public Base
{
public:
    using Base::Base;
    // Records the viewer's width before drawing, then hands the viewer a chart of exactly its size
    // with a plot area inset 40 pixels on each side, so a 640 by 400 viewer gets a 560 by 320 plot
    // area.
    void DrawChart(CChartViewer* viewer) override
    {
        widths.push_back(viewer->width());
        auto* chart = new XYChart(viewer->width(), viewer->height());
        chart->SetPlotArea(40, 40, viewer->width() - 80, viewer->height() - 80, 0xFFFFFF);
        chart->AddTitle("Sample chart title");
        chart->XAxis()->SetLinearScale(0, 10);
        viewer->SetChart(chart);
    }
    // One width per draw, in order; the tests read the last one after processing events to see the
    // size of the newest draw.
    std::vector<int> widths;
};
using RecordingChartPage = RecordingChartWindow<CDlgTabChartBase>;
using RecordingChartView = RecordingChartWindow<CFVChartBaseFrequency>;

// The document and a scope made from it; the scope is declared second, so it is built after the
// document and destroyed before it.
class ChartWindowBasesTest : public ::testing::Test
{
protected:
    CDocTarnelQOV m_document;
    CProjectDocumentScope m_scope{&m_document};
};

TEST_F(ChartWindowBasesTest, ChartPageDrawsAtItsSizeAndNeitherCopiesNorShowsAMenu)
{
    RecordingChartPage page;
    page.CreatePage(nullptr);
    EXPECT_EQ(page.GetChartKind(), -1);
    EXPECT_EQ(page.GetViewer()->objectName(), "1673");
    page.resize(640, 420);
    page.show();
    QApplication::processEvents();
    ASSERT_FALSE(page.widths.empty());
    EXPECT_EQ(page.widths.back(), 640);
    // The chart takes the viewer's height, which here is the page's height less kViewerTop.
    EXPECT_EQ(page.GetViewer()->GetChart()->Height(), 420 - CDlgTabChartBase::kViewerTop);
    page.resize(500, 420);
    QApplication::processEvents();
    EXPECT_EQ(page.widths.back(), 500);
    EXPECT_EQ(page.GetViewer()->GetChart()->Width(), 500);

    // Text is put on the clipboard first, so finding it unchanged shows that copying the grid
    // wrote nothing.
    QApplication::clipboard()->setText("kept");
    page.OnCopyGrid();
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");

    // The hooks record any menu shown; an empty record and no popup widget show that the
    // context-menu event opened nothing.
    tarnel_test::CUiHooksTestScope hooks;
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(100, 100), page.mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(page.GetViewer(), &menu);
    QApplication::processEvents();
    EXPECT_TRUE(hooks.menus.empty());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(ChartWindowBasesTest, ChartPagePrintsHeaderAndChartOnAPrinterOnly)
{
    // The printed text is read back from the PDF with pdftotext, so without it the test cannot
    // check the print.
    if (!tarnel_test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir folder;
    CFrmTarnelBase frame;
    frame.setWindowTitle("Pooling group graphs");
    auto* view = new CViewTab;
    frame.setWidget(view);
    auto* page = new RecordingChartPage;
    view->AddPage(page);
    frame.resize(520, 380);
    frame.show();
    QApplication::processEvents();
    ASSERT_NE(page->GetViewer()->GetChart(), nullptr);
    tarnel_test::SaveScreenshot(frame, "chart-page-tab-view");

    // On a screen or image painter the hook draws nothing.
    QImage white(400, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    {
        // An image painter is not a printer, so the page's print hook must leave every pixel
        // white.
        QPainter painter(&white);
        page->PrintPage(painter);
    }
    EXPECT_EQ(white.convertToFormat(QImage::Format_RGB32).pixel(200, 150) & 0xFFFFFF, 0xFFFFFFu);
    bool allWhite = true;
    // The loops stop at the first pixel that is not white.
    for (int y = 0; y < white.height() && allWhite; ++y)
        for (int x = 0; x < white.width() && allWhite; ++x)
            allWhite = (white.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_TRUE(allWhite);

    const QString path = folder.filePath("chart-page.pdf");
    tarnel_test::CUiHooksTestScope hooks;
    // The print dialog is answered by printing to a PDF file at the path.
    hooks.ExpectDialog(tarnel_test::PrintToPdf(path));
    ASSERT_TRUE(view->OnFilePrint());
    tarnel_test::KeepPrintOut(path, "chart-page-print.pdf");
    const QString text = tarnel_test::ReadPdfText(path);
    // indexOf gives -1 for a missing text, so the checks below need all three present and in the
    // order header, window title, chart title.
    const qsizetype header = text.indexOf("TARNEL 5 - NRFA Peak Flow Data");
    const qsizetype title = text.indexOf("Pooling group graphs");
    const qsizetype chart = text.indexOf("Sample chart title");
    EXPECT_GE(header, 0) << text.toStdString();
    EXPECT_GT(title, header);
    EXPECT_GT(chart, title);
}

TEST_F(ChartWindowBasesTest, FrequencyViewZoomModesAndSaveName)
{
    RecordingChartView view;
    // A chart view reports kind 3 where a chart page reports -1.
    EXPECT_EQ(view.GetChartKind(), 3);
    EXPECT_EQ(view.GetSaveButton()->text(), " Save chart");
    EXPECT_FALSE(view.GetCommandMap().Handles(CTarnelView::kCommandPrint));
    CChartViewer* viewer = view.GetViewer();
    view.resize(700, 450);
    view.show();
    QApplication::processEvents();
    ASSERT_FALSE(view.widths.empty());
    EXPECT_EQ(view.widths.back(), viewer->width());

    // "[+]": clicks zoom in; "[-]": the same clicks zoom out; each stays.
    view.GetZoomInButton()->click();
    EXPECT_EQ(viewer->GetMouseUsage(), CChartViewer::kMouseUsageZoomIn);
    const int x = viewer->width() / 2;
    // Two zoom-in clicks at the centre halve the view-port twice, 1 to 0.5 to 0.25, with the mouse
    // usage staying on zoom-in between them.
    for (int click = 0; click < 2; ++click)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 100), viewer->mapToGlobal(QPointF(x, 100)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewer, &press);
    }
    EXPECT_DOUBLE_EQ(viewer->GetViewPortWidth(), 0.25);
    view.GetZoomOutButton()->click();
    EXPECT_EQ(viewer->GetMouseUsage(), CChartViewer::kMouseUsageZoomOut);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 100), viewer->mapToGlobal(QPointF(x, 100)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // One click after switching to zoom-out doubles the width back from 0.25 to 0.5.
    QApplication::sendEvent(viewer, &press);
    EXPECT_DOUBLE_EQ(viewer->GetViewPortWidth(), 0.5);

    tarnel_test::CUiHooksTestScope hooks;
    // An empty result is queued for the save dialog; the test then reads the file name recorded
    // for the one dialog shown.
    hooks.ExpectFileDialog(CUiFileDialogResult{});
    view.GetSaveButton()->click();
    ASSERT_EQ(hooks.fileDialogs.size(), 1u);
    EXPECT_EQ(hooks.fileDialogs.front().fileName, "<override to specify a file name>");
}

}  // namespace
