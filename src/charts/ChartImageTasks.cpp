#include "charts/ChartImageTasks.h"

#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace
{
// Enough to keep ahead of the package save's reports on the machines
// measured; more only hold more memory and take processors from the
// reports' regional tests.
constexpr int kMaxWorkers = 4;
}  // namespace

CChartImageTasks::CChartImageTasks(int workers) : m_workers(std::max(1, workers))
{
}

CChartImageTasks::~CChartImageTasks()
{
    Wait();
}

void CChartImageTasks::Start(Task task)
{
    ++m_pending;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running == m_workers)
        {
            m_queue.push_back(std::move(task));
            return;
        }
        ++m_running;
    }
    Launch(std::move(task));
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
            task(*scratch);
            Task next;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_queue.empty())
                {
                    --m_running;
                    m_idleScratch.push_back(scratch);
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

int CChartImageTasks::GetWorkerCount()
{
    return std::clamp(QThreadPool::globalInstance()->maxThreadCount(), 1, kMaxWorkers);
}

int CChartImageTasks::GetBusyCount()
{
    return 2 * GetWorkerCount();
}
