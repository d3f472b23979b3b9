/*
 * Reads the trimmed text as a number through CExtString::GetDouble, returning 1 or 0.
 */
#include "series/StringToDouble.h"

#include "text/ExtString.h"

int StringToDouble(std::string_view text, double& value)
{
    CExtString number(text);
    return number.GetDouble(value) ? 1 : 0;
}
