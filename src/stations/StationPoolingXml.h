#pragma once

// The "Station" element that pooling-group XML carries for a member: its
// number alone.

namespace pugi
{
class xml_node;
}

class CStation;

class CStationPoolingXml
{
public:
    // Appends <Station number="..." modified="false" />. Nothing for a null
    // station.
    static void WriteStationNumber(pugi::xml_node parent, const CStation* station);
};
