/*
 * Checks the data value classes through their public interface: how names and aliases split, range
 * checks, the set and modified flags after edit and quiet stores, text parsing and formatting,
 * getters and setters across kinds, assignment, copying, reset and the debug dump. Each test
 * builds values with the real, integer, grid reference or yes/no constructors and runs them
 * against a table of cases. Every failure is tagged with its row, so a single bad row is easy to
 * find. EachKind lets one table run over all four kinds through the base interface.
 */
#include "stations/DataValueBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace
{
// The second argument of every setter and of ParseText. A quiet store (true) sets the value
// without marking it modified, and an edit store (false) marks it, as the first-store column of
// StoringTheSameValueAgain expects.
constexpr bool kQuiet = true;
constexpr bool kEdit = false;
// Passed wherever a constructor wants its missing-bits argument but the test does not look at that
// field.
constexpr std::uint32_t kBits = 0x10;
// NaN fails every comparison, so the ranged case expects it to be refused with the default kept.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Regular expression of a debug text: the literal parts escaped, "@" standing
// for the object address in upper-case hexadecimal.
std::string DumpPattern(const std::string& text)
{
    // Example: "A(1) @ = 0.5" becomes "^A\(1\) [0-9A-F]+ = 0\.5$". The pattern is anchored at both
    // ends, so nothing may come before or after the dump text.
    std::string pattern = "^";
    for (char ch : text)
    {
        // Each '@' becomes one run of hex digits. Regex metacharacters get a backslash, so range
        // texts such as "(0.000 .. 1.000)" match literally.
        if (ch == '@')
            pattern += "[0-9A-F]+";
        else if (std::string("()[]{}.*+?|^$\\").find(ch) != std::string::npos)
            pattern += std::string("\\") + ch;
        else
            pattern += ch;
    }
    return pattern + "$";
}

// A names string is split at its first '|'. The part before is the name and everything after,
// further bars included, is the alias. No bar gives an empty alias, and a leading bar gives an
// empty name. A fresh value has no notes and is neither set nor modified.
TEST(DataValue, NamesSplitAtTheFirstBar)
{
    struct Case
    {
        const char* names;
        const char* name;
        const char* alias;
    };
    const Case cases[] = {
        {"DTM AREA|AREA (IHDTM)", "DTM AREA", "AREA (IHDTM)"},
        {"A|B|C", "A", "B|C"},
        {"DPSBAR", "DPSBAR", ""},
        {"|X", "", "X"},
    };
    for (const Case& c : cases)
    {
        const CDataValueDouble value(1, c.names, kBits, 0.0, 4, true);
        EXPECT_EQ(value.GetName(), c.name) << c.names;
        EXPECT_EQ(value.GetAlias(), c.alias) << c.names;
        EXPECT_TRUE(value.GetNotes().empty());
        EXPECT_FALSE(value.IsSet());
        EXPECT_FALSE(value.IsModified());
    }
}

// A ranged real accepts both bounds and refuses values outside them and NaN, staying unset. A real
// without a range accepts any finite value, even -1e300 or -0.1. A ranged integer keeps the same
// rules.
TEST(DataValue, RealRangeIncludesBoundsAndRefusesNaN)
{
    struct Case
    {
        double value;
        bool ranged;
        bool accepted;
    };
    const Case cases[] = {
        {0.0, true, true},   {0.5, true, true},   {1.0, true, true},   {1.5, true, false},
        {-0.1, true, false}, {kNaN, true, false}, {-1e300, false, true}, {1e300, false, true},
        {-0.1, false, true},
    };
    for (const Case& c : cases)
    {
        // The ranged constructor puts the minimum and maximum (0.0 and 1.0) between the default
        // 0.25 and the decimals; the shorter form has no range.
        CDataValueDouble value = c.ranged ? CDataValueDouble(8, "FARL", kBits, 0.25, 0.0, 1.0, 3, true)
                                          : CDataValueDouble(6, "DPLBAR", kBits, 0.25, 2, true);
        EXPECT_EQ(value.SetDouble(c.value, kEdit), c.accepted) << c.value << (c.ranged ? " ranged" : "");
        EXPECT_EQ(value.IsSet(), c.accepted) << c.value;
        if (!c.accepted)
        {
            // A refused store leaves the default 0.25 in place.
            EXPECT_EQ(value.GetDouble(), 0.25) << c.value;
        }
    }

    CDataValueInt ranged(2, "ASPBAR", kBits, -1, 0, 360, true, true);
    EXPECT_TRUE(ranged.SetInt(360, kEdit));
    EXPECT_FALSE(ranged.SetInt(361, kEdit));
    EXPECT_FALSE(ranged.SetInt(-1, kEdit));
    // The two refused stores after 360 leave 360 unchanged.
    EXPECT_EQ(ranged.GetInt(), 360);
}

// One value of each kind and two different storable values for it.
struct KindCase
{
    const char* kind;
    // Builds a fresh, unset value on each call so that cases never share set or modified state.
    std::function<std::unique_ptr<CDataValueBase>()> make;
    // Calls the base-class setter that matches the kind, passing the quiet flag through. Each
    // stored value differs from the kind's default, so the first store is always a real change.
    std::function<bool(CDataValueBase&, bool quiet)> storeA;
};

// Each kind gets the setter of its own type, since setters of another kind are refused (see
// GettersConvertOrAnswerNeutrally).
std::vector<KindCase> EachKind()
{
    return {
        {"real", [] { return std::make_unique<CDataValueDouble>(1, "R", kBits, 0.0, 0.0, 1.0, 3, true); },
         [](CDataValueBase& v, bool q) { return v.SetDouble(0.5, q); }},
        {"integer", [] { return std::make_unique<CDataValueInt>(2, "I", kBits, -1, true, true); },
         [](CDataValueBase& v, bool q) { return v.SetInt(7, q); }},
        {"grid", [] { return std::make_unique<CDataValueGridRef>(3, "G", kBits, CGridReference(9, 0, 0, false), true); },
         [](CDataValueBase& v, bool q) { return v.SetGridReference(CGridReference(9, 1, 2, false), q); }},
        {"yes/no", [] { return std::make_unique<CDataValueBool>(4, "B", kBits, "NO", "YES", false, true); },
         [](CDataValueBase& v, bool q) { return v.SetBool(true, q); }},
    };
}

// For real, integer and grid values, a second, equal store keeps the modified flag from the first
// store, whichever way it is made. A yes/no value ends unmodified when the second store is quiet,
// even after an edit first store.
TEST(DataValue, StoringTheSameValueAgain)
{
    // Expected flags after a first store and a second store of the same value.
    struct Case
    {
        bool firstQuiet;
        bool secondQuiet;
        bool modifiedAfterFirst;
        bool modifiedAfterSecond;       // real, integer, grid
        bool modifiedAfterSecondBool;   // yes/no
    };
    const Case cases[] = {
        // An equal store leaves modified as it was ...
        {kEdit, kEdit, true, true, true},
        {kQuiet, kEdit, false, false, false},
        // ... except that a quiet yes/no store always stores and clears it.
        {kEdit, kQuiet, true, true, false},
        {kQuiet, kQuiet, false, false, false},
    };
    for (const KindCase& k : EachKind())
    {
        for (const Case& c : cases)
        {
            std::unique_ptr<CDataValueBase> value = k.make();
            // Asserted because the flag checks below assume this is the first store.
            ASSERT_FALSE(value->IsSet());
            EXPECT_TRUE(k.storeA(*value, c.firstQuiet)) << k.kind;
            EXPECT_TRUE(value->IsSet()) << k.kind;
            EXPECT_EQ(value->IsModified(), c.modifiedAfterFirst) << k.kind;
            EXPECT_TRUE(k.storeA(*value, c.secondQuiet)) << k.kind;
            // The column is chosen by the kind the value reports, so one table serves all four
            // kinds.
            const bool expected =
                value->GetKind() == CDataValueBase::kKindBool ? c.modifiedAfterSecondBool : c.modifiedAfterSecond;
            EXPECT_EQ(value->IsModified(), expected)
                << k.kind << " first quiet " << c.firstQuiet << " second quiet " << c.secondQuiet;
        }
    }
}

// A store equal to the default still counts as a store. An unset real becomes set and modified by
// an edit store, and a yes/no value becomes set but unmodified by a quiet one.
TEST(DataValue, StoringTheDefaultIntoAnUnsetValueMarksItSet)
{
    CDataValueDouble value(7, "DPSBAR", kBits, -1.0, 1, true);
    EXPECT_TRUE(value.SetDouble(-1.0, kEdit));
    EXPECT_TRUE(value.IsSet());
    EXPECT_TRUE(value.IsModified());

    CDataValueBool flag(0, "POOLING", 0x1, "NO", "YES", false, true);
    EXPECT_TRUE(flag.SetBool(false, kQuiet));
    EXPECT_TRUE(flag.IsSet());
    EXPECT_FALSE(flag.IsModified());
}

// ParseText rules by kind. Reals take unsigned decimals with surrounding blanks but refuse signs,
// exponents, and empty or sign-only text. Integers refuse fractions unless built to accept reals;
// then 12.9 is truncated to 12, while negatives stay refused. A refused text leaves the value
// unset, unmodified and at its default of 99.
TEST(DataValue, ParseTextTables)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<CDataValueBase>()> make;
        const char* text;
        bool accepted;
        double expected;  // GetDouble after the store (yes/no: GetBool as 0 or 1)
    };
    const auto real = [] { return std::make_unique<CDataValueDouble>(1, "R", kBits, 99.0, 4, true); };
    const auto integer = [] { return std::make_unique<CDataValueInt>(2, "I", kBits, 99, false, true); };
    // Differs from integer only in its fifth argument, which lets a real text such as "12.5" be
    // stored as 12.
    const auto integerReal = [] { return std::make_unique<CDataValueInt>(2, "I", kBits, 99, true, true); };
    const auto yesNo = [] { return std::make_unique<CDataValueBool>(3, "B", kBits, "NO", "YES", false, true); };
    const auto onOff = [] { return std::make_unique<CDataValueBool>(3, "B", kBits, "OFF", "ON", false, true); };
    const Case cases[] = {
        {"real", real, "-1", false, 99.0},
        {"real", real, "12.5", true, 12.5},
        {"real", real, " 42 ", true, 42.0},
        {"real", real, "1e3", false, 99.0},
        {"real", real, "+5", false, 99.0},
        {"real", real, "", false, 99.0},
        {"real", real, "-", false, 99.0},
        {"integer", integer, "-1", false, 99.0},
        {"integer", integer, "12.5", false, 99.0},
        {"integer", integer, " 42 ", true, 42.0},
        {"integer", integer, "1e3", false, 99.0},
        {"integer accepting reals", integerReal, "12.5", true, 12.0},
        {"integer accepting reals", integerReal, "12.9", true, 12.0},
        {"integer accepting reals", integerReal, "-1", false, 99.0},
        {"integer accepting reals", integerReal, "-3.5", false, 99.0},
        {"integer accepting reals", integerReal, "1e3", false, 99.0},
        // First letters differ: only the first character counts.
        {"NO/YES", yesNo, "Yes", true, 1.0},
        {"NO/YES", yesNo, "y", true, 1.0},
        {"NO/YES", yesNo, "yesterday", true, 1.0},
        {"NO/YES", yesNo, "No", true, 0.0},
        {"NO/YES", yesNo, "nope", true, 0.0},
        {"NO/YES", yesNo, "maybe", false, 0.0},
        {"NO/YES", yesNo, "", false, 0.0},
        {"NO/YES", yesNo, " yes", false, 0.0},  // not trimmed
        // Same first letter: whole words only, any letter case.
        {"OFF/ON", onOff, "on", true, 1.0},
        {"OFF/ON", onOff, "ON", true, 1.0},
        {"OFF/ON", onOff, "Off", true, 0.0},
        {"OFF/ON", onOff, "o", false, 0.0},
        {"OFF/ON", onOff, "onward", false, 0.0},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CDataValueBase> value = c.make();
        EXPECT_EQ(value->ParseText(c.text, kEdit), c.accepted) << c.what << " \"" << c.text << '"';
        EXPECT_EQ(value->IsSet(), c.accepted) << c.what << " \"" << c.text << '"';
        EXPECT_EQ(value->IsModified(), c.accepted) << c.what << " \"" << c.text << '"';
        // Yes/no values are read through GetBool, because their GetDouble answers 0 whatever they
        // hold (see the getter test).
        const double got = value->GetKind() == CDataValueBase::kKindBool ? (value->GetBool() ? 1.0 : 0.0)
                                                                          : value->GetDouble();
        EXPECT_EQ(got, c.expected) << c.what << " \"" << c.text << '"';
    }
}

