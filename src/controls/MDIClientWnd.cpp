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
#include <utility>

CMDIClientWnd::CMDIClientWnd(QWidget* parent) : QMdiArea(parent)
{
    setBackground(QBrush(QColor(kGrey, kGrey, kGrey)));
    // Without scroll bars the area's minimum size is that of its largest
    // frame, and the main window grows to it when frames are arranged.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The area activates the next frame in this order when the active one
    // closes: the one active before it, not the next one created.
    setActivationOrder(QMdiArea::ActivationHistoryOrder);
}

namespace
{
// The frame's size before Tile, kept on the frame until Cascade gives it
// back.
constexpr const char* kUntiledSize = "untiledSize";

// The pixels of the part of the frame inside the room that neither covering
// nor any of the other frames covers.
long long ShownArea(const QRect& part, const QMdiSubWindow& frame, const std::vector<QMdiSubWindow*>& others,
                    const QRegion& covering, const QRect& room)
{
    QRegion shown = QRegion(part).intersected(room) - covering;
    for (const QMdiSubWindow* other : others)
        if (other != &frame)
            shown -= other->geometry();
    long long area = 0;
    for (const QRect& rect : shown)
        area += static_cast<long long>(rect.width()) * rect.height();
    return area;
}

// The frame's title bar: the strip across its top above its contents.
QRect TitleBarRect(const QMdiSubWindow& frame)
{
    const QWidget* contents = frame.widget();
    const int height = contents ? contents->mapTo(&frame, QPoint(0, 0)).y()
                                : frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame);
    return QRect(frame.geometry().topLeft(), QSize(frame.width(), height));
}

QSize MinimumFrameSize(const QMdiSubWindow& frame)
{
    return frame.minimumSize().expandedTo(frame.minimumSizeHint());
}

// True when the frame at its minimum size fits the room from the place.
bool FitsFrom(const QMdiSubWindow& frame, QPoint place, QSize room)
{
    const QSize minimum = MinimumFrameSize(frame);
    return place.x() >= 0 && place.y() >= 0 && place.x() + minimum.width() <= room.width() &&
           place.y() + minimum.height() <= room.height();
}
}  // namespace

int CMDIClientWnd::CascadeStep() const
{
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 4;
}

QPoint CMDIClientWnd::CascadePlace(int round, int index) const
{
    const int step = CascadeStep();
    return QPoint((round + index) * step, index * step);
}

