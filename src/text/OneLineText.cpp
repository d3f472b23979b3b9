#include "text/OneLineText.h"

namespace
{

// The length in bytes of the control character at the start of text; 0 for
// any other character. C1 controls are U+0080..U+009F (C2 80..C2 9F), the
// line and paragraph separators U+2028 and U+2029 (E2 80 A8, E2 80 A9).
std::size_t ControlLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (byte(0) < 0x20 || byte(0) == 0x7F)
        return 1;
    if (text.size() >= 2 && byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F)
        return 2;
    if (text.size() >= 3 && byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) == 0xA8 || byte(2) == 0xA9))
        return 3;
    return 0;
}

}  // namespace

std::string OneLineText(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    bool inRun = false;
    while (!text.empty())
    {
        const std::size_t control = ControlLength(text);
        if (control == 0)
        {
            result.push_back(text.front());
            text.remove_prefix(1);
            inRun = false;
            continue;
        }
        if (!inRun)
            result.push_back(' ');
        inRun = true;
        text.remove_prefix(control);
    }
    return result;
}
