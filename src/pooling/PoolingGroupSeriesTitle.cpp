/*
 * Builds the title of a group's results from its name, cut to 52 characters, and its
 * urban-adjustment flag.
 */
#include "pooling/PoolingGroupSeriesTitle.h"

#include "pooling/PoolingGroup.h"

namespace
{
constexpr std::size_t kSeriesTitleNameLength = 52;
}

std::string FormatPoolingGroupSeriesTitle(std::string_view name, bool urbanAdjustment)
{
    // A name shorter than the limit is taken whole by substr.
    std::string title(name.substr(0, kSeriesTitleNameLength));
    title += " - ";
    title += urbanAdjustment ? "urban" : "rural";
    return title;
}

std::string GetPoolingGroupSeriesTitle(const CPoolingGroup& group)
{
    return FormatPoolingGroupSeriesTitle(group.GetName(), group.GetUrbanAdjustment());
}
