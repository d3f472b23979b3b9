#include "controls/MDIClientWnd.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVariant>

#include <algorithm>
#include <cmath>

CMDIClientWnd::CMDIClientWnd(QWidget* parent) : QMdiArea(parent)
{
    setBackground(QBrush(QColor(kGrey, kGrey, kGrey)));
    // Without scroll bars the area's minimum size is that of its largest
    // frame, and the main window grows to it when frames are arranged.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

namespace
{
// The frame's size before Tile, kept on the frame until Cascade gives it
// back.
constexpr const char* kUntiledSize = "untiledSize";

// The pixels of the frame inside the room that neither covering nor any of
// the other frames covers.
long long ShownArea(const QMdiSubWindow& frame, const std::vector<QMdiSubWindow*>& others, const QRegion& covering,
                    const QRect& room)
{
    QRegion shown = QRegion(frame.geometry()).intersected(room) - covering;
    for (const QMdiSubWindow* other : others)
        if (other != &frame)
            shown -= other->geometry();
    long long area = 0;
    for (const QRect& rect : shown)
        area += static_cast<long long>(rect.width()) * rect.height();
    return area;
}
}  // namespace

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
    FitInside(frame, position, size, viewport()->size());
}

void CMDIClientWnd::FitInside(QMdiSubWindow& frame, QPoint position, QSize size, QSize room)
{
    const QSize minimum = frame.minimumSize().expandedTo(frame.minimumSizeHint());
    size = size.boundedTo(room).expandedTo(minimum);
    position.setX(std::max(0, std::min(position.x(), room.width() - size.width())));
    position.setY(std::max(0, std::min(position.y(), room.height() - size.height())));
    frame.setGeometry(QRect(position, size));
}

std::vector<QMdiSubWindow*> CMDIClientWnd::ArrangedFrames()
{
    std::vector<QMdiSubWindow*> frames;
    for (QMdiSubWindow* frame : subWindowList(QMdiArea::CreationOrder))
    {
        if (!frame->isVisible() || frame->isMinimized())
            continue;
        if (frame->isMaximized())
            frame->showNormal();
        frames.push_back(frame);
    }
    return frames;
}

void CMDIClientWnd::Cascade()
{
    // The contents' size hints as their pending layout changes leave them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int step = CascadeStep();
    int index = 0;
    for (QMdiSubWindow* frame : ArrangedFrames())
    {
        QPoint position(index * step, index * step);
        // Back to the top once a frame would start below the middle.
        if (position.y() > viewport()->height() / 2)
        {
            index = 0;
            position = QPoint(0, 0);
        }
        QSize size = GetFrameSizeForContents(*frame, viewport()->size());
        const QVariant untiled = frame->property(kUntiledSize);
        if (untiled.isValid())
        {
            size = size.expandedTo(untiled.toSize());
            frame->setProperty(kUntiledSize, QVariant());
        }
        FitInside(*frame, position, size);
        frame->raise();
        ++index;
    }
}

void CMDIClientWnd::Tile()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const std::vector<QMdiSubWindow*> frames = ArrangedFrames();
    if (frames.empty())
        return;
    const QSize room = viewport()->size();
    const int count = static_cast<int>(frames.size());
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    // Frames larger than their tile go beneath the others, which then show
    // whole; a larger frame covers its own tile and more, and the order
    // among the larger frames lets each show as much as it can.
    std::vector<QMdiSubWindow*> beneath;
    std::vector<QMdiSubWindow*> above;
    for (int i = 0; i < count; ++i)
    {
        const int row = i / columns;
        const int column = i % columns;
        const int inRow = std::min(columns, count - row * columns);
        const QPoint topLeft(room.width() * column / inRow, room.height() * row / rows);
        const QPoint next(room.width() * (column + 1) / inRow, room.height() * (row + 1) / rows);
        const QSize size(next.x() - topLeft.x(), next.y() - topLeft.y());
        QMdiSubWindow* frame = frames[static_cast<std::size_t>(i)];
        if (!frame->property(kUntiledSize).isValid())
            frame->setProperty(kUntiledSize, frame->size());
        FitInside(*frame, topLeft, size);
        (frame->size() == size ? above : beneath).push_back(frame);
    }
    for (QMdiSubWindow* frame : StackForSight(beneath, above))
        frame->raise();
    for (QMdiSubWindow* frame : above)
        frame->raise();
}

std::vector<QMdiSubWindow*> CMDIClientWnd::StackForSight(std::vector<QMdiSubWindow*> frames,
                                                          const std::vector<QMdiSubWindow*>& above) const
{
    const QRect room = viewport()->rect();
    QRegion covering;
    for (const QMdiSubWindow* frame : above)
        covering += frame->geometry();
    // The lowest place goes to the frame that shows the most with all the
    // others above it, then the next place likewise among those left: what
    // a frame shows depends only on which frames lie above it, so no order
    // leaves its least shown frame showing more.
    std::vector<QMdiSubWindow*> order;
    while (!frames.empty())
    {
        std::vector<long long> shown;
        shown.reserve(frames.size());
        for (const QMdiSubWindow* frame : frames)
            shown.push_back(ShownArea(*frame, frames, covering, room));
        // The first of the frames that show the most.
        const auto best = frames.begin() + (std::max_element(shown.begin(), shown.end()) - shown.begin());
        order.push_back(*best);
        frames.erase(best);
    }
    return order;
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
    const QSize room = RoomForNewFrame(frame);
    const QSize size = GetFrameSizeForContents(frame, room).expandedTo(frame.sizeHint());
    const int step = CascadeStep();
    const int rows = std::max(1, room.height() / 2 / step);
    const int index = others % rows;
    FitInside(frame, QPoint(index * step, index * step), size, room);
}

QSize CMDIClientWnd::RoomForNewFrame(const QMdiSubWindow& frame) const
{
    // The other frames' reach; the scroll bars they keep up take their
    // room, and one bar can bring up the other.
    QRect reach;
    for (const QMdiSubWindow* other : subWindowList())
    {
        if (other != &frame && other->isVisible() && !other->isMinimized())
            reach = reach.united(other->geometry());
    }
    QSize room = maximumViewportSize();
    if (reach.isEmpty())
        return room;
    bool across = false;
    bool down = false;
    for (int pass = 0; pass < 2; ++pass)
    {
        across = across || reach.left() < 0 || reach.right() >= room.width();
        down = down || reach.top() < 0 || reach.bottom() >= room.height();
        room = maximumViewportSize();
        if (across)
            room.rheight() -= horizontalScrollBar()->sizeHint().height();
        if (down)
            room.rwidth() -= verticalScrollBar()->sizeHint().width();
    }
    return room;
}
