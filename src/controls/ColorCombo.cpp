/*
 * Keeps colour values as item data and paints each item as a swatch: white with a frame and a
 * cross for kNoColor, and a frame in the complementary colour when the item is selected.
 */
#include "controls/ColorCombo.h"

#include <QPainter>

int CColorCombo::AddColor(int colorValue)
{
    addItem(QString(), colorValue);
    return count() - 1;
}

QColor CColorCombo::ToQColor(int colorValue)
{
    // Red comes from the low byte: 0x0000FF is pure red and 0xFF0000 is pure blue.
    return QColor(colorValue & 0xFF, (colorValue >> 8) & 0xFF, (colorValue >> 16) & 0xFF);
}

void CColorCombo::DrawItem(QPainter& painter, const QRect& rect, int data, bool selected) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor colour = data == kNoColor ? QColor(Qt::white) : ToQColor(data);
    painter.fillRect(rect, colour);
    if (data == kNoColor)
    {
        // Framed and crossed: no colour.
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        // adjusted(0, 0, -1, -1) keeps the outline within the rectangle's last row and column.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        const int middleY = rect.top() + rect.height() / 2;
        const int middleX = rect.left() + rect.width() / 2;
        painter.drawLine(rect.left() + 2, middleY, rect.right() - 2, middleY);
        painter.drawLine(middleX, rect.bottom() - 1, middleX, rect.top() + 1);
    }
    if (selected)
    {
        // The complement of the colour stands out against it.
        const QColor frame(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
        // A white swatch, as kNoColor draws, gets a black frame.
        painter.setPen(QPen(frame, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}
