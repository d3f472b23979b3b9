#pragma once

// The "Station" elements that pooling-group XML carries for its members: the
// whole station, or its number alone.

namespace pugi
{
class xml_node;
}

class CStation;

class CStationPoolingXml
{
public:
    // Appends the station's "Station" element (CStation::WriteXml) to parent,
    // with "modified" ("true" or "false") after "checksum". Nothing for a
    // null station.
    static void WriteStation(pugi::xml_node parent, const CStation* station, bool modified);
    // Appends <Station number="..." modified="false" />. Nothing for a null
    // station.
    static void WriteStationNumber(pugi::xml_node parent, const CStation* station);
};
