#pragma once

// The main window's MDI area: an empty area is light grey (220, 220, 220).
// Child frames are arranged inside it only: the area scrolls when frames do
// not fit, so arranging never grows the main window, and no frame is made
// smaller than its minimum size.

#include <QMdiArea>

class QMdiSubWindow;

class CMDIClientWnd : public QMdiArea
{
    Q_OBJECT

public:
    static constexpr int kGrey = 220;

    explicit CMDIClientWnd(QWidget* parent = nullptr);

    // Cascade: each frame in creation order one title bar lower and to the
    // right of the one before, keeping its size where the viewport allows,
    // never below its minimum.
    void Cascade();
    // Puts a frame that has just opened at the area's next cascade position
    // and fits it inside the viewport (never below its minimum size).
    void PlaceNewFrame(QMdiSubWindow& frame);

private:
    int CascadeStep() const;
    // The frame's size fitted to the room left from the position.
    void FitInside(QMdiSubWindow& frame, QPoint position);
};
