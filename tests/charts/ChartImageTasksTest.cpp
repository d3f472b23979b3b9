// The image tasks' wait for room: it returns once fewer tasks than asked
// are unfinished, and not before; no more tasks run at once than the
// workers asked for, the others waiting their turn; and a task that throws
// counts as finished, the others still run.

#include "charts/ChartImageTasks.h"

#include <gtest/gtest.h>

#include <QSemaphore>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <stdexcept>

namespace
{

TEST(ChartImageTasksTest, WaitUntilFewerReturnsOnceEnoughTasksFinished)
{
    QSemaphore go;
    std::atomic<int> finished{0};
    CChartImageTasks tasks;
    for (int i = 0; i < 4; ++i)
        tasks.Start([&](CChartImageScratch&) {
            go.acquire();
            ++finished;
        });
    // Nothing to wait for while fewer than five are unfinished.
    tasks.WaitUntilFewer(5);
    EXPECT_EQ(finished.load(), 0);
    // Two of the four let go: fewer than three unfinished.
    go.release(2);
    tasks.WaitUntilFewer(3);
    EXPECT_GE(finished.load(), 2);
    go.release(2);
    tasks.Wait();
    EXPECT_EQ(finished.load(), 4);
    // With none started there is nothing to wait for.
    tasks.WaitUntilFewer(1);
}

TEST(ChartImageTasksTest, NoMoreTasksRunAtOnceThanItsWorkers)
{
    QSemaphore started;
    QSemaphore go;
    std::mutex mutex;
    int running = 0;
    int most = 0;
    std::atomic<int> finished{0};
    {
        CChartImageTasks tasks(2);
        for (int i = 0; i < 7; ++i)
            tasks.Start([&](CChartImageScratch&) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    most = std::max(most, ++running);
                }
                started.release();
                go.acquire();
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    --running;
                }
                ++finished;
            });
        // Two run; each let go lets one more start, never a third at once.
        started.acquire(2);
        for (int i = 2; i < 7; ++i)
        {
            go.release();
            started.acquire();
        }
        go.release(2);
        tasks.WaitUntilFewer(1);
        EXPECT_EQ(finished.load(), 7);
        // The object goes at once, its workers idle.
    }
    EXPECT_EQ(most, 2);
    EXPECT_GE(CChartImageTasks::GetWorkerCount(), 1);
    EXPECT_LE(CChartImageTasks::GetWorkerCount(), 4);
}

TEST(ChartImageTasksTest, ATaskThatThrowsCountsAsFinishedAndTheOthersRun)
{
    // Out of memory, or any other exception, on a worker: the program goes
    // on, the waits return, and the tasks queued behind it still run.
    std::atomic<int> finished{0};
    CChartImageTasks tasks(1);
    for (int i = 0; i < 6; ++i)
        tasks.Start([&finished, i](CChartImageScratch&) {
            if (i == 1)
                throw std::bad_alloc();
            if (i == 3)
                throw std::runtime_error("drawing failed");
            if (i == 4)
                throw 42;
            ++finished;
        });
    tasks.WaitUntilFewer(3);
    tasks.Wait();
    EXPECT_EQ(finished.load(), 3);
    tasks.Start([&finished](CChartImageScratch&) { ++finished; });
    tasks.ReleaseBuffers();
    EXPECT_EQ(finished.load(), 4);
}

}  // namespace
