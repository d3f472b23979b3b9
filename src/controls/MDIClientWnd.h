#pragma once

// The main window's MDI area: an empty area is light grey (220, 220, 220).
// Child frames are arranged inside it; frames that reach past its right or
// bottom edge bring up its scroll bars, so arranging never grows the main
// window, and no frame is made smaller than its minimum size. A frame that
// opens shows its whole contents, or is as large as the viewport where they
// need more; Tile shares the viewport out among the frames, and Cascade
// keeps each frame's size (the size it had before Tile), never smaller than
// its contents need. Every arrangement leaves each frame's title bar inside
// the viewport with its start in sight. Closing the active frame activates
// the one that was active before it.

#include <QMdiArea>
#include <QRect>

#include <cstddef>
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

    // Cascade: each frame in creation order, the active one last, one
    // cascade step (a title bar and a little) lower and to the right of the
    // one before, each lying above the ones before it, so that every title
    // bar shows its start and the active frame lies on top.
    // Where the next title bar would reach below the viewport (less the
    // scroll bar across), a new round starts at the top, one step further
    // right than the round before. Each frame keeps its size, or the size
    // it had before Tile made it smaller, and is never smaller than the
    // size that shows its whole contents (as far as the viewport's size
    // allows) nor its minimum: a frame larger than the room from its place
    // reaches past the viewport's right or bottom edge, where the area's
    // scroll bars reach it.
    void Cascade();
    // Tile: the viewport split into a grid of as many tiles as there are
    // frames shown (columns the square root rounded up, the last row's tiles
    // sharing its width), each frame in creation order given its tile. A
    // frame whose minimum size is larger than its tile keeps that minimum
    // and takes the tile, nearest its own, from whose top left corner it
    // fits inside the viewport, the frames that fit their tiles taking the
    // others in creation order; so each frame's title bar starts at the top
    // left corner of its own tile and no frame lies past the viewport's
    // edges (one that fits from no free tile moves back into the viewport).
    // The larger frames lie beneath the others, which show whole, in the
    // order that leaves the least shown of them showing the most of its
    // title bar, then of itself.
    void Tile();
    // Puts a frame that has just opened at the area's next cascade position
    // with the size that shows its whole contents, or the viewport's size
    // where they need more (never below its minimum size). It moves back
    // towards the top left corner as far as that size needs. Where that is
    // the place of another frame, it steps on as Cascade would (down and
    // right, else down only, else right only), else takes the first
    // cascade place left, but only to a place from which the whole frame
    // fits; where none is left it stays over the other frame, whole.
    void PlaceNewFrame(QMdiSubWindow& frame);
    // Gives a frame opened again (one frame of its kind, brought forward)
    // the size that shows its whole contents, or the viewport's size where
    // they need more: it stays where it lies, moving back towards the top
    // left corner only as far as that size needs. A maximised or minimised
    // frame is left as it is.
    void FitReopenedFrame(QMdiSubWindow& frame);

private:
    int CascadeStep() const;
    // The place of a cascade round's frame: one step right for each round
    // before and one step right and down for each frame before it in the
    // round.
    QPoint CascadePlace(int round, int index) const;
    // The frames that Tile and Cascade arrange: shown and not minimised, in
    // creation order; a maximised frame is restored first.
    std::vector<QMdiSubWindow*> ArrangedFrames();
    // Scrolls the area back to its top left corner.
    void ScrollToOrigin();
    // The room Tile and Cascade arrange the frames in: the whole viewport,
    // without the scroll bars that frames reaching past it keep up before
    // they are arranged inside it.
    QSize ArrangingRoom() const;
    // The frames in the order to raise them, bottom first: each place from
    // the bottom goes to the frame that shows the most of its title bar,
    // then of itself, inside the room under all the frames still to place
    // and those of above, which lie above all of them.
    std::vector<QMdiSubWindow*> StackForSight(std::vector<QMdiSubWindow*> frames,
                                              const std::vector<QMdiSubWindow*>& above, QSize room) const;
    // For each frame in creation order the index of its tile among the
    // tiles given (one per frame, in creation order) in the room.
    std::vector<std::size_t> AssignTiles(const std::vector<QMdiSubWindow*>& frames, const std::vector<QRect>& tiles,
                                         QSize room) const;
    // True when another frame shown has its top left corner at the place.
    bool IsPlaceTaken(QPoint place, const QMdiSubWindow& frame) const;
    // The frame's size bounded by the room; a frame that does not fit from
    // the position moves back towards the top left corner rather than
    // shrink.
    void FitInside(QMdiSubWindow& frame, QPoint position, QSize size, QSize room);
    // The room a new frame has: the whole viewport, without the scroll bars
    // that the frame itself may have brought up by opening larger than the
    // area, but less those that other frames reaching past it keep up.
    QSize RoomForNewFrame(const QMdiSubWindow& frame) const;
};
