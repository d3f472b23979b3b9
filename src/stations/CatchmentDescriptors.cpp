/*
 * Holds a station's catchment descriptors as a value collection over one shared catalogue of typed
 * entries, and reads and writes them as a pugixml element. ReadXml takes the outlet from the
 * element's attributes and matches each child by name, ignoring case, to the centroid, an IHDTM
 * coordinate, a descriptor key or a URBEXT input. It then sets the IHDTM point and takes each
 * year's URBEXT inputs all together, or leaves a note saying why not. WriteXml writes the outlet,
 * the centroid, empty IHDTM coordinates, the descriptors in GetKeyOrder's order, and then the
 * URBEXT inputs that are set. The by-year accessors map 1990, 2000 and, for some, 2015 to the
 * matching id through IdForYear, and give 0 or false for other years.
 */
#include "stations/CatchmentDescriptors.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace
{
// Element and attribute names of the "CatchmentDescriptors" element.
constexpr char kElementDescriptors[] = "CatchmentDescriptors";
// ReadXml matches these child names without regard to case; WriteXml writes them as spelled here.
constexpr char kElementCentroid[] = "CatchmentCentroid";
constexpr char kElementIhdtmEasting[] = "ihdtmeasting";
constexpr char kElementIhdtmNorthing[] = "ihdtmnorthing";
// Attributes of the descriptors element and of its centroid child; ReadXml uses notes only on the
// area child and on descriptor-key children.
constexpr char kAttrGrid[] = "grid";
constexpr char kAttrX[] = "x";
constexpr char kAttrY[] = "y";
constexpr char kAttrNgr[] = "ngr";
constexpr char kAttrNotes[] = "notes";

// Decimals of a real value in the element.
constexpr int kXmlRealDecimals = 4;

// The URBEXT generations IdForYear knows; any other year maps to no id.
constexpr int kUrbextYear1990 = 1990;
constexpr int kUrbextYear2000 = 2000;
constexpr int kUrbextYear2015 = 2015;

constexpr double kInf = std::numeric_limits<double>::infinity();
// Upper bound of SAAR6190's range, which leaves that range open above.
constexpr int kIntMax = std::numeric_limits<int>::max();

using Definitions = CDataValueCollection::Definitions;

// This overload passes no minimum or maximum to CDataValueDouble; the one below adds a range,
// which ReadUrbextInput relies on when it tries a value.
void AddDouble(Definitions& d, int id, std::string_view names, std::uint32_t bits, double def, int decimals,
               bool visible = true)
{
    d.push_back(std::make_unique<CDataValueDouble>(id, names, bits, def, decimals, visible));
}

void AddDouble(Definitions& d, int id, std::string_view names, std::uint32_t bits, double def, double min, double max,
               int decimals, bool visible = true)
{
    d.push_back(std::make_unique<CDataValueDouble>(id, names, bits, def, min, max, decimals, visible));
}

// acceptsReal is passed through unchanged, and this short overload always makes a visible entry.
void AddInt(Definitions& d, int id, std::string_view names, std::uint32_t bits, int def, bool acceptsReal)
{
    d.push_back(std::make_unique<CDataValueInt>(id, names, bits, def, acceptsReal, true));
}

void AddInt(Definitions& d, int id, std::string_view names, std::uint32_t bits, int def, int min, int max,
            bool acceptsReal, bool visible = true)
{
    d.push_back(std::make_unique<CDataValueInt>(id, names, bits, def, min, max, acceptsReal, visible));
}

void AddGrid(Definitions& d, int id, std::string_view names, std::uint32_t bits)
{
    // The default of a grid entry is a long-named reference at 0, 0 with the Ireland flag off.
    const CGridReference empty(CGridReference::kKindLongNamed, 0, 0, false);
    d.push_back(std::make_unique<CDataValueGridRef>(id, names, bits, empty, true));
}

// Builds one entry per descriptor id, the hidden URBEXT inputs included. Several entries share a
// bits value, such as 0x100 on URBEXT1990, URBEXT2000 and URBEXT2015, and 0x8000 on SAAR4170 and
// SAAR9120.
Definitions BuildCatalogue()
{
    namespace id = DescriptorId;
    constexpr bool kHidden = false;
    Definitions d;
    // Forty entries are added below, so the vector does not reallocate while it fills.
    d.reserve(40);
    AddGrid(d, id::kIhdtmNgr, "IHDTM NGR", 0x180000);
    AddGrid(d, id::kCentroidNgr, "CENTROID NGR", 0x8000000);
    AddDouble(d, id::kArea, "DTM AREA|AREA (IHDTM)", 0x1, 0.0, 4);
    // ALTBAR has no range and defaults to -1, while ASPBAR below is held to 0 through 360.
    AddInt(d, id::kAltbar, "ALTBAR", 0x200, -1, true);
    AddInt(d, id::kAspbar, "ASPBAR", 0x400, -1, 0, 360, true);
    AddDouble(d, id::kAspvar, "ASPVAR", 0x200000, -1.0, 2);
    AddDouble(d, id::kBfihost, "BFIHOST", 0x2, 0.0, 0.0, 1.0, 3);
    AddDouble(d, id::kBfihost19, "BFIHOST19", 0x10000000, 0.0, 0.0, 1.0, 3);
    AddDouble(d, id::kBfihost19Scaled, "BFIHOST19scaled", 0x10000000, 0.0, 0.0, 1.0, 3);
    AddDouble(d, id::kDplbar, "DPLBAR", 0x4, -1.0, 2);
    AddDouble(d, id::kDpsbar, "DPSBAR", 0x8, -1.0, 0.0, 999.0, 1);
    AddDouble(d, id::kFarl, "FARL", 0x10, 0.0, 0.0, 1.0, 3);
    AddDouble(d, id::kFarl2015, "FARL2015", 0x10, 0.0, 0.0, 1.0, 4);
    AddDouble(d, id::kFpext, "FPEXT", 0x4000000, -1.0, 4);
    AddDouble(d, id::kFpdbar, "FPDBAR", 0x20000000, -1.0, 4);
    AddDouble(d, id::kFploc, "FPLOC", 0x40000000, -1.0, 4);
    AddDouble(d, id::kLdp, "LDP", 0x800, -1.0, 2);
    AddDouble(d, id::kPropwet, "PROPWET", 0x20, 0.0, 0.0, 1.0, 2);
    AddDouble(d, id::kRmed1d, "RMED-1D", 0x1000, -1.0, 1);
    AddDouble(d, id::kRmed1h, "RMED-1H", 0x4000, -1.0, 1);
    AddDouble(d, id::kRmed2d, "RMED-2D", 0x2000, -1.0, 1);
    AddInt(d, id::kSaar4170, "SAAR4170", 0x8000, -1, true);
    AddInt(d, id::kSaar6190, "SAAR6190", 0x40, 0, 0, kIntMax, true);
    AddInt(d, id::kSaar9120, "SAAR9120", 0x8000, -1, true);
    AddDouble(d, id::kSprhost, "SPRHOST", 0x80, -1.0, 0.0, 60.0, 2);
    AddDouble(d, id::kUrbconc1990, "URBCONC1990", 0x40000, -1.0, 0.0, 1.0, 3);
    AddDouble(d, id::kUrbext1990, "URBEXT1990", 0x100, 0.0, 0.0, 1.0, 4);
    AddDouble(d, id::kUrbloc1990, "URBLOC1990", 0x20000, -1.0, 3);
    // The URBEXT inputs are hidden and take no reals. They default to basis 0 and to their own
    // generation's year (1990 or 2000), and the year is held to 1900 through 2099.
    AddInt(d, id::kUrbext1990Basis, "URBEXT1990_BASIS", 0x400000, 0, 0, 3, false, kHidden);
    AddInt(d, id::kUrbext1990Year, "URBEXT1990_YEAR", 0x800000, 1990, 1900, 2099, false, kHidden);
    AddDouble(d, id::kUrbext1990User, "URBEXT1990_USER", 0x1000000, 0.0, 0.0, 1.0, 4, kHidden);
    AddDouble(d, id::kUrbext1990Urban50k, "URBEXT1990_URBAN50K", 0x2000000, 0.0, 0.0, 3.0, 4, kHidden);
    AddDouble(d, id::kUrbconc2000, "URBCONC2000", 0x40000, -1.0, 0.0, 1.0, 3);
    AddDouble(d, id::kUrbext2000, "URBEXT2000", 0x100, 0.0, 0.0, 1.0, 4);
    AddDouble(d, id::kUrbloc2000, "URBLOC2000", 0x20000, -1.0, 3);
    AddInt(d, id::kUrbext2000Basis, "URBEXT2000_BASIS", 0x400000, 0, 0, 3, false, kHidden);
    AddInt(d, id::kUrbext2000Year, "URBEXT2000_YEAR", 0x800000, 2000, 1900, 2099, false, kHidden);
    AddDouble(d, id::kUrbext2000User, "URBEXT2000_USER", 0x1000000, 0.0, 0.0, 1.0, 4, kHidden);
    AddDouble(d, id::kUrbext2000Urban50k, "URBEXT2000_URBAN50K", 0x2000000, 0.0, 0.0, 3.0, 4, kHidden);
    AddDouble(d, id::kUrbext2015, "URBEXT2015", 0x100, 0.0, 0.0, 1.0, 4);
    return d;
}

// Real numbers in element text: leading white space, then the longest prefix
// that reads as a number; no number, or one that is not finite, reads as 0.
// Never uses the C locale.
double ReadXmlReal(const char* text)
{
    // A null pointer reads as an empty string and so as 0.
    std::string_view s(text ? text : "");
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r' ||
                          s.front() == '\v' || s.front() == '\f'))
        s.remove_prefix(1);
    // from_chars takes no leading plus sign, so one is dropped here; example: " +12.5abc" skips
    // the spaces and the sign and reads 12.5.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    (void)end;
    // from_chars reads "inf" and "nan", and reports a number too large for a double, such as
    // 1e999, as out of range; each of these reads as 0, as does text that starts with no number.
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