bool CMDIClientWnd::IsPlaceTaken(QPoint place, const QMdiSubWindow& frame) const
{
    for (const QMdiSubWindow* other : subWindowList())
    {
        if (other != &frame && other->isVisible() && !other->isMinimized() && other->pos() == place)
            return true;
    }
    return false;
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

void CMDIClientWnd::FitInside(QMdiSubWindow& frame, QPoint position, QSize size, QSize room)
{
    const QSize minimum = MinimumFrameSize(frame);
    size = size.boundedTo(room).expandedTo(minimum);
    position.setX(std::max(0, std::min(position.x(), room.width() - size.width())));
    position.setY(std::max(0, std::min(position.y(), room.height() - size.height())));
    frame.setGeometry(QRect(position, size));
}

QSize CMDIClientWnd::ArrangingRoom() const
{
    return maximumViewportSize();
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
    ScrollToOrigin();
    const QSize room = ArrangingRoom();
    // A title bar stays above the scroll bar that frames reaching past the
    // area's right edge bring up.
    const int bottom = room.height() - horizontalScrollBar()->sizeHint().height();
    // The active frame goes last, on top of the others, where what the user
    // types goes.
    std::vector<QMdiSubWindow*> frames = ArrangedFrames();
    const auto active = std::find(frames.begin(), frames.end(), activeSubWindow());
    if (active != frames.end())
        std::rotate(active, active + 1, frames.end());
    int round = 0;
    int index = 0;
    for (QMdiSubWindow* frame : frames)
    {
        QPoint place = CascadePlace(round, index);
        if (index > 0 && place.y() + TitleBarRect(*frame).height() > bottom)
        {
            ++round;
            index = 0;
            place = CascadePlace(round, index);
        }
        // The frame keeps its size (the one it had before Tile), never
        // smaller than its form needs within the area; where that is more
        // than the room from its place, it reaches past the area's right or
        // bottom edge and the area scrolls to it.
        QSize size = frame->size();
        const QVariant untiled = frame->property(kUntiledSize);
        if (untiled.isValid())
        {
            size = size.expandedTo(untiled.toSize());
            frame->setProperty(kUntiledSize, QVariant());
        }
        size = size.expandedTo(GetFrameSizeForContents(*frame, room).boundedTo(room))
                   .expandedTo(MinimumFrameSize(*frame));
        frame->setGeometry(QRect(place, size));
        frame->raise();
        ++index;
    }
}

void CMDIClientWnd::ScrollToOrigin()
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void CMDIClientWnd::Tile()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ScrollToOrigin();
    const std::vector<QMdiSubWindow*> frames = ArrangedFrames();
    if (frames.empty())
        return;
    const QSize room = ArrangingRoom();
    const int count = static_cast<int>(frames.size());
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    std::vector<QRect> tiles;
    for (int i = 0; i < count; ++i)
    {
        const int row = i / columns;
        const int column = i % columns;
        const int inRow = std::min(columns, count - row * columns);
        const QPoint topLeft(room.width() * column / inRow, room.height() * row / rows);
        const QPoint next(room.width() * (column + 1) / inRow, room.height() * (row + 1) / rows);
        tiles.emplace_back(topLeft, QSize(next.x() - topLeft.x(), next.y() - topLeft.y()));
    }
    const std::vector<std::size_t> assigned = AssignTiles(frames, tiles, room);
    // Frames larger than their tile go beneath the others, which then show
    // whole; a larger frame covers its own tile and more, and the order
    // among the larger frames lets each show as much as it can.
    std::vector<QMdiSubWindow*> beneath;
    std::vector<QMdiSubWindow*> above;
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        QMdiSubWindow* frame = frames[i];
        const QRect& tile = tiles[assigned[i]];
        if (!frame->property(kUntiledSize).isValid())
            frame->setProperty(kUntiledSize, frame->size());
        FitInside(*frame, tile.topLeft(), tile.size(), room);
        (frame->size() == tile.size() ? above : beneath).push_back(frame);
    }
    for (QMdiSubWindow* frame : StackForSight(beneath, above, room))
        frame->raise();
    for (QMdiSubWindow* frame : above)
        frame->raise();
}

std::vector<std::size_t> CMDIClientWnd::AssignTiles(const std::vector<QMdiSubWindow*>& frames,
                                                    const std::vector<QRect>& tiles, QSize room) const
{
    const std::size_t count = frames.size();
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> assigned(count, kNone);
    std::vector<bool> taken(count, false);
    // The frames larger than their own tile, each with the number of tiles
    // from whose top left corner it fits; the fewest choose first.
    std::vector<std::pair<std::size_t, std::size_t>> larger;
    for (std::size_t i = 0; i < count; ++i)
    {
        const QSize minimum = MinimumFrameSize(*frames[i]);
        if (minimum.width() <= tiles[i].width() && minimum.height() <= tiles[i].height())
            continue;
        std::size_t choices = 0;
        for (const QRect& tile : tiles)
            choices += FitsFrom(*frames[i], tile.topLeft(), room) ? 1 : 0;
        larger.emplace_back(choices, i);
    }
    std::stable_sort(larger.begin(), larger.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [choices, i] : larger)
    {
        std::size_t best = kNone;
        const auto distance = [i = i](std::size_t tile) { return tile > i ? tile - i : i - tile; };
        for (std::size_t tile = 0; tile < count; ++tile)
        {
            if (!taken[tile] && FitsFrom(*frames[i], tiles[tile].topLeft(), room) &&
                (best == kNone || distance(tile) < distance(best)))
                best = tile;
        }
        if (best == kNone)
            continue;
        assigned[i] = best;
        taken[best] = true;
    }
    // The others take the tiles left, in creation order.
    std::size_t tile = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (assigned[i] != kNone)
            continue;
        while (taken[tile])
            ++tile;
        assigned[i] = tile;
        taken[tile] = true;
    }
    return assigned;
}

