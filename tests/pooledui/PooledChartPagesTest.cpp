// The chart pages of the pooling-group windows: the hints each page answers,
// the chart sizes for the page's client, the names "Save chart" offers, the
// zoom buttons of the histogram pages and the histogram's zoom, the bars a
// histogram page keeps while its markers follow the stored group, and the
// empty chart of a descriptor the pool gave no metric for.

#include "pooledui/DlgTabPoolChartFS.h"
#include "pooledui/DlgTabPoolChartGroupSites.h"
#include "pooledui/DlgTabPoolChartLmoment2D.h"
#include "pooledui/DlgTabPoolChartLmoment3D.h"
#include "pooledui/DlgTabPoolChartRF.h"

#include "PooledFixture.h"
#include "charts/ChartLayer.h"
#include "charts/ChartText.h"
#include "charts/ChartViewer.h"
#include "charts/MultiChart.h"
#include "charts/PolarChart.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/ThreeDScatterChart.h"
#include "charts/XYChart.h"
#include "controls/FrmTarnelBase.h"
#include "controls/ViewTab.h"
#include "pooling/PoolingGroup.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// The histogram pages' bar colour.
constexpr QRgb kPagesBarColour = 0xFF9CDFFE;

class PooledChartPagesTest : public pooledui_test::PooledFixture
{
protected:
    static constexpr int kClientWidth = 900;
    static constexpr int kClientHeight = 600;

    // A project of the site and 12 fixture stations (2008 method unless
    // told), the group of fixture stations 0 to 5 with URBEXT limit 0.5, the
    // active one.
    virtual int MethodYear() const { return CDocTarnelQOV::kMethodYear2008; }
    void SetUp() override
    {
        OpenPooledProject(MethodYear());
        m_group.SetName("Pages group");
        m_group.SetUrbextLimit(0.5f);
        m_group.SetURBEXTYear(MethodYear() == CDocTarnelQOV::kMethodYear2025 ? 2015 : 2000);
        AddMembers({Number(0), Number(1), Number(2), Number(3), Number(4), Number(5)});
        m_document.SetActivePoolingGroup(&m_group);
    }
    void TearDown() override { m_document.SetActivePoolingGroup(nullptr); }

    // A page made, sized to the client and shown, as its tab view does.
    template <class Page>
    Page* Show(Page* page)
    {
        m_pages.emplace_back(page);
        page->CreatePage(nullptr);
        page->resize(kClientWidth, kClientHeight);
        page->show();
        QCoreApplication::processEvents();
        return page;
    }

    static XYChart* XY(CDlgTabChartBase* page) { return dynamic_cast<XYChart*>(page->GetViewer()->GetChart()); }
    static ChartLayer* LayerOfKind(XYChart& chart, ChartLayer::Kind kind, int symbolSize = 0)
    {
        for (int z = 0; z < chart.LayerCount(); ++z)
        {
            ChartLayer* layer = chart.LayerAtZ(z);
            if (layer->GetKind() != kind)
                continue;
            if (symbolSize == 0 || (layer->DataSetCount() > 0 && layer->GetDataSet(0)->SymbolSize() == symbolSize))
                return layer;
        }
        return nullptr;
    }
    static std::vector<double> XValues(const ChartLayer& layer)
    {
        std::vector<double> x;
        for (int i = 0; i < layer.PointCount(); ++i)
            x.push_back(layer.XValue(i));
        return x;
    }
    static std::vector<double> Values(const ChartLayer& layer)
    {
        std::vector<double> values;
        for (int i = 0; i < layer.GetDataSet(0)->Count(); ++i)
            values.push_back(layer.GetDataSet(0)->Value(i));
        return values;
    }
    // The member markers' x values (the "+" symbols of size 16).
    static std::vector<double> MemberMarks(CDlgTabChartBase* page)
    {
        XYChart* chart = XY(page);
        ChartLayer* members = chart ? LayerOfKind(*chart, ChartLayer::Kind::Scatter, 16) : nullptr;
        return members ? XValues(*members) : std::vector<double>{};
    }

    std::vector<std::unique_ptr<CTabDialog>> m_pages;
};

