#pragma once

// How the pooled result views leave the document: out of the view list,
// out of their registered slot (when they still hold it), and, for the views
// that say so, the closing hint 0x100000 with the active pooling group to
// the others. Also the wait cursor the views show while they compute.

class CDocTarnelQOV;
class CIDocView;

using PooledViewSlotGetter = CIDocView* (CDocTarnelQOV::*)() const;
using PooledViewSlotSetter = void (CDocTarnelQOV::*)(CIDocView*);

void LeavePooledViewSlot(CDocTarnelQOV& document, CIDocView* view, PooledViewSlotGetter get,
                         PooledViewSlotSetter set, bool announce);

// The wait cursor for the object's life.
class CPooledWaitCursor
{
public:
    CPooledWaitCursor();
    ~CPooledWaitCursor();
    CPooledWaitCursor(const CPooledWaitCursor&) = delete;
    CPooledWaitCursor& operator=(const CPooledWaitCursor&) = delete;
};
