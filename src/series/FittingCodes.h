#pragma once

// The vocabulary of the frequency analysis: distribution codes, fitting-method
// bits and skewness corrections with their display names, the methods the
// fitting-selection dialogs offer for each distribution and the pairs that
// the single-site fitting routine supports.
//
// The name look-ups take the codes the callers hold; a code outside a table
// gives an empty name (and no offered method) instead of reading past it.

#include "text/ExtString.h"

// --- Distribution codes (a plain int). Codes from kFirstUserDistribution on
// name the project's user-defined parameter sets (code 8 + i: the i-th one).
inline constexpr int kDistributionGL = 0;     // generalised logistic
inline constexpr int kDistributionG = 1;      // Gumbel
inline constexpr int kDistributionGEV = 2;    // generalised extreme value
inline constexpr int kDistributionLN3 = 3;    // three-parameter lognormal
inline constexpr int kDistributionP3 = 4;     // Pearson type III
inline constexpr int kDistributionGP = 5;     // generalised Pareto
inline constexpr int kDistributionKAP3 = 6;   // kappa with a fixed second shape
inline constexpr int kDistributionGLNFY = 7;  // generalised logistic of the flood years
inline constexpr int kDistributionCount = 8;
inline constexpr int kFirstUserDistribution = 8;

// --- Fitting methods (a plain int holding one bit).
inline constexpr int kMethodLMOM = 1;  // L-moments
inline constexpr int kMethodLMED = 2;  // L-moments, rescaled to a fitted median of 1 (or QMED)
inline constexpr int kMethodMOM = 4;   // conventional moments
inline constexpr int kMethodMLE = 8;   // maximum likelihood
inline constexpr int kMethodCount = 4;

// --- Skewness corrections of the Pearson type III fit by moments (1-based;
// 0 means none given).
inline constexpr int kSkewCorrectionNone = 1;
inline constexpr int kSkewCorrectionWRC = 2;
inline constexpr int kSkewCorrectionHazen = 3;  // "1+8.5/n"
inline constexpr int kSkewCorrectionBobeeRobitaille = 4;
inline constexpr int kSkewCorrectionCount = 4;

// Bit of the offered-methods set that offers skewness correction code c
// (1 to 4) of the P3 moments fit: 16, 32, 64, 128.
constexpr int OfferedSkewCorrectionBit(int skewCode)
{
    return 16 << (skewCode - 1);
}

// Short ("GL") and long ("Generalised Logistic") name of a distribution code
// 0 to 7; empty for any other code.
const CExtString& GetDistributionShortName(int code);
const CExtString& GetDistributionLongName(int code);

// Table index of a method bit: the position of its highest set bit
// (1 -> 0, 2 -> 1, 4 -> 2, 8 -> 3; 0, 1 and negative values -> 0).
int GetMethodIndex(int methodBit);
// Short ("LMOM") and long ("L-moments") name of a method bit; empty when its
// highest bit lies beyond 8.
const CExtString& GetMethodShortName(int methodBit);
const CExtString& GetMethodLongName(int methodBit);

// Name of a skewness-correction code 1 to 4 ("None", "WRC", "1+8.5/n",
// "B. & R."); empty for any other code.
const CExtString& GetSkewCorrectionName(int skewCode);

// The methods the fitting-selection dialogs offer for a distribution code 0
// to 7: method bits, and for P3 the skewness-correction bits
// (OfferedSkewCorrectionBit); 0 for any other code.
int GetOfferedMethods(int code);

// True when the single-site fitting routine fits the distribution code by the
// method bit:
//            LMOM LMED MOM MLE
//   GL        yes  yes  -   -
//   G         yes  yes yes yes
//   GEV       yes  yes  -  yes
//   LN3       yes  yes yes yes
//   P3        yes  yes yes  -
//   GP        yes  yes  -   -
//   KAP3       -   yes  -   -
//   GL NFY     -    -   -   -   (fitted only by the pooled growth curve)
// Every other pair, other codes and other method values give false.
bool IsFitSupported(int code, int methodBit);
