#pragma once

// A figure of a process's status file (/proc/<pid>/status, or
// /proc/self/status): a number of kB (VmRSS, VmHWM) or a count (Threads);
// 0 when the file or the figure cannot be read.

#include <charconv>
#include <fstream>
#include <string>

inline double ProcStatusValue(const std::string& statusPath, const std::string& key)
{
    std::ifstream status(statusPath);
    for (std::string line; std::getline(status, line);)
    {
        if (!line.starts_with(key + ":"))
            continue;
        const std::size_t digits = line.find_first_of("0123456789");
        long value = 0;
        if (digits != std::string::npos)
            std::from_chars(line.data() + digits, line.data() + line.size(), value);
        return static_cast<double>(value);
    }
    return 0.0;
}
