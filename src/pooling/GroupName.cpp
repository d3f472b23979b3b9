/*
 * Normalises a pooling group's name to one trimmed line of limited length.
 */
#include "pooling/GroupName.h"

#include "series/SeriesReading.h"
#include "text/OneLineText.h"

namespace
{

bool IsContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::string TidyGroupName(std::string_view text)
{
    const std::string oneLine = OneLineText(text);
    std::string_view name = SeriesReading::Trimmed(oneLine);
    int characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        // Continuation bytes are not counted, so the cut falls before the 51st lead byte and never
        // splits a character.
        if (IsContinuationByte(static_cast<unsigned char>(name[i])))
            continue;
        if (++characters > kGroupNameLimit)
        {
            name = SeriesReading::Trimmed(name.substr(0, i));
            break;
        }
    }
    return std::string(name);
}
