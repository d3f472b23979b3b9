#pragma once

// Threads that cannot be started, on demand: the test programs of the Qt
// areas define pthread_create themselves (ThreadStartFailure.cpp), and it
// forwards to the system's (or to the sanitizer's, which forwards to the
// system's) unless a scope of this class lives. Then every new thread is
// refused with EAGAIN, as when the system has no memory left for a thread's
// stack or the process may start no more.

#include <chrono>

namespace tarnel_test
{

// Every new thread is refused for the time from now, as when the system is
// short of memory for a while; the refusals counted are the whole process's.
void RefuseThreadsFor(std::chrono::milliseconds time);
// The variable by which a test program's main refuses threads so many ms
// from its start (before the application object is made).
constexpr char kRefuseThreadsAtStartVariable[] = "TARNEL_TEST_REFUSE_THREADS_MS";
int GetTimedRefusals();

// The threads Qt starts (a QThread's, the thread pool's among them) refused
// for the time from now, while the program's own (std::thread) start, as
// when the system's limit is reached between the two: the trial thread of
// CGlobalPoolThreads starts, and the pool's thread after it is refused.
void RefuseQtThreadsFor(std::chrono::milliseconds time);
// The variable by which a test program's main refuses Qt's threads so many
// ms from its start (before the application object is made).
constexpr char kRefuseQtThreadsAtStartVariable[] = "TARNEL_TEST_REFUSE_QT_THREADS_MS";
// The threads of Qt refused since RefuseQtThreadsFor.
int GetQtThreadRefusals();

class CThreadStartFailureScope
{
public:
    CThreadStartFailureScope();
    ~CThreadStartFailureScope();
    CThreadStartFailureScope(const CThreadStartFailureScope&) = delete;
    CThreadStartFailureScope& operator=(const CThreadStartFailureScope&) = delete;

    // The threads refused since the scope began.
    int GetRefusals() const;
};

}  // namespace tarnel_test
