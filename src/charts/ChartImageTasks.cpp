#include "charts/ChartImageTasks.h"

#include "controls/GlobalPoolThreads.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <exception>
#include <utility>

#include <spdlog/spdlog.h>

#include <sys/mman.h>

namespace
{
// Enough to keep ahead of the package save's reports on the machines
// measured; more only hold more memory and take processors from the
// reports' regional tests.
constexpr int kMaxWorkers = 4;
}  // namespace

CChartCanvasMemory::~CChartCanvasMemory()
{
    if (m_data != nullptr)
        ::munmap(m_data, m_size);
}

unsigned char* CChartCanvasMemory::Reserve(std::size_t size)
{
    if (size <= m_size)
        return static_cast<unsigned char*>(m_data);
    if (m_data != nullptr)
        ::munmap(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        return nullptr;
    m_data = data;
    m_size = size;
    return static_cast<unsigned char*>(m_data);
}

CChartImageTasks::CChartImageTasks(int workers) : m_workers(std::max(1, workers))
{
    // A finished worker's buffers are put back without allocating.
    m_idleScratch.reserve(static_cast<std::size_t>(m_workers));
    // The pool is given its threads for the workers before any task of
    // these is queued.
    CGlobalPoolThreads::Ensure(m_workers);
}

CChartImageTasks::~CChartImageTasks()
{
    Wait();
}

void CChartImageTasks::Start(Task task)
{
    // Counted once the task is sure to run: a task that cannot be queued
    // or handed to the pool is never waited for.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running == m_workers)
        {
            m_queue.push_back(std::move(task));
            ++m_pending;
            return;
        }
        ++m_running;
    }
    try
    {
        Launch(std::move(task));
    }
    catch (...)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_running;
        throw;
    }
    ++m_pending;
}

void CChartImageTasks::Launch(Task task)
{
    std::shared_ptr<CChartImageScratch> scratch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_idleScratch.empty())
        {
            scratch = std::move(m_idleScratch.back());
            m_idleScratch.pop_back();
        }
    }
    if (!scratch)
        scratch = std::make_shared<CChartImageScratch>();
    QThreadPool::globalInstance()->start([this, task = std::move(task), scratch = std::move(scratch)]() mutable {
        for (;;)
        {
            // A task that throws ends here: the pool's thread would pass it
            // on and end the program, and the task's release would never
            // come. The image tasks tell their own failures; this is the
            // last guard.
            try
            {
                task(*scratch);
            }
            catch (const std::exception& error)
            {
                spdlog::error("A chart image task failed: {}", error.what());
            }
            catch (...)
            {
                spdlog::error("A chart image task failed");
            }
            Task next;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_queue.empty())
                {
                    --m_running;
                    m_idleScratch.push_back(std::move(scratch));
                }
                else
                {
                    next = std::move(m_queue.front());
                    m_queue.pop_front();
                }
            }
            // The last task's release is the last use of this object: a
            // waiting owner may let it go at once.
            m_done.release();
            if (!next)
                return;
            task = std::move(next);
        }
    });
}

void CChartImageTasks::Wait()
{
    m_done.acquire(m_pending);
    m_pending = 0;
}

void CChartImageTasks::WaitUntilFewer(int count)
{
    while (m_pending > 0 && m_pending >= count)
    {
        m_done.acquire();
        --m_pending;
    }
}

void CChartImageTasks::ReleaseBuffers()
{
    Wait();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_idleScratch.clear();
}

int CChartImageTasks::GetWorkerCount()
{
    return std::clamp(QThread::idealThreadCount(), 1, kMaxWorkers);
}

int CChartImageTasks::GetBusyCount()
{
    return 2 * GetWorkerCount();
}
