#pragma once

// The single-site distribution selection of a project: for each distribution
// code 0 to 6 the set of fitting methods the single-site analysis computes.
// The "Select distributions" editor of the program edits a working copy and
// commits it here; the project file stores the sets.
//
// Method set of one distribution:
//   0x1  L-moments (method 1)
//   0x2  L-median (method 2)
//   0x4  moments (method 4); for Pearson Type III skew option 1 "None"
//   0x8, 0x10, 0x20  Pearson Type III by moments with skew options 2, 3, 4
//   0x40 maximum likelihood (method 8)
// Skew option j (1 to 4) is the bit 0x4 << (j - 1); the bits 0x4 to 0x20 form
// the skew set. Distributions other than Pearson Type III use only 0x4.

#include <array>

class CDlgSelectFittings
{
public:
    static constexpr int kDistributionCount = 7;

    static constexpr int kSetLMoments = 0x1;
    static constexpr int kSetLMedian = 0x2;
    static constexpr int kSetMoments = 0x4;
    static constexpr int kSetSkewOptions = 0x3C;
    static constexpr int kSetMaximumLikelihood = 0x40;

    // Fitting-method codes of HasMethod.
    static constexpr int kMethodLMoments = 1;
    static constexpr int kMethodLMedian = 2;
    static constexpr int kMethodMoments = 4;
    static constexpr int kMethodMaximumLikelihood = 8;
    static constexpr int kMaxSkewOption = 4;

    // Nothing chosen; modified.
    CDlgSelectFittings() = default;

    // The method set of codes 0 to 6; 0 for any other code.
    int GetMethods(int code) const;
    // Stores the set of codes 0 to 6 and marks the record modified when it
    // differs from the stored one; other codes are ignored.
    void SetMethods(int code, int methods);
    // Whether the stored set of the code holds the fitting: method 1, 2 or 8
    // tests its bit; method 4 tests 0x4 for skew option 0 and the bit of skew
    // option 1 to 4 otherwise. False for codes outside 0 to 6, other methods
    // and other skew options.
    bool HasMethod(int code, int method, int skewOption) const;
    // The editor's OK: when any of the seven sets differs from the stored
    // one, all are stored and the record is marked modified.
    void CommitMethods(const std::array<int, kDistributionCount>& methods);
    // Whether any of the seven sets is not 0.
    bool HasSelection() const;

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    static bool IsCode(int code) { return code >= 0 && code < kDistributionCount; }

    std::array<int, kDistributionCount> m_methods{};
    bool m_modified = true;
};