// The XML key of each id, and the ids whose key holds an integer.
struct KeyInfo
{
    int id;
    const char* key;
    // Chooses integer or real parsing when reading, and for the URBEXT inputs also the written
    // form.
    bool isInt;
};

// GetKeyMap is built from this table; the SAAR6190 entry is read and written under "saar".
constexpr KeyInfo kKeys[] = {
    {DescriptorId::kArea, "area", false},
    {DescriptorId::kAltbar, "altbar", true},
    {DescriptorId::kAspbar, "aspbar", true},
    {DescriptorId::kAspvar, "aspvar", false},
    {DescriptorId::kBfihost, "bfihost", false},
    {DescriptorId::kBfihost19, "bfihost19", false},
    {DescriptorId::kBfihost19Scaled, "bfihost19scaled", false},
    {DescriptorId::kDplbar, "dplbar", false},
    {DescriptorId::kDpsbar, "dpsbar", false},
    {DescriptorId::kFarl, "farl", false},
    {DescriptorId::kFarl2015, "farl2015", false},
    {DescriptorId::kFpext, "fpext", false},
    {DescriptorId::kFpdbar, "fpdbar", false},
    {DescriptorId::kFploc, "fploc", false},
    {DescriptorId::kLdp, "ldp", false},
    {DescriptorId::kPropwet, "propwet", false},
    {DescriptorId::kRmed1d, "rmed_1d", false},
    {DescriptorId::kRmed1h, "rmed_1h", false},
    {DescriptorId::kRmed2d, "rmed_2d", false},
    {DescriptorId::kSaar4170, "saar4170", true},
    {DescriptorId::kSaar6190, "saar", true},
    {DescriptorId::kSaar9120, "saar9120", true},
    {DescriptorId::kSprhost, "sprhost", false},
    {DescriptorId::kUrbconc1990, "urbconc1990", false},
    {DescriptorId::kUrbext1990, "urbext1990", false},
    {DescriptorId::kUrbloc1990, "urbloc1990", false},
    {DescriptorId::kUrbconc2000, "urbconc2000", false},
    {DescriptorId::kUrbext2000, "urbext2000", false},
    {DescriptorId::kUrbloc2000, "urbloc2000", false},
    {DescriptorId::kUrbext2015, "urbext2015", false},
};

