#pragma once

// Tasks that paint, encode and write chart images, run on the threads of
// Qt's global pool: the raster engine splits a large fill across that pool
// unless it is painting on one of its threads, so painting there keeps every
// fill on the painting thread instead of handing its parts to threads that
// are all busy with other images. A few run at once (GetWorkerCount): each
// worker holds a canvas and buffers of some megabytes, and the package
// save's reports want the other processors for their regional tests. The
// workers' buffers are the tasks object's, kept from one image to the next
// and let go with it, not with the pool's threads. Waits for its tasks when
// it goes.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <QSemaphore>

#include "charts/ReportPngEncoder.h"

// The memory of a canvas's pixels, mapped for the canvas alone: it goes
// back to the system as soon as the canvas goes, not into the allocator's
// free memory (where a block of a few megabytes would stay in the process
// after the save, under whatever the save needs next).
class CChartCanvasMemory
{
public:
    CChartCanvasMemory() = default;
    ~CChartCanvasMemory();
    CChartCanvasMemory(const CChartCanvasMemory&) = delete;
    CChartCanvasMemory& operator=(const CChartCanvasMemory&) = delete;

    // At least size bytes, kept when it already has as many; null when
    // the memory cannot be had.
    unsigned char* Reserve(std::size_t size);

private:
    void* m_data = nullptr;
    std::size_t m_size = 0;
};

// What a worker keeps from one image to the next: the pixels of the canvas
// it paints on and the PNG encoder's buffers.
struct CChartImageScratch
{
    CChartCanvasMemory canvas;
    CReportPngBuffers png;
};

class CChartImageTasks
{
public:
    // At most workers tasks run at once (at least one).
    explicit CChartImageTasks(int workers = GetWorkerCount());
    ~CChartImageTasks();
    CChartImageTasks(const CChartImageTasks&) = delete;
    CChartImageTasks& operator=(const CChartImageTasks&) = delete;

    // Runs the task on a thread of the pool, at once or after the tasks
    // started before it, once one of the workers is free; it is given the
    // worker's buffers, which no other task uses meanwhile. A task tells
    // its own failures: one that throws all the same counts as finished,
    // its exception logged. Throws, starting nothing, when the task cannot
    // be queued.
    using Task = std::function<void(CChartImageScratch&)>;
    void Start(Task task);
    // Waits for every task started so far.
    void Wait();
    // Waits until fewer than count of the tasks started are unfinished.
    void WaitUntilFewer(int count);
    // Waits for every task started so far and lets the workers' buffers go
    // (a later task gets new ones).
    void ReleaseBuffers();
    // The tasks run at once by default: four, or fewer on a machine with
    // fewer processors. The pool is given as many threads when the tasks
    // object is made (CGlobalPoolThreads::Ensure).
    static int GetWorkerCount();
    // The tasks that keep every worker busy with one more waiting for each:
    // the most a caller need hand on at a time.
    static int GetBusyCount();

private:
    // Runs the task and then those queued behind it, on one thread of the
    // pool, until none is left.
    void Launch(Task task);

    const int m_workers;
    std::mutex m_mutex;
    std::deque<Task> m_queue;  // waiting for a worker
    int m_running = 0;         // workers running
    // The buffers of the workers not running: at most one set a worker.
    std::vector<std::shared_ptr<CChartImageScratch>> m_idleScratch;
    // Released once by every task.
    QSemaphore m_done;
    int m_pending = 0;
};
