/*
 * Tests the catchment descriptor collection against a literal catalogue that pins, row by row,
 * each entry's id, name, kind, missing bits, default, range, format and XML key. It then checks
 * lookup by id and name, typed access on absent or mismatched ids, missing bits shared between
 * entries, and the collection-level modified flag. The year-indexed URBEXT accessors are swept
 * over 1990, 2000, 2015 and an unknown year. XML is compared byte for byte through Print against
 * hand-written elements, covering round trips, read edge cases and the refusal of inconsistent
 * URBEXT inputs with a load note. Each test builds its own collection, so no test depends on
 * another.
 */
#include "stations/CatchmentDescriptors.h"
#include "stations/URBEXTValues.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace id = DescriptorId;

// Short aliases for the kind constants, so that each catalogue row fits on one line.
constexpr int kReal = CDataValueBase::kKindDouble;
constexpr int kInt = CDataValueBase::kKindInt;
constexpr int kGrid = CDataValueBase::kKindGridRef;

// The whole descriptor catalogue, row by row as the program defines it: id,
// name, alias, kind, missing bits, default, range, decimals (real) or
// accepts-real (integer), visible, XML key.
struct CatalogueRow
{
    int id;
    const char* name;
    const char* alias;
    int kind;
    // The mask bits this entry sets when marked missing. Several rows hold the same value: FARL
    // and FARL2015 both hold 0x10, and the three URBEXT rows all hold 0x100.
    std::uint32_t bits;
    // Kept as a double for every kind. Integer rows are compared after static_cast<int>, and grid
    // rows never read it.
    double defaultValue;
    // minimum and maximum are compared only when this is true, so unranged rows leave them at 0.
    bool ranged;
    double minimum;
    double maximum;
    // For a real row this is N in the display format "%.Nf". For an integer row, any nonzero value
    // means the entry must report AcceptsReal.
    int decimalsOrAcceptsReal;
    bool visible;
    // An empty key means the id must be absent from the key map. This holds for both grid
    // references and for the hidden URBEXT inputs.
    const char* key;
};

// INT_MAX is exact as a double, because it fits in a double's 53-bit mantissa. SAAR6190's maximum
// therefore compares back equal after static_cast<int>.
constexpr double kIntMax = INT_MAX;

// The 40 rows are listed in the order GetIds(false) returns them, which is not id order: ids 9 and
// 33 come first. EveryDefinition compares position by position, so reordering a row breaks that
// test.
const CatalogueRow kCatalogue[] = {
    {9, "IHDTM NGR", "", kGrid, 0x180000, 0, false, 0, 0, 0, true, ""},
    {33, "CENTROID NGR", "", kGrid, 0x8000000, 0, false, 0, 0, 0, true, ""},
    {1, "DTM AREA", "AREA (IHDTM)", kReal, 0x1, 0.0, false, 0, 0, 4, true, "area"},
    {0, "ALTBAR", "", kInt, 0x200, -1, false, 0, 0, 1, true, "altbar"},
    {2, "ASPBAR", "", kInt, 0x400, -1, true, 0, 360, 1, true, "aspbar"},
    {3, "ASPVAR", "", kReal, 0x200000, -1.0, false, 0, 0, 2, true, "aspvar"},
    {4, "BFIHOST", "", kReal, 0x2, 0.0, true, 0.0, 1.0, 3, true, "bfihost"},
    {5, "BFIHOST19", "", kReal, 0x10000000, 0.0, true, 0.0, 1.0, 3, true, "bfihost19"},
    {38, "BFIHOST19scaled", "", kReal, 0x10000000, 0.0, true, 0.0, 1.0, 3, true, "bfihost19scaled"},
    {6, "DPLBAR", "", kReal, 0x4, -1.0, false, 0, 0, 2, true, "dplbar"},
    {7, "DPSBAR", "", kReal, 0x8, -1.0, true, 0.0, 999.0, 1, true, "dpsbar"},
    {8, "FARL", "", kReal, 0x10, 0.0, true, 0.0, 1.0, 3, true, "farl"},
    {37, "FARL2015", "", kReal, 0x10, 0.0, true, 0.0, 1.0, 4, true, "farl2015"},
    {32, "FPEXT", "", kReal, 0x4000000, -1.0, false, 0, 0, 4, true, "fpext"},
    {34, "FPDBAR", "", kReal, 0x20000000, -1.0, false, 0, 0, 4, true, "fpdbar"},
    {35, "FPLOC", "", kReal, 0x40000000, -1.0, false, 0, 0, 4, true, "fploc"},
    {10, "LDP", "", kReal, 0x800, -1.0, false, 0, 0, 2, true, "ldp"},
    {11, "PROPWET", "", kReal, 0x20, 0.0, true, 0.0, 1.0, 2, true, "propwet"},
    {12, "RMED-1D", "", kReal, 0x1000, -1.0, false, 0, 0, 1, true, "rmed_1d"},
    {13, "RMED-1H", "", kReal, 0x4000, -1.0, false, 0, 0, 1, true, "rmed_1h"},
    {14, "RMED-2D", "", kReal, 0x2000, -1.0, false, 0, 0, 1, true, "rmed_2d"},
    {15, "SAAR4170", "", kInt, 0x8000, -1, false, 0, 0, 1, true, "saar4170"},
    {16, "SAAR6190", "", kInt, 0x40, 0, true, 0, kIntMax, 1, true, "saar"},
    {36, "SAAR9120", "", kInt, 0x8000, -1, false, 0, 0, 1, true, "saar9120"},
    {17, "SPRHOST", "", kReal, 0x80, -1.0, true, 0.0, 60.0, 2, true, "sprhost"},
    {18, "URBCONC1990", "", kReal, 0x40000, -1.0, true, 0.0, 1.0, 3, true, "urbconc1990"},
    {19, "URBEXT1990", "", kReal, 0x100, 0.0, true, 0.0, 1.0, 4, true, "urbext1990"},
    {20, "URBLOC1990", "", kReal, 0x20000, -1.0, false, 0, 0, 3, true, "urbloc1990"},
    {21, "URBEXT1990_BASIS", "", kInt, 0x400000, 0, true, 0, 3, 0, false, ""},
    {22, "URBEXT1990_YEAR", "", kInt, 0x800000, 1990, true, 1900, 2099, 0, false, ""},
    {23, "URBEXT1990_USER", "", kReal, 0x1000000, 0.0, true, 0.0, 1.0, 4, false, ""},
    {24, "URBEXT1990_URBAN50K", "", kReal, 0x2000000, 0.0, true, 0.0, 3.0, 4, false, ""},
    {25, "URBCONC2000", "", kReal, 0x40000, -1.0, true, 0.0, 1.0, 3, true, "urbconc2000"},
    {26, "URBEXT2000", "", kReal, 0x100, 0.0, true, 0.0, 1.0, 4, true, "urbext2000"},
    {27, "URBLOC2000", "", kReal, 0x20000, -1.0, false, 0, 0, 3, true, "urbloc2000"},
    {28, "URBEXT2000_BASIS", "", kInt, 0x400000, 0, true, 0, 3, 0, false, ""},
    {29, "URBEXT2000_YEAR", "", kInt, 0x800000, 2000, true, 1900, 2099, 0, false, ""},
    {30, "URBEXT2000_USER", "", kReal, 0x1000000, 0.0, true, 0.0, 1.0, 4, false, ""},
    {31, "URBEXT2000_URBAN50K", "", kReal, 0x2000000, 0.0, true, 0.0, 3.0, 4, false, ""},
    {39, "URBEXT2015", "", kReal, 0x100, 0.0, true, 0.0, 1.0, 4, true, "urbext2015"},
};

