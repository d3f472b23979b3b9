// The main of the map page's tests: the web engine asks for shared OpenGL
// contexts before the application object exists. Offscreen unless the
// environment names a platform. The map views take the module's code linked
// into the tests, unless a test loads the built module.

#include "shell/MapPageModuleLoader.h"
#include "shell/mappage/MapPageModule.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    SetMapPageModuleSource([](QString&) -> CIMapPageModule* { return &GetMapPageModuleInstance(); });
    return RUN_ALL_TESTS();
}
