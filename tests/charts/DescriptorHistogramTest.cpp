// The catchment-descriptor histograms of a pooling group: the eligible pool
// records, the seven metrics and the bar chart with the group's markers.

#include "charts/ChartViewer.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/XYChart.h"
#include "ChartTestHelpers.h"
#include "GroupChartsFixture.h"
#include "pooling/StationScale.h"
#include "qtsupport/UiHooksTestScope.h"
#include "stations/CatchmentDescriptors.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <map>

namespace
{

using group_charts_test::GroupChartsTest;

// A pool record with the given number; rural (URBEXT 0), suitable.
CStationScale HistogramPoolRecord(std::uint32_t number)
{
    CStationScale record;
    record.number = number;
    // Both suitability flags are set so a record passes the suitable-only filter by default; the
    // eligibility test clears one flag on records 4 and 5 to see each excluded.
    record.suitableForPooling = 1;
    record.suitableForQmed = 1;
    return record;
}

// Builds descriptor metrics for a pool held here against one document and group, so each case can
// refill m_pool, change the group's limit and rebuild.
class DescriptorMetricTest : public ::testing::Test
{
protected:
    DescriptorMetricTest()
    {
        // The limit of 0.5 set here stays in force for cases that never change it, and gives the
        // 2008 URBEXT metric its asserted range of 0 to 0.5.
        m_group.SetUrbextLimit(0.5f);
        m_group.SetURBEXTYear(2015);
    }

    // A new CPoolingGroupCharts is made on every call. The method year is set first because it
    // picks the metric names and descriptor fields, such as FARL in 2008 against FARL2015 in 2025.
    CDescriptorMetricMap Build(int methodYear)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(m_document.SetMethodYear(methodYear));
        CPoolingGroupCharts charts(&m_document, &m_group);
        charts.SetStationPool(&m_pool);
        // The map starts empty; a map that already holds entries is left untouched by
        // BuildDescriptorMetrics, as the second test checks.
        CDescriptorMetricMap metrics;
        charts.BuildDescriptorMetrics(metrics);
        return metrics;
    }

    CDocTarnelQOV m_document;
    CPoolingGroup m_group;
    std::vector<CStationScale> m_pool;
};

// One histogram scenario: set writes a value into the chosen descriptor field of a record, and
// heights gives the expected relative frequency by bin index.
struct BinCase
{
    const char* what;
    int methodYear;
    float urbextLimit;
    const char* metric;
    std::function<void(CStationScale&, float)> set;
    std::vector<float> values;
    std::map<int, double> heights;  // every other bin 0
};

