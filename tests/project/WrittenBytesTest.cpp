// The bytes of a written project file and station file, and the checksums
// stations get when loaded, pinned to digests of what the program wrote
// before its loading and checksum code was reworked for speed (pinned again
// when the synthetic writer stopped making peaks above their year's annual
// maximum, which changed the peaks files). Any change of a single byte shows
// here.

#include "WrittenFilesSample.h"

#include <gtest/gtest.h>

#include "ProjectFileTestSupport.h"
#include "project/MD5.h"
#include "series/Date.h"

namespace
{

// 2024-03-05 14:07:09 UTC.
constexpr std::time_t kWrittenCreated = 1709647629;

TEST(WrittenBytesTest, ProjectAndStationFilesAreUnchanged)
{
    const tarnel_test::UtcZone utc;
    const tarnel_test::TempFolder folder;
    const written_files::Files files = written_files::Write(folder.Path(), kWrittenCreated);
    ASSERT_TRUE(files.complete);

    EXPECT_EQ(MD5(files.project).hexdigest(), "58a221caa6886dadaf862547202681ef");
    EXPECT_EQ(MD5(files.stationXml).hexdigest(), "a378456eb14fd5bde10209cc45e93b70");
    EXPECT_EQ(MD5(files.stationAm).hexdigest(), "fbf604df0dccaa0594d865815cba0af6");
    EXPECT_EQ(MD5(files.stationPt).hexdigest(), "6d6df168e11372037b1aed35362a110b");
    EXPECT_EQ(files.storedChecksums,
              (std::vector<std::uint32_t>{3295407042u, 1348321642u, 3433408558u, 4157405980u, 3911587272u}));
}

// A station read without a peaks-over-threshold file gets an empty record
// whose period of record is the day it was read, and the checksum covers it:
// the pinned values are those of 14 December 2026.
CDateTime WrittenBytesReadingDay()
{
    return CDateTime(2026, 12, 14, 12, 0, 0);
}

TEST(WrittenBytesTest, LoadedChecksumsOfTheTestStationsAreUnchanged)
{
    const LocalClockFunction previous = SetLocalClock(WrittenBytesReadingDay);
    const std::string stations = std::string(TARNEL_SOURCE_DIR) + "/tests/data/stations/";
    EXPECT_EQ(written_files::LoadedChecksum(stations + "station-12001.xml"), 1573422236u);
    EXPECT_EQ(written_files::LoadedChecksum(stations + "station-12001-tabs.xml"), 1573422236u);
    SetLocalClock(previous);
}

}  // namespace
