// The "UK map" page of the pooled graphs view: the document's map settings
// and the group's stations on the hints, the save button and its dialog,
// "Copy chart", and the printed page.

#include "pooledui/DlgTabPoolUKMap.h"

#include "controls/PrintSurface.h"
#include "controls/WndUKCoastline.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "qtsupport/PdfTextReader.h"
#include "qtsupport/RefusedSaveTargets.h"
#include "qtsupport/UiHooksTestScope.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gif_lib.h>
#include <shapefil.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using tarnel_test::CUiHooksTestScope;

// Pixels are compared against this exactly, both on screen and on the printed page, so a drawn red
// that is even slightly off, such as an anti-aliased edge, fails the test.
constexpr QRgb kMapPageRed = qRgb(255, 0, 0);
// InkColumns counts any pixel that differs from this as ink, so grey edges of text or lines count
// too.
constexpr QRgb kMapPageWhite = qRgb(255, 255, 255);

// The national grid's extent that the map falls back on without a coastline.
constexpr double kGridEastMetres = 700000;
// These two extents give both the box shapefile's corners and the scale in CrossCentre, so the
// on-screen corner checks and the printed cross positions all depend on them.
constexpr double kGridNorthMetres = 1300000;

// Each test gets a fresh document made current through m_scope, a host widget that pages are shown
// on, and a temporary folder for shapefiles, saved images and the PDF.
class PooledMapPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shapefile, the saves and the PDF all write into this folder; an ASSERT here stops
        // the test before its body runs.
        ASSERT_TRUE(m_folder.isValid());
        // Pages are laid at 600 x 640 inside this host, so the host is left a margin on both
        // sides.
        m_host.resize(640, 720);
    }

    // A page on the host, initialised as the tab view initialises it.
    CDlgTabPoolUKMap* MakePage()
    {
        // Tests that make a page per case delete it at the end of the case, so each case starts
        // from a newly made page.
        auto* page = new CDlgTabPoolUKMap;
        page->CreatePage(&m_host);
        page->setGeometry(0, 0, 600, 640);
        page->show();
        m_host.show();
        // Lets the show and layout events run, so that the geometry checks and render calls see
        // the final sizes.
        QCoreApplication::processEvents();
        return page;
    }

    // Numbers from 200000 to 299999 get the Irish grid, and all others the British one. For
    // example, 201001 in the print test is Irish, so its centroid is carried over to the British
    // grid before it is drawn.
    CStation* AddStation(std::uint32_t number, std::uint32_t easting, std::uint32_t northing)
    {
        CStation* station = m_document.CreateStation();
        station->SetNumber(number);
        const bool irish = number >= 200000 && number <= 299999;
        station->GetDescriptors()->SetCentroid(easting, northing, irish ? "IR" : "GB");
        return station;
    }

    // A project group: the site (a member too, when given) and one member at
    // (450 000, 250 000).
    CPoolingGroup* AddGroup(CStation* site, std::uint32_t memberNumber = 27001)
    {
        // With a site, the site is inserted at index 0, both as subject and as member, and the
        // member is appended after it. For site 39001 the points therefore come out as {500000,
        // 180000}, then {450000, 250000}.
        auto group = std::make_unique<CPoolingGroup>();
        group->SetName("Map group");
        if (site)
        {
            group->SetSubjectStation(site);
            EXPECT_TRUE(group->InsertStationAt(0, site));
        }
        EXPECT_TRUE(group->InsertStationAt(group->GetStationCount(), AddStation(memberNumber, 450000, 250000)));
        // The raw pointer is kept before the owning pointer is handed to the document, which the
        // test then relies on to keep the group alive.
        CPoolingGroup* added = group.get();
        EXPECT_TRUE(m_document.AppendPoolingGroup(group));
        return added;
    }

    // A one-record polygon outlining the national grid's extent.
    std::string WriteBoxShapefile()
    {
        // shapelib adds the .shp and .shx extensions to this base name itself; the caller is given
        // the .shp path to load.
        const std::string base = m_folder.filePath(QStringLiteral("box")).toStdString();
        SHPHandle handle = SHPCreate(base.c_str(), SHPT_POLYGON);
        // Five vertices, the last repeating the first, so the polygon ring is closed.
        double xs[] = {0, kGridEastMetres, kGridEastMetres, 0, 0};
        double ys[] = {0, 0, kGridNorthMetres, kGridNorthMetres, 0};
        SHPObject* shape = SHPCreateSimpleObject(SHPT_POLYGON, 5, xs, ys, nullptr);
        // A record index of -1 makes shapelib append the object as a new record.
        SHPWriteObject(handle, -1, shape);
        SHPDestroyObject(shape);
        SHPClose(handle);
        return base + ".shp";
    }

    // An A4 page at 600 dpi.
    static QImage WhitePage()
    {
        // At 23622 dots per metre the page is 600 dots per inch, so 250 pixels of margin is about
        // 10.6 mm.
        QImage image(5000, 7000, QImage::Format_RGB32);
        image.setDotsPerMeterX(23622);
        image.setDotsPerMeterY(23622);
        image.fill(Qt::white);
        return image;
    }

    CDocTarnelQOV m_document;
    // Declared after m_document, so the scope is built from a constructed document and is
    // destroyed before it.
    CProjectDocumentScope m_scope{&m_document};
    QWidget m_host;
    QTemporaryDir m_folder;
};