// The inputs of the 1990 and 2000 URBEXT values in use (basis, expansion
// year, user value, URBAN50K), which the flood frequency curve wizard sets.
// They follow the descriptors in the element only once set, so that an
// element without them is written as before; readers that do not know them
// skip them. Reals are written in their shortest exact form: the URBEXT in
// use is rounded from them, and must come out the same when read back.
constexpr KeyInfo kUrbextInputKeys[] = {
    {DescriptorId::kUrbext1990Basis, "urbext1990_basis", true},
    {DescriptorId::kUrbext1990Year, "urbext1990_year", true},
    {DescriptorId::kUrbext1990User, "urbext1990_user", false},
    {DescriptorId::kUrbext1990Urban50k, "urbext1990_urban50k", false},
    {DescriptorId::kUrbext2000Basis, "urbext2000_basis", true},
    {DescriptorId::kUrbext2000Year, "urbext2000_year", true},
    {DescriptorId::kUrbext2000User, "urbext2000_user", false},
    {DescriptorId::kUrbext2000Urban50k, "urbext2000_urban50k", false},
};

// The two URBEXT years with inputs, each with its four keys in
// kUrbextInputKeys (basis, expansion year, user value, URBAN50K).
constexpr int kUrbextInputYears[] = {kUrbextYear1990, kUrbextYear2000};
// The inputs of year index y sit at y * 4 through y * 4 + 3, both in the inputs array and in
// kUrbextInputKeys; example: the 2000 user value is at 4 + 2 = 6.
constexpr std::size_t kUrbextInputsPerYear = 4;
// Within a year's four inputs the basis comes first; its value 1, 2 or 3 names the later input it
// needs.
constexpr std::size_t kUrbextInputBasis = 0;
// Quoted file text is cut to this many characters in a note.
constexpr std::size_t kQuotedTextLimit = 40;

// One input child as read, before the year's inputs are taken.
struct UrbextInputRead
{
    // Set on the first occurrence even when the value is refused, so a second occurrence is
    // caught.
    bool present = false;
    // Only the field matching the key's isInt is filled.
    double real = 0.0;
    int integer = 0;
    CExtString refusal;  // why it is refused; empty when it can be taken
};

