#pragma once

// The station-search map page's module as the program sees it. The module
// (libtarnel_mappage.so, beside the program) holds everything that needs Qt
// WebEngine; the program loads it when the first map view is made, so that
// the web engine costs nothing at start-up. Its one exported function,
// named by kMapPageModuleEntry, returns the module's interface. The module
// needs nothing of the program but this header: what the page shows from
// the program reaches it through the object it publishes.

class QObject;
class QString;
class QWidget;

class CIMapPageModule
{
public:
    // Why the web engine cannot start in this process, or empty when it
    // can (see CMapWebPage::EngineStartProblem).
    virtual QString EngineStartProblem() const = 0;

    // A new widget in parent filled by a web view that shows the map page
    // from the module's resources, on an off-the-record profile of its own
    // whose user agent ends in programAgent (" TARNEL/5.0.0"). The page's web
    // channel publishes external (not owned; it must outlive the widget) as
    // "external", and nothing else. The page starts loading at once. The
    // widget owns its web view, page, channel and profile.
    virtual QWidget* CreateMapView(QObject* external, const QString& programAgent, QWidget* parent) = 0;

protected:
    ~CIMapPageModule() = default;
};

// The module's exported function: extern "C" CIMapPageModule* <name>().
using MapPageModuleEntry = CIMapPageModule* (*)();
inline constexpr const char* kMapPageModuleEntry = "TarnelMapPageModule";
