#pragma once

// The project's list of return periods (years), as the project document keeps
// it: the list the fitting views, charts and reports use on the three scales
// of GetPlotValues, and the project file stores. The "Return periods" editor
// of the program edits a working copy and commits it here.
//
// A new record starts from the application default list (the main window's
// list from the settings file, else the built-in list), at most kCapacity
// entries, and counts as modified until the project is saved.

#include <vector>

class CDlgReturnPeriods
{
public:
    // Entries a new list holds at most; a longer list set later raises it.
    static constexpr int kCapacity = 20;

    // 2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000.
    static const std::vector<int>& GetBuiltInList();
    // The application default list: the frame state's list when there is a
    // frame state and its list is not empty, else the built-in list.
    static std::vector<int> GetReturnPeriodList();

    // Loads the application default list.
    CDlgReturnPeriods();
    // Loads the given default list (the built-in one when it is empty).
    explicit CDlgReturnPeriods(const std::vector<int>& defaults);

    // "Reset Periods": capacity back to kCapacity, the list reloaded from the
    // application default list, and the record marked modified even when
    // nothing changed.
    void ResetPeriods();

    // The stored list, in order.
    const std::vector<int>& GetReturnPeriods() const { return m_values; }
    int GetCount() const { return static_cast<int>(m_values.size()); }
    int GetCapacity() const { return m_capacity; }

    // Replaces the list (the project reader). Nothing for an empty list or
    // one equal to the stored list; otherwise the capacity grows to the list's
    // length when needed and the record is marked modified.
    void SetReturnPeriods(const std::vector<int>& values);

    // The editor's OK: the rows' values other than 0, in row order, become
    // the list (the capacity grows to the row count when needed); the record
    // is marked modified when the list changed. All rows 0 empty the list.
    void CommitEditedList(const std::vector<int>& rows);

    // The last entry, which is the largest while the list is ascending; 0 for
    // an empty list.
    int GetLargestReturnPeriod() const;

    // One value per entry T, T first raised to 1.00001 when not greater:
    // scale 0 T, 1 the non-exceedance probability 1 - 1/T, 2 the reduced
    // variate of the kind (0 logistic, 1 Gumbel, any other logistic); a scale
    // other than 1 or 2 is scale 0.
    std::vector<double> GetPlotValues(int scale, int reducedVariateKind) const;

    // The reduced variate of the largest return period (clamped as above) for
    // the kind, rounded up to a whole number.
    int GetMaxReducedVariate(int reducedVariateKind) const;

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    void LoadDefaults(const std::vector<int>& defaults);

    int m_capacity = kCapacity;
    std::vector<int> m_values;
    bool m_modified = true;
};