// Example: " 0.5\n" gives "0.5"; text made only of white space gives an empty view.
std::string_view TrimXmlText(std::string_view s)
{
    constexpr std::string_view kSpace = " \t\n\r\v\f";
    const std::size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// Up to 40 bytes are quoted whole; example: a 50-byte text is cut to at most its first 40 bytes,
// and "..." follows inside the quotes.
std::string QuoteXmlText(std::string_view text)
{
    if (text.size() <= kQuotedTextLimit)
        return fmt::format("\"{}\"", text);
    // Whole UTF-8 characters only.
    std::size_t end = kQuotedTextLimit;
    // A byte of the form 10xxxxxx continues a character, so the cut moves back until the byte at
    // end starts one.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return fmt::format("\"{}...\"", text.substr(0, end));
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return CExtString(a).CompareNoCase(b) == 0;
}

// The standard keys are searched before the URBEXT inputs. The returned pointer points into one of
// the two tables, which ReadXml tests to tell them apart.
const KeyInfo* FindKey(std::string_view name)
{
    using Keys = std::span<const KeyInfo>;
    for (const Keys table : {Keys(kKeys), Keys(kUrbextInputKeys)})
    {
        for (const KeyInfo& info : table)
        {
            if (EqualsNoCase(name, info.key))
                return &info;
        }
    }
    return nullptr;
}

// Parses one URBEXT input child into input and records any refusal there, without changing the
// descriptors, because the value is tried on a clone of the catalogue entry. With no catalogue
// entry the value counts as taken.
void ReadUrbextInput(const CDataValueBase* entry, const KeyInfo& key, std::string_view text, UrbextInputRead& input)
{
    // Which of two values the file meant cannot be told: neither is taken.
    if (input.present)
    {
        input.refusal = fmt::format("{} is given more than once", key.key);
        return;
    }
    input.present = true;
    // Example: for an int key, "  3 " parses as 3, while "3.5" stops at the point and "+3" is
    // turned down by from_chars, so both read as no number.
    const std::string_view number = TrimXmlText(text);
    const char* const end = number.data() + number.size();
    bool whole = false;
    if (key.isInt)
    {
        const auto [last, error] = std::from_chars(number.data(), end, input.integer);
        whole = error == std::errc() && last == end;
    }
    else
    {
        const auto [last, error] = std::from_chars(number.data(), end, input.real);
        whole = error == std::errc() && last == end && std::isfinite(input.real);
    }
    if (number.empty() || !whole)
    {
        input.refusal = fmt::format("{} {} is no number", key.key, QuoteXmlText(text));
        return;
    }
    // The catalogue's range decides, as for a value typed in.
    std::unique_ptr<CDataValueBase> probe = entry != nullptr ? entry->Clone() : nullptr;
    if (probe == nullptr)
        return;
    // The clone takes the value only if the entry's own rules allow it; the real entry stays
    // untouched until TakeUrbextInputs.
    const bool taken = key.isInt ? probe->SetInt(input.integer, true) : probe->SetDouble(input.real, true);
    if (taken)
        return;
    // The message names the range when the entry has one; example: urbext1990_basis "5" is outside
    // 0 to 3.
    const auto* range = dynamic_cast<const CDataValueDouble*>(entry);
    const auto* intRange = dynamic_cast<const CDataValueInt*>(entry);
    if (range != nullptr && range->HasRange())
        input.refusal = fmt::format("{} {} is outside {} to {}", key.key, QuoteXmlText(text), range->GetMinimum(),
                                    range->GetMaximum());
    else if (intRange != nullptr && intRange->HasRange())
        input.refusal = fmt::format("{} {} is outside {} to {}", key.key, QuoteXmlText(text), intRange->GetMinimum(),
                                    intRange->GetMaximum());
    else
        input.refusal = fmt::format("{} {} is refused", key.key, QuoteXmlText(text));
}

// Takes one URBEXT year's inputs into the descriptors when every one can be
// taken; else takes none and returns the note that says why.
std::optional<std::string> TakeUrbextInputs(CCatchmentDescriptors& descriptors, int year,
                                            std::span<const UrbextInputRead> inputs, std::span<const KeyInfo> keys)
{
    // Only present inputs can add refusals; absent ones are neither refused nor set.
    std::vector<std::string> refusals;
    for (const UrbextInputRead& input : inputs)
        if (input.present && !input.refusal.empty())
            refusals.push_back(input.refusal);
    // A basis other than the descriptor's is computed from one of the inputs
    // after it: expanded from the year, typed, or from URBAN50K.
    const UrbextInputRead& basis = inputs[kUrbextInputBasis];
    // Example: basis 2 with no urbext2000_user child adds "urbext2000_basis 2 has no
    // urbext2000_user". Basis 0 needs no other input, and a refused basis is already listed above.
    if (basis.present && basis.refusal.empty() && basis.integer > 0 &&
        static_cast<std::size_t>(basis.integer) < inputs.size() &&
        !inputs[static_cast<std::size_t>(basis.integer)].present)
        refusals.push_back(fmt::format("{} {} has no {}", keys[kUrbextInputBasis].key, basis.integer,
                                       keys[static_cast<std::size_t>(basis.integer)].key));
    // Any refusal turns down all four inputs of the year. The note joins the reasons with "; " and
    // gives the descriptor URBEXT of that year through FormatXmlReal.
    if (!refusals.empty())
    {
        std::string list;
        for (const std::string& refusal : refusals)
            list += (list.empty() ? "" : "; ") + refusal;
        return fmt::format("the URBEXT{} inputs are refused ({}), so the descriptor URBEXT{} {} is used.", year, list,
                           year, CCatchmentDescriptors::FormatXmlReal(descriptors.GetURBEXT(year)));
    }
    // Reached only with no refusals; when no input is present, nothing is set and no note is
    // returned.
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        if (!inputs[i].present)
            continue;
        if (keys[i].isInt)
            descriptors.SetInt(keys[i].id, inputs[i].integer);
        else
            descriptors.SetDouble(keys[i].id, inputs[i].real);
    }
    return std::nullopt;
}

// The Ireland flag comes from the grid name, and the kind is always long-named.
CGridReference MakeNamedReference(std::uint32_t easting, std::uint32_t northing, std::string_view gridName)
{
    return CGridReference(CGridReference::kKindLongNamed, easting, northing, CGridReference::IsIrelandName(gridName));
}

}  // namespace

// Built on the first call and then shared by every CCatchmentDescriptors.
const CDataValueCollection::Definitions& GetCatchmentDescriptorCatalogue()
{
    static const Definitions catalogue = BuildCatalogue();
    return catalogue;
}

// Holds the keys of kKeys only; the URBEXT inputs are written from their own table.
const std::map<int, CExtString>& CCatchmentDescriptors::GetKeyMap()
{
    static const std::map<int, CExtString> keyMap = [] {
        std::map<int, CExtString> map;
        for (const KeyInfo& info : kKeys)
            map.emplace(info.id, info.key);
        return map;
    }();
    return keyMap;
}

