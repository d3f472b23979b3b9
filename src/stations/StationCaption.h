#pragma once

// A station window's caption as shown and as printed in the page headings of
// its print-out. The station is named by its label without markers: the "*"
// of the caption says that the station holds changes not saved yet, and the
// printed heading, a name on paper, leaves it out.

#include <string_view>

#include <fmt/format.h>

#include "stations/Station.h"
#include "text/ExtString.h"

struct SStationCaption
{
    CExtString shown;    // "<title><label>[*][ {Part rejected}]"
    CExtString printed;  // the same without the "*"
};

inline SStationCaption FormatStationCaption(std::string_view title, const CStation& station)
{
    const CExtString label = FormatStationLabelUnmarked(&station);
    const std::string_view unsaved = station.HasUnsavedChanges() ? "*" : "";
    const std::string_view rejected = station.HasRejectedPeriods() ? " {Part rejected}" : "";
    return {fmt::format("{}{}{}{}", title, std::string_view(label), unsaved, rejected),
            fmt::format("{}{}{}", title, std::string_view(label), rejected)};
}
