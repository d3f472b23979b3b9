// The image tasks' wait for room: it returns once fewer tasks than asked
// are unfinished, and not before.

#include "charts/ChartImageTasks.h"

#include <gtest/gtest.h>

#include <QSemaphore>

#include <atomic>

namespace
{

TEST(ChartImageTasksTest, WaitUntilFewerReturnsOnceEnoughTasksFinished)
{
    QSemaphore go;
    std::atomic<int> finished{0};
    CChartImageTasks tasks;
    for (int i = 0; i < 4; ++i)
        tasks.Start([&] {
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

}  // namespace
