/*
 * Tests CWndUKCoastline, a Qt widget that draws a coastline read from a shapefile and marks
 * stations placed by national grid coordinates. The fixture gives each test a temporary folder of
 * its own, and shapelib writes into it a one-record box spanning 0 to 700 000 by 0 to 1 300 000.
 * Pixel checks use positions worked out from the map's scaling and a 20-pixel margin. The tests
 * cover the split between a coastline image and marks drawn over it, the colour setters, saving in
 * several formats read back with giflib, XML or the file header, the clipboard, and the lookup of
 * the coastline file.
 */
#include "controls/WndUKCoastline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QXmlStreamReader>

#include <gif_lib.h>
#include <shapefil.h>

#include "qtsupport/UiHooksTestScope.h"

namespace
{

// The colours the tests expect: red for the site, blue for members, black for the coastline and
// white for the saved background.
constexpr QRgb kMapTestRed = qRgb(255, 0, 0);
constexpr QRgb kMapTestBlue = qRgb(0, 0, 255);
constexpr QRgb kMapTestBlack = qRgb(0, 0, 0);
constexpr QRgb kMapTestWhite = qRgb(255, 255, 255);

class WndUKCoastlineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and test name keep concurrent runs and different tests apart; removing
        // first clears anything a previous run left behind.
        m_folder = std::filesystem::temp_directory_path() /
                   ("tarnel-map-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // A one-record polygon file outlining the national grid's extent.
    std::string WriteBoxCoastline(const std::string& name)
    {
        const std::string base = (m_folder / name).string();
        SHPHandle handle = SHPCreate(base.c_str(), SHPT_POLYGON);
        // The last point repeats the first so the ring is closed.
        double xs[] = {0, 700000, 700000, 0, 0};
        double ys[] = {0, 0, 1300000, 1300000, 0};
        SHPObject* shape = SHPCreateSimpleObject(SHPT_POLYGON, 5, xs, ys, nullptr);
        // An index of -1 appends the shape as a new record.
        SHPWriteObject(handle, -1, shape);
        SHPDestroyObject(shape);
        SHPClose(handle);
        // SHPCreate takes the base name without an extension, while LoadCoastline is given the
        // .shp file itself.
        return base + ".shp";
    }

    std::filesystem::path m_folder;
};

// The site at the middle of the extent, one member at (100 000, 200 000).
// On 600 x 800 the scale is min(560 / 700 000, 760 / 1 300 000) =
// 5.846e-4 m per pixel: the site lands on (20 + 204.6, 780 - 380) = (225, 400),
// the member on (20 + 58.5, 780 - 116.9) = (78, 663); the cross arms are
// round(10 000 s) = 6 pixels.
void SetMapTestStations(CWndUKCoastline& map)
{
    // The order decides the roles; reversing these points swaps which one is drawn as the site.
    map.SetStationPoints({{350000, 650000}, {100000, 200000}});
}

QImage DrawMapTestImage(const CWndUKCoastline& map, int width, int height)
{
    // RGB32 pixels carry full alpha, so they compare exactly with the qRgb constants.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    map.DrawCoastline(painter, 0, 0, width, height);
    return image;
}

int CountMapTestPixels(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

void ExpectMapTestMarks(const QImage& image)
{
    // The centre and the points at ±5 on both diagonals lie inside the 6-pixel arms, so the cross
    // is an X, not a plus.
    EXPECT_EQ(image.pixel(225, 400), kMapTestRed);
    for (const QPoint arm : {QPoint(5, 5), QPoint(-5, -5), QPoint(5, -5), QPoint(-5, 5)})
        EXPECT_EQ(image.pixel(QPoint(225, 400) + arm), kMapTestRed) << arm.x() << "," << arm.y();
    // Off the diagonals the cross leaves the background.
    EXPECT_NE(image.pixel(225 + 5, 400), kMapTestRed);
    EXPECT_EQ(image.pixel(78, 663), kMapTestBlue);
    EXPECT_EQ(image.pixel(78 + 2, 663), kMapTestBlue);  // a 6-pixel dot
}

TEST_F(WndUKCoastlineTest, DrawsCoastlineSiteAndMembersAtTheirPixels)
{
    CWndUKCoastline map;
    ASSERT_TRUE(map.LoadCoastline(WriteBoxCoastline("box")));
    SetMapTestStations(map);
    const QImage image = DrawMapTestImage(map, 600, 800);
    ExpectMapTestMarks(image);
    // The coastline's corners: (0, 0) on (20, 780), (700 000, 1 300 000) on
    // (20 + 409.2, 20).
    EXPECT_EQ(image.pixel(20, 780), kMapTestBlack);
    EXPECT_EQ(image.pixel(429, 20), kMapTestBlack);
    // (200, 780) lies on the bottom edge between two corners, so it shows that the edge is drawn
    // and not just its vertices.
    EXPECT_EQ(image.pixel(200, 780), kMapTestBlack);

    // On screen the background is the light grey of colour 7.
    map.resize(600, 800);
    QImage screen(600, 800, QImage::Format_RGB32);
    screen.fill(Qt::white);
    map.render(&screen);
    EXPECT_EQ(screen.pixel(5, 5), qRgb(192, 192, 192));
    EXPECT_EQ(screen.pixel(225, 400), kMapTestRed);
}

// The stations' marks drawn over a copy of the coastline image.
QImage DrawMarksOver(const QImage& coastline, const std::function<void(QPainter&)>& marks)
{
    // copy() gives a separate image, so the marks never reach the coastline image, whose station
    // pixels the test later expects to be still white.
    QImage image = coastline.copy();
    QPainter painter(&image);
    marks(painter);
    return image;
}

// The maps of many groups share one drawing of the coastline: the stations'
// marks drawn over a copy of it give the map's own pixels. The marks keep
// the stations they were taken with, and the coastline image none of them.
TEST_F(WndUKCoastlineTest, MarksOverTheSharedCoastlineMatchTheWholeMap)
{
    CWndUKCoastline map;
    ASSERT_TRUE(map.LoadCoastline(WriteBoxCoastline("box")));
    SetMapTestStations(map);
    const QImage coastline = map.MakeCoastlineImage(600, 800);
    EXPECT_EQ(coastline.pixel(225, 400), kMapTestWhite);
    EXPECT_EQ(coastline.pixel(20, 780), kMapTestBlack);
    const QImage whole = map.MakeImage(600, 800);
    const std::function<void(QPainter&)> marks = map.StationMarks(600, 800);

    // With the points reversed, the former member becomes the site, so fresh marks draw (78, 663)
    // red.
    map.SetStationPoints({{100000, 200000}, {350000, 650000}});
    const QImage first = DrawMarksOver(coastline, marks);
    // The marks taken before the reversal still reproduce the whole map made before it.
    EXPECT_EQ(first, whole);
    ExpectMapTestMarks(first);
    const QImage second = DrawMarksOver(coastline, map.StationMarks(600, 800));
    EXPECT_EQ(second, map.MakeImage(600, 800));
    EXPECT_EQ(second.pixel(78, 663), kMapTestRed);
    EXPECT_EQ(coastline.pixel(225, 400), kMapTestWhite);
    EXPECT_EQ(coastline.pixel(78, 663), kMapTestWhite);

    map.SetStationPoints({});
    // With no stations the marks draw nothing, and the result equals the coastline image exactly.
    EXPECT_EQ(DrawMarksOver(coastline, map.StationMarks(600, 800)), coastline);

    // The shipped coastline, its thousands of lines under the stations.
    CWndUKCoastline shipped;
    ASSERT_TRUE(shipped.LoadCoastline(TARNEL_SHIPPED_COASTLINE));
    shipped.SetStationPoints({{350000, 650000}, {100000, 200000}, {450000, 150000}, {300000, 900000}});
    // An exact match over the thousands of shipped lines shows that the split drawing is identical
    // pixel for pixel, including where marks cross the coastline.
    EXPECT_EQ(DrawMarksOver(shipped.MakeCoastlineImage(600, 800), shipped.StationMarks(600, 800)),
              shipped.MakeImage(600, 800));
}

TEST_F(WndUKCoastlineTest, WithoutCoastlineDrawsStationsOnTheNationalGrid)
{
    CWndUKCoastline map;
    // A missing file and an empty path both return false, yet the stations are still placed by the
    // national grid scaling, so the same marks appear.
    EXPECT_FALSE(map.LoadCoastline((m_folder / "absent.shp").string()));
    EXPECT_FALSE(map.LoadCoastline(""));
    SetMapTestStations(map);
    ExpectMapTestMarks(DrawMapTestImage(map, 600, 800));
    const std::string path = (m_folder / "stations.png").string();
    // The .png name selects the format, and reading the file back shows the saved picture holds
    // the same marks.
    EXPECT_TRUE(map.SaveImage(path));
    ExpectMapTestMarks(QImage(QString::fromStdString(path)));
}

TEST_F(WndUKCoastlineTest, SmallMapsKeepTheSmallestPens)
{
    CWndUKCoastline map;
    map.SetStationPoints({{350000, 650000}});
    // 60 x 80: the scale is 20 / 700 000; the cross pen rounds to 0 and is
    // raised to 2, so a pixel beside the centre on the diagonal's side is red.
    const int red = CountMapTestPixels(DrawMapTestImage(map, 60, 80), kMapTestRed);
    // A range rather than an exact count; at least two red pixels shows that the pen was raised
    // above zero instead of drawing nothing.
    EXPECT_GE(red, 2);
    EXPECT_LE(red, 9);

    // (0, 0) falls on the margin's bottom-left corner, and the member's dot must still leave at
    // least one blue pixel.
    map.SetStationPoints({{0, 0}, {350000, 650000}});
    const int blue = CountMapTestPixels(DrawMapTestImage(map, 60, 80), kMapTestBlue);
    EXPECT_GE(blue, 1);
    EXPECT_LE(blue, 4);
}

TEST_F(WndUKCoastlineTest, ColourSettersIgnoreIndicesOutsideTheTable)
{
    CWndUKCoastline map;
    map.SetCoastlineColour(4);
    map.SetStationColour(2);
    map.SetBackgroundColour(15);
    // Indices 0 to 15 are accepted; -1 and 16 lie just outside, and every setter keeps its earlier
    // value.
    for (const int bad : {-1, 16})
    {
        map.SetCoastlineColour(bad);
        map.SetStationColour(bad);
        map.SetBackgroundColour(bad);
    }
    EXPECT_EQ(map.GetCoastlineColour(), 4);
    EXPECT_EQ(map.GetStationColour(), 2);
    EXPECT_EQ(map.GetBackgroundColour(), 15);
    // The site colour was never set, so 12 is its default.
    EXPECT_EQ(map.GetSiteColour(), 12);

    // A map without height paints nothing.
    map.resize(600, 0);
    QImage untouched(10, 10, QImage::Format_RGB32);
    untouched.fill(Qt::green);
    map.render(&untouched);
    EXPECT_EQ(untouched.pixel(5, 5), QColor(Qt::green).rgb());
}

TEST_F(WndUKCoastlineTest, SavesEveryOfferedFormat)
{
    CWndUKCoastline map;
    ASSERT_TRUE(map.LoadCoastline(WriteBoxCoastline("box")));
    SetMapTestStations(map);
    // '.PNG' checks that the extension is matched without regard to case.
    for (const char* extension : {".png", ".jpg", ".bmp", ".PNG"})
    {
        SCOPED_TRACE(extension);
        const std::string path = (m_folder / (std::string("map") + extension)).string();
        ASSERT_TRUE(map.SaveImage(path));
        const QImage image(QString::fromStdString(path));
        // With no size given, the saved picture is 600 x 800.
        EXPECT_EQ(image.size(), QSize(600, 800));
        EXPECT_EQ(qGray(image.pixel(590, 790)), 255);  // white, not the screen's grey
    }
    {
        const std::string path = (m_folder / "map.svg").string();
        ASSERT_TRUE(map.SaveImage(path));
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        // The first start element must be the svg root.
        ASSERT_TRUE(xml.readNextStartElement());
        EXPECT_EQ(xml.name().toString(), "svg");
    }
    {
        const std::string path = (m_folder / "map.pdf").string();
        ASSERT_TRUE(map.SaveImage(path));
        std::ifstream in(path, std::ios::binary);
        std::string head(4, '\0');
        in.read(head.data(), 4);
        EXPECT_EQ(head, "%PDF");
    }
    {
        const std::string path = (m_folder / "map.gif").string();
        ASSERT_TRUE(map.SaveImage(path));
        int error = 0;
        GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(DGifSlurp(gif), GIF_OK);
        ASSERT_EQ(gif->ImageCount, 1);
        EXPECT_EQ(gif->SWidth, 600);
        EXPECT_EQ(gif->SHeight, 800);
        const ColorMapObject* colours = gif->SColorMap;
        ASSERT_NE(colours, nullptr);
        auto pixel = [&](int x, int y) {
            // RasterBits holds one colour index per pixel, row by row, so (x, y) is entry y * 600
            // + x looked up in the global colour map; the four pure colours must survive the
            // palette exactly.
            const GifColorType c = colours->Colors[gif->SavedImages[0].RasterBits[y * 600 + x]];
            return qRgb(c.Red, c.Green, c.Blue);
        };
        EXPECT_EQ(pixel(225, 400), kMapTestRed);
        EXPECT_EQ(pixel(78, 663), kMapTestBlue);
        EXPECT_EQ(pixel(20, 780), kMapTestBlack);
        EXPECT_EQ(pixel(590, 790), kMapTestWhite);
        DGifCloseFile(gif, &error);
    }
    // A missing folder fails both a PNG save and a GIF save.
    EXPECT_FALSE(map.SaveImage((m_folder / "no-such-folder" / "map.png").string()));
    EXPECT_FALSE(map.SaveImage((m_folder / "no-such-folder" / "map.gif").string()));
    std::string reason;
    // An unknown extension is refused with this reason, and no file is created under the name.
    EXPECT_FALSE(map.SaveImage((m_folder / "map.tiff-like").string(), &reason));
    EXPECT_EQ(reason, "Pictures are saved as .png, .jpg, .gif, .bmp, .svg or .pdf files; give the name one of these "
                      "extensions.");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "map.tiff-like"));
}

