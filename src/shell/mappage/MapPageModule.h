#pragma once

// The module's side of CIMapPageModule: the map page's widget and the web
// engine's start check, and the exported function that hands them to the
// program.

#include "shell/mappage/IMapPageModule.h"

class CMapPageModule final : public CIMapPageModule
{
public:
    QString EngineStartProblem() const override;
    // A CMapPageView.
    QWidget* CreateMapView(QObject* external, const QString& programAgent, QWidget* parent) override;
};

// The module's one instance, as the exported function returns it.
CIMapPageModule& GetMapPageModuleInstance();

extern "C" CIMapPageModule* TarnelMapPageModule();
