// The TARNEL program: the Qt application object and the application object
// of the program, which runs start-up, the event loop and the exit.

#include "pooledui/WorkgroupGroupTree.h"
#include "pooledui/DlgQmedUrban.h"
#include "pooledui/PSConstructFFC.h"
#include "pooledui/PooledDialogRunners.h"
#include "pooledui/PSQmedRural.h"
#include "pooledui/PooledResultViews.h"
#include "pooledui/ViewGroupDashboard.h"
#include "pooledui/SitePickerRunner.h"
#include "controls/DlgPrintAllPages.h"
#include "controls/FrmTarnelBase.h"
#include "shell/DocTemplates.h"
#include "shell/TarnelQOVApp.h"
#include "siteui/SiteFrames.h"
#include "siteui/HistoricDataViews.h"
#include "siteui/SiteManagerViews.h"
#include "siteui/SiteSettingsEditors.h"
#include "siteui/SiteViews.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TARNEL 5"));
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
    RegisterDocTemplateFactory("CDlgPrintAllPages", "CFrmNonResizing",
                               MakeFrameFactory<CFrmNonResizing, CDlgPrintAllPages>());
    CTarnelQOVApp app;
    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    if (!app.InitInstance(arguments))
        return 1;
    QApplication::exec();
    return app.ExitInstance();
}
