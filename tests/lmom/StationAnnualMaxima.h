#pragma once

// Reads the annual maxima of the synthetic sample station 99001 from
// samples/station-99001/99001.AM: the values after the comma of each line
// between "[AM VALUES]" and "[END]".

#include <charconv>
#include <fstream>
#include <string>
#include <vector>

namespace lmomtest {

inline std::vector<double> ReadStationAnnualMaxima()
{
    std::ifstream in(TARNEL_SOURCE_DIR "/samples/station-99001/99001.AM", std::ios::binary);
    std::vector<double> values;
    std::string line;
    bool inValues = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "[AM VALUES]") {
            inValues = true;
            continue;
        }
        if (line == "[END]")
            inValues = false;
        const auto comma = line.find(',');
        if (!inValues || comma == std::string::npos)
            continue;
        std::size_t start = comma + 1;
        while (start < line.size() && line[start] == ' ')
            ++start;
        double v = 0.0;
        const auto [ptr, ec] = std::from_chars(line.data() + start, line.data() + line.size(), v);
        if (ec == std::errc())
            values.push_back(v);
    }
    return values;
}

}  // namespace lmomtest
