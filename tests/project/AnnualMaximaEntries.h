#pragma once

// Project file texts given annual-maximum entries of the tests' choosing,
// put where the writer keeps the entries it could not read.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tarnel_test
{

// The text with the entries put at the end of the nth "AMValues" (0: the
// first), one tab deeper than its end tag, where the writer puts unread
// entries.
inline std::string WithAnnualMaximaEntries(std::string text, int nth, const std::vector<std::string>& entries)
{
    std::size_t at = 0;
    for (int i = 0; i <= nth; ++i)
    {
        at = text.find("</AMValues>", i == 0 ? 0 : at + 1);
        EXPECT_NE(at, std::string::npos);
    }
    const std::size_t lineStart = text.rfind('\n', at) + 1;
    const std::string indent = text.substr(lineStart, at - lineStart);
    std::string inserted;
    for (const std::string& entry : entries)
        inserted += indent + "\t" + entry + "\n";
    text.insert(lineStart, inserted);
    return text;
}

}  // namespace tarnel_test
