/*
 * Turns the regional-test results of a pooling group into the texts of the heterogeneity and
 * goodness-of-fit views and their clipboard copies. For heterogeneity, both measures are formatted
 * as four values each, and one shared set of thresholds turns H1 into a class and H2 into advice.
 * For goodness of fit, each of the six rows reads one Z entry, chosen by kGoodnessRowEntries, from
 * the standard result, except the last row, which reads the non-flood-year result; a mark is set
 * when |Z| is below the acceptance limit. The clipboard texts repeat the same values as
 * tab-separated lines.
 */
#include "project/PooledRegionalTestTexts.h"

#include "pooling/GoodnessOfFitResult.h"
#include "pooling/HeterogeneityResult.h"

#include <fmt/format.h>

#include <cmath>

namespace
{

// Measures of the result arrays.
constexpr int kRegionalLcvSpreadMeasure = 0;
// Indexes the measure arrays of a heterogeneity result: entry 0 gives H1 and entry 1 gives H2.
constexpr int kRegionalDistanceMeasure = 1;

// The result entry of each goodness row (the last row reads the non-flood
// year result).
constexpr std::array<int, kGoodnessRowCount> kGoodnessRowEntries = {
    CGoodnessOfFitResult::kGL,  CGoodnessOfFitResult::kGEV,  CGoodnessOfFitResult::kP3,
    CGoodnessOfFitResult::kGP,  CGoodnessOfFitResult::kKAP3, CGoodnessOfFitResult::kGL,
};

// Thresholds shared by the class and the advice: for example h 1.5 gives 1 and h -0.3 gives 0, and
// h 4.0 or more gives 3.
int HeterogeneityClass(double h)
{
    if (h < 1.0)
        return 0;
    if (h < 2.0)
        return 1;
    if (h < 4.0)
        return 2;
    return 3;
}

// The order (observed, simulated mean, simulated s.d., H) matches the four label arrays of the
// clipboard text.
std::array<std::string, 4> MeasureTexts(const CHeterogeneityResult& result, int measure)
{
    return {FormatRegionalTestValue(result.observed[measure]), FormatRegionalTestValue(result.simulatedMean[measure]),
            FormatRegionalTestValue(result.simulatedSd[measure]), FormatRegionalTestValue(result.h[measure])};
}

// The value has no trailing blank here, unlike FormatRegionalTestValue; z -0.512 gives "Gen.
// Logistic\t-0.5120 *\n".
std::string GoodnessClipboardLine(const char* label, double z)
{
    return fmt::format("{}\t{:5.4f}{}\n", label, z, GoodnessMark(z).empty() ? "" : " *");
}

}  // namespace

// Row order matches kGoodnessRowEntries, so the last label belongs to the non-flood-year result.
const std::array<const char*, kGoodnessRowCount> kGoodnessRowLabels = {
    "Gen. Logistic", "Gen. Extreme Value", "Pearson Type III", "Gen. Pareto", "Kappa 3", "Gen. Logistic NFY",
};

// For example 2.5 gives "2.5000 " and -1.2 gives "-1.2000 ".
std::string FormatRegionalTestValue(double value)
{
    return fmt::format("{:5.4f} ", value);
}

std::string ClassifyHeterogeneity(double h1)
{
    static constexpr const char* kClasses[] = {"Acceptably homogeneous", "Possibly heterogeneous", "Heterogeneous",
                                               "Strongly Heterogeneous"};
    // HeterogeneityClass only returns 0 to 3, so the index always lies within the four texts.
    return kClasses[HeterogeneityClass(h1)];
}

std::string AdviseOnHeterogeneity(double h2)
{
    static constexpr const char* kAdvice[] = {
        "The pooling group is acceptably homogeneous and a review of the pooling group is not required.",
        "The pooling group is possibly heterogeneous and a review of the pooling group is optional.",
        "The pooling group is heterogeneous and a review of the pooling group is desirable.",
        "The pooling group is strongly heterogeneous and a review of the pooling group is essential.",
    };
    return kAdvice[HeterogeneityClass(h2)];
}

