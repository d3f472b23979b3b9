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
// without a period of record (pinned again when the day it was read stopped
// being written as its period): whatever the day, the checksum is the same.
CDateTime g_writtenBytesReadingDay(2026, 12, 14, 12, 0, 0);
CDateTime WrittenBytesReadingDay()
{
    return g_writtenBytesReadingDay;
}

TEST(WrittenBytesTest, LoadedChecksumsOfTheTestStationsAreUnchanged)
{
    const LocalClockFunction previous = SetLocalClock(WrittenBytesReadingDay);
    const std::string stations = std::string(TARNEL_SOURCE_DIR) + "/tests/data/stations/";
    for (const CDateTime& day : {CDateTime(2026, 12, 14, 12, 0, 0), CDateTime(2031, 7, 2, 8, 30, 0)})
    {
        g_writtenBytesReadingDay = day;
        EXPECT_EQ(written_files::LoadedChecksum(stations + "station-12001.xml"), 3595373043u);
        EXPECT_EQ(written_files::LoadedChecksum(stations + "station-12001-tabs.xml"), 3595373043u);
    }
    SetLocalClock(previous);
}

}  // namespace
