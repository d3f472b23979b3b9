/*
 * Implements the module's interface by forwarding to CMapWebPage and CMapPageView, and exports an
 * unmangled C function that returns one shared instance.
 */
#include "shell/mappage/MapPageModule.h"

#include "shell/mappage/MapPageView.h"
#include "shell/mappage/MapWebPage.h"

QString CMapPageModule::EngineStartProblem() const
{
    return CMapWebPage::EngineStartProblem();
}

QWidget* CMapPageModule::CreateMapView(QObject* external, const QString& programAgent, QWidget* parent)
{
    return new CMapPageView(external, programAgent, parent);
}

CIMapPageModule& GetMapPageModuleInstance()
{
    // Built on the first call; every later call returns this same object.
    static CMapPageModule module;
    return module;
}

extern "C" __attribute__((visibility("default"))) CIMapPageModule* TarnelMapPageModule()
{
    return &GetMapPageModuleInstance();
}
