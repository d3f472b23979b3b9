/*
 * Detaches a pooled result view from its document and provides a scoped wait cursor.
 */
#include "pooledui/PooledViewSlots.h"

#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"

#include <QApplication>

void LeavePooledViewSlot(CDocTarnelQOV& document, CIDocView* view, PooledViewSlotGetter get,
                         PooledViewSlotSetter set, bool announce)
{
    // Leave the list first: the closing hint is for the other views.
    document.RemoveView(view);
    // The slot is cleared only while it still points at this view, so a newer view that took the
    // slot keeps it.
    if ((document.*get)() == view)
        (document.*set)(nullptr);
    if (announce)
        document.UpdateAllViewsEx(nullptr, ViewHint::kViewClosing, document.GetActivePoolingGroup());
}

CPooledWaitCursor::CPooledWaitCursor()
{
    // Each object pushes one override cursor and its destructor pops one, so nested cursors unwind
    // in order.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CPooledWaitCursor::~CPooledWaitCursor()
{
    QApplication::restoreOverrideCursor();
}
