#pragma once

// The main window's MDI area: an empty area is light grey (220, 220, 220).
// Child frames are arranged inside it only: the area scrolls when frames do
// not fit, so arranging never grows the main window, and no frame is made
// smaller than its minimum size. A frame that opens or is cascaded gets at
// least the size that shows the whole of its contents, as far as the
// viewport allows; Tile shares the viewport out among the frames, and
// Cascade gives each frame back at least the size it had before Tile.

#include <QMdiArea>

#include <vector>

class QMdiSubWindow;

// The size scrolled contents ask for to show whole: the larger of their size
// hint, minimum size hint and minimum size, within their maximum size.
QSize GetScrollContentsSize(const QWidget& contents);

// The frame's size at which none of its shown scroll areas (a form's, a
// page's) has to scroll: the frame's size grown by the most that any of
// them lacks across and down, never below the frame's minimum size. Where
// the contents need more than the room across (down), the size down
// (across) also holds the scroll bar they keep.
QSize GetFrameSizeForContents(const QMdiSubWindow& frame, const QSize& room);

class CMDIClientWnd : public QMdiArea
{
    Q_OBJECT

public:
    static constexpr int kGrey = 220;

    explicit CMDIClientWnd(QWidget* parent = nullptr);

    // Cascade: each frame in creation order one title bar lower and to the
    // right of the one before, keeping its size but at least the size that
    // shows its whole contents and the size it had before Tile made it
    // smaller, as far as the viewport allows, never below its minimum.
    void Cascade();
    // Tile: the viewport split into a grid of as many tiles as there are
    // frames shown (columns the square root rounded up, the last row's tiles
    // sharing its width), each frame in creation order given its tile. A
    // frame whose minimum size is larger than its tile keeps that minimum
    // and moves back into the viewport, so no frame lies past the viewport's
    // edges; such frames lie beneath the others, which show whole, in the
    // order that leaves the least shown of them showing the most.
    void Tile();
    // Puts a frame that has just opened at the area's next cascade position
    // with at least the size that shows its whole contents, inside the
    // viewport (never below its minimum size).
    void PlaceNewFrame(QMdiSubWindow& frame);

private:
    int CascadeStep() const;
    // The frames that Tile and Cascade arrange: shown and not minimised, in
    // creation order; a maximised frame is restored first.
    std::vector<QMdiSubWindow*> ArrangedFrames();
    // The frames in the order to raise them, bottom first: each place from
    // the bottom goes to the frame that shows the most of itself inside the
    // viewport under all the frames still to place and those of above,
    // which lie above all of them.
    std::vector<QMdiSubWindow*> StackForSight(std::vector<QMdiSubWindow*> frames,
                                              const std::vector<QMdiSubWindow*>& above) const;
    // The frame's size bounded by the room (the viewport's size); a frame
    // that does not fit from the position moves back towards the top left
    // corner rather than shrink.
    void FitInside(QMdiSubWindow& frame, QPoint position, QSize size);
    void FitInside(QMdiSubWindow& frame, QPoint position, QSize size, QSize room);
    // The room a new frame has: the whole viewport, without the scroll bars
    // that the frame itself may have brought up by opening larger than the
    // area, but less those that other frames reaching past it keep up.
    QSize RoomForNewFrame(const QMdiSubWindow& frame) const;
};