CHeterogeneityReadout MakeHeterogeneityReadout(const CHeterogeneityResult* result)
{
    CHeterogeneityReadout readout;
    // Without a result the readout keeps its defaults: not present, 0 simulations and empty texts.
    if (!result)
        return readout;
    readout.present = true;
    readout.simulations = static_cast<unsigned>(result->simulations);
    readout.lcvSpread = MeasureTexts(*result, kRegionalLcvSpreadMeasure);
    readout.distance = MeasureTexts(*result, kRegionalDistanceMeasure);
    // The class comes from the spread measure's H and the advice from the distance measure's H.
    readout.classification = ClassifyHeterogeneity(result->h[kRegionalLcvSpreadMeasure]);
    readout.advice = AdviseOnHeterogeneity(result->h[kRegionalDistanceMeasure]);
    return readout;
}

std::string MakeHeterogeneityClipboardText(const CHeterogeneityResult* result)
{
    std::string text = "Heterogeneity measures\n\n";
    // Without a result only the heading is copied.
    if (!result)
        return text;
    const CHeterogeneityReadout readout = MakeHeterogeneityReadout(result);
    static constexpr const char* kDistanceLabels[] = {"Observed average", "Simulated mean of average",
                                                      "Simulated S.D. of average", "Standardised test value H2"};
    static constexpr const char* kSpreadLabels[] = {"Observed", "Simulated mean", "Simulated S.D.",
                                                    "Standardised test value H1"};
    text += fmt::format("Number of simulations\t{}\n\n", readout.simulations);
    // The distance block and its advice come first, then the spread block and its class, which is
    // the reverse of the readout's field order.
    text += "L-CV/L-skewness distance\n";
    for (int i = 0; i < 4; ++i)
        text += fmt::format("{}\t{}\n", kDistanceLabels[i], readout.distance[i]);
    text += readout.advice + "\n\n";
    text += "Standard deviation of L-CV\n";
    for (int i = 0; i < 4; ++i)
        text += fmt::format("{}\t{}\n", kSpreadLabels[i], readout.lcvSpread[i]);
    text += readout.classification + "\n";
    return text;
}

std::string GoodnessMark(double z)
{
    return std::fabs(z) < kGoodnessAcceptLimit ? "*" : "";
}

CGoodnessReadout MakeGoodnessReadout(const CGoodnessOfFitResult* standard, const CGoodnessOfFitResult* nonFloodYears)
{
    CGoodnessReadout readout;
    for (int row = 0; row < kGoodnessRowCount; ++row)
    {
        // The last row takes the non-flood-year result and every other row the standard one.
        const CGoodnessOfFitResult* result = row + 1 == kGoodnessRowCount ? nonFloodYears : standard;
        if (!result)
            continue;
        const double z = result->z[kGoodnessRowEntries[row]];
        readout.values[row] = FormatRegionalTestValue(z);
        readout.marks[row] = GoodnessMark(z);
        // Each present result overwrites the count, so the non-flood-year count wins whenever that
        // result exists.
        readout.simulations = result->simulations;
    }
    return readout;
}

std::string MakeGoodnessClipboardText(const CGoodnessOfFitResult* standard,
                                      const CGoodnessOfFitResult* nonFloodYears)
{
    std::string text = "Goodness of fit details\n\n";
    if (!standard || !nonFloodYears)
        return text;
    // The count written is the standard result's, even though the last row comes from the other
    // result.
    text += fmt::format("Number of simulations\t{}\n\n", standard->simulations);
    text += "Fitting\tZ value\n";
    for (int row = 0; row < kGoodnessRowCount; ++row)
    {
        const CGoodnessOfFitResult& result = row + 1 == kGoodnessRowCount ? *nonFloodYears : *standard;
        text += GoodnessClipboardLine(kGoodnessRowLabels[row], result.z[kGoodnessRowEntries[row]]);
    }
    text += "Lowest absolute Z-value indicates best fit.\n";
    // The limit is written with three decimals, giving 1.645.
    text += fmt::format("* Distribution gives an acceptable fit (absolute Z value < {:.3f})\n", kGoodnessAcceptLimit);
    return text;
}