// ParseText on a grid value parses with the value's own kind 9, so a grid name is required and
// sets the Ireland flag. A quiet parse sets the value without marking it modified. A failed parse
// leaves the Irish reference untouched.
TEST(DataValue, ParseTextOfGridReferenceUsesTheValuesKind)
{
    CDataValueGridRef value(33, "CENTROID NGR", kBits, CGridReference(9, 0, 0, false), true);
    EXPECT_TRUE(value.ParseText("IR 123456 234567", kQuiet));
    EXPECT_EQ(value.GetGridReference().GetEasting(), 123456u);
    EXPECT_TRUE(value.GetGridReference().IsIreland());
    EXPECT_TRUE(value.IsSet());
    EXPECT_FALSE(value.IsModified());

    EXPECT_FALSE(value.ParseText("NZ 1 1", kEdit));
    EXPECT_FALSE(value.ParseText("123456 234567", kEdit));  // kind 9 needs a grid name
    // The long name followed by kind-9 fields seven characters wide: 123456 prints as " 123456"
    // after each comma.
    EXPECT_EQ(value.GetText(), "IRELAND, 123456, 234567");
    EXPECT_FALSE(value.IsModified());
}

// Getters of another kind convert where they can. A real truncates toward zero for GetInt (2.9 to
// 2, -2.9 to -2) and for GetBool (0.5 gives 0, false). An integer answers GetDouble and GetBool
// from its value. Yes/no and grid values answer 0 or false to numeric getters. Setters of another
// kind are refused and keep the old value.
TEST(DataValue, GettersConvertOrAnswerNeutrally)
{
    CDataValueDouble real(1, "R", kBits, 0.0, 4, true);
    ASSERT_TRUE(real.SetDouble(2.9, kEdit));
    EXPECT_EQ(real.GetInt(), 2);
    ASSERT_TRUE(real.SetDouble(-2.9, kEdit));
    EXPECT_EQ(real.GetInt(), -2);
    ASSERT_TRUE(real.SetDouble(0.5, kEdit));
    EXPECT_FALSE(real.GetBool());  // truncated to 0
    ASSERT_TRUE(real.SetDouble(1.5, kEdit));
    EXPECT_TRUE(real.GetBool());
    EXPECT_EQ(real.GetGridReference(), CGridReference());
    // A default-constructed CGridReference has kind 4, so a real answers a plain empty reference.
    EXPECT_EQ(real.GetGridReference().GetKind(), 4);
    EXPECT_FALSE(real.SetInt(3, kEdit));
    EXPECT_FALSE(real.SetBool(true, kEdit));
    EXPECT_FALSE(real.SetGridReference(CGridReference(), kEdit));
    EXPECT_EQ(real.GetDouble(), 1.5);

    CDataValueInt integer(2, "I", kBits, 7, false, true);
    EXPECT_EQ(integer.GetDouble(), 7.0);
    EXPECT_TRUE(integer.GetBool());
    EXPECT_FALSE(integer.SetDouble(1.0, kEdit));

    CDataValueBool yesNo(3, "B", kBits, "NO", "YES", true, true);
    EXPECT_TRUE(yesNo.GetBool());
    // GetInt and GetDouble answer 0 even though this yes/no value holds true.
    EXPECT_EQ(yesNo.GetInt(), 0);
    EXPECT_EQ(yesNo.GetDouble(), 0.0);

    CDataValueGridRef grid(4, "G", kBits, CGridReference(9, 5, 6, true), true);
    EXPECT_FALSE(grid.GetBool());
    EXPECT_EQ(grid.GetInt(), 0);

    // Kind 0 with id 5: the first base constructor argument is the kind, as the type-name table
    // below shows. A bare base value parses and stores nothing.
    CDataValueBase base(0, 5, "X", kBits, true);
    EXPECT_EQ(base.GetText(), "");
    EXPECT_FALSE(base.ParseText("1", kEdit));
    EXPECT_FALSE(base.SetDouble(1.0, kEdit));
    EXPECT_FALSE(base.GetBool());
}

