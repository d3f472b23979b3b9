/*
 * Registers four document templates, each pairing a pooled result view class with a non-resizing
 * frame through a frame factory. Each template is keyed by the view's class name, and the frame's
 * class name is given alongside.
 */
#include "pooledui/PooledResultViews.h"

#include "controls/FrmTarnelBase.h"
#include "pooledui/FVGroupExploritory.h"
#include "pooledui/FVGroupFittings.h"
#include "shell/DocTemplates.h"

void RegisterPooledResultViews()
{
    RegisterDocTemplateFactory("CFVGroupGoodness", "CFrmNonResizing",
                               MakeFrameFactory<CFrmNonResizing, CFVGroupGoodness>());
    RegisterDocTemplateFactory("CFVGroupHeterogeneity", "CFrmNonResizing",
                               MakeFrameFactory<CFrmNonResizing, CFVGroupHeterogeneity>());
    RegisterDocTemplateFactory("CFVGroupFittings", "CFrmNonResizing",
                               MakeFrameFactory<CFrmNonResizing, CFVGroupFittings>());
    RegisterDocTemplateFactory("CFVGroupFFCFittings", "CFrmNonResizing",
                               MakeFrameFactory<CFrmNonResizing, CFVGroupFFCFittings>());
}
