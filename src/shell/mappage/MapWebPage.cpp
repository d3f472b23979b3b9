#include "shell/mappage/MapWebPage.h"

#include "project/ProgramVersion.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <fmt/format.h>

QUrl CMapWebPage::PageUrl()
{
    return QUrl(QStringLiteral("qrc:/map/SEARCH_STATION.HTML"));
}

void CMapWebPage::ConfigureProfile(QWebEngineProfile& profile)
{
    // The tile service asks every program to identify itself.
    const CFileVersionNumbers version = GetFileVersionNumbers();
    const std::string program = fmt::format(" TARNEL/{}.{}.{}", version.major, version.minor, version.third);
    profile.setHttpUserAgent(profile.httpUserAgent() + QString::fromStdString(program));
    profile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile.setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QObject::connect(&profile, &QWebEngineProfile::downloadRequested, &profile,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
    QWebEngineSettings* settings = profile.settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
}

CMapWebPage::CMapWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
{
    QWebEngineSettings* own = settings();
    own->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    own->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    own->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
}

bool CMapWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    return isMainFrame && url.adjusted(QUrl::RemoveFragment) == PageUrl();
}
