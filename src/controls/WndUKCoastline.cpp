/*
 * Draws a coastline read from a shapefile, with a pooling group's stations marked on it, onto
 * screens, images, SVG, PDF and the clipboard. One placement, from PlaceIn, maps grid coordinates
 * to the target rectangle, and every output goes through DrawCoastline or its two parts,
 * DrawShapes and Marks. Files are written from a byte buffer, and an empty buffer is reported as
 * nothing drawn. Colours are palette indices checked against the limit.
 */
#include "controls/WndUKCoastline.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string_view>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include "controls/GifImage.h"
#include "controls/ImageSaveReasons.h"
#include "controls/SvgDrawing.h"
#include "controls/gridmodel/GridColour.h"
#include "files/AtomicFile.h"

namespace
{

// Saved files are 600 by 800; the clipboard copy is a 400 square.
constexpr int kCoastlineImageWidth = 600;
constexpr int kCoastlineImageHeight = 800;
constexpr int kCoastlineClipboardSize = 400;
// Colour setters take indices 0 to 15 and ignore any other.
constexpr int kCoastlineColourLimit = 16;
// The national grid's extent, for a map without a coastline.
constexpr int kNationalGridEastingMax = 700000;
constexpr int kNationalGridNorthingMax = 1300000;

QColor CoastlineIndexColour(int index)
{
    // The index is looked up in the grid colour palette.
    return QColor(static_cast<QRgb>(GridColour(index)));
}

QPen CoastlinePen(int index, int width)
{
    // Round caps make a single drawn point a disc as wide as the pen.
    return QPen(QBrush(CoastlineIndexColour(index)), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

std::string CoastlineFileExtension(const std::string& path)
{
    // The extension includes its dot and is lower-cased, so "MAP.PNG" matches ".png"; a path
    // without one gives an empty text.
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool WriteCoastlineBytes(const std::string& path, const QByteArray& bytes, std::string* error)
{
    if (bytes.isEmpty())
    {
        // An empty buffer is how every encoder below reports a failure.
        if (error)
            *error = kImageNotDrawnReason;
        return false;
    }
    // Writing is left to WriteFileAtomically, which also fills the error.
    return WriteFileAtomically(path, std::string_view(bytes.constData(), bytes.size()), error);
}

// The map's drawing as vector graphics; the clipboard's copy has no background.
QByteArray DrawCoastlineSvg(const CWndUKCoastline& map, int width, int height, bool whiteBackground)
{
    return DrawSvg(
        width, height, [&](QPainter& painter) { map.DrawCoastline(painter, 0, 0, width, height); }, whiteBackground);
}

}  // namespace

QImage CWndUKCoastline::MakeImage(int width, int height) const
{
    QImage image(width, height, QImage::Format_RGB32);
    // Images always get a white background, whatever the on-screen background colour is.
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawCoastline(painter, 0, 0, width, height);
    return image;
}

CWndUKCoastline::CWndUKCoastline(QWidget* parent) : QWidget(parent)
{
    // Clicking gives the map the focus, so the Copy key reaches keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
    // paintEvent fills the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CWndUKCoastline::~CWndUKCoastline() = default;

std::string CWndUKCoastline::FindCoastlinePath(const std::string& startupFolder)
{
    if (!startupFolder.empty())
    {
        const std::string own = startupFolder + "/" + kStartupCoastlineName;
        std::error_code error;
        // The error_code form keeps a file-system failure from throwing; it counts as no file
        // there.
        if (std::filesystem::is_regular_file(own, error))
            return own;
    }
    // The shipped coastline's path is returned without checking that it exists.
    return QCoreApplication::applicationDirPath().toStdString() + "/" + kShippedCoastlinePath;
}

bool CWndUKCoastline::LoadCoastline(const std::string& path)
{
    if (path.empty())
        return false;
    const bool read = ReadShapefile(path);
    // Repaints even when the read fails.
    update();
    return read;
}

bool CWndUKCoastline::ReadShapefile(const std::string& path)
{
    return ReadCoastlineShapefile(path, m_coastline);
}

void CWndUKCoastline::SetPoolingGroup(const CPoolingGroup* group)
{
    // A null group clears the stations.
    SetStationPoints(group ? GetPoolingGroupStationPoints(*group) : std::vector<CStationMapPoint>());
}

void CWndUKCoastline::SetStationPoints(std::vector<CStationMapPoint> points)
{
    m_stations = std::move(points);
    update();
}

void CWndUKCoastline::SetCoastlineColour(int index)
{
    if (index >= 0 && index < kCoastlineColourLimit)
        m_coastlineColour = index;
}

void CWndUKCoastline::SetStationColour(int index)
{
    if (index >= 0 && index < kCoastlineColourLimit)
        m_memberColour = index;
}

void CWndUKCoastline::SetBackgroundColour(int index)
{
    if (index >= 0 && index < kCoastlineColourLimit)
        m_backgroundColour = index;
}

CWndUKCoastline::Placement CWndUKCoastline::PlaceIn(int left, int top, int right, int bottom) const
{
    Placement placement;
    placement.eastingMin = m_coastline.eastingMin;
    placement.northingMin = m_coastline.northingMin;
    double eastingSpan = static_cast<double>(m_coastline.eastingMax) - m_coastline.eastingMin;
    double northingSpan = static_cast<double>(m_coastline.northingMax) - m_coastline.northingMin;
    // With no shapes or an extent without width or height, the national grid's extent is used
    // instead.
    if (m_coastline.shapes.empty() || eastingSpan <= 0.0 || northingSpan <= 0.0)
    {
        placement.eastingMin = 0.0;
        placement.northingMin = 0.0;
        eastingSpan = kNationalGridEastingMax;
        northingSpan = kNationalGridNorthingMax;
    }
    // One scale for both axes keeps the map's shape, and the tighter axis decides it. Ignoring the
    // margin, the fallback extent in a 600 by 800 image gives about 0.000857 across and 0.000615
    // down, so 0.000615 is taken and the map is about 431 wide.
    placement.scale = std::min((right - left - 2.0 * kMapMargin) / eastingSpan,
                               (bottom - top - 2.0 * kMapMargin) / northingSpan);
    placement.left = left;
    // The map is anchored at the bottom left; top only limits the scale.
    placement.bottom = bottom;
    return placement;
}

QPoint CWndUKCoastline::Placement::Place(double x, double y) const
{
    // Northing is subtracted from the bottom because screen y grows downward.
    return QPoint(static_cast<int>(std::lround(left + kMapMargin + (x - eastingMin) * scale)),
                  static_cast<int>(std::lround(bottom - kMapMargin - (y - northingMin) * scale)));
}

void CWndUKCoastline::DrawCoastline(QPainter& painter, int left, int top, int right, int bottom) const
{
    const Placement placement = PlaceIn(left, top, right, bottom);
    DrawShapes(painter, placement);
    // Stations are drawn after the shapes, so their marks lie on top.
    if (!m_stations.empty())
        Marks{placement, m_stations, m_markerSize, m_memberColour, m_siteColour}.Draw(painter);
}

QImage CWndUKCoastline::MakeCoastlineImage(int width, int height) const
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The shapes only; StationMarks draws the marks with the same placement, so a caller can draw
    // the two in separate layers.
    DrawShapes(painter, PlaceIn(0, 0, width, height));
    return image;
}

std::function<void(QPainter&)> CWndUKCoastline::StationMarks(int width, int height) const
{
    // The placement is fixed for this width and height when StationMarks is called.
    return [marks = Marks{PlaceIn(0, 0, width, height), m_stations, m_markerSize, m_memberColour, m_siteColour}](
               QPainter& painter) {
        if (!marks.stations.empty())
            marks.Draw(painter);
    };
}

void CWndUKCoastline::DrawShapes(QPainter& painter, const Placement& placement) const
{
    painter.save();
    // Antialiasing is off and the painter's state is saved, so the caller's painter is left as it
    // was.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(CoastlinePen(m_coastlineColour, m_coastlineWidth));
    painter.setBrush(Qt::NoBrush);
    QVector<QPoint> line;
    for (const std::vector<CCoastlinePoint>& shape : m_coastline.shapes)
    {
        if (shape.empty())
            continue;
        line.clear();
        line.reserve(static_cast<qsizetype>(shape.size()));
        for (const CCoastlinePoint& point : shape)
            line.push_back(placement.Place(point.x, point.y));
        // Each shape is an open polyline, not closed into a polygon.
        painter.drawPolyline(line.constData(), static_cast<int>(line.size()));
    }
    painter.restore();
}

void CWndUKCoastline::Marks::Draw(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const double scale = placement.scale;
    // Marker sizes are in grid units and are scaled like the map. For example, a size of 2000 at
    // scale 0.0006 gives arms of 1 and a cross width of max(2, 0) = 2.
    const int crossWidth = std::max(2, static_cast<int>(std::lround(markerSize / 4 * scale)));
    const int arm = static_cast<int>(std::lround(markerSize * scale));
    // The first station is the site and gets the cross; the caller must pass at least one station.
    const QPoint site = placement.Place(stations.front().easting, stations.front().northing);
    painter.setPen(CoastlinePen(siteColour, crossWidth));
    if (arm > 0)
    {
        painter.drawLine(site + QPoint(-arm, -arm), site + QPoint(arm, arm));
        painter.drawLine(site + QPoint(arm, -arm), site + QPoint(-arm, arm));
    }
    else
    {
        // A map too small for arms still marks the site.
        painter.drawPoint(site);
    }
    // Dots: points drawn with the round-capped pen are discs of its width.
    const int dotWidth = std::max(1, arm);
    painter.setPen(CoastlinePen(memberColour, dotWidth));
    for (std::size_t i = 1; i < stations.size(); ++i)
        painter.drawPoint(placement.Place(stations[i].easting, stations[i].northing));
    painter.restore();
}

bool CWndUKCoastline::SaveImage(const std::string& path, std::string* error) const
{
    const std::string extension = CoastlineFileExtension(path);
    QByteArray bytes;
    // The SVG is drawn with a white background, as the raster formats are.
    if (extension == ".svg")
        return WriteCoastlineBytes(path, DrawCoastlineSvg(*this, kCoastlineImageWidth, kCoastlineImageHeight, true),
                                   error);
    if (extension == ".pdf")
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 96 dpi one painter unit is one image pixel, and the page is 600 × 72 / 96 = 450 by
        // 800 × 72 / 96 = 600 points, the image's size.
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QSize(kCoastlineImageWidth * 72 / 96, kCoastlineImageHeight * 72 / 96),
                                     QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        // If the painter cannot start, the buffer stays empty and is reported as not drawn.
        if (painter.begin(&writer))
        {
            painter.fillRect(0, 0, kCoastlineImageWidth, kCoastlineImageHeight, Qt::white);
            DrawCoastline(painter, 0, 0, kCoastlineImageWidth, kCoastlineImageHeight);
            painter.end();
        }
        return WriteCoastlineBytes(path, bytes, error);
    }

    if (extension == ".gif")
        return WriteCoastlineBytes(path, EncodeGifImage(MakeImage(kCoastlineImageWidth, kCoastlineImageHeight)),
                                   error);
    const char* format = nullptr;
    if (extension == ".png")
        format = "PNG";
    else if (extension == ".jpg" || extension == ".jpeg")
        format = "JPG";
    else if (extension == ".bmp")
        format = "BMP";
    // An unknown extension writes nothing.
    if (!format)
    {
        if (error)
            *error = kImageFormatUnknownReason;
        return false;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!MakeImage(kCoastlineImageWidth, kCoastlineImageHeight).save(&buffer, format))
        bytes.clear();
    return WriteCoastlineBytes(path, bytes, error);
}

void CWndUKCoastline::CopyToClipboard() const
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
        return;
    // The clipboard takes ownership of the mime data.
    auto* mime = new QMimeData;
    mime->setImageData(MakeImage(kCoastlineClipboardSize, kCoastlineClipboardSize));
    // Programs that paste SVG get a copy without a background; others get the white raster image.
    mime->setData("image/svg+xml", DrawCoastlineSvg(*this, kCoastlineClipboardSize, kCoastlineClipboardSize, false));
    clipboard->setMimeData(mime);
}

void CWndUKCoastline::paintEvent(QPaintEvent*)
{
    // Nothing is drawn at height 0.
    if (height() <= 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), CoastlineIndexColour(m_backgroundColour));
    DrawCoastline(painter, 0, 0, width(), height());
}

void CWndUKCoastline::keyPressEvent(QKeyEvent* event)
{
    // The platform's Copy shortcut copies the map; every other key goes on to QWidget.
    if (event->matches(QKeySequence::Copy))
    {
        CopyToClipboard();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
