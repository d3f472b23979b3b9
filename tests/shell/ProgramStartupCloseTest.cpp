// The built program, given a project whose dataset is not registered and no
// default dataset: the load message, the registry dialog, the word that the
// project was not opened and start-up's own registry dialog are answered as
// a user would (on an X server of its own, with xdotool), and the program
// must then end within seconds with a non-zero code and no window left.
// Skipped without Xvfb and xdotool.

#include "AppTestSupport.h"
#include "XvfbServer.h"

#include <QElapsedTimer>
#include <QProcess>

#include <fstream>
#include <optional>
#include <string>

namespace
{

using namespace app_test;
using shell_test::CXvfbServer;

struct Window
{
    QString id;
    QString name;
    int width = 0;
};

std::vector<Window> VisibleWindows(const CXvfbServer& server)
{
    std::vector<Window> windows;
    const QStringList ids =
        server.XdoTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QStringLiteral(".")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& id : ids)
    {
        Window window{id, server.XdoTool({QStringLiteral("getwindowname"), id}), 0};
        const QString geometry = server.XdoTool({QStringLiteral("getwindowgeometry"), id});
        const qsizetype at = geometry.indexOf(QStringLiteral("Geometry: "));
        if (at >= 0)
            window.width = geometry.mid(at + 10).section(QLatin1Char('x'), 0, 0).toInt();
        windows.push_back(window);
    }
    return windows;
}

TEST(ProgramStartupClose, CloseAgreedDuringStartUpEndsTheProcess)
{
    if (const std::string why = shell_test::WhyNoXServer(); !why.empty())
        GTEST_SKIP() << why;

    CXvfbServer server;
    ASSERT_NO_FATAL_FAILURE(server.Start());

    tarnel_test::TempFolder home;
    const fs::path settings = home.Path() / "Brenmoor" / "TARNEL";
    fs::create_directories(settings);
    std::ofstream(settings / "TARNEL 5.ini") << "[Main Options]\nHideWelcomeScreen=1\n";
    std::string text = ReadFile(kSamples / "project" / "sample.txml");
    const std::string name = "peakFlowsDataset=\"Synthetic Peak Flows\"";
    ASSERT_NE(text.find(name), std::string::npos);
    text.replace(text.find(name), name.size(), "peakFlowsDataset=\"Unregistered Peak Flows\"");
    const fs::path project = home.Path() / "other.txml";
    std::ofstream(project, std::ios::binary) << text;

    QProcess program;
    program.setProcessEnvironment(server.ProgramEnvironment(QString::fromStdString(home.Path().string())));
    program.start(QStringLiteral(TARNEL_PROGRAM), {QString::fromStdString(project.string())});
    ASSERT_TRUE(program.waitForStarted(10000));

    // Answers every box with Enter and the registry dialog with Escape,
    // until the program ends or a minute has passed.
    QElapsedTimer clock;
    clock.start();
    std::optional<qint64> lastAnswer;
    QStringList answered;
    while (program.state() == QProcess::Running && clock.elapsed() < 60000)
    {
        if (program.waitForFinished(300))
            break;
        for (const Window& window : VisibleWindows(server))
        {
            const bool registry = window.name == QStringLiteral("Peak Flow Dataset registry");
            const bool box = window.name == QStringLiteral("TARNEL 5") && window.width > 0 && window.width < 1000;
            if (!registry && !box)
                continue;
            server.XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.id, QStringLiteral("key"),
                            registry ? QStringLiteral("Escape") : QStringLiteral("Return")});
            answered << window.name;
            lastAnswer = clock.elapsed();
            break;
        }
    }
    const bool ended = program.state() == QProcess::NotRunning || program.waitForFinished(10000);
    const qint64 endedAt = clock.elapsed();
    if (!ended)
        program.kill();
    program.waitForFinished(5000);
    server.Stop();

    ASSERT_TRUE(ended) << "answered: " << answered.join(QStringLiteral(", ")).toStdString();
    ASSERT_TRUE(lastAnswer.has_value()) << program.readAllStandardError().left(4000).toStdString();
    EXPECT_LT(endedAt - *lastAnswer, 10000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
    // The load message, the registry dialog, the word that the project was
    // not opened, and start-up's own registry dialog for want of a default
    // dataset, whose Escape ends the program.
    EXPECT_EQ(answered, (QStringList{QStringLiteral("TARNEL 5"), QStringLiteral("Peak Flow Dataset registry"),
                                     QStringLiteral("TARNEL 5"), QStringLiteral("Peak Flow Dataset registry")}))
        << answered.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
