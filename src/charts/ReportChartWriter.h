#pragma once

// The chart images of one pooling group's design-flood report, written into
// a folder without any window: the site of interest's growth curve, flood
// frequency curve and time series, the group's pooled curves, seasonality,
// L-moment ratio diagrams, site growth curves and catchment-descriptor
// histograms, and the map of the group's stations. The package mode's
// project save writes them as PNG files beside each group's XML report
// (CPackageChartWriter); the PDF report's page refers to its own copies,
// drawn for print as SVG files.
//
// The writer reads the open project (GetProjectDocument). A caller makes
// one writer and calls WriteCharts, or DrawCharts once for each group of a
// package save (CPackageChartWriter); the coastline is read once, when the
// writer is made, and drawn once. Writing leaves the group (its urban-adjustment
// flag and modified state) and the document as they were. The charts are
// built from the project on the calling thread (the map is drawn there
// too); painting them into pictures, encoding and writing run on worker
// threads, which touch nothing but the built charts.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>

#include "charts/ChartBase.h"
#include "text/ExtString.h"
#include "series/Object.h"

class QPainter;
class CPoolingGroup;
class CStation;
struct CChartImageScratch;
class CStationScale;
class CWndUKCoastline;

class CReportChartWriter : public CObject
{
public:
    // The chart images' names (file: prefix + name + ".png"), in the order
    // they are written; a histogram's name is kDescriptorChartName, "_" and
    // the descriptor's name.
    static constexpr const char* kGrowthCurveName = "growth_curve";
    static constexpr const char* kFloodFrequencyCurveName = "ffc";
    static constexpr const char* kAMTimeSeriesName = "AM_time_series";
    static constexpr const char* kPOTTimeSeriesName = "POT_time_series";
    static constexpr const char* kPooledGrowthRuralName = "pooling_group_growth_curve_rural";
    static constexpr const char* kPooledGrowthUrbanName = "pooling_group_growth_curve_urban";
    static constexpr const char* kPooledFfcRuralName = "pooling_group_ffc_rural";
    static constexpr const char* kPooledFfcUrbanName = "pooling_group_ffc_urban";
    static constexpr const char* kSeasonalityName = "pooling_group_flood_seasonality";
    static constexpr const char* kLmoments2DName = "pooling_group_l_moments_2D";
    static constexpr const char* kLmoments3DName = "pooling_group_l_moments_3D";
    static constexpr const char* kSiteGrowthCurvesName = "pooling_group_site_growth_curves";
    static constexpr const char* kDescriptorChartName = "pooling_group_cd";
    static constexpr const char* kMapName = "pooling_group_ukmap";

    // The XY charts' size and the plot areas' places (pixels).
    static constexpr int kChartWidth = 1200;
    static constexpr int kChartHeight = 500;
    static constexpr int kPlotLeft = 40;
    static constexpr int kPlotTop = 60;
    static constexpr int kCurvePlotWidth = 1000;
    static constexpr int kWidePlotWidth = 1120;
    static constexpr int kPlotHeight = 380;
    static constexpr int kHistogramPlotLeft = 60;
    static constexpr int kHistogramPlotWidth = 1080;
    // The seasonality chart, the L-moment diagrams and the 3-D chart.
    static constexpr int kPolarSize = 700;
    static constexpr int kPolarRadius = 230;
    static constexpr int kLmomentWidth = 1200;
    static constexpr int kLmomentHeight = 450;
    static constexpr int kThreeDWidth = 900;
    static constexpr int kThreeDHeight = 700;

    // The PDF report's histograms are drawn at about the size they print,
    // half the page's width, so that their texts print as large as the other
    // charts' texts (which print at their own size, the page's width).
    static constexpr int kPrintHistogramWidth = 560;
    static constexpr int kPrintHistogramHeight = 240;
    static constexpr int kPrintHistogramPlotLeft = 60;
    static constexpr int kPrintHistogramPlotTop = 16;
    static constexpr int kPrintHistogramPlotWidth = 480;
    static constexpr int kPrintHistogramPlotHeight = 170;
    // The map image.
    static constexpr int kMapWidth = 600;
    static constexpr int kMapHeight = 800;

    // The form of the images. Png: PNG files at the sizes above (the
    // package's images). Print: the PDF report's copies, SVG files that the
    // converter keeps as vector graphics (it turns every colour picture into
    // a JPEG), with the histograms at their print size.
    enum class Form
    {
        Png,
        Print,
    };
    // ".png" or ".svg".
    static const char* GetFileExtension(Form form);

