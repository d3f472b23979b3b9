// The report's chart images: drawn by the chart builders without a viewer on
// the calling thread, then encoded and written by worker threads.

#include "charts/ReportChartWriter.h"

#include "charts/ChartBase.h"
#include "charts/ChartImageTasks.h"
#include "charts/MultiChart.h"
#include "charts/PolarChart.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/RFMetric.h"
#include "charts/ReportPngEncoder.h"
#include "charts/SingleSiteCharts.h"
#include "charts/ThreeDScatterChart.h"
#include "charts/XYChart.h"
#include "controls/WndUKCoastline.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "files/AtomicFile.h"
#include "series/BaseRecord.h"
#include "stations/Station.h"

#include <QPainter>

#include <spdlog/spdlog.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// Why an image was not written: its drawing gave nothing, it ran out of
// memory, or something else went wrong while it was drawn or written.
constexpr char kImageNotDrawnReason[] = "The image could not be drawn";
constexpr char kNoMemoryReason[] = "Not enough memory to draw the image";

// The reason of the exception being handled, logged with the file's name:
// an image that throws is an image not written, never the end of the
// program (it runs on a worker thread).
std::string ThrownReason(const std::string& fileName)
{
    try
    {
        throw;
    }
    catch (const std::bad_alloc&)
    {
        spdlog::warn("Report chart image {} could not be written: out of memory", fileName);
        return kNoMemoryReason;
    }
    catch (const std::exception& error)
    {
        spdlog::warn("Report chart image {} could not be written: {}", fileName, error.what());
    }
    catch (...)
    {
        spdlog::warn("Report chart image {} could not be written", fileName);
    }
    return kImageNotDrawnReason;
}

std::string FolderPath(const CExtString& folder, const std::string& fileName)
{
    return (std::filesystem::path(static_cast<const std::string&>(folder)) / fileName).string();
}

// An XY chart of the size with its plot area: white, no alternate bands, no
// edge and no grid lines (the builders draw their own).
std::unique_ptr<XYChart> MakeXYChart(int width, int height, int plotLeft, int plotTop, int plotWidth, int plotHeight)
{
    auto chart = std::make_unique<XYChart>(width, height);
    chart->SetPlotArea(plotLeft, plotTop, plotWidth, plotHeight, 0xFFFFFF, Chart::AutoColour, Chart::Transparent,
                       Chart::Transparent, Chart::Transparent);
    return chart;
}

std::unique_ptr<XYChart> MakeReportXYChart(int plotLeft, int plotWidth)
{
    return MakeXYChart(CReportChartWriter::kChartWidth, CReportChartWriter::kChartHeight, plotLeft,
                       CReportChartWriter::kPlotTop, plotWidth, CReportChartWriter::kPlotHeight);
}

std::unique_ptr<XYChart> MakeCurveChart()
{
    return MakeReportXYChart(CReportChartWriter::kPlotLeft, CReportChartWriter::kCurvePlotWidth);
}

std::unique_ptr<XYChart> MakeWideChart()
{
    return MakeReportXYChart(CReportChartWriter::kPlotLeft, CReportChartWriter::kWidePlotWidth);
}

std::unique_ptr<XYChart> MakeHistogramChart(CReportChartWriter::Form form)
{
    if (form == CReportChartWriter::Form::Print)
        return MakeXYChart(CReportChartWriter::kPrintHistogramWidth, CReportChartWriter::kPrintHistogramHeight,
                           CReportChartWriter::kPrintHistogramPlotLeft, CReportChartWriter::kPrintHistogramPlotTop,
                           CReportChartWriter::kPrintHistogramPlotWidth,
                           CReportChartWriter::kPrintHistogramPlotHeight);
    return MakeReportXYChart(CReportChartWriter::kHistogramPlotLeft, CReportChartWriter::kHistogramPlotWidth);
}

// An image of the chart's size to draw on, in the memory given: a worker
// draws every chart into one block of memory of its own, as large as its
// largest chart and kept from one chart to the next, none made and let go
// for each chart. The image is used and let go before the memory draws
// another. A null image when the memory cannot be had.
QImage CanvasIn(CChartCanvasMemory& memory, int width, int height)
{
    const qsizetype bytesPerLine = 4 * static_cast<qsizetype>(width);
    unsigned char* pixels =
        memory.Reserve(static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height));
    if (pixels == nullptr)
        return {};
    return QImage(pixels, width, height, bytesPerLine, QImage::Format_RGB32);
}

// The series has values in the document's counting (all values, rejected
// periods as the project option says).
bool HasReportValues(const CBaseRecord& series, const CDocTarnelQOV& document)
{
    return series.GetValueCount(CBaseRecord::kCountAll, document.GetUseRejectedPeriods(), 0) > 0;
}
}  // namespace

const char* CReportChartWriter::GetFileExtension(Form form)
{
    return form == Form::Print ? ".svg" : ".png";
}

CReportChartWriter::CReportChartWriter(const std::string& startupFolder, Form form)
    : m_form(form), m_map(std::make_unique<CWndUKCoastline>())
{
    const std::string coastline = CWndUKCoastline::FindCoastlinePath(startupFolder);
    if (!coastline.empty())
        m_map->LoadCoastline(coastline);
}