TEST_F(DescriptorMetricTest, CountsEachEligibleRecordInItsBin)
{
    // Each record adds 1/n to one bin, where n counts every record in the pool, in range or not.
    // With FARL on 0.6 to 1.0 in bins of 0.02: 0.79 gives (0.79 - 0.6) / 0.02 = 9.5, so bin 9. The
    // 0.55 record lands in no bin yet still halves 0.62's height to 0.5. SAAR9120 on 500 to 3500
    // has bins of 150, so 650 starts bin 1. On the log Area scale, 10 gives 1 / 0.15 = 6.67, so
    // bin 6, and 1000 gives 20, so it is clamped to bin 19.
    const BinCase cases[] = {
        {"FARL, 1.0 clamped into the last bin", 2008, 0.5f, "FARL",
         [](CStationScale& r, float v) { r.farl = v; }, {0.6f, 0.79f, 0.99f, 1.0f}, {{0, 0.25}, {9, 0.25}, {19, 0.5}}},
        // 0.62 - 0.6 over 0.02 in single precision is just under 1; in double
        // it would be just over.
        {"FARL below the range, and on a bin edge", 2008, 0.5f, "FARL",
         [](CStationScale& r, float v) { r.farl = v; }, {0.55f, 0.62f}, {{0, 0.5}}},
        {"FARL2015 in 2025", 2025, 0.5f, "FARL2015",
         [](CStationScale& r, float v) { r.farl2015 = v; }, {0.71f, 0.71f, 0.91f, 0.95f}, {{5, 0.5}, {15, 0.25}, {17, 0.25}}},
        {"SAAR by whole millimetres", 2008, 0.5f, "SAAR",
         [](CStationScale& r, float v) { r.saar = v; }, {3499.7f, 499.9f}, {{19, 0.5}}},
        {"SAAR9120 in 2025", 2025, 0.5f, "SAAR9120",
         [](CStationScale& r, float v) { r.saar9120 = v; }, {500.0f, 649.9f, 650.0f}, {{0, 2.0 / 3}, {1, 1.0 / 3}}},
        // log10 from 1 to 1000 in bins of 0.15; an AREA of 0 takes no part but
        // still counts among the stations.
        {"Area on a log scale", 2008, 0.5f, "Area",
         [](CStationScale& r, float v) { r.area = v; }, {1.0f, 10.0f, 100.0f, 1000.0f, 0.0f},
         {{0, 0.2}, {6, 0.2}, {13, 0.2}, {19, 0.2}}},
        {"BFIHOST19SCALED in 2025", 2025, 0.5f, "BFIHOST19SCALED",
         [](CStationScale& r, float v) { r.bfihost19Scaled = v; }, {0.2f, 0.61f}, {{0, 0.5}, {10, 0.5}}},
        {"PROPWET", 2008, 0.5f, "PROPWET",
         [](CStationScale& r, float v) { r.propwet = v; }, {0.2f, 0.8f, 0.51f}, {{0, 1.0 / 3}, {10, 1.0 / 3}, {19, 1.0 / 3}}},
        {"FPEXT", 2008, 0.5f, "FPEXT",
         [](CStationScale& r, float v) { r.fpext = v; }, {0.002f, 0.35f, 0.001f, 0.1f}, {{0, 0.25}, {5, 0.25}, {19, 0.25}}},
        {"URBEXT up to the group's limit", 2008, 0.5f, "URBEXT",
         [](CStationScale& r, float v) { r.urbext2000 = v; }, {0.0f, 0.11f, 0.31f, 0.49f}, {{0, 0.25}, {4, 0.25}, {12, 0.25}, {19, 0.25}}},
        // A limit of 0: the rural records (URBEXT2000 under 0.03) count, and
        // only those with URBEXT exactly 0 fall in the range, all in bin 0.
        {"URBEXT with a limit of 0", 2008, 0.0f, "URBEXT",
         [](CStationScale& r, float v) { r.urbext2000 = v; }, {0.0f, 0.0f, 0.02f}, {{0, 2.0 / 3}}},
        {"URBEXT2015 in 2025", 2025, 0.2f, "URBEXT2015",
         [](CStationScale& r, float v) { r.urbext2015 = v; }, {0.0f, 0.05f, 0.15f}, {{0, 1.0 / 3}, {5, 1.0 / 3}, {15, 1.0 / 3}}},
    };
    for (const BinCase& c : cases)
    {
        // The pool is rebuilt from scratch for each case, with records numbered 1 to n in value
        // order.
        m_pool.clear();
        for (std::size_t i = 0; i < c.values.size(); ++i)
        {
            m_pool.push_back(HistogramPoolRecord(static_cast<std::uint32_t>(i + 1)));
            // Only the one descriptor under test is written; every other field keeps
            // HistogramPoolRecord's defaults.
            c.set(m_pool.back(), c.values[i]);
        }
        // Set per case because the URBEXT metrics take their upper bound from the limit and
        // eligibility depends on it; URBEXT2015 with 0.2 gives bins of 0.01, so 0.15 falls in bin
        // 15.
        m_group.SetUrbextLimit(c.urbextLimit);
        const CDescriptorMetricMap metrics = Build(c.methodYear);
        // Metrics are keyed by the name shown for the method year, so a case with the wrong year
        // finds no entry and fails here.
        const auto found = metrics.find(QString::fromLatin1(c.metric));
        ASSERT_NE(found, metrics.end()) << c.what;
        const std::vector<double> bins = found->second.GetBins();
        // Every metric is expected to have exactly twenty bins, whatever its range or scale.
        ASSERT_EQ(bins.size(), 20u) << c.what;
        for (int i = 0; i < 20; ++i)
        {
            const auto expected = c.heights.find(i);
            // Bins missing from heights must be zero; the tight tolerance holds because each
            // height is a sum of 1/n shares.
            EXPECT_NEAR(bins[static_cast<std::size_t>(i)], expected != c.heights.end() ? expected->second : 0.0, 1e-12)
                << c.what << ", bin " << i;
        }
    }
}

