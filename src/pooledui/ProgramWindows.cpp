#include "pooledui/ProgramWindows.h"

#include "pooledui/DlgQmedUrban.h"
#include "pooledui/PSConstructFFC.h"
#include "pooledui/PSQmedRural.h"
#include "pooledui/PooledDialogRunners.h"
#include "pooledui/PooledResultViews.h"
#include "pooledui/SitePickerRunner.h"
#include "pooledui/ViewGroupDashboard.h"
#include "pooledui/WorkgroupGroupTree.h"
#include "siteui/HistoricDataViews.h"
#include "siteui/SiteFrames.h"
#include "siteui/SiteManagerViews.h"
#include "siteui/SiteSettingsEditors.h"
#include "siteui/SiteViews.h"

void RegisterProgramWindows()
{
    RegisterSiteSettingsEditors();
    InstallWorkgroupGroupTree();
    RegisterPooledDialogs();
    RegisterQmedEstimationSheet();
    RegisterQmedUrbanDialogs();
    RegisterDeriveFfcWizard();
    RegisterSiteManagerTemplates();
    SetSitePickerRunner([](CPoolingGroup& group) {
        CSitePickerResult result;
        result.station = RunGetSiteDialog(group, result.accepted);
        return result;
    });
    RegisterSiteViews();
    RegisterSiteFrames();
    RegisterHistoricDataViews();
    RegisterPooledResultViews();
    RegisterGroupDashboard();
}
