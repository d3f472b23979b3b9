#pragma once

// A view of the project document: told of every change through the
// document's update with a hint bit mask that says what changed and, for
// some hints, the object concerned. The Qt program's views implement it.

class CIDocView
{
public:
    virtual ~CIDocView() = default;

    // sender: the view that caused the change (never this one), or null.
    // object: what the hint names, or null; for the station-pool hint (256)
    // the pool's record array (const std::vector<CStationScale>*).
    virtual void OnUpdate(CIDocView* sender, int hint, const void* object) = 0;
};
