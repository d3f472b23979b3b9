#pragma once

// Floating-point fault raised around calls into the numerical routines.
//
// Floating-point exceptions stay masked on this platform: a fault shows as a
// non-finite result or as a status of the routine, never as a trap. Guarded
// call sites throw CFloatException themselves when they detect one, and the
// handler calls ResetFpu before reporting its own failure result.

#include <exception>

class CFloatException : public std::exception
{
public:
    // code: the <cfenv> flag bits (FE_DIVBYZERO, FE_INVALID, ...) of the fault,
    // 0 when none.
    explicit CFloatException(unsigned code = 0) noexcept : m_code(code) {}

    unsigned GetCode() const noexcept { return m_code; }

    // Clears the floating-point status flags when the code is not 0.
    void ResetFpu() const noexcept;

    const char* what() const noexcept override;

private:
    unsigned m_code;
};

// The floating-point fault translator hook. Faults are never trapped here (no
// signal handler can throw safely), so installing it does nothing; call sites
// keep calling it before their guarded numerical work.
void InstallFloatExceptionTranslator() noexcept;
