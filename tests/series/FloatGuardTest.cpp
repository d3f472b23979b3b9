#include "series/FloatGuard.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

namespace
{

TEST(FloatGuardTest, FaultsBecomeTheFailureValueWithTheStatusCleared)
{
    constexpr double kFailure = -9999.0;
    volatile double zero = 0.0;
    // A library status other than Ok.
    EXPECT_EQ(GuardedCall([] {
                  ThrowOnFault(lmom::Status::InvalidLMoments);
                  return 1.0;
              },
                          kFailure),
              kFailure);
    // A result that is not finite, after a division by zero raised its flag.
    EXPECT_EQ(GuardedCall([&] { return CheckedValue(1.0 / zero); }, kFailure), kFailure);
    EXPECT_FALSE(std::fetestexcept(FE_ALL_EXCEPT));
    EXPECT_EQ(GuardedCall([] { return CheckedValue(std::numeric_limits<double>::quiet_NaN()); }, kFailure),
              kFailure);
    // A sound call returns its own result.
    EXPECT_EQ(GuardedCall(
                  [] {
                      ThrowOnFault(lmom::Status::Ok);
                      return CheckedValue(2.5);
                  },
                  kFailure),
              2.5);
}

}  // namespace