// The order of the descriptor children in WriteXml. Each id here needs a key in GetKeyMap, because
// WriteXml looks it up with at(), which throws for a missing key.
const std::vector<int>& CCatchmentDescriptors::GetKeyOrder()
{
    namespace id = DescriptorId;
    static const std::vector<int> keyOrder = {
        id::kArea,        id::kAltbar,    id::kAspbar,       id::kAspvar,    id::kBfihost,     id::kBfihost19,
        id::kBfihost19Scaled, id::kDplbar, id::kDpsbar,      id::kFarl,      id::kFarl2015,    id::kFpext,
        id::kFpdbar,      id::kFploc,     id::kLdp,          id::kPropwet,   id::kRmed1d,      id::kRmed1h,
        id::kRmed2d,      id::kSaar4170,  id::kSaar6190,     id::kSaar9120,  id::kSprhost,     id::kUrbconc1990,
        id::kUrbext1990,  id::kUrbloc1990, id::kUrbconc2000, id::kUrbext2000, id::kUrbloc2000, id::kUrbext2015};
    return keyOrder;
}

CCatchmentDescriptors::CCatchmentDescriptors() : CDataValueCollection(GetCatchmentDescriptorCatalogue())
{
}

// Writes 4 fixed decimals, then removes trailing zeros while keeping one digit after the point;
// examples: 0.35 gives "0.35", 2 gives "2.0", and 0.00004 rounds to "0.0000" and gives "0.0".
CExtString CCatchmentDescriptors::FormatXmlReal(double value)
{
    std::string text = fmt::format("{:.{}f}", value, kXmlRealDecimals);
    const std::size_t point = text.find('.');
    if (point != std::string::npos)
    {
        const std::size_t lastKept = text.find_last_not_of('0');
        text.erase(lastKept + 1);
        if (text.back() == '.')
            text += '0';
    }
    return CExtString(std::move(text));
}

bool CCatchmentDescriptors::ReadXml(pugi::xml_node element)
{
    // Without an element no value changes; only the modified flag is cleared.
    if (!element)
    {
        ClearModified();
        return false;
    }

    const std::string_view grid = element.attribute(kAttrGrid).value();
    // A missing attribute reads as an empty name or as 0.
    const std::uint32_t outletX = element.attribute(kAttrX).as_uint();
    const std::uint32_t outletY = element.attribute(kAttrY).as_uint();
    SetGridReference(outletX, outletY, grid);
    m_outletGridText = element.attribute(kAttrNgr).value();

    // Notes from an earlier read are dropped, so TakeLoadNotes reports only this read.
    m_loadNotes.clear();
    // One slot per entry of kUrbextInputKeys, in the same order.
    std::array<UrbextInputRead, std::size(kUrbextInputKeys)> inputs;
    int ihdtmCount = 0;
    std::uint32_t ihdtmEasting = 0;
    std::uint32_t ihdtmNorthing = 0;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
    {
        // Text, comment and other non-element nodes are skipped.
        if (child.type() != pugi::node_element)
            continue;
        const std::string_view name = child.name();
        const char* text = child.text().get();
        // pugixml gives an empty string, not null, for a child without text, so text[0] can be
        // read.
        const bool hasText = text[0] != '\0';
        const std::string_view notes = child.attribute(kAttrNotes).value();

        if (EqualsNoCase(name, kElementCentroid))
        {
            const std::uint32_t x = child.attribute(kAttrX).as_uint();
            const std::uint32_t y = child.attribute(kAttrY).as_uint();
            // The centroid uses the outer element's grid name, not a grid attribute on the child;
            // a 0 in x or y marks it missing after it is set.
            SetCentroid(x, y, grid);
            if (x == 0 || y == 0)
                SetMissing(Find(DescriptorId::kCentroidNgr));
            m_centroidGridText = child.attribute(kAttrNgr).value();
        }
        else if (EqualsNoCase(name, kElementIhdtmEasting) || EqualsNoCase(name, kElementIhdtmNorthing))
        {
            // An empty coordinate does not count. WriteXml writes both coordinates empty, so a
            // file it wrote falls back to the outlet's x and y below.
            if (!hasText)
                continue;
            // A coordinate: a negative number reads as 0.
            const std::uint32_t value = child.text().as_uint();
            if (EqualsNoCase(name, kElementIhdtmEasting))
                ihdtmEasting = value;
            else
                ihdtmNorthing = value;
            ++ihdtmCount;
        }
        else if (const KeyInfo* key = FindKey(name))
        {
            // URBEXT inputs are only collected here; they are taken after the loop, once every
            // child has been seen.
            if (key >= std::begin(kUrbextInputKeys) && key < std::end(kUrbextInputKeys))
            {
                ReadUrbextInput(Find(key->id), *key, text,
                                inputs[static_cast<std::size_t>(key - std::begin(kUrbextInputKeys))]);
                continue;
            }
            if (key->id == DescriptorId::kArea)
            {
                // Stored even when empty; no positive area marks AREA missing.
                const double area = ReadXmlReal(text);
                SetArea(area);
                if (!(area > 0.0))
                    SetMissing(Find(DescriptorId::kArea));
                SetNotes(DescriptorId::kArea, notes);
                continue;
            }
            // An empty descriptor child leaves both its value and its notes as they were.
            if (!hasText)
                continue;
            // A refused value keeps the previous one, without a message.
            if (key->isInt)
                SetInt(key->id, child.text().as_int());
            else
                SetDouble(key->id, ReadXmlReal(text));
            SetNotes(key->id, notes);
        }
    }

    // The IHDTM point needs two counted coordinates; otherwise it is the outlet point.
    if (ihdtmCount == 2)
        SetIhdtmNgr(ihdtmEasting, ihdtmNorthing, grid);
    else
        SetIhdtmNgr(outletX, outletY, grid);

    // Year index 0 takes inputs 0 to 3 for 1990, and index 1 takes inputs 4 to 7 for 2000; each
    // refused year adds one note.
    for (std::size_t y = 0; y < std::size(kUrbextInputYears); ++y)
    {
        const std::size_t first = y * kUrbextInputsPerYear;
        if (std::optional<std::string> note =
                TakeUrbextInputs(*this, kUrbextInputYears[y], std::span(inputs).subspan(first, kUrbextInputsPerYear),
                                 std::span(kUrbextInputKeys).subspan(first, kUrbextInputsPerYear)))
            m_loadNotes.emplace_back(std::move(*note));
    }

    // Cleared last, so the values set while reading do not count as edits.
    ClearModified();
    return true;
}