TEST_F(PooledChartPagesTest, EachPageRedrawsOnItsOwnHints)
{
    auto* seasonality = Show(new CDlgTabPoolChartFS);
    auto* lmoments = Show(new CDlgTabPoolChartLmoment2D);
    auto* lmoments3d = Show(new CDlgTabPoolChartLmoment3D);
    auto* sites = Show(new CDlgTabPoolChartGroupSites);
    auto* farl = Show(new CDlgTabPoolChartRF(CExtString("FARL")));
    CStation* station = m_group.GetMemberAt(0);
    CDlgTabChartBase* pages[] = {seasonality, lmoments, lmoments3d, sites, farl};

    struct Case
    {
        unsigned hint;
        CObject* object;
        bool active;  // the document has an active group
        // Flood seasonality, L-moments, L-moments (3D), site growth curves,
        // the FARL histogram.
        bool redraws[5];
    };
    const Case cases[] = {
        {0x4000, &m_group, true, {true, false, false, false, false}},
        {0x4000, station, true, {true, false, false, false, false}},
        {0x4000, nullptr, true, {true, false, false, false, false}},
        {0x1000, &m_group, true, {false, true, true, false, false}},
        {0x1000, station, true, {false, false, false, false, false}},
        {0x80000, &m_group, true, {false, false, false, true, false}},
        {0x20000000, &m_group, true, {false, false, false, true, false}},
        {0x82000, &m_group, true, {false, false, false, true, false}},
        {0x80000, nullptr, true, {false, false, false, false, false}},
        {0x40000, &m_group, true, {false, false, false, false, true}},
        {0x40000, station, true, {false, false, false, false, false}},
        {0x20BF000, &m_group, true, {true, true, true, true, false}},
        {0x2040000, &m_group, true, {false, false, false, false, true}},
        // Without an active group only the histogram (its stored group) draws.
        {0x20BF000, &m_group, false, {false, false, false, false, false}},
        {0x2040000, &m_group, false, {false, false, false, false, true}},
        {0x4000, nullptr, false, {false, false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        m_document.SetActivePoolingGroup(c.active ? &m_group : nullptr);
        for (int i = 0; i < 5; ++i)
        {
            const BaseChart* before = pages[i]->GetViewer()->GetChart();
            pages[i]->OnUpdate(nullptr, c.hint, c.object);
            const BaseChart* after = pages[i]->GetViewer()->GetChart();
            EXPECT_EQ(after != before, c.redraws[i]) << std::hex << "hint 0x" << c.hint << " page " << i;
            // A page that draws nothing keeps its last chart.
            if (before != nullptr)
            {
                EXPECT_NE(after, nullptr) << std::hex << "hint 0x" << c.hint << " page " << i;
            }
        }
    }
    // The histogram stored the group of the last update that carried one.
    EXPECT_EQ(farl->GetGroup(), &m_group);
}

TEST_F(PooledChartPagesTest, NothingIsDrawnWithoutAProjectDocument)
{
    std::unique_ptr<CDlgTabPoolChartRF> page;
    std::unique_ptr<CDlgTabPoolChartFS> seasonality;
    {
        CProjectDocumentScope none(nullptr);
        page = std::make_unique<CDlgTabPoolChartRF>(CExtString("FARL"));
        seasonality = std::make_unique<CDlgTabPoolChartFS>();
        for (CDlgTabPoolChartBase* p : {static_cast<CDlgTabPoolChartBase*>(page.get()),
                                        static_cast<CDlgTabPoolChartBase*>(seasonality.get())})
        {
            p->CreatePage(nullptr);
            p->resize(kClientWidth, kClientHeight);
            p->show();
        }
        QCoreApplication::processEvents();
    }
    page->OnUpdate(nullptr, 0x2040000, &m_group);
    seasonality->OnUpdate(nullptr, 0x20BF000, &m_group);
    EXPECT_EQ(page->GetViewer()->GetChart(), nullptr);
    EXPECT_EQ(seasonality->GetViewer()->GetChart(), nullptr);
    EXPECT_TRUE(page->GetMetrics().empty());
}

TEST_F(PooledChartPagesTest, ChartSizesFollowTheClient)
{
    auto* seasonality = Show(new CDlgTabPoolChartFS);
    auto* lmoments = Show(new CDlgTabPoolChartLmoment2D);
    auto* lmoments3d = Show(new CDlgTabPoolChartLmoment3D);
    auto* sites = Show(new CDlgTabPoolChartGroupSites);
    auto* farl = Show(new CDlgTabPoolChartRF(CExtString("FARL")));
    for (CDlgTabPoolChartBase* page : std::initializer_list<CDlgTabPoolChartBase*>{seasonality, lmoments, lmoments3d,
                                                                                   sites, farl})
        page->OnUpdate(nullptr, 0x20BF000 | 0x40000, &m_group);

    // A client of 900 x 600, integer division throughout.
    auto* polar = dynamic_cast<PolarChart*>(seasonality->GetViewer()->GetChart());
    ASSERT_NE(polar, nullptr);
    EXPECT_EQ(polar->Width(), 900);
    EXPECT_EQ(polar->Height(), 580);
    EXPECT_EQ(polar->CentreX(), 450);
    EXPECT_EQ(polar->CentreY(), 290);
    EXPECT_EQ(polar->Radius(), 580 / 2 - 120);

    auto* multi = dynamic_cast<MultiChart*>(lmoments->GetViewer()->GetChart());
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->Width(), 900);
    EXPECT_EQ(multi->Height(), 560);

    auto* box = dynamic_cast<ThreeDScatterChart*>(lmoments3d->GetViewer()->GetChart());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Width(), 900);
    EXPECT_EQ(box->Height(), 560);
    EXPECT_EQ(box->CentreX(), 450);
    EXPECT_EQ(box->CentreY(), 280);
    EXPECT_EQ(box->XWidth(), 900 / 2 - 240);
    EXPECT_EQ(box->YDepth(), 210);
    EXPECT_EQ(box->ZHeight(), 560 - 320);

    for (CDlgTabChartBase* page : {static_cast<CDlgTabChartBase*>(sites), static_cast<CDlgTabChartBase*>(farl)})
    {
        XYChart* chart = XY(page);
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->Width(), 900);
        EXPECT_EQ(chart->Height(), 580);
        EXPECT_EQ(chart->PlotArea()->Left(), 120);
        EXPECT_EQ(chart->PlotArea()->Top(), 80);
        EXPECT_EQ(chart->PlotArea()->Width(), 660);
        EXPECT_EQ(chart->PlotArea()->Height(), 420);
    }

    // Kinds and captions.
    EXPECT_EQ(seasonality->GetChartKind(), -1);
    EXPECT_EQ(lmoments->GetChartKind(), 1);
    EXPECT_EQ(lmoments3d->GetChartKind(), -1);
    EXPECT_EQ(sites->GetChartKind(), 4);
    EXPECT_EQ(farl->GetChartKind(), -1);
    EXPECT_EQ(seasonality->windowTitle(), "Flood seasonality");
    EXPECT_EQ(lmoments->windowTitle(), "L-moments");
    EXPECT_EQ(lmoments3d->windowTitle(), "L-moments (3D)");
    EXPECT_EQ(sites->windowTitle(), "Site growth curves");
    EXPECT_EQ(farl->windowTitle(), "FARL");
    EXPECT_EQ(seasonality->GetTemplateId(), 449u);
    EXPECT_EQ(lmoments->GetTemplateId(), 450u);
    EXPECT_EQ(lmoments3d->GetTemplateId(), 454u);
    EXPECT_EQ(sites->GetTemplateId(), 451u);
    EXPECT_EQ(farl->GetTemplateId(), 456u);
}

