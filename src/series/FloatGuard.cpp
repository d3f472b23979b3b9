/*
 * Clears the floating-point status flags, and throws the flags raised so far as a CFloatException.
 */
#include "series/FloatGuard.h"

#include <cfenv>

void ClearFloatStatus() noexcept
{
    std::feclearexcept(FE_ALL_EXCEPT);
}

void ThrowFloatFault()
{
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    throw CFloatException(static_cast<unsigned>(raised | FE_INVALID));
}