// Bundles the five map values, so that a single EXPECT_EQ compares them all; the defaulted == and
// the operator<< below print all five on a mismatch.
struct CMapSettings
{
    int markerSize;
    int memberColour;
    int coastlineWidth;
    int coastlineColour;
    int background;
    bool operator==(const CMapSettings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CMapSettings& s)
{
    return out << "{" << s.markerSize << ", " << s.memberColour << ", " << s.coastlineWidth << ", "
               << s.coastlineColour << ", " << s.background << "}";
}

CMapSettings SettingsOf(const CWndUKCoastline& map)
{
    // The order matches the struct: marker size, station colour (shown as memberColour), coastline
    // width, coastline colour, background.
    return {map.GetMarkerSize(), map.GetStationColour(), map.GetCoastlineWidth(), map.GetCoastlineColour(),
            map.GetBackgroundColour()};
}

TEST_F(PooledMapPageTest, PageShowsTheSaveButtonAboveTheMap)
{
    CDlgTabPoolUKMap* page = MakePage();
    EXPECT_EQ(page->windowTitle(), "UK map");
    EXPECT_EQ(page->GetTemplateId(), 281u);
    EXPECT_EQ(page->GetMap()->objectName(), "1");
    EXPECT_EQ(page->GetSaveButton()->objectName(), "1493");
    EXPECT_EQ(page->GetSaveButton()->text(), " Save map");
    EXPECT_EQ(page->palette().color(QPalette::Window), QColor(Qt::white));
    // The coastline shipped beside the program is read at the start.
    EXPECT_FALSE(page->GetMap()->GetCoastline().shapes.empty());
    page->resize(700, 500);
    // The map fills everything under a 40-pixel top row: at 700 x 500 it is (0, 40) with size 700
    // x 460.
    EXPECT_EQ(page->GetMap()->geometry(), QRect(0, 40, 700, 460));
    const QRect button = page->GetSaveButton()->geometry();
    EXPECT_LE(button.right(), 699);
    EXPECT_GT(button.left(), 350);  // at the right
    EXPECT_LE(button.bottom(), 39);  // above the map
    EXPECT_GE(button.top(), 0);
}

TEST_F(PooledMapPageTest, MapSettingsAndPointsFollowTheHints)
{
    CStation* site = AddStation(39001, 500000, 180000);
    CPoolingGroup* group = AddGroup(site);
    CPoolingGroup* other = AddGroup(AddStation(54001, 380000, 290000), 27002);
    // The three sets differ where a case needs them to. Defaults and page differ only in
    // background (15 and 7). Chosen comes from SetMapSettings(12, 3, 10, 20000) read back as
    // coastline colour 12, width 3, station colour 10 and marker 20000, plus background 14 from
    // SetMapColour.
    const CMapSettings defaults{10000, 9, 1, 0, 15};  // the document's defaults
    const CMapSettings page{10000, 9, 1, 0, 7};       // the map's own, untouched
    const CMapSettings chosen{20000, 10, 3, 12, 14};

    enum class Object
    {
        None,
        Group,
        Station
    };
    struct Case
    {
        const char* name;
        bool chosenSettings;  // SetMapSettings(12, 3, 10, 20000), map colour 7 = 14
        unsigned hint;
        Object object;
        CMapSettings expected;
        bool takesGroup;
    };
    const Case cases[] = {
        // First, while the document has its defaults.
        {"settings hint, document defaults", false, 0x2000000, Object::None, defaults, false},
        {"settings hint", true, 0x2000000, Object::None, chosen, false},
        {"group hint without object", true, 0x20000, Object::None, chosen, false},
        {"group hint with a group", true, 0x20000, Object::Group, chosen, true},
        {"settings hint with a group", true, 0x2000000, Object::Group, chosen, false},
        {"neither bit", true, 0x1000 | 0x80000 | 0x40, Object::Group, page, false},
        {"group bits with a station", true, 0xffe80, Object::Station, chosen, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.chosenSettings)
        {
            // The document is never reset between cases, so the chosen settings also stay for the
            // cases after the one that first sets them.
            m_document.SetMapSettings(12, 3, 10, 20000);
            m_document.SetMapColour(7, 14);
        }
        CDlgTabPoolUKMap* mapPage = MakePage();
        // The other group's points are shown first.
        mapPage->OnUpdate(nullptr, 0x20000, other);
        // Back to the map's own settings, so that a copy shows.
        CWndUKCoastline* map = mapPage->GetMap();
        map->SetMarkerSize(10000);
        map->SetStationColour(9);
        map->SetCoastlineWidth(1);
        map->SetCoastlineColour(0);
        map->SetBackgroundColour(7);
        const std::vector<CStationMapPoint> before = map->GetStationPoints();
        // The other group's site 54001 and its member 27002.
        ASSERT_EQ(before.size(), 2u);

        // Group and Station both pass an object; only the group hint with a group is expected to
        // replace the points and the last group.
        CObject* object = c.object == Object::Group ? static_cast<CObject*>(group)
                          : c.object == Object::Station ? static_cast<CObject*>(site)
                                                        : nullptr;
        mapPage->OnUpdate(nullptr, c.hint, object);
        // Where a case copies no settings, the map keeps the page values just set, background 7
        // included.
        EXPECT_EQ(SettingsOf(*map), c.expected);
        if (c.takesGroup)
        {
            EXPECT_EQ(mapPage->GetLastGroup(), group);
            EXPECT_EQ(map->GetStationPoints(),
                      (std::vector<CStationMapPoint>{{500000, 180000}, {450000, 250000}}));
        }
        else
        {
            EXPECT_EQ(mapPage->GetLastGroup(), other);
            EXPECT_EQ(map->GetStationPoints(), before);
        }
        // Deleted each case, so only the page being tested receives the updates and renders.
        delete mapPage;
    }
}

TEST_F(PooledMapPageTest, ChosenColoursReachTheMapOnScreen)
{
    CDlgTabPoolUKMap* page = MakePage();
    // The box replaces the shipped coastline, so the coastline pixels are known in advance: the
    // box's outline.
    ASSERT_TRUE(page->GetMap()->LoadCoastline(WriteBoxShapefile()));
    m_document.SetMapSettings(12, 3, 10, 20000);
    m_document.SetMapColour(7, 14);
    // Passing no object with the settings hint still applies the document's chosen colours to the
    // map.
    page->OnUpdate(nullptr, 0x2000000, nullptr);

    CWndUKCoastline* map = page->GetMap();
    QImage shown(map->size(), QImage::Format_RGB32);
    // Filled black first, so a pixel the map never paints cannot pass for the yellow background.
    shown.fill(Qt::black);
    map->render(&shown);
    // 600 x 600 below the button row: the box's corners on (20, 580) and,
    // with the scale min(560 / 700 000, 560 / 1 300 000) = 4.3077e-4 per
    // metre, (20 + 301.5, 20) = (322, 20) (rounded).
    ASSERT_EQ(map->size(), QSize(600, 600));
    // (5, 5) and (590, 300) lie outside the box, in the background.
    EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 255, 0));  // yellow, colour 14
    EXPECT_EQ(shown.pixel(590, 300), qRgb(255, 255, 0));
    EXPECT_EQ(shown.pixel(20, 580), kMapPageRed);  // coastline colour 12
    EXPECT_EQ(shown.pixel(322, 20), kMapPageRed);
    // A point on the bottom edge between the corners at x = 20 and x = 322, so the whole edge is
    // drawn, not just its corners.
    EXPECT_EQ(shown.pixel(170, 580), kMapPageRed);
}

