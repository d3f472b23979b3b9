#pragma once

// Hosking & Wallis's North Cascades example (annual precipitation totals at
// 19 sites; J. R. M. Hosking and J. R. Wallis, "Regional Frequency Analysis",
// Cambridge University Press, 1997, the example of chapters 3 to 5, and the
// example output of Hosking's regional test routine): record length, mean,
// L-CV, t3, t4, t5.
// Shared by the tests and the benchmark of the regional test.

#include <array>
#include <vector>

namespace lmomtest {

struct CascadesSite {
    int n;
    std::array<double, 5> row;  // l1, L-CV, t3, t4, t5
};

inline const std::array<CascadesSite, 19> kCascades = {{
    {98, {19.685, 0.1209, 0.0488, 0.1433, -0.0004}},
    {59, {62.580, 0.0915, 0.0105, 0.1569, 0.0020}},
    {90, {40.852, 0.1124, 0.0614, 0.1541, -0.0058}},
    {61, {46.045, 0.1032, 0.0417, 0.1429, -0.0022}},
    {65, {45.021, 0.0967, -0.0134, 0.1568, 0.0173}},
    {86, {31.042, 0.1328, -0.0176, 0.1206, 0.0235}},
    {78, {80.143, 0.1008, 0.0943, 0.1967, 0.0856}},
    {72, {41.305, 0.1143, 0.0555, 0.1210, 0.0487}},
    {67, {30.585, 0.1107, 0.0478, 0.1371, 0.0316}},
    {99, {32.932, 0.1179, 0.0492, 0.0900, 0.0225}},
    {49, {17.560, 0.1308, 0.0940, 0.1273, 0.0352}},
    {61, {69.518, 0.1119, -0.0429, 0.0927, -0.0061}},
    {69, {47.653, 0.1018, 0.0435, 0.1446, -0.0056}},
    {73, {102.501, 0.1025, 0.0182, 0.1047, -0.0221}},
    {70, {52.413, 0.1054, -0.0224, 0.1664, 0.0035}},
    {66, {79.696, 0.1174, 0.0124, 0.1317, -0.0176}},
    {59, {44.643, 0.1115, -0.0346, 0.1032, 0.0083}},
    {74, {58.655, 0.1003, 0.0446, 0.1450, -0.0379}},
    {82, {39.024, 0.1046, 0.0128, 0.1583, 0.0443}},
}};

inline std::vector<int> CascadesLengths()
{
    std::vector<int> n;
    for (const CascadesSite& s : kCascades)
        n.push_back(s.n);
    return n;
}

inline std::vector<double> CascadesRows()
{
    std::vector<double> rows;
    for (const CascadesSite& s : kCascades)
        rows.insert(rows.end(), s.row.begin(), s.row.end());
    return rows;
}

}  // namespace lmomtest
