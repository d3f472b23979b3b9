#pragma once

// The base of the chart pages of the tab views: a white page holding a chart
// viewer (control 1673) with tool tips from the chart's image map. A resize
// updates the viewport, and the page draws its chart again at the new size;
// Copy and Cut reach only a focused grid (a chart page has none); there is no
// context menu. The page owns the chart it last gave its viewer (the viewer
// holds it). Printed, the page gives the page header and its chart scaled
// into the rest of the page.

#include "controls/TabDialog.h"

class BaseChart;
class CChartViewer;
class QPainter;

class CDlgTabChartBase : public CTabDialog
{
    Q_OBJECT

public:
    static constexpr int kViewerId = 1673;
    // The viewer's top edge under the page's buttons.
    static constexpr int kViewerTop = 20;

    explicit CDlgTabChartBase(unsigned templateId = kDefaultTemplate);
    ~CDlgTabChartBase() override;

    CChartViewer* GetViewer() const { return m_viewer; }

    virtual int GetChartKind() const { return -1; }
    // Builds a new chart and gives it to the viewer.
    virtual void DrawChart(CChartViewer* viewer);
    virtual void OnChartHook(int) {}

    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    void OnCopyGrid() override;
    // On a printer: the page header, then the chart shown scaled into the
    // rest of the page with its aspect kept. Nothing on a screen.
    void PrintPage(QPainter& painter) override;
    using CTabDialog::PrintPage;

protected:
    void OnInitDialog() override;
    // Places the viewer; by default it fills the page below kViewerTop.
    virtual void LayoutViewer();
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnViewportChanged();

    CChartViewer* m_viewer;
};

// Draws the chart of a viewer scaled into the target rectangle of the painter,
// aspect kept, centred horizontally; nothing without a chart.
void PaintChartScaled(QPainter& painter, BaseChart& chart, const QRectF& target);