TEST_F(PooledMapPageTest, SaveOffersTheImageFormatsAndReportsFailure)
{
    CDlgTabPoolUKMap* page = MakePage();
    page->OnUpdate(nullptr, 0x20000, AddGroup(AddStation(39001, 500000, 180000)));
    const QString folder = m_folder.path();
    {
        SCOPED_TRACE("a name without extension");
        CUiHooksTestScope hooks;
        // The name has no extension; the saved image is read back as m.png, so the PNG filter,
        // listed first, supplies it.
        hooks.ExpectFileDialog(CUiFileDialogResult{true, {folder + "/m"}, {}});
        page->GetSaveButton()->click();
        ASSERT_EQ(hooks.fileDialogs.size(), 1u);
        const CUiFileDialogCall& call = hooks.fileDialogs.front();
        EXPECT_EQ(call.mode, CUiFileDialogCall::Mode::Save);
        EXPECT_EQ(call.fileName, "uk_sites_map");
        EXPECT_EQ(call.nameFilters, (QStringList{"PNG (*.png)", "JPG (*.jpg)", "GIF (*.gif)", "BMP (*.bmp)",
                                                 "SVG (*.svg)", "PDF (*.pdf)"}));
        const QImage saved(folder + "/m.png");
        // The saved image is 600 x 800, although the map on screen measures 600 x 600.
        EXPECT_EQ(saved.size(), QSize(600, 800));
        EXPECT_TRUE(hooks.messageBoxes.empty());
    }
    {
        SCOPED_TRACE("GIF");
        CUiHooksTestScope hooks;
        hooks.ExpectFileDialog(CUiFileDialogResult{true, {folder + "/m.gif"}, {}});
        page->GetSaveButton()->click();
        const std::string path = (folder + "/m.gif").toStdString();
        int error = 0;
        // giflib reads the file back; DGifSlurp must read every record for the file to count as a
        // valid GIF.
        GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(DGifSlurp(gif), GIF_OK);
        EXPECT_EQ(gif->SWidth, 600);
        EXPECT_EQ(gif->SHeight, 800);
        DGifCloseFile(gif, &error);
    }
    {
        SCOPED_TRACE("cancel");
        // Counts the folder's entries before the cancelled dialog; an equal count afterwards means
        // no file was written.
        const auto before = std::distance(std::filesystem::directory_iterator(folder.toStdString()),
                                          std::filesystem::directory_iterator());
        CUiHooksTestScope hooks;
        // A default result stands for the dialog being cancelled.
        hooks.ExpectFileDialog(CUiFileDialogResult{});
        page->GetSaveButton()->click();
        EXPECT_EQ(hooks.fileDialogs.size(), 1u);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.toStdString()),
                                std::filesystem::directory_iterator()),
                  before);
    }
}

