#include "qtsupport/ThreadStartFailure.h"

#include <QtGlobal>

#include <atomic>
#include <cerrno>

#include <dlfcn.h>
#include <pthread.h>

namespace
{

std::atomic<bool> g_refuse{false};
std::atomic<int> g_refusals{0};
// RefuseThreadsFor: the end of the refusals on the steady clock, and their
// count.
std::atomic<std::chrono::steady_clock::rep> g_refuseUntil{0};
std::atomic<int> g_timedRefusals{0};

bool RefusedForAWhile()
{
    const auto until = g_refuseUntil.load();
    if (until == 0 || std::chrono::steady_clock::now().time_since_epoch().count() >= until)
        return false;
    ++g_timedRefusals;
    return true;
}

// RefuseQtThreadsFor: the end of the refusals on the steady clock, and their
// count.
std::atomic<std::chrono::steady_clock::rep> g_refuseQtUntil{0};
std::atomic<int> g_qtRefusals{0};

// Whether the thread would run its start function in Qt's core library, as
// every QThread does (the pool's threads among them).
bool StartsInQt(void* (*start)(void*))
{
    static const void* const qtCore = [] {
        Dl_info info{};
        return ::dladdr(reinterpret_cast<const void*>(&qVersion), &info) != 0 ? info.dli_fbase : nullptr;
    }();
    Dl_info info{};
    return qtCore != nullptr && ::dladdr(reinterpret_cast<const void*>(start), &info) != 0 &&
           info.dli_fbase == qtCore;
}

bool QtThreadRefused(void* (*start)(void*))
{
    const auto until = g_refuseQtUntil.load();
    if (until == 0 || std::chrono::steady_clock::now().time_since_epoch().count() >= until || !StartsInQt(start))
        return false;
    ++g_qtRefusals;
    return true;
}

using CreateFunction = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

// The definition this one stands in front of: the C library's, or under the
// address sanitizer its interceptor, which goes on to the C library's.
CreateFunction NextCreate()
{
    static const auto next = reinterpret_cast<CreateFunction>(::dlsym(RTLD_NEXT, "pthread_create"));
    return next;
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    if (g_refuse.load())
    {
        ++g_refusals;
        return EAGAIN;
    }
    if (RefusedForAWhile() || QtThreadRefused(start))
        return EAGAIN;
    const CreateFunction next = NextCreate();
    return next != nullptr ? next(thread, attributes, start, argument) : EAGAIN;
}

namespace tarnel_test
{

CThreadStartFailureScope::CThreadStartFailureScope()
{
    g_refusals = 0;
    g_refuse = true;
}

CThreadStartFailureScope::~CThreadStartFailureScope()
{
    g_refuse = false;
}

int CThreadStartFailureScope::GetRefusals() const
{
    return g_refusals;
}

void RefuseThreadsFor(std::chrono::milliseconds time)
{
    g_timedRefusals = 0;
    g_refuseUntil = (std::chrono::steady_clock::now() + time).time_since_epoch().count();
}

int GetTimedRefusals()
{
    return g_timedRefusals;
}

void RefuseQtThreadsFor(std::chrono::milliseconds time)
{
    g_qtRefusals = 0;
    g_refuseQtUntil = (std::chrono::steady_clock::now() + time).time_since_epoch().count();
}

int GetQtThreadRefusals()
{
    return g_qtRefusals;
}

}  // namespace tarnel_test