std::vector<QMdiSubWindow*> CMDIClientWnd::StackForSight(std::vector<QMdiSubWindow*> frames,
                                                          const std::vector<QMdiSubWindow*>& above,
                                                          QSize roomSize) const
{
    const QRect room(QPoint(0, 0), roomSize);
    QRegion covering;
    for (const QMdiSubWindow* frame : above)
        covering += frame->geometry();
    // The lowest place goes to the frame that shows the most of its title
    // bar, then of itself, with all the others above it, then the next
    // place likewise among those left: what a frame shows depends only on
    // which frames lie above it, so no order leaves its least shown frame
    // showing more.
    std::vector<QMdiSubWindow*> order;
    while (!frames.empty())
    {
        std::vector<std::pair<long long, long long>> shown;
        shown.reserve(frames.size());
        for (const QMdiSubWindow* frame : frames)
            shown.emplace_back(ShownArea(TitleBarRect(*frame), *frame, frames, covering, room),
                               ShownArea(frame->geometry(), *frame, frames, covering, room));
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
    // The whole form, or all the area has where the form needs more.
    const QSize whole =
        GetFrameSizeForContents(frame, room).expandedTo(frame.sizeHint()).boundedTo(room).expandedTo(
            MinimumFrameSize(frame));
    const int step = CascadeStep();
    const int rows = std::max(1, room.height() / 2 / step);
    const int index = others % rows;
    // The cascade position, moved back as far as the frame's size needs.
    QPoint place(std::max(0, std::min(index * step, room.width() - whole.width())),
                 std::max(0, std::min(index * step, room.height() - whole.height())));
    if (IsPlaceTaken(place, frame))
    {
        // On from there one cascade step at a time, else the first cascade
        // place left, each a place from which the whole frame fits. A frame
        // that a step to the right would not fit from steps down only. A
        // frame that fits whole from no free place keeps the place, over
        // the other frame: its form shows whole.
        const auto fits = [&](QPoint at) {
            return at.x() >= 0 && at.y() >= 0 && at.x() + whole.width() <= room.width() &&
                   at.y() + whole.height() <= room.height();
        };
        bool found = false;
        const auto stepOn = [&](QPoint by) {
            for (QPoint next = place + by; !found && fits(next); next += by)
            {
                if (!IsPlaceTaken(next, frame))
                {
                    place = next;
                    found = true;
                }
            }
        };
        stepOn(QPoint(step, step));
        stepOn(QPoint(0, step));
        stepOn(QPoint(step, 0));
        for (int round = 0; !found && fits(CascadePlace(round, 0)); ++round)
        {
            for (int i = 0; !found && fits(CascadePlace(round, i)); ++i)
            {
                if (!IsPlaceTaken(CascadePlace(round, i), frame))
                {
                    place = CascadePlace(round, i);
                    found = true;
                }
            }
        }
    }
    frame.setGeometry(QRect(place, whole));
}

void CMDIClientWnd::FitReopenedFrame(QMdiSubWindow& frame)
{
    if (frame.isMaximized() || frame.isMinimized())
        return;
    // The contents' size hints as their pending layout changes leave them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize room = viewport()->size();
    const QPoint place(std::max(0, frame.x()), std::max(0, frame.y()));
    FitInside(frame, place, GetFrameSizeForContents(frame, room), room);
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
