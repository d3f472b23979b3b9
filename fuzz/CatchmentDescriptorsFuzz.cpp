// The "CatchmentDescriptors" element of a station file: read as the station
// reader hands it over, then written and read again.
//
// Input: the bytes of an XML document whose root, or the root's child, is the
// "CatchmentDescriptors" element.

#include "FuzzSupport.h"

#include "stations/CatchmentDescriptors.h"

#include <sstream>
#include <string>

#include <pugixml.hpp>

namespace
{

constexpr const char* kElement = "CatchmentDescriptors";

std::string Print(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

std::string WriteElement(const CCatchmentDescriptors& descriptors, pugi::xml_document& document)
{
    descriptors.WriteXml(document);
    return Print(document);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pugi::xml_document document;
    if (!document.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto))
        return 0;
    pugi::xml_node element = document.child(kElement);
    if (!element)
        element = document.document_element().child(kElement);

    CCatchmentDescriptors descriptors;
    if (!descriptors.ReadXml(element))
    {
        fuzz::Check(!element, "only a missing element fails");
        fuzz::Check(!descriptors.IsModified(), "a failed read leaves nothing modified");
        return 0;
    }
    fuzz::Check(!descriptors.IsModified(), "a read leaves nothing modified");

    // The first save normalises what the element format does not keep (the
    // IHDTM point travels in the outlet's coordinates, the centroid takes the
    // outlet's grid); from then on a load and a save change nothing.
    pugi::xml_document first;
    WriteElement(descriptors, first);
    CCatchmentDescriptors loaded;
    fuzz::Check(loaded.ReadXml(first.child(kElement)), "the written element reads");
    fuzz::Check((loaded.GetMissingMask() & descriptors.GetMissingMask()) == descriptors.GetMissingMask(),
                "a save and a load mark no missing entry as present");
    pugi::xml_document second;
    const std::string saved = WriteElement(loaded, second);
    CCatchmentDescriptors reloaded;
    fuzz::Check(reloaded.ReadXml(second.child(kElement)), "the element written again reads");
    pugi::xml_document third;
    fuzz::Check(WriteElement(reloaded, third) == saved, "a saved element reads back to the same descriptors");
    fuzz::Check(reloaded.GetMissingMask() == loaded.GetMissingMask(), "a saved element keeps its missing bits");
    return 0;
}
