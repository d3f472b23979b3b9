#pragma once

// The guard around every call into the numerical library.
//
// A floating-point fault is a library status other than Ok or a result that
// is not finite (faults are never trapped). Inside a guarded call the
// checks below turn a fault into a thrown CFloatException; the guard catches
// it, resets the floating-point status and hands back the caller's failure
// value, so that no fault escapes the routine that made the call:
//
//     return GuardedCall([&] {
//         ThrowOnFault(lmom::FitFromLMoments(d, lm, p));
//         return CheckedValue(lmom::Quantile(d, p, 0.5));
//     }, kFailure);

#include "series/FloatException.h"
#include "series/lmom/Distributions.h"

#include <cmath>
#include <utility>

// Clears the floating-point status flags.
void ClearFloatStatus() noexcept;

// Throws the fault of the current floating-point status (at least
// FE_INVALID, so that ResetFpu always clears it).
[[noreturn]] void ThrowFloatFault();

// Inside a guarded call: throws CFloatException unless the status is Ok.
inline void ThrowOnFault(lmom::Status status)
{
    if (status != lmom::Status::Ok)
        ThrowFloatFault();
}

// Inside a guarded call: the value itself, or a thrown CFloatException when
// it is not finite.
inline double CheckedValue(double value)
{
    if (!std::isfinite(value))
        ThrowFloatFault();
    return value;
}

// Clears the floating-point status, runs call() and returns its result; a
// CFloatException thrown by it is caught, the floating-point status reset and
// failure returned instead.
template <typename Call, typename Result>
Result GuardedCall(Call&& call, Result failure)
{
    ClearFloatStatus();
    try
    {
        return std::forward<Call>(call)();
    }
    catch (const CFloatException& fault)
    {
        fault.ResetFpu();
        return failure;
    }
}
