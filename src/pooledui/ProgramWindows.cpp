/*
 * Registers every window, dialog and settings editor of the program with its factory or runner in
 * one pass; no window is created here. It also installs the site picker runner that shows the Get
 * Site dialog for a pooling group.
 */
#include "pooledui/ProgramWindows.h"

#include "controls/DlgPrintAllPages.h"
#include "controls/FrmTarnelBase.h"
#include "pooledui/DlgQmedUrban.h"
#include "pooledui/FVChartGroupGrowth.h"
#include "pooledui/PSConstructFFC.h"
#include "pooledui/PSQmedRural.h"
#include "pooledui/PooledDialogRunners.h"
#include "pooledui/PooledResultViews.h"
#include "pooledui/SitePickerRunner.h"
#include "pooledui/ViewTabGroupGraphs.h"
#include "pooledui/ViewGroupDashboard.h"
#include "pooledui/WorkgroupGroupTree.h"
#include "siteui/HistoricDataViews.h"
#include "siteui/SiteFrames.h"
#include "siteui/SiteManagerViews.h"
#include "siteui/SiteSettingsEditors.h"
#include "shell/DocTemplates.h"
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
    // RunGetSiteDialog sets accepted through its second argument and returns the chosen station.
    // OK pressed without a choice therefore gives accepted true with a null station.
    SetSitePickerRunner([](CPoolingGroup& group) {
        CSitePickerResult result;
        result.station = RunGetSiteDialog(group, result.accepted);
        return result;
    });
    RegisterSiteViews();
    RegisterSiteFrames();
    RegisterHistoricDataViews();
    RegisterPooledResultViews();
    RegisterPooledChartViews();
    RegisterGroupGraphViews();
    RegisterGroupDashboard();
    // The print-all-pages dialog is registered under its class name together with a non-resizing
    // frame class.
    RegisterDocTemplateFactory("CDlgPrintAllPages", "CFrmNonResizing",
                               MakeFrameFactory<CFrmNonResizing, CDlgPrintAllPages>());
}
