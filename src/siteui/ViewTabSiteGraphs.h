#pragma once

// The tab views of the site time-series charts. CViewTabSiteGraphs holds
// the annual-maximum and peaks-over-threshold pages and is not printed;
// CViewTabSiteGraphsHistoric holds the page with the historical data and
// prints as every tab view does. Selecting a tab refreshes its page for the
// document's current station.

#include "controls/ViewTab.h"

#include <initializer_list>

class CViewTabSiteGraphs : public CViewTab
{
    Q_OBJECT

public:
    static constexpr unsigned kHintAmPage = 0x2400010;
    static constexpr unsigned kHintPotPage = 0x2800020;

    explicit CViewTabSiteGraphs(QWidget* parent = nullptr);
    // With the given pages (owned) in place of the chart pages.
    CViewTabSiteGraphs(CTabDialog* amPage, CTabDialog* potPage, QWidget* parent = nullptr);

protected:
    void OnPageSelected() override;
    bool OnPreparePrinting(CPrintInfo& info) override;
};

class CViewTabSiteGraphsHistoric : public CViewTab
{
    Q_OBJECT

public:
    static constexpr unsigned kHintHistoricPage = 0x2400010;

    explicit CViewTabSiteGraphsHistoric(QWidget* parent = nullptr);
    // With the given page (owned) in place of the chart page.
    explicit CViewTabSiteGraphsHistoric(CTabDialog* page, QWidget* parent = nullptr);

protected:
    void OnPageSelected() override;
};

// Sends the page at the selected tab of the view the hint of its index
// (none beyond the list: 0) with the document's current station; nothing
// without a station or a selected tab.
void RefreshSelectedSiteChartPage(CViewTab& view, std::initializer_list<unsigned> hints);
