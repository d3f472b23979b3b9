/*
 * Gives two implementations of CXmlOutput. CXmlTreeOutput appends nodes to a pugixml tree and
 * keeps a stack of open nodes, with the parent it was given at the bottom. CXmlPrintOutput writes
 * tags straight into a caller's string, escaping the text itself. It keeps the names of the open
 * elements and three flags: whether the current start tag still lacks its '>', whether the open
 * element has content, and whether a line break is due. Both cut values at the first zero byte.
 */
#include "text/XmlOutput.h"

#include <cstring>
#include <utility>

#include <pugixml.hpp>

namespace
{
// The text up to its first zero byte: what a pugixml string holds.
std::string_view UpToZero(std::string_view text)
{
    // Example: "ab\0c" is cut to "ab".
    const void* zero = std::memchr(text.data(), '\0', text.size());
    return zero ? text.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - text.data())) : text;
}

// pugixml's escapes: in attribute values every control character, '"', '&'
// and '<'; in text the control characters other than tab, line feed and
// carriage return, '&', '<' and '>'. A control character becomes "&#NN;".
void AppendEscaped(std::string& out, std::string_view text, bool attribute)
{
    // plain is where the run of characters not yet copied begins; such runs are appended in one
    // call.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const char* entity = nullptr;
        if (c == '&')
            entity = "&amp;";
        else if (c == '<')
            entity = "&lt;";
        else if (c == '"' && attribute)
            entity = "&quot;";
        else if (c == '>' && !attribute)
            entity = "&gt;";
        else if (c >= 32 || (!attribute && (c == '\t' || c == '\n' || c == '\r')))
            continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        if (entity)
        {
            out.append(entity);
        }
        else
        {
            // Control characters are below 32, so two decimal digits always suffice: a tab in an
            // attribute becomes "&#09;".
            const char code[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
            out.append(code, sizeof code);
        }
    }
    out.append(text.data() + plain, text.size() - plain);
}
}  // namespace

// ------------------------------------------------------------------ tree

CXmlTreeOutput::CXmlTreeOutput(pugi::xml_node parent)
{
    // The parent stays at the bottom of the stack; EndElement never pops it.
    m_open.push_back(parent);
}

CXmlTreeOutput::~CXmlTreeOutput() = default;

void CXmlTreeOutput::StartElement(const char* name)
{
    m_open.push_back(m_open.back().append_child(name));
}

void CXmlTreeOutput::Attribute(const char* name, std::string_view value)
{
    // pugixml takes a zero-terminated string, and a string_view need not be one, so the value is
    // copied into m_value first.
    m_value.assign(UpToZero(value));
    m_open.back().append_attribute(name).set_value(m_value.c_str());
}

void CXmlTreeOutput::Text(std::string_view text)
{
    m_value.assign(UpToZero(text));
    m_open.back().text().set(m_value.c_str());
}

void CXmlTreeOutput::EndElement()
{
    if (m_open.size() > 1)
        m_open.pop_back();
}

// ------------------------------------------------------------------ printed text

CXmlPrintOutput::CXmlPrintOutput(std::string& text, bool lineBreakFirst, std::function<void(std::string_view)> flush)
    : m_text(text), m_flush(std::move(flush)), m_lineBreak(lineBreakFirst)
{
}

void CXmlPrintOutput::Flush()
{
    if (!m_flush)
        return;
    m_flush(m_text);
    m_text.clear();
}

void CXmlPrintOutput::CloseStartTag()
{
    if (m_startTagOpen)
        m_text += '>';
    m_startTagOpen = false;
    m_hasContent = true;
}

void CXmlPrintOutput::StartElement(const char* name)
{
    // If an element is open, a new child closes that element's start tag first. At the top level
    // there is no tag to close.
    if (!m_open.empty())
        CloseStartTag();
    // m_lineBreak starts as lineBreakFirst. After every start tag it is true, so each child begins
    // a new line.
    if (m_lineBreak)
        m_text += '\n';
    m_text += '<';
    m_text += name;
    m_open.push_back(name);
    m_startTagOpen = true;
    m_hasContent = false;
    m_lineBreak = true;
}

void CXmlPrintOutput::Attribute(const char* name, std::string_view value)
{
    m_text += ' ';
    m_text += name;
    m_text += "=\"";
    AppendEscaped(m_text, UpToZero(value), true);
    m_text += '"';
}

void CXmlPrintOutput::Text(std::string_view text)
{
    // An empty text is still a text node: the element prints as <a></a>.
    CloseStartTag();
    AppendEscaped(m_text, UpToZero(text), false);
    // After text no line break is due, so an element holding only text ends on the same line:
    // "<a>x</a>".
    m_lineBreak = false;
}

void CXmlPrintOutput::EndElement()
{
    if (m_open.empty())
        return;
    // An element with no attribute-free content, meaning no children and no text, is closed in its
    // start tag: <a x="1" />.
    if (!m_hasContent)
    {
        m_text += " />";
    }
    else
    {
        if (m_lineBreak)
            m_text += '\n';
        m_text += "</";
        m_text += m_open.back();
        m_text += '>';
    }
    m_open.pop_back();
    // The text is handed on only after an end tag. Any open parent's start tag was already closed
    // when its first child started, so a flushed piece never ends inside a tag.
    constexpr std::size_t kFlushSize = 16 * 1024;
    if (m_text.size() >= kFlushSize)
        Flush();
    // The parent now has content, so its end tag is written in full and on a line of its own.
    m_startTagOpen = false;
    m_hasContent = true;
    m_lineBreak = true;
}