// For each position, checks that the id there matches the row, then checks the entry found by that
// id. The dynamic_cast chain picks which typed checks run, and an entry of none of the three types
// fails. keyed counts the rows that have keys.
TEST(DescriptorCatalogue, EveryDefinition)
{
    const CCatchmentDescriptors descriptors;
    const std::vector<int> ids = descriptors.GetIds(false);
    // ASSERT rather than EXPECT, since ids[position] below would read past the end if the counts
    // differed.
    ASSERT_EQ(ids.size(), std::size(kCatalogue));
    const auto& keys = CCatchmentDescriptors::GetKeyMap();
    std::size_t keyed = 0;

    for (std::size_t position = 0; position < std::size(kCatalogue); ++position)
    {
        const CatalogueRow& row = kCatalogue[position];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ids[position], row.id);
        const CDataValueBase* entry = descriptors.Find(row.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetId(), row.id);
        EXPECT_EQ(entry->GetName(), row.name);
        EXPECT_EQ(entry->GetAlias(), row.alias);
        EXPECT_EQ(entry->GetKind(), row.kind);
        EXPECT_EQ(entry->GetMissingBits(), row.bits);
        EXPECT_EQ(entry->IsVisible(), row.visible);
        EXPECT_FALSE(entry->IsSet());
        EXPECT_FALSE(entry->IsModified());
        EXPECT_TRUE(entry->GetNotes().empty());

        if (const auto* real = dynamic_cast<const CDataValueDouble*>(entry))
        {
            EXPECT_EQ(real->GetDefault(), row.defaultValue);
            EXPECT_EQ(real->GetDouble(), row.defaultValue);
            EXPECT_EQ(real->HasRange(), row.ranged);
            if (row.ranged)
            {
                EXPECT_EQ(real->GetMinimum(), row.minimum);
                EXPECT_EQ(real->GetMaximum(), row.maximum);
            }
            // Worked example: a row with 4 decimals, such as AREA, must give "%.4f".
            EXPECT_EQ(real->GetDisplayFormat(), "%." + std::to_string(row.decimalsOrAcceptsReal) + "f");
        }
        else if (const auto* integer = dynamic_cast<const CDataValueInt*>(entry))
        {
            EXPECT_EQ(integer->GetDefault(), static_cast<int>(row.defaultValue));
            EXPECT_EQ(integer->GetInt(), static_cast<int>(row.defaultValue));
            EXPECT_EQ(integer->HasRange(), row.ranged);
            if (row.ranged)
            {
                EXPECT_EQ(integer->GetMinimum(), static_cast<int>(row.minimum));
                EXPECT_EQ(integer->GetMaximum(), static_cast<int>(row.maximum));
            }
            EXPECT_EQ(integer->AcceptsReal(), row.decimalsOrAcceptsReal != 0);
        }
        else if (const auto* grid = dynamic_cast<const CDataValueGridRef*>(entry))
        {
            const CGridReference& def = grid->GetDefault();
            // Every grid entry must default to kind 9 at easting and northing 0 on the British
            // grid. An untouched outlet, which is not an entry, reports kind 4 instead.
            EXPECT_EQ(def.GetKind(), 9);
            EXPECT_EQ(def.GetEasting(), 0u);
            EXPECT_EQ(def.GetNorthing(), 0u);
            EXPECT_FALSE(def.IsIreland());
        }
        else
        {
            ADD_FAILURE() << "unexpected kind";
        }

        const auto key = keys.find(row.id);
        // Tests the first character, because an empty key is written as "" in the rows.
        if (row.key[0] == '\0')
        {
            EXPECT_EQ(key, keys.end());
        }
        else
        {
            ASSERT_NE(key, keys.end());
            EXPECT_EQ(key->second, row.key);
            ++keyed;
        }
    }
    // keyed counts only the rows whose ids were found in the map. Equality with the map's size
    // proves the map holds no id outside the catalogue.
    EXPECT_EQ(keyed, keys.size());
}

// Sorting the ids and comparing them with 0..39 proves the ids are dense and unique, independent
// of the order in which they are returned.
TEST(DescriptorCatalogue, IdsKeyOrderAndMissingBits)
{
    const CCatchmentDescriptors descriptors;
    std::vector<int> ids = descriptors.GetIds(false);
    std::sort(ids.begin(), ids.end());
    std::vector<int> expected(40);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(ids, expected);  // 0..39, each once

    // This is the catalogue order with the grid ids 9 and 33 and the hidden ids 21-24 and 28-31
    // removed, 30 ids in all. It is also the order of the children in kDefaultElement, from area
    // to urbext2015.
    const std::vector<int> keyOrder = {1,  0,  2,  3,  4,  5,  38, 6,  7,  8,  37, 32, 34, 35, 10,
                                       11, 12, 13, 14, 15, 16, 36, 17, 18, 19, 20, 25, 26, 27, 39};
    EXPECT_EQ(CCatchmentDescriptors::GetKeyOrder(), keyOrder);

    // ORs together the bits of every entry. The expected value leaves 30 of the 32 bits owned.
    std::uint32_t owned = 0;
    for (const int i : descriptors.GetIds(false))
        owned |= descriptors.Find(i)->GetMissingBits();
    // Every bit except 0x10000 and 0x80000000 belongs to some entry.
    EXPECT_EQ(owned, 0xFFFFFFFFu & ~0x80010000u);

    // The page shows visible ids; 36-39 are visible too (the page, not the
    // collection, hides them by method year).
    const std::vector<int> visible = descriptors.GetIds(true);
    // The catalogue order without the eight hidden URBEXT inputs, ids 21-24 and 28-31.
    const std::vector<int> expectedVisible = {9,  33, 1,  0,  2,  3,  4,  5,  38, 6,  7,  8,  37, 32, 34, 35,
                                              10, 11, 12, 13, 14, 15, 16, 36, 17, 18, 19, 20, 25, 26, 27, 39};
    EXPECT_EQ(visible, expectedVisible);
}

TEST(DescriptorCatalogue, Constants)
{
    EXPECT_EQ(kTextNo, "NO");
    EXPECT_EQ(kTextYes, "YES");
    EXPECT_EQ(kUrbanClassNames2000.front(), "extremely heavily urbanised");
    EXPECT_EQ(kUrbanClassNames1990.back(), "essentially rural");
    // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, so this checks the
    // value of pi, not its exact spelling.
    EXPECT_DOUBLE_EQ(kPi, std::acos(-1.0));
    EXPECT_DOUBLE_EQ(kRadiansPerDegree * 180.0, std::acos(-1.0));
    const std::array<std::string_view, 7> qmed2008 = {"Area", "BFIHOST19", "FARL", "PROPWET", "URBEXT", "SAAR",
                                                      "FPEXT"};
    const std::array<std::string_view, 7> qmed2025 = {"Area",       "BFIHOST19SCALED", "FARL2015", "PROPWET",
                                                      "URBEXT2015", "SAAR9120",        "FPEXT"};
    EXPECT_EQ(kQmedDescriptors2008, qmed2008);
    EXPECT_EQ(kQmedDescriptors2025, qmed2025);
}

// Find returns null for any id outside 0..39. FindByName matches the entry name regardless of
// letter case: "dtm area" finds id 1. It does not match the alias "AREA (IHDTM)", nor the bare
// "AREA", nor an empty name.
TEST(DescriptorCollection, FindByIdAndByName)
{
    CCatchmentDescriptors descriptors;
    for (const int bad : {-1, 40, 1000})
        EXPECT_EQ(descriptors.Find(bad), nullptr) << bad;

    struct Case
    {
        const char* name;
        int id;  // -1: not found
    };
    const Case cases[] = {
        {"dpsbar", 7},   {"DPSBAR", 7},           {"DTM AREA", 1},        {"dtm area", 1},
        {"AREA (IHDTM)", -1}, {"BFIHOST19SCALED", 38}, {"URBEXT2015", 39}, {"AREA", -1}, {"", -1},
    };
    for (const Case& c : cases)
    {
        const CDataValueBase* entry = descriptors.FindByName(c.name);
        if (c.id < 0)
        {
            EXPECT_EQ(entry, nullptr) << c.name;
        }
        else
        {
            EXPECT_TRUE(entry && entry->GetId() == c.id) << c.name;
        }
    }
}

