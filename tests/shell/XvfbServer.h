#pragma once

// An X server of a test's own (Xvfb), on which the built program runs as it
// would for a user and its windows are found and answered with xdotool.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

namespace shell_test
{

// Why the built program cannot be run on an X server of its own here (Xvfb
// or xdotool is not installed, or this is the sanitizer build); empty when
// it can.
std::string WhyNoXServer();

// Xvfb with one 1280 x 1024 screen on a display it chooses, ended at the
// latest when the object goes.
class CXvfbServer
{
public:
    CXvfbServer() = default;
    ~CXvfbServer();
    CXvfbServer(const CXvfbServer&) = delete;
    CXvfbServer& operator=(const CXvfbServer&) = delete;

    // Starts the server and waits for the number of its display; a fatal
    // failure when it does not start or gives none (call it under
    // ASSERT_NO_FATAL_FAILURE).
    void Start();
    // Ends the server.
    void Stop();

    // ":<number>" once started.
    const QString& Display() const { return m_display; }
    // The environment of this process for the program on the display (the
    // xcb platform), with its settings under dataHome.
    QProcessEnvironment ProgramEnvironment(const QString& dataHome) const;
    // Runs xdotool on the display; its standard output, trimmed.
    QString XdoTool(const QStringList& arguments) const;

private:
    QProcess m_process;
    QString m_display;
};

}  // namespace shell_test
