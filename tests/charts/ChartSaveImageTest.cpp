/*
 * Tests SaveChartAsImage and CChartViewer without real windows. CUiHooksTestScope queues scripted
 * answers for file dialogs and message boxes and records each call, so the tests can assert the
 * dialog's arguments, the message text and the files written. The fixture gives every test a
 * temporary folder and a viewer holding the sample growth chart. The viewer tests check that the
 * chart handed over is the one shown, the viewer's size hint and a grabbed pixel. The Screenshot
 * test writes extra chart files only when TARNEL_SCREENSHOT_DIR is set.
 */
#include "charts/ChartSaveImage.h"
#include "charts/ChartViewer.h"

#include "charts/SampleGrowthChart.h"
#include "qtsupport/RefusedSaveTargets.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace
{

// An accepted dialog result choosing one file. An empty filter means no filter was picked, so only
// the name decides the format.
CUiFileDialogResult ChosenFile(const QString& path, const QString& filter = {})
{
    CUiFileDialogResult result;
    result.accepted = true;
    result.files = QStringList{path};
    result.selectedFilter = filter;
    return result;
}

class SaveChartAsImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // release() hands the raw pointer to SetChart, so the unique_ptr no longer deletes the
        // chart.
        m_viewer.SetChart(tarnel_sample::MakeSampleGrowthChart().release());
    }
    QString PathOf(const QString& name) const { return QDir(m_folder.path()).filePath(name); }

    // m_folder is declared before m_viewer, so it is destroyed after the viewer.
    QTemporaryDir m_folder;
    CChartViewer m_viewer;
};

TEST_F(SaveChartAsImageTest, AsksWithTheSixFormatsAndTheGivenName)
{
    tarnel_test::CUiHooksTestScope hooks;
    // A default CUiFileDialogResult is not accepted, so it stands for Cancel.
    hooks.ExpectFileDialog(CUiFileDialogResult{});
    SaveChartAsImage(&m_viewer, QStringLiteral("Growth curve 27001"));
    ASSERT_EQ(hooks.fileDialogs.size(), 1u);
    const CUiFileDialogCall& call = hooks.fileDialogs.front();
    EXPECT_EQ(call.mode, CUiFileDialogCall::Mode::Save);
    EXPECT_EQ(call.fileName, QStringLiteral("Growth curve 27001"));
    EXPECT_EQ(call.nameFilters, QStringList({"PNG (*.png)", "JPG (*.jpg)", "GIF (*.gif)", "BMP (*.bmp)",
                                             "SVG (*.svg)", "PDF (*.pdf)"}));
    EXPECT_TRUE(call.extensionFromFilter);
    // Cancel writes and shows nothing.
    EXPECT_TRUE(QDir(m_folder.path()).isEmpty());
    EXPECT_TRUE(hooks.messageBoxes.empty());
}

TEST_F(SaveChartAsImageTest, WritesTheFormatOfTheChosenName)
{
    struct Case
    {
        const char* chosen;
        const char* filter;
        const char* written;
        QByteArray format;
    };
    // A name with an extension keeps it. A bare name gets .png, or the extension of the chosen
    // filter, as with "other" and GIF.
    const Case cases[] = {
        {"a.gif", "", "a.gif", "gif"},
        {"name", "", "name.png", "png"},
        {"other", "GIF (*.gif)", "other.gif", "gif"},
        {"vector.svg", "", "vector.svg", "svg"},
    };
    for (const Case& c : cases)
    {
        tarnel_test::CUiHooksTestScope hooks;
        hooks.ExpectFileDialog(ChosenFile(PathOf(QLatin1String(c.chosen)), QLatin1String(c.filter)));
        SaveChartAsImage(&m_viewer, QStringLiteral("chart"));
        const QString written = PathOf(QLatin1String(c.written));
        ASSERT_TRUE(QFile::exists(written)) << c.written;
        QImageReader reader(written);
        // The reader then ignores the suffix, so format() reports what was actually written.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), c.format) << c.written;
        EXPECT_TRUE(hooks.messageBoxes.empty()) << c.written;
    }
}

TEST_F(SaveChartAsImageTest, ViewerWithoutChartWritesNothing)
{
    tarnel_test::CUiHooksTestScope hooks;
    hooks.ExpectFileDialog(ChosenFile(PathOf(QStringLiteral("empty.png"))));
    CChartViewer empty;
    SaveChartAsImage(&empty, QStringLiteral("empty"));
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("empty.png"))));
    EXPECT_TRUE(hooks.messageBoxes.empty());
}

