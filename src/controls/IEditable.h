#pragma once

// A place whose station data can be edited: the record pages and the
// station details view. The edit-mode panel drives it.

class CIEditable
{
public:
    virtual ~CIEditable() = default;

    // Enters edit mode.
    virtual void BeginEdit() = 0;
    // Leaves edit mode keeping the changes.
    virtual void SaveEdit() = 0;
    // Leaves edit mode putting back what was there when editing began or was
    // last saved.
    virtual void CancelEdit() = 0;
};
