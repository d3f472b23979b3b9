#pragma once

// The layout check of one window as it is shown: its frame inside the room it
// has (the screen's available area for a top-level window, the MDI area's
// viewport for a child frame), no visible control partly outside its parent,
// no text wider than the room its control gives it, and every grid that says
// how many rows it exists to show (its sheet's visible rows) showing at least
// that many, or all it has when it has fewer. A label, value or grid that a
// scroll area holds out of sight is a fault when the window had room to open
// large enough to show it (its frame grown by what the contents lack fits the
// room in that direction); a scroll area's contents that a window of the
// whole room could not show either (the form asks for a window past the
// screen's edge) are a fault of their own; and a child frame's title shows whole, as does a
// top-level window's in the window manager's title bar (the window at least
// as wide as its title in the bold title font and kTitleBarControlsRoom).

#include <QRect>
#include <QString>

#include <utility>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace layout_check
{

struct CLayoutFault
{
    QString window;   // the window's name in the check
    QString kind;     // "frame", "clipped", "text", "rows", "scrolled out", "form past the room", "title",
                      // "out of sight", "title bar", "title covered", "same place", "smaller than its form"
    QString widget;   // class and object name of the control
    QString text;     // the text concerned, or the rectangles
    int needed = 0;   // width (or rows) needed
    int given = 0;    // width (or rows) given
};

// One line per fault: window, kind, widget, text, needed and given.
QString Describe(const CLayoutFault& fault);

// The faults of the window's controls and of its frame against the room.
// For a top-level window the frame geometry is checked against room; for an
// MDI child frame its geometry (in the MDI area's viewport) is.
std::vector<CLayoutFault> CheckWindow(QWidget& window, const QString& name, const QRect& room);

// The faults of child frames that Tile has arranged, each named: a frame
// past the edges of the area's viewport ("frame"), and a frame with less of
// its contents in sight than a quarter of its even share of the viewport
// (the viewport's area over the number of frames), or of its contents when
// they are smaller ("out of sight"): in sight is the part inside the
// viewport that no frame stacked above it covers, so a frame placed below
// the viewport's bottom edge with its title bar alone showing is a fault.
std::vector<CLayoutFault> CheckTiledFrames(const QMdiArea& area,
                                           const std::vector<std::pair<QString, QMdiSubWindow*>>& frames);

// The room a window manager's title bar takes beside its caption: the icon
// and the buttons.
constexpr int kTitleBarControlsRoom = 140;

// The part of a title bar, from its left end, that is to show when the bar
// is in sight: the icon and the start of the caption.
constexpr int kTitleStartShown = 120;

// The faults of child frames' title bars after Tile or Cascade, each frame
// named: a title bar (the strip across the frame's top, as high as the
// style's title bar) whose start (its first kTitleStartShown pixels, or the
// whole of a narrower one) is not wholly inside the area's viewport ("title
// bar"), a title bar whose start a frame stacked above covers in part
// ("title covered"),
// and a frame whose top left corner is that of a frame named before it
// ("same place"). A frame with none of these has its title bar in sight.
std::vector<CLayoutFault> CheckTitleBars(const QMdiArea& area,
                                         const std::vector<std::pair<QString, QMdiSubWindow*>>& frames);

// The faults of child frames made smaller than their forms, each frame
// named: a form (the contents of a scroll area the frame shows) that
// scrolls across (down) in a frame narrower (lower) than the area's
// viewport without scroll bars, less a scroll bar's breadth ("smaller than
// its form"). A frame as large as the area has all it can give.
std::vector<CLayoutFault> CheckWholeForms(const QMdiArea& area,
                                          const std::vector<std::pair<QString, QMdiSubWindow*>>& frames);

}  // namespace layout_check
