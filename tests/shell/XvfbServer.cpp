/*
 * Runs a private Xvfb display for shell tests and drives it with xdotool. WhyNoXServer gives a
 * reason to skip, empty when both tools exist. Start launches Xvfb, reads the display number it
 * picks and keeps it as ":N"; ProgramEnvironment and XdoTool point child processes at that
 * display, so Start must succeed first. Stop, also run by the destructor, kills the server if it
 * is running.
 */
#include "XvfbServer.h"

#include <gtest/gtest.h>

namespace shell_test
{

namespace
{

bool HasProgram(const char* name)
{
    // `command -v` exits with zero only when the program is on PATH; its output is discarded, so
    // only the exit status counts.
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v %1 >/dev/null")
                                                                              .arg(QString::fromLatin1(name))}) == 0;
}

}  // namespace

std::string WhyNoXServer()
{
    if (!HasProgram("Xvfb") || !HasProgram("xdotool"))
        return "Xvfb or xdotool is not installed";
#if defined(__SANITIZE_ADDRESS__)
    // The X keyboard library copies its key names with strndup past their
    // end, which the sanitizer build's strict string check refuses at the
    // program's first connection to a display; the normal build runs this.
    return "the sanitizer build's program cannot connect to an X display";
#else
    return {};
#endif
}

CXvfbServer::~CXvfbServer()
{
    Stop();
}

void CXvfbServer::Start()
{
    m_process.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // A failed ASSERT here returns only from Start, so callers must check for a fatal failure
    // themselves.
    ASSERT_TRUE(m_process.waitForStarted(10000));
    QString number;
    // With -displayfd 1, Xvfb writes its display number to standard output; this polls up to 100
    // times at 100 ms each, about ten seconds, until it appears.
    for (int i = 0; i < 100 && number.isEmpty(); ++i)
    {
        m_process.waitForReadyRead(100);
        number = QString::fromLatin1(m_process.readAllStandardOutput()).trimmed();
    }
    ASSERT_FALSE(number.isEmpty()) << "Xvfb gave no display";
    m_display = QLatin1Char(':') + number;
}

void CXvfbServer::Stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A running server is killed outright, and waitForFinished waits up to five seconds for it to
    // end.
    m_process.kill();
    m_process.waitForFinished(5000);
}

QProcessEnvironment CXvfbServer::ProgramEnvironment(const QString& dataHome) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    return environment;
}

QString CXvfbServer::XdoTool(const QStringList& arguments) const
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(5000);
    // Trimmed to drop the trailing newline; the result is empty if xdotool prints nothing or
    // fails.
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

}  // namespace shell_test