// A save that cannot be made says why after its sentence, as the project's
// save does, and leaves whatever lies at the name as it was.
TEST_F(PooledMapPageTest, FailedSaveSaysWhyAndKeepsWhatLiesThere)
{
    CDlgTabPoolUKMap* page = MakePage();
    page->OnUpdate(nullptr, 0x20000, AddGroup(AddStation(39001, 500000, 180000)));
    const std::string folder = m_folder.path().toStdString();
    // The helper lays out, for each case, a path that cannot be saved together with the reason
    // expected in the message. After each attempt, every path must still be as it was laid.
    for (const tarnel_test::RefusedSaveTarget& target : tarnel_test::LayRefusedSaveTargets(folder, ".gif"))
    {
        SCOPED_TRACE(target.name);
        CUiHooksTestScope hooks;
        hooks.ExpectFileDialog(CUiFileDialogResult{true, {QString::fromStdString(target.path)}, {}});
        hooks.ExpectMessageBox(QMessageBox::Ok);
        page->GetSaveButton()->click();
        ASSERT_EQ(hooks.messageBoxes.size(), 1u);
        // The exact text: the sentence, the full path, a period, then the reason.
        EXPECT_EQ(hooks.messageBoxes.front().text.toStdString(),
                  "Unable to save map image " + target.path + ". " + target.reason);
        EXPECT_EQ(hooks.messageBoxes.front().icon, QMessageBox::Warning);
        EXPECT_EQ(hooks.messageBoxes.front().buttons, QMessageBox::Ok);
        tarnel_test::ExpectRefusedSaveTargetsKept(folder, ".gif");
    }
}