CReportChartWriter::~CReportChartWriter() = default;

void CReportChartWriter::SetStationPool(const std::vector<CStationScale>* pool)
{
    m_poolSet = true;
    m_pool = pool;
}

CStation* CReportChartWriter::GetReportSite(CPoolingGroup& group)
{
    const CDocTarnelQOV* document = GetProjectDocument();
    return document != nullptr ? document->GetReportSite(group) : nullptr;
}

std::vector<CReportChartWriter::PendingImage> CReportChartWriter::DrawCharts(CPoolingGroup& group,
                                                                            const CExtString& prefix,
                                                                            bool siteCharts)
{
    std::vector<PendingImage> images;
    CDocTarnelQOV* document = GetProjectDocument();
    if (document == nullptr)
        return images;
    const std::string extension = GetFileExtension(m_form);
    const auto add = [&](std::unique_ptr<BaseChart> chart, std::string_view name, bool ofSite = false) {
        PendingImage image;
        image.fileName = static_cast<const std::string&>(prefix) + std::string(name) + extension;
        image.chart = std::move(chart);
        image.ofSite = ofSite;
        images.push_back(std::move(image));
    };

    // The site of interest's own charts, from the series it has: the
    // project's site, else the group's, as the report page takes it.
    CStation* site = GetReportSite(group);
    if (site != nullptr && siteCharts)
    {
        const CStation& readOnly = *site;
        const bool hasAM = HasReportValues(*readOnly.GetAnnualMaxima(), *document);
        const bool hasPOT = HasReportValues(*readOnly.GetPeakOverThreshold(), *document);
        CSingleSiteCharts siteCharts(document, site);
        if (hasAM)
        {
            std::unique_ptr<XYChart> chart = MakeCurveChart();
            siteCharts.BuildGrowthCurve(nullptr, chart.get());
            add(std::move(chart), kGrowthCurveName, true);
            chart = MakeCurveChart();
            siteCharts.BuildFloodFrequencyCurve(nullptr, chart.get());
            add(std::move(chart), kFloodFrequencyCurveName, true);
            chart = MakeWideChart();
            siteCharts.BuildAMTimeSeries(nullptr, chart.get());
            add(std::move(chart), kAMTimeSeriesName, true);
        }
        if (hasPOT)
        {
            std::unique_ptr<XYChart> chart = MakeWideChart();
            siteCharts.BuildPOTTimeSeries(nullptr, chart.get());
            add(std::move(chart), kPOTTimeSeriesName, true);
        }
    }

    // The group's charts, all from one builder.
    CPoolingGroupCharts groupCharts(document, &group);
    if (m_poolSet)
        groupCharts.SetStationPool(m_pool);
    struct PooledCurve
    {
        const char* name;
        bool ffc;
        bool urban;
    };
    for (const PooledCurve& curve : {PooledCurve{kPooledGrowthRuralName, false, false},
                                     PooledCurve{kPooledGrowthUrbanName, false, true},
                                     PooledCurve{kPooledFfcRuralName, true, false},
                                     PooledCurve{kPooledFfcUrbanName, true, true}})
    {
        std::unique_ptr<XYChart> chart = MakeCurveChart();
        if (curve.ffc)
            groupCharts.DrawPooledFfc(nullptr, chart.get(), curve.urban);
        else
            groupCharts.DrawGrowthCurve(nullptr, chart.get(), curve.urban);
        add(std::move(chart), curve.name);
    }
    {
        auto chart = std::make_unique<PolarChart>(kPolarSize, kPolarSize);
        chart->SetPlotArea(kPolarSize / 2, kPolarSize / 2, kPolarRadius, 0xFFFFFF, Chart::Transparent, 1);
        groupCharts.DrawSeasonality(nullptr, chart.get());
        add(std::move(chart), kSeasonalityName);
    }
    {
        // The two diagrams are the multi-chart's own.
        auto chart = std::make_unique<MultiChart>(kLmomentWidth, kLmomentHeight);
        groupCharts.DrawLmomentDiagrams(nullptr, chart.get());
        add(std::move(chart), kLmoments2DName);
    }
    {
        auto chart = std::make_unique<ThreeDScatterChart>(kThreeDWidth, kThreeDHeight);
        groupCharts.DrawLmoments3D(nullptr, chart.get());
        add(std::move(chart), kLmoments3DName);
    }
    {
        std::unique_ptr<XYChart> chart = MakeWideChart();
        groupCharts.DrawSiteGrowthCurves(nullptr, chart.get());
        add(std::move(chart), kSiteGrowthCurvesName);
    }

    // One histogram per descriptor, in the names' order; none when the pool
    // has no eligible station.
    CDescriptorMetricMap metrics;
    groupCharts.BuildDescriptorMetrics(metrics);
    for (const auto& [name, metric] : metrics)
    {
        std::unique_ptr<XYChart> chart = MakeHistogramChart(m_form);
        const CRFMetric copy = metric;
        groupCharts.DrawDescriptorHistogram(nullptr, chart.get(), copy);
        add(std::move(chart), std::string(kDescriptorChartName) + "_" + name.toStdString());
    }

    // The map is a window: it is drawn here, on the calling thread.
    m_map->SetPoolingGroup(&group);
    PendingImage map;
    map.fileName = static_cast<const std::string&>(prefix) + kMapName + extension;
    if (m_form == Form::Print)
        map.bytes = DrawWhiteSvg(kMapWidth, kMapHeight, [this](QPainter& painter) {
            m_map->DrawCoastline(painter, 0, 0, kMapWidth, kMapHeight);
        });
    else
    {
        // The coastline is the same for every group: drawn once, and the
        // group's stations over a copy of it when the map is encoded.
        if (m_mapCoastline.isNull())
            m_mapCoastline = m_map->MakeCoastlineImage(kMapWidth, kMapHeight);
        map.picture = m_mapCoastline;
        map.overPicture = m_map->StationMarks(kMapWidth, kMapHeight);
    }
    images.push_back(std::move(map));
    return images;
}

