#pragma once

// The tab views of a pooling group's charts. CViewTabGroupGraphs holds the
// "UK map" page and the flood seasonality, L-moment, 3-D L-moment and site
// growth-curve pages, and prints its current page; CViewTabGroupRFGraphs
// holds one histogram page per catchment descriptor, named as the open
// project's method year names the descriptors, and prints nothing.
// Selecting a tab gives its page the pooling group the view shows with the
// view's hint, so that a page shown for the first time draws its chart.

#include "controls/ViewTab.h"
#include "project/ViewHints.h"

#include <QSize>

#include <array>

// The tab view of one pooling group's pages: the view shows the group of
// the last hint it took with one (ShowGroupOfHint).
class CViewTabGroupPages : public CViewTab
{
    Q_OBJECT

public:
    using CViewTab::CViewTab;
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;

protected:
    // The current page gets the group shown with the hint.
    void SendShownGroupToCurrentPage(unsigned hint);
};

class CViewTabGroupGraphs : public CViewTabGroupPages
{
    Q_OBJECT

public:
    // The hint a selected page gets with the group shown.
    static constexpr unsigned kHintPageSelected = ViewHint::kChartSettings | ViewHint::kSiteGrowthCurves |
                                                ViewHint::kStationMap | ViewHint::kGroupSpare1 | ViewHint::kGroupSeasonality |
                                                ViewHint::kGroupLmoments;

    explicit CViewTabGroupGraphs(QWidget* parent = nullptr);

    // Room for every tab and a chart: the frame opens at this size.
    QSize sizeHint() const override;

protected:
    void OnPageSelected() override;
};

class CViewTabGroupRFGraphs : public CViewTabGroupPages
{
    Q_OBJECT

public:
    static constexpr unsigned kHintPageSelected = ViewHint::kChartSettings | ViewHint::kGroupDescriptors;
    // The descriptors of the pages, in tab order, under each method year.
    static constexpr std::array<const char*, 7> kDescriptors2008 = {"Area",   "SAAR",    "BFIHOST19", "FARL",
                                                                    "PROPWET", "URBEXT", "FPEXT"};
    static constexpr std::array<const char*, 7> kDescriptors2025 = {
        "Area", "SAAR9120", "BFIHOST19SCALED", "FARL2015", "PROPWET", "URBEXT2015", "FPEXT"};

    // The pages follow the method year the open project has now.
    explicit CViewTabGroupRFGraphs(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void OnPageSelected() override;
    // The histograms are neither printed nor previewed.
    bool OnPreparePrinting(CPrintInfo& info) override;
};

// The size the pooled graph views open at: their tabs and a chart in view.
inline constexpr QSize kGroupGraphViewSize(800, 580);

// Attaches the two views to their rows of the template table.
void RegisterGroupGraphViews();
