// The TARNEL program: the Qt application object and the application object
// of the program, which runs start-up, the event loop and the exit.

#include "pooledui/ProgramWindows.h"
#include "shell/TarnelQOVApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TARNEL 5"));
    RegisterProgramWindows();
    CTarnelQOVApp app;
    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    if (!app.InitInstance(arguments))
        return 1;
    QApplication::exec();
    return app.ExitInstance();
}
