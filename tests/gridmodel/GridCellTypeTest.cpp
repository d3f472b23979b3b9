/*
 * Checks how a cell's type turns typed text into its stored form or refuses it, how a stored text
 * is shown, how a program value becomes stored text, and how the type words the rule behind a
 * refusal. The three shared types serve several tables, where each row pairs a type with an input
 * and the result expected. The stored date form is month, day and year without separators, while
 * typed and shown dates put the day first: "01 10 1997" is stored as "10011997".
 */
#include "controls/gridmodel/GridCellType.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{

// Three decimals, from 0 to 9999.999, both ends accepted; the first argument is the count of
// decimals, as the shown texts below prove by rounding 1.23456 to 1.235.
const CGridCellType kFlow = CGridCellType::Real(3, 0.0, 9999.999);
// Whole numbers from 1000 to 99999999: 1000 is stored, while 999 and 100000000 are refused.
const CGridCellType kLargeWhole = CGridCellType::Integer(1000, 99999999);
// The limits are written in the stored form, month first: 1 January 1000 to 31 December 2199, both
// days accepted.
const CGridCellType kDate = CGridCellType::Date("01011000", "12312199");

TEST(GridCellTypeTest, TypedTextIsRefusedOrStored)
{
    struct Case
    {
        const char* name;
        CGridCellType type;
        const char* typed;
        // A refused input must give an empty optional, not an empty string, since a blank real
        // gives the empty string and so clears the cell.
        std::optional<std::string> stored; // nothing: refused
    };
    // The date rows show that fields may be split by blanks or slashes, that a one-digit day or
    // month is padded to two, that the year needs four digits and there must be exactly three
    // fields, and that the stored form itself is refused when typed.
    const Case cases[] = {
        {"real in range, as written", kFlow, "12.5", "12.5"},
        {"real at the maximum", kFlow, "9999.999", "9999.999"},
        {"real above the maximum", kFlow, "10000", std::nullopt},
        {"real below the minimum", kFlow, "-0.5", std::nullopt},
        {"real with trailing text", kFlow, "12.5m", std::nullopt},
        {"real not a number", kFlow, "nan", std::nullopt},
        {"real blank clears", kFlow, "  ", ""},
        {"whole below the minimum", kLargeWhole, "999", std::nullopt},
        {"whole at the minimum", kLargeWhole, "1000", "1000"},
        {"whole with a plus sign", kLargeWhole, "+1500", "1500"},
        {"whole with decimals", kLargeWhole, "1500.5", std::nullopt},
        {"whole above the maximum", kLargeWhole, "100000000", std::nullopt},
        {"date with blanks", kDate, "01 10 1997", "10011997"},
        {"date with slashes", kDate, "15/12/1998", "12151998"},
        {"date without leading zeros", kDate, "1 2 2000", "02012000"},
        {"29 February of a leap year", kDate, "29 02 2000", "02292000"},
        {"29 February of a common year", kDate, "29 02 1900", std::nullopt},
        {"31 February", kDate, "31 02 1998", std::nullopt},
        {"first accepted day", kDate, "01 01 1000", "01011000"},
        {"before the first day", kDate, "31 12 0999", std::nullopt},
        {"last accepted day", kDate, "31 12 2199", "12312199"},
        {"after the last day", kDate, "01 01 2200", std::nullopt},
        {"two-digit year", kDate, "01 10 97", std::nullopt},
        {"month 13", kDate, "01 13 1997", std::nullopt},
        {"two fields", kDate, "01 1997", std::nullopt},
        {"four fields", kDate, "01 10 1997 1", std::nullopt},
        {"stored form typed", kDate, "10011997", std::nullopt},
        {"narrower date range", CGridCellType::Date("01011990", "12311999"), "01 01 2000", std::nullopt},
        {"edit keeps the text", CGridCellType::Edit(), " any text ", " any text "},
        {"static text takes nothing", CGridCellType::StaticText(), "x", std::nullopt},
        {"check box takes nothing", CGridCellType::CheckBox(), "1", std::nullopt},
        {"button takes nothing", CGridCellType::ButtonWithCaption("Go"), "x", std::nullopt},
    };
    // Each row is checked on its own; the name marks a failing row without stopping the loop.
    for (const Case& c : cases)
        EXPECT_EQ(c.type.AcceptInput(c.typed), c.stored) << c.name;
}

