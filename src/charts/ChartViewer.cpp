/*
 * Shows a chart as an image rendered once, tracks a view-port over named axis ranges and turns
 * mouse events into signals. SetChart renders the chart into m_image, and paintEvent draws that
 * image with the dynamic layer over it, so hover drawings need only update(). The view-port is two
 * fractions, m_left and m_width, kept within 0..1. SyncRange maps them through an id's full range
 * onto an axis, and Zoom moves them around a clicked point before emitting ViewportChanged for the
 * owner to rebuild.
 */
#include "charts/ChartViewer.h"

#include "charts/ChartAxis.h"
#include "charts/ChartText.h"
#include "charts/XYChart.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

CChartViewer::CChartViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chartViewer"));
    setMouseTracking(true);
}

CChartViewer::~CChartViewer() = default;

// The image map is cleared only when the chart is replaced; setting the same chart again renders
// it anew but keeps its hotspots. updateGeometry is called because sizeHint follows the chart's
// size.
void CChartViewer::SetChart(BaseChart* chart)
{
    if (chart != m_chart.get())
    {
        m_chart.reset(chart);
        m_imageMap.clear();
    }
    m_image = m_chart ? m_chart->MakeImage() : QImage();
    updateGeometry();
    update();
}

// The first hotspot in map order that contains the point wins. Its title's tags are stripped, with
// <*br*> becoming a line break.
QString CChartViewer::HotspotAt(QPoint point) const
{
    for (const ChartHotspot& hotspot : m_imageMap)
        if (hotspot.area.contains(point))
            return ParseCdml(hotspot.title).lines.join(QLatin1Char('\n'));
    return {};
}

void CChartViewer::SetFullRange(const QString& id, double low, double high)
{
    m_ranges[id] = Range{low, high};
}

// Width is clamped first, then left is clamped again so that left + width stays within 1: width
// 0.5 with left 0.8 moves left to 0.5.
void CChartViewer::SetViewPortWidth(double width)
{
    m_width = std::clamp(width, kMinViewPortWidth, 1.0);
    m_left = std::clamp(m_left, 0.0, 1.0 - m_width);
}

void CChartViewer::SetViewPortLeft(double left)
{
    m_left = std::clamp(left, 0.0, 1.0 - m_width);
}

// Logarithmic interpolation is used only when both ends are positive, otherwise linear. With range
// 1..100 and ratio 0.5: log gives 10, linear gives 50.5.
double CChartViewer::ValueAtViewport(const QString& id, double ratio, bool log) const
{
    const auto range = m_ranges.find(id);
    if (range == m_ranges.end())
        return std::numeric_limits<double>::quiet_NaN();
    const double low = range->second.low;
    const double high = range->second.high;
    if (log && low > 0 && high > 0)
        return low * std::pow(high / low, ratio);
    return low + (high - low) * ratio;
}

// The first call for an id records the axis's own scale, or else its current Low and High, as the
// full range; later calls reuse that range. It returns false only for a null axis, leaving low and
// high unchanged.
bool CChartViewer::SyncRange(ChartAxis* axis, const QString& id, double& low, double& high, bool log)
{
    if (!axis)
        return false;
    if (!HasFullRange(id))
        SetFullRange(id, axis->HasOwnScale() ? axis->OwnLow() : axis->Low(),
                     axis->HasOwnScale() ? axis->OwnHigh() : axis->High());
    low = ValueAtViewport(id, m_left, log);
    high = ValueAtViewport(id, m_left + m_width, log);
    return true;
}

void CChartViewer::SyncLinearAxis(ChartAxis* axis, const QString& id)
{
    double low = 0;
    double high = 1;
    if (SyncRange(axis, id, low, high, false))
        axis->SetLinearScale(low, high);
}

void CChartViewer::SyncLogAxis(ChartAxis* axis, const QString& id)
{
    double low = 0;
    double high = 1;
    if (SyncRange(axis, id, low, high, true))
        axis->SetLogScale(low, high);
}

void CChartViewer::SyncDateAxis(ChartAxis* axis, const QString& id)
{
    double low = 0;
    double high = 1;
    // The date scale keeps the axis's own major and minor steps.
    if (SyncRange(axis, id, low, high, false))
        axis->SetDateScale(low, high, axis->OwnStep(), axis->OwnMinorStep());
}

void CChartViewer::UpdateViewport()
{
    emit ViewportChanged();
}

