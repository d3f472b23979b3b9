#include "qtsupport/ThreadStartFailure.h"

#include <atomic>
#include <cerrno>

#include <dlfcn.h>
#include <pthread.h>

namespace
{

std::atomic<bool> g_refuse{false};
std::atomic<int> g_refusals{0};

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

}  // namespace tarnel_test
