#include "stations/XmlCharacters.h"

#include <charconv>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include <pugixml.hpp>

#include "files/DiskFileState.h"
#include "files/FileBytes.h"
#include "files/FileOpenProblem.h"
#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"
#include "text/XmlMemory.h"

namespace
{
constexpr char kReplacement = ' ';

// The length of the well-formed UTF-8 sequence at the start of text and its
// code point; 0 when the first byte does not start one.
std::size_t DecodeUtf8(std::string_view text, char32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80)
    {
        code = first;
        return 1;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    if ((first & 0xE0) == 0xC0)
    {
        length = 2;
        code = first & 0x1F;
        minimum = 0x80;
    }
    else if ((first & 0xF0) == 0xE0)
    {
        length = 3;
        code = first & 0x0F;
        minimum = 0x800;
    }
    else if ((first & 0xF8) == 0xF0)
    {
        length = 4;
        code = first & 0x07;
        minimum = 0x10000;
    }
    else
    {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF)
        return 0;
    return length;
}

bool NeedsCleaning(const char* text)
{
    return text != nullptr && *text != '\0' && !IsXmlText(text);
}
}  // namespace

bool IsXmlCharacter(char32_t code)
{
    if (code < 0x20)
        return code == 0x9 || code == 0xA || code == 0xD;
    if (code <= 0xD7FF)
        return true;
    if (code < 0xE000)
        return false;
    if (code <= 0xFFFD)
        return true;
    return code >= 0x10000 && code <= 0x10FFFF;
}

std::string ToXmlText(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    while (!text.empty())
    {
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(text, code);
        if (length == 0)
        {
            result.push_back(kReplacement);
            text.remove_prefix(1);
            continue;
        }
        if (IsXmlCharacter(code))
            result.append(text.substr(0, length));
        else
            result.push_back(kReplacement);
        text.remove_prefix(length);
    }
    return result;
}

bool IsXmlText(std::string_view text)
{
    while (!text.empty())
    {
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(text, code);
        if (length == 0 || !IsXmlCharacter(code))
            return false;
        text.remove_prefix(length);
    }
    return true;
}

void CleanXmlTree(pugi::xml_node node)
{
    if (!node)
        return;
    pugi::xml_node current = node;
    while (true)
    {
        if (NeedsCleaning(current.value()))
            current.set_value(ToXmlText(current.value()).c_str());
        for (pugi::xml_attribute attribute = current.first_attribute(); attribute; attribute = attribute.next_attribute())
        {
            if (NeedsCleaning(attribute.value()))
                attribute.set_value(ToXmlText(attribute.value()).c_str());
        }
        // Depth first, without recursion: files may nest deeply.
        if (current.first_child())
        {
            current = current.first_child();
            continue;
        }
        while (current != node && !current.next_sibling())
            current = current.parent();
        if (current == node)
            return;
        current = current.next_sibling();
    }
}

