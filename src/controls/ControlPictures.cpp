/*
 * Draws each small control picture into a transparent pixmap with QPainter when asked, instead of
 * loading it from a file. GetControlPicture maps each ControlPicture id to one drawing helper and
 * returns a new pixmap on every call. Small round pictures use a 16 by 16 canvas and the captions
 * a 104 by 26 button. The helpers share only the blue colour and the Blank canvas.
 */
#include "controls/ControlPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace
{

const QColor kDiscBlue(30, 90, 200);

QPixmap Blank(int width, int height)
{
    QPixmap pixmap(width, height);
    // A new QPixmap's contents are undefined, so it is filled with transparency before drawing to
    // keep the corners outside the shapes see-through.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A white letter on a blue disc, 16 by 16.
QPixmap LetterOnDisc(const QString& letter, bool serif)
{
    QPixmap pixmap = Blank(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kDiscBlue.darker(130), 1));
    painter.setBrush(kDiscBlue);
    // Offsetting the ellipse by half a pixel puts the 1-pixel outline on pixel centres, so with
    // antialiasing the whole disc stays inside the 16 by 16 canvas.
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font(serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return pixmap;
}

QPixmap Pages()
{
    QPixmap pixmap = Blank(16, 16);
    QPainter painter(&pixmap);
    painter.setPen(QColor(60, 60, 60));
    // The second page is drawn after the first, so it covers the first page's lower right corner.
    // Its outline ends at 6+8=14 and 5+10=15, inside the 16-pixel canvas.
    for (const QPoint corner : {QPoint(1, 1), QPoint(6, 5)})
    {
        const QRect page(corner, QSize(8, 10));
        painter.fillRect(page, Qt::white);
        painter.drawRect(page);
        // Offsets 3, 5 and 7 give three text lines on each page, inset 2 pixels from the left and
        // right edges.
        for (int line = 3; line < 9; line += 2)
            painter.drawLine(page.left() + 2, page.top() + line, page.right() - 2, page.top() + line);
    }
    return pixmap;
}

QPixmap Magnifier(bool plus)
{
    QPixmap pixmap = Blank(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 60, 30), 3, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn before the lens, so the filled lens covers the handle's inner end.
    painter.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    painter.setBrush(QColor(225, 240, 255));
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    painter.setPen(QPen(plus ? QColor(0, 150, 0) : QColor(210, 0, 0), 2));
    painter.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
    // Both pictures share the horizontal bar. Only the zoom-in picture adds the vertical stroke
    // that turns it into a plus.
    if (plus)
        painter.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
    return pixmap;
}

// A floppy disk: blue body, white label, grey shutter.
QPixmap SaveDiskPicture()
{
    QPixmap pixmap = Blank(16, 16);
    QPainter painter(&pixmap);
    painter.setPen(QColor(20, 40, 110));
    painter.setBrush(QColor(50, 90, 190));
    painter.drawRect(QRect(1, 1, 13, 13));
    painter.fillRect(QRect(4, 2, 7, 4), QColor(200, 200, 200));
    // A blue strip painted over the grey shutter makes the shutter's slot.
    painter.fillRect(QRect(8, 2, 2, 3), QColor(50, 90, 190));
    painter.fillRect(QRect(3, 8, 9, 6), Qt::white);
    painter.setPen(QColor(150, 150, 150));
    painter.drawLine(4, 10, 10, 10);
    painter.drawLine(4, 12, 10, 12);
    return pixmap;
}

// A caption on a rounded blue button.
QPixmap CaptionButton(const QString& caption, const QColor& textColour)
{
    QPixmap pixmap = Blank(104, 26);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, 26);
    shade.setColorAt(0, kDiscBlue.lighter(140));
    shade.setColorAt(1, kDiscBlue.darker(120));
    painter.setPen(QPen(kDiscBlue.darker(160), 1));
    painter.setBrush(shade);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 103, 25), 8, 8);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(textColour);
    // The caption is centred on the full 104 by 26 rectangle, so a caption wider than the button
    // is clipped at both sides.
    painter.drawText(QRect(0, 0, 104, 26), Qt::AlignCenter, caption);
    return pixmap;
}

}  // namespace

QPixmap GetControlPicture(int id)
{
    switch (id)
    {
    case ControlPicture::kCalculateRp:
        return CaptionButton(QStringLiteral("Calculate RP"), Qt::white);
    case ControlPicture::kCalculateRpHover:
        return CaptionButton(QStringLiteral("Calculate RP"), Qt::yellow);
    case ControlPicture::kCalculatePf:
        return CaptionButton(QStringLiteral("Calculate PF"), Qt::white);
    case ControlPicture::kCalculatePfHover:
        return CaptionButton(QStringLiteral("Calculate PF"), Qt::yellow);
    case ControlPicture::kHelp:
        return LetterOnDisc(QStringLiteral("?"), false);
    // The edit panel's information picture is the same drawing as kInfo.
    case ControlPicture::kInfo:
    case ControlPicture::kEditInfo:
        return LetterOnDisc(QStringLiteral("i"), true);
    case ControlPicture::kCopy:
        return Pages();
    case ControlPicture::kZoomIn:
        return Magnifier(true);
    case ControlPicture::kZoomOut:
        return Magnifier(false);
    case ControlPicture::kSaveChart:
        return SaveDiskPicture();
    default:
        // Any other id gives a null pixmap, which callers can test with isNull.
        return {};
    }
}
