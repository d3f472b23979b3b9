/*
 * Checks makeChart, which saves a chart as a file whose format is chosen by the name's extension.
 * The tests read raster files back for their size and a bar pixel, check the SVG view box and the
 * PDF page size, and check the reasons given for a missing folder or an unknown extension.
 */
#include "charts/XYChart.h"

#include "charts/ChartTestHelpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace
{

using namespace chart_test;

// The chart has one solid bar at x = 1 rising to 6, so the point (1, 3) lies well inside it.
std::unique_ptr<XYChart> MakeBarChart()
{
    auto chart = MakePlotChart();
    chart->AddTitle(QStringLiteral("Chart files"));
    const std::vector<double> x = {1};
    const std::vector<double> y = {6};
    chart->AddBarLayer(y, 0xFF3333, QStringLiteral("bar"))->SetXData(x);
    return chart;
}

TEST(ChartFiles, RasterFormatsReadBackAtTheChartSize)
{
    QTemporaryDir folder;
    auto chart = MakeBarChart();
    chart->Layout();
    // Computed once after Layout; every format is expected to place the bar at the same pixels.
    const QPointF barCentre(chart->XPixel(1), chart->YPixel(3));
    struct Case
    {
        const char* name;
        QByteArray format;
    };
    // The extension chooses the format, whatever its case.
    const Case cases[] = {{"chart.png", "png"}, {"chart.jpg", "jpeg"}, {"chart.jpeg", "jpeg"},
                          {"chart.bmp", "bmp"}, {"chart.gif", "gif"},  {"CHART.PNG", "png"},
                          {"graphique é.png", "png"}};
    for (const Case& c : cases)
    {
        const QString path = QDir(folder.path()).filePath(QString::fromUtf8(c.name));
        ASSERT_TRUE(chart->makeChart(path)) << c.name;
        QImageReader reader(path);
        // Takes the format from the file's bytes, not its name, so "CHART.PNG" and the name with
        // an accented letter must really hold PNG data.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), c.format) << c.name;
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), QSize(kChartWidth, kChartHeight)) << c.name;
        // JPEG is lossy, so its pixels are not compared with the bar colour.
        if (c.format == "gif" || c.format == "png" || c.format == "bmp")
        {
            EXPECT_TRUE(NearColour(PixelAt(image, barCentre.x(), barCentre.y()), 0xFF3333, 0)) << c.name;
        }
    }
}

TEST(ChartFiles, VectorFilesHaveTheChartSize)
{
    QTemporaryDir folder;
    auto chart = MakeBarChart();
    const QString svg = QDir(folder.path()).filePath(QStringLiteral("chart.svg"));
    ASSERT_TRUE(chart->makeChart(svg));
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    // The SVG view box is the chart's size in pixels.
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, kChartWidth, kChartHeight));

    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("chart.pdf"));
    ASSERT_TRUE(chart->makeChart(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Whatever pdfinfo says, the file must begin with the PDF header.
    EXPECT_TRUE(file.read(5) == "%PDF-");
    // pdfinfo is an outside program; without it, the test stops after the header check.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // Waits up to 30 seconds for pdfinfo before failing.
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    // 1200 x 500 pixels at 96 dpi are 900 x 375 points.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Page size:\\s+900 x 375 pts")))) << text.toStdString();
}

TEST(ChartFiles, OtherExtensionsAndMissingFoldersFail)
{
    QTemporaryDir folder;
    auto chart = MakeBarChart();
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("no such folder"));
    // Every supported extension fails the same way for a folder that does not exist: the reason
    // names the folder, and no file is made.
    for (const char* extension : {"png", "jpg", "gif", "bmp", "svg", "pdf"})
    {
        const QString path = QDir(missing).filePath(QStringLiteral("chart.") + QLatin1String(extension));
        std::string reason;
        EXPECT_FALSE(chart->makeChart(path, &reason)) << extension;
        EXPECT_EQ(reason, "The folder '" + missing.toStdString() + "' does not exist") << extension;
        EXPECT_FALSE(QFile::exists(path)) << extension;
    }
    // A name with no extension, or whose last extension is not one of the six, is refused:
    // "chart.png.txt" counts as .txt.
    for (const char* name : {"chart.xyz", "chart", "chart.png.txt"})
    {
        const QString path = QDir(folder.path()).filePath(QLatin1String(name));
        std::string reason;
        EXPECT_FALSE(chart->makeChart(path, &reason)) << name;
        EXPECT_EQ(reason, "Pictures are saved as .png, .jpg, .gif, .bmp, .svg or .pdf files; give the name one of "
                          "these extensions.")
            << name;
        EXPECT_FALSE(QFile::exists(path)) << name;
    }
}

}  // namespace
