/*
 * Shows a picture button that switches to its hover picture when the pointer enters and back to
 * its normal picture when it leaves. m_mouseAway makes each entry swap the picture once, until the
 * next leave. SetImage loads the pixmap for an id and then asks for a new layout and a repaint.
 * sizeHint and paintEvent both measure the picture in logical pixels.
 */
#include "controls/ExtendedButton.h"

#include "controls/ControlPictures.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

CExtendedButton::CExtendedButton(int normalPicture, int hoverPicture, QWidget* parent)
    : QAbstractButton(parent), m_normalPicture(normalPicture), m_hoverPicture(hoverPicture)
{
    setCursor(Qt::PointingHandCursor);
    SetImage(normalPicture);
}

void CExtendedButton::SetImage(int picture)
{
    m_picture = picture;
    m_pixmap = GetControlPicture(picture);
    updateGeometry();
    update();
}

QSize CExtendedButton::sizeHint() const
{
    // With no picture the hint is 16 by 16. Dividing by the device pixel ratio gives the logical
    // size: a 64 by 64 pixmap at ratio 2 asks for 32 by 32.
    return m_pixmap.isNull() ? QSize(16, 16) : m_pixmap.size() / m_pixmap.devicePixelRatio();
}

void CExtendedButton::paintEvent(QPaintEvent* event)
{
    (void)event;
    QStylePainter painter(this);
    // While the button is pressed, the centred picture shifts one pixel right and down.
    const QPoint offset = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    const QSize size = m_pixmap.size() / m_pixmap.devicePixelRatio();
    painter.drawPixmap(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2) + offset, size),
                       m_pixmap);
    if (hasFocus())
    {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void CExtendedButton::enterEvent(QEnterEvent* event)
{
    if (m_mouseAway)
    {
        SetImage(m_hoverPicture);
        m_mouseAway = false;
    }
    QAbstractButton::enterEvent(event);
}

void CExtendedButton::leaveEvent(QEvent* event)
{
    m_mouseAway = true;
    ShowNormalImage();
    QAbstractButton::leaveEvent(event);
}
