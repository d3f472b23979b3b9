#include "controls/MDIClientWnd.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

CMDIClientWnd::CMDIClientWnd(QWidget* parent) : QMdiArea(parent)
{
    setBackground(QBrush(QColor(kGrey, kGrey, kGrey)));
    // Without scroll bars the area's minimum size is that of its largest
    // frame, and the main window grows to it when frames are arranged.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int CMDIClientWnd::CascadeStep() const
{
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 4;
}

QSize GetScrollContentsSize(const QWidget& contents)
{
    return contents.sizeHint()
        .expandedTo(contents.minimumSizeHint())
        .expandedTo(contents.minimumSize())
        .boundedTo(contents.maximumSize());
}

QSize GetFrameSizeForContents(const QMdiSubWindow& frame, const QSize& room)
{
    QSize lacking(0, 0);
    for (const QScrollArea* area : frame.findChildren<QScrollArea*>())
    {
        const QWidget* contents = area->widget();
        if (!contents || !area->isVisibleTo(&frame) || !area->widgetResizable())
            continue;
        QSize lack = (GetScrollContentsSize(*contents) - area->maximumViewportSize()).expandedTo(QSize(0, 0));
        // Contents that stay wider (higher) than the room scroll across
        // (down), and their scroll bar takes room from the other direction.
        if (frame.width() + lack.width() > room.width())
            lack.rheight() += area->horizontalScrollBar()->sizeHint().height();
        if (frame.height() + lack.height() > room.height())
            lack.rwidth() += area->verticalScrollBar()->sizeHint().width();
        lacking = lacking.expandedTo(lack);
    }
    return (frame.size() + lacking).expandedTo(frame.minimumSize()).expandedTo(frame.minimumSizeHint());
}

void CMDIClientWnd::FitInside(QMdiSubWindow& frame, QPoint position, QSize size)
{
    const QSize room = viewport()->size();
    const QSize minimum = frame.minimumSize().expandedTo(frame.minimumSizeHint());
    size = size.boundedTo(room).expandedTo(minimum);
    position.setX(std::max(0, std::min(position.x(), room.width() - size.width())));
    position.setY(std::max(0, std::min(position.y(), room.height() - size.height())));
    frame.setGeometry(QRect(position, size));
}

void CMDIClientWnd::Cascade()
{
    // The contents' size hints as their pending layout changes leave them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int step = CascadeStep();
    int index = 0;
    for (QMdiSubWindow* frame : subWindowList(QMdiArea::CreationOrder))
    {
        if (!frame->isVisible() || frame->isMinimized())
            continue;
        if (frame->isMaximized())
            frame->showNormal();
        QPoint position(index * step, index * step);
        // Back to the top once a frame would start below the middle.
        if (position.y() > viewport()->height() / 2)
        {
            index = 0;
            position = QPoint(0, 0);
        }
        FitInside(*frame, position, GetFrameSizeForContents(*frame, viewport()->size()));
        frame->raise();
        ++index;
    }
}

void CMDIClientWnd::PlaceNewFrame(QMdiSubWindow& frame)
{
    if (frame.isMaximized() || frame.isMinimized())
        return;
    int others = 0;
    for (QMdiSubWindow* other : subWindowList(QMdiArea::CreationOrder))
    {
        if (other != &frame && other->isVisible() && !other->isMinimized())
            ++others;
    }
    // A frame never opens smaller than its content asks for, measured once
    // the content's pending layout changes have been made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize size = GetFrameSizeForContents(frame, viewport()->size()).expandedTo(frame.sizeHint());
    const int step = CascadeStep();
    const int rows = std::max(1, viewport()->height() / 2 / step);
    const int index = others % rows;
    FitInside(frame, QPoint(index * step, index * step), size);
}