TEST_F(PooledMapPageTest, ContextMenuCopiesTheMapInsideThePageOnly)
{
    CDlgTabPoolUKMap* page = MakePage();
    page->OnUpdate(nullptr, 0x20000, AddGroup(AddStation(39001, 500000, 180000)));
    CWndUKCoastline* map = page->GetMap();
    {
        SCOPED_TRACE("on the map");
        // Cleared first, so any image found afterwards can only come from "Copy chart".
        QApplication::clipboard()->clear();
        CUiHooksTestScope hooks;
        hooks.ExpectPopupMenu(QStringLiteral("Copy chart"));
        const QPoint at(100, 100);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, map->mapToGlobal(at));
        QCoreApplication::sendEvent(map, &event);
        ASSERT_EQ(hooks.menus.size(), 1u);
        EXPECT_EQ(hooks.menus.front().actions, QStringList{"Copy chart"});
        EXPECT_EQ(hooks.menus.front().chosen, "Copy chart");
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->hasImage());
        // The copied image is 400 x 400 whatever the map's size on the page; an SVG copy is placed
        // beside it.
        EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(400, 400));
        EXPECT_TRUE(data->data("image/svg+xml").startsWith("<?xml"));
    }
    {
        SCOPED_TRACE("menu closed without a choice");
        // Text set before the menu closes without a choice; finding it still there shows that
        // nothing was copied.
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        CUiHooksTestScope hooks;
        hooks.ExpectPopupMenu(QString());
        const QPoint at(10, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, page->mapToGlobal(at));
        QCoreApplication::sendEvent(page, &event);
        EXPECT_EQ(hooks.menus.size(), 1u);
        EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    }
    {
        SCOPED_TRACE("outside the page");
        CUiHooksTestScope hooks;  // a popup would fail the test
        // x lies 20 pixels right of the page; with no popup expected, the hooks scope fails the
        // test if a menu opens.
        const QPoint at(page->width() + 20, 10);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, page->mapToGlobal(at));
        QCoreApplication::sendEvent(page, &event);
        EXPECT_TRUE(hooks.menus.empty());
        EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    }
}

// The ink of the rows [top, bottom) of the image: the left and right column
// holding a pixel that is not white; (-1, -1) without any.
std::pair<int, int> InkColumns(const QImage& image, int top, int bottom)
{
    // Empty or out-of-range row ranges leave both values at -1. Rows are clamped to the image, and
    // each row is read as QRgb, which needs 32-bit pixels such as Format_RGB32.
    int left = -1;
    int right = -1;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
    {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != kMapPageWhite)
            {
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x);
            }
    }
    return {left, right};
}

