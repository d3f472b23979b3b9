#pragma once

// The web page of the station-search map and the profile it runs on. The
// page stays at its own address: it refuses every other navigation, opens no
// windows and reads no local files; the profile keeps nothing on disk,
// accepts no download and names the program to the tile service.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>

class QWebEngineProfile;

class CMapWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    // The page's address in the program's resources.
    static QUrl PageUrl();

    // Sets up an off-the-record profile for the map: the user agent ends in
    // programAgent (" TARNEL/5.0.0"), no cookies or cache on disk, every
    // download refused.
    static void ConfigureProfile(QWebEngineProfile& profile, const QString& programAgent);

    // Why the web engine cannot start in this process, or empty when it
    // can. Run with administrator (root) rights, the engine refuses its
    // sandbox and ends the whole process at its first page, unless the
    // sandbox is turned off (QTWEBENGINE_DISABLE_SANDBOX=1, or --no-sandbox
    // among the engine's flags or the program's arguments).
    static QString EngineStartProblem();
    static QString EngineStartProblem(bool runningAsRoot, const QByteArray& disableSandbox,
                                      const QByteArray& engineFlags, const QStringList& arguments);

    explicit CMapWebPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    // Only the page's own address may be loaded, into the main frame.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};
