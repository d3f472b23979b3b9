/*
 * Implements typed data values (real number, whole number, grid reference and yes/no) on a common
 * base that holds the kind, id, name with optional alias, missing bits, visibility and
 * set/modified flags. The base answers each kind-specific getter and setter with a refusal, an
 * empty text or zero, and each subclass overrides those of its own kind. Text from the user goes
 * through ParseText, which refuses negative numbers and unknown words, then through the kind's
 * setter, which checks the range and calls MarkStored. ResetToDefault puts back the default given
 * at construction and clears both flags. Clone and the copy operations let a collection duplicate
 * entries through base pointers.
 */
#include "stations/DataValueBase.h"

#include "text/TextConversion.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// The names argument is the display name, optionally followed by this bar and an alias:
// "SAAR|SAAR6190" gives the name "SAAR" and the alias "SAAR6190".
constexpr char kNamesSeparator = '|';
// An empty yes/no text, or empty input, is keyed as one space, so front() on a key is always
// defined and empty input matches an empty text.
constexpr char kBlankKey[] = " ";  // key of an empty yes/no text

// Lower-cases a copy with CExtString::MakeLower, so yes/no input is matched whatever its case.
CExtString AsciiLower(std::string_view text)
{
    return CExtString(text).MakeLower();
}

// Truncation toward zero that stays defined for every double: NaN gives 0 and
// values beyond the int range give the nearest int.
int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The comparisons are made in double before the cast, because casting a double outside the int
    // range to int is undefined behaviour.
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

}  // namespace

// ---------------------------------------------------------------------------
// CDataValueBase

CDataValueBase::CDataValueBase(int kind, int id, std::string_view names, std::uint32_t missingBits, bool visible)
    : m_kind(kind), m_id(id), m_missingBits(missingBits), m_visible(visible)
{
    // Only the first bar splits: "A|B|C" gives the name "A" and the alias "B|C".
    const std::size_t bar = names.find(kNamesSeparator);
    if (bar == std::string_view::npos)
    {
        m_name.assign(names);
    }
    else
    {
        m_name.assign(names.substr(0, bar));
        m_alias.assign(names.substr(bar + 1));
    }
}

CDataValueBase::CDataValueBase(const CDataValueBase& other)
    : m_kind(other.m_kind),
      m_id(other.m_id),
      m_name(other.m_name),
      m_notes(other.m_notes),
      m_alias(other.m_alias),
      m_missingBits(other.m_missingBits),
      m_visible(other.m_visible)
{
}

// Each kind overrides Clone, so a copy made through a base pointer keeps its kind's value, default
// and range.
std::unique_ptr<CDataValueBase> CDataValueBase::Clone() const
{
    return std::make_unique<CDataValueBase>(*this);
}

// This and the base methods below it are the answers for calls a subclass does not override: empty
// text, refusal (false) or zero.
CExtString CDataValueBase::GetText() const
{
    return {};
}

bool CDataValueBase::ParseText(std::string_view, bool)
{
    return false;
}

// The kind overrides replace this text with one that describes the input they accept.
CExtString CDataValueBase::DescribeAccepted() const
{
    return CExtString(fmt::format("{} cannot be edited here.", m_name));
}

bool CDataValueBase::SetDouble(double, bool)
{
    return false;
}

bool CDataValueBase::SetInt(int, bool)
{
    return false;
}

bool CDataValueBase::SetGridReference(const CGridReference&, bool)
{
    return false;
}

bool CDataValueBase::SetBool(bool, bool)
{
    return false;
}

double CDataValueBase::GetDouble() const
{
    return 0.0;
}

int CDataValueBase::GetInt() const
{
    return 0;
}

CGridReference CDataValueBase::GetGridReference() const
{
    return CGridReference();
}

// A kind that overrides GetInt but not GetBool reads true for any nonzero int; for a real value
// that goes through TruncateToInt, 0.7 gives 0 and so false.
bool CDataValueBase::GetBool() const
{
    return GetInt() != 0;
}

// Subclasses restore their default value first and then call this to clear both flags.
void CDataValueBase::ResetToDefault()
{
    m_set = false;
    m_modified = false;
}

