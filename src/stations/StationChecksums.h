#pragma once

// The computed checksums of stations while one file is written: each
// station's is computed once, however often the file names it (a station
// may be a member of several pooling groups). The stations must not change
// while the object is in use.

#include <cstdint>
#include <unordered_map>

class CStation;
namespace pugi
{
class xml_document;
}  // namespace pugi

class CStationChecksums
{
public:
    // Whether the station's stored checksum equals its computed one.
    bool Agree(const CStation& station);
    // Fills an empty document as CStation::WriteXml does and tells whether
    // the station's checksums agree, taking the computed checksum from the
    // document just written when it is not known yet.
    bool WriteXml(const CStation& station, pugi::xml_document& document);

private:
    std::unordered_map<const CStation*, std::uint32_t> m_computed;
};