TEST_F(DescriptorMetricTest, NamesRangesAndKeysFollowTheMethodYear)
{
    m_pool = {HistogramPoolRecord(1), HistogramPoolRecord(2)};
    m_pool[0].area = 12.5f;
    m_pool[1].area = 480.0f;
    // The same two-record pool serves both years; only the document's method year differs between
    // the two maps.
    const CDescriptorMetricMap metrics2008 = Build(2008);
    const CDescriptorMetricMap metrics2025 = Build(2025);
    // Joins the keys in the order the map yields them; the expected strings are in ascending name
    // order.
    auto keys = [](const CDescriptorMetricMap& metrics) {
        QStringList names;
        for (const auto& [name, metric] : metrics)
        {
            // Each metric carries its own key as its name.
            EXPECT_EQ(metric.GetName(), name);
            names << name;
        }
        return names.join(',');
    };
    EXPECT_EQ(keys(metrics2008), QStringLiteral("Area,BFIHOST19,FARL,FPEXT,PROPWET,SAAR,URBEXT"));
    EXPECT_EQ(keys(metrics2025), QStringLiteral("Area,BFIHOST19SCALED,FARL2015,FPEXT,PROPWET,SAAR9120,URBEXT2015"));
    // Area uses a log scale, and its range here comes from the pool's own smallest and largest
    // areas, 12.5 and 480.
    const CRFMetric& area = metrics2008.at(QStringLiteral("Area"));
    EXPECT_TRUE(area.IsLogScale());
    EXPECT_FLOAT_EQ(area.GetMin(), 12.5f);
    EXPECT_FLOAT_EQ(area.GetMax(), 480.0f);
    const CRFMetric& urbext = metrics2008.at(QStringLiteral("URBEXT"));
    EXPECT_FALSE(urbext.IsLogScale());
    // URBEXT runs from 0 to the group's limit of 0.5 set in the fixture.
    EXPECT_FLOAT_EQ(urbext.GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(urbext.GetMax(), 0.5f);
    // These bounds do not come from the records, whose SAAR and FPEXT were never set.
    EXPECT_FLOAT_EQ(metrics2008.at(QStringLiteral("SAAR")).GetMax(), 3500.0f);
    EXPECT_FLOAT_EQ(metrics2008.at(QStringLiteral("FPEXT")).GetMin(), 0.002f);

    // A map that holds anything is left as it is.
    CDescriptorMetricMap held;
    // A one-bin metric serves as a marker: if the builder added or replaced anything, the size or
    // the bins would change.
    held.emplace(QStringLiteral("Mine"), CRFMetric(QStringLiteral("Mine"), {1.0}, 0, 1, false));
    CPoolingGroupCharts charts(&m_document, &m_group);
    charts.SetStationPool(&m_pool);
    charts.BuildDescriptorMetrics(held);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held.begin()->second.GetBins(), std::vector<double>{1.0});
}

// One eligibility scenario: the method year, the group's URBEXT limit, whether only suitable
// records count, and the record numbers expected back in pool order.
struct EligibilityCase
{
    const char* what;
    int methodYear;
    float limit;
    bool onlySuitable;
    std::vector<std::uint32_t> eligible;
};

