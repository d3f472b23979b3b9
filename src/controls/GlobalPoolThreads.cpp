#include "controls/GlobalPoolThreads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

#include <spdlog/spdlog.h>

int CGlobalPoolThreads::Keep(std::chrono::milliseconds timeLimit)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool == nullptr)
        return 0;
    // An idle thread of the pool waits for work without a time limit.
    pool->setExpiryTimeout(-1);
    const int count = pool->maxThreadCount();
    // Each task holds its thread until all have started, so that every one
    // of them gets a thread of its own. The semaphores are shared with the
    // tasks: one that starts after the time limit still finds them.
    const auto started = std::make_shared<QSemaphore>();
    const auto release = std::make_shared<QSemaphore>();
    for (int i = 0; i < count; ++i)
        pool->start([started, release] {
            started->release();
            release->acquire();
        });
    int running = count;
    if (!started->tryAcquire(count, static_cast<int>(timeLimit.count())))
    {
        running = started->available();
        spdlog::warn("Only {} of the {} threads of the thread pool could be started.", running, count);
    }
    release->release(count);
    return running;
}