// Every typed getter gives 0, false or an empty value for an id with no entry, and every setter
// returns false. Null passed to SetMissing or ClearMissing does nothing. None of these calls marks
// the collection modified.
TEST(DescriptorCollection, TypedAccessWithoutEntryOrOfAnotherKind)
{
    CCatchmentDescriptors descriptors;
    EXPECT_EQ(descriptors.GetDouble(40), 0.0);
    EXPECT_EQ(descriptors.GetInt(-1), 0);
    // A grid reference asked for by an unknown id comes back as kind 4, the same kind an untouched
    // outlet reports.
    EXPECT_EQ(descriptors.GetGridReference(43).GetKind(), 4);
    EXPECT_FALSE(descriptors.GetBool(40));
    EXPECT_FALSE(descriptors.SetDouble(40, 1.0));
    EXPECT_FALSE(descriptors.SetInt(41, 1));
    EXPECT_FALSE(descriptors.SetBool(40, true));
    EXPECT_FALSE(descriptors.IsSet(40));
    EXPECT_EQ(descriptors.GetNotes(40), "");
    EXPECT_FALSE(descriptors.SetNotes(40, "x"));
    // A setter of the wrong kind is refused rather than converted: SetInt on real FARL and
    // SetDouble on integer SAAR6190 both return false.
    EXPECT_FALSE(descriptors.SetInt(id::kFarl, 1));        // real entry
    EXPECT_FALSE(descriptors.SetDouble(id::kSaar6190, 1));  // integer entry
    descriptors.SetMissing(nullptr);
    descriptors.ClearMissing(nullptr);
    EXPECT_EQ(descriptors.GetMissingMask(), 0u);
    EXPECT_FALSE(descriptors.IsModified());

    // Notes are stored and read back, but do not count as a modification.
    EXPECT_TRUE(descriptors.SetNotes(id::kDpsbar, "from survey"));
    EXPECT_EQ(descriptors.GetNotes(id::kDpsbar), "from survey");
    EXPECT_FALSE(descriptors.IsModified());  // notes mark nothing
}

// Marking FARL missing sets 0x10. FARL 1.5 is out of range, so it is refused and the bit stays
// set. Setting FARL2015 clears the bit, because that entry owns the same bit, while FARL itself
// stays unset.
TEST(DescriptorCollection, SharedMissingBits)
{
    CCatchmentDescriptors descriptors;
    descriptors.SetMissing(descriptors.Find(id::kFarl));
    EXPECT_EQ(descriptors.GetMissingMask(), 0x10u);
    EXPECT_FALSE(descriptors.SetFARL(1.5));
    EXPECT_EQ(descriptors.GetMissingMask(), 0x10u);
    EXPECT_TRUE(descriptors.SetFARL2015(0.9));
    EXPECT_EQ(descriptors.GetMissingMask(), 0u);  // the FARL bit is shared
    EXPECT_FALSE(descriptors.IsSet(id::kFarl));

    descriptors.SetMissing(descriptors.Find(id::kIhdtmNgr));
    descriptors.SetMissing(descriptors.Find(id::kUrbext1990));
    // IHDTM NGR owns 0x180000 and URBEXT1990 owns 0x100, so the mask is 0x180000 | 0x100.
    EXPECT_EQ(descriptors.GetMissingMask(), 0x180100u);
    EXPECT_TRUE(descriptors.SetURBEXT(0.1, 2015));
    // Setting URBEXT for 2015 clears 0x100, because all three URBEXT generations share that bit.
    // IHDTM NGR's bits remain.
    EXPECT_EQ(descriptors.GetMissingMask(), 0x180000u);
}

// The collection's modified flag stays set after the entry's own flag is cleared. Only
// ClearModified resets it, and ClearModified also clears every entry's flag. Clearing the flags
// does not unset the value.
TEST(DescriptorCollection, ModifiedIsStickyUntilCleared)
{
    CCatchmentDescriptors descriptors;
    EXPECT_FALSE(descriptors.IsModified());
    ASSERT_TRUE(descriptors.SetArea(12.5));
    EXPECT_TRUE(descriptors.IsModified());
    descriptors.Find(id::kArea)->SetModified(false);
    EXPECT_TRUE(descriptors.IsModified());
    descriptors.ClearModified();
    EXPECT_FALSE(descriptors.IsModified());
    EXPECT_FALSE(descriptors.Find(id::kArea)->IsModified());
    EXPECT_TRUE(descriptors.HasDescriptor(id::kArea));
}

TEST(DescriptorCollection, DumpListsEveryEntry)
{
    const CCatchmentDescriptors descriptors;
    const std::string dump = descriptors.Dump();
    const std::string head = "CDataValueCollection ...\n..  DataValueGridRef(9,IHDTM NGR) ";
    EXPECT_EQ(dump.compare(0, head.size(), head), 0) << dump.substr(0, 80);
    // One header line plus one line for each of the 40 entries gives 41 newlines.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 41);
    EXPECT_NE(dump.find("\n..  DataValueDouble(39,URBEXT2015) "), std::string::npos);
    EXPECT_EQ(dump.back(), '\n');
}

// Each shortcut runs on a fresh collection. The id count staying at 40 shows that setting never
// adds an entry. Integer shortcuts are read back through GetDouble, so ALTBAR 213 compares as
// 213.0.
TEST(CatchmentDescriptors, ShortcutsStoreUnderTheirIds)
{
    struct Case
    {
        const char* what;
        int id;
        std::function<bool(CCatchmentDescriptors&)> set;
        double expected;
    };
    const Case cases[] = {
        {"ALTBAR", 0, [](CCatchmentDescriptors& d) { return d.SetALTBAR(213); }, 213},
        {"AREA", 1, [](CCatchmentDescriptors& d) { return d.SetArea(553.2); }, 553.2},
        {"ASPBAR", 2, [](CCatchmentDescriptors& d) { return d.SetASPBAR(201); }, 201},
        {"ASPVAR", 3, [](CCatchmentDescriptors& d) { return d.SetASPVAR(0.04); }, 0.04},
        {"BFIHOST", 4, [](CCatchmentDescriptors& d) { return d.SetBFIHOST(0.324); }, 0.324},
        {"BFIHOST19", 5, [](CCatchmentDescriptors& d) { return d.SetBFIHOST19(0.312); }, 0.312},
        {"DPLBAR", 6, [](CCatchmentDescriptors& d) { return d.SetDPLBAR(30.33); }, 30.33},
        {"DPSBAR", 7, [](CCatchmentDescriptors& d) { return d.SetDPSBAR(97); }, 97},
        {"FARL", 8, [](CCatchmentDescriptors& d) { return d.SetFARL(0.858); }, 0.858},
        {"LDP", 10, [](CCatchmentDescriptors& d) { return d.SetLDP(56.78); }, 56.78},
        {"PROPWET", 11, [](CCatchmentDescriptors& d) { return d.SetPROPWET(0.65); }, 0.65},
        {"RMED-1D", 12, [](CCatchmentDescriptors& d) { return d.SetRMED1D(33); }, 33},
        {"RMED-1H", 13, [](CCatchmentDescriptors& d) { return d.SetRMED1H(8.3); }, 8.3},
        {"RMED-2D", 14, [](CCatchmentDescriptors& d) { return d.SetRMED2D(43.7); }, 43.7},
        {"SAAR4170", 15, [](CCatchmentDescriptors& d) { return d.SetSAAR4170(1102); }, 1102},
        {"SAAR6190", 16, [](CCatchmentDescriptors& d) { return d.SetSAAR(1117); }, 1117},
        {"SPRHOST", 17, [](CCatchmentDescriptors& d) { return d.SetSPRHOST(52.88); }, 52.88},
        {"FPEXT", 32, [](CCatchmentDescriptors& d) { return d.SetFPEXT(0.0555); }, 0.0555},
        {"FPDBAR", 34, [](CCatchmentDescriptors& d) { return d.SetFPDBAR(0.7); }, 0.7},
        {"FPLOC", 35, [](CCatchmentDescriptors& d) { return d.SetFPLOC(0.3); }, 0.3},
        {"SAAR9120", 36, [](CCatchmentDescriptors& d) { return d.SetSAAR9120(1173); }, 1173},
        {"FARL2015", 37, [](CCatchmentDescriptors& d) { return d.SetFARL2015(0.8623); }, 0.8623},
        {"BFIHOST19scaled", 38, [](CCatchmentDescriptors& d) { return d.SetBFIHOST19Scaled(0.276); }, 0.276},
    };
    for (const Case& c : cases)
    {
        CCatchmentDescriptors descriptors;
        EXPECT_TRUE(c.set(descriptors)) << c.what;
        EXPECT_EQ(descriptors.GetIds(false).size(), 40u);
        EXPECT_EQ(descriptors.GetDouble(c.id), c.expected) << c.what;
        EXPECT_TRUE(descriptors.IsSet(c.id)) << c.what;
        EXPECT_TRUE(descriptors.Find(c.id)->IsModified()) << c.what;
    }

    // The named getters are checked with values that are exact binary fractions, such as 1.5, 0.25
    // and 0.125, so == holds without any rounding in between.
    CCatchmentDescriptors d;
    d.SetArea(1.5);
    d.SetBFIHOST19(0.25);
    d.SetDPSBAR(12.0);
    d.SetFARL(0.5);
    d.SetPROPWET(0.75);
    d.SetSAAR(1000);
    d.SetFPEXT(0.125);
    d.SetSAAR9120(1100);
    d.SetFARL2015(0.625);
    d.SetBFIHOST19Scaled(0.375);
    EXPECT_EQ(d.GetArea(), 1.5);
    EXPECT_EQ(d.GetBFIHOST19(), 0.25);
    EXPECT_EQ(d.GetDPSBAR(), 12.0);
    EXPECT_EQ(d.GetFARL(), 0.5);
    EXPECT_EQ(d.GetPROPWET(), 0.75);
    EXPECT_EQ(d.GetSAAR(), 1000);
    EXPECT_EQ(d.GetFPEXT(), 0.125);
    EXPECT_EQ(d.GetSAAR9120(), 1100);
    EXPECT_EQ(d.GetFARL2015(), 0.625);
    EXPECT_EQ(d.GetBFIHOST19Scaled(), 0.375);
}

