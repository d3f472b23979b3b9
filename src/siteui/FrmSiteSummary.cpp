/*
 * Sizes the site summary frame to its view and keeps it in the normal state; changeEvent lets the
 * base frame handle each change first.
 */
#include "siteui/FrmSiteSummary.h"

#include "controls/TarnelView.h"

#include <QEvent>
#include <QMdiArea>

CFrmSiteSummary::CFrmSiteSummary(QWidget* parent) : CFrmTarnelBase(parent)
{
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void CFrmSiteSummary::FitToView()
{
    if (GetViews().empty() || !widget())
        return;
    const QSize client = GetViews().front()->sizeHint();
    // Whatever the frame adds around its client widget.
    const QSize margins = size() - widget()->size();
    setFixedSize(client + margins);
    if (QMdiArea* area = mdiArea())
    {
        const QSize space = area->viewport()->size();
        // Centred in the viewport, clamped to 0: a 500-wide frame in a 400-wide viewport goes to x
        // 0.
        move(std::max(0, (space.width() - width()) / 2), std::max(0, (space.height() - height()) / 2));
    }
}

void CFrmSiteSummary::changeEvent(QEvent* event)
{
    CFrmTarnelBase::changeEvent(event);
    // No frame button or menu may minimise or maximise the window.
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}
