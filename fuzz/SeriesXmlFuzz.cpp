// The XML element of one flow series (TARNEL_FUZZ_SERIES names the class),
// read as the station reader hands it over, then written and read again.
//
// Input: the bytes of an XML document whose root is the series element.

#include "FuzzSupport.h"

#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"
#include "series/PeakOverThreshold.h"

#include <sstream>
#include <string>

#include <pugixml.hpp>

namespace
{

using Series = TARNEL_FUZZ_SERIES;

// The element the series appends to an empty "Station" element, and its text.
std::string Build(Series& series, pugi::xml_document& document)
{
    pugi::xml_node parent = document.append_child("Station");
    series.BuildXml(parent);
    std::ostringstream out;
    parent.print(out, "", pugi::format_raw);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FixClock();
    pugi::xml_document document;
    if (!document.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto))
        return 0;

    Series series;
    const int result = series.LoadXml(document.document_element());
    fuzz::Check(result == 0 || result == -2 || (result == -1 && !document.document_element()),
                "LoadXml gives 0, -2, or -1 for no element");
    if (result != 0)
        return 0;

    // The first build normalises what the element does not keep as written
    // (forms of dates, flows to three decimals, the day of the year start);
    // from then on a build and a load change nothing.
    pugi::xml_document first;
    Build(series, first);
    Series loaded;
    fuzz::Check(loaded.LoadXml(first.first_child().first_child()) == 0, "a built element reads");
    pugi::xml_document second;
    const std::string built = Build(loaded, second);
    Series reloaded;
    fuzz::Check(reloaded.LoadXml(second.first_child().first_child()) == 0, "a built element reads again");
    pugi::xml_document third;
    fuzz::Check(Build(reloaded, third) == built, "a built element reads back to the same series");
    fuzz::Check(!reloaded.IsModified(), "a read series is not modified");
    return 0;
}