CDataValueBase& CDataValueBase::operator=(const CDataValueBase& other)
{
    if (this != &other)
    {
        m_id = other.m_id;
        m_set = other.m_set;
        m_modified = other.m_modified;
        m_name = other.m_name;
        m_notes = other.m_notes;
        m_alias = other.m_alias;
    }
    return *this;
}

// A debugging line: the kind name, id, name, alias after a bar when there is one,
// HIDE/SET/MODIFIED markers and the object's address in hex.
CExtString CDataValueBase::Dump() const
{
    return CExtString(fmt::format("DataValue{}({},{}{}{}{}{}{}) {:X}", GetTypeName(), m_id, m_name,
                                  m_alias.empty() ? "" : "|", m_alias, m_visible ? "" : ", HIDE", m_set ? ", SET" : "",
                                  m_modified ? ", MODIFIED" : "", reinterpret_cast<std::uintptr_t>(this)));
}

CExtString CDataValueBase::GetTypeName() const
{
    switch (m_kind)
    {
    case kKindDouble:
        return "Double";
    case kKindInt:
        return "Int";
    case kKindGridRef:
        return "GridRef";
    case kKindBool:
        return "Bool";
    default:
        return "????";
    }
}

// ---------------------------------------------------------------------------
// CDataValueDouble

CDataValueDouble::CDataValueDouble(int id, std::string_view names, std::uint32_t missingBits, double defaultValue,
                                   int decimals, bool visible)
    : CDataValueBase(kKindDouble, id, names, missingBits, visible),
      m_value(defaultValue),
      m_default(defaultValue),
      m_hasRange(false),
      m_minimum(-std::numeric_limits<double>::infinity()),
      m_maximum(std::numeric_limits<double>::infinity())
{
    SetDecimals(decimals);
}

CDataValueDouble::CDataValueDouble(int id, std::string_view names, std::uint32_t missingBits, double defaultValue,
                                   double minimum, double maximum, int decimals, bool visible)
    : CDataValueBase(kKindDouble, id, names, missingBits, visible),
      m_value(defaultValue),
      m_default(defaultValue),
      m_hasRange(true),
      m_minimum(minimum),
      m_maximum(maximum)
{
    SetDecimals(decimals);
}

CDataValueDouble::CDataValueDouble(const CDataValueDouble& other)
    : CDataValueBase(other),
      m_value(other.m_value),
      m_default(other.m_default),
      m_hasRange(other.m_hasRange),
      m_minimum(other.m_minimum),
      m_maximum(other.m_maximum),
      m_format(other.m_format),
      m_decimals(other.m_decimals)
{
}

std::unique_ptr<CDataValueBase> CDataValueDouble::Clone() const
{
    return std::make_unique<CDataValueDouble>(*this);
}

// A negative count selects plain "%f", which FormatNumber uses. A count of 0 or more also builds a
// format such as "%.3f", but FormatNumber then uses FormatFixedAsWritten instead.
void CDataValueDouble::SetDecimals(int decimals)
{
    m_format = decimals < 0 ? CExtString("%f") : CExtString(fmt::format("%.{}f", decimals));
    m_decimals = decimals;
}

CExtString CDataValueDouble::FormatNumber(double value) const
{
    // With its decimals a value shows as it was written (0.00115 as 0.0012,
    // as every window shows an URBEXT), not as its binary neighbour rounds.
    if (m_decimals >= 0)
        return FormatFixedAsWritten(value, m_decimals);
    // fmt's printf never consults the C locale: the decimal point is always '.'.
    return CExtString(fmt::sprintf(m_format, value));
}

CExtString CDataValueDouble::GetText() const
{
    return FormatNumber(m_value);
}

bool CDataValueDouble::ParseText(std::string_view text, bool quiet)
{
    CExtString number(text);
    double value = 0.0;
    if (!number.GetDouble(value))  // plain decimal form only
        return false;
    // A negative number is refused here before any range is consulted, so even a range that allows
    // negatives takes them only through SetDouble.
    if (value < 0.0)
        return false;
    return SetDouble(value + 0.0, quiet);  // "-0" is stored as 0
}

