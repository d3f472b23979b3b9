#include "project/ReturnPeriodSettings.h"

#include "project/SettingsStore.h"
#include "project/TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tarnel_test::ReadBytes;
using tarnel_test::TempFolder;
using tarnel_test::WriteBytes;

namespace
{

TEST(ReturnPeriodSettings, ParseStopsAtTheFirstTokenThatIsNoInteger)
{
    struct Case
    {
        const char* text;
        std::vector<int> expected;
    };
    // One separator character is skipped after each integer; blanks before an
    // integer are skipped by the integer reader.
    const Case cases[] = {
        {"2,5,10", {2, 5, 10}},
        {"2 5 10", {2, 5, 10}},
        {"2, 5", {2, 5}},
        {"2,,5", {2}},
        {"2,x,5", {2}},
        {"2;5", {2}},
        {"2,5,", {2, 5}},
        {" 25 ,50", {25}},
        {"+5,-3", {5, -3}},
        {"2,99999999999,5", {2}},
        {"", {}},
        {"x", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseReturnPeriods(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ReturnPeriodSettings, ReadFromTheSettingsFile)
{
    TempFolder folder;
    const std::string path = folder / "TARNEL 5.ini";
    EXPECT_TRUE(ReadReturnPeriods(path).empty());  // no file

    WriteBytes(path, "[Main Options]\nMaxDonorGroupSize=10\n");
    EXPECT_TRUE(ReadReturnPeriods(path).empty());  // no section

    WriteBytes(path, "[Return Periods]\nOther=2\n");
    EXPECT_TRUE(ReadReturnPeriods(path).empty());  // no key

    WriteBytes(path, "[Return Periods]\r\nReturnPeriods=2, 5,10,  1000\r\n");
    EXPECT_EQ(ReadReturnPeriods(path), (std::vector<int>{2, 5, 10, 1000}));

    // A damaged line elsewhere does not lose the list.
    WriteBytes(path, "[Main Options]\nbroken line\n[Return Periods]\nReturnPeriods=20,50\n");
    EXPECT_EQ(ReadReturnPeriods(path), (std::vector<int>{20, 50}));

    // Names match without regard to case, as the store that writes them
    // matches them: the list is read, and a write replaces that very line.
    WriteBytes(path, "[return periods]\nreturnPERIODS=2,5\n");
    EXPECT_EQ(ReadReturnPeriods(path), (std::vector<int>{2, 5}));
    CSettingsStore store(path);
    ASSERT_TRUE(WriteReturnPeriods(store, {10, 20}));
    EXPECT_EQ(ReadBytes(path), "[return periods]\nreturnPERIODS=10,20\n");
    EXPECT_EQ(ReadReturnPeriods(path), (std::vector<int>{10, 20}));
}

TEST(ReturnPeriodSettings, WriteJoinsWithCommas)
{
    TempFolder folder;
    const std::string path = folder / "TARNEL 5.ini";
    WriteBytes(path, "[Return Periods]\nReturnPeriods=2\n[Main Options]\nHideWelcomeScreen=1\n");
    CSettingsStore store(path);

    ASSERT_TRUE(WriteReturnPeriods(store, {2, 5, 10}));
    EXPECT_EQ(ReadBytes(path), "[Return Periods]\nReturnPeriods=2,5,10\n[Main Options]\nHideWelcomeScreen=1\n");
    EXPECT_EQ(ReadReturnPeriods(path), (std::vector<int>{2, 5, 10}));

    ASSERT_TRUE(WriteReturnPeriods(store, {}));
    EXPECT_EQ(ReadBytes(path), "[Return Periods]\nReturnPeriods=\n[Main Options]\nHideWelcomeScreen=1\n");
    EXPECT_TRUE(ReadReturnPeriods(path).empty());
}

} // namespace
