/*
 * Draws the samples of a three-mode list. Fill items are painted with FillBrush, which gives
 * white, six hatches, sixteen 8 by 8 bitmaps or black. Line-style items are a line with one of six
 * pen styles, and line-width items a line whose pen width is the item. Fill adds the mode's item
 * count with each item's index as its data, and DrawItem paints white, then the sample, then a
 * selection frame.
 */
#include "controls/PatternCombo.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <cstdint>

namespace
{

// The sixteen 8 by 8 patterns: one byte per row, top row first; bit 0 is
// the leftmost pixel, a set bit black.
constexpr std::array<std::array<std::uint8_t, 8>, 16> kPatterns = {{
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33},
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},
    {0x00, 0x00, 0x33, 0x33, 0x00, 0x00, 0x33, 0x33},
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0xC3, 0x66, 0x3C, 0x18, 0x3C, 0x66, 0xC3, 0x81},
    {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA},
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},
    {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00},
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},
    {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99},
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},
    {0x99, 0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33},
    {0x81, 0x42, 0x3C, 0x3C, 0x3C, 0x3C, 0x42, 0x81},
    {0x7E, 0x7E, 0x7E, 0x00, 0xE7, 0xE7, 0xE7, 0x00},
}};

// Items per mode, indexed by kModeFill, kModeLineStyle and kModeLineWidth.
constexpr int kItemCounts[] = {24, 6, 5};

QImage PatternImage(int pattern)
{
    // MonoLSB puts bit 0 of each byte at the leftmost pixel, as the table is laid out; colour
    // index 0 is white and 1 black.
    QImage image(8, 8, QImage::Format_MonoLSB);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int row = 0; row < 8; ++row)
        image.scanLine(row)[0] = kPatterns[static_cast<std::size_t>(pattern)][static_cast<std::size_t>(row)];
    // A colour texture, so that the brush colour plays no part.
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

CPatternCombo::CPatternCombo(int mode, QWidget* parent) : COwnerDrawCombo(parent), m_mode(mode) {}

void CPatternCombo::Fill(QWidget* owner)
{
    // Fill acts at most once per list; a later call on a filled list neither adds items nor
    // changes m_owner.
    if (count() > 0)
        return;
    m_owner = owner;
    // A mode outside 0 to 2 leaves the list empty.
    const int items = m_mode >= 0 && m_mode <= 2 ? kItemCounts[m_mode] : 0;
    for (int item = 0; item < items; ++item)
        addItem(QString(), item);
}

QBrush CPatternCombo::FillBrush(int item)
{
    static const Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                              Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // Item 1 is white, 2 to 7 are the hatches and 8 to 23 the bitmaps, so item 10 uses bitmap 2;
    // item 0, negatives and items above 23 fall through to solid black.
    if (item < 0)
        item = 0;
    if (item == 1)
        return QBrush(Qt::white);
    if (item >= 2 && item <= 7)
        return QBrush(Qt::black, kHatches[item - 2]);
    if (item >= 8 && item <= 23)
        return QBrush(PatternImage(item - 8));
    return QBrush(Qt::black);
}

void CPatternCombo::DrawSample(QPainter& painter, const QRect& rect, int item, int mode)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    // Patterns line up with the device, as neighbouring samples should.
    painter.setBrushOrigin(painter.deviceTransform().inverted().map(QPointF(0, 0)));
    const int middleY = rect.top() + rect.height() / 2;
    if (mode == kModeFill)
    {
        const QRect inner = rect.adjusted(1, 1, -1, -1);
        // White goes down first so that the hatch brushes, which paint only black lines in
        // transparent mode, leave white gaps rather than what lay beneath.
        painter.fillRect(inner, Qt::white);
        painter.fillRect(inner, FillBrush(item));
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(inner.adjusted(0, 0, -1, -1));
        return;
    }
    QPen pen(Qt::black, 0, Qt::SolidLine);
    if (mode == kModeLineStyle)
    {
        static const Qt::PenStyle kStyles[] = {Qt::SolidLine,      Qt::DashLine,       Qt::DotLine,
                                               Qt::DashDotLine,    Qt::DashDotDotLine, Qt::NoPen};
        if (item >= 0 && item <= 5)
            pen.setStyle(kStyles[item]);
    }
    else
    {
        // Item 0 and negatives get width 0, Qt's cosmetic pen, which is one device pixel wide at
        // any scale.
        pen.setWidth(item > 0 ? item : 0);
    }
    painter.setPen(pen);
    painter.drawLine(rect.left() + 2, middleY, rect.right() - 2, middleY);
}

void CPatternCombo::DrawItem(QPainter& painter, const QRect& rect, int data, bool selected) const
{
    painter.fillRect(rect, Qt::white);
    DrawSample(painter, rect, data, m_mode);
    if (selected)
    {
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}
