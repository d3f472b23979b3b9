#include "controls/GlobalPoolThreads.h"
#include "controls/TarnelApplication.h"
#include "qtsupport/ThreadStartFailure.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QThreadPool>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

// A window whose paint hands large fills to the raster engine: a gradient
// over the whole window and a scroll bar, as the main window's first paint.
class CLargeFillWindow : public QWidget
{
public:
    CLargeFillWindow()
    {
        resize(1200, 700);
        auto* bar = new QScrollBar(Qt::Vertical, this);
        bar->setGeometry(1180, 0, 20, 700);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, QColor(0, 0, 200));
        painter.fillRect(rect(), gradient);
        painter.setPen(QPen(Qt::black, 3));
        for (int x = 0; x < 1100; x += 50)
            painter.drawLine(x, 0, x + 80, height());
    }
};

// Paints the window, shown and into an image; the gradient's blue at the
// foot shows the paint was done.
void ExpectLargeWindowPainted()
{
    CLargeFillWindow window;
    window.show();
    QCoreApplication::processEvents();
    window.repaint();
    const QImage image = window.grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QColor foot = image.pixelColor(25, 690);
    EXPECT_GT(foot.blue(), 150);
    EXPECT_LT(foot.red(), 60);
}

TEST(GlobalPoolThreadsTest, ALargeWindowPaints)
{
    auto* application = dynamic_cast<CTarnelApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    EXPECT_TRUE(application->HasDrawingThreads());
    EXPECT_GE(CGlobalPoolThreads::GetRunning(), 1);
    // Started again by the test below, with every thread refused through
    // the application object's start: the refusals did happen.
    if (std::getenv(tarnel_test::kRefuseThreadsAtStartVariable) != nullptr)
        EXPECT_GT(tarnel_test::GetTimedRefusals(), 0);
    ExpectLargeWindowPainted();
}

TEST(GlobalPoolThreadsTest, EveryThreadRefusedAtStartUpThenTheWindowPaints)
{
    // The system refuses every thread for the first 1.5 s of this program
    // started again, as when it is short of memory for a while. Before, the
    // pool counted each refused thread as busy for ever and the first paint
    // waited for good.
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.emplace_back(*variable);
    environment.push_back(std::string(tarnel_test::kRefuseThreadsAtStartVariable) + "=1500");
    std::vector<char*> environmentPointers;
    for (std::string& variable : environment)
        environmentPointers.push_back(variable.data());
    environmentPointers.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=GlobalPoolThreadsTest.ALargeWindowPaints";
    char* arguments[] = {program.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environmentPointers.data()), 0);

    // The watch: a frozen program is ended, and the test fails.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the program started again froze";
    }
    ASSERT_EQ(ended, child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(GlobalPoolThreadsTest, RefusedThreadsLeaveThePoolAsItWas)
{
    // Grown while threads start: every thread asked for runs.
    const int grown = CGlobalPoolThreads::Ensure(3);
    EXPECT_GE(grown, 3);
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), grown);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (CGlobalPoolThreads::GetRunning() < grown && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(CGlobalPoolThreads::GetRunning(), grown);
    EXPECT_TRUE(CGlobalPoolThreads::CanStop());

    // Refused: the pool is not asked, so it counts no thread that never
    // started, and painting still has its threads.
    {
        tarnel_test::CThreadStartFailureScope refused;
        EXPECT_EQ(CGlobalPoolThreads::Ensure(grown + 2), grown);
        EXPECT_GT(refused.GetRefusals(), 0);
        EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), grown);
        ExpectLargeWindowPainted();
    }
    EXPECT_TRUE(CGlobalPoolThreads::CanStop());
}

}  // namespace
