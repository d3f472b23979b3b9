#pragma once

// The map page's widget in the module: a web view filling the widget, with
// the map page on an off-the-record profile of its own and a web channel
// that publishes the program's object as "external".

#include <QWidget>

#include <memory>

class CMapWebPage;
class QObject;
class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

class CMapPageView : public QWidget
{
    Q_OBJECT

public:
    // Makes the web view, the profile (with programAgent at the end of its
    // user agent), the channel and the page, and loads the page.
    CMapPageView(QObject* external, const QString& programAgent, QWidget* parent = nullptr);
    // The web view first, then the page, the channel and the profile.
    ~CMapPageView() override;

    QWebEngineView* GetWebView() const { return m_webView; }
    CMapWebPage* GetPage() const { return m_page.get(); }
    QWebChannel* GetChannel() const { return m_channel.get(); }

private:
    QWebEngineView* m_webView = nullptr;
    // Released page first, then the profile it runs on.
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebChannel> m_channel;
    std::unique_ptr<CMapWebPage> m_page;
};