// The display format is "%.Nf" for N decimals and "%f" (six places) for negative decimals, and
// SetDecimals changes it afterwards. Rounding follows printf, so 97.26 with one decimal shows
// 97.3.
TEST(DataValue, TextsAndTypeNames)
{
    CDataValueDouble fourDecimals(1, "R", kBits, 1.5, 4, true);
    EXPECT_EQ(fourDecimals.GetDisplayFormat(), "%.4f");
    EXPECT_EQ(fourDecimals.GetText(), "1.5000");
    CDataValueDouble negativeDecimals(1, "R", kBits, 1.5, -1, true);
    EXPECT_EQ(negativeDecimals.GetDisplayFormat(), "%f");
    EXPECT_EQ(negativeDecimals.GetText(), "1.500000");
    negativeDecimals.SetDecimals(1);
    EXPECT_EQ(negativeDecimals.GetText(), "1.5");
    CDataValueDouble oneDecimal(1, "R", kBits, 97.26, 1, true);
    EXPECT_EQ(oneDecimal.GetText(), "97.3");

    EXPECT_EQ(CDataValueInt(2, "I", kBits, -1, true, true).GetText(), "-1");
    // A British kind-9 text: the grid name GB, then each number with at least four digits padded
    // to seven characters, so 412 shows as "   0412".
    EXPECT_EQ(CDataValueGridRef(3, "G", kBits, CGridReference(9, 412, 7, false), true).GetText(),
              "GB,   0412,   0007");
    EXPECT_EQ(CDataValueBool(4, "B", kBits, "NO", "YES", true, true).GetText(), "YES");
    EXPECT_EQ(CDataValueBool(4, "B", kBits, "NO", "YES", false, true).GetText(), "NO");

    struct Case
    {
        int kind;
        const char* name;
    };
    const Case kinds[] = {{1, "Double"}, {2, "Int"}, {3, "GridRef"}, {4, "Bool"}, {0, "????"}, {5, "????"}};
    for (const Case& c : kinds)
        EXPECT_EQ(CDataValueBase(c.kind, 0, "X", kBits, true).GetTypeName(), c.name) << c.kind;
}

