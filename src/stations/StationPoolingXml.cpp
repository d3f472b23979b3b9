/*
 * Pooling-group XML names each member station only by number, under the parent node the caller
 * supplies.
 */
#include "stations/StationPoolingXml.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include "stations/Station.h"
#include "stations/StationXmlNames.h"

namespace
{
constexpr char kFalse[] = "false";
}  // namespace

void CStationPoolingXml::WriteStationNumber(pugi::xml_node parent, const CStation* station)
{
    if (!station)
        return;
    pugi::xml_node element = parent.append_child(StationXml::kStation);
    // The formatted number is a temporary string that lives until the statement ends, long enough
    // for set_value to copy it.
    element.append_attribute(StationXml::kAttrNumber).set_value(fmt::format("{}", station->GetNumber()).c_str());
    element.append_attribute(StationXml::kAttrModified).set_value(kFalse);
}
