#pragma once

// Scrolls a window's content that is larger than the window: keeps the
// content size (display size), the visible part (page size; 0 on an axis
// that needs no scrolling) and the scroll position per axis, sets the
// window's scroll bars and moves its content. The window is reached through
// CIScrollWindow, so the arithmetic runs without widgets.

class CIScrollWindow
{
public:
    enum Bar
    {
        kHorizontal = 0,
        kVertical = 1
    };

    virtual ~CIScrollWindow() = default;
    // The client size as if no scroll bar were shown.
    virtual int GetClientWidthSB() const = 0;
    virtual int GetClientHeightSB() const = 0;
    virtual int GetScrollPos(Bar bar) const = 0;
    // The position the user is dragging the thumb to.
    virtual int GetTrackPos(Bar bar) const = 0;
    // Range 0..maximum with the page size and position; a bar whose page is 0
    // or larger than the range is hidden.
    virtual void SetScrollInfo(Bar bar, int maximum, int page, int position) = 0;
    virtual int GetScrollMaximum(Bar bar) const = 0;
    virtual void SetScrollPos(Bar bar, int position) = 0;
    // Moves the content by (dx, dy).
    virtual void ScrollWindow(int dx, int dy) = 0;
    // The system's wheel setting: lines per notch, -1 for a page per notch.
    virtual int GetWheelScrollLines() const = 0;
};

class CScrollHelper
{
public:
    enum Code
    {
        kLineUp = 0,  // also left
        kLineDown = 1,
        kPageUp = 2,
        kPageDown = 3,
        kThumbPosition = 4,
        kThumbTrack = 5,
        kEndScroll = 8
    };
    static constexpr int kLineStep = 60;
    static constexpr int kWheelDelta = 120;

    struct Size
    {
        int cx = 0;
        int cy = 0;
        bool operator==(const Size&) const = default;
    };

    void Attach(CIScrollWindow* window) { m_window = window; }
    void SetDisplaySize(int width, int height);
    void OnHScroll(int code);
    void OnVScroll(int code);
    bool OnMouseWheel(int wheelDelta);
    void OnSize(int width, int height);

    const Size& GetPageSize() const { return m_pageSize; }
    const Size& GetDisplaySize() const { return m_displaySize; }
    const Size& GetScrollPos() const { return m_scrollPos; }

    // Sets both bars from the window's size and scrolls the content by the
    // position changes.
    void UpdateScrollInfo();
    Size GetClientRectSB() const;

private:
    // One axis: page size, position and the change of the content's offset.
    void UpdateScrollBar(CIScrollWindow::Bar bar, int windowSize, int displaySize, int& pageSize, int& position,
                         int& delta);
    void Scroll(CIScrollWindow::Bar bar, int code);

    CIScrollWindow* m_window = nullptr;
    Size m_pageSize;
    Size m_displaySize;
    Size m_scrollPos;
};
