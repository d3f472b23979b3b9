// The TARNEL program: the Qt application object (with the net that catches
// whatever an event handler throws) and the application object of the
// program, which runs start-up, the event loop and the exit.

#include "controls/GlobalPoolThreads.h"
#include "controls/TarnelApplication.h"
#include "pooledui/DesignFloodReports.h"
#include "pooledui/ProgramWindows.h"
#include "files/AtomicFile.h"
#include "shell/TarnelQOVApp.h"
#ifdef TARNEL_HAVE_MAPPAGE
#include "shell/MapBrowser.h"
#endif

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>


namespace
{

constexpr char kNoThreadsMessage[] =
    "TARNEL cannot start: the system started none of the threads it draws its windows with. Close some programs "
    "and start TARNEL again.\n";

}  // namespace

int main(int argc, char** argv)
{
    // No Qt::AA_ShareOpenGLContexts: it would make an OpenGL context, and
    // load a GPU or software OpenGL driver, at every start. The web engine of
    // the station-search map gets its shared context when the map's module is
    // loaded (LoadMapPageModule).
    IgnoreFileSizeLimitSignal();
    CTarnelApplication application(argc, argv);
    if (!application.HasDrawingThreads())
    {
        // Every paint would wait for the pool for good, a message box's too.
        // A thread the pool asked for and the system refused would make the
        // application object's end wait for the pool for good as well.
        std::fputs(kNoThreadsMessage, stderr);
        return CGlobalPoolThreads::EndProcess(1);
    }
    QApplication::setApplicationName(QStringLiteral("TARNEL 5"));
    RegisterProgramWindows();
#ifdef TARNEL_HAVE_MAPPAGE
    // The map page's module is built only where Qt WebEngine is; the program
    // loads it when the map's first window is made.
    RegisterMapBrowserTemplate();
#endif
    CTarnelQOVApp app;
    // The arguments' own bytes (the application object took out its own
    // options): a file name need not be valid UTF-8.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    // The reports reach the main window as soon as it exists: a project
    // opened for the package mode may be saved while start-up still runs.
    app.SetFrameSetup([](CFrmTarnelQOV& frame) { InstallDesignFloodReports(&frame); });
    if (!app.InitInstance(arguments))
        return CGlobalPoolThreads::EndProcess(1);
    QApplication::exec();
    return CGlobalPoolThreads::EndProcess(app.ExitInstance());
}
