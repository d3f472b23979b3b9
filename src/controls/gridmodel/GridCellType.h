#pragma once

// What a grid cell holds and how it shows and takes text: its type with the
// type's limits, and the rules that turn a stored text into the displayed one
// and a typed text into the stored one.
//
// Stored texts are what the program writes and reads back. A date cell stores
// the eight digits month-day-year ("12151998") and shows day, month and year
// separated by blanks ("15 12 1998"); a real cell stores the text as written
// and shows it rounded to its decimals.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class EGridCellKind : std::uint8_t
{
    Edit,       // free text (the default)
    StaticText, // read-only text
    Integer,    // whole number from minimum to maximum
    Real,       // number shown with a number of decimals, minimum to maximum
    Date,       // calendar date from minimum to maximum
    CheckBox,   // stored "1" is ticked, anything else unticked
    Button,     // push button with a caption or a picture
};

// The order of day, month and year in displayed and typed dates.
enum class EGridDateOrder : std::uint8_t
{
    DayMonthYear,
    MonthDayYear,
    YearMonthDay,
};
inline constexpr EGridDateOrder kGridDateDisplayOrder = EGridDateOrder::DayMonthYear;

// The widest date range a date cell accepts, as month-day-year texts.
inline constexpr std::string_view kGridEarliestDate = "01011000";
inline constexpr std::string_view kGridLatestDate = "12312199";

class CGridCellType
{
public:
    CGridCellType() = default; // an edit cell
    static CGridCellType Edit();
    static CGridCellType StaticText();
    static CGridCellType Integer(long long minimum, long long maximum);
    static CGridCellType Real(int decimals, double minimum, double maximum);
    // Limits as month-day-year texts ("01011000", "12312199"); a limit that
    // is no date falls back to the widest range above.
    static CGridCellType Date(std::string_view minimum = kGridEarliestDate,
                              std::string_view maximum = kGridLatestDate);
    static CGridCellType CheckBox();
    static CGridCellType ButtonWithCaption(std::string caption);
    // The picture is the name of an image the widget can load (a Qt resource
    // path such as ":/grid/comment.png").
    static CGridCellType ButtonWithPicture(std::string picture);

    // The same type telling a refused input what the cells of its grid take
    // in the grid's own words ("Enter a return period in whole years ..."),
    // in place of the words made from the kind and its limits.
    CGridCellType WithAllowedInputText(std::string text) const;

    // What a refused input may be instead, in words for the user ("Enter a
    // number from 0 to 9999.999."); empty for kinds that take any text or none.
    std::string DescribeAllowedInput() const;
    EGridCellKind GetKind() const { return m_kind; }
    int GetDecimals() const { return m_decimals; }
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }
    const std::string& GetCaption() const { return m_caption; }
    const std::string& GetPicture() const { return m_picture; }

    // Whether the user can type into cells of this type at all.
    bool IsTypedInto() const;
    bool IsNumeric() const { return m_kind == EGridCellKind::Integer || m_kind == EGridCellKind::Real; }

    // The text a cell of this type shows for a stored text.
    std::string DisplayText(const std::string& stored) const;
    // The stored text a typed text becomes, or nothing when the type refuses
    // it. An empty (or blank) text clears the cell and is always accepted by
    // the typed-into types.
    std::optional<std::string> AcceptInput(std::string_view typed) const;
    // The stored text of a number written by the program: whole for integer
    // cells, the shortest exact form otherwise.
    std::string ValueText(double value) const;

    bool operator==(const CGridCellType&) const = default;

private:
    explicit CGridCellType(EGridCellKind kind) : m_kind(kind) {}

    EGridCellKind m_kind = EGridCellKind::Edit;
    int m_decimals = 0;
    double m_minimum = 0.0; // for dates: year * 10000 + month * 100 + day
    double m_maximum = 0.0;
    std::string m_caption;
    std::string m_picture;
    std::string m_allowedInputText; // empty: described from the kind
};

// Date texts. A date key is year * 10000 + month * 100 + day.
// The key of an eight-digit month-day-year text of a real calendar date.
std::optional<long> GridDateKeyFromStored(std::string_view monthDayYear);
// The eight-digit month-day-year text ("%8.8ld") of a key.
std::string GridStoredDateFromKey(long key);
// The displayed form of a key: day, month and four-digit year in the display
// order, separated by blanks ("15 12 1998").
std::string GridDisplayDateFromKey(long key);
// The key of a typed date in the display order, the fields separated by
// blanks or "/", a four-digit year; nothing when it is no calendar date.
std::optional<long> GridDateKeyFromTyped(std::string_view typed);
