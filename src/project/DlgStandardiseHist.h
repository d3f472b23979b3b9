#pragma once

// The standardisation option of the historical-data analysis: 1 divides the
// flows by the median of the annual maxima, 3 (the default) leaves them as
// they are; the options are those of CDlgRegStandardize.

class CDlgStandardiseHist
{
public:
    static constexpr int kByMedian = 1;
    static constexpr int kNotStandardised = 3;

    // Option 3; modified.
    CDlgStandardiseHist() = default;

    int GetMode() const { return m_option; }
    // Stores the option and marks the record modified when it differs.
    void SetMode(int option);

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    int m_option = kNotStandardised;
    bool m_modified = true;
};