// Assigning one real to another copies the id, names, notes, set and modified flags, value and
// range. The target keeps its own missing bits, visibility and display format (four decimals
// rather than the source's one).
TEST(DataValue, AssignmentKeepsKindBitsVisibilityAndFormat)
{
    CDataValueDouble target(1, "A", 0x1, 0.0, 4, true);
    CDataValueDouble source(2, "B|alias", 0x2, 0.0, 0.0, 10.0, 1, false);
    source.SetNotes("why");
    ASSERT_TRUE(source.SetDouble(3.25, kEdit));

    target = source;
    EXPECT_EQ(target.GetId(), 2);
    EXPECT_EQ(target.GetName(), "B");
    EXPECT_EQ(target.GetAlias(), "alias");
    EXPECT_EQ(target.GetNotes(), "why");
    EXPECT_TRUE(target.IsSet());
    EXPECT_TRUE(target.IsModified());
    EXPECT_EQ(target.GetDouble(), 3.25);
    EXPECT_TRUE(target.HasRange());
    EXPECT_EQ(target.GetMaximum(), 10.0);
    EXPECT_EQ(target.GetMissingBits(), 0x1u);
    EXPECT_TRUE(target.IsVisible());
    EXPECT_EQ(target.GetDisplayFormat(), "%.4f");
    EXPECT_EQ(target.GetText(), "3.2500");

    // Through the base only the base fields travel, whatever the kinds.
    CDataValueInt integer(9, "INT", 0x4, 5, false, false);
    ASSERT_TRUE(integer.SetInt(6, kQuiet));
    CDataValueBase& asBase = target;
    // Assigned through a base reference, only base fields cross: the real keeps its 3.25, its kind
    // and its own bits.
    asBase = integer;
    EXPECT_EQ(target.GetKind(), CDataValueBase::kKindDouble);
    EXPECT_EQ(target.GetId(), 9);
    EXPECT_EQ(target.GetName(), "INT");
    EXPECT_EQ(target.GetAlias(), "");
    EXPECT_FALSE(target.IsModified());
    EXPECT_EQ(target.GetDouble(), 3.25);
    EXPECT_EQ(target.GetMissingBits(), 0x1u);
    EXPECT_TRUE(target.IsVisible());

    // A yes/no assignment brings its texts; the keys follow them.
    CDataValueBool flag(0, "POOLING", 0x1, "NO", "YES", false, true);
    const CDataValueBool onOff(1, "SWITCH", 0x2, "OFF", "ON", true, false);
    // The OFF/ON words share a first letter, so after this assignment "o" is refused and "off" is
    // accepted as a whole word.
    flag = onOff;
    EXPECT_EQ(flag.GetText(), "ON");
    EXPECT_FALSE(flag.ParseText("o", kEdit));
    EXPECT_TRUE(flag.ParseText("off", kEdit));
    EXPECT_EQ(flag.GetMissingBits(), 0x1u);
    EXPECT_TRUE(flag.IsVisible());
}

