#include "charts/ChartImageTasks.h"

#include <QThreadPool>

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
