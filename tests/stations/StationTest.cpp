// The station as owner of its three flow series.

#include "stations/Station.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{

// A new station has number 999200 and is marked modified. Each of its three series points back to
// it and holds the list type for its role.
TEST(StationTest, NewStationOwnsItsSeries)
{
    CStation station;
    EXPECT_EQ(station.GetNumber(), 999200u);
    EXPECT_EQ(station.GetModifiedFlag(), 1);
    EXPECT_EQ(station.GetAnnualMaxima()->GetOwner(), &station);
    EXPECT_EQ(station.GetHistoricData()->GetOwner(), &station);
    EXPECT_EQ(station.GetPeakOverThreshold()->GetOwner(), &station);
    EXPECT_EQ(station.GetAnnualMaxima()->GetValues().GetType(), CValueList::kAnnualMaxima);
    EXPECT_EQ(station.GetPeakOverThreshold()->GetValues().GetType(), CValueList::kPeaksOverThreshold);
    EXPECT_EQ(station.GetHistoricData()->GetValues().GetType(), CValueList::kHistorical);
}

TEST(StationTest, NumberChangeMarksTheStation)
{
    CStation station;
    // The mark is cleared first, so setting the same number is shown to leave it cleared, and only
    // a new number sets it again.
    station.SetModified(0);
    station.SetNumber(999200);
    EXPECT_EQ(station.GetModifiedFlag(), 0);
    station.SetNumber(54001);
    EXPECT_EQ(station.GetNumber(), 54001u);
    EXPECT_EQ(station.GetModifiedFlag(), 1);
}

TEST(StationTest, StationNumberSection)
{
    CStation station;
    station.SetNumber(4294967295u);  // "%u" of the largest number
    std::ostringstream out;
    EXPECT_EQ(station.WriteStationNumberSection(out), 0);
    EXPECT_EQ(out.str(), "[STATION NUMBER]\n4294967295\n[END]\n");

    // A default-constructed ofstream is not open, so writing the section must fail with -1.
    std::ofstream notOpen;
    EXPECT_EQ(station.WriteStationNumberSection(notOpen), -1);
}

}  // namespace
