#include "charts/ChartViewer.h"

#include <QPainter>
#include <QPaintEvent>

CChartViewer::CChartViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chartViewer"));
}

CChartViewer::~CChartViewer() = default;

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

QSize CChartViewer::sizeHint() const
{
    return m_chart ? QSize(m_chart->Width(), m_chart->Height()) : QSize(200, 150);
}

void CChartViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_chart)
        return;
    painter.drawImage(QPoint(0, 0), m_image);
    m_chart->DynamicLayer().Paint(painter, m_chart->Colours());
}