TEST_F(DescriptorMetricTest, EligibleRecordsPassTheUrbanAndSuitabilityTests)
{
    // 1: URBEXT2000 0.4999, URBEXT2015 0.9; 2: 0.5 and 0.1; 3: 0.029 and 0.6;
    // 4: 0.031 and 0, not suitable for QMED; 5: 0 and 0, not suitable for
    // pooling.
    m_pool = {HistogramPoolRecord(1), HistogramPoolRecord(2), HistogramPoolRecord(3), HistogramPoolRecord(4), HistogramPoolRecord(5)};
    const float urbext2000[] = {0.4999f, 0.5f, 0.029f, 0.031f, 0.0f};
    const float urbext2015[] = {0.9f, 0.1f, 0.6f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < m_pool.size(); ++i)
        m_pool[i].urbext2000 = urbext2000[i], m_pool[i].urbext2015 = urbext2015[i];
    m_pool[3].suitableForQmed = 0;
    m_pool[4].suitableForPooling = 0;
    // Worked through the records above. In 2008, limit 0.5 keeps URBEXT2000 below 0.5, so record 2
    // at exactly 0.5 drops out. In 2025 the test moves to URBEXT2015, dropping 1 (0.9) and 3
    // (0.6). Limit 0 keeps only 3 (0.029) and 5 (0); 4 at 0.031 fails. The suitable-only case then
    // also removes 4 and 5, leaving 1 and 3.
    const EligibilityCase cases[] = {
        {"limit 0.5, strictly above URBEXT2000", 2008, 0.5f, false, {1, 3, 4, 5}},
        {"limit 0.5 on URBEXT2015 in 2025", 2025, 0.5f, false, {2, 4, 5}},
        {"limit 0: rural by the group's URBEXT year (URBEXT2000 under 0.03)", 2008, 0.0f, false, {3, 5}},
        {"limit 0 in 2025 still tests URBEXT2000", 2025, 0.0f, false, {3, 5}},
        {"only suitable for pooling and QMED", 2008, 0.5f, true, {1, 3}},
    };
    for (const EligibilityCase& c : cases)
    {
        ASSERT_TRUE(m_document.SetMethodYear(c.methodYear));
        m_group.SetUrbextLimit(c.limit);
        // Set in every case so a flag from an earlier case never carries over; only the last case
        // turns it on.
        m_group.SetOnlySuitableForPooling(c.onlySuitable ? 1 : 0);
        CPoolingGroupCharts charts(&m_document, &m_group);
        charts.SetStationPool(&m_pool);
        std::vector<std::uint32_t> numbers;
        for (const CStationScale* record : charts.GetEligibleStations())
            numbers.push_back(record->number);
        EXPECT_EQ(numbers, c.eligible) << c.what;
    }
    // No pool, or no group: nobody, and no metric.
    CPoolingGroupCharts noPool(&m_document, &m_group);
    noPool.SetStationPool(nullptr);
    EXPECT_TRUE(noPool.GetEligibleStations().empty());
    CDescriptorMetricMap metrics;
    noPool.BuildDescriptorMetrics(metrics);
    EXPECT_TRUE(metrics.empty());
    // A null group also yields no eligible records, even with a pool present.
    CPoolingGroupCharts noGroup(&m_document, nullptr);
    noGroup.SetStationPool(&m_pool);
    EXPECT_TRUE(noGroup.GetEligibleStations().empty());
}

// --- Descriptor values and the histogram chart

CRFMetric FlatMetric(const char* name, float min, float max, bool log)
{
    // Twenty bins with fixed heights at bins 3 and 10, so the charts can be checked without any
    // pool; the name selects the descriptor, while range and log scale come from the arguments.
    std::vector<double> bins(20, 0.0);
    bins[3] = 0.4;
    bins[10] = 0.2;
    return CRFMetric(QString::fromLatin1(name), bins, min, max, log);
}

