/*
 * Checks the string table lookups: known ids give their text, unknown ids give an empty string,
 * and formatting fills in the given argument.
 */
#include "stations/StringTable.h"

#include <gtest/gtest.h>

namespace
{

TEST(StringTableTest, KnownAndUnknownIds)
{
    EXPECT_EQ(LoadStringTableText(StringId::kInvalidStationFile), "Invalid station file");
    EXPECT_EQ(LoadStringTableText(62610), "Catchment centroid must be specified");
    EXPECT_EQ(LoadStringTableText(1), "");
    EXPECT_EQ(LoadStringTableText(62550), "");
}

TEST(StringTableTest, FormatsById)
{
    EXPECT_EQ(FormatStringTableText(StringId::kStationNameMissing, {"/data/54001.xml"}),
              "The file /data/54001.xml is invalid.\n\nIt does not contain a Station Name. ");
}

}  // namespace
