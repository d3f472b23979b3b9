// The built program, given a project whose dataset is not registered and no
// default dataset: the load message, the registry dialog and "will now
// close" are answered as a user would (on an X server of its own, with
// xdotool), and the program must then end within seconds with a non-zero
// code and no window left. Skipped without Xvfb and xdotool.

#include "AppTestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <fstream>
#include <optional>
#include <string>

namespace
{

using namespace app_test;

bool HasProgram(const char* name)
{
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v %1 >/dev/null")
                                                                              .arg(QString::fromLatin1(name))}) == 0;
}

// Runs xdotool on the display; its standard output.
QString XdoTool(const QString& display, const QStringList& arguments)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(5000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

struct Window
{
    QString id;
    QString name;
    int width = 0;
};

std::vector<Window> VisibleWindows(const QString& display)
{
    std::vector<Window> windows;
    const QStringList ids =
        XdoTool(display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                          QStringLiteral(".")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& id : ids)
    {
        Window window{id, XdoTool(display, {QStringLiteral("getwindowname"), id}), 0};
        const QString geometry = XdoTool(display, {QStringLiteral("getwindowgeometry"), id});
        const qsizetype at = geometry.indexOf(QStringLiteral("Geometry: "));
        if (at >= 0)
            window.width = geometry.mid(at + 10).section(QLatin1Char('x'), 0, 0).toInt();
        windows.push_back(window);
    }
    return windows;
}

TEST(ProgramStartupClose, CloseAgreedDuringStartUpEndsTheProcess)
{
    if (!HasProgram("Xvfb") || !HasProgram("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
#if defined(__SANITIZE_ADDRESS__)
    // The X keyboard library copies its key names with strndup past their
    // end, which the sanitizer build's strict string check refuses at the
    // program's first connection to a display; the normal build runs this.
    GTEST_SKIP() << "the sanitizer build's program cannot connect to an X display";
#endif

    QProcess server;
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(10000));
    QString number;
    for (int i = 0; i < 100 && number.isEmpty(); ++i)
    {
        server.waitForReadyRead(100);
        number = QString::fromLatin1(server.readAllStandardOutput()).trimmed();
    }
    ASSERT_FALSE(number.isEmpty()) << "Xvfb gave no display";
    const QString display = QLatin1Char(':') + number;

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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(home.Path().string()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    program.setProcessEnvironment(environment);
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
        for (const Window& window : VisibleWindows(display))
        {
            const bool registry = window.name == QStringLiteral("Peak Flow Dataset registry");
            const bool box = window.name == QStringLiteral("TARNEL 5") && window.width > 0 && window.width < 1000;
            if (!registry && !box)
                continue;
            XdoTool(display, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.id, QStringLiteral("key"),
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
    server.kill();
    server.waitForFinished(5000);

    ASSERT_TRUE(ended) << "answered: " << answered.join(QStringLiteral(", ")).toStdString();
    ASSERT_TRUE(lastAnswer.has_value()) << program.readAllStandardError().left(4000).toStdString();
    EXPECT_LT(endedAt - *lastAnswer, 10000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
    // The load message, the registry dialog and the question.
    EXPECT_EQ(answered.size(), 3) << answered.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
