#include "stations/StationPoolingXml.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include "stations/Station.h"
#include "stations/StationXmlNames.h"

namespace
{
constexpr char kTrue[] = "true";
constexpr char kFalse[] = "false";
}  // namespace

void CStationPoolingXml::WriteStation(pugi::xml_node parent, const CStation* station, bool modified)
{
    if (!station)
        return;
    pugi::xml_document document;
    station->WriteXml(document);
    document.child(StationXml::kStation)
        .append_attribute(StationXml::kAttrModified)
        .set_value(modified ? kTrue : kFalse);
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling())
    {
        if (node.type() != pugi::node_declaration)
            parent.append_copy(node);
    }
}

void CStationPoolingXml::WriteStationNumber(pugi::xml_node parent, const CStation* station)
{
    if (!station)
        return;
    pugi::xml_node element = parent.append_child(StationXml::kStation);
    element.append_attribute(StationXml::kAttrNumber).set_value(fmt::format("{}", station->GetNumber()).c_str());
    element.append_attribute(StationXml::kAttrModified).set_value(kFalse);
}
