#pragma once

// The title by which charts and windows name a pooling group's results.

#include <string>
#include <string_view>

class CPoolingGroup;

// "<name> - urban" or "<name> - rural"; a name of 53 characters or more is
// cut to its first 52.
std::string FormatPoolingGroupSeriesTitle(std::string_view name, bool urbanAdjustment);

// The title of the group from its name and its urban-adjustment flag.
std::string GetPoolingGroupSeriesTitle(const CPoolingGroup& group);
