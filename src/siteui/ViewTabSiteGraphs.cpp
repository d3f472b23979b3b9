/*
 * Two tab views of site charts add their chart pages in the constructor. When a tab is selected,
 * both call RefreshSelectedSiteChartPage, which sends only that tab's page an OnUpdate with the
 * document's current station and the hint at the same index in the given list.
 */
#include "siteui/ViewTabSiteGraphs.h"

#include "controls/TabCtrlExt.h"
#include "controls/TabDialog.h"
#include "project/DocTarnelQOV.h"
#include "siteui/DlgTabSiteChartTS.h"
#include "stations/Station.h"

void RefreshSelectedSiteChartPage(CViewTab& view, std::initializer_list<unsigned> hints)
{
    CDocTarnelQOV* document = view.GetDocument();
    CStation* station = document ? document->GetCurrentStation() : nullptr;
    if (!station || !view.GetTabCtrl())
        return;
    const int index = view.GetTabCtrl()->currentIndex();
    CTabDialog* page = view.GetPageAtTab(index);
    if (!page)
        return;
    // Example: in the AM and POT view with tab 1 selected and hints {kHintAmPage, kHintPotPage},
    // the hint is kHintPotPage; a tab index past the end of the list gets 0.
    const unsigned hint = index < static_cast<int>(hints.size()) ? *(hints.begin() + index) : 0u;
    page->OnUpdate(nullptr, hint, station);
}

CViewTabSiteGraphs::CViewTabSiteGraphs(QWidget* parent)
    : CViewTabSiteGraphs(new CDlgTabSiteChartTSAM, new CDlgTabSiteChartTSPOT, parent)
{
}

CViewTabSiteGraphs::CViewTabSiteGraphs(CTabDialog* amPage, CTabDialog* potPage, QWidget* parent) : CViewTab(parent)
{
    // Adding AM before POT makes tab 0 and tab 1 line up with the hint order in OnPageSelected.
    AddPage(amPage);
    AddPage(potPage);
}

void CViewTabSiteGraphs::OnPageSelected()
{
    RefreshSelectedSiteChartPage(*this, {kHintAmPage, kHintPotPage});
}

bool CViewTabSiteGraphs::OnPreparePrinting(CPrintInfo&)
{
    return false;
}

CViewTabSiteGraphsHistoric::CViewTabSiteGraphsHistoric(QWidget* parent)
    : CViewTabSiteGraphsHistoric(new CDlgTabSiteChartTSHist, parent)
{
}

CViewTabSiteGraphsHistoric::CViewTabSiteGraphsHistoric(CTabDialog* page, QWidget* parent) : CViewTab(parent)
{
    AddPage(page);
}

void CViewTabSiteGraphsHistoric::OnPageSelected()
{
    RefreshSelectedSiteChartPage(*this, {kHintHistoricPage});
}
