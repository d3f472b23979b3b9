/*
 * Table tests of CGridReference: formatting and parsing for each kind, equality, grid names, and
 * the coordinate limit that follows the kind. Kinds 4 and 8 use four-digit fields, while 7 and 9
 * allow up to seven digits. Kinds 8 and 9 put a grid name before the numbers. Kinds 0 and 5 format
 * to an empty text, and kind 5 does not parse.
 */
#include "stations/GridReference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// Values for the last constructor argument, which says whether the reference is on the Irish grid.
constexpr bool kGB = false;
constexpr bool kIR = true;

// Expected texts worked out by hand from the printf forms "%4.4ld" (at least
// four digits, zero padded) and "%7.4ld" (at least four digits, zero padded,
// then blank padded to seven characters).
TEST(GridReference, FormatByKind)
{
    struct Case
    {
        const char* what;
        CGridReference ref;
        char separator;
        const char* expected;
    };
    // Kind 7 example: 5 becomes "0005", padded to "   0005", while 1234567 already fills seven
    // places. A kind-4 value wider than four digits, such as 12345, is printed in full.
    const Case cases[] = {
        {"kind 4", CGridReference(4, 412, 7, kGB), ',', "0412,0007"},
        {"kind 4 ignores the Ireland flag", CGridReference(4, 412, 7, kIR), ',', "0412,0007"},
        {"kind 4 wider than four digits", CGridReference(4, 12345, 0, kGB), ',', "12345,0000"},
        {"kind 7", CGridReference(7, 5, 1234567, kGB), ',', "   0005,1234567"},
        {"kind 8 British", CGridReference(8, 412, 7, kGB), ',', "GB,0412,0007"},
        {"kind 9 Irish", CGridReference(9, 1234, 56789, kIR), ',', "IRELAND,   1234,  56789"},
        {"kind 9 British, blank", CGridReference(9, 12, 3456789, kGB), ' ', "GB    0012 3456789"},
        {"kind 5", CGridReference(5, 1, 1, kGB), ',', ""},
        {"kind 0", CGridReference(0, 1, 1, kGB), ',', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ref.Format(c.separator), c.expected) << c.what;
}

// Parse reads two unsigned numbers separated by blanks or commas and ignores anything after them;
// kinds 8 and 9 first read a grid name in any letter case. For four-digit kinds, a number above
// 9999 is divided by 100 once: 412345 becomes 4123, while 1234567 becomes 12345, which is still
// too large, so the parse fails.
TEST(GridReference, ParseTableIsAllOrNothing)
{
    // Every row starts from an Irish reference (7, 8) of the row's kind; a
    // failed parse must leave exactly that behind.
    constexpr std::uint32_t kStartE = 7;
    constexpr std::uint32_t kStartN = 8;
    struct Case
    {
        int kind;
        const char* text;
        bool ok;
        std::uint32_t easting;
        std::uint32_t northing;
        bool ireland;
    };
    const Case cases[] = {
        // Four-digit kinds divide metre values above the limit by 100 once.
        {4, "412345 123456", true, 4123, 1234, kIR},
        {4, "4123,1234", true, 4123, 1234, kIR},
        {4, "  412345 ,, 123456 trailing", true, 4123, 1234, kIR},
        {4, "99999 1", true, 999, 1, kIR},
        {4, "1234567 1", false, 0, 0, false},  // 12345 still exceeds 9999
        {4, "-5 10", false, 0, 0, false},
        {4, "4123", false, 0, 0, false},
        {4, "", false, 0, 0, false},
        {4, "55 1234567", false, 0, 0, false},  // easting fine, northing not
        {7, "999999 1", true, 999999, 1, kIR},  // kind 7 never divides
        {7, "12345678 1", false, 0, 0, false},
        {8, "GB 412345 123456", true, 4123, 1234, kGB},
        {9, "GB 412345 1234567", true, 412345, 1234567, kGB},
        {9, "gb,412345,123456", true, 412345, 123456, kGB},
        {9, "Ir 1 1", true, 1, 1, kIR},
        {9, "IRELAND,   1234,  56789", true, 1234, 56789, kIR},
        {9, "NZ 1 1", false, 0, 0, false},
        {9, "412345 123456", false, 0, 0, false},
        {9, "GB 12 99999999", false, 0, 0, false},  // grid name valid, northing not
        {5, "1 1", false, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        CGridReference ref(c.kind, kStartE, kStartN, kIR);
        const bool ok = ref.Parse(c.text);
        EXPECT_EQ(ok, c.ok) << c.kind << " \"" << c.text << "\"";
        if (c.ok)
        {
            EXPECT_EQ(ref.GetEasting(), c.easting) << c.text;
            EXPECT_EQ(ref.GetNorthing(), c.northing) << c.text;
            EXPECT_EQ(ref.IsIreland(), c.ireland) << c.text;
        }
        else
        {
            EXPECT_EQ(ref.GetEasting(), kStartE) << c.text;
            EXPECT_EQ(ref.GetNorthing(), kStartN) << c.text;
            EXPECT_TRUE(ref.IsIreland()) << c.text;
        }
        // Parsing never changes the kind, whether it passes or fails.
        EXPECT_EQ(ref.GetKind(), c.kind) << c.text;
    }
}

// Equality compares the coordinates, and the Ireland flag counts for kind 9 but not kind 7. The
// kind itself is not compared, so kind 4 and kind 7 with the same numbers are equal.
TEST(GridReference, EqualityComparesGridOnlyForNamedKinds)
{
    struct Case
    {
        const char* what;
        CGridReference a;
        CGridReference b;
        bool equal;
    };
    const Case cases[] = {
        {"kind 4 and kind 7, same coordinates", CGridReference(4, 412, 7, kGB), CGridReference(7, 412, 7, kGB), true},
        {"kind 9, different grids", CGridReference(9, 1, 2, kGB), CGridReference(9, 1, 2, kIR), false},
        {"kind 7, different Ireland flags", CGridReference(7, 1, 2, kGB), CGridReference(7, 1, 2, kIR), true},
        {"kind 9, different northings", CGridReference(9, 1, 2, kGB), CGridReference(9, 1, 3, kGB), false},
        {"kind 9, different eastings", CGridReference(9, 5, 2, kIR), CGridReference(9, 1, 2, kIR), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
    }
}

// Kinds 4 and 7 have no grid name; kind 9 names its grid IR with the long form IRELAND.
// IsIrelandName matches only the exact upper-case texts IR and IRELAND.
TEST(GridReference, GridNames)
{
    struct Case
    {
        CGridReference ref;
        const char* shortName;
        const char* longName;
    };
    const Case cases[] = {
        {CGridReference(4, 0, 0, kIR), "", ""},
        {CGridReference(7, 0, 0, kIR), "", ""},
        {CGridReference(8, 0, 0, kGB), "GB", "GB"},
        {CGridReference(9, 0, 0, kIR), "IR", "IRELAND"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.ref.GetGridName(), c.shortName) << c.ref.GetKind();
        EXPECT_EQ(c.ref.GetLongGridName(), c.longName) << c.ref.GetKind();
        // HasGridName is expected to be true exactly when the short name is not empty.
        EXPECT_EQ(c.ref.HasGridName(), c.shortName[0] != '\0') << c.ref.GetKind();
    }

    struct NameCase
    {
        const char* text;
        bool ireland;
    };
    const NameCase names[] = {{"GB", false},  {"IR", true},  {"IRELAND", true}, {"ir", false},
                              {"Ireland", false}, {"", false}, {"NI", false}};
    for (const NameCase& n : names)
        EXPECT_EQ(CGridReference::IsIrelandName(n.text), n.ireland) << '"' << n.text << '"';
}

// ParseGridSystem accepts only the short names, in any letter case, and only on a kind with a grid
// name. It refuses the long form IRELAND, and the flag stays British after that refusal.
TEST(GridReference, ParseGridSystemIgnoresCaseOnNamedKindsOnly)
{
    CGridReference named(9, 1, 1, kGB);
    EXPECT_TRUE(named.ParseGridSystem("iR"));
    EXPECT_TRUE(named.IsIreland());
    EXPECT_TRUE(named.ParseGridSystem("gb"));
    EXPECT_FALSE(named.IsIreland());
    EXPECT_FALSE(named.ParseGridSystem("IRELAND"));
    EXPECT_FALSE(named.IsIreland());

    CGridReference unnamed(4, 1, 1, kGB);
    EXPECT_FALSE(unnamed.ParseGridSystem("IR"));
    EXPECT_FALSE(unnamed.IsIreland());
}

// SetKind sets the limit: 9999 for kinds 4 and 8 and 9999999 for kind 9, while an unknown kind
// keeps the previous limit. Each setter refuses a value above the limit and keeps the old one.
TEST(GridReference, KindSetsLimitAndSettersRefuseAboveIt)
{
    CGridReference ref;  // kind 4, 0, 0, British
    EXPECT_EQ(ref.GetKind(), 4);
    EXPECT_EQ(ref.GetLimit(), 9999u);
    EXPECT_TRUE(ref.SetEasting(9999));
    EXPECT_FALSE(ref.SetEasting(10000));
    EXPECT_EQ(ref.GetEasting(), 9999u);

    ref.SetKind(9);
    EXPECT_EQ(ref.GetLimit(), 9999999u);
    EXPECT_TRUE(ref.SetNorthing(9999999));
    EXPECT_FALSE(ref.SetNorthing(10000000));
    std::uint32_t e = 0;
    std::uint32_t n = 0;
    // The easting of 9999 set under kind 4 survives the change to kind 9.
    ref.GetCoordinates(e, n);
    EXPECT_EQ(e, 9999u);
    EXPECT_EQ(n, 9999999u);

    ref.SetKind(5);  // unknown kinds keep the limit
    EXPECT_EQ(ref.GetKind(), 5);
    EXPECT_EQ(ref.GetLimit(), 9999999u);
    ref.SetKind(8);
    EXPECT_EQ(ref.GetLimit(), 9999u);
}

}  // namespace