CExtString CDataValueDouble::DescribeAccepted() const
{
    // ParseText refuses a minus sign whatever the range.
    const double lowest = m_hasRange ? std::max(0.0, m_minimum) : 0.0;
    // Without a finite maximum the text names only the lower bound: a range of 0 to 1 gives "from
    // 0 to 1", and no range gives "of 0 or more".
    const std::string range = m_hasRange && std::isfinite(m_maximum)
                                  ? fmt::format("from {} to {}", lowest, m_maximum)
                                  : fmt::format("of {} or more", lowest);
    return CExtString(fmt::format("{} takes a number {}, with a decimal point, not a comma.", GetName(), range));
}

bool CDataValueDouble::SetDouble(double value, bool quiet)
{
    // NaN fails every comparison, so it is tested explicitly. Without a range, any value is
    // stored, NaN included.
    if (m_hasRange && (std::isnan(value) || value < m_minimum || value > m_maximum))
        return false;
    // An equal value on an entry that is already set returns true without calling MarkStored, so
    // entering the same number again leaves the flags as they are.
    if (IsSet() && value == m_value)
        return true;
    m_value = value;
    MarkStored(quiet);
    return true;
}

int CDataValueDouble::GetInt() const
{
    // Truncates towards zero: 2.9 gives 2, -2.9 gives -2 and NaN gives 0.
    return TruncateToInt(m_value);
}

void CDataValueDouble::ResetToDefault()
{
    // The value is restored before the base clears the flags.
    m_value = m_default;
    CDataValueBase::ResetToDefault();
}

CExtString CDataValueDouble::Dump() const
{
    CExtString text(fmt::format("{} = {}", CDataValueBase::Dump(), GetText()));
    // The range is shown with the value's own decimals.
    if (m_hasRange)
        text += fmt::format(" ({} .. {})", FormatNumber(m_minimum), FormatNumber(m_maximum));
    return text;
}

CDataValueDouble& CDataValueDouble::operator=(const CDataValueDouble& other)
{
    if (this != &other)
    {
        m_value = other.m_value;
        m_default = other.m_default;
        m_hasRange = other.m_hasRange;
        m_minimum = other.m_minimum;
        m_maximum = other.m_maximum;
        CDataValueBase::operator=(other);
    }
    return *this;
}

// ---------------------------------------------------------------------------
// CDataValueInt

CDataValueInt::CDataValueInt(int id, std::string_view names, std::uint32_t missingBits, int defaultValue,
                             bool acceptsReal, bool visible)
    : CDataValueBase(kKindInt, id, names, missingBits, visible),
      m_value(defaultValue),
      m_default(defaultValue),
      m_hasRange(false),
      m_minimum(std::numeric_limits<int>::min()),
      m_maximum(std::numeric_limits<int>::max()),
      m_acceptsReal(acceptsReal)
{
}

CDataValueInt::CDataValueInt(int id, std::string_view names, std::uint32_t missingBits, int defaultValue, int minimum,
                             int maximum, bool acceptsReal, bool visible)
    : CDataValueBase(kKindInt, id, names, missingBits, visible),
      m_value(defaultValue),
      m_default(defaultValue),
      m_hasRange(true),
      m_minimum(minimum),
      m_maximum(maximum),
      m_acceptsReal(acceptsReal)
{
}

CDataValueInt::CDataValueInt(const CDataValueInt& other)
    : CDataValueBase(other),
      m_value(other.m_value),
      m_default(other.m_default),
      m_hasRange(other.m_hasRange),
      m_minimum(other.m_minimum),
      m_maximum(other.m_maximum),
      m_acceptsReal(other.m_acceptsReal)
{
}

std::unique_ptr<CDataValueBase> CDataValueInt::Clone() const
{
    return std::make_unique<CDataValueInt>(*this);
}

CExtString CDataValueInt::GetText() const
{
    return CExtString(fmt::format("{}", m_value));
}

bool CDataValueInt::ParseText(std::string_view text, bool quiet)
{
    int value = 0;
    CExtString integer(text);
    // Whole-number form is tried first. Only when it fails and m_acceptsReal is set is a real
    // number truncated: "12.7" gives 12, while "30000000000.5" truncates to beyond the int range
    // and is refused.
    if (!integer.GetInt(value))
    {
        if (!m_acceptsReal)
            return false;
        CExtString number(text);
        double real = 0.0;
        if (!number.GetDouble(real))
            return false;
        // Truncation toward zero; a number beyond the int range is refused.
        const double truncated = std::trunc(real);
        if (truncated < static_cast<double>(std::numeric_limits<int>::min()) ||
            truncated > static_cast<double>(std::numeric_limits<int>::max()))
            return false;
        value = static_cast<int>(truncated);
    }
    // A negative whole number is refused before the range check in SetInt.
    if (value < 0)
        return false;
    return SetInt(value, quiet);
}