QRect CChartViewer::PlotRect() const
{
    // Only an XYChart has a plot area; any other chart gives an empty rectangle, which disables
    // zooming and plot-area mouse tracking.
    auto* chart = dynamic_cast<XYChart*>(m_chart.get());
    if (!chart)
        return {};
    const ChartPlotArea* area = chart->PlotArea();
    return QRect(area->Left(), area->Top(), area->Width(), area->Height());
}

void CChartViewer::Zoom(QPoint point, bool in)
{
    const QRect plot = PlotRect();
    if (plot.isEmpty() || !plot.contains(point))
        return;
    // The clicked value as a fraction of the full range becomes the centre.
    auto* chart = static_cast<XYChart*>(m_chart.get());
    // Layout runs first so the axis pixels are current before the click is mapped.
    chart->Layout();
    const ChartAxis* axis = chart->XAxis();
    // The plot rectangle gives a fallback ratio. The axis's pixel ends replace it when both are
    // finite and increasing.
    double ratio = (point.x() - plot.left()) / static_cast<double>(std::max(1, plot.width()));
    const double left = axis->Pixel(axis->Low());
    const double right = axis->Pixel(axis->High());
    if (std::isfinite(left) && std::isfinite(right) && right > left)
        ratio = (point.x() - left) / (right - left);
    ratio = std::clamp(ratio, 0.0, 1.0);
    // Example: left 0.2, width 0.4 and a click at ratio 0.5 give centre 0.4. Zooming in gives
    // width 0.2 and left 0.3. Zooming out from width 0.8 clamps the width to 1 and left to 0.
    const double centre = m_left + ratio * m_width;
    const double width = std::clamp(in ? m_width / 2 : m_width * 2, kMinViewPortWidth, 1.0);
    m_width = width;
    m_left = std::clamp(centre - width / 2, 0.0, 1.0 - width);
    emit ViewportChanged();
}

bool CChartViewer::event(QEvent* event)
{
    // Tool tips are handled here and true is returned either way; an empty text hides any tip
    // shown and ignores the event.
    if (event->type() == QEvent::ToolTip)
    {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = HotspotAt(help->pos());
        if (text.isEmpty())
        {
            QToolTip::hideText();
            event->ignore();
        }
        else
        {
            // A tip that looks like markup would be shown as rich text; the
            // chart's tips are plain (station names as their files spell
            // them), so such a tip is escaped.
            QToolTip::showText(help->globalPos(),
                               Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text,
                               this);
        }
        return true;
    }
    return QWidget::event(event);
}

void CChartViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_chart)
        return;
    // The image is drawn at the widget's origin, unscaled.
    painter.drawImage(QPoint(0, 0), m_image);
    m_chart->DynamicLayer().Paint(painter, m_chart->Colours());
}

void CChartViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateViewport();
}

// The position is recorded only inside the plot. m_onPlotArea makes leaving run once, not on every
// move outside.
void CChartViewer::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QRect plot = PlotRect();
    if (!plot.isEmpty() && plot.contains(point))
    {
        m_mouseX = point.x();
        m_mouseY = point.y();
        m_onPlotArea = true;
        emit MouseMovePlotArea();
    }
    else if (m_onPlotArea)
    {
        LeavePlotArea();
    }
    QWidget::mouseMoveEvent(event);
}

void CChartViewer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton &&
        (m_mouseUsage == kMouseUsageZoomIn || m_mouseUsage == kMouseUsageZoomOut))
        Zoom(event->position().toPoint(), m_mouseUsage == kMouseUsageZoomIn);
    QWidget::mousePressEvent(event);
}

void CChartViewer::leaveEvent(QEvent* event)
{
    if (m_onPlotArea)
        LeavePlotArea();
    QWidget::leaveEvent(event);
}

// The leave action lasts for one leave only: it returns to keep, so RemoveDynamicLayer must be
// called again to clear on a later leave.
void CChartViewer::LeavePlotArea()
{
    m_onPlotArea = false;
    if (m_leaveAction == kMouseLeaveClear && m_chart)
    {
        m_chart->DynamicLayer().Clear();
        update();
    }
    m_leaveAction = kMouseLeaveKeep;
    emit MouseLeavePlotArea();
}

// A preferred size, when valid, wins over the chart's size. With neither set, the hint is 200x150.
QSize CChartViewer::sizeHint() const
{
    if (m_preferredSize.isValid())
        return m_preferredSize;
    return m_chart ? QSize(m_chart->Width(), m_chart->Height()) : QSize(200, 150);
}