// Where the site's cross lands without a coastline: the map's rectangle,
// its 20-pixel margin and the national grid's extent.
QPoint CrossCentre(const QRect& mapRect, double easting, double northing)
{
    // The smaller of the two axis scales fits the whole grid in the rectangle less its 20-pixel
    // margins, and northing is flipped because image y grows downwards. For example, with h = 100
    // the print rectangle is 4500 x 6150, the scale is 6110 / 1 300 000 = 0.0047, and (450 000,
    // 250 000) lands at (2385, 5555).
    const double scale = std::min((mapRect.width() - 40) / kGridEastMetres, (mapRect.height() - 40) / kGridNorthMetres);
    return QPoint(static_cast<int>(std::lround(mapRect.left() + 20 + easting * scale)),
                  static_cast<int>(std::lround(mapRect.top() + mapRect.height() - 20 - northing * scale)));
}

TEST_F(PooledMapPageTest, PrintedPageHasTheSiteNumberCentredAboveTheMap)
{
    // A Northern Ireland site: Irish grid (330 000, 370 000) lands on the
    // British grid at (142 262, 526 270), worked by hand: e = 3300, n = 3700
    // hm, r = 4957.82, t = atan(n / e) - 0.08674; (r cos t - 2186 + 0.5) x
    // 100 and (r sin t + 1862 + 0.5) x 100.
    CStation* site = AddStation(201001, 330000, 370000);
    CPoolingGroup* group = AddGroup(site);
    CDlgTabPoolUKMap* page = MakePage();
    // An empty path leaves the map with no coastline, so CrossCentre's grid extent holds for the
    // drawing.
    page->GetMap()->ReadShapefile("");  // no coastline: the national grid's extent
    ASSERT_TRUE(page->GetMap()->GetCoastline().shapes.empty());
    page->OnUpdate(nullptr, 0x20000, group);

    QImage image = WhitePage();
    int lineHeight = 0;
    {
        QPainter painter(&image);
        CPainterPrintSurface measure(painter);
        lineHeight = measure.GetFontHeight();
    }
    // At 600 dpi the line must be taller than 50 pixels, so the number line's band is well clear
    // of the margins it is checked against.
    ASSERT_GT(lineHeight, 50);
    {
        // The drawing hook draws on printers only.
        QPainter painter(&image);
        page->PrintPage(painter);
    }
    // PrintPage on an image puts no ink at all, as the comment above says it draws on printers
    // only.
    EXPECT_EQ(InkColumns(image, 0, image.height()).first, -1);
    int textWidth = 0;
    {
        QPainter painter(&image);
        textWidth = CPainterPrintSurface(painter).GetTextWidth(QStringLiteral("201001"));
        page->PrintMapPage(painter);
    }
    // The number centred in (250, 250, 4750, 250 + h); nothing above it.
    EXPECT_EQ(InkColumns(image, 0, 250).first, -1);
    const auto [left, right] = InkColumns(image, 250, 250 + lineHeight);
    ASSERT_GE(left, 0);
    // The centre of 250 to 4750 is 2500; the text's centre may be off by at most a tenth of its
    // width, and its width by a quarter.
    EXPECT_NEAR((left + right) / 2.0, 2500, 0.1 * textWidth);
    EXPECT_NEAR(right - left, textWidth, 0.25 * textWidth);
    // The map in (250, 500 + h, 4750, 6750): nothing between the number line
    // and the map's top, and the site's red cross at its place.
    EXPECT_EQ(InkColumns(image, 250 + lineHeight + 1, 500 + lineHeight).first, -1);
    // Built from corners, so 4749 and 6749 are the last pixels the map may cover.
    const QRect mapRect(QPoint(250, 500 + lineHeight), QPoint(4750 - 1, 6750 - 1));
    const QPoint cross = CrossCentre(QRect(250, 500 + lineHeight, 4500, 6250 - lineHeight), 142262, 526270);
    EXPECT_TRUE(mapRect.contains(cross));
    EXPECT_EQ(image.pixel(cross), kMapPageRed) << cross.x() << "," << cross.y();
    // The member at (450 000, 250 000) in the member colour, blue.
    const QPoint member = CrossCentre(QRect(250, 500 + lineHeight, 4500, 6250 - lineHeight), 450000, 250000);
    EXPECT_EQ(image.pixel(member), qRgb(0, 0, 255));
    // Nothing below the bottom margin or right of the right one.
    EXPECT_EQ(InkColumns(image, 6750, 7000).first, -1);
    EXPECT_LT(InkColumns(image, 0, 7000).second, 4750);
    tarnel_test::SaveScreenshot(*page, QStringLiteral("pooled-uk-map-page"));
}