TEST_F(WndUKCoastlineTest, CopiesAnImageAndAnSvgOfTheMap)
{
    CWndUKCoastline map;
    SetMapTestStations(map);
    // Cleared first, so whatever is read back can only come from CopyToClipboard.
    QApplication::clipboard()->clear();
    map.CopyToClipboard();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    // The widget was never resized, and the copied image is 400 x 400.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(400, 400));
    // Beside the image, the clipboard carries SVG under image/svg+xml, starting with the XML
    // declaration.
    EXPECT_TRUE(data->data("image/svg+xml").startsWith("<?xml"));
}

TEST_F(WndUKCoastlineTest, FindsTheUsersCoastlineBeforeTheShippedOne)
{
    const std::string shipped =
        QCoreApplication::applicationDirPath().toStdString() + "/" + CWndUKCoastline::kShippedCoastlinePath;
    // An empty folder, or a folder without the startup file, falls back to the shipped file under
    // the application's folder.
    EXPECT_EQ(CWndUKCoastline::FindCoastlinePath(""), shipped);
    EXPECT_EQ(CWndUKCoastline::FindCoastlinePath(m_folder.string()), shipped);
    // Any file under the startup name, whatever its content, is preferred over the shipped one.
    std::ofstream((m_folder / CWndUKCoastline::kStartupCoastlineName).string()) << "x";
    EXPECT_EQ(CWndUKCoastline::FindCoastlinePath(m_folder.string()),
              m_folder.string() + "/" + CWndUKCoastline::kStartupCoastlineName);
}

// The shipped coastline with a made-up group, for a person to look at; only
// when TARNEL_SCREENSHOT_DIR names a folder.
TEST_F(WndUKCoastlineTest, ShippedCoastlineScreenshot)
{
    CWndUKCoastline map;
    ASSERT_TRUE(map.LoadCoastline(TARNEL_SHIPPED_COASTLINE));
    // The shape count is checked before the skip, so this check runs even without a screenshot
    // folder.
    EXPECT_GT(map.GetCoastline().shapes.size(), 100u);
    if (qEnvironmentVariableIsEmpty("TARNEL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "TARNEL_SCREENSHOT_DIR is not set";
    map.SetStationPoints({{385000, 801000},
                          {300000, 700000},
                          {450000, 250000},
                          {250000, 450000},
                          {330000, 1000000},
                          {142262, 526270},
                          {550000, 200000},
                          {600000, 300000}});
    map.resize(600, 800);
    map.show();
    tarnel_test::SaveScreenshot(map, "uk-map-shipped-coastline");
    // A GIF is also written to the screenshot folder; its result is not checked.
    map.SaveImage(qEnvironmentVariable("TARNEL_SCREENSHOT_DIR").toStdString() + "/uk-map-saved.gif");
}

}  // namespace
