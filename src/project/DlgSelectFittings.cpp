/*
 * Stores one method bit set per distribution and answers whether a given fitting is in it.
 * HasMethod turns a method code into its bit, and moments are split further by skew option. Every
 * setter compares before storing, so the modified flag rises only on a real change.
 */
#include "project/DlgSelectFittings.h"

#include <algorithm>

int CDlgSelectFittings::GetMethods(int code) const
{
    return IsCode(code) ? m_methods[static_cast<std::size_t>(code)] : 0;
}

void CDlgSelectFittings::SetMethods(int code, int methods)
{
    if (!IsCode(code))
        return;
    int& stored = m_methods[static_cast<std::size_t>(code)];
    if (stored == methods)
        return;
    stored = methods;
    m_modified = true;
}

bool CDlgSelectFittings::HasMethod(int code, int method, int skewOption) const
{
    if (!IsCode(code))
        return false;
    int bit = 0;
    switch (method)
    {
    case kMethodLMoments:
        bit = kSetLMoments;
        break;
    case kMethodLMedian:
        bit = kSetLMedian;
        break;
    case kMethodMaximumLikelihood:
        bit = kSetMaximumLikelihood;
        break;
    case kMethodMoments:
        // Only the skew options exist: a larger one would reach the
        // maximum-likelihood bit.
        if (skewOption < 0 || skewOption > kMaxSkewOption)
            return false;
        // Skew options 0 and 1 both test 0x4; option 3, for instance, tests 0x4 << 2 = 0x10.
        bit = skewOption == 0 ? kSetMoments : kSetMoments << (skewOption - 1);
        break;
    default:
        return false;
    }
    return (GetMethods(code) & bit) != 0;
}

void CDlgSelectFittings::CommitMethods(const std::array<int, kDistributionCount>& methods)
{
    // Whole-array comparison: one differing set stores all seven at once.
    if (methods == m_methods)
        return;
    m_methods = methods;
    m_modified = true;
}

bool CDlgSelectFittings::HasSelection() const
{
    return std::any_of(m_methods.begin(), m_methods.end(), [](int methods) { return methods != 0; });
}
