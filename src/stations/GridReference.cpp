#include "stations/GridReference.h"

#include <fmt/format.h>

#include <optional>

namespace
{
constexpr std::string_view kShortNameBritish = "GB";
constexpr std::string_view kShortNameIrish = "IR";
constexpr std::string_view kLongNameBritish = "GB";
constexpr std::string_view kLongNameIrish = "IRELAND";

// Metre values read into a four-digit kind are divided by this once.
constexpr std::uint32_t kMetresPer100m = 100;

// Characters that separate the fields of the text form.
bool IsFieldSeparator(char ch)
{
    return ch == ',' || ch == ' ';
}

bool IsWhiteSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return CExtString(a).CompareNoCase(b) == 0;
}

// A small scanner over the text form: white space, decimal numbers with an
// optional sign, runs of separators and a grid name.
class FieldScanner
{
public:
    explicit FieldScanner(std::string_view text) : m_text(text) {}

    void SkipWhiteSpace()
    {
        while (m_pos < m_text.size() && IsWhiteSpace(m_text[m_pos]))
            ++m_pos;
    }

    // One or more commas or blanks.
    bool SkipSeparators()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && IsFieldSeparator(m_text[m_pos]))
            ++m_pos;
        return m_pos > start;
    }

    // A run of characters up to the first comma or blank (at least one).
    std::optional<std::string_view> ReadName()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && !IsFieldSeparator(m_text[m_pos]))
            ++m_pos;
        if (m_pos == start)
            return std::nullopt;
        return m_text.substr(start, m_pos - start);
    }

    // White space, an optional sign and at least one digit. A coordinate is an
    // unsigned 32-bit number: a negative number or one beyond that range gives
    // a value that no limit accepts.
    std::optional<std::uint64_t> ReadCoordinate()
    {
        SkipWhiteSpace();
        bool negative = false;
        if (m_pos < m_text.size() && (m_text[m_pos] == '-' || m_text[m_pos] == '+'))
        {
            negative = m_text[m_pos] == '-';
            ++m_pos;
        }
        const std::size_t digitsStart = m_pos;
        std::uint64_t value = 0;
        constexpr std::uint64_t kCap = std::uint64_t{1} << 40;  // far beyond every limit
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
        {
            if (value < kCap)
                value = value * 10 + static_cast<std::uint64_t>(m_text[m_pos] - '0');
            ++m_pos;
        }
        if (m_pos == digitsStart)
            return std::nullopt;
        if (negative && value != 0)
            return kCap;
        return value;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// "%4.4ld": at least four digits with leading zeros.
std::string FormatShort(std::uint32_t value)
{
    return fmt::format("{:04}", value);
}

// "%7.4ld": at least four digits with leading zeros, then blanks on the left to
// seven characters.
std::string FormatLong(std::uint32_t value)
{
    return fmt::format("{:>7}", FormatShort(value));
}

}  // namespace

CGridReference::CGridReference(int kind, std::uint32_t easting, std::uint32_t northing, bool ireland)
{
    SetKind(kind);
    m_easting = easting;
    m_northing = northing;
    m_ireland = ireland;
}

std::uint32_t CGridReference::LimitOfKind(int kind, std::uint32_t current)
{
    switch (kind)
    {
    case kKindShort:
    case kKindShortNamed:
        return kShortLimit;
    case kKindLong:
    case kKindLongNamed:
        return kLongLimit;
    default:
        return current;
    }
}

void CGridReference::SetKind(int kind)
{
    m_limit = LimitOfKind(kind, m_limit);
    m_kind = kind;
}

void CGridReference::GetCoordinates(std::uint32_t& easting, std::uint32_t& northing) const
{
    easting = m_easting;
    northing = m_northing;
}

bool CGridReference::SetEasting(std::uint32_t value)
{
    if (value > m_limit)
        return false;
    m_easting = value;
    return true;
}

bool CGridReference::SetNorthing(std::uint32_t value)
{
    if (value > m_limit)
        return false;
    m_northing = value;
    return true;
}

bool CGridReference::HasGridName() const
{
    return m_kind == kKindShortNamed || m_kind == kKindLongNamed;
}

CExtString CGridReference::GetGridName() const
{
    if (!HasGridName())
        return {};
    return CExtString(m_ireland ? kShortNameIrish : kShortNameBritish);
}

CExtString CGridReference::GetLongGridName() const
{
    if (!HasGridName())
        return {};
    return CExtString(m_ireland ? kLongNameIrish : kLongNameBritish);
}

bool CGridReference::ParseGridSystem(std::string_view text)
{
    if (!HasGridName())
        return false;
    if (EqualsNoCase(text, kShortNameBritish))
    {
        m_ireland = false;
        return true;
    }
    if (EqualsNoCase(text, kShortNameIrish))
    {
        m_ireland = true;
        return true;
    }
    return false;
}

bool CGridReference::IsIrelandName(std::string_view text)
{
    return text == kShortNameIrish || text == kLongNameIrish;
}

CExtString CGridReference::Format(char separator) const
{
    switch (m_kind)
    {
    case kKindShort:
        return CExtString(FormatShort(m_easting) + separator + FormatShort(m_northing));
    case kKindLong:
        return CExtString(FormatLong(m_easting) + separator + FormatLong(m_northing));
    case kKindShortNamed:
        return CExtString(GetLongGridName() + separator + FormatShort(m_easting) + separator + FormatShort(m_northing));
    case kKindLongNamed:
        return CExtString(GetLongGridName() + separator + FormatLong(m_easting) + separator + FormatLong(m_northing));
    default:
        return {};
    }
}

bool CGridReference::Parse(std::string_view text)
{
    if (m_kind != kKindShort && m_kind != kKindLong && !HasGridName())
        return false;

    // Scan everything into locals first; the reference changes only when the
    // grid name and both coordinates are accepted.
    FieldScanner scanner(text);
    scanner.SkipWhiteSpace();
    bool ireland = m_ireland;
    if (HasGridName())
    {
        const std::optional<std::string_view> name = scanner.ReadName();
        if (!name || !scanner.SkipSeparators())
            return false;
        // Only the first two characters name the grid: "IRELAND" reads as "IR".
        CGridReference probe(*this);
        if (!probe.ParseGridSystem(name->substr(0, 2)))
            return false;
        ireland = probe.m_ireland;
    }
    const std::optional<std::uint64_t> easting = scanner.ReadCoordinate();
    if (!easting || !scanner.SkipSeparators())
        return false;
    const std::optional<std::uint64_t> northing = scanner.ReadCoordinate();
    if (!northing)
        return false;

    const bool inUnitsOf100m = m_kind == kKindShort || m_kind == kKindShortNamed;
    const auto accept = [&](std::uint64_t value) -> std::optional<std::uint32_t> {
        if (inUnitsOf100m && value > m_limit)
            value /= kMetresPer100m;
        if (value > m_limit)
            return std::nullopt;
        return static_cast<std::uint32_t>(value);
    };
    const std::optional<std::uint32_t> e = accept(*easting);
    const std::optional<std::uint32_t> n = accept(*northing);
    if (!e || !n)
        return false;

    m_ireland = ireland;
    m_easting = *e;
    m_northing = *n;
    return true;
}

bool CGridReference::operator==(const CGridReference& other) const
{
    if (m_easting != other.m_easting || m_northing != other.m_northing)
        return false;
    return !HasGridName() || m_ireland == other.m_ireland;
}
