#pragma once

// The read-outs of the heterogeneity and goodness-of-fit views and their
// clipboard texts, from the regional-test results of a pooling group. Every
// value is written as printf's "%5.4f " (four decimals, at least five
// characters, a trailing blank) whatever the process locale.

#include <array>
#include <string>

class CGoodnessOfFitResult;
class CHeterogeneityResult;

// "%5.4f " of the value.
std::string FormatRegionalTestValue(double value);

// The class of H1 (dispersion of L-CV) and the advice for H2 (L-CV /
// L-skewness distance): below 1, below 2, below 4, otherwise (a NaN falls
// into the last).
std::string ClassifyHeterogeneity(double h1);
std::string AdviseOnHeterogeneity(double h2);

// The heterogeneity view's texts; all empty without a result.
struct CHeterogeneityReadout
{
    bool present = false;
    unsigned simulations = 0;
    // Measure 1: observed, simulated mean, simulated s.d., H1 (statics
    // 1202, 1204, 1206, 1208); measure 2 the same (1203, 1205, 1207, 1209).
    std::array<std::string, 4> lcvSpread;
    std::array<std::string, 4> distance;
    std::string classification;  // from H1
    std::string advice;          // from H2
};
CHeterogeneityReadout MakeHeterogeneityReadout(const CHeterogeneityResult* result);
std::string MakeHeterogeneityClipboardText(const CHeterogeneityResult* result);

// The rows of the goodness view: GL, GEV, P3, GP and KAP3 of the standard
// result (its entries 0, 1, 3, 4, 5), then GL of the non-flood-year result.
inline constexpr int kGoodnessRowCount = 6;
extern const std::array<const char*, kGoodnessRowCount> kGoodnessRowLabels;

// The acceptable-fit limit of |Z|.
inline constexpr double kGoodnessAcceptLimit = 1.645;
// "*" when |z| is below the limit, else empty.
std::string GoodnessMark(double z);

struct CGoodnessReadout
{
    // Each row's "%5.4f " value and mark; empty for a row whose result is
    // missing.
    std::array<std::string, kGoodnessRowCount> values;
    std::array<std::string, kGoodnessRowCount> marks;
    // The count of the last result present; -1 when neither is.
    long long simulations = -1;
};
CGoodnessReadout MakeGoodnessReadout(const CGoodnessOfFitResult* standard, const CGoodnessOfFitResult* nonFloodYears);
// Only the heading unless both results are present.
std::string MakeGoodnessClipboardText(const CGoodnessOfFitResult* standard,
                                      const CGoodnessOfFitResult* nonFloodYears);
