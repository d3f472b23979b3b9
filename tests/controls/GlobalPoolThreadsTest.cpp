#include "controls/GlobalPoolThreads.h"
#include "controls/TarnelApplication.h"
#include "qtsupport/ThreadStartFailure.h"
#include "stations/AllocationCountdown.h"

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
#include <cstdint>
#include <cstdlib>
#include <new>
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
    // Without a thread the paint below would wait for good.
    ASSERT_TRUE(application->HasDrawingThreads());
    EXPECT_GE(CGlobalPoolThreads::GetRunning(), 1);
    // Started again by the tests below, with every thread refused through
    // the application object's start: the refusals did happen.
    if (std::getenv(tarnel_test::kRefuseThreadsAtStartVariable) != nullptr)
        EXPECT_GT(tarnel_test::GetTimedRefusals(), 0);
    // Or with the pool's threads refused while the trial thread started:
    // the pool was given a new thread though it held one (the refused one,
    // counted busy), and its end cannot wait for that one.
    if (std::getenv(tarnel_test::kRefuseQtThreadsAtStartVariable) != nullptr)
    {
        EXPECT_GT(tarnel_test::GetQtThreadRefusals(), 0);
        EXPECT_FALSE(CGlobalPoolThreads::CanStop());
    }
    ExpectLargeWindowPainted();
}

// Runs ALargeWindowPaints in this program started again with the variable
// set (name=value), under a watch that ends a frozen program: it must pass
// and end.
void ExpectPaintsWhenStartedAgainWith(const std::string& variable)
{
    std::vector<std::string> environment;
    for (char** each = environ; *each != nullptr; ++each)
        environment.emplace_back(*each);
    environment.push_back(variable);
    std::vector<char*> environmentPointers;
    for (std::string& each : environment)
        environmentPointers.push_back(each.data());
    environmentPointers.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=GlobalPoolThreadsTest.ALargeWindowPaints";
    char* arguments[] = {program.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environmentPointers.data()), 0);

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

TEST(GlobalPoolThreadsTest, EveryThreadRefusedAtStartUpThenTheWindowPaints)
{
    // The system refuses every thread for the first 1.5 s of this program
    // started again, as when it is short of memory for a while. Before, the
    // pool counted each refused thread as busy for ever and the first paint
    // waited for good.
    ExpectPaintsWhenStartedAgainWith(std::string(tarnel_test::kRefuseThreadsAtStartVariable) + "=1500");
}

TEST(GlobalPoolThreadsTest, APoolThreadRefusedAfterItsTrialIsReplacedAndTheEndDoesNotWaitForIt)
{
    // The trial thread starts and the pool's thread after it is refused, as
    // at the edge of a process limit, for the first 1.5 s. The pool holds a
    // thread that never runs: it is given another, as it has none running
    // (else every paint would wait for good), and the program's end does not
    // wait for the refused one (else it would never end).
    ExpectPaintsWhenStartedAgainWith(std::string(tarnel_test::kRefuseQtThreadsAtStartVariable) + "=1500");
}

TEST(GlobalPoolThreadsTest, MemoryRefusedBeforeThePoolGrowsLeavesItAsItWas)
{
    // The first allocations after the trial thread (the tasks' semaphores,
    // their list, the first task) are refused in turn. Before, the pool's
    // new room was reserved first and then kept for good: counted busy, a
    // thread never given.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int before = CGlobalPoolThreads::Ensure(1);
    ASSERT_GE(CGlobalPoolThreads::GetRunning(), before);
    std::uint64_t trial = 0;
    {
        const alloc_test::CAllocationCountdown counting(0);
        std::thread([] {}).join();
        trial = counting.GetAllocationCount();
    }
    for (std::uint64_t refused = trial + 1; refused <= trial + 4; ++refused)
    {
        SCOPED_TRACE(refused);
        {
            const alloc_test::CAllocationCountdown countdown(refused);
            EXPECT_THROW(CGlobalPoolThreads::Ensure(before + 1), std::bad_alloc);
            EXPECT_TRUE(countdown.HasRefused());
        }
        EXPECT_EQ(pool->maxThreadCount(), before);
        // Nothing is reserved: once the pool is idle, no thread counts busy.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (pool->activeThreadCount() != 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(pool->activeThreadCount(), 0);
        EXPECT_TRUE(CGlobalPoolThreads::CanStop());
    }
    // With memory the pool grows, and every thread of it runs.
    EXPECT_EQ(CGlobalPoolThreads::Ensure(before + 1), before + 1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (CGlobalPoolThreads::GetRunning() < before + 1 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(CGlobalPoolThreads::CanStop());
    ExpectLargeWindowPainted();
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