TEST(CatchmentDescriptors, ByUrbextYear)
{
    // Quantity, ids for 1990 / 2000 / 2015 (-1: that generation has none),
    // a value inside every range, and the access pair.
    struct Case
    {
        const char* what;
        // Entries for 1990, 2000 and 2015. -1 means that generation has no id. Ids 40 to 43 lie
        // past the catalogue, so the setter is refused for those years.
        int ids[3];
        double value;
        std::function<bool(CCatchmentDescriptors&, double, int)> set;
        std::function<double(const CCatchmentDescriptors&, int)> get;  // null: no getter
    };
    const Case cases[] = {
        {"URBEXT", {19, 26, 39}, 0.25, [](auto& d, double v, int y) { return d.SetURBEXT(v, y); },
         [](const auto& d, int y) { return d.GetURBEXT(y); }},
        {"URBCONC", {18, 25, -1}, 0.5, [](auto& d, double v, int y) { return d.SetURBCONC(v, y); }, nullptr},
        {"URBLOC", {20, 27, -1}, 0.75, [](auto& d, double v, int y) { return d.SetURBLOC(v, y); }, nullptr},
        {"basis", {21, 28, 40}, 2, [](auto& d, double v, int y) { return d.SetURBEXTBasis(static_cast<int>(v), y); },
         [](const auto& d, int y) { return static_cast<double>(d.GetURBEXTBasis(y)); }},
        {"expansion year", {22, 29, 41}, 2011,
         [](auto& d, double v, int y) { return d.SetURBEXTExpansionYear(static_cast<int>(v), y); },
         [](const auto& d, int y) { return static_cast<double>(d.GetURBEXTExpansionYear(y)); }},
        {"user value", {23, 30, 42}, 0.125, [](auto& d, double v, int y) { return d.SetURBEXTUser(v, y); },
         [](const auto& d, int y) { return d.GetURBEXTUser(y); }},
        {"URBAN50K", {24, 31, 43}, 2.5, [](auto& d, double v, int y) { return d.SetURBAN50K(v, y); },
         [](const auto& d, int y) { return d.GetURBAN50K(y); }},
    };
    const int years[3] = {1990, 2000, 2015};
    for (const Case& c : cases)
    {
        // Each year runs on its own fresh collection, so the sweep over the other ids below sees
        // only this one store.
        for (int g = 0; g < 3; ++g)
        {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(years[g]));
            CCatchmentDescriptors d;
            const int target = c.ids[g];
            // Ids 40-43 have no entry: the store is refused, the getter gives 0.
            const bool stored = target >= 0 && target <= 39;
            EXPECT_EQ(c.set(d, c.value, years[g]), stored);
            if (stored)
            {
                EXPECT_EQ(d.GetDouble(target), c.value);
                EXPECT_TRUE(d.IsSet(target));
            }
            if (c.get)
            {
                // A getter gives the stored value, or 0.0 when that year has no entry.
                EXPECT_EQ(c.get(d, years[g]), stored ? c.value : 0.0);
            }
            // No other id changed.
            for (const int other : d.GetIds(false))
            {
                if (other != target)
                {
                    EXPECT_FALSE(d.IsSet(other)) << other;
                }
            }
        }
        // Any other year: 0 / false, nothing touched.
        CCatchmentDescriptors d;
        // 1995 is none of the three generations, so every setter returns false and every getter
        // gives 0.
        EXPECT_FALSE(c.set(d, c.value, 1995)) << c.what;
        if (c.get)
        {
            EXPECT_EQ(c.get(d, 1995), 0.0) << c.what;
        }
        for (const int other : d.GetIds(false))
            EXPECT_FALSE(d.IsSet(other)) << c.what;
    }

    CCatchmentDescriptors d;
    ASSERT_TRUE(d.SetURBEXT(0.02, 2000));
    // HasURBEXT is true only for the year whose URBEXT was set.
    EXPECT_TRUE(d.HasURBEXT(2000));
    EXPECT_FALSE(d.HasURBEXT(1990));
    EXPECT_FALSE(d.HasURBEXT(2015));
    EXPECT_FALSE(d.HasURBEXT(1995));
    // Defaults of the hidden year entries come back through the getters.
    EXPECT_EQ(d.GetURBEXTExpansionYear(1990), 1990);
    EXPECT_EQ(d.GetURBEXTExpansionYear(2000), 2000);
    // 2015 has no expansion-year entry, since id 41 is past the catalogue, so its getter gives 0
    // rather than a default.
    EXPECT_EQ(d.GetURBEXTExpansionYear(2015), 0);
}

TEST(CatchmentDescriptors, GridReferences)
{
    CCatchmentDescriptors d;
    // The untouched outlet is kind 4. Setting it, below, makes it kind 9.
    EXPECT_EQ(d.GetOutletGridRef().GetKind(), 4);
    EXPECT_TRUE(d.SetGridReference(85926, 573053, "IR"));
    const CGridReference outlet = d.GetOutletGridRef();
    EXPECT_EQ(outlet.GetKind(), 9);
    EXPECT_TRUE(outlet.IsIreland());
    EXPECT_EQ(outlet.GetEasting(), 85926u);
    EXPECT_FALSE(d.IsModified());  // the outlet is not an entry

    EXPECT_TRUE(d.SetCentroid(284344, 929781, "GB"));
    // Format puts the separator, then a space, between the grid name, easting and northing.
    EXPECT_EQ(d.GetCentroidGridRef().Format(','), "GB, 284344, 929781");
    EXPECT_TRUE(d.IsSet(id::kCentroidNgr));
    // Both "IR" and "IRELAND" are accepted as the Irish grid name.
    EXPECT_TRUE(d.SetIhdtmNgr(1, 2, "IRELAND"));
    EXPECT_TRUE(d.GetIhdtmGridRef().IsIreland());
    EXPECT_TRUE(d.SetIhdtmGridRef(CGridReference(9, 3, 4, false)));
    EXPECT_EQ(d.GetIhdtmGridRef().GetNorthing(), 4u);
    EXPECT_TRUE(d.SetCentroidGridRef(CGridReference(9, 5, 6, true)));
    // The Irish form pads each number with zeros to four digits. Compare "GB  412345  456789" for
    // a British reference in the golden test.
    EXPECT_EQ(d.GetCentroidGridRef().Format(' '), "IRELAND    0005    0006");
}

