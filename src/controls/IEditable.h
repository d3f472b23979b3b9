#pragma once

// A place whose station data can be edited: the record pages and the
// station details view. The edit-mode panel drives it.

class CIEditable
{
public:
    virtual ~CIEditable() = default;

    // Enters edit mode. False when editing could not start (the user has
    // been told why); the place stays as it was.
    virtual bool BeginEdit() = 0;
    // Leaves edit mode keeping the changes.
    virtual void SaveEdit() = 0;
    // Leaves edit mode putting back what was there when editing began or was
    // last saved. False when that could not be put back (the user has been
    // told why): the edits stay and editing goes on.
    virtual bool CancelEdit() = 0;
    // Whether the place, in edit mode, holds changes since editing began or
    // was last saved: a place that holds none is not asked about at a close.
    virtual bool HoldsEdits() const { return true; }
};
