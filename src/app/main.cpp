// The TARNEL program: the Qt application object and the application object
// of the program, which runs start-up, the event loop and the exit.

#include "pooledui/WorkgroupGroupTree.h"
#include "pooledui/DesignFloodReports.h"
#include "pooledui/DlgQmedUrban.h"
#include "pooledui/PSConstructFFC.h"
#include "pooledui/PooledDialogRunners.h"
#include "pooledui/PSQmedRural.h"
#include "pooledui/PooledResultViews.h"
#include "pooledui/ViewGroupDashboard.h"
#include "pooledui/SitePickerRunner.h"
#include "shell/TarnelQOVApp.h"
#include "siteui/SiteFrames.h"
#include "siteui/HistoricDataViews.h"
#include "siteui/SiteManagerViews.h"
#include "siteui/SiteSettingsEditors.h"
#include "siteui/SiteViews.h"
#ifdef TARNEL_HAVE_MAPPAGE
#include "shell/mappage/MapBrowser.h"
#endif

#include <QApplication>

int main(int argc, char** argv)
{
    // The web engine of the station-search map shares OpenGL contexts
    // between windows, which must be set before the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
#ifdef TARNEL_HAVE_MAPPAGE
    RegisterMapBrowserTemplate();
#endif
    CTarnelQOVApp app;
    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    if (!app.InitInstance(arguments))
        return 1;
    InstallDesignFloodReports(app.GetFrame());
    QApplication::exec();
    return app.ExitInstance();
}
