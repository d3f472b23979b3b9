#pragma once

// The words for a failure that was caught: one rule for every place that
// tells the user why something stopped (the commands' box, the net below the
// event handlers, a written report that could not be shown).

#include <string>
#include <string_view>

// Only inside a catch block: the text for the exception being handled.
// outOfMemory for std::bad_alloc; the exception's own text for any other
// std::exception (std::system_error included); stopped for anything else
// and for an exception whose text is empty. A text that must be copied is
// copied into storage; when even that copy fails, outOfMemory. Never
// allocates but for that copy, and never throws.
std::string_view DescribeCurrentException(std::string& storage, std::string_view outOfMemory,
                                          std::string_view stopped) noexcept;
