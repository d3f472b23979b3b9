// The pooled graph tab views opened from the main window's commands on the
// sample dataset: captions, the map page's opening update, the descriptor
// tabs of the project's method year, and the map printed after its group
// was removed through the project tree, before its window closes.

#include "shell/ProjectWindowTestSupport.h"

#include "controls/PrintSurface.h"
#include "controls/TabCtrlExt.h"
#include "controls/WndUKCoastline.h"
#include "pooledui/DlgTabPoolUKMap.h"
#include "pooledui/ViewTabGroupGraphs.h"
#include "pooling/PoolingGroupMapPoints.h"
#include "shell/ExtTreeCtrl.h"
#include "qtsupport/UiHooksTestScope.h"

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>

namespace
{

using PooledGraphViewsOpeningTest = window_test::ProjectWindowTest;
using window_test::CHint;

QStringList OpeningTabTexts(const CViewTab& view)
{
    QStringList tabs;
    for (int i = 0; i < view.GetTabCtrl()->count(); ++i)
        tabs << view.GetTabCtrl()->tabText(i);
    return tabs;
}

TEST_F(PooledGraphViewsOpeningTest, StationRecordParametersOpensOnTheGroupsMap)
{
    window_test::CScopedTemplates templates;
    templates.Add<CFrmTarnelBase, CViewTabGroupGraphs>("CViewTabGroupGraphs", "CFrmTarnelBase");
    templates.Add<CFrmTarnelBase, CViewTabGroupRFGraphs>("CViewTabGroupRFGraphs", "CFrmTarnelBase");
    ASSERT_TRUE(m_project->SetMethodYear(CDocTarnelQOV::kMethodYear2025));
    m_project->SetMapSettings(12, 3, 10, 20000);
    Frame().resize(1400, 900);
    Frame().show();
    Bar().GetTreeCtrl()->setCurrentItem(Bar().FindGroupItem(m_beta));
    ASSERT_EQ(m_project->GetActivePoolingGroup(), m_beta);

    Record();
    QMdiSubWindow* frame = Frame().OnStationRecordParameters();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), "Station Record Parameters. Method: 2025");
    EXPECT_EQ(Hints(), (std::vector<CHint>{{0x20bf000, m_beta}}));
    auto* view = frame->findChild<CViewTabGroupGraphs*>();
    ASSERT_NE(view, nullptr);
    auto* map = dynamic_cast<CDlgTabPoolUKMap*>(view->GetCurrentPage());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetLastGroup(), m_beta);
    EXPECT_EQ(map->GetMap()->GetStationPoints(), GetPoolingGroupStationPoints(*m_beta));
    EXPECT_EQ(map->GetMap()->GetStationPoints().size(), 3u);  // 90001 and the members 90002, 90003
    EXPECT_EQ(map->GetMap()->GetMarkerSize(), 20000);
    EXPECT_EQ(map->GetMap()->GetStationColour(), 10);
    EXPECT_EQ(map->GetMap()->GetCoastlineWidth(), 3);
    EXPECT_EQ(map->GetMap()->GetCoastlineColour(), 12);
    tarnel_test::SaveScreenshot(*frame, QStringLiteral("pooled-station-record-parameters"));
    // Each page on the sample group, for a look; back on the map after.
    const bool pictures = !qEnvironmentVariableIsEmpty("TARNEL_SCREENSHOT_DIR");
    for (int i = 1; pictures && i < view->GetTabCtrl()->count(); ++i)
    {
        view->GetTabCtrl()->setCurrentIndex(i);
        QCoreApplication::processEvents();
        tarnel_test::SaveScreenshot(*frame, QStringLiteral("pooled-group-graphs-sample-%1").arg(i));
    }
    view->GetTabCtrl()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(view->GetCurrentPage(), map);

    QMdiSubWindow* descriptors = Frame().OnGroupCatchmentDescriptors();
    ASSERT_NE(descriptors, nullptr);
    EXPECT_EQ(descriptors->windowTitle(), "Catchment Descriptors");
    auto* descriptorView = descriptors->findChild<CViewTabGroupRFGraphs*>();
    ASSERT_NE(descriptorView, nullptr);
    EXPECT_EQ(OpeningTabTexts(*descriptorView),
              (QStringList{"Area", "SAAR9120", "BFIHOST19SCALED", "FARL2015", "PROPWET", "URBEXT2015", "FPEXT"}));
    for (int i = 0; pictures && i < descriptorView->GetTabCtrl()->count(); ++i)
    {
        descriptorView->GetTabCtrl()->setCurrentIndex(i);
        QCoreApplication::processEvents();
        tarnel_test::SaveScreenshot(*descriptors, QStringLiteral("pooled-descriptor-graphs-sample-%1").arg(i));
    }
    descriptors->close();
    QCoreApplication::processEvents();

    // Beta removed through the tree with its window open: the window is not
    // handed Alpha, the sibling the tree selects next; it closes once the
    // events run.
    const QPointer<QMdiSubWindow> graphs = frame;
    Frame().GetMdiArea()->setActiveSubWindow(frame);
    Bar().GetTreeCtrl()->setCurrentItem(Bar().FindGroupItem(m_beta));
    const std::vector<CStationMapPoint> betaPoints = map->GetMap()->GetStationPoints();
    m_ui.ExpectMessageBox(QMessageBox::Yes);
    Bar().RemoveSelectedItem();
    m_beta = nullptr;
    EXPECT_EQ(m_project->GetActivePoolingGroup(), m_alpha);
    EXPECT_EQ(map->GetMap()->GetStationPoints(), betaPoints);

    // Printed: no number line, the map as it is drawn.
    QImage page(5000, 7000, QImage::Format_RGB32);
    page.setDotsPerMeterX(23622);
    page.setDotsPerMeterY(23622);
    page.fill(Qt::white);
    int lineHeight = 0;
    {
        QPainter painter(&page);
        lineHeight = CPainterPrintSurface(painter).GetFontHeight();
        map->PrintMapPage(painter);
    }
    for (int y = 0; y < 500 + lineHeight; y += 2)
        for (int x = 0; x < 5000; x += 2)
            ASSERT_EQ(page.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    QImage expected(5000, 7000, QImage::Format_RGB32);
    expected.setDotsPerMeterX(23622);
    expected.setDotsPerMeterY(23622);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        map->GetMap()->DrawCoastline(painter, 250, 500 + lineHeight, 4750, 6750);
    }
    EXPECT_EQ(page, expected);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(graphs.isNull());
}

}  // namespace
