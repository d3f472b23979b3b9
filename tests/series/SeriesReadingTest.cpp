/*
 * Checks that SeriesReading writes a flow as fixed-point text with three decimals. AppendFlow adds
 * the text after what the string already holds, and FormatFlow returns it on its own. Both must
 * give the same text for zero, signed zero, rounding cases, the float extremes, the infinities and
 * NaN.
 */
#include "series/SeriesReading.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{

// "%.3f" of the float's exact value, worked out by hand.
TEST(SeriesReadingTest, AppendFlowAddsThreeDecimalsAfterWhatIsThere)
{
    struct Case
    {
        float flow;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0.000"},
        {-0.0f, "-0.000"},
        {1.5f, "1.500"},
        {-2.25f, "-2.250"},
        {123.4567f, "123.457"},   // 123.456703...
        {0.0005f, "0.001"},       // 0.000500000023...
        {0.0625f, "0.062"},       // exactly half way: to even
        {0.0004f, "0.000"},
        {16777216.0f, "16777216.000"},  // 2^24
        {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440.000"},
        {-std::numeric_limits<float>::max(), "-340282346638528859811704183484516925440.000"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the expected text, so the failing case in the table can be
        // found.
        SCOPED_TRACE(c.text);
        // Starting from "flow=" shows that AppendFlow keeps the existing text and does not
        // overwrite it.
        std::string text = "flow=";
        SeriesReading::AppendFlow(text, c.flow);
        EXPECT_EQ(text, std::string("flow=") + c.text);
        EXPECT_EQ(SeriesReading::FormatFlow(c.flow), c.text);
    }
}

}  // namespace