// Opens a project with a site and three members whose FARL and AREA the histogram tests know, and
// makes a bare chart to draw on.
class DescriptorHistogramTest : public GroupChartsTest
{
protected:
    // The site and members 1001 to 1003 with FARL 0.7, 0.85 and 0.95 and
    // AREA 20, 40 and 80 km2.
    void OpenHistogramProject()
    {
        std::vector<SyntheticStation> stations;
        const double farl[] = {0.7, 0.85, 0.95};
        const double area[] = {20, 40, 80};
        for (int i = 0; i < 3; ++i)
        {
            // Each member gets a different annual-maxima series, but these tests only read farl
            // and area.
            SyntheticStation s = group_charts_test::GroupStation(1001 + i, group_charts_test::RatioSeries(6 + i));
            s.farl = farl[i];
            s.area = area[i];
            stations.push_back(s);
        }
        SyntheticStation site = group_charts_test::GroupStation(1000, group_charts_test::RatioSeries(8));
        site.farl = 0.75;
        OpenGroupProject(site, stations);
    }

    static std::unique_ptr<XYChart> HistogramChart()
    {
        // A 1200 by 500 white chart whose plot area starts at x 60 and is 1080 wide; the ink scan
        // in the last test covers exactly that span.
        auto chart = std::make_unique<XYChart>(1200, 500, 0xFFFFFF);
        chart->SetPlotArea(60, 60, 1080, 380, 0xFFFFFF, Chart::AutoColour, Chart::Transparent, Chart::Transparent,
                           Chart::Transparent);
        return chart;
    }
};

TEST_F(DescriptorHistogramTest, ReadsEachDescriptorOfAStation)
{
    OpenHistogramProject();
    CPoolingGroupCharts charts(&m_document, &m_group);
    // The group's URBEXT year of 2000 matches the year the site's value is stored under, so both
    // URBEXT names read back 0.012.
    m_group.SetURBEXTYear(2000);
    ASSERT_TRUE(m_site->GetDescriptors()->SetURBEXT(0.012, 2000));
    const std::pair<const char*, double> cases[] = {
        {"Area", 100.0}, {"FARL", 0.75}, {"FARL2015", 1.0}, {"SAAR", 1000.0}, {"SAAR9120", 1000.0},
        {"FPEXT", 0.05}, {"BFIHOST19", 0.5}, {"BFIHOST19SCALED", 0.5}, {"PROPWET", 0.3},
        {"URBEXT", 0.012}, {"URBEXT2015", 0.012}, {"DPSBAR", -1.0},
    };
    // Only the metric's name matters here; DPSBAR is not a histogram descriptor and reads as -1.
    for (const auto& [name, value] : cases)
        EXPECT_NEAR(charts.GetDescriptorValue(m_site, FlatMetric(name, 0, 1, false)), value, 1e-9) << name;
    // A station without the descriptor, and no station at all.
    CStation bare;
    // -1 is the value for a missing descriptor and for a null station alike.
    EXPECT_EQ(charts.GetDescriptorValue(&bare, FlatMetric("FARL", 0, 1, false)), -1.0);
    EXPECT_EQ(charts.GetDescriptorValue(nullptr, FlatMetric("FARL", 0, 1, false)), -1.0);
}