QByteArray CReportChartWriter::EncodeImage(PendingImage& image, Form form, CChartImageScratch* scratch)
{
    if (!image.bytes.isEmpty())
        return image.bytes;
    if (!image.picture.isNull() && !image.overPicture)
        return EncodeReportPng(image.picture, scratch != nullptr ? &scratch->png : nullptr);
    CChartCanvasMemory ownMemory;
    CChartCanvasMemory& memory = scratch != nullptr ? scratch->canvas : ownMemory;
    if (!image.picture.isNull())
    {
        // The picture is shared with other images: it is read only, into a
        // canvas of this image's own.
        const QImage picture = image.picture.convertToFormat(QImage::Format_RGB32);
        QImage canvas = CanvasIn(memory, picture.width(), picture.height());
        if (canvas.isNull())
            return {};
        const auto rowBytes = static_cast<std::size_t>(4 * picture.width());
        for (int y = 0; y < picture.height(); ++y)
            std::memcpy(canvas.scanLine(y), picture.constScanLine(y), rowBytes);
        {
            QPainter painter(&canvas);
            image.overPicture(painter);
        }
        return EncodeReportPng(canvas, scratch != nullptr ? &scratch->png : nullptr);
    }
    if (image.chart == nullptr)
        return {};
    BaseChart& chart = *image.chart;
    if (form == Form::Print)
        return DrawWhiteSvg(chart.Width(), chart.Height(), [&chart](QPainter& painter) { chart.Paint(painter); });
    QImage canvas = CanvasIn(memory, chart.Width(), chart.Height());
    if (canvas.isNull())
        return {};
    chart.MakeImage(canvas);
    return EncodeReportPng(canvas, scratch != nullptr ? &scratch->png : nullptr);
}

CReportChartWriter::WrittenImage CReportChartWriter::WriteImageFile(const std::string& fileName,
                                                                    const QByteArray& bytes,
                                                                    const CExtString& folder, Write how)
{
    WrittenImage result;
    result.fileName = fileName;
    try
    {
        const std::string path = FolderPath(folder, fileName);
        const std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (bytes.isEmpty())
            result.reason = kImageNotDrawnReason;
        else if (how == Write::NewFile)
            result.written = WriteNewFile(path, content, &result.reason);
        else
            result.written = WriteFileAtomically(path, content, &result.reason);
        if (!result.written)
            spdlog::warn("Report chart image {} could not be written", path);
    }
    catch (...)
    {
        result.written = false;
        result.reason = ThrownReason(fileName);
    }
    return result;
}

CReportChartWriter::WrittenImage CReportChartWriter::WriteImage(PendingImage& image, Form form,
                                                                const CExtString& folder, Write how,
                                                                QByteArray* keep, CChartImageScratch* scratch)
{
    try
    {
        QByteArray bytes = EncodeImage(image, form, scratch);
        image.Release();
        WrittenImage result = WriteImageFile(image.fileName, bytes, folder, how);
        if (keep != nullptr)
            *keep = std::move(bytes);
        return result;
    }
    catch (...)
    {
        image.Release();
        WrittenImage result;
        result.fileName = image.fileName;
        result.reason = ThrownReason(image.fileName);
        return result;
    }
}

bool CReportChartWriter::WriteCharts(CPoolingGroup* group, const CExtString& folder, const CExtString& prefix)
{
    if (group == nullptr || GetProjectDocument() == nullptr)
    {
        spdlog::warn("Report chart images not written into {}: {}", static_cast<const std::string&>(folder),
                     group == nullptr ? "no pooling group" : "no open project");
        return false;
    }
    std::vector<PendingImage> images = DrawCharts(*group, prefix);
    std::vector<WrittenImage> results(images.size());
    {
        CChartImageTasks tasks;
        for (std::size_t i = 0; i < images.size(); ++i)
            tasks.Start([&, i](CChartImageScratch& scratch) {
                results[i] = WriteImage(images[i], m_form, folder, Write::Durable, nullptr, &scratch);
            });
    }
    bool all = true;
    for (const WrittenImage& result : results)
        all = all && result.written;
    return all;
}
