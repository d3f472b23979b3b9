/*
 * Keeps each station's computed checksum by address, so a file naming a station several times
 * computes it once, and compares it with the station's stored checksum.
 */
#include "stations/StationChecksums.h"

#include <pugixml.hpp>

#include "stations/Station.h"

bool CStationChecksums::Agree(const CStation& station)
{
    auto found = m_computed.find(&station);
    if (found == m_computed.end())
        found = m_computed.emplace(&station, station.ComputeChecksum()).first;
    return found->second == station.GetStoredChecksum();
}

bool CStationChecksums::WriteXml(const CStation& station, pugi::xml_document& document)
{
    // The document is filled first, so it is written even when the station's checksum is already
    // known.
    station.WriteXml(document);
    auto found = m_computed.find(&station);
    // A station that keeps its checksum answers from it at no cost; otherwise the document just
    // written is checksummed instead of writing the station again.
    if (found == m_computed.end())
    {
        // The written tree holds the series' kept entries, which the
        // checksum leaves out.
        const std::uint32_t computed = station.IsChecksumKept() || station.HasKeptSeriesEntries()
                                           ? station.ComputeChecksum()
                                           : CStation::ComputeChecksum(document);
        found = m_computed.emplace(&station, computed).first;
    }
    return found->second == station.GetStoredChecksum();
}