// A save that cannot be made says why after its sentence, as the project's
// save does, and leaves whatever lies at the name as it was.
TEST_F(SaveChartAsImageTest, FailedWriteIsReportedWithItsReason)
{
    const std::string folder = m_folder.path().toStdString();
    // Each target is a path under the folder that a .png save cannot replace, together with the
    // reason the message must give.
    for (const tarnel_test::RefusedSaveTarget& target : tarnel_test::LayRefusedSaveTargets(folder, ".png"))
    {
        SCOPED_TRACE(target.name);
        tarnel_test::CUiHooksTestScope hooks;
        hooks.ExpectFileDialog(ChosenFile(QString::fromStdString(target.path)));
        // The warning box is answered with OK.
        hooks.ExpectMessageBox(QMessageBox::Ok);
        SaveChartAsImage(&m_viewer, QStringLiteral("chart"));
        ASSERT_EQ(hooks.messageBoxes.size(), 1u);
        // The message is the fixed sentence, the path, ". " and the reason.
        EXPECT_EQ(hooks.messageBoxes.front().text.toStdString(),
                  "Unable to save chart image " + target.path + ". " + target.reason);
        EXPECT_EQ(hooks.messageBoxes.front().icon, QMessageBox::Warning);
        EXPECT_EQ(hooks.messageBoxes.front().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        tarnel_test::ExpectRefusedSaveTargetsKept(folder, ".png");
    }
}

TEST(ChartViewer, OwnsItsChartAndShowsIt)
{
    CChartViewer viewer;
    EXPECT_EQ(viewer.GetChart(), nullptr);
    auto chart = tarnel_sample::MakeSampleGrowthChart();
    XYChart* shown = chart.get();
    viewer.SetChart(chart.release());
    EXPECT_EQ(viewer.GetChart(), shown);
    viewer.resize(viewer.sizeHint());
    // The size hint equals the sample chart's 1200 x 500.
    EXPECT_EQ(viewer.size(), QSize(1200, 500));
    const QImage grabbed = viewer.grab().toImage();
    // The first curve's colour where it is drawn, at the left end of the plot.
    shown->Layout();
    bool found = false;
    const int column = static_cast<int>(shown->XPixel(-2));
    // The column is scanned down rows 60 to 439 for the exact curve colour 0xFF3333.
    for (int y = 60; y < 440 && !found; ++y)
        found = grabbed.pixelColor(column, y) == QColor(0xFF, 0x33, 0x33);
    EXPECT_TRUE(found);
    // Setting a new chart replaces the old one, and nullptr leaves the viewer empty.
    viewer.SetChart(tarnel_sample::MakeSampleGrowthChart().release());
    EXPECT_NE(viewer.GetChart(), nullptr);
    viewer.SetChart(nullptr);
    EXPECT_EQ(viewer.GetChart(), nullptr);
}

// The viewer with the benchmark's chart, and the chart's six files beside
// its picture, for a look.
TEST(ChartViewer, Screenshot)
{
    CChartViewer viewer;
    auto chart = tarnel_sample::MakeSampleGrowthChart();
    BaseChart* shown = chart.get();
    viewer.SetChart(chart.release());
    viewer.SetImageMap(shown->ImageMap(QStringLiteral("title='{dataSetName} {value|P3}'")));
    viewer.setWindowTitle(QStringLiteral("Growth curves"));
    viewer.resize(viewer.sizeHint());
    viewer.show();
    tarnel_test::SaveScreenshot(viewer, QStringLiteral("chart-viewer-growth"));
    const QString folder = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR");
    // Without the folder, only the viewer's screenshot is saved.
    if (folder.isEmpty())
        return;
    for (const char* extension : {"png", "jpg", "gif", "bmp", "svg", "pdf"})
        EXPECT_TRUE(shown->makeChart(QDir(folder).filePath(QStringLiteral("chart-growth.") + QLatin1String(extension))))
            << extension;

    // A time series of bars on a date axis with slanted year labels, a
    // threshold mark and a horizontal legend.
    XYChart series(900, 400);
    series.SetPlotArea(70, 70, 780, 250, 0xFFFFFF, 0xF4F4F4, Chart::Transparent, 0xDDDDDD, Chart::Transparent);
    series.SetClipping(0);
    series.AddTitle(QStringLiteral("River Sample @ Sampleford"), QStringLiteral("Arial Bold"), 12)->SetMargin(10, 10, 30, 10);
    ChartLegend* legend = series.AddLegend(450, 60, false, QStringLiteral("Arial"), 8);
    legend->SetAlignment(8);
    legend->AddKey(0, QStringLiteral("Peak flow"), 0x3D86FF);
    legend->AddKey(1, QStringLiteral("Inside a rejected period"), 0xFF3D3D);
    std::vector<double> times;
    std::vector<double> flows;
    std::vector<ChartColour> colours;
    for (int i = 0; i < 120; ++i)
    {
        // i × 49 / 120 in integer arithmetic spreads the 120 bars over 1961 to 2009. Days stay
        // within 1 to 28, so every month's date is valid.
        times.push_back(ChartTime(1961 + i * 49 / 120, 1 + (i * 7) % 12, 1 + (i * 11) % 28));
        // The flows run between 40 and 70, and every 17th bar, starting at i = 0, rises by 60
        // more.
        flows.push_back(40 + 30 * std::abs(std::sin(i * 0.9)) + (i % 17 == 0 ? 60 : 0));
        // Bars 61 to 69 take the "rejected period" key's colour.
        colours.push_back(i > 60 && i < 70 ? 0xFF3D3D : 0x3D86FF);
    }
    ChartLayer* bars = series.AddBarLayer(flows, colours);
    bars->SetXData(times);
    bars->SetBarGap(1, Chart::NoValue);
    bars->SetBarShading(Chart::Transparent, 1.0, 1.3);
    ChartAxis* x = series.XAxis();
    x->SetTitle(QStringLiteral("Date"), QStringLiteral("Arial Bold"), 10);
    // 311040000 seconds is 3600 days × 86400 seconds per day.
    x->SetDateScale(ChartTime(1961, 1, 1), ChartTime(2010, 1, 1), 311040000.0);
    x->SetLabelFormat(QStringLiteral("{value|yyyy}"));
    x->SetLabelStyle(QStringLiteral("Arial"), 10, Chart::TextColour, 30);
    x->SetTickLength(2);
    series.YAxis()->SetTitle(QStringLiteral("Cumecs"), QStringLiteral("Arial Bold"), 10);
    ChartMark* threshold = series.YAxis()->AddMark(55, 0xFF573D, QStringLiteral("Threshold 55.000"));
    threshold->SetLineWidth(2);
    threshold->SetAlignment(7);
    EXPECT_TRUE(series.makeChart(QDir(folder).filePath(QStringLiteral("chart-time-series.png"))));
}

}  // namespace
