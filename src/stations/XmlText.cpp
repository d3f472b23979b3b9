/*
 * Gathers pugixml output into a std::string: each function makes a fresh writer, prints or saves
 * into it, then moves the gathered text out.
 */
#include "stations/XmlText.h"

#include <pugixml.hpp>

namespace
{
class CStringWriter : public pugi::xml_writer
{
public:
    // pugixml may call write many times; chunks are appended in the order given.
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};
}  // namespace

std::string PrintXmlNode(const pugi::xml_node& node, const char* indent, unsigned flags)
{
    CStringWriter writer;
    node.print(writer, indent, flags, pugi::encoding_auto, 0);
    return std::move(writer.text);
}

std::string SaveXmlDocument(const pugi::xml_document& document, const char* indent, unsigned flags)
{
    CStringWriter writer;
    document.save(writer, indent, flags, pugi::encoding_auto);
    return std::move(writer.text);
}