// A copy, whether by copy constructor or Clone, starts unset and, except for yes/no values,
// unmodified. It still carries the value, notes, missing bits, visibility and display format. A
// yes/no copy keeps its modified flag and its words, and Clone keeps the source's kind.
TEST(DataValue, CopiesStartUnsetExceptTheYesNoModifiedFlag)
{
    CDataValueDouble real(8, "FARL", 0x10, 0.0, 0.0, 1.0, 3, false);
    real.SetNotes("note");
    ASSERT_TRUE(real.SetDouble(0.75, kEdit));
    const CDataValueDouble realCopy(real);
    EXPECT_FALSE(realCopy.IsSet());
    EXPECT_FALSE(realCopy.IsModified());
    EXPECT_EQ(realCopy.GetDouble(), 0.75);
    EXPECT_EQ(realCopy.GetNotes(), "note");
    EXPECT_EQ(realCopy.GetMissingBits(), 0x10u);
    EXPECT_FALSE(realCopy.IsVisible());
    EXPECT_EQ(realCopy.GetDisplayFormat(), "%.3f");

    CDataValueBool flag(1, "QMED", 0x2, "NO", "YES", false, true);
    ASSERT_TRUE(flag.SetBool(true, kEdit));
    const std::unique_ptr<CDataValueBase> flagCopy = flag.Clone();
    EXPECT_EQ(flagCopy->GetKind(), CDataValueBase::kKindBool);
    EXPECT_FALSE(flagCopy->IsSet());
    EXPECT_TRUE(flagCopy->IsModified());
    EXPECT_TRUE(flagCopy->GetBool());
    EXPECT_TRUE(flagCopy->ParseText("no", kEdit));

    const std::unique_ptr<CDataValueBase> gridCopy =
        CDataValueGridRef(9, "IHDTM NGR", 0x180000, CGridReference(9, 0, 0, false), true).Clone();
    EXPECT_EQ(gridCopy->GetKind(), CDataValueBase::kKindGridRef);
    EXPECT_EQ(gridCopy->GetMissingBits(), 0x180000u);
}

