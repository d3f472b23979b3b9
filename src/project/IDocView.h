#pragma once

// A view of the project document: told of every change through the
// document's UpdateAllViewsEx with a hint bit mask that says what changed and
// the object concerned - a station, a pooling group, the station pool - or
// null; a receiver tells the objects apart with dynamic_cast. The Qt
// program's views implement it and add themselves to the document's view
// list; the document never deletes a view.

class CObject;

class CIDocView
{
public:
    virtual ~CIDocView() = default;

    // sender: the view that caused the change (never this one), or null.
    virtual void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) = 0;
};
