// The report's chart images, drawn by the chart builders without a viewer
// and written by the charts themselves.

#include "charts/ReportChartWriter.h"

#include "charts/ChartBase.h"
#include "charts/MultiChart.h"
#include "charts/PolarChart.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/RFMetric.h"
#include "charts/SingleSiteCharts.h"
#include "charts/ThreeDScatterChart.h"
#include "charts/XYChart.h"
#include "controls/WndUKCoastline.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "series/BaseRecord.h"
#include "stations/Station.h"

#include <QString>

#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

// The images of one call: each path is the folder combined with the
// prefix and the name; every image that could not be written is logged and
// counted.
class CReportImageFiles
{
public:
    CReportImageFiles(const CExtString& folder, const CExtString& prefix) : m_folder(folder), m_prefix(prefix) {}

    std::string PathOf(const std::string& name) const
    {
        return (std::filesystem::path(static_cast<const std::string&>(m_folder)) /
                (static_cast<const std::string&>(m_prefix) + name + ".png"))
            .string();
    }
    // Writes the chart (then no longer needed) under the name.
    void Write(BaseChart& chart, const std::string& name)
    {
        const std::string path = PathOf(name);
        Record(chart.makeChart(QString::fromStdString(path)), path);
    }
    void Record(bool written, const std::string& path)
    {
        if (written)
            return;
        ++m_failed;
        spdlog::warn("Report chart image {} could not be written", path);
    }
    bool AllWritten() const { return m_failed == 0; }

private:
    const CExtString& m_folder;
    const CExtString& m_prefix;
    int m_failed = 0;
};

// An XY chart of the report's size with its plot area: white, no alternate
// bands, no edge and no grid lines (the builders draw their own).
std::unique_ptr<XYChart> MakeReportXYChart(int plotLeft, int plotWidth)
{
    auto chart = std::make_unique<XYChart>(CReportChartWriter::kChartWidth, CReportChartWriter::kChartHeight);
    chart->SetPlotArea(plotLeft, CReportChartWriter::kPlotTop, plotWidth, CReportChartWriter::kPlotHeight, 0xFFFFFF,
                       Chart::AutoColour, Chart::Transparent, Chart::Transparent, Chart::Transparent);
    return chart;
}

std::unique_ptr<XYChart> MakeCurveChart()
{
    return MakeReportXYChart(CReportChartWriter::kPlotLeft, CReportChartWriter::kCurvePlotWidth);
}

std::unique_ptr<XYChart> MakeWideChart()
{
    return MakeReportXYChart(CReportChartWriter::kPlotLeft, CReportChartWriter::kWidePlotWidth);
}

// The series has values in the document's counting (all values, rejected
// periods as the project option says).
bool HasReportValues(const CBaseRecord& series, const CDocTarnelQOV& document)
{
    return series.GetValueCount(CBaseRecord::kCountAll, document.GetUseRejectedPeriods(), 0) > 0;
}

}  // namespace

CReportChartWriter::CReportChartWriter(const std::string& startupFolder) : m_map(std::make_unique<CWndUKCoastline>())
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

bool CReportChartWriter::WriteCharts(CPoolingGroup* group, const CExtString& folder, const CExtString& prefix)
{
    CDocTarnelQOV* document = GetProjectDocument();
    if (group == nullptr || document == nullptr)
    {
        spdlog::warn("Report chart images not written into {}: {}", static_cast<const std::string&>(folder),
                     group == nullptr ? "no pooling group" : "no open project");
        return false;
    }
    m_map->SetPoolingGroup(group);
    CReportImageFiles files(folder, prefix);

    // The site of interest's own charts, from the series it has: the
    // project's site, else the group's, as the report page takes it.
    CStation* site = document->GetSiteOfInterest();
    if (site == nullptr)
        site = group->GetSiteOfInterest();
    if (site != nullptr)
    {
        const CStation& readOnly = *site;
        const bool hasAM = HasReportValues(*readOnly.GetAnnualMaxima(), *document);
        const bool hasPOT = HasReportValues(*readOnly.GetPeakOverThreshold(), *document);
        CSingleSiteCharts siteCharts(document, site);
        if (hasAM)
        {
            std::unique_ptr<XYChart> chart = MakeCurveChart();
            siteCharts.BuildGrowthCurve(nullptr, chart.get());
            files.Write(*chart, kGrowthCurveName);
            chart = MakeCurveChart();
            siteCharts.BuildFloodFrequencyCurve(nullptr, chart.get());
            files.Write(*chart, kFloodFrequencyCurveName);
            chart = MakeWideChart();
            siteCharts.BuildAMTimeSeries(nullptr, chart.get());
            files.Write(*chart, kAMTimeSeriesName);
        }
        if (hasPOT)
        {
            std::unique_ptr<XYChart> chart = MakeWideChart();
            siteCharts.BuildPOTTimeSeries(nullptr, chart.get());
            files.Write(*chart, kPOTTimeSeriesName);
        }
    }

    // The group's charts, all from one builder.
    CPoolingGroupCharts groupCharts(document, group);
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
        files.Write(*chart, curve.name);
    }
    {
        PolarChart chart(kPolarSize, kPolarSize);
        chart.SetPlotArea(kPolarSize / 2, kPolarSize / 2, kPolarRadius, 0xFFFFFF, Chart::Transparent, 1);
        groupCharts.DrawSeasonality(nullptr, &chart);
        files.Write(chart, kSeasonalityName);
    }
    {
        // The two diagrams are the multi-chart's own.
        MultiChart chart(kLmomentWidth, kLmomentHeight);
        groupCharts.DrawLmomentDiagrams(nullptr, &chart);
        files.Write(chart, kLmoments2DName);
    }
    {
        ThreeDScatterChart chart(kThreeDWidth, kThreeDHeight);
        groupCharts.DrawLmoments3D(nullptr, &chart);
        files.Write(chart, kLmoments3DName);
    }
    {
        std::unique_ptr<XYChart> chart = MakeWideChart();
        groupCharts.DrawSiteGrowthCurves(nullptr, chart.get());
        files.Write(*chart, kSiteGrowthCurvesName);
    }

    // One histogram per descriptor, in the names' order; none when the pool
    // has no eligible station.
    CDescriptorMetricMap metrics;
    groupCharts.BuildDescriptorMetrics(metrics);
    for (const auto& [name, metric] : metrics)
    {
        std::unique_ptr<XYChart> chart = MakeReportXYChart(kHistogramPlotLeft, kHistogramPlotWidth);
        const CRFMetric copy = metric;
        groupCharts.DrawDescriptorHistogram(nullptr, chart.get(), copy);
        files.Write(*chart, std::string(kDescriptorChartName) + "_" + name.toStdString());
    }

    const std::string mapPath = files.PathOf(kMapName);
    files.Record(m_map->SaveImage(mapPath), mapPath);
    return files.AllWritten();
}
