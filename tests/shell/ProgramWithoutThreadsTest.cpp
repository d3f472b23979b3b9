// The built program when the system refuses the thread pool's threads while
// the program's own trial thread starts (a process limit at its edge): start-up
// gives up, says so, and the process ends. The threads are refused by a
// library preloaded into the program.

#include "project/TestFolders.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

namespace
{

TEST(ProgramWithoutThreads, StartUpThatGivesUpOnThePoolEnds)
{
    // Before, start-up told why after 15 s, and then the application
    // object's end waited for the refused thread of the pool for good.
    tarnel_test::TempFolder home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(home.Path().string()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TARNEL_REFUSE_QT_THREADS));
    // Under the address sanitizer the preloaded library comes before its
    // runtime.
    QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty())
        sanitizer += QLatin1Char(':');
    environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + QStringLiteral("verify_asan_link_order=0"));

    QProcess program;
    program.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(TARNEL_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Start-up tries for 15 s; the watch allows as much again.
    if (!program.waitForFinished(45000))
    {
        program.kill();
        program.waitForFinished(5000);
        FAIL() << "the program did not end; it said: " << program.readAllStandardError().toStdString();
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("TARNEL cannot start: the system started none of the threads it draws "
                                             "its windows with.")))
        << said.toStdString();
    EXPECT_GE(clock.elapsed(), 14000);
}

}  // namespace
