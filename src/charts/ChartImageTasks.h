#pragma once

// Tasks that paint, encode and write chart images, run on the threads of
// Qt's global pool: the raster engine splits a large fill across that pool
// unless it is painting on one of its threads, so painting there keeps every
// fill on the painting thread instead of handing its parts to threads that
// are all busy with other images. Waits for its tasks when it goes.

#include <functional>

#include <QSemaphore>

class CChartImageTasks
{
public:
    CChartImageTasks() = default;
    ~CChartImageTasks();
    CChartImageTasks(const CChartImageTasks&) = delete;
    CChartImageTasks& operator=(const CChartImageTasks&) = delete;

    // Runs the task on a thread of the pool.
    void Start(std::function<void()> task);
    // Waits for every task started so far.
    void Wait();
    // Waits until fewer than count of the tasks started are unfinished.
    void WaitUntilFewer(int count);
    // The tasks that keep every thread of the pool busy with one more
    // waiting for each: the most a caller need hand on at a time.
    static int GetBusyCount();

private:
    // Released once by every task.
    QSemaphore m_done;
    int m_pending = 0;
};
