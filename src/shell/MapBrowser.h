#pragma once

// The station-search map view: the map page's widget from its module
// (CIMapPageModule, loaded when the first view is made) filling the view.
// The page reaches the program only through the script handler, published
// on the page's web channel as "external". Nothing in the program opens
// this view; its template row can create it. Where the module is missing or
// the web engine cannot start, the view says why instead.

#include "controls/TarnelView.h"

#include <memory>

class CIMapPageModule;
class CMapScriptHandler;
class QLabel;

class CMapBrowser : public CTarnelView
{
    Q_OBJECT

public:
    // Takes the module (GetMapPageModule); the problem label when there is
    // none or its engine cannot start.
    explicit CMapBrowser(QWidget* parent = nullptr);
    ~CMapBrowser() override;

    // The base's update, then: the view becomes the document's map browser,
    // the script handler is made, and the module's map widget with the
    // handler published as "external" fills the view.
    void OnInitialUpdate() override;

    // The module's map widget; null before the initial update and where the
    // view shows a problem instead (GetProblemLabel).
    QWidget* GetMapView() const { return m_mapView; }
    QLabel* GetProblemLabel() const { return m_problem; }
    // Null before the initial update.
    CMapScriptHandler* GetScriptHandler() const { return m_handler.get(); }

    // What the program adds to the web engine's user agent: " TARNEL/" and
    // its version (the tile service asks every program to name itself).
    static QString ProgramAgent();

private:
    CIMapPageModule* m_module = nullptr;
    QWidget* m_mapView = nullptr;
    QLabel* m_problem = nullptr;
    std::unique_ptr<CMapScriptHandler> m_handler;
};

// Attaches the map view's factory (a plain child frame with the view) to its
// template row.
void RegisterMapBrowserTemplate();
