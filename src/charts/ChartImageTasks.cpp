#include "charts/ChartImageTasks.h"

#include <QThreadPool>

#include <algorithm>

CChartImageTasks::~CChartImageTasks()
{
    Wait();
}

void CChartImageTasks::Start(std::function<void()> task)
{
    ++m_pending;
    QThreadPool::globalInstance()->start([task = std::move(task), &done = m_done] {
        task();
        done.release();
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

int CChartImageTasks::GetBusyCount()
{
    return 2 * std::max(1, QThreadPool::globalInstance()->maxThreadCount());
}
