/*
 * Tests of CStation basics. They cover new-station defaults, validation and descriptor checks with
 * their exact messages, setters and the modified flag, comments, labels, number ordering,
 * unsaved-change tracking across the owned series, and descriptor and record-length queries.
 * Stations are filled with MakeCompleteStation, SetCompleteDescriptors and AddAnnualMaximum from
 * the shared test support. Header fields are read from small XML documents through ReadXmlHeader.
 */
#include "stations/Station.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "series/StationGap.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Suitability.h"
#include "StationTestSupport.h"

namespace
{
using namespace station_test;
namespace id = DescriptorId;

// A new station starts marked modified and with usages. Both suitability entries start set, false
// and unmodified, and each of the three series has the station as its owner.
TEST(StationBasicsTest, NewStationDefaults)
{
    CStation station;
    EXPECT_EQ(station.GetNumber(), 999200u);
    EXPECT_EQ(station.GetName(), "Station");
    EXPECT_EQ(station.GetLocation(), "Location");
    EXPECT_EQ(station.GetUnits(), "Cumecs");
    EXPECT_EQ(station.GetCommentCount(), 0);
    EXPECT_EQ(station.GetCommentTitle(0), "");  // slot 0 is titled, but not a comment yet
    EXPECT_EQ(station.GetModifiedFlag(), 1);
    EXPECT_EQ(station.GetDistance(), 0.0);
    EXPECT_TRUE(station.HasUsages());
    EXPECT_FALSE(station.IsNumberGenerated());
    EXPECT_EQ(station.GetStoredChecksum(), 0u);
    ASSERT_NE(station.GetDescriptors(), nullptr);
    ASSERT_NE(station.GetSuitability(), nullptr);
    EXPECT_FALSE(station.GetSuitability()->IsSuitableForPooling());
    EXPECT_FALSE(station.GetSuitability()->IsSuitableForQmed());
    EXPECT_TRUE(station.GetSuitability()->GetPoolingEntry().IsSet());
    EXPECT_TRUE(station.GetSuitability()->GetQmedEntry().IsSet());
    EXPECT_FALSE(station.GetSuitability()->IsModified());
    EXPECT_EQ(station.GetAnnualMaxima()->GetOwner(), &station);
    EXPECT_EQ(station.GetPeakOverThreshold()->GetOwner(), &station);
    EXPECT_EQ(station.GetHistoricData()->GetOwner(), &station);
}

TEST(StationBasicsTest, ValidateRefusesAStationWithoutAName)
{
    CStation station;
    // Starts non-empty to show that Validate replaces the message rather than appending to it.
    CExtString message = "old";
    EXPECT_FALSE(station.Validate(message));
    EXPECT_EQ(message, "The file  is invalid.\n\nIt does not contain a Station Name. ");

    // An empty name read from a file is refused the same way, with the path.
    pugi::xml_document doc;
    doc.load_string(R"(<QOVDescriptors><GaugingStation number="5" name="" location="x"/></QOVDescriptors>)");
    CStation unnamed;
    // ReadXmlHeader accepts an empty name attribute; only Validate refuses it.
    EXPECT_TRUE(unnamed.ReadXmlHeader(doc.child("QOVDescriptors")));
    EXPECT_EQ(unnamed.GetName(), "");
    EXPECT_FALSE(unnamed.Validate(message));
    EXPECT_EQ(message, "The file  is invalid.\n\nIt does not contain a Station Name. ");

    CStation named;
    MakeCompleteStation(named);
    EXPECT_TRUE(named.Validate(message));
    // A valid station leaves an empty message.
    EXPECT_EQ(message, "");
}

struct DescriptorCheckCase
{
    const char* name;
    // Spoils one or more descriptors of a complete station; null means a station with only a name,
    // so every descriptor check fails.
    std::function<void(CCatchmentDescriptors&)> spoil;
    const char* expected;  // the joined message
};

// Validate reports failed descriptor checks in a fixed order: area, BFIHOST19, FARL, SAAR,
// URBEXT2000, FPEXT, then the centroid. Each failure follows the header line, joined with CR LF.
// SAAR 10000 and FPEXT 1 pass, while 10001 and 1.5 fail. A centroid with either coordinate 0
// counts as unspecified.
TEST(StationBasicsTest, CheckDescriptorsOrderAndTexts)
{
    const DescriptorCheckCase cases[] = {
        {"area 0 and centroid easting 0",
         [](CCatchmentDescriptors& d) {
             d.SetArea(0.0);
             d.SetCentroid(0, 455000, "GB");
         },
         "Invalid station file\r\nCatchment area must be >0\r\nCatchment centroid must be specified"},
        {"BFIHOST19 0", [](CCatchmentDescriptors& d) { d.SetBFIHOST19(0.0); },
         "Invalid station file\r\nBFIHOST19 must be >0 and <=1"},
        {"SAAR above 10000 and FPEXT above 1",
         [](CCatchmentDescriptors& d) {
             d.SetSAAR(10001);
             d.SetFPEXT(1.5);
         },
         "Invalid station file\r\nSAAR must be between 0 and 10,000\r\nFPEXT must be between 0 and 1"},
        {"SAAR 10000 and FPEXT 1 are in range",
         [](CCatchmentDescriptors& d) {
             d.SetSAAR(10000);
             d.SetFPEXT(1.0);
         },
         ""},
        {"centroid northing 0", [](CCatchmentDescriptors& d) { d.SetCentroid(410000, 0, "GB"); },
         "Invalid station file\r\nCatchment centroid must be specified"},
        {"nothing set", nullptr,
         "Invalid station file\r\nCatchment area must be >0\r\nBFIHOST19 must be >0 and <=1\r\n"
         "FARL must be between 0 and 1\r\nSAAR must be between 0 and 10,000\r\n"
         "URBEXT2000 must be between 0 and 1\r\nFPEXT must be between 0 and 1\r\n"
         "Catchment centroid must be specified"},
    };
    for (const DescriptorCheckCase& c : cases)
    {
        CStation station;
        // The name is set so the station gets past the name check, which on its own yields only
        // the name message.
        if (c.spoil)
        {
            MakeCompleteStation(station);
            c.spoil(*station.GetDescriptors());
        }
        else
        {
            station.SetName("Mill Brook");
        }
        CExtString message;
        const bool valid = station.Validate(message);
        // An empty expected text means the station must be valid.
        EXPECT_EQ(valid, std::string(c.expected).empty()) << c.name;
        EXPECT_EQ(message, c.expected) << c.name;
    }
}

// CheckDescriptors adds to the load errors without clearing them. After two calls the list holds
// both header lines followed by both area lines.
TEST(StationBasicsTest, CheckDescriptorsOnlyAppends)
{
    CStation station;
    MakeCompleteStation(station);
    station.GetDescriptors()->SetArea(0.0);
    EXPECT_FALSE(station.CheckDescriptors());
    EXPECT_FALSE(station.CheckDescriptors());
    const std::vector<CExtString> expected = {"Invalid station file", "Invalid station file",
                                              "Catchment area must be >0", "Catchment area must be >0"};
    EXPECT_EQ(station.GetLoadErrors(), expected);
}

// Name and location are trimmed of blanks and tabs, and a blank or empty text is ignored, so
// neither is ever emptied. The modified flag is set only by a real change: setting the current
// number 999200 leaves it clear, and the creator never sets it.
TEST(StationBasicsTest, NameAndLocationAreTrimmedAndNeverEmptied)
{
    CStation station;
    station.SetModified(0);
    station.SetName("  Mill Brook \t");
    EXPECT_EQ(station.GetName(), "Mill Brook");
    EXPECT_EQ(station.GetModifiedFlag(), 1);

    station.SetModified(0);
    station.SetName("Mill Brook");
    station.SetName("   ");
    station.SetLocation("");
    EXPECT_EQ(station.GetName(), "Mill Brook");
    EXPECT_EQ(station.GetLocation(), "Location");
    EXPECT_EQ(station.GetModifiedFlag(), 0);

    station.SetNumber(999200);
    EXPECT_EQ(station.GetModifiedFlag(), 0);
    station.SetNumber(12345);
    EXPECT_EQ(station.GetModifiedFlag(), 1);

    station.SetModified(0);
    station.SetCreator("Velmora");
    EXPECT_EQ(station.GetCreator(), "Velmora");
    EXPECT_EQ(station.GetModifiedFlag(), 0);
}

// SetComment trims title and text. Index 0 on an empty list, -1, and any index past the end all
// append. An empty or blank title is refused and changes nothing. Reading an index out of range
// gives an empty text.
TEST(StationBasicsTest, Comments)
{
    CStation station;
    EXPECT_TRUE(station.SetComment(0, "User comments", " first "));
    EXPECT_TRUE(station.SetComment(-1, "History", "second"));
    ASSERT_EQ(station.GetCommentCount(), 2);
    EXPECT_EQ(station.GetCommentText(0), "first");

    // Index 7 on two comments appends at 2.
    EXPECT_TRUE(station.SetComment(7, " Rating ", "third"));
    ASSERT_EQ(station.GetCommentCount(), 3);
    EXPECT_EQ(station.GetCommentTitle(2), "Rating");
    EXPECT_EQ(station.GetCommentText(2), "third");
    EXPECT_EQ(station.GetCommentTitle(7), "");

    // Empty and blank titles are refused.
    EXPECT_FALSE(station.SetComment(0, "", "x"));
    EXPECT_FALSE(station.SetComment(-1, "  \t", "x"));
    EXPECT_EQ(station.GetCommentCount(), 3);
    EXPECT_EQ(station.GetCommentText(0), "first");

    // The same comment again changes nothing, the modified flag included.
    station.SetModified(0);
    // " second" trims to "second", which equals the stored text, so nothing changes.
    EXPECT_TRUE(station.SetComment(1, "History", " second"));
    EXPECT_EQ(station.GetModifiedFlag(), 0);
    EXPECT_TRUE(station.SetComment(1, "History", "changed"));
    EXPECT_EQ(station.GetModifiedFlag(), 1);

    EXPECT_EQ(station.GetCommentText(-1), "");
    EXPECT_EQ(station.GetCommentText(3), "");

    // Beyond the five slots made at construction.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(station.SetComment(-1, "More", std::to_string(i)));
    EXPECT_EQ(station.GetCommentCount(), 7);
    EXPECT_EQ(station.GetCommentText(6), "3");
}

// EnsureComment adds a comment only when no existing title matches, ignoring letter case, and
// answers whether it added one. The text may be empty, but the title may not.
TEST(StationBasicsTest, EnsureComment)
{
    CStation station;
    EXPECT_TRUE(station.EnsureComment("User comments", ""));
    EXPECT_EQ(station.GetCommentCount(), 1);
    EXPECT_FALSE(station.EnsureComment("USER COMMENTS", "other"));
    EXPECT_EQ(station.GetCommentCount(), 1);
    EXPECT_TRUE(station.EnsureComment("History", "text"));
    EXPECT_EQ(station.GetCommentTitle(1), "History");
    EXPECT_FALSE(station.EnsureComment("", "text"));
}

struct LabelCase
{
    std::uint32_t number;
    bool generated;
    int edited;
    int supplementary;
    const char* label;
    bool unsaved = false;  // a change not saved yet
};

// The label is the number, then '*' when edited in the project or holding unsaved changes, then
// '+' when supplementary, then "name @ location" in brackets. With a generated number, the number
// and brackets are dropped and the marks lead. A null station gives an empty label.
TEST(StationBasicsTest, Labels)
{
    const LabelCase cases[] = {
        {12345, false, 1, 1, "12345*+ (Mill Brook @ Lower Weir)"},
        {12345, false, 0, 0, "12345 (Mill Brook @ Lower Weir)"},
        {12345, false, 1, 0, "12345* (Mill Brook @ Lower Weir)"},
        {12345, false, 0, 1, "12345+ (Mill Brook @ Lower Weir)"},
        {0x9EEB648Cu, true, 1, 1, "*+Mill Brook @ Lower Weir"},
        {0x9EEB648Cu, true, 0, 0, "Mill Brook @ Lower Weir"},
        // A change not saved yet marks the station as the edited flag does.
        {12345, false, 0, 0, "12345* (Mill Brook @ Lower Weir)", true},
        {12345, false, 0, 1, "12345*+ (Mill Brook @ Lower Weir)", true},
        {0x9EEB648Cu, true, 0, 0, "*Mill Brook @ Lower Weir", true},
    };
    for (const LabelCase& c : cases)
    {
        // A generated number comes from a header saying so.
        pugi::xml_document doc;
        doc.load_string(R"(<R><GaugingStation name="Mill Brook" location="Lower Weir"/></R>)");
        doc.child("R").child("GaugingStation").append_attribute("numberGenerated") = c.generated ? "true" : "false";
        doc.child("R").child("GaugingStation").append_attribute("number") = c.number;
        CStation station;
        ASSERT_TRUE(station.ReadXmlHeader(doc.child("R")));
        // As read from its file: nothing changed.
        station.ClearModified();
        station.SetEdited(c.edited);
        station.SetSupplementary(c.supplementary);
        if (c.unsaved)
            station.SetComment(-1, "User comments", "Checked at the weir.");
        EXPECT_EQ(station.IsEditedInProject(), c.edited != 0 || c.unsaved) << c.label;
        EXPECT_EQ(FormatStationLabel(&station), c.label) << c.label;
    }
    EXPECT_EQ(FormatStationLabel(nullptr), "");
}

// Northern Ireland numbers run from 200000 to 299999 inclusive. CompareStationNumbers compares as
// signed integers and returns -1, 0 or 1. Ordering by number in CompareStationsForTree instead
// puts the generated number after 12345, and ordering by name ignores letter case.
TEST(StationBasicsTest, NumbersAndOrderings)
{
    const std::pair<std::uint32_t, bool> northernIreland[] = {
        {199999, false}, {200000, true}, {299999, true}, {300000, false}, {999200, false}};
    for (const auto& [number, expected] : northernIreland)
    {
        CStation station;
        station.SetNumber(number);
        EXPECT_EQ(station.IsNorthernIreland(), expected) << number;
    }

    CStation generated, small, large;
    generated.SetNumber(0x9EEB648Cu);
    small.SetNumber(12345);
    large.SetNumber(54001);
    generated.SetName("beck");
    small.SetName("Avon");
    large.SetName("BECK");
    // Signed: the generated number (negative as a signed integer) first.
    EXPECT_EQ(CompareStationNumbers(&generated, &small), -1);
    EXPECT_EQ(CompareStationNumbers(&small, &generated), 1);
    EXPECT_EQ(CompareStationNumbers(&small, &large), -1);
    EXPECT_EQ(CompareStationNumbers(&large, &large), 0);

    constexpr std::uint32_t kByNameAscending = 0x00010001u;
    constexpr std::uint32_t kByNameDescending = 0x00000001u;
    constexpr std::uint32_t kByNumberAscending = 0x00010000u;
    constexpr std::uint32_t kByNumberDescending = 0x00000000u;
    EXPECT_LT(CompareStationsForTree(&small, &large, kByNameAscending), 0);
    EXPECT_GT(CompareStationsForTree(&small, &large, kByNameDescending), 0);
    EXPECT_EQ(CompareStationsForTree(&generated, &large, kByNameAscending), 0);  // letter case ignored
    EXPECT_EQ(CompareStationsForTree(&small, &large, kByNumberAscending), -1);
    EXPECT_EQ(CompareStationsForTree(&small, &large, kByNumberDescending), 1);
    EXPECT_EQ(CompareStationsForTree(&small, &small, kByNumberDescending), 0);
    EXPECT_GT(CompareStationsForTree(&generated, &small, kByNumberAscending), 0);

    // Numbers anywhere in the 32-bit range sort into one order, whatever the
    // order they come in (the numbers 2^31 apart among them).
    const std::vector<std::uint32_t> numbers = {0, 1000, 0x800001F4u, 0x80000000u, 0xFFFFFF00u};
    std::vector<std::unique_ptr<CStation>> stations;
    for (std::uint32_t number : numbers)
    {
        stations.push_back(std::make_unique<CStation>());
        stations.back()->SetNumber(number);
    }
    std::vector<const CStation*> order;
    for (const auto& station : stations)
        order.push_back(station.get());
    for (const std::uint32_t sortKey : {kByNumberAscending, kByNumberDescending})
    {
        std::vector<std::uint32_t> expected = {0, 1000, 0x80000000u, 0x800001F4u, 0xFFFFFF00u};
        if (sortKey == kByNumberDescending)
            std::reverse(expected.begin(), expected.end());
        std::sort(order.begin(), order.end());  // every permutation of the pointers
        // All 120 starting orders of the five pointers must sort to the same list. That only holds
        // if the comparison gives one consistent strict order over the whole unsigned range,
        // including numbers 2^31 apart.
        do
        {
            std::vector<const CStation*> sorted = order;
            std::sort(sorted.begin(), sorted.end(), [sortKey](const CStation* a, const CStation* b) {
                return CompareStationsForTree(a, b, sortKey) < 0;
            });
            std::vector<std::uint32_t> got;
            for (const CStation* station : sorted)
                got.push_back(station->GetNumber());
            // An assertion stops at the first bad order rather than reporting many times over.
            ASSERT_EQ(got, expected) << sortKey;
        } while (std::next_permutation(order.begin(), order.end()));
    }

    small.SetDistance(1.5);
    large.SetDistance(2.5);
    // IsCloserThan is strict, so a station is not closer than itself.
    EXPECT_TRUE(small.IsCloserThan(large));
    EXPECT_FALSE(large.IsCloserThan(small));
    EXPECT_FALSE(small.IsCloserThan(small));
}

struct UnsavedCase
{
    const char* name;
    std::function<void(CStation&)> change;
    bool unsaved;
};

// HasUnsavedChanges reflects the station's own flag, annual maxima, POT values and gaps,
// descriptors, and suitability changes made without the quiet flag. The historic series does not
// count. ClearModified clears all of these except the historic series.
TEST(StationBasicsTest, UnsavedChangesAndClearing)
{
    const UnsavedCase cases[] = {
        {"nothing", [](CStation&) {}, false},
        {"own flag", [](CStation& s) { s.SetModified(1); }, true},
        {"AM value", [](CStation& s) { AddAnnualMaximum(s, 2000, 12.5f); }, true},
        {"POT series", [](CStation& s) { s.GetPeakOverThreshold()->SetRecordPeriod(CDate(1990, 1, 1), CDate(2000, 1, 1)); },
         true},
        {"POT gap",
         [](CStation& s) {
             auto gap = std::make_unique<CStationGap>(CDate(1991, 1, 1), CDate(1992, 1, 1));
             s.GetPeakOverThreshold()->AddGap(gap);
         },
         true},
        {"descriptor", [](CStation& s) { s.GetDescriptors()->SetFARL(0.9); }, true},
        {"suitability", [](CStation& s) { s.GetSuitability()->SetSuitableForQmed(true, false); }, true},
        {"quiet suitability", [](CStation& s) { s.GetSuitability()->SetSuitableForQmed(true, true); }, false},
        {"historic value",
         [](CStation& s) {
             auto value = std::make_unique<CStationValue>(CDate(1852, 2, 12), 210.0f, 1);
             s.GetHistoricData()->AddValue(value);
         },
         false},
    };
    for (const UnsavedCase& c : cases)
    {
        CStation station;
        MakeCompleteStation(station);
        // A complete station starts with nothing unsaved, so each change is seen on its own.
        ASSERT_FALSE(station.HasUnsavedChanges()) << c.name;
        c.change(station);
        EXPECT_EQ(station.HasUnsavedChanges(), c.unsaved) << c.name;
        station.ClearModified();
        EXPECT_FALSE(station.HasUnsavedChanges()) << c.name;
        EXPECT_FALSE(station.GetAnnualMaxima()->IsModified()) << c.name;
        EXPECT_FALSE(station.GetPeakOverThreshold()->IsModified()) << c.name;
    }

    // The historic series is left as it is by ClearModified.
    CStation station;
    auto value = std::make_unique<CStationValue>(CDate(1852, 2, 12), 210.0f, 1);
    station.GetHistoricData()->AddValue(value);
    station.ClearModified();
    EXPECT_TRUE(station.GetHistoricData()->IsModified());
}

// A station with no POT values is ungauged, and one POT peak makes it gauged. Complete descriptors
// satisfy the 2000 set but not 2015 or 1990. The full 2015 set is reached only once URBEXT2015,
// FARL2015, scaled BFIHOST19 and SAAR9120 are all given.
TEST(StationBasicsTest, SeriesAndDescriptorTests)
{
    CStation station;
    EXPECT_TRUE(station.IsUngauged());
    EXPECT_EQ(station.HasRejectedPeriods(), 0);
    EXPECT_FALSE(station.PotHasFlaggedEntries());
    EXPECT_FALSE(station.HasAllDescriptors2015());
    EXPECT_FALSE(station.HasRequiredDescriptors(2000));

    auto peak = std::make_unique<CStationValue>(CDate(2001, 2, 3, 12, 0, 0), 5.0f);
    ASSERT_TRUE(station.GetPeakOverThreshold()->AddValue(peak));
    EXPECT_FALSE(station.IsUngauged());

    auto period = std::make_unique<CStationGap>(CDate(1980, 10, 1, 9, 0, 0), CDate(1981, 10, 1, 8, 59, 59));
    ASSERT_TRUE(station.GetAnnualMaxima()->AddRejectedPeriod(period));
    EXPECT_EQ(station.HasRejectedPeriods(), 1);

    CCatchmentDescriptors& d = *station.GetDescriptors();
    SetCompleteDescriptors(d);
    EXPECT_TRUE(station.HasRequiredDescriptors(2000));
    EXPECT_FALSE(station.HasRequiredDescriptors(2015));
    EXPECT_FALSE(station.HasRequiredDescriptors(1990));
    d.SetURBEXT(0.03, 2015);
    d.SetFARL2015(0.95);
    d.SetBFIHOST19Scaled(0.5);
    EXPECT_FALSE(station.HasAllDescriptors2015());
    d.SetSAAR9120(1000);
    EXPECT_TRUE(station.HasAllDescriptors2015());

    // URBEXT2000 0.02 is rural in 2000; URBEXT2015 0.03 is urban in 2015.
    EXPECT_FALSE(station.IsUrban(2000));
    EXPECT_TRUE(station.IsUrban(2015));

    EXPECT_FLOAT_EQ(station.GetArea(), 100.0f);
    CGridReference centroid;
    // GetCentroid is static and reads the descriptors passed in. With null it gives a short-kind
    // reference with zero coordinates.
    CStation::GetCentroid(station.GetDescriptors(), centroid);
    EXPECT_EQ(centroid.GetEasting(), 410000u);
    EXPECT_EQ(centroid.GetNorthing(), 455000u);
    CStation::GetCentroid(nullptr, centroid);
    EXPECT_EQ(centroid.GetKind(), CGridReference::kKindShort);
    EXPECT_EQ(centroid.GetEasting(), 0u);
}

// A station with no annual maxima has record length 0. With three years and water year 1981 inside
// a rejected period, argument 0 gives 2 and argument 1 gives 3.
TEST(StationBasicsTest, RecordLength)
{
    CStation station;
    EXPECT_EQ(station.GetRecordLength(0), 0);
    for (int year = 1980; year <= 1982; ++year)
        ASSERT_TRUE(AddAnnualMaximum(station, year, 10.0f + year - 1980));
    // Water year 1981 (1 Oct 1981 09:00 to 1 Oct 1982 08:59:59) rejected.
    auto period = std::make_unique<CStationGap>(CDate(1981, 10, 1, 9, 0, 0), CDate(1982, 10, 1, 8, 59, 59));
    ASSERT_TRUE(station.GetAnnualMaxima()->AddRejectedPeriod(period));
    EXPECT_EQ(station.GetRecordLength(0), 2);
    EXPECT_EQ(station.GetRecordLength(1), 3);
}

}  // namespace
