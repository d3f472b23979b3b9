/*
 * Supplies the fault's flag clearing, its fixed message, and a translator hook that does nothing.
 */
#include "series/FloatException.h"

#include <cfenv>

void CFloatException::ResetFpu() const noexcept
{
    if (m_code != 0)
        std::feclearexcept(FE_ALL_EXCEPT);
}

const char* CFloatException::what() const noexcept
{
    return "floating-point fault";
}

void InstallFloatExceptionTranslator() noexcept
{
}