// Cases for FormatXmlReal, which writes at most four decimals, drops trailing zeros but keeps one
// decimal. For example, 1.23456 gives "1.2346", 0.00004 gives "0.0", and 100.0 gives "100.0".
TEST(CatchmentDescriptors, XmlRealFormat)
{
    struct Case
    {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.25, "0.25"},     {100.0, "100.0"}, {-1.0, "-1.0"},   {7.0, "7.0"},          {0.00004, "0.0"},
        {1.23456, "1.2346"}, {0.0, "0.0"},    {12.3, "12.3"},   {-9999.0, "-9999.0"}, {0.66625, "0.6663"},
        {1234567.5, "1234567.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCatchmentDescriptors::FormatXmlReal(c.value), c.text) << c.value;
}

// The element as the checksum printer lays it out: one element a line, no
// indentation.
std::string Print(const pugi::xml_node& node)
{
    // format_indent with an empty indent string puts each element on its own line with no leading
    // spaces. The final newline matches the last line of the raw literals.
    std::ostringstream out;
    node.print(out, "", pugi::format_indent);
    return out.str();
}

// If the parse fails, this records a failure but does not stop the test. The returned node is then
// empty. doc owns the node, so doc must outlive any use of it.
pugi::xml_node ParseElement(pugi::xml_document& doc, const char* text)
{
    const pugi::xml_parse_result result = doc.load_string(text);
    EXPECT_TRUE(result) << result.description();
    return doc.child("CatchmentDescriptors");
}

// Written by hand from the element layout: the defaults of every keyed
// descriptor, an outlet that is still kind 4 (empty grid name) and the
// kind-9 British default centroid.
const char kDefaultElement[] = R"(<CatchmentDescriptors grid="" x="0" y="0" ngr="">
<CatchmentCentroid grid="GB" x="0" y="0" ngr="" />
<ihdtmeasting />
<ihdtmnorthing />
<area>0.0</area>
<altbar>-1</altbar>
<aspbar>-1</aspbar>
<aspvar>-1.0</aspvar>
<bfihost>0.0</bfihost>
<bfihost19>0.0</bfihost19>
<bfihost19scaled>0.0</bfihost19scaled>
<dplbar>-1.0</dplbar>
<dpsbar>-1.0</dpsbar>
<farl>0.0</farl>
<farl2015>0.0</farl2015>
<fpext>-1.0</fpext>
<fpdbar>-1.0</fpdbar>
<fploc>-1.0</fploc>
<ldp>-1.0</ldp>
<propwet>0.0</propwet>
<rmed_1d>-1.0</rmed_1d>
<rmed_1h>-1.0</rmed_1h>
<rmed_2d>-1.0</rmed_2d>
<saar4170>-1</saar4170>
<saar>0</saar>
<saar9120>-1</saar9120>
<sprhost>-1.0</sprhost>
<urbconc1990>-1.0</urbconc1990>
<urbext1990>0.0</urbext1990>
<urbloc1990>-1.0</urbloc1990>
<urbconc2000>-1.0</urbconc2000>
<urbext2000>0.0</urbext2000>
<urbloc2000>-1.0</urbloc2000>
<urbext2015>0.0</urbext2015>
</CatchmentDescriptors>
)";

// A made-up catchment in the form the writer produces: every descriptor set,
// notes with characters that need escaping (pugixml escapes '<', '&' and '"'
// in attribute values, not '>').
const char kGoldenElement[] = R"(<CatchmentDescriptors grid="GB" x="412345" y="456789" ngr="SE 12345 56789">
<CatchmentCentroid grid="GB" x="410250" y="455750" ngr="SE 10250 55750" />
<ihdtmeasting />
<ihdtmnorthing />
<area notes="IHDTM &amp; survey &quot;2019&quot;">123.45</area>
<altbar>210</altbar>
<aspbar>135</aspbar>
<aspvar>0.12</aspvar>
<bfihost>0.456</bfihost>
<bfihost19>0.44</bfihost19>
<bfihost19scaled>0.452</bfihost19scaled>
<dplbar>18.34</dplbar>
<dpsbar>87.5</dpsbar>
<farl>0.968</farl>
<farl2015>0.9712</farl2015>
<fpext>0.0612</fpext>
<fpdbar>0.784</fpdbar>
<fploc>0.8123</fploc>
<ldp>33.1</ldp>
<propwet>0.45</propwet>
<rmed_1d>35.2</rmed_1d>
<rmed_1h>10.4</rmed_1h>
<rmed_2d>46.8</rmed_2d>
<saar4170>1021</saar4170>
<saar notes="&lt;corrected>">987</saar>
<saar9120>1003</saar9120>
<sprhost>33.25</sprhost>
<urbconc1990>0.612</urbconc1990>
<urbext1990>0.0234</urbext1990>
<urbloc1990>0.721</urbloc1990>
<urbconc2000>0.633</urbconc2000>
<urbext2000>0.0311</urbext2000>
<urbloc2000>0.73</urbloc2000>
<urbext2015>0.0356</urbext2015>
</CatchmentDescriptors>
)";

// A fresh collection must write exactly kDefaultElement, children and order included.
TEST(CatchmentDescriptorsXml, WriteOfNewDescriptors)
{
    const CCatchmentDescriptors descriptors;
    pugi::xml_document doc;
    descriptors.WriteXml(doc);
    EXPECT_EQ(Print(doc), kDefaultElement);
}

// Reads the golden element, then checks values, notes with unescaped characters, both grid texts,
// and the IHDTM reference taken from the outlet.
TEST(CatchmentDescriptorsXml, GoldenElementReadsAndWritesBackIdentically)
{
    pugi::xml_document in;
    CCatchmentDescriptors d;
    ASSERT_TRUE(d.ReadXml(ParseElement(in, kGoldenElement)));

    // Values as written in the element by hand.
    EXPECT_EQ(d.GetArea(), 123.45);
    EXPECT_EQ(d.GetNotes(id::kArea), "IHDTM & survey \"2019\"");
    EXPECT_EQ(d.GetInt(id::kAltbar), 210);
    EXPECT_EQ(d.GetSAAR(), 987);
    EXPECT_EQ(d.GetNotes(id::kSaar6190), "<corrected>");
    EXPECT_EQ(d.GetFARL2015(), 0.9712);
    EXPECT_EQ(d.GetURBEXT(1990), 0.0234);
    EXPECT_EQ(d.GetURBEXT(2000), 0.0311);
    EXPECT_EQ(d.GetURBEXT(2015), 0.0356);
    EXPECT_EQ(d.GetOutletGridRef().Format(' '), "GB  412345  456789");
    EXPECT_EQ(d.GetOutletGridText(), "SE 12345 56789");
    EXPECT_EQ(d.GetCentroidGridText(), "SE 10250 55750");
    EXPECT_EQ(d.GetCentroidGridRef().Format(' '), "GB  410250  455750");
    EXPECT_EQ(d.GetIhdtmGridRef().Format(' '), "GB  412345  456789");  // from the outlet
    EXPECT_EQ(d.GetMissingMask(), 0u);
    // Reading marks nothing modified, so a freshly loaded catchment is not seen as edited.
    EXPECT_FALSE(d.IsModified());

    // Every keyed entry and both references were accepted; the hidden
    // urban inputs were not in the element.
    for (const int i : d.GetIds(false))
    {
        // The entries that are not visible are the hidden URBEXT inputs, which the golden element
        // does not contain.
        const bool hiddenUrban = !d.Find(i)->IsVisible();
        EXPECT_EQ(d.IsSet(i), !hiddenUrban) << i;
        EXPECT_FALSE(d.Find(i)->IsModified()) << i;
    }

    pugi::xml_document out;
    d.WriteXml(out);
    // Writing must reproduce the element byte for byte, including the escaping in the notes
    // attributes.
    EXPECT_EQ(Print(out), kGoldenElement);

    // And once more through a fresh object.
    CCatchmentDescriptors again;
    // A second read and write through a fresh object shows the element is a fixed point of read
    // then write.
    ASSERT_TRUE(again.ReadXml(out.child("CatchmentDescriptors")));
    pugi::xml_document out2;
    again.WriteXml(out2);
    EXPECT_EQ(Print(out2), kGoldenElement);
}

