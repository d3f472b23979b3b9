/*
 * Ties each single-site result view class name to a factory that builds the view inside a
 * CFrmTarnelBase frame, so the document template table can create it by that name. The four
 * registrations do not depend on one another, but all of them must have run before any of these
 * views is opened by name.
 */
#include "siteui/SiteViews.h"

#include "controls/FrmTarnelBase.h"
#include "shell/DocTemplates.h"
#include "siteui/FVChartSiteFrequency.h"
#include "siteui/FVStatFittings.h"
#include "siteui/FVStatSingleFitting.h"

void RegisterSiteViews()
{
    RegisterDocTemplateFactory("CFVStatFittings", "CFrmTarnelBase",
                               MakeFrameFactory<CFrmTarnelBase, CFVStatFittings>());
    RegisterDocTemplateFactory("CFVStatSingleFitting", "CFrmTarnelBase",
                               MakeFrameFactory<CFrmTarnelBase, CFVStatSingleFitting>());
    RegisterDocTemplateFactory("CFVChartSiteFrequency", "CFrmTarnelBase",
                               MakeFrameFactory<CFrmTarnelBase, CFVChartSiteFrequency>());
    // The historic frequency chart is its own view class, yet it uses the same frame type as the
    // other three.
    RegisterDocTemplateFactory("CFVChartSiteFrequencyHistoric", "CFrmTarnelBase",
                               MakeFrameFactory<CFrmTarnelBase, CFVChartSiteFrequencyHistoric>());
}
