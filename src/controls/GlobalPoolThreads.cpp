#include "controls/GlobalPoolThreads.h"

#include <QCoreApplication>
#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <mutex>
#include <thread>
#include <vector>

#include <spdlog/spdlog.h>

namespace
{

// Guards every growth of the pool and the count of threads given to it.
std::mutex g_mutex;
// The threads given to the pool: its maximum since the first was given.
int g_given = 0;
// The pool's threads that have run a task of this class: every thread the
// pool made since, as only the tasks of this class make the pool make one.
std::atomic<int> g_running{0};

// Whether the system starts a thread now: one of its own is made and ended.
bool SystemStartsAThread() noexcept
{
    try
    {
        std::thread trial([] {});
        trial.join();
        return true;
    }
    catch (...)
    {
        // std::system_error from the refused thread, or no memory for it.
        return false;
    }
}

bool OnApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application == nullptr || QThread::currentThread() == application->thread();
}

}  // namespace

bool CGlobalPoolThreads::Start(std::chrono::milliseconds giveUpAfter, std::chrono::milliseconds retryEvery)
{
    const auto deadline = std::chrono::steady_clock::now() + giveUpAfter;
    for (;;)
    {
        try
        {
            Ensure(1, retryEvery);
        }
        catch (const std::bad_alloc&)
        {
            // Tried again, as a refused thread is.
        }
        if (GetRunning() > 0)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
        {
            spdlog::error("The system started none of the threads the program draws with.");
            return false;
        }
        std::this_thread::sleep_for(retryEvery);
    }
}

int CGlobalPoolThreads::Ensure(int count, std::chrono::milliseconds timeLimit)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    QThreadPool* pool = QThreadPool::globalInstance();
    // Away from the application's thread a paint may run while the pool has
    // room: it could be the one to ask for a thread, and lose its part.
    if (pool == nullptr || !OnApplicationThread())
        return g_given;
    const bool noneRunning = g_running.load() == 0;
    int add = count - g_given;
    if (noneRunning && add < 1)
        add = 1;
    if (add <= 0)
        return g_given;
    // A thread the system refuses to the pool would be counted busy for
    // ever: the pool is asked only when a trial thread starts.
    if (!SystemStartsAThread())
    {
        spdlog::warn("The system refused a thread; the thread pool keeps its {} threads.", g_given);
        return g_given;
    }
    // Everything that needs memory is made before the pool is changed: a
    // room reserved and then left without its task would count as busy for
    // good. Each task holds its thread until all are handed out, so that
    // none of them gets a thread another has finished with.
    const auto started = std::make_shared<QSemaphore>();
    const auto release = std::make_shared<QSemaphore>();
    const auto hold = [started, release] {
        static thread_local bool counted = false;
        if (!counted)
        {
            counted = true;
            ++g_running;
        }
        started->release();
        release->acquire();
    };
    // The tasks for the new rooms, and for as many idle threads as the pool
    // may hold (see below).
    const int limit = 2 * (g_given + add);
    std::vector<std::unique_ptr<QRunnable>> tasks;
    tasks.reserve(static_cast<std::size_t>(limit));
    for (int i = 0; i < limit; ++i)
        tasks.emplace_back(QRunnable::create(hold));
    // An idle thread of the pool waits for work without a time limit.
    pool->setExpiryTimeout(-1);
    // The new room counts as busy until the tasks below take it: work that
    // waits in the pool's queue is not handed to a thread made for it.
    for (int i = 0; i < add; ++i)
        pool->reserveThread();
    pool->setMaxThreadCount(g_given + add);
    int held = 0;
    for (; held < add; ++held)
        pool->startOnReservedThread(tasks[static_cast<std::size_t>(held)].release());
    // A task that woke an idle thread left a room free: more tasks until
    // every room is taken and the pool has no reason to make a thread.
    while (pool->activeThreadCount() < pool->maxThreadCount() && held < limit)
    {
        pool->start(tasks[static_cast<std::size_t>(held)].release());
        ++held;
    }
    g_given += add;
    release->release(held);
    if (noneRunning && !started->tryAcquire(1, static_cast<int>(timeLimit.count())))
        spdlog::warn("No thread of the thread pool started within {} ms.", timeLimit.count());
    return g_given;
}

int CGlobalPoolThreads::GetRunning()
{
    return g_running.load();
}

bool CGlobalPoolThreads::CanStop()
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    return g_running.load() >= g_given;
}

int CGlobalPoolThreads::EndProcess(int exitCode)
{
    if (!CanStop())
    {
        spdlog::shutdown();
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
