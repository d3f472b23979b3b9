/*
 * Attaches frame factories to three document template rows, each named by a view class and a frame
 * class. The historical data view gets its own frame kind, so it can be found by that kind; both
 * site graph tab views use the base frame.
 */
#include "siteui/HistoricDataViews.h"

#include "controls/FrmTarnelBase.h"
#include "shell/DocTemplates.h"
#include "siteui/FrmStationHistoricData.h"
#include "siteui/ViewStationHistoricData.h"
#include "siteui/ViewTabSiteGraphs.h"

void RegisterHistoricDataViews()
{
    RegisterDocTemplateFactory("CViewStationHistoricData", "CFrmStationHistoricData",
                               MakeFrameFactory<CFrmStationHistoricData, CViewStationHistoricData>());
    RegisterDocTemplateFactory("CViewTabSiteGraphs", "CFrmTarnelBase",
                               MakeFrameFactory<CFrmTarnelBase, CViewTabSiteGraphs>());
    RegisterDocTemplateFactory("CViewTabSiteGraphsHistoric", "CFrmTarnelBase",
                               MakeFrameFactory<CFrmTarnelBase, CViewTabSiteGraphsHistoric>());
}