CExtString CDataValueInt::DescribeAccepted() const
{
    // The lowest number shown is clamped to 0, because ParseText refuses negative numbers whatever
    // the range.
    const int lowest = m_hasRange ? std::max(0, m_minimum) : 0;
    const std::string range = m_hasRange && m_maximum < std::numeric_limits<int>::max()
                                  ? fmt::format("from {} to {}", lowest, m_maximum)
                                  : fmt::format("of {} or more", lowest);
    return CExtString(fmt::format("{} takes a whole number {}.", GetName(), range));
}

bool CDataValueInt::SetInt(int value, bool quiet)
{
    // Both ends of the range are inclusive; an equal value on an entry that is already set skips
    // MarkStored, as for real values.
    if (m_hasRange && (value < m_minimum || value > m_maximum))
        return false;
    if (IsSet() && value == m_value)
        return true;
    m_value = value;
    MarkStored(quiet);
    return true;
}

void CDataValueInt::ResetToDefault()
{
    m_value = m_default;
    CDataValueBase::ResetToDefault();
}

CExtString CDataValueInt::Dump() const
{
    CExtString text(fmt::format("{} = {}", CDataValueBase::Dump(), m_value));
    if (m_hasRange)
        text += fmt::format(" ({} .. {})", m_minimum, m_maximum);
    return text;
}

CDataValueInt& CDataValueInt::operator=(const CDataValueInt& other)
{
    if (this != &other)
    {
        m_value = other.m_value;
        m_default = other.m_default;
        m_hasRange = other.m_hasRange;
        m_minimum = other.m_minimum;
        m_maximum = other.m_maximum;
        m_acceptsReal = other.m_acceptsReal;
        CDataValueBase::operator=(other);
    }
    return *this;
}

// ---------------------------------------------------------------------------
// CDataValueGridRef

CDataValueGridRef::CDataValueGridRef(int id, std::string_view names, std::uint32_t missingBits,
                                     const CGridReference& defaultValue, bool visible)
    : CDataValueBase(kKindGridRef, id, names, missingBits, visible), m_value(defaultValue), m_default(defaultValue)
{
}

CDataValueGridRef::CDataValueGridRef(const CDataValueGridRef& other)
    : CDataValueBase(other), m_value(other.m_value), m_default(other.m_default)
{
}

std::unique_ptr<CDataValueBase> CDataValueGridRef::Clone() const
{
    return std::make_unique<CDataValueGridRef>(*this);
}

CExtString CDataValueGridRef::GetText() const
{
    return m_value.Format(kTextSeparator);
}

bool CDataValueGridRef::ParseText(std::string_view text, bool quiet)
{
    CGridReference parsed;
    // The parsed reference first takes the current value's kind, so the text is read by that
    // kind's rules.
    parsed.SetKind(m_value.GetKind());
    if (!parsed.Parse(text))
        return false;
    return SetGridReference(parsed, quiet);
}

CExtString CDataValueGridRef::DescribeAccepted() const
{
    // The example is the value as it is shown, when it has one.
    CExtString example = GetText();
    // When the value shows no text, a fixed example is used instead, with or without a grid name
    // to match the reference.
    if (example.empty())
        example = m_value.HasGridName() ? "GB,451800,255400" : "451800,255400";
    const char* parts = m_value.HasGridName() ? "a grid name (GB or IR), then the easting and northing"
                                              : "the easting and northing";
    return CExtString(fmt::format("{} takes {}, as in {}.", GetName(), parts, example));
}

bool CDataValueGridRef::SetGridReference(const CGridReference& value, bool quiet)
{
    // Grid references have no range: any reference is accepted, and an equal one on an entry that
    // is already set skips MarkStored.
    if (IsSet() && value == m_value)
        return true;
    m_value = value;
    MarkStored(quiet);
    return true;
}

