#include "controls/WindowTitleWidth.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

int TitleBarWidth(const QWidget& window)
{
    const QString title = window.windowTitle();
    if (title.isEmpty())
        return 0;
    QFont titleFont = window.font();
    titleFont.setBold(true);
    int width = QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarControlsWidth;
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    return width;
}

void FitWidthToTitle(QWidget& window)
{
    const int width = TitleBarWidth(window);
    if (width <= window.minimumWidth())
        return;
    QLayout* layout = window.layout();
    // A column of rows takes the width as a strut, whatever its size
    // constraint: the layout then asks it of the window itself.
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box != nullptr &&
        (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop))
    {
        const QMargins margins = box->contentsMargins();
        box->addStrut(width - margins.left() - margins.right());
        box->activate();
        return;
    }
    // Any other layout keeps a minimum set on the window only under the
    // default constraint (a fixed or minimum constraint sets its own).
    if (layout != nullptr && layout->sizeConstraint() != QLayout::SetDefaultConstraint &&
        layout->sizeConstraint() != QLayout::SetNoConstraint)
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    window.setMinimumWidth(width);
}
