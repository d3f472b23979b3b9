/*
 * Name look-ups and method tables for the frequency analysis. Each name table is a function-local
 * static array indexed by distribution code, method index or skewness code minus one; Lookup
 * bounds-checks every index and returns one shared empty string outside the table. Method bits
 * become table indices through the position of their highest bit. The offered and supported tables
 * differ: P3 offers its skewness-correction bits where the others would hold MLE, and GL NFY is
 * offered LMOM and LMED but supported for neither.
 */
#include "series/FittingCodes.h"

#include <array>
#include <bit>

namespace
{

// A static so that the reference handed back for an out-of-range code stays valid after the call.
const CExtString& EmptyName()
{
    static const CExtString empty;
    return empty;
}

template <std::size_t N>
const CExtString& Lookup(const std::array<CExtString, N>& table, int index)
{
    // The check is made on the signed int before the conversion, so a negative code gives the
    // empty name instead of wrapping to a huge index.
    if (index < 0 || index >= static_cast<int>(N))
        return EmptyName();
    return table[static_cast<std::size_t>(index)];
}

const std::array<CExtString, kDistributionCount>& DistributionShortNames()
{
    // Order must follow the kDistribution constants, since the code is the index: "GEV" sits at
    // kDistributionGEV = 2.
    static const std::array<CExtString, kDistributionCount> names = {
        "GL", "G", "GEV", "LN3", "P3", "GP", "KAP3", "GL NFY"};
    return names;
}

const std::array<CExtString, kDistributionCount>& DistributionLongNames()
{
    static const std::array<CExtString, kDistributionCount> names = {
        "Generalised Logistic",
        "Gumbel",
        "Generalised Extreme Value",
        "3-Parameter Lognormal",
        "Pearson Type III",
        "Generalised Pareto",
        "Kappa 3",
        "Generalised Logistic - Non-flood years"};
    return names;
}

const std::array<CExtString, kMethodCount>& MethodShortNames()
{
    // Ordered by bit position, matching GetMethodIndex: bit 8 has width 4, so index 3 gives "MLE".
    static const std::array<CExtString, kMethodCount> names = {"LMOM", "LMED", "MOM", "MLE"};
    return names;
}

const std::array<CExtString, kMethodCount>& MethodLongNames()
{
    static const std::array<CExtString, kMethodCount> names = {"L-moments", "L-median", "Moments",
                                                                "Maximum Likelihood"};
    return names;
}

const std::array<CExtString, kSkewCorrectionCount>& SkewCorrectionNames()
{
    // Indexed by skewCode - 1, so code 0 (none given) becomes -1 and gets the empty name.
    static const std::array<CExtString, kSkewCorrectionCount> names = {"None", "WRC", "1+8.5/n",
                                                                        "B. & R."};
    return names;
}

// Offered methods by distribution code.
constexpr int kOfferedP3 = kMethodLMOM | kMethodLMED | kMethodMOM | OfferedSkewCorrectionBit(1) |
                           OfferedSkewCorrectionBit(2) | OfferedSkewCorrectionBit(3) |
                           OfferedSkewCorrectionBit(4);
// The P3 entry carries bits 16 to 128 for its skewness corrections on top of the method bits, so
// callers must mask before treating the value as method bits alone.
constexpr std::array<int, kDistributionCount> kOfferedMethods = {
    kMethodLMOM | kMethodLMED,                            // GL
    kMethodLMOM | kMethodLMED | kMethodMOM | kMethodMLE,  // G
    kMethodLMOM | kMethodLMED | kMethodMLE,               // GEV
    kMethodLMOM | kMethodLMED | kMethodMOM | kMethodMLE,  // LN3
    kOfferedP3,                                           // P3
    kMethodLMOM | kMethodLMED,                            // GP
    kMethodLMED,                                          // KAP3
    kMethodLMOM | kMethodLMED};                           // GL NFY

// Pairs the single-site fitting routine supports, by distribution code.
constexpr std::array<int, kDistributionCount> kSupportedMethods = {
    kMethodLMOM | kMethodLMED,                            // GL
    kMethodLMOM | kMethodLMED | kMethodMOM | kMethodMLE,  // G
    kMethodLMOM | kMethodLMED | kMethodMLE,               // GEV
    kMethodLMOM | kMethodLMED | kMethodMOM | kMethodMLE,  // LN3
    kMethodLMOM | kMethodLMED | kMethodMOM,               // P3
    kMethodLMOM | kMethodLMED,                            // GP
    kMethodLMED,                                          // KAP3
    0};                                                   // GL NFY

}  // namespace

const CExtString& GetDistributionShortName(int code)
{
    return Lookup(DistributionShortNames(), code);
}

const CExtString& GetDistributionLongName(int code)
{
    return Lookup(DistributionLongNames(), code);
}

int GetMethodIndex(int methodBit)
{
    // 0, 1 and negative values all map to index 0, so an unset method reads as "LMOM".
    if (methodBit <= 1)
        return 0;
    // bit_width counts the bits up to the highest one set: 8 has width 4, giving index 3. A mixed
    // value such as 3 gives 1 (LMED), and 16 gives 4, which lies past the name tables and so gets
    // an empty name.
    return std::bit_width(static_cast<unsigned>(methodBit)) - 1;
}

const CExtString& GetMethodShortName(int methodBit)
{
    return Lookup(MethodShortNames(), GetMethodIndex(methodBit));
}

const CExtString& GetMethodLongName(int methodBit)
{
    return Lookup(MethodLongNames(), GetMethodIndex(methodBit));
}

const CExtString& GetSkewCorrectionName(int skewCode)
{
    return Lookup(SkewCorrectionNames(), skewCode - 1);
}

int GetOfferedMethods(int code)
{
    if (code < 0 || code >= kDistributionCount)
        return 0;
    return kOfferedMethods[static_cast<std::size_t>(code)];
}

bool IsFitSupported(int code, int methodBit)
{
    if (code < 0 || code >= kDistributionCount)
        return false;
    // Only a single method bit is accepted, so combinations such as 3 and the skewness bits 16 to
    // 128 are refused even when each of their bits is supported.
    if (methodBit != kMethodLMOM && methodBit != kMethodLMED && methodBit != kMethodMOM &&
        methodBit != kMethodMLE)
        return false;
    return (kSupportedMethods[static_cast<std::size_t>(code)] & methodBit) != 0;
}