TEST_F(PooledChartPagesTest, ATinyClientStillDrawsEveryPage)
{
    // Smaller than the margins the sizes take off: the charts are drawn
    // (and rendered) without a negative plot area, radius or box.
    CDlgTabPoolChartBase* pages[] = {Show(new CDlgTabPoolChartFS), Show(new CDlgTabPoolChartLmoment2D),
                                     Show(new CDlgTabPoolChartLmoment3D), Show(new CDlgTabPoolChartGroupSites),
                                     Show(new CDlgTabPoolChartRF(CExtString("Area")))};
    for (CDlgTabPoolChartBase* page : pages)
    {
        page->resize(150, 60);
        QCoreApplication::processEvents();
        page->OnUpdate(nullptr, 0x20BF000 | 0x40000, &m_group);
        BaseChart* chart = page->GetViewer()->GetChart();
        ASSERT_NE(chart, nullptr) << page->windowTitle().toStdString();
        EXPECT_EQ(chart->Width(), 150);
        EXPECT_GE(chart->Height(), 0);
    }
    auto* polar = dynamic_cast<PolarChart*>(pages[0]->GetViewer()->GetChart());
    ASSERT_NE(polar, nullptr);
    EXPECT_GE(polar->Radius(), 0);
    auto* box = dynamic_cast<ThreeDScatterChart*>(pages[2]->GetViewer()->GetChart());
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->XWidth(), 0);
    EXPECT_GE(box->ZHeight(), 0);
}