std::vector<CExtString> CCatchmentDescriptors::TakeLoadNotes()
{
    // The notes are handed over and the list is left empty, so a second call returns nothing.
    return std::exchange(m_loadNotes, {});
}

void CCatchmentDescriptors::WriteXml(pugi::xml_node parent) const
{
    // The outlet's easting and northing are written as plain integers, with the grid name and the
    // NGR text kept from the last read.
    pugi::xml_node element = parent.append_child(kElementDescriptors);
    element.append_attribute(kAttrGrid).set_value(m_outlet.GetGridName().c_str());
    element.append_attribute(kAttrX).set_value(fmt::format("{}", m_outlet.GetEasting()).c_str());
    element.append_attribute(kAttrY).set_value(fmt::format("{}", m_outlet.GetNorthing()).c_str());
    element.append_attribute(kAttrNgr).set_value(m_outletGridText.c_str());

    const CGridReference centroid = GetCentroidGridRef();
    pugi::xml_node centroidNode = element.append_child(kElementCentroid);
    centroidNode.append_attribute(kAttrGrid).set_value(centroid.GetGridName().c_str());
    centroidNode.append_attribute(kAttrX).set_value(fmt::format("{}", centroid.GetEasting()).c_str());
    centroidNode.append_attribute(kAttrY).set_value(fmt::format("{}", centroid.GetNorthing()).c_str());
    centroidNode.append_attribute(kAttrNgr).set_value(m_centroidGridText.c_str());

    // The "IHDTM NGR" point travels in the outlet's x and y.
    element.append_child(kElementIhdtmEasting);
    element.append_child(kElementIhdtmNorthing);

    const std::map<int, CExtString>& keyMap = GetKeyMap();
    // A descriptor with no entry in the collection is left out.
    for (const int id : GetKeyOrder())
    {
        const CDataValueBase* entry = Find(id);
        if (!entry)
            continue;
        pugi::xml_node child = element.append_child(keyMap.at(id).c_str());
        // Int entries are written as integers and all others through FormatXmlReal, so with at
        // most 4 decimals.
        const CExtString text = entry->GetKind() == CDataValueBase::kKindInt
                                    ? CExtString(fmt::format("{}", entry->GetInt()))
                                    : FormatXmlReal(entry->GetDouble());
        child.text().set(text.c_str());
        const CExtString notes = entry->GetNotes();
        // The notes attribute is written only when there are notes.
        if (!notes.empty())
            child.append_attribute(kAttrNotes).set_value(notes.c_str());
    }

    // URBEXT inputs follow all the descriptors, each only when set, and their reals use fmt's
    // shortest form: 0.123456 stays 0.123456 here, where FormatXmlReal would give 0.1235.
    for (const KeyInfo& info : kUrbextInputKeys)
    {
        const CDataValueBase* entry = Find(info.id);
        if (!entry || !IsSet(info.id))
            continue;
        const std::string text =
            info.isInt ? fmt::format("{}", entry->GetInt()) : fmt::format("{}", entry->GetDouble());
        element.append_child(info.key).text().set(text.c_str());
    }
}

bool CCatchmentDescriptors::SetGridReference(std::uint32_t easting, std::uint32_t northing, std::string_view gridName)
{
    // Unlike the centroid and IHDTM setters, this keeps the outlet in m_outlet rather than in a
    // collection entry, and it always returns true.
    m_outlet = MakeNamedReference(easting, northing, gridName);
    return true;
}

bool CCatchmentDescriptors::SetCentroid(std::uint32_t easting, std::uint32_t northing, std::string_view gridName)
{
    // The centroid and IHDTM setters go to the grid entries of the collection and return the
    // collection's result.
    return SetGridReference(DescriptorId::kCentroidNgr, MakeNamedReference(easting, northing, gridName));
}

bool CCatchmentDescriptors::SetIhdtmNgr(std::uint32_t easting, std::uint32_t northing, std::string_view gridName)
{
    return SetGridReference(DescriptorId::kIhdtmNgr, MakeNamedReference(easting, northing, gridName));
}

bool CCatchmentDescriptors::SetCentroidGridRef(const CGridReference& value)
{
    return SetGridReference(DescriptorId::kCentroidNgr, value);
}

bool CCatchmentDescriptors::SetIhdtmGridRef(const CGridReference& value)
{
    return SetGridReference(DescriptorId::kIhdtmNgr, value);
}

