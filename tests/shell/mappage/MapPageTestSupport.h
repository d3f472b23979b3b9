#pragma once

// Driving the map page in the tests: a request interceptor that keeps the
// engine offline, bounded waits for a load and for script results, and the
// record of whether the engine could start on this machine at all.

#include "shell/mappage/MapWebPage.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <memory>
#include <optional>
#include <string>

namespace mappage_test
{

// The first load may start the engine: a minute; every later step: ten
// seconds.
inline constexpr int kFirstLoadMs = 60000;
inline constexpr int kStepMs = 10000;

// Blocks every http and https request, so that the tests never go online
// and a tile fails at once and alike on every run.
class CBlockRemoteRequests : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        {
            info.block(true);
            ++blocked;
            lastBlocked = info.requestUrl();
        }
    }

    int blocked = 0;
    QUrl lastBlocked;
};

// Why the engine cannot run here, once a load has shown it; empty while it
// can or before the first load.
inline std::string& EngineUnavailableReason()
{
    static std::string reason;
    return reason;
}

enum class LoadOutcome
{
    Loaded,
    LoadFailed,        // the engine ran and the page did not load: a fault
    EngineUnavailable  // the engine could not start on this machine
};

// Loads the map page and waits for the load to finish, at most timeoutMs.
inline LoadOutcome LoadPage(QWebEnginePage& page, int timeoutMs = kFirstLoadMs)
{
    if (!EngineUnavailableReason().empty())
        return LoadOutcome::EngineUnavailable;
    std::optional<bool> finished;
    bool terminated = false;
    int exitCode = 0;
    QEventLoop loop;
    const QMetaObject::Connection loadConnection =
        QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
            finished = ok;
            loop.quit();
        });
    const QMetaObject::Connection terminatedConnection = QObject::connect(
        &page, &QWebEnginePage::renderProcessTerminated, &loop,
        [&](QWebEnginePage::RenderProcessTerminationStatus, int code) {
            terminated = true;
            exitCode = code;
            loop.quit();
        });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    page.load(CMapWebPage::PageUrl());
    loop.exec();
    QObject::disconnect(loadConnection);
    QObject::disconnect(terminatedConnection);
    if (terminated)
    {
        EngineUnavailableReason() = "the web engine's render process ended (exit code " + std::to_string(exitCode) +
                                    ") before the page loaded";
        return LoadOutcome::EngineUnavailable;
    }
    if (!finished)
    {
        EngineUnavailableReason() =
            "the web engine did not finish loading a page from the resources within " +
            std::to_string(timeoutMs / 1000) + " s";
        return LoadOutcome::EngineUnavailable;
    }
    return *finished ? LoadOutcome::Loaded : LoadOutcome::LoadFailed;
}

// Runs the script in the page's main world and returns its value; nullopt
// when no answer came within the step's bound.
inline std::optional<QVariant> RunScript(QWebEnginePage& page, const QString& script, int timeoutMs = kStepMs)
{
    // The answer may come after the wait has given up: it then goes nowhere.
    struct CAnswer
    {
        std::optional<QVariant> value;
        QEventLoop* loop = nullptr;
    };
    auto answer = std::make_shared<CAnswer>();
    QEventLoop loop;
    answer->loop = &loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    page.runJavaScript(script, [answer](const QVariant& value) {
        answer->value = value;
        if (answer->loop)
            answer->loop->quit();
    });
    if (!answer->value)
        loop.exec();
    answer->loop = nullptr;
    return answer->value;
}

// Polls the condition every 20 ms until it is true; false when it stayed
// false for timeoutMs.
inline bool WaitUntil(QWebEnginePage& page, const QString& condition, int timeoutMs = kStepMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs)
    {
        const std::optional<QVariant> value = RunScript(page, QStringLiteral("!!(%1)").arg(condition), timeoutMs);
        if (value && value->toBool())
            return true;
        QEventLoop pause;
        QTimer::singleShot(20, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return false;
}

// Lets the event loop run for the given time.
inline void Pause(int ms)
{
    QEventLoop pause;
    QTimer::singleShot(ms, &pause, &QEventLoop::quit);
    pause.exec();
}

}  // namespace mappage_test