TEST_F(PooledChartPagesTest, SaveChartOffersEachPagesNameAndTheZoomButtonsSetTheMouseUsage)
{
    auto* farl = Show(new CDlgTabPoolChartRF(CExtString("FARL")));
    farl->OnUpdate(nullptr, 0x2040000, &m_group);
    struct Case
    {
        CDlgTabPoolChartBase* page;
        const char* name;
    };
    const Case cases[] = {
        {farl, "FARL_histogram"},
        {Show(new CDlgTabPoolChartFS), "Flood_Seasonality"},
        {Show(new CDlgTabPoolChartGroupSites), "Site_growth_curves"},
        {Show(new CDlgTabPoolChartLmoment2D), "L-moments"},
        {Show(new CDlgTabPoolChartLmoment3D), "3D_L-moments"},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(c.page->GetViewer()->GetChart(), nullptr) << c.name;
        tarnel_test::CUiHooksTestScope hooks;
        hooks.ExpectFileDialog(CUiFileDialogResult{});
        EXPECT_EQ(c.page->GetSaveButton()->objectName(), "1493");
        EXPECT_EQ(c.page->GetSaveButton()->text(), " Save chart");
        c.page->GetSaveButton()->click();
        ASSERT_EQ(hooks.fileDialogs.size(), 1u) << c.name;
        EXPECT_EQ(hooks.fileDialogs.front().fileName, c.name);
        // The button sits at the top right, above the viewer.
        const QRect button = c.page->GetSaveButton()->geometry();
        EXPECT_LE(button.bottom(), c.page->GetViewer()->geometry().top()) << c.name;
        EXPECT_GT(button.right(), kClientWidth - 10) << c.name;
        EXPECT_LE(button.right(), kClientWidth) << c.name;
    }

    EXPECT_EQ(farl->GetZoomInButton()->toolTip(), "Zoom in");
    EXPECT_EQ(farl->GetZoomOutButton()->toolTip(), "Zoom out");
    EXPECT_EQ(farl->GetZoomInButton()->objectName(), "1616");
    EXPECT_EQ(farl->GetZoomOutButton()->objectName(), "1446");
    // "[+]" left of "[-]", both left of " Save chart".
    EXPECT_LT(farl->GetZoomInButton()->geometry().right(), farl->GetZoomOutButton()->geometry().left());
    EXPECT_LT(farl->GetZoomOutButton()->geometry().right(), farl->GetSaveButton()->geometry().left());
    farl->GetZoomInButton()->click();
    EXPECT_EQ(farl->GetViewer()->GetMouseUsage(), 3);
    farl->GetZoomOutButton()->click();
    EXPECT_EQ(farl->GetViewer()->GetMouseUsage(), 4);
}

class PooledChartPages2025Test : public PooledChartPagesTest
{
protected:
    int MethodYear() const override { return CDocTarnelQOV::kMethodYear2025; }
};