CGridReference CCatchmentDescriptors::GetCentroidGridRef() const
{
    return GetGridReference(DescriptorId::kCentroidNgr);
}

CGridReference CCatchmentDescriptors::GetIhdtmGridRef() const
{
    return GetGridReference(DescriptorId::kIhdtmNgr);
}

// Shortcuts -----------------------------------------------------------------

double CCatchmentDescriptors::GetArea() const { return GetDouble(DescriptorId::kArea); }
// Each shortcut reads or writes one descriptor id.
double CCatchmentDescriptors::GetBFIHOST19() const { return GetDouble(DescriptorId::kBfihost19); }
double CCatchmentDescriptors::GetDPSBAR() const { return GetDouble(DescriptorId::kDpsbar); }
double CCatchmentDescriptors::GetFARL() const { return GetDouble(DescriptorId::kFarl); }
double CCatchmentDescriptors::GetPROPWET() const { return GetDouble(DescriptorId::kPropwet); }
// SAAR here means the SAAR6190 entry, whose XML key is "saar".
int CCatchmentDescriptors::GetSAAR() const { return GetInt(DescriptorId::kSaar6190); }
double CCatchmentDescriptors::GetFPEXT() const { return GetDouble(DescriptorId::kFpext); }
int CCatchmentDescriptors::GetSAAR9120() const { return GetInt(DescriptorId::kSaar9120); }
double CCatchmentDescriptors::GetFARL2015() const { return GetDouble(DescriptorId::kFarl2015); }
double CCatchmentDescriptors::GetBFIHOST19Scaled() const { return GetDouble(DescriptorId::kBfihost19Scaled); }

bool CCatchmentDescriptors::SetALTBAR(int value) { return SetInt(DescriptorId::kAltbar, value); }
bool CCatchmentDescriptors::SetArea(double value) { return SetDouble(DescriptorId::kArea, value); }
bool CCatchmentDescriptors::SetASPBAR(int value) { return SetInt(DescriptorId::kAspbar, value); }
bool CCatchmentDescriptors::SetASPVAR(double value) { return SetDouble(DescriptorId::kAspvar, value); }
bool CCatchmentDescriptors::SetBFIHOST(double value) { return SetDouble(DescriptorId::kBfihost, value); }
bool CCatchmentDescriptors::SetBFIHOST19(double value) { return SetDouble(DescriptorId::kBfihost19, value); }
bool CCatchmentDescriptors::SetDPLBAR(double value) { return SetDouble(DescriptorId::kDplbar, value); }
bool CCatchmentDescriptors::SetDPSBAR(double value) { return SetDouble(DescriptorId::kDpsbar, value); }
bool CCatchmentDescriptors::SetFARL(double value) { return SetDouble(DescriptorId::kFarl, value); }
bool CCatchmentDescriptors::SetLDP(double value) { return SetDouble(DescriptorId::kLdp, value); }
bool CCatchmentDescriptors::SetPROPWET(double value) { return SetDouble(DescriptorId::kPropwet, value); }
bool CCatchmentDescriptors::SetRMED1D(double value) { return SetDouble(DescriptorId::kRmed1d, value); }
bool CCatchmentDescriptors::SetRMED1H(double value) { return SetDouble(DescriptorId::kRmed1h, value); }
bool CCatchmentDescriptors::SetRMED2D(double value) { return SetDouble(DescriptorId::kRmed2d, value); }
bool CCatchmentDescriptors::SetSAAR4170(int value) { return SetInt(DescriptorId::kSaar4170, value); }
bool CCatchmentDescriptors::SetSAAR(int value) { return SetInt(DescriptorId::kSaar6190, value); }
bool CCatchmentDescriptors::SetSPRHOST(double value) { return SetDouble(DescriptorId::kSprhost, value); }
bool CCatchmentDescriptors::SetFPEXT(double value) { return SetDouble(DescriptorId::kFpext, value); }
bool CCatchmentDescriptors::SetFPDBAR(double value) { return SetDouble(DescriptorId::kFpdbar, value); }
bool CCatchmentDescriptors::SetFPLOC(double value) { return SetDouble(DescriptorId::kFploc, value); }
bool CCatchmentDescriptors::SetSAAR9120(int value) { return SetInt(DescriptorId::kSaar9120, value); }
bool CCatchmentDescriptors::SetFARL2015(double value) { return SetDouble(DescriptorId::kFarl2015, value); }
bool CCatchmentDescriptors::SetBFIHOST19Scaled(double value) { return SetDouble(DescriptorId::kBfihost19Scaled, value); }

// Choice by URBEXT year -----------------------------------------------------

namespace
{
// The id of the given year's generation, or nothing for another year. A
// generation without an id passes -1.
std::optional<int> IdForYear(int year, int id1990, int id2000, int id2015 = -1)
{
    // Example: year 2015 with id2015 at -1 gives no id, and so does any other year, such as 1995.
    if (year == kUrbextYear1990)
        return id1990;
    if (year == kUrbextYear2000)
        return id2000;
    if (year == kUrbextYear2015 && id2015 >= 0)
        return id2015;
    return std::nullopt;
}
}  // namespace

double CCatchmentDescriptors::GetValueForYear1990Or2000(int year, int id1990, int id2000) const
{
    const std::optional<int> id = IdForYear(year, id1990, id2000);
    // Another year gives 0.0 without reading any entry.
    return id ? GetDouble(*id) : 0.0;
}

