#pragma once

// The standardisation options of the single-site and pooled analyses, as the
// project document keeps them: whether flows are divided by a standardising
// value before a growth curve is fitted. Option 0 divides by the mean of the
// annual maxima, 1 by the median (QMED), 2 by a user-defined value, 3 not at
// all. The program's editors offer 1 and 3 (single site) or 1 (pooled); the
// other values come from project files and the document's setters.

class CDlgRegStandardize
{
public:
    static constexpr int kByMean = 0;
    static constexpr int kByMedian = 1;
    static constexpr int kByUserValue = 2;
    static constexpr int kNotStandardised = 3;

    // Option 1 (median); modified.
    CDlgRegStandardize() = default;
    virtual ~CDlgRegStandardize() = default;

    int GetOption() const { return m_option; }
    // Stores the option and marks the record modified when it differs.
    void SetMode(int option);

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    int m_option = kByMedian;
    bool m_modified = true;
};

// The single-site record: the pooled record with a flag that the document
// clears before each showing of the editor.
class CDlgStandardize : public CDlgRegStandardize
{
public:
    void SetFlag(int value) { m_flag = value; }
    int GetFlag() const { return m_flag; }

private:
    int m_flag = 0;
};