TEST_F(PooledChartPages2025Test, HistogramZoomRedrawsBarsAndAxisForTheVisibleRange)
{
    // FARL2015 of the 2025 method: 0.98 - 0.001 index for the fixture
    // stations, 1.0 for the site; bins of 0.02 from 0.6 to 1.0. The group
    // takes only stations suitable for pooling (and QMED): the site and 9
    // fixture stations (not indexes 3, 5 and 10). Bin 19 holds the site and
    // station 0 (2 of 10), bin 18 the other 8.
    auto* page = Show(new CDlgTabPoolChartRF(CExtString("FARL2015")));
    page->OnUpdate(nullptr, 0x2040000, &m_group);
    XYChart* chart = XY(page);
    ASSERT_NE(chart, nullptr);
    chart->Layout();
    EXPECT_DOUBLE_EQ(chart->XAxis()->Low(), 0.6);
    EXPECT_DOUBLE_EQ(chart->XAxis()->High(), 1.0);

    // Zoom in at the pixel of FARL 0.9: the visible range halves about it,
    // 0.8 to 1.0 (a quarter of the full range each side, kept inside it).
    page->GetZoomInButton()->click();
    CChartViewer* viewer = page->GetViewer();
    const double clickX = chart->XAxis()->Pixel(0.9);
    const double clickY = chart->PlotArea()->Top() + chart->PlotArea()->Height() / 2.0;
    const QPointF at(clickX, clickY);
    QMouseEvent press(QEvent::MouseButtonPress, at, viewer->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewer, &press);
    QCoreApplication::processEvents();
    XYChart* zoomed = XY(page);
    ASSERT_NE(zoomed, nullptr);
    ASSERT_NE(zoomed, chart);
    zoomed->Layout();
    EXPECT_NEAR(zoomed->XAxis()->Low(), 0.8, 1e-9);
    EXPECT_NEAR(zoomed->XAxis()->High(), 1.0, 1e-9);

    // The bars are those of the metric (20 of 0.02 from 0.6); the bar of bin
    // 19 (0.98 to 1.0, centre 0.99) lies at 19/20 of the zoomed plot's width.
    const ChartLayer* bars = LayerOfKind(*zoomed, ChartLayer::Kind::Bar);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->PointCount(), 20);
    EXPECT_NEAR(bars->XValue(19), 0.99, 1e-9);
    EXPECT_NEAR(Values(*bars)[19], 2.0 / 10.0, 1e-9);
    EXPECT_NEAR(Values(*bars)[18], 8.0 / 10.0, 1e-9);
    ChartPlotArea* area = zoomed->PlotArea();
    const int baseY = area->Top() + area->Height() - 3;
    const int barX = static_cast<int>(std::lround(area->Left() + 0.95 * area->Width()));
    EXPECT_EQ(viewer->ChartImage().pixel(barX, baseY), kPagesBarColour);

    // A viewport of 0.97 to 0.99 cuts bin 18 at the plot's left edge and
    // bin 19 at its right one: no bar runs past the plot area (over the y
    // axis labels).
    viewer->SetViewPortWidth(0.05);
    viewer->SetViewPortLeft(0.925);
    viewer->UpdateViewport();
    zoomed = XY(page);
    ASSERT_NE(zoomed, nullptr);
    zoomed->Layout();
    area = zoomed->PlotArea();
    EXPECT_NEAR(zoomed->XAxis()->Low(), 0.97, 1e-9);
    EXPECT_NEAR(zoomed->XAxis()->High(), 0.99, 1e-9);
    const QImage& image = viewer->ChartImage();
    EXPECT_EQ(image.pixel(area->Left() + 2, baseY), kPagesBarColour);
    EXPECT_EQ(image.pixel(area->Left() + area->Width() - 2, baseY), kPagesBarColour);
    for (int x = area->Left() - 20; x < area->Left() - 1; ++x)
        EXPECT_NE(image.pixel(x, baseY), kPagesBarColour) << x;
    for (int x = area->Left() + area->Width() + 2; x < area->Left() + area->Width() + 20; ++x)
        EXPECT_NE(image.pixel(x, baseY), kPagesBarColour) << x;

    // Zooming out twice from the first zoom shows the whole range.
    viewer->SetViewPortWidth(0.25);
    page->GetZoomOutButton()->click();
    QMouseEvent pressOnce(QEvent::MouseButtonPress, at, viewer->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(viewer, &pressOnce);
    QMouseEvent pressOut(QEvent::MouseButtonPress, at, viewer->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
    QCoreApplication::sendEvent(viewer, &pressOut);
    QCoreApplication::processEvents();
    XY(page)->Layout();
    EXPECT_NEAR(XY(page)->XAxis()->Low(), 0.6, 1e-9);
    EXPECT_NEAR(XY(page)->XAxis()->High(), 1.0, 1e-9);
}

TEST_F(PooledChartPagesTest, HistogramKeepsItsBarsWhileItsMarkersFollowTheStoredGroup)
{
    // URBEXT2000 of the 2008 method: 0 for the site, 0.010 + 0.001 index for
    // the fixture stations; all that are suitable lie below the limit 0.5,
    // whose bins of 0.025 put all of them in bin 0.
    auto* page = Show(new CDlgTabPoolChartRF(CExtString("URBEXT")));
    page->OnUpdate(nullptr, 0x2040000, &m_group);
    ASSERT_EQ(page->GetMetrics().count("URBEXT"), 1u);
    const std::vector<double> bins = page->GetMetrics().at("URBEXT").GetBins();
    ASSERT_EQ(bins.size(), 20u);
    EXPECT_DOUBLE_EQ(bins[0], 1.0);
    std::vector<double> marks = MemberMarks(page);
    ASSERT_EQ(marks.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(marks[static_cast<std::size_t>(i)], 0.010 + 0.001 * i, 1e-6);

    // The limit drops to 0.0125 and the members change: counted afresh, the
    // pool would give other bins (site, stations 0, 1 and 2 in bins 0, 16,
    // 17 and 19), but the page keeps its own.
    m_group.SetUrbextLimit(0.0125f);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(m_group.RemoveStation(Station(Number(i))));
    AddMembers({Number(8), Number(9)});
    CDescriptorMetricMap fresh;
    CPoolingGroupCharts(&m_document, &m_group).BuildDescriptorMetrics(fresh);
    ASSERT_EQ(fresh.count("URBEXT"), 1u);
    EXPECT_DOUBLE_EQ(fresh.at("URBEXT").GetBins()[16], 0.25);

    page->OnUpdate(nullptr, 0x40000, &m_group);
    EXPECT_EQ(page->GetMetrics().at("URBEXT").GetBins(), bins);
    XYChart* chart = XY(page);
    ASSERT_NE(chart, nullptr);
    const ChartLayer* bars = LayerOfKind(*chart, ChartLayer::Kind::Bar);
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(Values(*bars), bins);
    chart->Layout();
    EXPECT_DOUBLE_EQ(chart->XAxis()->High(), 0.5);
    marks = MemberMarks(page);
    ASSERT_EQ(marks.size(), 4u);
    const double expected[] = {0.014, 0.015, 0.018, 0.019};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(marks[i], expected[i], 1e-6);

    // Another group told of becomes the stored one; the active group plays
    // no part.
    CPoolingGroup other;
    other.SetUrbextLimit(0.5f);
    other.SetURBEXTYear(2000);
    other.SetSubjectStation(m_site);
    ASSERT_TRUE(other.AddStation(Station(Number(11))));
    page->OnUpdate(nullptr, 0x40000, &other);
    EXPECT_EQ(page->GetGroup(), &other);
    marks = MemberMarks(page);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0], 0.021, 1e-6);
    page->OnUpdate(nullptr, 0x40000, &m_group);
}

