#pragma once

// While an object of the class lives, the leak check of the sanitizer build
// does not count what is allocated. Qt's event dispatch is built without
// clean-up for exceptions: when a test lets an exception pass through it to
// the application's net, the copies Qt made of the event (its points, texts
// and guarded pointers) are never freed. That is Qt's, not the program's;
// a test of the net holds this scope around the events that throw. Without
// the sanitizers it does nothing.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tarnel_test
{

class CUnwoundQtLeaksIgnored
{
public:
    CUnwoundQtLeaksIgnored()
    {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~CUnwoundQtLeaksIgnored()
    {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    CUnwoundQtLeaksIgnored(const CUnwoundQtLeaksIgnored&) = delete;
    CUnwoundQtLeaksIgnored& operator=(const CUnwoundQtLeaksIgnored&) = delete;
};

}  // namespace tarnel_test