TEST_F(PooledMapPageTest, PrintedPageWithoutSiteOrAfterTheGroupWasRemoved)
{
    struct Case
    {
        const char* name;
        bool withSite;
        bool removed;
        std::uint32_t memberNumber;
    };
    // The "no site" case has only member 27001, so its first point, drawn as the red cross, is
    // that member. The "group removed" case uses member 27002 beside site 39001.
    for (const Case c : {Case{"no site", false, false, 27001}, Case{"group removed", true, true, 27002}})
    {
        SCOPED_TRACE(c.name);
        CPoolingGroup* group = AddGroup(c.withSite ? AddStation(39001, 500000, 180000) : nullptr, c.memberNumber);
        CDlgTabPoolUKMap* page = MakePage();
        page->GetMap()->ReadShapefile("");
        page->OnUpdate(nullptr, 0x20000, group);
        // Snapshot taken before any removal, so the points drawn afterwards are compared with what
        // was shown.
        const std::vector<CStationMapPoint> shown = page->GetMap()->GetStationPoints();
        if (c.removed)
        {
            // As the tree's remove command does it when no sibling is left.
            group->RemoveAllStations();
            // Returns 1 for the one group removed; the update after it passes no object, and the
            // map keeps its points.
            ASSERT_EQ(m_document.RemovePoolingGroup(group), 1);
            page->OnUpdate(nullptr, 0xffe80, nullptr);
            EXPECT_EQ(page->GetMap()->GetStationPoints(), shown);
        }
        QImage image = WhitePage();
        int lineHeight = 0;
        {
            QPainter painter(&image);
            lineHeight = CPainterPrintSurface(painter).GetFontHeight();
            page->PrintMapPage(painter);
        }
        // No number line; the map as drawn, its first point as the red cross.
        EXPECT_EQ(InkColumns(image, 0, 500 + lineHeight).first, -1);
        const QRect mapRect(250, 500 + lineHeight, 4500, 6250 - lineHeight);
        const QPoint first = CrossCentre(mapRect, shown.front().easting, shown.front().northing);
        EXPECT_EQ(image.pixel(first), kMapPageRed);
        delete page;
        // The page is deleted before the groups are, and every group is removed, so the next case
        // starts with an empty group list.
        while (!m_document.GetPoolingGroupList().empty())
            m_document.RemovePoolingGroup(m_document.GetPoolingGroupList().front().get());
    }
}

TEST_F(PooledMapPageTest, PrintedNumberIsUnsignedInThePdf)
{
    if (!tarnel_test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    CDlgTabPoolUKMap* page = MakePage();
    // 3826002220 is above 2147483647; read as a signed 32-bit value it would print as -468965076,
    // hence the check below that the PDF holds no '-'.
    page->OnUpdate(nullptr, 0x20000, AddGroup(AddStation(3826002220u, 500000, 180000)));
    const QString path = m_folder.filePath(QStringLiteral("map.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setResolution(600);
        // The painter's scope ends before the file is read, since the PDF is only finished when
        // the painter ends.
        QPainter painter(&printer);
        page->PrintPage(painter);
    }
    const QString text = tarnel_test::ReadPdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("3826002220"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('-'))) << text.toStdString();
    tarnel_test::KeepPrintOut(path, QStringLiteral("pooled-uk-map-page.pdf"));
}

}  // namespace