int CCatchmentDescriptors::GetIntForYear1990Or2000(int year, int id1990, int id2000) const
{
    const std::optional<int> id = IdForYear(year, id1990, id2000);
    return id ? GetInt(*id) : 0;
}

double CCatchmentDescriptors::GetValueForYear(int year, int id1990, int id2000, int id2015) const
{
    const std::optional<int> id = IdForYear(year, id1990, id2000, id2015);
    return id ? GetDouble(*id) : 0.0;
}

int CCatchmentDescriptors::GetIntForYear(int year, int id1990, int id2000, int id2015) const
{
    const std::optional<int> id = IdForYear(year, id1990, id2000, id2015);
    return id ? GetInt(*id) : 0;
}

bool CCatchmentDescriptors::SetUrbanValueByYear(double value, int year, int id1990, int id2000)
{
    const std::optional<int> id = IdForYear(year, id1990, id2000);
    // The && stops at an unknown year, so the call returns false and changes nothing.
    return id && SetDouble(*id, value);
}

bool CCatchmentDescriptors::SetDoubleForURBEXTYear(double value, int year, int id1990, int id2000, int id2015)
{
    const std::optional<int> id = IdForYear(year, id1990, id2000, id2015);
    return id && SetDouble(*id, value);
}

bool CCatchmentDescriptors::SetIntForYear(int value, int year, int id1990, int id2000)
{
    const std::optional<int> id = IdForYear(year, id1990, id2000);
    return id && SetInt(*id, value);
}

bool CCatchmentDescriptors::SetIntForURBEXTYear(int value, int year, int id1990, int id2000, int id2015)
{
    const std::optional<int> id = IdForYear(year, id1990, id2000, id2015);
    return id && SetInt(*id, value);
}

double CCatchmentDescriptors::GetURBEXT(int year) const
{
    // URBEXT also knows 2015, but URBCONC and URBLOC below do not, so SetURBCONC or SetURBLOC with
    // 2015 returns false.
    return GetValueForYear(year, DescriptorId::kUrbext1990, DescriptorId::kUrbext2000, DescriptorId::kUrbext2015);
}

bool CCatchmentDescriptors::SetURBEXT(double value, int year)
{
    return SetDoubleForURBEXTYear(value, year, DescriptorId::kUrbext1990, DescriptorId::kUrbext2000,
                                  DescriptorId::kUrbext2015);
}

bool CCatchmentDescriptors::SetURBCONC(double value, int year)
{
    return SetUrbanValueByYear(value, year, DescriptorId::kUrbconc1990, DescriptorId::kUrbconc2000);
}

bool CCatchmentDescriptors::SetURBLOC(double value, int year)
{
    return SetUrbanValueByYear(value, year, DescriptorId::kUrbloc1990, DescriptorId::kUrbloc2000);
}

int CCatchmentDescriptors::GetURBEXTBasis(int year) const
{
    return GetIntForYear(year, DescriptorId::kUrbext1990Basis, DescriptorId::kUrbext2000Basis,
                         DescriptorId::kUrbext2015Basis);
}

bool CCatchmentDescriptors::SetURBEXTBasis(int value, int year)
{
    return SetIntForURBEXTYear(value, year, DescriptorId::kUrbext1990Basis, DescriptorId::kUrbext2000Basis,
                               DescriptorId::kUrbext2015Basis);
}

int CCatchmentDescriptors::GetURBEXTExpansionYear(int year) const
{
    return GetIntForYear(year, DescriptorId::kUrbext1990Year, DescriptorId::kUrbext2000Year,
                         DescriptorId::kUrbext2015Year);
}

bool CCatchmentDescriptors::SetURBEXTExpansionYear(int value, int year)
{
    return SetIntForURBEXTYear(value, year, DescriptorId::kUrbext1990Year, DescriptorId::kUrbext2000Year,
                               DescriptorId::kUrbext2015Year);
}

double CCatchmentDescriptors::GetURBEXTUser(int year) const
{
    return GetValueForYear(year, DescriptorId::kUrbext1990User, DescriptorId::kUrbext2000User,
                           DescriptorId::kUrbext2015User);
}

bool CCatchmentDescriptors::SetURBEXTUser(double value, int year)
{
    return SetDoubleForURBEXTYear(value, year, DescriptorId::kUrbext1990User, DescriptorId::kUrbext2000User,
                                  DescriptorId::kUrbext2015User);
}

double CCatchmentDescriptors::GetURBAN50K(int year) const
{
    return GetValueForYear(year, DescriptorId::kUrbext1990Urban50k, DescriptorId::kUrbext2000Urban50k,
                           DescriptorId::kUrbext2015Urban50k);
}

bool CCatchmentDescriptors::SetURBAN50K(double value, int year)
{
    return SetDoubleForURBEXTYear(value, year, DescriptorId::kUrbext1990Urban50k, DescriptorId::kUrbext2000Urban50k,
                                  DescriptorId::kUrbext2015Urban50k);
}

bool CCatchmentDescriptors::HasURBEXT(int year) const
{
    const std::optional<int> id =
        IdForYear(year, DescriptorId::kUrbext1990, DescriptorId::kUrbext2000, DescriptorId::kUrbext2015);
    // Any year other than 1990, 2000 or 2015 gives false; the site summary view tests year 2000
    // before it shows its QMED page.
    return id && HasDescriptor(*id);
}
