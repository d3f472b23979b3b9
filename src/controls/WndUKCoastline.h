#pragma once

// The map of Great Britain and Ireland with the stations of one pooling group:
// the coastline from a shapefile, the site of interest as a cross and the
// other members as dots. It draws on screen and, never shown, into image
// files for reports.

#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QWidget>

#include "pooling/PoolingGroupMapPoints.h"
#include "stations/CoastlineShapefile.h"

class CPoolingGroup;
class QPainter;

class CWndUKCoastline : public QWidget
{
    Q_OBJECT

public:
    // The coastline a user may hold in the start-up folder.
    static constexpr const char* kStartupCoastlineName = "NRFA_SDE_Dissolve.shp";
    // The program's own coastline, under the program's folder.
    static constexpr const char* kShippedCoastlinePath = "data/coastline/uk_coastline_wvs.shp";
    // The margin round the map, in pixels.
    static constexpr int kMapMargin = 20;

    explicit CWndUKCoastline(QWidget* parent = nullptr);
    ~CWndUKCoastline() override;

    // The coastline every map reads: "NRFA_SDE_Dissolve.shp" in the start-up
    // folder when the folder is not empty and holds that file, else the
    // coastline shipped beside the program.
    static std::string FindCoastlinePath(const std::string& startupFolder);

    // Reads the shapefile; an empty path loads nothing. False when nothing
    // was read (the map then draws its stations alone).
    bool LoadCoastline(const std::string& path);
    bool ReadShapefile(const std::string& path);
    const CCoastlineShapes& GetCoastline() const { return m_coastline; }

    // The group's station points (site of interest first); null clears them.
    void SetPoolingGroup(const CPoolingGroup* group);
    void SetStationPoints(std::vector<CStationMapPoint> points);
    const std::vector<CStationMapPoint>& GetStationPoints() const { return m_stations; }

    // Draws the map into the rectangle: the coastline, then the site's cross
    // and the members' dots. Without a coastline, or with one of zero width
    // or height, the national grid's extent (0-700 000 m east, 0-1 300 000 m
    // north) is used.
    void DrawCoastline(QPainter& painter, int left, int top, int right, int bottom) const;
    // The map drawn on white into an opaque image of width x height pixels.
    QImage MakeImage(int width, int height) const;
    // The coastline alone drawn as MakeImage draws it, for the maps of many
    // groups drawn one after another, and the stations' marks that go over a
    // copy of it at the same size: together the pixels of MakeImage. The
    // marks keep their own copy of the stations and settings, so that any
    // thread may draw them while the map goes on to the next group.
    QImage MakeCoastlineImage(int width, int height) const;
    std::function<void(QPainter&)> StationMarks(int width, int height) const;

    // Writes the map drawn on white into 600 x 800 pixels; the extension
    // chooses the format: ".png", ".jpg" (".jpeg"), ".bmp", ".gif", ".svg"
    // (vector) or ".pdf" (vector), through WriteFileAtomically (an existing
    // file is replaced whole or left as it was). False when the file could
    // not be written, with the reason in error when one is given.
    bool SaveImage(const std::string& path, std::string* error = nullptr) const;
    // Places the map drawn into 400 x 400 on the clipboard, as an image and as
    // "image/svg+xml".
    void CopyToClipboard() const;

    void SetMarkerSize(int metres) { m_markerSize = metres; }
    void SetCoastlineWidth(int pixels) { m_coastlineWidth = pixels; }
    // Colour indices 0 to 15; any other index is ignored.
    void SetCoastlineColour(int index);
    void SetStationColour(int index);
    void SetBackgroundColour(int index);

    int GetMarkerSize() const { return m_markerSize; }
    int GetCoastlineWidth() const { return m_coastlineWidth; }
    int GetCoastlineColour() const { return m_coastlineColour; }
    int GetStationColour() const { return m_memberColour; }
    int GetSiteColour() const { return m_siteColour; }
    int GetBackgroundColour() const { return m_backgroundColour; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Where the map's points fall in a rectangle.
    struct Placement
    {
        double eastingMin = 0.0;
        double northingMin = 0.0;
        double scale = 1.0;
        int left = 0;
        int bottom = 0;
        QPoint Place(double x, double y) const;
    };
    // The marks drawn over the coastline: the site's cross and the members'
    // dots.
    struct Marks
    {
        Placement placement;
        std::vector<CStationMapPoint> stations;
        int markerSize = 0;
        int memberColour = 0;
        int siteColour = 0;
        void Draw(QPainter& painter) const;
    };
    Placement PlaceIn(int left, int top, int right, int bottom) const;
    void DrawShapes(QPainter& painter, const Placement& placement) const;

    CCoastlineShapes m_coastline;
    int m_coastlineWidth = 1;
    int m_coastlineColour = 0;
    std::vector<CStationMapPoint> m_stations;
    int m_markerSize = 10000;
    int m_memberColour = 9;
    int m_siteColour = 12;
    int m_backgroundColour = 7;
};