void CDataValueGridRef::ResetToDefault()
{
    m_value = m_default;
    CDataValueBase::ResetToDefault();
}

CExtString CDataValueGridRef::Dump() const
{
    return CExtString(fmt::format("{} = {}", CDataValueBase::Dump(), m_value.Format(kTextSeparator)));
}

CDataValueGridRef& CDataValueGridRef::operator=(const CDataValueGridRef& other)
{
    if (this != &other)
    {
        m_default = other.m_default;
        m_value = other.m_value;
        CDataValueBase::operator=(other);
    }
    return *this;
}

// ---------------------------------------------------------------------------
// CDataValueBool

CDataValueBool::CDataValueBool(int id, std::string_view names, std::uint32_t missingBits, std::string_view falseText,
                               std::string_view trueText, bool defaultValue, bool visible)
    : CDataValueBase(kKindBool, id, names, missingBits, visible),
      m_value(defaultValue),
      m_default(defaultValue),
      m_falseText(falseText),
      m_trueText(trueText)
{
    UpdateTexts();
}

CDataValueBool::CDataValueBool(const CDataValueBool& other)
    : CDataValueBase(other),
      m_value(other.m_value),
      m_default(other.m_default),
      m_falseText(other.m_falseText),
      m_trueText(other.m_trueText)
{
    // The modified flag is copied explicitly here, and the lower-case keys are rebuilt from the
    // copied texts rather than copied.
    SetModified(other.IsModified());
    UpdateTexts();
}

std::unique_ptr<CDataValueBase> CDataValueBool::Clone() const
{
    return std::make_unique<CDataValueBool>(*this);
}

void CDataValueBool::UpdateTexts()
{
    // With "YES"/"NO" the keys are "yes"/"no", whose first letters differ, so ParseText then
    // matches only the first letter: "Yep" reads true and "n" reads false.
    m_falseKey = m_falseText.empty() ? CExtString(kBlankKey) : AsciiLower(m_falseText);
    m_trueKey = m_trueText.empty() ? CExtString(kBlankKey) : AsciiLower(m_trueText);
    // When both keys start with the same letter, whole keys must match instead.
    m_firstLettersDiffer = m_falseKey.front() != m_trueKey.front();
}

CExtString CDataValueBool::GetText() const
{
    return m_value ? m_trueText : m_falseText;
}

CExtString CDataValueBool::DescribeAccepted() const
{
    return CExtString(fmt::format("{} takes {} or {}.", GetName(), m_trueText, m_falseText));
}

bool CDataValueBool::ParseText(std::string_view text, bool quiet)
{
    const CExtString key = text.empty() ? CExtString(kBlankKey) : AsciiLower(text);
    bool value = false;
    if (m_firstLettersDiffer)
    {
        if (key.front() == m_trueKey.front())
            value = true;
        else if (key.front() == m_falseKey.front())
            value = false;
        else
            return false;
    }
    else
    {
        // The whole lower-cased input must equal one key exactly; any other text is refused.
        if (key == m_trueKey)
            value = true;
        else if (key == m_falseKey)
            value = false;
        else
            return false;
    }
    return SetBool(value, quiet);
}

bool CDataValueBool::SetBool(bool value, bool quiet)
{
    // Unlike the other kinds, a quiet call stores the value and calls MarkStored even when it is
    // unchanged; only a non-quiet call takes the equal-value shortcut.
    if (!quiet && IsSet() && value == m_value)
        return true;
    m_value = value;
    MarkStored(quiet);
    return true;
}

void CDataValueBool::ResetToDefault()
{
    m_value = m_default;
    CDataValueBase::ResetToDefault();
}

CExtString CDataValueBool::Dump() const
{
    return CExtString(fmt::format("{} = {} ({},{})", CDataValueBase::Dump(), GetText(), m_trueText, m_falseText));
}

CDataValueBool& CDataValueBool::operator=(const CDataValueBool& other)
{
    if (this != &other)
    {
        CDataValueBase::operator=(other);
        m_value = other.m_value;
        m_default = other.m_default;
        m_falseText = other.m_falseText;
        m_trueText = other.m_trueText;
        SetModified(other.IsModified());
        // The keys are rebuilt from the newly assigned texts, so ParseText matches by the new
        // words.
        UpdateTexts();
    }
    return *this;
}