TEST_F(PooledChartPagesTest, ANameThePoolGaveNoMetricForShowsTheEmptyChart)
{
    // A 2008 project has no "FARL2015" metric.
    auto* page = Show(new CDlgTabPoolChartRF(CExtString("FARL2015")));
    page->OnUpdate(nullptr, 0x2040000, &m_group);
    EXPECT_FALSE(page->GetMetrics().empty());
    EXPECT_EQ(page->GetMetric(), nullptr);
    XYChart* chart = XY(page);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->Width(), 900);
    EXPECT_EQ(chart->Height(), 580);
    bool notice = false;
    for (int i = 0; i < chart->TitleCount(); ++i)
        notice = notice || chart->GetTitle(i)->Text() == "There is no data available for this chart.";
    EXPECT_TRUE(notice);
    EXPECT_EQ(LayerOfKind(*chart, ChartLayer::Kind::Bar), nullptr);

    // "Save chart" saves that chart under the page's name.
    tarnel_test::CUiHooksTestScope hooks;
    hooks.ExpectFileDialog(CUiFileDialogResult{});
    page->GetSaveButton()->click();
    ASSERT_EQ(hooks.fileDialogs.size(), 1u);
    EXPECT_EQ(hooks.fileDialogs.front().fileName, "FARL2015_histogram");

    // A page in the base draws the same empty chart (its metric is none).
    CDlgTabPoolChartBaseRF* base = Show(new CDlgTabPoolChartBaseRF(CDlgTabPoolChartRF::kTemplateId));
    EXPECT_EQ(base->GetMetric(), nullptr);
    base->OnUpdate(nullptr, 0x40000, &m_group);
    ASSERT_NE(XY(base), nullptr);
    EXPECT_EQ(XY(base)->Height(), 580);
}

}  // namespace

