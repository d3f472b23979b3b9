#include "series/FloatException.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <exception>

namespace
{

TEST(FloatExceptionTest, ResetFpuClearsStatusOnlyWithCode)
{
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
    InstallFloatExceptionTranslator();
    EXPECT_THROW(throw CFloatException(FE_INVALID), std::exception);
}

}  // namespace