// ReadXml on an empty node returns false and clears the modified flag, but leaves every value as
// it was: the area stays 10.0.
TEST(CatchmentDescriptorsXml, MissingElement)
{
    CCatchmentDescriptors d;
    ASSERT_TRUE(d.SetArea(10.0));
    ASSERT_TRUE(d.IsModified());
    EXPECT_FALSE(d.ReadXml(pugi::xml_node()));
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(d.GetArea(), 10.0);
}

TEST(CatchmentDescriptorsXml, ReadEdgeCases)
{
    struct Case
    {
        const char* what;
        const char* xml;
        std::function<void(const CCatchmentDescriptors&)> check;
    };
    // Each case is read into a fresh collection. ReadXml returns true for all of them, and none
    // may leave the collection modified.
    const Case cases[] = {
        {"empty area stores 0 and marks AREA missing", R"(<CatchmentDescriptors><area/></CatchmentDescriptors>)",
         [](const CCatchmentDescriptors& d) {
             // An empty <area/> still sets AREA, with the value 0, and sets its missing bit 0x1.
             EXPECT_TRUE(d.IsSet(id::kArea));
             EXPECT_EQ(d.GetArea(), 0.0);
             EXPECT_EQ(d.GetMissingMask() & 0x1u, 0x1u);
         }},
        {"negative area is stored and marked missing",
         R"(<CatchmentDescriptors><area notes="n">-3.5</area></CatchmentDescriptors>)",
         [](const CCatchmentDescriptors& d) {
             // A negative area is kept together with its notes, but is marked missing.
             EXPECT_EQ(d.GetArea(), -3.5);
             EXPECT_EQ(d.GetNotes(id::kArea), "n");
             EXPECT_EQ(d.GetMissingMask() & 0x1u, 0x1u);
         }},
        {"no area leaves AREA unset, bit clear", R"(<CatchmentDescriptors><farl>0.9</farl></CatchmentDescriptors>)",
         [](const CCatchmentDescriptors& d) {
             EXPECT_FALSE(d.IsSet(id::kArea));
             EXPECT_EQ(d.GetMissingMask() & 0x1u, 0u);
             EXPECT_EQ(d.GetFARL(), 0.9);
         }},
        {"key names ignore letter case; unknown children are skipped",
         R"(<CatchmentDescriptors><URBEXT2000>0.05</URBEXT2000><urbext>0.7</urbext><Area>2</Area></CatchmentDescriptors>)",
         [](const CCatchmentDescriptors& d) {
             // "URBEXT2000" matches regardless of case. The bare "urbext" is no key and is
             // skipped. "Area" sets AREA.
             EXPECT_EQ(d.GetURBEXT(2000), 0.05);
             EXPECT_FALSE(d.IsSet(id::kUrbext1990));
             EXPECT_FALSE(d.IsSet(id::kUrbext2015));
             EXPECT_EQ(d.GetArea(), 2.0);
         }},
        {"no ihdtm children: IHDTM NGR is the outlet",
         R"(<CatchmentDescriptors grid="GB" x="412345" y="456789"><ihdtmeasting/><ihdtmnorthing/></CatchmentDescriptors>)",
         [](const CCatchmentDescriptors& d) {
             // Empty ihdtm children fall back to the outlet's x and y, and still count as set.
             EXPECT_EQ(d.GetIhdtmGridRef().GetEasting(), 412345u);
             EXPECT_EQ(d.GetIhdtmGridRef().GetNorthing(), 456789u);
             EXPECT_TRUE(d.IsSet(id::kIhdtmNgr));
         }},
        {"one ihdtm child only: IHDTM NGR is the outlet",
         R"(<CatchmentDescriptors grid="GB" x="412345" y="456789"><ihdtmeasting>412000</ihdtmeasting></CatchmentDescriptors>)",
         [](const CCatchmentDescriptors& d) {
             // A single ihdtm child is not enough: both coordinates still come from the outlet.
             EXPECT_EQ(d.GetIhdtmGridRef().GetEasting(), 412345u);
             EXPECT_EQ(d.GetIhdtmGridRef().GetNorthing(), 456789u);
         }},
        {"both ihdtm children give their values",
         R"(<CatchmentDescriptors grid="IR" x="85926" y="573053"><ihdtmnorthing>573000</ihdtmnorthing><ihdtmeasting>85900</ihdtmeasting></CatchmentDescriptors>)",
         [](const CCatchmentDescriptors& d) {
             // Given both, the order of the children does not matter. The Irish grid comes from
             // the outlet's grid attribute.
             EXPECT_EQ(d.GetIhdtmGridRef().GetEasting(), 85900u);
             EXPECT_EQ(d.GetIhdtmGridRef().GetNorthing(), 573000u);
             EXPECT_TRUE(d.GetIhdtmGridRef().IsIreland());
             EXPECT_TRUE(d.GetOutletGridRef().IsIreland());
         }},
        {"centroid with x=0 is stored and marked missing; its own grid is not read",
         R"(<CatchmentDescriptors grid="IRELAND"><CatchmentCentroid grid="GB" x="0" y="55000" ngr="c"/></CatchmentDescriptors>)",
         [](const CCatchmentDescriptors& d) {
             // The centroid's own grid="GB" is ignored and the outlet's "IRELAND" is used. An x of
             // 0 is stored, but sets the centroid's missing bit 0x8000000.
             EXPECT_EQ(d.GetCentroidGridRef().GetEasting(), 0u);
             EXPECT_EQ(d.GetCentroidGridRef().GetNorthing(), 55000u);
             EXPECT_TRUE(d.GetCentroidGridRef().IsIreland());
             EXPECT_EQ(d.GetMissingMask() & 0x8000000u, 0x8000000u);
             EXPECT_EQ(d.GetCentroidGridText(), "c");
         }},
        {"an empty or unknown grid attribute means the British grid",
         R"(<CatchmentDescriptors grid="" x="1" y="2"><CatchmentCentroid x="3" y="4"/></CatchmentDescriptors>)",
         [](const CCatchmentDescriptors& d) {
             // The outlet's empty grid, and the centroid's absent one, both read as the British
             // grid, kind 9. Non-zero coordinates leave the mask at 0.
             EXPECT_EQ(d.GetOutletGridRef().GetKind(), 9);
             EXPECT_FALSE(d.GetOutletGridRef().IsIreland());
             EXPECT_FALSE(d.GetCentroidGridRef().IsIreland());
             EXPECT_EQ(d.GetMissingMask(), 0u);
         }},
        {"a value out of range is skipped silently", R"(<CatchmentDescriptors><farl>1.2</farl></CatchmentDescriptors>)",
         [](const CCatchmentDescriptors& d) {
             // FARL 1.2 lies outside 0 to 1, so it is dropped without a note and FARL keeps its
             // default 0.0.
             EXPECT_FALSE(d.IsSet(id::kFarl));
             EXPECT_EQ(d.GetFARL(), 0.0);
         }},
        {"empty text leaves value and notes alone",
         R"(<CatchmentDescriptors><dpsbar notes="ignored"/><saar notes="n">1100</saar></CatchmentDescriptors>)",
         [](const CCatchmentDescriptors& d) {
             // An element with no text is skipped whole, so its notes attribute is not stored
             // either.
             EXPECT_FALSE(d.IsSet(id::kDpsbar));
             EXPECT_EQ(d.GetNotes(id::kDpsbar), "");
             EXPECT_EQ(d.GetSAAR(), 1100);
             EXPECT_EQ(d.GetNotes(id::kSaar6190), "n");
         }},
        {"integer keys read integers, real keys reals",
         R"(<CatchmentDescriptors><altbar>120.7</altbar><saar9120> 1200 </saar9120><dplbar>+12.5</dplbar></CatchmentDescriptors>)",
         [](const CCatchmentDescriptors& d) {
             // Integer keys truncate: 120.7 gives 120. Surrounding spaces and a leading plus sign
             // are accepted.
             EXPECT_EQ(d.GetInt(id::kAltbar), 120);
             EXPECT_EQ(d.GetSAAR9120(), 1200);
             EXPECT_EQ(d.GetDouble(id::kDplbar), 12.5);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        pugi::xml_document doc;
        CCatchmentDescriptors d;
        ASSERT_TRUE(d.ReadXml(ParseElement(doc, c.xml)));
        c.check(d);
        EXPECT_FALSE(d.IsModified());
    }
}

// An untouched outlet is written with grid="", and reads back as kind 9 on "GB". A note on FPEXT
// survives the round trip.
TEST(CatchmentDescriptorsXml, AKindFourOutletReadsBackBritish)
{
    CCatchmentDescriptors d;  // outlet still kind 4: written with grid=""
    d.SetNotes(id::kFpext, "x");
    pugi::xml_document doc;
    d.WriteXml(doc);
    EXPECT_STREQ(doc.child("CatchmentDescriptors").attribute("grid").value(), "");

    CCatchmentDescriptors back;
    ASSERT_TRUE(back.ReadXml(doc.child("CatchmentDescriptors")));
    EXPECT_EQ(back.GetOutletGridRef().GetKind(), 9);
    EXPECT_EQ(back.GetOutletGridRef().GetGridName(), "GB");
    EXPECT_EQ(back.GetNotes(id::kFpext), "x");
}

// The inputs of an URBEXT value in use (basis, expansion year, user value,
// URBAN50K) follow the descriptors once set, exactly, and are read back into
// a fresh object; an element without them (the golden one above) is written
// as before.
TEST(CatchmentDescriptorsXml, UrbextInputsTravelOnceSet)
{
    CCatchmentDescriptors d;
    d.SetGridReference(412345, 456789, "GB");
    ASSERT_TRUE(d.SetURBEXT(0.1628, 2000));
    ASSERT_TRUE(d.SetURBEXTBasis(2, 2000));
    ASSERT_TRUE(d.SetURBEXTExpansionYear(2031, 2000));
    ASSERT_TRUE(d.SetURBEXTUser(0.12345, 2000));  // more decimals than a descriptor is written with
    ASSERT_TRUE(d.SetURBAN50K(0.2, 2000));
    ASSERT_TRUE(d.SetURBEXTBasis(3, 1990));
    ASSERT_TRUE(d.SetURBAN50K(0.05, 1990));
    pugi::xml_document doc;
    d.WriteXml(doc);
    const pugi::xml_node element = doc.child("CatchmentDescriptors");
    // Print of a single child gives one line ending in a newline.
    EXPECT_EQ(Print(element.child("urbext2000_basis")), "<urbext2000_basis>2</urbext2000_basis>\n");
    EXPECT_EQ(Print(element.child("urbext2000_year")), "<urbext2000_year>2031</urbext2000_year>\n");
    EXPECT_EQ(Print(element.child("urbext2000_user")), "<urbext2000_user>0.12345</urbext2000_user>\n");
    EXPECT_EQ(Print(element.child("urbext2000_urban50k")), "<urbext2000_urban50k>0.2</urbext2000_urban50k>\n");
    EXPECT_EQ(Print(element.child("urbext1990_basis")), "<urbext1990_basis>3</urbext1990_basis>\n");
    // Only the inputs that were set; after every descriptor.
    EXPECT_FALSE(element.child("urbext1990_user"));
    EXPECT_STREQ(element.last_child().name(), "urbext2000_urban50k");
    // The input elements follow urbext2015, the last keyed descriptor. The 1990 inputs come before
    // the 2000 inputs.
    EXPECT_STREQ(element.child("urbext1990_basis").previous_sibling().name(), "urbext2015");

    CCatchmentDescriptors back;
    ASSERT_TRUE(back.ReadXml(element));
    EXPECT_FALSE(back.IsModified());
    EXPECT_EQ(back.GetURBEXTBasis(2000), 2);
    EXPECT_EQ(back.GetURBEXTExpansionYear(2000), 2031);
    // 0.12345 comes back exactly. Its written text kept all five decimals, where FormatXmlReal
    // would have cut it to four.
    EXPECT_EQ(back.GetURBEXTUser(2000), 0.12345);
    EXPECT_EQ(back.GetURBAN50K(2000), 0.2);
    EXPECT_EQ(back.GetURBEXTBasis(1990), 3);
    EXPECT_EQ(back.GetURBAN50K(1990), 0.05);
    // The 1990 user value was never set, so it was not written and is not set after reading.
    EXPECT_FALSE(back.IsSet(id::kUrbext1990User));
    // An empty note list means no input was refused.
    EXPECT_TRUE(back.TakeLoadNotes().empty());
    pugi::xml_document again;
    back.WriteXml(again);
    EXPECT_EQ(Print(again), Print(doc));
}

// Each of the eight input elements by its name in the file: written under
// it, and read from it into the value of its year (beside the basis that
// uses it, so that the year's inputs are whole).
TEST(CatchmentDescriptorsXml, EachUrbextInputElementByItsName)
{
    struct Case
    {
        const char* name;
        int year;
        const char* text;  // as written
        std::function<bool(CCatchmentDescriptors&)> set;
        std::function<double(const CCatchmentDescriptors&)> get;
        double value;
        // 0 for the basis case itself. Otherwise the basis the input serves: year 1, user value 2,
        // URBAN50K 3.
        int basis;  // the basis that uses the input
    };
    const Case cases[] = {
        {"urbext1990_basis", 1990, "2", [](CCatchmentDescriptors& d) { return d.SetURBEXTBasis(2, 1990); },
         [](const CCatchmentDescriptors& d) { return d.GetURBEXTBasis(1990); }, 2, 0},
        {"urbext1990_year", 1990, "2024", [](CCatchmentDescriptors& d) { return d.SetURBEXTExpansionYear(2024, 1990); },
         [](const CCatchmentDescriptors& d) { return d.GetURBEXTExpansionYear(1990); }, 2024, 1},
        {"urbext1990_user", 1990, "0.25", [](CCatchmentDescriptors& d) { return d.SetURBEXTUser(0.25, 1990); },
         [](const CCatchmentDescriptors& d) { return d.GetURBEXTUser(1990); }, 0.25, 2},
        {"urbext1990_urban50k", 1990, "1.5", [](CCatchmentDescriptors& d) { return d.SetURBAN50K(1.5, 1990); },
         [](const CCatchmentDescriptors& d) { return d.GetURBAN50K(1990); }, 1.5, 3},
        {"urbext2000_basis", 2000, "3", [](CCatchmentDescriptors& d) { return d.SetURBEXTBasis(3, 2000); },
         [](const CCatchmentDescriptors& d) { return d.GetURBEXTBasis(2000); }, 3, 0},
        {"urbext2000_year", 2000, "2030", [](CCatchmentDescriptors& d) { return d.SetURBEXTExpansionYear(2030, 2000); },
         [](const CCatchmentDescriptors& d) { return d.GetURBEXTExpansionYear(2000); }, 2030, 1},
        {"urbext2000_user", 2000, "0.3", [](CCatchmentDescriptors& d) { return d.SetURBEXTUser(0.3, 2000); },
         [](const CCatchmentDescriptors& d) { return d.GetURBEXTUser(2000); }, 0.3, 2},
        {"urbext2000_urban50k", 2000, "0.75", [](CCatchmentDescriptors& d) { return d.SetURBAN50K(0.75, 2000); },
         [](const CCatchmentDescriptors& d) { return d.GetURBAN50K(2000); }, 0.75, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCatchmentDescriptors written;
        ASSERT_TRUE(c.set(written));
        pugi::xml_document doc;
        written.WriteXml(doc);
        EXPECT_STREQ(doc.child("CatchmentDescriptors").child(c.name).text().get(), c.text);

        std::string element = std::string("<CatchmentDescriptors><") + c.name + ">" + c.text + "</" + c.name + ">";
        // Adds a basis that uses the input, so that the year's inputs are complete. A basis case
        // instead gets all three inputs, so that whichever basis it names has what it needs.
        if (c.basis > 0)
            element += fmt::format("<urbext{}_basis>{}</urbext{}_basis>", c.year, c.basis, c.year);
        else
            element += fmt::format("<urbext{0}_user>0.5</urbext{0}_user><urbext{0}_year>2020</urbext{0}_year>"
                                   "<urbext{0}_urban50k>1</urbext{0}_urban50k>",
                                   c.year);
        element += "</CatchmentDescriptors>";
        pugi::xml_document in;
        CCatchmentDescriptors read;
        ASSERT_TRUE(read.ReadXml(ParseElement(in, element.c_str())));
        EXPECT_EQ(c.get(read), c.value);
        EXPECT_TRUE(read.TakeLoadNotes().empty());
        // The other year is untouched.
        EXPECT_EQ(read.GetURBEXTBasis(c.year == 1990 ? 2000 : 1990), 0);
    }
}

// An URBEXT input in a file that is no number, that its range refuses, that
// is given twice, or a basis without the input it is computed from, refuses
// the year's inputs:
// the URBEXT in use stays the descriptor (not 0), a note says so, and the
// element written back holds none of the year's inputs.
TEST(CatchmentDescriptorsXml, RefusedUrbextInputsKeepTheDescriptorURBEXT)
{
    struct Case
    {
        int year;
        const char* inputs;
        const char* refusal;
    };
    // The refusal cases. Every present input is checked, not only those the basis needs: basis 3
    // with an empty user is refused for the user. A second element whose name differs only in case
    // counts as a duplicate, and this is reported before its text is parsed.
    const Case cases[] = {
        {2000, "<urbext2000_basis>2</urbext2000_basis><urbext2000_user>5</urbext2000_user>",
         "urbext2000_user \"5\" is outside 0 to 1"},
        {2000, "<urbext2000_basis>2</urbext2000_basis><urbext2000_user>-0.3</urbext2000_user>",
         "urbext2000_user \"-0.3\" is outside 0 to 1"},
        {2000, "<urbext2000_basis>2</urbext2000_basis><urbext2000_user>1e308</urbext2000_user>",
         "urbext2000_user \"1e308\" is outside 0 to 1"},
        {2000, "<urbext2000_basis>2</urbext2000_basis><urbext2000_user>inf</urbext2000_user>",
         "urbext2000_user \"inf\" is no number"},
        {2000, "<urbext2000_basis>2</urbext2000_basis><urbext2000_user>nan</urbext2000_user>",
         "urbext2000_user \"nan\" is no number"},
        {2000, "<urbext2000_basis>2</urbext2000_basis><urbext2000_user>abc</urbext2000_user>",
         "urbext2000_user \"abc\" is no number"},
        {2000, "<urbext2000_basis>2</urbext2000_basis><urbext2000_user>0.3x</urbext2000_user>",
         "urbext2000_user \"0.3x\" is no number"},
        {2000, "<urbext2000_basis>2</urbext2000_basis><urbext2000_user></urbext2000_user>",
         "urbext2000_user \"\" is no number"},
        {2000, "<urbext2000_basis>3</urbext2000_basis><urbext2000_user></urbext2000_user>"
               "<urbext2000_urban50k>0.5</urbext2000_urban50k>",
         "urbext2000_user \"\" is no number"},
        {2000, "<urbext2000_basis>3</urbext2000_basis><urbext2000_urban50k>5</urbext2000_urban50k>",
         "urbext2000_urban50k \"5\" is outside 0 to 3"},
        {2000, "<urbext2000_basis>2</urbext2000_basis>", "urbext2000_basis 2 has no urbext2000_user"},
        {2000, "<urbext2000_basis>3</urbext2000_basis><urbext2000_user>0.3</urbext2000_user>",
         "urbext2000_basis 3 has no urbext2000_urban50k"},
        {2000, "<urbext2000_basis>7</urbext2000_basis><urbext2000_user>0.3</urbext2000_user>",
         "urbext2000_basis \"7\" is outside 0 to 3"},
        {2000, "<urbext2000_basis>1</urbext2000_basis><urbext2000_year>1850</urbext2000_year>",
         "urbext2000_year \"1850\" is outside 1900 to 2099"},
        {2000, "<urbext2000_basis>2</urbext2000_basis><urbext2000_user>0.3</urbext2000_user>"
               "<urbext2000_user>0.5</urbext2000_user>",
         "urbext2000_user is given more than once"},
        {2000, "<urbext2000_basis>2</urbext2000_basis><urbext2000_user>abc</urbext2000_user>"
               "<URBEXT2000_USER>0.5</URBEXT2000_USER>",
         "urbext2000_user is given more than once"},
        {1990, "<urbext1990_basis>2</urbext1990_basis><urbext1990_user>5</urbext1990_user>",
         "urbext1990_user \"5\" is outside 0 to 1"},
        {1990, "<urbext1990_basis>3</urbext1990_basis><urbext1990_urban50k>abc</urbext1990_urban50k>",
         "urbext1990_urban50k \"abc\" is no number"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.inputs);
        // Both descriptor URBEXT values are present, so after a refusal the URBEXT in use falls
        // back to them: 0.0234 for 1990, 0.0015 for 2000.
        const std::string text = std::string("<CatchmentDescriptors><urbext1990>0.0234</urbext1990>"
                                             "<urbext2000>0.0015</urbext2000>") +
                                 c.inputs + "</CatchmentDescriptors>";
        pugi::xml_document in;
        CCatchmentDescriptors d;
        ASSERT_TRUE(d.ReadXml(ParseElement(in, text.c_str())));
        const char* urbext = c.year == 1990 ? "0.0234" : "0.0015";
        EXPECT_EQ(d.GetURBEXTBasis(c.year), 0);
        // The value in use is formatted to four decimals, so it compares with the descriptor's
        // text rather than with a float.
        EXPECT_EQ(fmt::format("{:.4f}", CURBEXTValues(c.year, &d).GetURBEXTInUse()), urbext);
        const std::vector<CExtString> notes = d.TakeLoadNotes();
        ASSERT_EQ(notes.size(), 1u);
        // For the first case, this gives: the URBEXT2000 inputs are refused (urbext2000_user "5"
        // is outside 0 to 1), so the descriptor URBEXT2000 0.0015 is used.
        EXPECT_EQ(notes[0], fmt::format("the URBEXT{0} inputs are refused ({1}), so the descriptor URBEXT{0} {2} is used.",
                                        c.year, c.refusal, urbext));
        // TakeLoadNotes hands over the notes and empties the list, so a second call gives none.
        EXPECT_TRUE(d.TakeLoadNotes().empty());
        pugi::xml_document out;
        d.WriteXml(out);
        const std::string prefix = fmt::format("urbext{}_", c.year);
        // rfind(prefix, 0) tests for the prefix at the start of the name only. The descriptor
        // urbext2000 itself lacks the underscore, so it may remain.
        for (pugi::xml_node child : out.child("CatchmentDescriptors").children())
            EXPECT_NE(std::string(child.name()).rfind(prefix, 0), 0u) << child.name();
    }
}

}  // namespace

