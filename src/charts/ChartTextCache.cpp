#include "charts/ChartTextCache.h"

#include "charts/ChartText.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>

namespace
{

// QPainter::drawText starts a line at its x cut to the 1/64 pixel that its
// glyph positions count in (towards zero), and its baseline at y as given.
double GlyphGridX(double x)
{
    return static_cast<double>(static_cast<int>(x * 64.0)) / 64.0;
}

// Whether a kept line lands where drawText puts it: on a raster device of
// one device pixel a pixel, painting left to right, through the world
// transformation alone (a translation of it is then the translation
// drawText makes).
bool DrawsKeptGlyphs(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Raster && painter.device() != nullptr &&
           painter.device()->devicePixelRatio() == 1.0 && painter.layoutDirection() == Qt::LeftToRight &&
           painter.worldMatrixEnabled() && !painter.viewTransformEnabled();
}

}  // namespace

ChartTextCache& ChartTextCache::ForThread()
{
    thread_local ChartTextCache cache;
    return cache;
}

ChartTextCache::ChartTextCache() = default;

ChartTextCache::~ChartTextCache() = default;

const ChartTextCache::Font& ChartTextCache::GetFont(const QString& name, double points)
{
    for (const std::unique_ptr<Font>& font : m_fonts)
        if (font->points == points && font->name == name)
            return *font;
    if (m_fonts.size() >= kMaxFonts)
    {
        m_lines.clear();
        m_fonts.clear();
    }
    auto font = std::make_unique<Font>();
    font->font = ChartFont(name, points);
    const QFontMetricsF metrics(font->font);
    font->height = metrics.height();
    font->ascent = metrics.ascent();
    font->name = name;
    font->points = points;
    font->id = m_nextFontId++;
    m_fonts.push_back(std::move(font));
    return *m_fonts.back();
}

ChartTextCache::Line& ChartTextCache::FindLine(const Font& font, const QString& text)
{
    LineKey key{font.id, text};
    if (const auto found = m_lines.find(key); found != m_lines.end())
        return found->second;
    if (m_lines.size() >= kMaxLines)
        m_lines.clear();
    Line line;
    line.width = QFontMetricsF(font.font).horizontalAdvance(text);
    return m_lines.emplace(std::move(key), std::move(line)).first->second;
}

double ChartTextCache::Width(const Font& font, const QString& line)
{
    return FindLine(font, line).width;
}

void ChartTextCache::DrawLine(QPainter& painter, const Font& font, QPointF baseline, const QString& text)
{
    if (!DrawsKeptGlyphs(painter))
    {
        painter.setFont(font.font);
        painter.drawText(baseline, text);
        return;
    }
    Line& line = FindLine(font, text);
    if (!line.layout)
    {
        // One line, left-aligned, whose baseline's left end is the layout's
        // origin.
        auto layout = std::make_unique<QTextLayout>(text, font.font);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine shaped = layout->createLine();
        if (shaped.isValid())
        {
            shaped.setLineWidth(1e6);
            shaped.setPosition(QPointF(0, -shaped.ascent()));
        }
        layout->endLayout();
        line.layout = std::move(layout);
    }
    // The painter's transformation carries the line to its place as
    // drawText's own does: the same translation of the same matrix, so the
    // glyphs land on the same positions.
    const QTransform saved = painter.worldTransform();
    painter.translate(GlyphGridX(baseline.x()), baseline.y());
    line.layout->draw(&painter, QPointF(0, 0));
    painter.setWorldTransform(saved);
}
