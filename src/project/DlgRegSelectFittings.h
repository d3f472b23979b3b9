#pragma once

// The pooled distribution selection of a project: bit c marks distribution
// code c (0 to 8) as chosen for the pooled analysis. The "Select
// distributions" editor of the pooled analysis commits its choice here; the
// project file stores it. The record has no modified flag of its own.

class CDlgRegSelectFittings
{
public:
    static constexpr int kMaxCode = 8;
    static constexpr unsigned kAllCodes = (1u << (kMaxCode + 1)) - 1;

    // Nothing chosen.
    CDlgRegSelectFittings() = default;

    // Whether code 0 to 8 is chosen; false for any other code.
    bool IsSelected(int code) const;
    // Sets or clears the bit of code 0 to 8; other codes are ignored.
    void SetSelected(int code, bool on);
    bool HasSelection() const { return m_selection != 0; }

    // The whole bit set, as the editor and the project file use it; bits
    // above code 8 are dropped.
    unsigned GetSelection() const { return m_selection; }
    void SetSelection(unsigned selection) { m_selection = selection & kAllCodes; }

private:
    static bool IsCode(int code) { return code >= 0 && code <= kMaxCode; }

    unsigned m_selection = 0;
};
