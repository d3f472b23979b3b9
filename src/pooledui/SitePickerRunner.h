#pragma once

// The one road to the "Add Station" site picker of the pooled-analysis
// pages. The program installs the picker dialog; tests install a script.
// Without a runner the picker counts as cancelled.

#include <functional>

class CPoolingGroup;
class CStation;

// What the picker gave back: whether the user pressed OK, and the station
// chosen (null when OK was pressed without a choice). The station belongs to
// the project or the station pool, never to the caller.
struct CSitePickerResult
{
    bool accepted = false;
    CStation* station = nullptr;
};

// (pooling group the picker serves) -> the picker's answer.
using CSitePickerRunner = std::function<CSitePickerResult(CPoolingGroup& group)>;

// Installs a runner (an empty one: none) and returns the one it replaces.
CSitePickerRunner SetSitePickerRunner(CSitePickerRunner runner);

// Runs the picker for the group; cancelled when no runner is installed.
CSitePickerResult RunSitePicker(CPoolingGroup& group);
