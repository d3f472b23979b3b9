/*
 * Builds the pooled growth-curve and flood-frequency-curve views, which differ only in the flag
 * given to the shared base (false and true), and registers both in resizable frames.
 */
#include "pooledui/FVChartGroupGrowth.h"

#include "controls/FrmTarnelBase.h"
#include "shell/DocTemplates.h"

CFVChartGroupGrowth::CFVChartGroupGrowth(QWidget* parent) : CFVChartGroupGrowthBase(kTemplate, false, parent)
{
}

CFVChartGroupFFC::CFVChartGroupFFC(QWidget* parent) : CFVChartGroupGrowthBase(kTemplate, true, parent)
{
}

void RegisterPooledChartViews()
{
    RegisterDocTemplateFactory("CFVChartGroupFFC", "CFrmTarnelBase",
                               MakeFrameFactory<CFrmTarnelBase, CFVChartGroupFFC>());
    RegisterDocTemplateFactory("CFVChartGroupGrowth", "CFrmTarnelBase",
                               MakeFrameFactory<CFrmTarnelBase, CFVChartGroupGrowth>());
}
