// Preloaded into the built program by the shell's tests: every thread that
// would run in Qt's core library (a QThread's, the thread pool's among them)
// is refused with EAGAIN, while the program's own threads (std::thread)
// start, as when a process limit is reached between the two.

#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <pthread.h>

namespace
{

using CreateFunction = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

bool StartsInQtCore(void* (*start)(void*))
{
    Dl_info info{};
    return ::dladdr(reinterpret_cast<const void*>(start), &info) != 0 && info.dli_fname != nullptr &&
           std::strstr(info.dli_fname, "libQt6Core") != nullptr;
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    if (StartsInQtCore(start))
        return EAGAIN;
    static const auto next = reinterpret_cast<CreateFunction>(::dlsym(RTLD_NEXT, "pthread_create"));
    return next != nullptr ? next(thread, attributes, start, argument) : EAGAIN;
}
