// The program's version texts, whole-number text and time text.

#include "project/ProgramVersion.h"
#include "text/TextConversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "TestFolders.h"

namespace
{

TEST(ProgramVersionTest, VersionStringPutsTheThirdNumberBeforeTheFourth)
{
    // Version 5.1.23.456 reads "Version: 5.1.0023 (0456)"; the numbers come
    // in the resource's order, the fourth before the third.
    const CFileVersionNumbers version{5, 1, 456, 23};
    EXPECT_EQ(FormatVersionString(version), "Version: 5.1.0023 (0456)");
    // Project files carry major, minor and the third number only.
    EXPECT_EQ(FormatFileVersionText(version), "5.1.0023");
}

TEST(ProgramVersionTest, ProgramIsVersionFiveZero)
{
    const CFileVersionNumbers version = GetFileVersionNumbers();
    EXPECT_EQ(version.major, 5);
    EXPECT_EQ(version.minor, 0);
    EXPECT_EQ(version.fourth, 0);
    EXPECT_EQ(GetVersionString(), FormatVersionString(version));
}

TEST(ProgramVersionTest, BuildIdentifierIsTwelveHexadecimalDigits)
{
    const std::string id = GetBuildIdentifier();
    ASSERT_EQ(id.size(), 12u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
}

TEST(StringToUIntTest, ReadsOnlyWholeNumberText)
{
    struct Case
    {
        const char* text;
        bool read;
        unsigned value;  // the value afterwards; 77 = left as it was
    };
    const Case cases[] = {
        {" 12 ", true, 12},  {"12", true, 12},         {"0", true, 0},
        {"\t7\r\n", true, 7}, {"4294967295", true, 4294967295u},
        {"+12", false, 77},  {"1e3", false, 77},       {"", false, 77},
        {"   ", false, 77},  {"-5", false, 77},        {"10.5", false, 77},
        {"1 2", false, 77},  {"4294967296", false, 77}, {"0x1F", false, 77},
    };
    for (const Case& c : cases)
    {
        unsigned value = 77;
        EXPECT_EQ(StringToUInt(c.text, value), c.read) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(FormatTimeTest, FormatsLocalTime)
{
    // 2024-03-05 14:07:09 UTC, read as local time in the UTC zone.
    struct TzsetAtExit
    {
        ~TzsetAtExit() { ::tzset(); }
    } resetZone;  // ends after the variable below is put back
    tarnel_test::ScopedEnv zone("TZ", "UTC");
    ::tzset();
    const std::time_t moment = 1709647629;
    CExtString text;
    EXPECT_EQ(FormatTime(moment, text, "%Y_%m_%d_%H%M_%S"), "2024_03_05_1407_09");
    EXPECT_EQ(text, "2024_03_05_1407_09");
    EXPECT_EQ(FormatTime(moment, text, "%d-%m-%Y %H:%M:%S"), "05-03-2024 14:07:09");
    // A result longer than 128 characters is no result.
    EXPECT_EQ(FormatTime(moment, text, std::string(129, 'x').c_str()), "");
    EXPECT_EQ(FormatTime(moment, text, std::string(128, 'x').c_str()), std::string(128, 'x'));
}

} // namespace
