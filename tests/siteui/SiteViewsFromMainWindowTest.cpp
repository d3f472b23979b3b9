// The station fittings views opened as the user opens them: through the main
// window's commands, over the program's template rows.

#include "SitePageTestSupport.h"

#include "controls/FrmTarnelBase.h"
#include "series/Date.h"
#include "charts/ChartViewer.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/DlgTabSiteChartTS.h"
#include "siteui/FVChartSiteFrequency.h"
#include "siteui/FVStatFittings.h"
#include "siteui/FVStatSingleFitting.h"
#include "siteui/HistoricDataViews.h"
#include "siteui/SiteFrames.h"
#include "siteui/SiteViews.h"
#include "siteui/ViewStationHistoricData.h"
#include "siteui/ViewTabSiteGraphs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace
{

using namespace site_page_test;

// The dates' separator is the whole process's: should a window here change
// it, the other tests of this program still get the one they started with.
class SiteViewsFromMainWindowTest : public SitePageTest
{
protected:
    void SetUp() override
    {
        m_separator = CDate::GetSeparator();
        SitePageTest::SetUp();
    }
    void TearDown() override
    {
        SitePageTest::TearDown();
        CDate::SetSeparator(m_separator);
    }

private:
    char m_separator = ' ';
};

template <class View>
View* OnlyViewOf(QMdiSubWindow* window)
{
    auto* frame = qobject_cast<CFrmTarnelBase*>(window);
    if (!frame || frame->GetViews().size() != 1)
        return nullptr;
    return qobject_cast<View*>(frame->GetViews().front());
}

TEST_F(SiteViewsFromMainWindowTest, CommandsOpenTheFittingsViewsOfTheCurrentStation)
{
    RegisterSiteViews();
    // Without a current station the commands open nothing.
    EXPECT_EQ(Frame().OnFittings(), nullptr);
    EXPECT_EQ(Frame().OnSingleFitting(), nullptr);

    m_doc->SetCurrentStation(m_station);
    QMdiSubWindow* fittings = Frame().OnFittings();
    auto* fittingsView = OnlyViewOf<CFVStatFittings>(fittings);
    ASSERT_NE(fittingsView, nullptr);
    // The command's caption, replaced by the view's own when it shows the
    // station.
    EXPECT_EQ(fittings->windowTitle(), QStringLiteral("Station fittings - Test Brook @ Mill Bridge"));

    QMdiSubWindow* single = Frame().OnSingleFitting();
    auto* singleView = OnlyViewOf<CFVStatSingleFitting>(single);
    ASSERT_NE(singleView, nullptr);
    EXPECT_NE(single, fittings);
    EXPECT_EQ(Frame().GetMdiArea()->activeSubWindow(), single);

    // Both show the current station.
    for (QWidget* view : {static_cast<QWidget*>(fittingsView), static_cast<QWidget*>(singleView)})
    {
        bool shown = false;
        for (const QLineEdit* edit : view->findChildren<QLineEdit*>())
            shown = shown || edit->text().trimmed() == QStringLiteral("27001");
        EXPECT_TRUE(shown) << view->metaObject()->className();
    }

    // A second command activates the open window instead of opening another.
    EXPECT_EQ(Frame().OnFittings(), fittings);
    EXPECT_EQ(Frame().GetMdiArea()->subWindowList().size(), 2);
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
}

// The historical data window writes its dates with "/"; the Annual Maxima
// page opened after it keeps the program's own blanks.
TEST_F(SiteViewsFromMainWindowTest, TheHistoricalWindowLeavesOtherWindowsDatesAlone)
{
    RegisterSiteViews();
    RegisterSiteFrames();
    RegisterHistoricDataViews();
    m_doc->SetCurrentStation(m_station);
    QMdiSubWindow* data = Frame().OnHistoricalData();
    ASSERT_NE(data, nullptr);
    auto* gaugedEnd = data->findChild<QLabel*>(QStringLiteral("1558"));
    ASSERT_NE(gaugedEnd, nullptr);
    EXPECT_EQ(gaugedEnd->text(), QStringLiteral("30/Sep/2000"));

    QMdiSubWindow* details = Frame().OnSingleSiteAnalysis();
    ASSERT_NE(details, nullptr);
    auto* am = details->findChild<CDlgAMStationRecords*>();
    ASSERT_NE(am, nullptr);
    auto* grossEnd = am->findChild<QLabel*>(QStringLiteral("1007"));
    ASSERT_NE(grossEnd, nullptr);
    EXPECT_EQ(grossEnd->text(), QStringLiteral("30 September 2000"));
    EXPECT_EQ(CDate::GetSeparator(), ' ');
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
}

TEST_F(SiteViewsFromMainWindowTest, HistoricalDataButtonsOpenTheHistoricalCharts)
{
    RegisterSiteViews();
    RegisterHistoricDataViews();
    m_doc->SetCurrentStation(m_station);
    QMdiSubWindow* data = Frame().OnHistoricalData();
    ASSERT_NE(data, nullptr);
    auto* dataView = data->findChild<CViewStationHistoricData*>();
    ASSERT_NE(dataView, nullptr);
    auto* frequency = dataView->findChild<QPushButton*>(QStringLiteral("1562"));
    auto* timeSeries = dataView->findChild<QPushButton*>(QStringLiteral("1568"));
    ASSERT_NE(frequency, nullptr);
    ASSERT_NE(timeSeries, nullptr);
    EXPECT_EQ(frequency->text(), QStringLiteral("Frequency Curve"));
    EXPECT_EQ(timeSeries->text(), QStringLiteral("Time Series Graph"));

    // "Frequency Curve": the historical frequency chart of the station.
    frequency->click();
    QCoreApplication::processEvents();
    QMdiSubWindow* chartWindow = Frame().GetMdiArea()->activeSubWindow();
    auto* chartView = OnlyViewOf<CFVChartSiteFrequencyHistoric>(chartWindow);
    ASSERT_NE(chartView, nullptr);
    EXPECT_NE(chartView->GetViewer()->GetChart(), nullptr);
    EXPECT_EQ(chartWindow->windowTitle(),
              QStringLiteral("Single Site historical data Flood Frequency Curve - Test Brook @ Mill Bridge"));

    // "Time Series Graph": the tab view with the historical series page.
    Frame().GetMdiArea()->setActiveSubWindow(data);
    timeSeries->click();
    QCoreApplication::processEvents();
    QMdiSubWindow* seriesWindow = Frame().GetMdiArea()->activeSubWindow();
    auto* seriesView = OnlyViewOf<CViewTabSiteGraphsHistoric>(seriesWindow);
    ASSERT_NE(seriesView, nullptr);
    auto* page = dynamic_cast<CDlgTabSiteChartTSHist*>(seriesView->GetPageAtTab(0));
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->GetViewer()->GetChart(), nullptr);
    EXPECT_EQ(Frame().GetMdiArea()->subWindowList().size(), 3);

    // The frequency-graph command opens the single-site chart view.
    auto* single = OnlyViewOf<CFVChartSiteFrequency>(Frame().OnFrequencyGraph());
    ASSERT_NE(single, nullptr);
    EXPECT_NE(single->GetViewer()->GetChart(), nullptr);
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
}

}  // namespace
