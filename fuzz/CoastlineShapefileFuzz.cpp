// A coastline shapefile read as the map reads it.
//
// Input: four bytes (little-endian) giving the length n of the index file,
// then n bytes of the index (.shx), then the main file (.shp).

#include "FuzzSupport.h"

#include "stations/CoastlineShapefile.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::size_t indexLength =
        std::min<std::size_t>(size - 4, data[0] | (data[1] << 8) | (data[2] << 16) | (std::size_t(data[3]) << 24));
    const std::filesystem::path base = fuzz::ScratchFolder() / "coast";
    fuzz::WriteBytes(base.string() + ".shx", fuzz::AsText(data + 4, indexLength));
    fuzz::WriteBytes(base.string() + ".shp", fuzz::AsText(data + 4 + indexLength, size - 4 - indexLength));
    CCoastlineShapes coast;
    const bool read = ReadCoastlineShapefile(base.string() + ".shp", coast);
    fuzz::Check(read || coast.shapes.empty(), "a failed read left shapes behind");
    return 0;
}