std::optional<std::string> CleanXmlCharacterReferences(std::string_view bytes)
{
    // UTF-16 and UTF-32 documents start with a byte-order mark or hold a zero
    // byte among their first four.
    if (bytes.size() >= 2 && ((static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF) ||
                              (static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)))
        return std::nullopt;
    if (bytes.substr(0, 4).find('\0') != std::string_view::npos)
        return std::nullopt;
    // Most files hold no character reference at all: a search for one (by
    // the library's vectorised byte search) costs a fraction of the scan.
    static constexpr std::string_view kReferenceStart = "&#";
    if (bytes.find(kReferenceStart) == std::string_view::npos)
        return std::nullopt;

    static constexpr std::string_view kSpaceReference = "&#32;";
    std::string result;
    bool changed = false;
    std::size_t copied = 0;
    std::size_t at = 0;
    const auto skipPast = [&](std::string_view end) {
        const std::size_t found = bytes.find(end, at);
        at = found == std::string_view::npos ? bytes.size() : found + end.size();
    };
    while (at < bytes.size())
    {
        const char c = bytes[at];
        if (c == '<')
        {
            const std::string_view rest = bytes.substr(at);
            if (rest.starts_with("<![CDATA["))
                skipPast("]]>");
            else if (rest.starts_with("<!--"))
                skipPast("-->");
            else if (rest.starts_with("<?"))
                skipPast("?>");
            else
                ++at;
            continue;
        }
        if (c != '&' || at + 2 >= bytes.size() || bytes[at + 1] != '#')
        {
            ++at;
            continue;
        }
        const bool hex = bytes[at + 2] == 'x';
        const std::size_t digits = at + (hex ? 3 : 2);
        const std::size_t end = bytes.find(';', digits);
        if (end == std::string_view::npos || end == digits)
        {
            ++at;
            continue;
        }
        std::uint64_t code = 0;
        const auto [ptr, error] = std::from_chars(bytes.data() + digits, bytes.data() + end, code, hex ? 16 : 10);
        const bool wholeNumber = ptr == bytes.data() + end;
        if (wholeNumber && (error == std::errc::result_out_of_range ||
                            (error == std::errc() && (code > 0x10FFFF || !IsXmlCharacter(static_cast<char32_t>(code))))))
        {
            result.append(bytes.substr(copied, at - copied));
            result.append(kSpaceReference);
            copied = end + 1;
            changed = true;
        }
        at = end + 1;
    }
    if (!changed)
        return std::nullopt;
    result.append(bytes.substr(copied));
    return result;
}

pugi::xml_parse_result LoadXmlFileAsXmlText(pugi::xml_document& document, const std::string& path,
                                            const FileSizeLimit& limit, unsigned options,
                                            pugi::xml_encoding encoding, std::string* problem,
                                            CDiskFileState* readState)
{
    document.reset();
    CReadOnlyFile file(path, limit);
    // The block the document will own: from the parser's own allocation
    // function (whose refusals the memory watch counts), freed by its own.
    CFileBytes bytes(pugi::get_memory_allocation_function(), pugi::get_memory_deallocation_function());
    if (!file.IsOpen() || !file.ReadRest(bytes))
    {
        // What the path names and why it was not read, in words: a file
        // that cannot be opened for want of permission, a loop of links or
        // a path too long is not "not found".
        const bool missing = !file.IsOpen() && !file.IsRefused() && IsMissingFileError(file.GetError());
        if (problem && !missing && (file.IsRefused() || file.GetError() != 0))
            *problem = file.IsRefused() || file.IsOpen() ? DescribeReadProblem(file) : DescribeFileProblem(file);
        pugi::xml_parse_result result;
        // As the library's own loader tells them: a path with no file is
        // not found, a file that cannot be opened or read an I/O error.
        result.status = file.IsOutOfMemory() ? pugi::status_out_of_memory
                        : missing                ? pugi::status_file_not_found
                                                 : pugi::status_io_error;
        return result;
    }
    if (readState)
        *readState = CDiskFileState(file.GetIdentity(),
                                    std::string_view(bytes.data(), bytes.size()));
    // A file read whole can still find too little memory for its cleaned
    // copy or for the document's nodes.
    const std::uint64_t size = bytes.size();
    try
    {
        if (const std::optional<std::string> cleaned =
                CleanXmlCharacterReferences(std::string_view(bytes.data(), bytes.size())))
            bytes.Assign(cleaned->data(), cleaned->size());
        // A text the cleaning could not replace is as much a refusal as a
        // node the parser could not make.
        const CXmlMemory::CCheck whole;
        // The document takes the block over (it frees it, also when the
        // parse fails) and parses it in place.
        const std::size_t length = bytes.size();
        pugi::xml_parse_result result = document.load_buffer_inplace_own(bytes.Release(), length, options, encoding);
        if (result)
            CleanXmlTree(document);
        if (result && !whole.IsWhole())
        {
            document.reset();
            result.status = pugi::status_out_of_memory;
        }
        if (result.status == pugi::status_out_of_memory && problem)
            *problem = DescribeOutOfMemory(size);
        return result;
    }
    catch (const std::bad_alloc&)
    {
        document.reset();
        if (problem)
            *problem = DescribeOutOfMemory(size);
        pugi::xml_parse_result result;
        result.status = pugi::status_out_of_memory;
        return result;
    }
}