TEST(GridCellTypeTest, StoredTextIsShownByType)
{
    struct Case
    {
        const char* name;
        CGridCellType type;
        const char* stored;
        const char* shown;
    };
    // A stored text that is not a date or a number is shown as stored; a real is rounded to its
    // decimals, so 2.6 with none shows 3; a button shows its caption whatever is stored.
    const Case cases[] = {
        {"date", kDate, "12151998", "15 12 1998"},
        {"date, first day", kDate, "01011000", "01 01 1000"},
        {"not a date stays as stored", kDate, "12321998", "12321998"},
        {"real rounded to 3 decimals", kFlow, "12.5", "12.500"},
        {"real rounded up", kFlow, "1.23456", "1.235"},
        {"real with no decimals", CGridCellType::Real(0, 0, 100), "2.6", "3"},
        {"real, empty", kFlow, "", ""},
        {"real, not a number", kFlow, "n/a", "n/a"},
        {"whole", kLargeWhole, "1500", "1500"},
        {"button shows its caption", CGridCellType::ButtonWithCaption("NRFA Station"), "", "NRFA Station"},
        {"check box", CGridCellType::CheckBox(), "1", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type.DisplayText(c.stored), c.shown) << c.name;
}

TEST(GridCellTypeTest, ProgramValuesTakeTheStoredForm)
{
    // An Integer type rounds to the whole number, 1234.6 giving 1235, but a real is stored in its
    // shortest form with no trailing zeros; rounding to the decimals happens only when shown, so
    // 2/3 is shown as 0.667.
    EXPECT_EQ(kLargeWhole.ValueText(1234.6), "1235");
    EXPECT_EQ(kFlow.ValueText(12.5), "12.5");
    EXPECT_EQ(kFlow.ValueText(0.1), "0.1");
    EXPECT_EQ(kFlow.DisplayText(kFlow.ValueText(2.0 / 3.0)), "0.667");
}

} // namespace

TEST(GridCellTypeTest, RefusedInputIsExplainedByTheCellsRule)
{
    // The words follow the limits: 0 to 1e20 reads as no negative values, 30.5 to 1e20 as a lower
    // bound alone, and -1e20 to 1e20 as any number.
    const struct
    {
        CGridCellType type;
        const char* expected;
    } cases[] = {
        {CGridCellType::Integer(1, 100), "Enter a whole number from 1 to 100."},
        {CGridCellType::Real(3, 0, 9999.999), "Enter a number from 0 to 9999.999."},
        {CGridCellType::Real(3, 0, 1e20), "Enter a number of 0 or more (no negative values)."},
        {CGridCellType::Real(1, 30.5, 1e20), "Enter a number of 30.5 or more."},
        {CGridCellType::Real(2, -1e20, 1e20), "Enter a number."},
        {CGridCellType::Edit(), ""},
        {CGridCellType::CheckBox(), ""},
        // A grid's own words replace those of the kind, limits kept.
        {CGridCellType::Integer(0, 2147483647).WithAllowedInputText("Enter a return period in whole years."),
         "Enter a return period in whole years."},
        {CGridCellType::Date().WithAllowedInputText("Enter the date of the annual maximum."),
         "Enter the date of the annual maximum."},
        {CGridCellType::Date(), "Enter a valid date within the record."},
        // A cell nobody types into has nothing to tell.
        {CGridCellType::StaticText().WithAllowedInputText("Enter a year."), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.type.DescribeAllowedInput(), c.expected);
    // Own words change only the description: the maximum stays 10, yet the type no longer equals
    // one without the words, so comparing cell types takes the words into account.
    const CGridCellType withWords = CGridCellType::Integer(0, 10).WithAllowedInputText("Enter a year.");
    EXPECT_EQ(withWords.GetMaximum(), 10.0);
    EXPECT_NE(withWords, CGridCellType::Integer(0, 10));
}
