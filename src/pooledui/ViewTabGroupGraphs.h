#pragma once

// The tab views of a pooling group's charts. CViewTabGroupGraphs holds the
// "UK map" page and the flood seasonality, L-moment, 3-D L-moment and site
// growth-curve pages, and prints its current page; CViewTabGroupRFGraphs
// holds one histogram page per catchment descriptor, named as the open
// project's method year names the descriptors, and prints nothing.
// Selecting a tab gives its page the document's active pooling group with
// the view's hint, so that a page shown for the first time draws its chart.

#include "controls/ViewTab.h"

#include <QSize>

#include <array>

class CViewTabGroupGraphs : public CViewTab
{
    Q_OBJECT

public:
    // The hint a selected page gets with the active group.
    static constexpr unsigned kHintPageSelected = 0x20AD000;

    explicit CViewTabGroupGraphs(QWidget* parent = nullptr);

    // Room for every tab and a chart: the frame opens at this size.
    QSize sizeHint() const override;

protected:
    void OnPageSelected() override;
};

class CViewTabGroupRFGraphs : public CViewTab
{
    Q_OBJECT

public:
    static constexpr unsigned kHintPageSelected = 0x2040000;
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

// Gives the view's current page the document's active pooling group with the
// hint; nothing without a document, an active group or a current page.
void SendActiveGroupToCurrentPage(CViewTab& view, unsigned hint);

// Attaches the two views to their rows of the template table.
void RegisterGroupGraphViews();
