/*
 * Renders a caller's drawing into an in-memory SVG: the generator writes into a buffer over the
 * returned byte array, with its view box matching its pixel size.
 */
#include "controls/SvgDrawing.h"

#include <QBuffer>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QSvgGenerator>

QByteArray DrawSvg(int width, int height, const std::function<void(QPainter&)>& draw, bool whiteGround,
                   int resolution)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    if (resolution > 0)
        generator.setResolution(resolution);
    QPainter painter;
    if (!painter.begin(&generator))
        return {};
    if (whiteGround)
        painter.fillRect(QRectF(0, 0, width, height), Qt::white);
    draw(painter);
    // Ending the painter finishes the SVG document in the buffer, so the bytes are complete only
    // after this call.
    painter.end();
    return bytes;
}