TEST_F(DescriptorHistogramTest, DrawsTouchingBarsAndMarksMembersAndSite)
{
    OpenHistogramProject();
    AddMembers({1000, 1001, 1002, 1003});
    auto chart = HistogramChart();
    CPoolingGroupCharts charts(&m_document, &m_group);
    // With a null viewer, the chart is only drawn, and no hotspots are handed to any viewer.
    charts.DrawDescriptorHistogram(nullptr, chart.get(), FlatMetric("FARL", 0.6f, 1.0f, false));
    const QImage image = chart->MakeImage();
    tarnel_test::SaveTestImage(image, QStringLiteral("g5_histogram_farl"));

    EXPECT_EQ(chart->XAxis()->Title().Text(), QStringLiteral("FARL"));
    EXPECT_EQ(chart->YAxis()->Title().Text(), QStringLiteral("Relative frequency"));
    EXPECT_TRUE(chart->LegendEntries().empty());
    ASSERT_EQ(chart->LayerCount(), 3);
    // Bottom to top: bars, members, site.
    const ChartLayer* bars = chart->LayerAtZ(0);
    const ChartLayer* members = chart->LayerAtZ(1);
    const ChartLayer* site = chart->LayerAtZ(2);
    ASSERT_EQ(bars->GetKind(), ChartLayer::Kind::Bar);
    EXPECT_EQ(bars->BarGap(), Chart::TouchBar);
    // Bar centres sit at min + (i + 0.5) * 0.02: 0.6 + 0.01 = 0.61, 0.6 + 10.5 * 0.02 = 0.81 and
    // 0.6 + 19.5 * 0.02 = 0.99.
    EXPECT_NEAR(bars->XValue(0), 0.61, 1e-12);
    EXPECT_NEAR(bars->XValue(10), 0.81, 1e-12);
    EXPECT_NEAR(bars->XValue(19), 0.99, 1e-12);
    // The single-precision range 0.6 to 1.0 still starts the axis on a tick.
    ASSERT_FALSE(chart->XAxis()->Ticks().empty());
    EXPECT_EQ(chart->XAxis()->Ticks().front().label, QStringLiteral("0.60"));
    EXPECT_EQ(chart->XAxis()->Ticks().back().label, QStringLiteral("1.00"));
    EXPECT_EQ(bars->GetDataSet(0)->DataColour(), 0x9CDFFEu);
    // Members in the group's order, the site left out.
    const std::map<std::uint32_t, double> farl = {{1001, 0.7}, {1002, 0.85}, {1003, 0.95}};
    std::vector<double> expectedX;
    // The site's hotspot title comes first, with its FARL of 0.75; members follow in group order,
    // each value formatted by QString::arg's default for doubles.
    QStringList expectedTitles = {"Test Water 1000 @ Gauge 1000\n0.75"};
    for (int i = 0; i < m_group.GetStationCount(); ++i)
        if (const CStation* member = m_group.GetMemberAt(i); member != m_site)
        {
            expectedX.push_back(farl.at(member->GetNumber()));
            expectedTitles << QStringLiteral("Test Water %1 @ Gauge %1\n%2").arg(member->GetNumber()).arg(expectedX.back());
        }
    ASSERT_EQ(members->PointCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(members->XValue(i), expectedX[static_cast<std::size_t>(i)], 1e-9);
    // Member markers sit at y 0, on the axis line.
    EXPECT_EQ(members->GetDataSet(0)->Value(1), 0.0);
    EXPECT_EQ(members->GetDataSet(0)->SymbolShape(), Chart::CrossSymbol(0.1));
    EXPECT_EQ(members->GetDataSet(0)->SymbolSize(), 16);
    EXPECT_EQ(members->GetDataSet(0)->SymbolFill(), 0x3D86FFu);
    EXPECT_NEAR(site->XValue(0), 0.75, 1e-6);
    EXPECT_EQ(site->GetDataSet(0)->SymbolShape(), Chart::Cross2Symbol(0.1));
    EXPECT_EQ(site->GetDataSet(0)->SymbolSize(), 32);
    EXPECT_EQ(site->GetDataSet(0)->SymbolFill(), 0xFF3D3Du);

    // Bars touch: bar 3 (0.4 high) spans 0.66 to 0.68, and its centre and the
    // pixel just inside its right edge carry the bar colour.
    const double top = chart->YPixel(0.4);
    const double base = chart->YPixel(0);
    EXPECT_TRUE(chart_test::NearColour(chart_test::PixelAt(image, chart->XPixel(0.67), (top + base) / 2), 0x9CDFFE, 2));
    EXPECT_TRUE(chart_test::NearColour(chart_test::PixelAt(image, chart->XPixel(0.68) - 1, (top + base) / 2), 0x9CDFFE, 2));
    // 0.70 starts bin 5, whose height is 0, so only background shows there.
    EXPECT_TRUE(chart_test::IsWhite(chart_test::PixelAt(image, chart->XPixel(0.70), (top + base) / 2)));

    // Tool tips from the layers' own templates: the label and the value.
    CChartViewer viewer;
    // The raw pointer goes to DrawDescriptorHistogram together with the viewer, which is then
    // expected to report that same chart.
    auto* shown = HistogramChart().release();
    charts.DrawDescriptorHistogram(&viewer, shown, FlatMetric("FARL", 0.6f, 1.0f, false));
    EXPECT_EQ(viewer.GetChart(), shown);
    QStringList titles;
    // Hotspots with empty titles are skipped, leaving only the marker tool tips.
    for (const ChartHotspot& hotspot : viewer.ImageMap())
        if (!hotspot.title.isEmpty())
            titles << hotspot.title;
    EXPECT_EQ(titles, expectedTitles);
}

TEST_F(DescriptorHistogramTest, LogMetricWidensForAnOutsideSiteAndSkipsAbsentValues)
{
    OpenHistogramProject();
    AddMembers({1001, 1002});
    // A member without descriptors sits at -1 and shows nothing.
    auto bare = std::make_unique<CStation>();
    bare->SetNumber(1099);
    // The bare station is added to the project first, then to the group, so it is a member with no
    // descriptors.
    CStation* bareMember = AddToProject(std::move(bare));
    ASSERT_TRUE(m_group.AddStation(bareMember));
    ASSERT_TRUE(m_site->GetDescriptors()->SetArea(5000));
    auto chart = HistogramChart();
    CPoolingGroupCharts charts(&m_document, &m_group);
    // The metric spans 10 to 1000, but the site's area of 5000 lies beyond it; the axis is
    // expected to widen to 5000 while its low end stays at 10.
    charts.DrawDescriptorHistogram(nullptr, chart.get(), FlatMetric("Area", 10.0f, 1000.0f, true));
    // Layout is run before the axis range is read.
    chart->Layout();
    tarnel_test::SaveTestImage(chart->MakeImage(), QStringLiteral("g5_histogram_area"));
    EXPECT_TRUE(chart->XAxis()->IsLog());
    EXPECT_DOUBLE_EQ(chart->XAxis()->Low(), 10.0);
    EXPECT_DOUBLE_EQ(chart->XAxis()->High(), 5000.0);
    // Bars on the metric's own range: bar i at 10^(1 + 2 (i + 0.5) / 20).
    const ChartLayer* bars = chart->LayerAtZ(0);
    // Bar 0: 10^(1 + 2 * 0.5 / 20) = 10^1.05; bar 19: 10^(1 + 2 * 19.5 / 20) = 10^2.95.
    EXPECT_NEAR(bars->XValue(0), std::pow(10.0, 1.05), 1e-9);
    EXPECT_NEAR(bars->XValue(19), std::pow(10.0, 2.95), 1e-9);
    const ChartLayer* members = chart->LayerAtZ(1);
    ASSERT_EQ(members->PointCount(), 3);
    QStringList expectedLabels = {"Test Water 1000 @ Gauge 1000"};
    for (int i = 0; i < 3; ++i)
    {
        const CStation* member = m_group.GetMemberAt(i);
        // Members follow group order: 1001 with area 20, 1002 with 40, then the bare station at
        // -1.
        const double area = member == bareMember ? -1.0 : (member->GetNumber() == 1001 ? 20.0 : 40.0);
        EXPECT_EQ(members->XValue(i), area) << member->GetNumber();
        if (member != bareMember)
            expectedLabels << QStringLiteral("Test Water %1 @ Gauge %1").arg(member->GetNumber());
    }
    // The site's marker keeps its x of 5000 even though that lies outside the metric's range.
    EXPECT_EQ(chart->LayerAtZ(2)->XValue(0), 5000.0);
    // Hotspots: the site, then the two members with a value.
    QStringList labels;
    for (const ChartHotspot& hotspot : chart->ImageMap())
        if (!hotspot.title.isEmpty())
            labels << hotspot.title.section(QLatin1Char('\n'), 0, 0);
    EXPECT_EQ(labels, expectedLabels);
}

// A member site beyond the metric's range (an urban site above the pool's
// URBEXT limit, a large catchment) widens the axis like an outside site and
// keeps its x; the tick labels stand below the markers on the axis line.
TEST_F(DescriptorHistogramTest, MemberSiteBeyondTheRangeWidensTheAxisAndLabelsClearTheMarkers)
{
    struct Case
    {
        const char* what;
        const char* metric;
        float low, high;
        bool log;
        double siteValue;
        double axisLow, axisHigh;
    };
    const Case cases[] = {
        // URBEXT 0.461 against a pool limited to 0.03: the axis runs 0 to 0.461.
        {"urban site above the limit", "URBEXT", 0.0f, 0.03f, false, 0.461, 0.0, 0.461},
        // Area 5000 km2 against 10 to 1000: the log axis runs 10 to 5000.
        {"large site on a log axis", "Area", 10.0f, 1000.0f, true, 5000.0, 10.0, 5000.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenHistogramProject();
        AddMembers({1000, 1001, 1002});
        m_group.SetURBEXTYear(2000);
        // The case's metric name decides which site descriptor receives the out-of-range value.
        if (std::string(c.metric) == "URBEXT")
            ASSERT_TRUE(m_site->GetDescriptors()->SetURBEXT(c.siteValue, 2000));
        else
            ASSERT_TRUE(m_site->GetDescriptors()->SetArea(c.siteValue));
        // The site was added among the members, so this case checks a member site and not only an
        // outside one.
        ASSERT_TRUE(m_group.IsMember(m_site));
        auto chart = HistogramChart();
        CPoolingGroupCharts charts(&m_document, &m_group);
        charts.DrawDescriptorHistogram(nullptr, chart.get(), FlatMetric(c.metric, c.low, c.high, c.log));
        chart->Layout();
        EXPECT_NEAR(chart->XAxis()->Low(), c.axisLow, 1e-6);
        EXPECT_NEAR(chart->XAxis()->High(), c.axisHigh, 1e-6);
        ASSERT_EQ(chart->LayerCount(), 3);
        EXPECT_NEAR(chart->LayerAtZ(2)->XValue(0), c.siteValue, 1e-6);

        // The site's x of 32 px reaches 16 px below the axis line: no tick
        // label's ink is drawn above that.
        const QImage image = chart->MakeImage();
        // The axis line is the pixel row of y 0, rounded to a whole row.
        const int axisLine = static_cast<int>(std::lround(chart->YPixel(0)));
        // Half of the site marker's 32 px size hangs below the axis line.
        const int markerBottom = axisLine + 16;
        // Below the axis line and its 3 px ticks.
        int firstInk = image.height();
        // Rows are scanned downward from 5 px below the axis line, across the plot area's width,
        // and the scan stops at the first row with a dark pixel.
        for (int y = axisLine + 5; y < image.height() && firstInk == image.height(); ++y)
            for (int x = 60; x < 60 + 1080; ++x)
            {
                const QRgb pixel = image.pixel(x, y);
                // Label ink is grey to black; the markers are red and blue.
                if (qRed(pixel) < 120 && qGreen(pixel) < 120 && qBlue(pixel) < 120)
                {
                    firstInk = y;
                    break;
                }
            }
        // Tick-label ink must begin below the site marker and must exist somewhere in the image.
        EXPECT_GT(firstInk, markerBottom);
        EXPECT_LT(firstInk, image.height());
    }
}

}  // namespace
