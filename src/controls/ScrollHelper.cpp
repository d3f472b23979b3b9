/*
 * Keeps a window's scroll bars in step with a content size. SetDisplaySize and OnSize recompute
 * each bar's range, page and position through UpdateScrollInfo, then scroll the window by how far
 * the bar moved. The scroll and wheel handlers keep the position within 0..display − page and
 * scroll the window by the opposite amount. m_scrollPos and m_pageSize hold the helper's own
 * record of each bar.
 */
#include "controls/ScrollHelper.h"

#include <algorithm>
#include <cstdlib>

void CScrollHelper::SetDisplaySize(int width, int height)
{
    m_displaySize = {width, height};
    // Without a window only the size is stored; it takes effect on the next UpdateScrollInfo.
    if (m_window)
        UpdateScrollInfo();
}

void CScrollHelper::OnSize(int, int)
{
    UpdateScrollInfo();
}

CScrollHelper::Size CScrollHelper::GetClientRectSB() const
{
    if (!m_window)
        return {};
    return {m_window->GetClientWidthSB(), m_window->GetClientHeightSB()};
}

void CScrollHelper::UpdateScrollInfo()
{
    if (!m_window)
        return;
    const Size window = GetClientRectSB();
    int dx = 0;
    int dy = 0;
    UpdateScrollBar(CIScrollWindow::kHorizontal, window.cx, m_displaySize.cx, m_pageSize.cx, m_scrollPos.cx, dx);
    UpdateScrollBar(CIScrollWindow::kVertical, window.cy, m_displaySize.cy, m_pageSize.cy, m_scrollPos.cy, dy);
    // The window is scrolled only when a bar's position actually changed.
    if (dx != 0 || dy != 0)
        m_window->ScrollWindow(dx, dy);
}

void CScrollHelper::UpdateScrollBar(CIScrollWindow::Bar bar, int windowSize, int displaySize, int& pageSize,
                                    int& position, int& delta)
{
    int maximum = 0;
    if (windowSize < displaySize)
    {
        // The range is 0..displaySize − 1, with the window size as the page.
        maximum = displaySize - 1;
        // Keep the same part of the content in view: scale by the page's new
        // size, in floating point and truncated only at the end.
        if (pageSize > 0 && position > 0)
            position = static_cast<int>(static_cast<double>(position) * windowSize / pageSize);
        pageSize = windowSize;
        // The position is capped, e.g. display 1000 and window 600 give at most 399.
        position = std::min(position, displaySize - windowSize - 1);
        // The old bar position minus the new one is the amount the window is scrolled.
        delta = m_window->GetScrollPos(bar) - position;
    }
    else
    {
        // The content fits, so the bar gets a range of 0. delta is the whole old position, which
        // undoes the earlier scroll.
        pageSize = 0;
        position = 0;
        delta = m_window->GetScrollPos(bar);
    }
    m_window->SetScrollInfo(bar, maximum, pageSize, position);
}

void CScrollHelper::OnHScroll(int code)
{
    Scroll(CIScrollWindow::kHorizontal, code);
}

void CScrollHelper::OnVScroll(int code)
{
    Scroll(CIScrollWindow::kVertical, code);
}

void CScrollHelper::Scroll(CIScrollWindow::Bar bar, int code)
{
    if (!m_window)
        return;
    const bool vertical = bar == CIScrollWindow::kVertical;
    int& position = vertical ? m_scrollPos.cy : m_scrollPos.cx;
    const int page = vertical ? m_pageSize.cy : m_pageSize.cx;
    const int display = vertical ? m_displaySize.cy : m_displaySize.cx;
    int step = 0;
    switch (code)
    {
    case kLineUp: step = -kLineStep; break;
    case kLineDown: step = kLineStep; break;
    case kPageUp: step = -page; break;
    case kPageDown: step = page; break;
    case kThumbPosition:
    // Thumb codes move to the tracked position, taken as a step from the current one.
    case kThumbTrack: step = m_window->GetTrackPos(bar) - position; break;
    // Any other code leaves the position and the window as they are.
    default: return;
    }
    const int sum = position + step;
    // The step is clamped so the position stays within 0..display − page. For example, display
    // 1000, page 600, position 350 and a page down of 600 give a sum of 950, over 400, so the step
    // becomes 50.
    if (sum < 0)
        step = -position;
    if (sum > display - page)
        step = (display - page) - position;
    if (step == 0)
        return;
    position += step;
    m_window->SetScrollPos(bar, position);
    // The content moves opposite to the position: a step down of n scrolls the window by −n.
    if (vertical)
        m_window->ScrollWindow(0, -step);
    else
        m_window->ScrollWindow(-step, 0);
}

bool CScrollHelper::OnMouseWheel(int wheelDelta)
{
    // A vertical maximum of 0 means the content fits. Returning false leaves the wheel event to
    // the caller.
    if (!m_window || m_window->GetScrollMaximum(CIScrollWindow::kVertical) == 0)
        return false;
    const int notches = std::abs(wheelDelta) / kWheelDelta;
    const int lines = m_window->GetWheelScrollLines();
    // A line count of -1 scrolls one page per event, whatever the number of notches.
    if (lines == -1)
    {
        OnVScroll(wheelDelta > 0 ? kPageUp : kPageDown);
        return true;
    }
    // Integer thirds of notches × lines, at least 1. For example, 1 notch at 3 lines gives 1 line
    // step, and 2 notches give 2; a partial notch still scrolls one line.
    const int count = std::max(1, notches * lines / 3);
    for (int i = 0; i < count; ++i)
        OnVScroll(wheelDelta > 0 ? kLineUp : kLineDown);
    return true;
}
