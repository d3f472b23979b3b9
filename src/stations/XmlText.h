#pragma once

// XML documents and nodes as text, in memory.

#include <string>

namespace pugi
{
class xml_document;
class xml_node;
}  // namespace pugi

// xml_node::print of node with indent, flags, automatic encoding and depth 0:
// no declaration is added and no byte-order mark written.
std::string PrintXmlNode(const pugi::xml_node& node, const char* indent, unsigned flags);
// xml_document::save of document with indent, flags and automatic encoding:
// the text a saved file holds.
std::string SaveXmlDocument(const pugi::xml_document& document, const char* indent, unsigned flags);