// ResetToDefault restores the constructor's default and clears set and modified. For a grid value
// this includes the British flag, so the text returns to GB with zero coordinates.
TEST(DataValue, ResetToDefault)
{
    CDataValueInt integer(0, "ALTBAR", 0x200, -1, true, true);
    ASSERT_TRUE(integer.SetInt(120, kEdit));
    integer.ResetToDefault();
    EXPECT_EQ(integer.GetInt(), -1);
    EXPECT_FALSE(integer.IsSet());
    EXPECT_FALSE(integer.IsModified());

    CDataValueGridRef grid(33, "CENTROID NGR", 0x8000000, CGridReference(9, 0, 0, false), true);
    ASSERT_TRUE(grid.SetGridReference(CGridReference(9, 1, 2, true), kEdit));
    grid.ResetToDefault();
    EXPECT_EQ(grid.GetText(), "GB,   0000,   0000");
    EXPECT_FALSE(grid.IsSet());
}

// Dump gives the type name, id and full names string, then whichever of HIDE (not visible), SET
// and MODIFIED apply, then the address. After that comes the value text, with the range in the
// value's own format for ranged values and the true then false word for yes/no values. A bare base
// value has no value part.
TEST(DataValue, DumpTexts)
{
    CDataValueDouble farl(8, "FARL", 0x10, 0.0, 0.0, 1.0, 3, true);
    ASSERT_TRUE(farl.SetDouble(0.5, kEdit));
    CDataValueDouble area(1, "DTM AREA|AREA (IHDTM)", 0x1, 0.0, 4, true);
    // A ranged integer, 0 to 3, that is not visible, so its dump shows HIDE.
    CDataValueInt basis(21, "URBEXT1990_BASIS", 0x400000, 0, 0, 3, false, false);
    ASSERT_TRUE(basis.SetInt(2, kQuiet));
    CDataValueInt altbar(0, "ALTBAR", 0x200, -1, true, true);
    CDataValueGridRef centroid(33, "CENTROID NGR", 0x8000000, CGridReference(9, 412, 7, true), true);
    CDataValueBool pooling(0, "POOLING", 0x1, "NO", "YES", false, true);
    CDataValueBase base(0, 5, "X|Y", 0x1, false);

    struct Case
    {
        const CDataValueBase* value;
        const char* expected;  // "@" is the object address
    };
    const Case cases[] = {
        {&farl, "DataValueDouble(8,FARL, SET, MODIFIED) @ = 0.500 (0.000 .. 1.000)"},
        {&area, "DataValueDouble(1,DTM AREA|AREA (IHDTM)) @ = 0.0000"},
        {&basis, "DataValueInt(21,URBEXT1990_BASIS, HIDE, SET) @ = 2 (0 .. 3)"},
        {&altbar, "DataValueInt(0,ALTBAR) @ = -1"},
        {&centroid, "DataValueGridRef(33,CENTROID NGR) @ = IRELAND,   0412,   0007"},
        {&pooling, "DataValueBool(0,POOLING) @ = NO (YES,NO)"},
        {&base, "DataValue\?\?\?\?(5,X|Y, HIDE) @"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(c.value->Dump(), ::testing::MatchesRegex(DumpPattern(c.expected))) << c.expected;
}

}  // namespace
