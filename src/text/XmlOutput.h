#pragma once

// An element tree written one piece at a time, either into a pugixml tree or
// straight out as the text pugixml prints for that tree (indented form with an
// empty indent string, as the station checksum prints it). A writer that
// describes its elements once through CXmlOutput serves both.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi
{
class xml_node;
}

class CXmlOutput
{
public:
    virtual ~CXmlOutput() = default;
    // A new element, last child of the open one.
    virtual void StartElement(const char* name) = 0;
    // An attribute of the element just started (before any child or text).
    // Text after a zero byte is dropped, as pugixml drops it.
    virtual void Attribute(const char* name, std::string_view value) = 0;
    // The text of the open element, which then has no other child.
    virtual void Text(std::string_view text) = 0;
    virtual void EndElement() = 0;
};

// Builds the elements under a pugixml node.
class CXmlTreeOutput final : public CXmlOutput
{
public:
    explicit CXmlTreeOutput(pugi::xml_node parent);
    ~CXmlTreeOutput() override;
    void StartElement(const char* name) override;
    void Attribute(const char* name, std::string_view value) override;
    void Text(std::string_view text) override;
    void EndElement() override;

private:
    std::vector<pugi::xml_node> m_open;
    std::string m_value;
};

// Appends pugixml's printed text of the elements to a string. The text is
// the one pugixml prints for the same elements inside a larger tree: each
// element's start and end tag on a line of its own (an element holding only
// text on one line), a line break before each, no indentation.
class CXmlPrintOutput final : public CXmlOutput
{
public:
    // lineBreakFirst: whether the first element starts a new line (false
    // when the text so far already ends with one). With a flush function the
    // text is handed to it and emptied whenever it grows beyond a few
    // kilobytes, and by Flush; a long text then never has to be held whole.
    CXmlPrintOutput(std::string& text, bool lineBreakFirst,
                    std::function<void(std::string_view)> flush = nullptr);
    void Flush();
    void StartElement(const char* name) override;
    void Attribute(const char* name, std::string_view value) override;
    void Text(std::string_view text) override;
    void EndElement() override;

private:
    void CloseStartTag();

    std::string& m_text;
    std::function<void(std::string_view)> m_flush;
    std::vector<const char*> m_open;
    bool m_lineBreak;
    bool m_startTagOpen = false;
    bool m_hasContent = false;
};
