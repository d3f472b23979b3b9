/*
 * Keeps a chart viewer filling a tab page below kViewerTop and redraws through the virtual
 * DrawChart whenever the viewer reports a changed viewport; the base DrawChart draws nothing. A
 * resize runs LayoutViewer and then UpdateViewport, whose signal leads back to DrawChart.
 * PrintPage hands the viewer's current chart to PaintChartScaled, and does so only for paged
 * devices.
 */
#include "charts/DlgTabChartBase.h"

#include "charts/ChartViewer.h"
#include "controls/PrintSurface.h"

#include <QContextMenuEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

// The viewer is a child of the page, so Qt deletes it with the page. In this file, DrawChart is
// reached only through the ViewportChanged connection made here.
CDlgTabChartBase::CDlgTabChartBase(unsigned templateId) : CTabDialog(templateId), m_viewer(new CChartViewer(this))
{
    m_viewer->setObjectName(QString::number(kViewerId));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    connect(m_viewer, &CChartViewer::ViewportChanged, this, &CDlgTabChartBase::OnViewportChanged);
}

CDlgTabChartBase::~CDlgTabChartBase() = default;

void CDlgTabChartBase::DrawChart(CChartViewer*)
{
}

void CDlgTabChartBase::OnInitDialog()
{
    CTabDialog::OnInitDialog();
    LayoutViewer();
}

void CDlgTabChartBase::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CTabDialog::OnUpdate(sender, hint, object);
}

void CDlgTabChartBase::OnCopyGrid()
{
    CTabDialog::OnCopyGrid();
}

void CDlgTabChartBase::LayoutViewer()
{
    // The height is clamped at 0, so a page shorter than kViewerTop gives an empty viewer rather
    // than a negative height.
    m_viewer->setGeometry(0, kViewerTop, width(), std::max(0, height() - kViewerTop));
}

void CDlgTabChartBase::resizeEvent(QResizeEvent* event)
{
    CTabDialog::resizeEvent(event);
    // The geometry is set before the viewport is updated, so the update sees the new size.
    LayoutViewer();
    m_viewer->UpdateViewport();
}

void CDlgTabChartBase::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting the event keeps it from reaching the parent, so no context menu opens.
    event->accept();
}

void CDlgTabChartBase::OnViewportChanged()
{
    // A viewer with no area, because it is hidden or not yet laid out, skips drawing.
    if (m_viewer->width() > 0 && m_viewer->height() > 0)
        DrawChart(m_viewer);
}

void CDlgTabChartBase::PrintPage(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    // Screens and other non-paged devices get nothing.
    if (!dynamic_cast<QPagedPaintDevice*>(device))
        return;
    CPainterPrintSurface surface(painter);
    SetupPage(surface);
    CPrintLine line = GetPageRect();
    PrintPageHeader(line);
    const CPrintLine page = GetPageRect();
    if (BaseChart* chart = m_viewer->GetChart())
        PaintChartScaled(painter, *chart, QRectF(page.left, line.top, page.Width(), page.bottom - line.top));
    Clear();
}

void PaintChartScaled(QPainter& painter, BaseChart& chart, const QRectF& target)
{
    if (chart.Width() <= 0 || chart.Height() <= 0 || target.width() <= 0 || target.height() <= 0)
        return;
    // For example, a chart of 800×600 into a 1000×600 target gives scale min(1.25, 1) = 1, so the
    // chart is drawn at full size 100 units in from the left.
    const double scale = std::min(target.width() / chart.Width(), target.height() / chart.Height());
    painter.save();
    painter.translate(target.left() + (target.width() - chart.Width() * scale) / 2, target.top());
    painter.scale(scale, scale);
    painter.setClipRect(QRectF(0, 0, chart.Width(), chart.Height()));
    chart.Paint(painter);
    painter.restore();
}
