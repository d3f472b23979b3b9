#include "text/ExceptionText.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace
{

constexpr char kMemory[] = "There was not enough memory.";
constexpr char kStopped[] = "It stopped before it finished.";

// The one rule every box of a caught failure goes by: memory, the
// exception's own text, or the stopped text for anything else and for an
// empty text.
TEST(ExceptionTextTest, EachKindOfFailureIsDescribedByOneRule)
{
    struct Case
    {
        const char* name;
        std::function<void()> fail;
        std::string described;
    };
    const Case cases[] = {
        {"memory", [] { throw std::bad_alloc(); }, kMemory},
        {"a text", [] { throw std::runtime_error("The disk is full."); }, "The disk is full."},
        {"a system error", [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread"); },
         "thread: " + std::make_error_code(std::errc::resource_unavailable_try_again).message()},
        {"an empty text", [] { throw std::runtime_error(""); }, kStopped},
        {"no std::exception", [] { throw 42; }, kStopped},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string storage;
        try
        {
            c.fail();
            FAIL() << "nothing thrown";
        }
        catch (...)
        {
            EXPECT_EQ(DescribeCurrentException(storage, kMemory, kStopped), c.described);
        }
    }
}

}  // namespace
