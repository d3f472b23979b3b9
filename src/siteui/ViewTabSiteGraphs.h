#pragma once

// The tab views of the site time-series charts. CViewTabSiteGraphs holds
// the annual-maximum and peaks-over-threshold pages and is not printed;
// CViewTabSiteGraphsHistoric holds the page with the historical data and
// prints as every tab view does. Selecting a tab refreshes its page for the
// document's current station.

#include "controls/ViewTab.h"
#include "project/ViewHints.h"

#include <initializer_list>

class CViewTabSiteGraphs : public CViewTab
{
    Q_OBJECT

public:
    static constexpr unsigned kHintAmPage = ViewHint::kChartSettings | ViewHint::kAmData | ViewHint::kAmChart;
    static constexpr unsigned kHintPotPage = ViewHint::kChartSettings | ViewHint::kPotData | ViewHint::kPotChart;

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
    static constexpr unsigned kHintHistoricPage = ViewHint::kChartSettings | ViewHint::kAmData | ViewHint::kAmChart;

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
