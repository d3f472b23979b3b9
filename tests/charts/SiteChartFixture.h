#pragma once

// A project document made the open project, holding one station whose series
// each test writes, and look-ups of what a builder put on a chart.

#include "charts/XYChart.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"
#include "series/PeakOverThreshold.h"
#include "series/StationGap.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <memory>
#include <vector>

namespace site_chart_test
{

inline CDate WaterYearStart(int year)
{
    return CDate(year, 10, 1, 9, 0, 0);
}

// The rejected period of whole water years first to last.
inline std::unique_ptr<CStationGap> WaterYears(int first, int last)
{
    CDate end = WaterYearStart(last + 1);
    end.SubtractSecond();
    return std::make_unique<CStationGap>(WaterYearStart(first), end);
}

inline void AddFlow(CBaseRecord& record, const CDate& date, float flow, int historic = 0)
{
    auto value = std::make_unique<CStationValue>(date, flow, historic);
    if (!record.AddValue(value))
        ADD_FAILURE() << "value of " << date.FormatIso() << " refused";
}

// Annual maxima on 15 December of water years first, first + 1, ...
inline void AddAnnualMaxima(CStation& station, int firstYear, const std::vector<float>& flows)
{
    for (std::size_t i = 0; i < flows.size(); ++i)
        AddFlow(*station.GetAnnualMaxima(), CDate(firstYear + static_cast<int>(i), 12, 15, 9, 0, 0), flows[i]);
}

// n flows that are not in order: 40 + 7 * ((5 i) mod n) + i * i / 4.
inline std::vector<float> MadeUpFlows(int n)
{
    std::vector<float> flows;
    for (int i = 0; i < n; ++i)
        flows.push_back(40.0f + 7.0f * static_cast<float>((5 * i) % n) + static_cast<float>(i * i) / 4.0f);
    return flows;
}

class SiteChartTest : public ::testing::Test
{
protected:
    SiteChartTest() : m_scope(&m_document)
    {
        m_document.SetReturnPeriods({2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000});
        m_document.SetSeedUseTime(0);
        m_document.SetRandomSeed(12345);
        m_document.SetUsePotQmed(0);
        m_document.SetCIDisplay(0);
        for (int code = 0; code < 8; ++code)
            m_document.SetSelectedFittingOption(code, 0);
        auto station = std::make_unique<CStation>();
        station->SetNumber(27901);
        station->SetName("Test Beck");
        station->SetLocation("Low Mill");
        m_station = station.get();
        m_document.AddStation(station, false);
        m_document.SetCurrentStation(m_station);
    }

    std::unique_ptr<XYChart> MakeChart(int width = 1200, int height = 500) const
    {
        auto chart = std::make_unique<XYChart>(width, height);
        chart->SetPlotArea(120, 80, width - 280, height - 180, 0xFFFFFF, Chart::AutoColour, Chart::Transparent,
                           0xE0E0E0, Chart::Transparent);
        return chart;
    }

    CDocTarnelQOV m_document;
    CProjectDocumentScope m_scope;
    CStation* m_station = nullptr;
};

// The data set of that name on the chart, or null.
inline ChartDataSet* FindDataSet(const XYChart& chart, const QString& name, ChartLayer** layerOut = nullptr)
{
    for (int z = 0; z < chart.LayerCount(); ++z)
    {
        ChartLayer* layer = chart.LayerAtZ(z);
        for (int d = 0; d < layer->DataSetCount(); ++d)
            if (layer->GetDataSet(d)->DataName() == name)
            {
                if (layerOut != nullptr)
                    *layerOut = layer;
                return layer->GetDataSet(d);
            }
    }
    return nullptr;
}

// The layers of a kind, in the order they were added.
inline std::vector<ChartLayer*> LayersOfKind(const XYChart& chart, ChartLayer::Kind kind)
{
    std::vector<ChartLayer*> layers;
    for (int z = chart.LayerCount() - 1; z >= 0; --z)
        if (chart.LayerAtZ(z)->GetKind() == kind)
            layers.push_back(chart.LayerAtZ(z));
    return layers;
}

inline std::vector<QString> LegendTexts(const XYChart& chart)
{
    std::vector<QString> texts;
    for (const ChartLegendEntry& entry : chart.LegendEntries())
        texts.push_back(entry.text);
    return texts;
}

inline std::vector<double> Values(const ChartDataSet& dataSet)
{
    std::vector<double> values;
    for (int i = 0; i < dataSet.Count(); ++i)
        values.push_back(dataSet.Value(i));
    return values;
}

inline std::vector<double> XValues(const ChartLayer& layer)
{
    std::vector<double> x;
    for (int i = 0; i < layer.PointCount(); ++i)
        x.push_back(layer.XValue(i));
    return x;
}

// Sample L-moments l1 and l2 of the values (unbiased probability-weighted
// moments).
inline void SampleLMoments(std::vector<double> x, double& l1, double& l2)
{
    std::sort(x.begin(), x.end());
    const double n = static_cast<double>(x.size());
    double b0 = 0;
    double b1 = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        b0 += x[i];
        b1 += static_cast<double>(i) / (n - 1) * x[i];
    }
    b0 /= n;
    b1 /= n;
    l1 = b0;
    l2 = 2 * b1 - b0;
}

// The Gumbel quantile of the L-moment fit at non-exceedance probability F.
inline double GumbelLMomentQuantile(const std::vector<double>& x, double F)
{
    double l1 = 0;
    double l2 = 0;
    SampleLMoments(x, l1, l2);
    const double alpha = l2 / std::log(2.0);
    const double xi = l1 - 0.5772156649 * alpha;
    return xi - alpha * std::log(-std::log(F));
}

}  // namespace site_chart_test
