#include "text/ExceptionText.h"

#include <exception>
#include <new>

std::string_view DescribeCurrentException(std::string& storage, std::string_view outOfMemory,
                                          std::string_view stopped) noexcept
{
    // The reason is copied only once the exception is caught: when memory
    // ran out the text is a constant, and a copy that fails falls back to
    // one.
    std::string_view text;
    try
    {
        throw;
    }
    catch (const std::bad_alloc&)
    {
        text = outOfMemory;
    }
    catch (const std::exception& error)
    {
        try
        {
            storage = error.what();
            text = storage;
        }
        catch (...)
        {
            text = outOfMemory;
        }
    }
    catch (...)
    {
        text = stopped;
    }
    return text.empty() ? stopped : text;
}
