// A station file (the descriptor document or the "Station" document), loaded
// from disk as the program loads it, then saved and loaded again.
//
// Input: the bytes of the station's XML file.

#include "FuzzSupport.h"

#include "stations/Station.h"

#include <filesystem>
#include <sstream>
#include <string>

#include <pugixml.hpp>

namespace
{

constexpr const char* kFileName = "12001.xml";

// A folder of its own for each copy, since a station file has its series
// files beside it.
std::filesystem::path StationPath(const char* copy)
{
    const std::filesystem::path folder = fuzz::ScratchFolder() / copy;
    std::filesystem::create_directories(folder);
    return folder / kFileName;
}

std::string Printed(const CStation& station)
{
    pugi::xml_document document;
    station.WriteXml(document);
    std::ostringstream out;
    document.save(out, "", pugi::format_raw);
    return out.str();
}

void SaveAndLoad(CStation& from, const char* copy, CStation& to)
{
    const std::filesystem::path path = StationPath(copy);
    fuzz::Check(from.SaveStationXml(path.string()), "a loaded station saves");
    fuzz::Check(to.LoadFile(path.string(), ""), "a saved station loads");
    fuzz::Check(to.ComputeChecksum() == to.GetStoredChecksum(), "a saved station loads with its own checksum");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FixClock();
    const std::filesystem::path input = StationPath("input");
    fuzz::WriteBytes(input, fuzz::AsText(data, size));

    CStation station;
    if (!station.LoadFile(input.string(), ""))
    {
        pugi::xml_document parsed;
        if (!parsed.load_buffer(data, size, pugi::parse_default | pugi::parse_comments, pugi::encoding_auto))
            fuzz::Check(!station.GetLoadErrors().empty(), "a file that does not parse gives a load error");
        return 0;
    }

    // The first save normalises what the file does not keep as written; from
    // then on a save and a load change nothing.
    CStation loaded;
    SaveAndLoad(station, "saved", loaded);
    const std::string saved = Printed(loaded);
    CStation reloaded;
    SaveAndLoad(loaded, "resaved", reloaded);
    fuzz::Check(Printed(reloaded) == saved, "a saved station loads back to the same station");
    return 0;
}
