// The station keeps its computed checksum: an unchanged station answers with
// the kept value, and every kind of edit of what the checksum covers gives
// the checksum of the edited station.

#include "stations/Station.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "series/Date.h"
#include "series/StationGap.h"
#include "series/StationValue.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Suitability.h"
#include "StationTestSupport.h"

namespace
{
using namespace station_test;

// The checksum worked out afresh from the station's document.
std::uint32_t FreshChecksum(const CStation& station)
{
    pugi::xml_document document;
    station.WriteXml(document);
    return CStation::ComputeChecksum(document);
}

class StationChecksumKeptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_folder.File("12001.xml");
        WriteFile(m_path, ReadFile(FixturePath("station-12001.xml")));
        WriteFile(m_folder.File("12001.AM"), ReadFile(SamplePath("99001.AM")));
        WriteFile(m_folder.File("12001.PT"), ReadFile(SamplePath("99001.PT")));
        WriteFile(m_folder.File("12001.HIST"), ReadFile(SamplePath("99001.HIST")));
    }

    ScratchFolder m_folder;
    std::string m_path;
};

TEST_F(StationChecksumKeptTest, UnchangedStationAnswersWithTheKeptValue)
{
    CStation station;
    ASSERT_TRUE(station.LoadDescriptorXmlFile(m_path));
    EXPECT_TRUE(station.IsChecksumKept());
    EXPECT_EQ(station.ComputeChecksum(), station.GetStoredChecksum());
    EXPECT_EQ(station.ComputeChecksum(), FreshChecksum(station));

    // Dates in the series are written with the separator: another one is
    // another checksum.
    const char separator = CDate::GetSeparator();
    CDate::SetSeparator(separator == '-' ? '/' : '-');
    EXPECT_FALSE(station.IsChecksumKept());
    EXPECT_EQ(station.ComputeChecksum(), FreshChecksum(station));
    CDate::SetSeparator(separator);
    EXPECT_EQ(station.ComputeChecksum(), station.GetStoredChecksum());
}

struct ChecksumKeptEdit
{
    const char* what;
    std::function<void(CStation&)> edit;
};

// Edits of what the checksum covers, one of each kind.
const std::vector<ChecksumKeptEdit>& ChecksumKeptEdits()
{
    static const std::vector<ChecksumKeptEdit> edits = {
        {"annual maximum", [](CStation& s) { s.GetAnnualMaxima()->SetValue(0, 123.25f); }},
        {"peak", [](CStation& s) { s.GetPeakOverThreshold()->SetValue(0, 77.5f); }},
        {"threshold", [](CStation& s) { s.GetPeakOverThreshold()->SetThreshold(1.5f); }},
        {"descriptor", [](CStation& s) { s.GetDescriptors()->SetALTBAR(321); }},
        {"suitability", [](CStation& s) { s.GetSuitability()->SetSuitableForQmed(false, true); }},
        {"trend", [](CStation& s) { s.GetTrend()->SetValue(0.4321); }},
        {"comment", [](CStation& s) { s.SetComment(-1, "History", "Gauge moved."); }},
        {"name", [](CStation& s) { s.SetName("Renamed"); }},
        {"number", [](CStation& s) { s.SetNumber(12002); }},
        {"creator", [](CStation& s) { s.SetCreator("Someone else"); }},
        {"historic", [](CStation& s) { s.GetHistoricData()->SetValue(0, 999.0f); }},
    };
    return edits;
}

TEST_F(StationChecksumKeptTest, EveryEditGivesTheEditedStationsChecksum)
{
    const std::vector<ChecksumKeptEdit>& edits = ChecksumKeptEdits();
    for (const auto& e : edits)
    {
        CStation station;
        ASSERT_TRUE(station.LoadDescriptorXmlFile(m_path)) << e.what;
        const std::uint32_t before = station.ComputeChecksum();
        e.edit(station);
        const std::uint32_t after = station.ComputeChecksum();
        EXPECT_EQ(after, FreshChecksum(station)) << e.what;
        EXPECT_NE(after, before) << e.what;
    }
}

TEST_F(StationChecksumKeptTest, StoredChecksumIsThatOfTheStationAsReadWhateverComesFirst)
{
    // The stored checksum of a station read from its file is the checksum of
    // the file as read, also when the station is edited before anything asks
    // for it, and it goes into the written document.
    CStation untouched;
    ASSERT_TRUE(untouched.LoadDescriptorXmlFile(m_path));
    const std::uint32_t asRead = FreshChecksum(untouched);

    for (const auto& e : ChecksumKeptEdits())
    {
        CStation station;
        ASSERT_TRUE(station.LoadDescriptorXmlFile(m_path)) << e.what;
        e.edit(station);
        EXPECT_EQ(station.GetStoredChecksum(), asRead) << e.what;
        EXPECT_NE(station.ComputeChecksum(), asRead) << e.what;
        EXPECT_EQ(station.ComputeChecksum(), FreshChecksum(station)) << e.what;
        pugi::xml_document written;
        station.WriteXml(written);
        EXPECT_EQ(written.child("Station").attribute("checksum").as_uint(), asRead) << e.what;
    }

    // Checks and validation change no covered content: the stored checksum
    // is still that of the file.
    CStation checked;
    ASSERT_TRUE(checked.LoadDescriptorXmlFile(m_path));
    CExtString message;
    checked.Validate(message);
    checked.CheckDescriptors();
    EXPECT_EQ(checked.GetStoredChecksum(), asRead);
    EXPECT_EQ(checked.ComputeChecksum(), asRead);

    // Read again over an edited station: the stored checksum is that of the
    // station as read the second time, not the edited one's.
    CStation reread;
    ASSERT_TRUE(reread.LoadDescriptorXmlFile(m_path));
    reread.SetName("Renamed");
    const std::uint32_t edited = reread.ComputeChecksum();
    ASSERT_TRUE(reread.LoadDescriptorXmlFile(m_path));
    const std::uint32_t stored = reread.GetStoredChecksum();
    EXPECT_NE(stored, edited);
    // (The second reading adds to the series: the annual maxima it already
    // holds are refused and kept unused, which the checksum leaves out.)
    ASSERT_TRUE(reread.HasKeptSeriesEntries());
    EXPECT_EQ(stored, reread.ComputeChecksum());
}

