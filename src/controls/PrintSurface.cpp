/*
 * Provides two CPrintSurface backends that share the font from GetPrintFont. CPainterPrintSurface
 * measures and draws through a live QPainter on its device, while CMeasuringPrintSurface measures
 * with metrics built once for a paint device. Both wrap text with QTextLayout and measure wrapped
 * blocks through QFontMetrics word wrapping. The base WrapLines instead breaks at blanks using
 * GetTextWidth, and PrintParagraphs splits the paragraphs for both wrapping paths.
 */
#include "controls/PrintSurface.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <QTextLayout>

namespace
{

// Tall enough for any wrapped text on a page.
constexpr int kUnboundedHeight = 1 << 24;

QRect ToQRect(const CPrintLine& rect)
{
    // QRect takes a width and a height, so {10,20,110,70} becomes a 100 by 50 rectangle at 10,20.
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

int Wrapped(const QFontMetrics& metrics, const QString& text, int width)
{
    // A width below 1 is raised to 1, and the huge height bound keeps the block from being cut, so
    // the result is the full wrapped height.
    return metrics.boundingRect(QRect(0, 0, std::max(width, 1), kUnboundedHeight), Qt::AlignLeft | Qt::TextWordWrap, text)
        .height();
}

// The text's paragraphs: a closing line break adds none, carriage returns
// of Windows line ends are dropped, an empty text has none.
QStringList PrintParagraphs(const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    // Only one closing break is chopped: "a\n\n" becomes "a\n" and splits into "a" and "".
    if (plain.endsWith(QLatin1Char('\n')))
        plain.chop(1);
    if (plain.isEmpty())
        return {};
    return plain.split(QLatin1Char('\n'));
}

QString WithoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// The text engine's line breaking with the font on the device; a word wider
// than the width is broken inside so that no line runs past it.
std::vector<QString> WrapWithTextLayout(const QString& text, int width, const QFont& font, const QPaintDevice* device)
{
    std::vector<QString> lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : PrintParagraphs(text))
    {
        if (paragraph.isEmpty())
        {
            lines.emplace_back();
            continue;
        }
        QTextLayout layout(paragraph, font, device);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        {
            // Each line gets its width before its text range is read; a zero or negative width
            // becomes 1 so that the layout still advances.
            line.setLineWidth(std::max(width, 1));
            lines.push_back(WithoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength())));
        }
        layout.endLayout();
    }
    return lines;
}

}  // namespace

std::vector<QString> CPrintSurface::WrapLines(const QString& text, int width) const
{
    std::vector<QString> lines;
    for (const QString& paragraph : PrintParagraphs(text))
    {
        QString current;
        bool begun = false;
        // Words are separated by blanks; runs of blanks count as one, and tabs stay inside words.
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        {
            const QString joined = current + QLatin1Char(' ') + word;
            // A word that starts a line is taken even when it is wider than the width. With width
            // 100 and "aa bb", where "aa bb" measures 120, "aa" and "bb" land on separate lines.
            if (begun && GetTextWidth(joined) <= width)
                current = joined;
            else
            {
                if (begun)
                    lines.push_back(current);
                current = word;
                begun = true;
            }
        }
        lines.push_back(current);  // an empty paragraph still takes its line
    }
    return lines;
}

QFont GetPrintFont()
{
    QFont font = QGuiApplication::font();
    // Only a font sized in pixels is converted; a font with a point size prints as it is.
    if (font.pointSizeF() <= 0 && font.pixelSize() > 0)
    {
        // A pixel size would print each pixel as one printer dot.
        qreal dpi = 96;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            dpi = screen->logicalDotsPerInchY();
        // For example, 16 px at 96 dpi gives 16 * 72 / 96 = 12 points.
        font.setPointSizeF(font.pixelSize() * 72.0 / dpi);
    }
    return font;
}

// --- CPainterPrintSurface

CPainterPrintSurface::CPainterPrintSurface(QPainter& painter) : m_painter(painter)
{
    // The font is set on the painter once, so every later measure through Metrics and every draw
    // uses it.
    m_painter.setFont(GetPrintFont());
}

QFontMetrics CPainterPrintSurface::Metrics() const
{
    // The metrics are built for the painter's device, so sizes come in its units, not in screen
    // pixels.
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

std::vector<QString> CPainterPrintSurface::WrapLines(const QString& text, int width) const
{
    return WrapWithTextLayout(text, width, m_painter.font(), m_painter.device());
}

void CPainterPrintSurface::DrawLine(int x1, int y1, int x2, int y2)
{
    m_painter.drawLine(x1, y1, x2, y2);
}

bool CPainterPrintSurface::NewPage()
{
    auto* paged = dynamic_cast<QPagedPaintDevice*>(m_painter.device());
    // A device that is not paged, such as an image, gets no new page, and the result is false.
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

std::vector<QString> CMeasuringPrintSurface::WrapLines(const QString& text, int width) const
{
    return WrapWithTextLayout(text, width, GetPrintFont(), &m_device);
}
