#pragma once

// The width a top-level window needs for its whole title: the window
// manager draws the title bar, so no layout of the window's own sees it.

class QWidget;

// The title in the bold application font (title bars draw their captions
// bold) and kTitleBarControlsWidth for the bar's icon and buttons; at most
// nine tenths of the width of the window's screen, past which a title bar
// can only cut. 0 for a window without a title.
int TitleBarWidth(const QWidget& window);

// Room of a title bar beside its caption: the window icon and the buttons.
inline constexpr int kTitleBarControlsWidth = 140;

// Makes the window at least TitleBarWidth wide: through its layout when
// that is a column of rows (a layout that fixes the window's size would
// undo a minimum set on the window), else as the window's minimum width.
void FitWidthToTitle(QWidget& window);
