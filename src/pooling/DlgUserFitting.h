#pragma once

// The user-defined distributions of a pooling group (or of a project): the
// list of named distributions whose parameters the user typed in, each with
// its include/exclude flag, and a modified flag. The "User defined
// distributions" dialog of the program edits one of these records; the core
// keeps only the data.

#include "series/UserParameters.h"

#include <vector>

class CDlgUserFitting
{
public:
    // An empty list, modified.
    CDlgUserFitting() = default;
    CDlgUserFitting(const CDlgUserFitting&) = default;
    // Replaces the list by a copy of the other's and copies its modified flag.
    CDlgUserFitting& operator=(const CDlgUserFitting&) = default;
    virtual ~CDlgUserFitting() = default;

    // A copy of the record at index; a record with an empty name (and the
    // excluded flag set) when the index is negative or past the end, so that
    // callers walking the indices from 0 stop at the first empty name.
    tag_user_parameters GetUserParameters(int index) const;
    // Whether the list holds any record, included or not.
    bool HasDistributions() const { return !m_parameters.empty(); }
    int GetCount() const { return static_cast<int>(m_parameters.size()); }
    const std::vector<tag_user_parameters>& GetList() const { return m_parameters; }
    // Replaces the list (the dialog's OK) and marks the settings modified.
    void SetList(const std::vector<tag_user_parameters>& parameters);

    int IsModified() const { return m_modified; }
    void SetModified(int modified) { m_modified = modified; }

private:
    std::vector<tag_user_parameters> m_parameters;
    int m_modified = 1;
};
