/*
 * Checks that CFloatException::ResetFpu clears the floating-point status flags only when the
 * exception carries a nonzero code, and that installing the translator leaves every exception
 * untrapped, so a fault sets a flag instead of signalling.
 */
#include "series/FloatException.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <exception>

namespace
{

TEST(FloatExceptionTest, ResetFpuClearsStatusOnlyWithCode)
{
    // volatile keeps the compiler from folding the division at compile time, so it really runs and
    // raises FE_DIVBYZERO.
    volatile double zero = 0.0;
    volatile double r = 1.0 / zero;
    (void)r;
    ASSERT_TRUE(std::fetestexcept(FE_DIVBYZERO));
    CFloatException(0).ResetFpu();
    EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
    const CFloatException fault(FE_DIVBYZERO);
    EXPECT_EQ(fault.GetCode(), static_cast<unsigned>(FE_DIVBYZERO));
    fault.ResetFpu();
    EXPECT_FALSE(std::fetestexcept(FE_ALL_EXCEPT));
}

TEST(FloatExceptionTest, TheTranslatorLeavesFaultsUntrapped)
{
    // Installed, it traps nothing: a division by zero gives infinity and a
    // status flag, never a signal.
    InstallFloatExceptionTranslator();
    EXPECT_EQ(fegetexcept(), 0);
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double zero = 0.0;
    const double r = 1.0 / zero;
    EXPECT_TRUE(std::isinf(r));
    EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
    CFloatException(FE_DIVBYZERO).ResetFpu();
}

}  // namespace
