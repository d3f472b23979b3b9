/*
 * Registers the factories for the station details and site summary windows with the document
 * template table.
 */
#include "siteui/SiteFrames.h"

#include "shell/DocTemplates.h"
#include "siteui/FrmSiteSummary.h"
#include "siteui/FrmStationDetails.h"
#include "siteui/ViewTabSiteSummary.h"

void RegisterSiteFrames()
{
    RegisterDocTemplateFactory("CViewStationDetails", "CFrmStationDetails", [](CDocTarnelQOV&) -> QWidget* {
        auto* frame = new CFrmStationDetails;
        // A details frame whose client fails to build is deleted, and the factory answers null.
        if (frame->OnCreateClient())
            return frame;
        delete frame;
        return nullptr;
    });
    RegisterDocTemplateFactory("CViewTabSiteSummary", "CFrmSiteSummary", [](CDocTarnelQOV&) -> QWidget* {
        auto* frame = new CFrmSiteSummary;
        frame->Create({new CViewTabSiteSummary});
        frame->FitToView();
        return frame;
    });
}