    // One image drawn and not yet written: its file name (prefix, name,
    // extension) and its chart, or the map drawn on the calling thread: a
    // picture (Png), with what is drawn over a copy of it when it is
    // encoded, or its SVG file (Print).
    struct PendingImage
    {
        std::string fileName;
        std::unique_ptr<BaseChart> chart;
        QImage picture;
        std::function<void(QPainter&)> overPicture;
        QByteArray bytes;
        // One of the site of interest's charts, the same for every group.
        bool ofSite = false;

        // Lets the drawing go once it is encoded.
        void Release()
        {
            chart.reset();
            picture = QImage();
            overPicture = nullptr;
            bytes.clear();
        }
    };
    // How an image's file is written: Durable, atomically and flushed to
    // disk; NewFile, under a name that must be free and not flushed (a
    // temporary file of a save that flushes and renames its set itself).
    enum class Write
    {
        Durable,
        NewFile,
    };
    // What became of one image's file.
    struct WrittenImage
    {
        std::string fileName;
        bool written = false;
        std::string reason;  // why not, when not written
    };

    // Makes the map (never shown) and loads its coastline: the start-up
    // folder's "NRFA_SDE_Dissolve.shp", else the coastline shipped with the
    // program (CWndUKCoastline::FindCoastlinePath). A coastline that cannot
    // be read leaves the map with its stations alone; nothing is reported.
    explicit CReportChartWriter(const std::string& startupFolder, Form form = Form::Png);
    ~CReportChartWriter() override;
    CReportChartWriter(const CReportChartWriter&) = delete;
    CReportChartWriter& operator=(const CReportChartWriter&) = delete;

    // Writes the group's images into the folder, each as prefix + name +
    // extension: the site's growth curve, flood frequency curve and AM time
    // series when the site of interest (the project's, else the group's)
    // has annual maxima, its POT time series when it has peaks over
    // threshold, then always the pooled curves, the seasonality, the
    // L-moment diagrams, the site growth curves, one histogram per
    // descriptor of the method year (none when no station of the pool is
    // eligible) and the map. The charts are built on the calling thread and
    // painted, encoded and written by worker threads, each file durably
    // (written to a temporary file, flushed and renamed). An image that cannot be
    // written is logged and the rest are still written; the result is true
    // when every image was written. False, writing nothing, without a group
    // or an open project. Shows no message. The folder and the prefix are
    // bytes, used as they are.
    bool WriteCharts(CPoolingGroup* group, const CExtString& folder, const CExtString& prefix);

    // The group's images drawn on the calling thread, in the order above:
    // the chart builders read the open project and the group, and the map
    // is a window. Without siteCharts the site of interest's charts are
    // left out. Empty without an open project.
    std::vector<PendingImage> DrawCharts(CPoolingGroup& group, const CExtString& prefix, bool siteCharts = true);
    // The site of interest whose charts the group's images show: the open
    // project's, else the group's; null when neither has one or no project
    // is open.
    static CStation* GetReportSite(CPoolingGroup& group);
    // The image's file in the writer's form; empty when it cannot be made.
    // Any thread may encode any image that no other thread touches; a
    // worker's scratch, when given, holds the canvas it is painted on and
    // the encoder's buffers.
    static QByteArray EncodeImage(PendingImage& image, Form form, CChartImageScratch* scratch = nullptr);
    // Writes an image's file into the folder; empty bytes are an image that
    // could not be drawn. Logs a failure. Any thread. Throws nothing it can
    // help: an exception (out of memory) makes the image one not written,
    // with its reason; so for WriteImage.
    static WrittenImage WriteImageFile(const std::string& fileName, const QByteArray& bytes,
                                       const CExtString& folder, Write how);
    // Encodes the image, lets its drawing go and writes its file; the file's
    // bytes are kept in keep when given. Any thread; scratch as EncodeImage.
    static WrittenImage WriteImage(PendingImage& image, Form form, const CExtString& folder, Write how,
                                   QByteArray* keep = nullptr, CChartImageScratch* scratch = nullptr);

    // The station pool the histograms are drawn from, in place of the
    // program's (tests and benchmarks); null stands for no pool.
    void SetStationPool(const std::vector<CStationScale>* pool);

    // The map the images are drawn from.
    const CWndUKCoastline& GetMap() const { return *m_map; }

private:
    Form m_form;
    std::unique_ptr<CWndUKCoastline> m_map;  // made without a parent, never shown
    QImage m_mapCoastline;                   // its coastline alone, drawn once (Png); never changed
    bool m_poolSet = false;
    const std::vector<CStationScale>* m_pool = nullptr;
};
