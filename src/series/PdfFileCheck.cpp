#include "series/PdfFileCheck.h"

#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace
{

constexpr std::string_view kHeader = "%PDF-";
constexpr std::string_view kStartXref = "startxref";
constexpr std::string_view kEndOfFile = "%%EOF";
// The trailer's keyword is within this many bytes of the end; writers put
// the end marker right after it, at most with a line end or two after.
constexpr std::size_t kTailLength = 1024;
// Enough bytes at the cross-reference offset to tell a table from a stream
// object header ("<n> <g> obj").
constexpr std::size_t kSectionProbeLength = 32;

bool IsPdfBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && IsPdfBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// Reads a non-negative integer at the front; false when there is none.
bool TakeNumber(std::string_view& text, std::uint64_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// The offset the trailer at the end of the tail gives; false when the tail
// does not end in a whole trailer.
bool TrailerOffset(std::string_view tail, std::uint64_t& offset)
{
    const std::size_t at = tail.rfind(kStartXref);
    if (at == std::string_view::npos)
        return false;
    std::string_view rest = SkipBlanks(tail.substr(at + kStartXref.size()));
    if (!TakeNumber(rest, offset))
        return false;
    rest = SkipBlanks(rest);
    if (rest.substr(0, kEndOfFile.size()) != kEndOfFile)
        return false;
    return SkipBlanks(rest.substr(kEndOfFile.size())).empty();
}

// True when the bytes at a cross-reference offset start a table or a
// stream object.
bool StartsCrossReference(std::string_view section)
{
    if (section.substr(0, 4) == "xref")
        return true;
    std::uint64_t number = 0;
    if (!TakeNumber(section, number) || section.empty() || !IsPdfBlank(section.front()))
        return false;
    section = SkipBlanks(section);
    if (!TakeNumber(section, number) || section.empty() || !IsPdfBlank(section.front()))
        return false;
    section = SkipBlanks(section);
    return section.substr(0, 3) == "obj";
}

// The checks of both forms: the header, the trailer's offset inside the
// file and a cross-reference section where it points. readAt(at, length)
// gives up to length bytes from at.
template <class ReadAt>
bool HasCompleteEnds(std::uint64_t size, ReadAt readAt)
{
    if (size < kHeader.size() || readAt(0, kHeader.size()) != kHeader)
        return false;
    const std::size_t tailLength = static_cast<std::size_t>(std::min<std::uint64_t>(size, kTailLength));
    const auto tail = readAt(size - tailLength, tailLength);
    std::uint64_t offset = 0;
    if (tail.size() != tailLength || !TrailerOffset(tail, offset) || offset >= size)
        return false;
    return StartsCrossReference(readAt(offset, kSectionProbeLength));
}

}  // namespace

bool IsCompletePdf(std::string_view bytes)
{
    return HasCompleteEnds(bytes.size(), [bytes](std::uint64_t at, std::size_t length) {
        return bytes.substr(static_cast<std::size_t>(at), length);
    });
}

bool IsCompletePdfFile(const std::string& path)
{
    CReadOnlyFile file(path, FileSizeLimits::kPrintedPdf);
    if (!file.IsOpen())
        return false;
    return HasCompleteEnds(file.GetSize(), [&file](std::uint64_t at, std::size_t length) {
        std::string bytes;
        file.ReadAt(at, length, bytes);
        return bytes;
    });
}
