#include "text/ExtString.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{

TEST(ExtStringTest, IsIntegerTrimsTheStringItself)
{
    CExtString s(" 12 ");
    EXPECT_TRUE(s.IsInteger());
    EXPECT_EQ(s, "12");
}

struct NumericTestCase
{
    const char* text;
    bool digits;
    bool integer;
    bool number;
};

TEST(ExtStringTest, NumericTests)
{
    // Expected results from the character rules: digits only; digits with a
    // leading '-'; digits with at most one '.' and '-' only as the first character.
    const NumericTestCase cases[] = {
        {"", false, false, false},
        {"   ", false, false, false},
        {"12", true, true, true},
        {"\t007\r\n", true, true, true},
        {"-3", false, true, true},
        {"-3.5", false, false, true},
        {"1.2.3", false, false, false},
        {"3-5", false, false, false},
        {"1e3", false, false, false},
        {"+4", false, false, false},
        {"-", false, true, true},
        {".", false, false, true},
        {"-.", false, false, true},
        {"1 2", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CExtString a(c.text), b(c.text), d(c.text);
        EXPECT_EQ(a.IsDigits(), c.digits);
        EXPECT_EQ(b.IsInteger(), c.integer);
        EXPECT_EQ(d.IsNumber(), c.number);
    }
}

TEST(ExtStringTest, IntegerConversions)
{
    struct Case
    {
        const char* text;
        bool ok;
        long value;  // meaningful when ok
    };
    const Case cases[] = {
        {" 42 ", true, 42},
        {"-17", true, -17},
        {"2147483647", true, 2147483647L},
        {"-2147483648", true, -2147483647L - 1},
        {"-", false, 0},             // passes IsInteger but holds no number
        {"2147483648", false, 0},    // beyond the int range
        {"99999999999999999999", false, 0},
        {"1.5", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int out = 555;
        EXPECT_EQ(CExtString(c.text).GetInt(out), c.ok);
        EXPECT_EQ(out, c.ok ? static_cast<int>(c.value) : 555);
    }
    long big = 0;
    EXPECT_TRUE(CExtString("9000000000").GetLong(big));
    EXPECT_EQ(big, 9000000000L);
    long unchanged = 7;
    EXPECT_FALSE(CExtString("-").GetLong(unchanged));
    EXPECT_EQ(unchanged, 7);
}

TEST(ExtStringTest, RealConversions)
{
    const std::string kTinyDecimal = "0." + std::string(399, '0') + "1";
    struct Case
    {
        std::string text;
        bool okDouble;
        bool okFloat;
        double value;
    };
    const Case cases[] = {
        {"-3.5", true, true, -3.5},
        {" 0.25 ", true, true, 0.25},
        {".5", true, true, 0.5},
        {"3.", true, true, 3.0},
        {"1e3", false, false, 0},   // the letter fails IsNumber
        {".", false, false, 0},     // passes IsNumber, reads nothing
        {"-.", false, false, 0},
        {"-", false, false, 0},
        {"1.2.3", false, false, 0},
        // 4 followed by 38 zeros lies beyond the largest float 3.40282e38.
        {"400000000000000000000000000000000000000", true, false, 4e38},
        {"-400000000000000000000000000000000000000", true, false, -4e38},
        // The largest float itself, as a decimal integer, is accepted.
        {"340282346638528859811704183484516925440", true, true, 3.4028234663852886e38},
        // 1e-400 and -1e-400 written out: nearer to 0 than to the smallest
        // double (4.9e-324), so they read as 0, as sscanf "%lf" gives them.
        {kTinyDecimal, true, true, 0.0},
        {"-" + kTinyDecimal, true, true, 0.0},
        // 1e-320 written out: a subnormal double, read as itself.
        {"0." + std::string(319, '0') + "1", true, true, 1e-320},
        {"\t12.5\r\n", true, true, 12.5},
        {"", false, false, 0},
        {" \t ", false, false, 0},
        {"1 2", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double d = -1.0;
        float f = -1.0f;
        EXPECT_EQ(CExtString(c.text).GetDouble(d), c.okDouble);
        EXPECT_EQ(CExtString(c.text).GetFloat(f), c.okFloat);
        EXPECT_DOUBLE_EQ(d, c.okDouble ? c.value : -1.0);
        EXPECT_EQ(f, c.okFloat ? static_cast<float>(c.value) : -1.0f);
        // Reading without a copy answers as GetFloat does.
        float read = -1.0f;
        EXPECT_EQ(CExtString::ReadFloat(c.text, read), c.okFloat);
        EXPECT_EQ(read, f);
    }
}

TEST(ExtStringTest, ReadFloatGivesTheNearestValueOfEveryDecimal)
{
    // Flows are read as the nearest double of their text, then as float.
    // Short decimals (up to 15 digits) and longer ones must agree with the
    // standard library's reading of the same text, sign of zero included.
    const auto expected = [](const std::string& text) {
        double value = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
        return static_cast<float>(value);
    };
    const auto sameBits = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    std::vector<std::string> texts = {"17.753", "-0.000", "0", "-0", "000123.500", "0.1", "9.999999999999999",
                                      "999999999999999", "1234567890.12345", "1234567890.123456", "0.000000000000001",
                                      "16777217", "0.30000000000000004"};
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 200000; ++i) {
        const int wholeDigits = 1 + static_cast<int>(random() % 9);
        const int fractionDigits = static_cast<int>(random() % 9);
        std::string text = (random() % 4 == 0) ? "-" : "";
        for (int d = 0; d < wholeDigits; ++d)
            text += static_cast<char>('0' + random() % 10);
        if (fractionDigits > 0) {
            text += '.';
            for (int d = 0; d < fractionDigits; ++d)
                text += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        float read = -1.0f;
        ASSERT_TRUE(CExtString::ReadFloat(text, read)) << text;
        ASSERT_TRUE(sameBits(read, expected(text))) << text;
    }
    float negativeZero = 1.0f;
    ASSERT_TRUE(CExtString::ReadFloat(" -0.000 ", negativeZero));
    EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(ExtStringTest, CompareNumeric)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"10", "9", 1},      // numeric, not text order
        {"9", "10", -1},
        {"a", "B", 1},       // byte order: 'a' (0x61) after 'B' (0x42)
        {"", "0", -1},       // empty sorts first
        {"0", "", 1},
        {"", "", 0},
        {"1.9", "1.2", 1},   // differences below 1 still order
        {"0.21", "0.3", -1},
        {" 2.50", "2.5", 0},
        {"-", "0", 0},       // passes the test, reads no number: counts as 0
        {"abc", "abd", -1},
        {"12", "abc", -1},   // a number against text: byte order '1' < 'a'
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        CExtString a(c.a);
        EXPECT_EQ(a.CompareNumeric(CExtString(c.b)), c.expected);
    }
    CExtString padded(" 3 ");
    padded.CompareNumeric(CExtString("1"));
    EXPECT_EQ(padded, "3");
}

TEST(ExtStringTest, TakeTokenAndFind)
{
    CExtString s("1/Oct/2005");
    EXPECT_EQ(s.TakeToken('/'), "1");
    EXPECT_EQ(s, "Oct/2005");
    EXPECT_EQ(s.TakeToken('/'), "Oct");
    EXPECT_EQ(s.TakeToken('/'), "2005");
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.TakeToken('/'), "");

    CExtString t("a,,b");
    EXPECT_EQ(t.TakeToken(','), "a");
    EXPECT_EQ(t.TakeToken(','), "");
    EXPECT_EQ(t, "b");

    const CExtString u("Flow m\xC2\xB3/s, flow");
    EXPECT_EQ(u.Find("flow"), 12);  // 4 + blank + m + 2 bytes + "/s, "
    EXPECT_EQ(u.Find("/s"), 8);  // after the two bytes of the superscript three
    EXPECT_EQ(u.Find("rain"), -1);
}

