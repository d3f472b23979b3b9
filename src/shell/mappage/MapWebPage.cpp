/*
 * Sets up the map's page and profile, and decides whether the web engine may start at all.
 * ConfigureProfile and the page's constructor are meant to be used together: the profile is
 * configured before the page is made on it.
 */
#include "shell/mappage/MapWebPage.h"

#include <QCoreApplication>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <unistd.h>

QUrl CMapWebPage::PageUrl()
{
    return QUrl(QStringLiteral("qrc:/map/SEARCH_STATION.HTML"));
}

void CMapWebPage::ConfigureProfile(QWebEngineProfile& profile, const QString& programAgent)
{
    // The tile service asks every program to identify itself.
    profile.setHttpUserAgent(profile.httpUserAgent() + programAgent);
    // Cache and cookies stay in memory only.
    profile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile.setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // Every download the page starts is cancelled as soon as it is requested.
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

QString CMapWebPage::EngineStartProblem()
{
    // Reads the real process state and hands it to the testable overload.
    return EngineStartProblem(geteuid() == 0, qgetenv("QTWEBENGINE_DISABLE_SANDBOX"),
                              qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QCoreApplication::arguments());
}

QString CMapWebPage::EngineStartProblem(bool runningAsRoot, const QByteArray& disableSandbox,
                                        const QByteArray& engineFlags, const QStringList& arguments)
{
    // Not root, or the sandbox turned off by the variable set to exactly "1": no problem.
    if (!runningAsRoot || disableSandbox == "1")
        return {};
    const QString noSandbox = QStringLiteral("--no-sandbox");
    // Flags are split on spaces, so "--foo --no-sandbox" matches. The first argument, the
    // program's path, is skipped.
    if (QString::fromLocal8Bit(engineFlags).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(noSandbox) ||
        arguments.mid(1).contains(noSandbox))
        return {};
    return QStringLiteral("The station search map cannot be shown: its web browser engine does not run with "
                          "administrator rights.");
}

CMapWebPage::CMapWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
{
    // Set on the page's own settings as well, so these three hold for this page whatever the
    // profile's settings are.
    QWebEngineSettings* own = settings();
    own->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    own->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    own->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
}

bool CMapWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // A fragment is ignored, so "qrc:/map/SEARCH_STATION.HTML#x" is still accepted. Any subframe
    // navigation is refused.
    return isMainFrame && url.adjusted(QUrl::RemoveFragment) == PageUrl();
}
