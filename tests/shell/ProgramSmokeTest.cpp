// The built program starts with the sample project and a settings folder
// prepared as scripts/run.sh prepares its own, and keeps running.

#include "AppTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <chrono>
#include <fstream>
#include <sstream>

namespace
{

using namespace app_test;

TEST(ProgramSmoke, StartsWithTheSampleProjectAndKeepsRunning)
{
    tarnel_test::TempFolder home;
    const fs::path settings = home.Path() / "Brenmoor" / "TARNEL";
    fs::create_directories(settings);
    std::ofstream(settings / "TARNEL 5.ini") << "[Peak Flows Registry]\nDefault=" << (kSamples / "dataset").string()
                                             << "\n[Main Options]\nHideWelcomeScreen=1\n";

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(home.Path().string()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    // A copy of the sample: the program keeps a note beside the project it
    // has open, and this one is killed.
    const fs::path project = home.Path() / "sample.txml";
    fs::copy_file(kSamples / "project" / "sample.txml", project);
    program.start(QStringLiteral(TARNEL_PROGRAM), {QString::fromStdString(project.string())});
    ASSERT_TRUE(program.waitForStarted(10000));

    const fs::path log = settings / "logs" / "tarnel_log.txt";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool logged = false;
    while (!logged && std::chrono::steady_clock::now() < deadline && program.state() == QProcess::Running)
    {
        logged = ReadFile(log).find("Logging initialised") != std::string::npos;
        if (!logged)
            QThread::msleep(50);
    }
    EXPECT_TRUE(logged);
    // Start-up goes on after the log line; give it a moment to fail if it
    // were to.
    program.waitForFinished(1500);
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished(10000);
}

}  // namespace
