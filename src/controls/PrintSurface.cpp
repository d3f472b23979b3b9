#include "controls/PrintSurface.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>

namespace
{

// Tall enough for any wrapped text on a page.
constexpr int kUnboundedHeight = 1 << 24;

QRect ToQRect(const CPrintLine& rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

int Wrapped(const QFontMetrics& metrics, const QString& text, int width)
{
    return metrics.boundingRect(QRect(0, 0, std::max(width, 1), kUnboundedHeight), Qt::AlignLeft | Qt::TextWordWrap, text)
        .height();
}

}  // namespace

QFont GetPrintFont()
{
    QFont font = QGuiApplication::font();
    if (font.pointSizeF() <= 0 && font.pixelSize() > 0)
    {
        // A pixel size would print each pixel as one printer dot.
        qreal dpi = 96;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            dpi = screen->logicalDotsPerInchY();
        font.setPointSizeF(font.pixelSize() * 72.0 / dpi);
    }
    return font;
}

// --- CPainterPrintSurface

CPainterPrintSurface::CPainterPrintSurface(QPainter& painter) : m_painter(painter)
{
    m_painter.setFont(GetPrintFont());
}

QFontMetrics CPainterPrintSurface::Metrics() const
{
    return QFontMetrics(m_painter.font(), m_painter.device());
}

int CPainterPrintSurface::GetFontHeight() const
{
    return Metrics().height();
}

int CPainterPrintSurface::GetDeviceWidth() const
{
    return m_painter.device()->width();
}

int CPainterPrintSurface::GetDeviceHeight() const
{
    return m_painter.device()->height();
}

int CPainterPrintSurface::GetTextWidth(const QString& text) const
{
    return Metrics().horizontalAdvance(text);
}

void CPainterPrintSurface::DrawText(const QString& text, const CPrintLine& rect, Align align)
{
    const int horizontal = align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    m_painter.drawText(ToQRect(rect), horizontal | Qt::AlignTop | Qt::TextSingleLine, text);
}

int CPainterPrintSurface::MeasureWrapped(const QString& text, int width) const
{
    return Wrapped(Metrics(), text, width);
}

void CPainterPrintSurface::DrawWrapped(const QString& text, const CPrintLine& rect)
{
    m_painter.drawText(ToQRect(rect), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

void CPainterPrintSurface::DrawLine(int x1, int y1, int x2, int y2)
{
    m_painter.drawLine(x1, y1, x2, y2);
}

bool CPainterPrintSurface::NewPage()
{
    auto* paged = dynamic_cast<QPagedPaintDevice*>(m_painter.device());
    return paged && paged->newPage();
}

// --- CMeasuringPrintSurface

CMeasuringPrintSurface::CMeasuringPrintSurface(QPaintDevice& device)
    : m_device(device), m_metrics(std::make_unique<QFontMetrics>(GetPrintFont(), &device))
{
}

CMeasuringPrintSurface::~CMeasuringPrintSurface() = default;

int CMeasuringPrintSurface::GetFontHeight() const
{
    return m_metrics->height();
}

int CMeasuringPrintSurface::GetDeviceWidth() const
{
    return m_device.width();
}

int CMeasuringPrintSurface::GetDeviceHeight() const
{
    return m_device.height();
}

int CMeasuringPrintSurface::GetTextWidth(const QString& text) const
{
    return m_metrics->horizontalAdvance(text);
}

int CMeasuringPrintSurface::MeasureWrapped(const QString& text, int width) const
{
    return Wrapped(*m_metrics, text, width);
}
