#pragma once

// The station-search map view: a web view filling the view, showing the map
// page from the program's resources. The page reaches the program only
// through the script handler, published on the page's web channel as
// "external". Nothing in the program opens this view; its template row
// can create it.

#include "controls/TarnelView.h"

#include <memory>

class CMapScriptHandler;
class CMapWebPage;
class QLabel;
class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

class CMapBrowser : public CTarnelView
{
    Q_OBJECT

public:
    explicit CMapBrowser(QWidget* parent = nullptr);
    ~CMapBrowser() override;

    // The base's update, then: the view becomes the document's map browser,
    // the script handler is made and published as "external", and the page
    // is loaded on an off-the-record profile of the view's own.
    void OnInitialUpdate() override;

    // Null when the web engine cannot start in this process; the view then
    // shows why instead (GetProblemLabel).
    QWebEngineView* GetWebView() const { return m_webView; }
    QLabel* GetProblemLabel() const { return m_problem; }
    // Null before the initial update (the page also when the engine cannot
    // start).
    CMapScriptHandler* GetScriptHandler() const { return m_handler.get(); }
    QWebChannel* GetChannel() const { return m_channel.get(); }
    CMapWebPage* GetPage() const { return m_page.get(); }

private:
    QWebEngineView* m_webView = nullptr;
    QLabel* m_problem = nullptr;
    // Released page first, then the profile it runs on.
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<CMapScriptHandler> m_handler;
    std::unique_ptr<QWebChannel> m_channel;
    std::unique_ptr<CMapWebPage> m_page;
};

// Attaches the map view's factory (a plain child frame with the view) to its
// template row.
void RegisterMapBrowserTemplate();
