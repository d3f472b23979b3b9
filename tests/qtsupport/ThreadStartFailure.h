#pragma once

// Threads that cannot be started, on demand: the test programs of the Qt
// areas define pthread_create themselves (ThreadStartFailure.cpp), and it
// forwards to the system's (or to the sanitizer's, which forwards to the
// system's) unless a scope of this class lives. Then every new thread is
// refused with EAGAIN, as when the system has no memory left for a thread's
// stack or the process may start no more.

namespace tarnel_test
{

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