// The day the clock of StationChecksumKeptTest gives; changed by the test.
CDateTime g_checksumKeptDay = CDateTime(2026, 12, 14, 23, 59, 0);
CDateTime ChecksumKeptClock()
{
    return g_checksumKeptDay;
}

TEST_F(StationChecksumKeptTest, StationWithoutPeaksFileAgreesWithItselfOnLaterDays)
{
    // A station read without a peaks-over-threshold file holds an empty
    // record without a period of record: the day it was read is no part of
    // its content, so neither a checksum first asked for on a later day nor
    // the "Station" element read again on a later day makes the station
    // differ from the checksum it was read with.
    // (The "Station" reader keeps no top-level comments of the station file:
    // the station file here has none.)
    std::filesystem::remove(m_folder.File("12001.PT"));
    std::string withoutComment = ReadFile(m_path);
    const std::size_t commentStart = withoutComment.find("<!--");
    ASSERT_LT(commentStart, withoutComment.find("<QOVDescriptors"));
    withoutComment.erase(commentStart, withoutComment.find("-->") + 4 - commentStart);
    WriteFile(m_path, withoutComment);
    const LocalClockFunction previous = SetLocalClock(ChecksumKeptClock);
    g_checksumKeptDay = CDateTime(2026, 12, 14, 23, 59, 0);
    auto loaded = std::make_unique<CStation>();
    ASSERT_TRUE(loaded->LoadDescriptorXmlFile(m_path));
    EXPECT_FALSE(loaded->HasPotFile());

    g_checksumKeptDay = CDateTime(2026, 12, 15, 0, 1, 0);
    const std::uint32_t stored = loaded->GetStoredChecksum();
    EXPECT_EQ(stored, FreshChecksum(*loaded));
    EXPECT_EQ(loaded->ComputeChecksum(), stored);
    pugi::xml_document written;
    loaded->WriteXml(written);
    ASSERT_TRUE(written.child("Station").child("PeaksOverThreshold"));
    EXPECT_FALSE(written.child("Station").child("PeaksOverThreshold").child("PeriodOfRecord"));

    g_checksumKeptDay = CDateTime(2027, 3, 2, 9, 30, 0);
    CStation reread;
    ASSERT_TRUE(reread.ReadXml(written.child("Station")));
    EXPECT_EQ(reread.GetStoredChecksum(), stored);
    EXPECT_EQ(reread.ComputeChecksum(), stored);
    SetLocalClock(previous);
}

TEST_F(StationChecksumKeptTest, PrintedChecksumEqualsTheDocumentsForAwkwardContent)
{
    // The checksum prints the series without building them as a tree: texts
    // to escape, ignored and rejected values, rejected periods and gaps give
    // the checksum of the written document.
    CStation station;
    ASSERT_TRUE(station.LoadDescriptorXmlFile(m_path));
    station.SetName("Mill \"Brook\" <A & B>\t\x01");
    station.SetComment(-1, "Notes", "text ]]> with & and <b>");
    CAnnualMaxima& am = *station.GetAnnualMaxima();
    am.SetYearType("Year \"<type>\" & \x02");
    am.SetValueStatus(1, CStationValue::kStatusIgnored);
    am.SetValueStatus(2, CStationValue::kStatusRejected);
    auto amPeriod = std::make_unique<CStationGap>(CDate(1950, 10, 1, 9, 0, 0), CDate(1952, 10, 1, 9, 0, 0));
    am.AddRejectedPeriod(amPeriod);
    CPeakOverThreshold& pot = *station.GetPeakOverThreshold();
    pot.SetValueStatus(0, CStationValue::kStatusIgnored);
    auto gap = std::make_unique<CStationGap>(CDate(1971, 2, 3, 9, 0, 0), CDate(1971, 5, 6, 9, 0, 0));
    pot.AddGap(gap);
    auto potPeriod = std::make_unique<CStationGap>(CDate(1975, 1, 1, 9, 0, 0), CDate(1975, 3, 1, 9, 0, 0));
    pot.AddRejectedPeriod(potPeriod);
    station.GetHistoricData()->SetPerceptionThreshold(12.5f);
    station.GetHistoricData()->SetPeriodYears(130);

    EXPECT_EQ(station.ComputeChecksum(), FreshChecksum(station));

    CStation empty;
    EXPECT_EQ(empty.ComputeChecksum(), FreshChecksum(empty));
}

}  // namespace