TEST(ExtStringTest, Constructors)
{
    EXPECT_EQ(CExtString('-', 3), "---");
    EXPECT_EQ(CExtString(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(CExtString("abcdef", 3), "abc");
    const unsigned char bytes[] = {'o', 'k', 0};
    EXPECT_EQ(CExtString(bytes), "ok");
    // UTF-8 encodings from the Unicode tables: U+00B3 C2 B3, U+20AC E2 82 AC,
    // U+1F30A F0 9F 8C 8A.
    EXPECT_EQ(CExtString(L"m\u00B3 \u20AC\U0001F30A"), "m\xC2\xB3 \xE2\x82\xAC\xF0\x9F\x8C\x8A");
    EXPECT_EQ(CExtString(u"m\u00B3 \u20AC\U0001F30A"), "m\xC2\xB3 \xE2\x82\xAC\xF0\x9F\x8C\x8A");
    const char16_t loneSurrogate[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(CExtString(loneSurrogate), "a\xEF\xBF\xBD" "b");
}

TEST(ExtStringTest, SplitLines)
{
    struct Case
    {
        const char* text;
        std::vector<CExtString> pieces;
    };
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\nb\r\n", {"a\r", "b\r"}},
        {"abc", {"abc"}},
        {"\n", {""}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CExtStringArray out{"stale"};
        SplitLines(c.text, out);
        EXPECT_EQ(out, c.pieces);
        EXPECT_EQ(CountLines(c.text), static_cast<int>(c.pieces.size()));
    }
}

TEST(ExtStringTest, SplitStringAppends)
{
    CExtStringArray out{"kept"};
    SplitString(out, "a,,b,", ',');
    EXPECT_EQ(out, (CExtStringArray{"kept", "a", "", "b"}));
    SplitString(out, "", ',');
    EXPECT_EQ(out.size(), 4u);
    SplitString(out, ",x", ',');
    EXPECT_EQ(out, (CExtStringArray{"kept", "a", "", "b", "", "x"}));
}

TEST(ExtStringTest, SortFloats)
{
    std::vector<float> v{3.5f, -1.0f, 2.0f, 2.0f, 0.0f, 10.0f};
    SortFloatsAscending(v.data(), static_cast<int>(v.size()));
    EXPECT_EQ(v, (std::vector<float>{-1.0f, 0.0f, 2.0f, 2.0f, 3.5f, 10.0f}));
    SortFloatsDescending(v.data(), static_cast<int>(v.size()));
    EXPECT_EQ(v, (std::vector<float>{10.0f, 3.5f, 2.0f, 2.0f, 0.0f, -1.0f}));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> w{2.0f, nan, 1.0f, nan, 3.0f};
    SortFloatsAscending(w.data(), static_cast<int>(w.size()));
    EXPECT_EQ((std::vector<float>{w[0], w[1], w[2]}), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(std::isnan(w[3]) && std::isnan(w[4]));
    SortFloatsDescending(w.data(), static_cast<int>(w.size()));
    EXPECT_EQ((std::vector<float>{w[0], w[1], w[2]}), (std::vector<float>{3.0f, 2.0f, 1.0f}));
}

TEST(ExtStringTest, CompareUnsignedUsesUnsignedOrder)
{
    const std::uint32_t small = 1, large = 0x80000000u;  // large is negative as int32
    EXPECT_EQ(CompareUnsigned(&small, &large), -1);
    EXPECT_EQ(CompareUnsigned(&large, &small), 1);
    EXPECT_EQ(CompareUnsigned(&large, &large), 0);
}

TEST(ExtStringTest, CaseAndTrimHelpers)
{
    CExtString s("  Mixed Case\t");
    EXPECT_EQ(s.Trim(), "Mixed Case");
    EXPECT_EQ(CExtString(s).MakeUpper(), "MIXED CASE");
    EXPECT_EQ(CExtString(s).MakeLower(), "mixed case");
    EXPECT_EQ(s.CompareNoCase("MIXED case"), 0);
    EXPECT_EQ(s.Left(5), "Mixed");
    EXPECT_EQ(s.Right(4), "Case");
    EXPECT_EQ(s.Mid(6), "Case");
    EXPECT_EQ(s.Mid(6, 2), "Ca");
    EXPECT_EQ(s.Mid(40), "");
    CExtString r("a.b.c");
    EXPECT_EQ(r.Replace(".", "::"), 2);
    EXPECT_EQ(r, "a::b::c");
}

}  // namespace