namespace
{

// The pages in a small tab view of 900 x 600 on a group of the sample
// dataset's site built with the pooling-group dialog's default choices, for
// a person to look at (pictures only when TARNEL_SCREENSHOT_DIR is set).
TEST(PooledChartPagesLookTest, SampleGroupPages)
{
    pooledui_test::CSampleSiteProject sample;
    if (sample.Site() == nullptr)
        GTEST_SKIP() << "the sample dataset could not be read";
    tarnel_test::CUiHooksTestScope hooks;
    CPoolingGroup group;
    ASSERT_TRUE(sample.BuildGroupWithDialog(group));
    ASSERT_GT(group.GetStationCount(), 0);
    CDocTarnelQOV& document = sample.Document();
    document.SetActivePoolingGroup(&group);

    CFrmTarnelBase frame;
    frame.setWindowTitle(QString::fromStdString("Pooling group graphs - " + group.GetName()));
    auto* view = new CViewTab;
    frame.setWidget(view);
    struct Shot
    {
        CDlgTabPoolChartBase* page;
        unsigned hint;
        const char* name;
    };
    const Shot shots[] = {
        {new CDlgTabPoolChartFS, 0x20BF000, "pooled-chart-page-flood-seasonality"},
        {new CDlgTabPoolChartLmoment2D, 0x20BF000, "pooled-chart-page-lmoments"},
        {new CDlgTabPoolChartLmoment3D, 0x20BF000, "pooled-chart-page-lmoments-3d"},
        {new CDlgTabPoolChartGroupSites, 0x20BF000, "pooled-chart-page-site-growth-curves"},
        {new CDlgTabPoolChartRF(CExtString("Area")), 0x2040000, "pooled-chart-page-histogram-area"},
        {new CDlgTabPoolChartRF(CExtString("FARL")), 0x2040000, "pooled-chart-page-histogram-farl"},
    };
    for (const Shot& shot : shots)
        view->AddPage(shot.page);
    frame.resize(900, 600);
    frame.show();
    QCoreApplication::processEvents();
    // The view itself 900 x 600.
    frame.resize(frame.size() + QSize(900, 600) - view->size());
    QCoreApplication::processEvents();
    ASSERT_EQ(view->size(), QSize(900, 600));

    for (const Shot& shot : shots)
    {
        view->SelectPage(shot.page);
        QCoreApplication::processEvents();
        view->OnUpdate(nullptr, shot.hint, &group);
        QCoreApplication::processEvents();
        EXPECT_NE(shot.page->GetViewer()->GetChart(), nullptr) << shot.name;
        tarnel_test::SaveScreenshot(frame, shot.name);
    }
    // The FARL histogram zoomed in about its middle.
    auto* farl = static_cast<CDlgTabPoolChartRF*>(shots[5].page);
    ASSERT_NE(farl->GetMetric(), nullptr);
    farl->GetViewer()->SetViewPortWidth(0.5);
    farl->GetViewer()->SetViewPortLeft(0.5);
    farl->GetViewer()->UpdateViewport();
    tarnel_test::SaveScreenshot(frame, "pooled-chart-page-histogram-farl-zoomed");
    document.SetActivePoolingGroup(nullptr);
}

}  // namespace
