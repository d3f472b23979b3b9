#pragma once

// A point on the British or the Irish national grid, with the written form
// (kind) in which it is printed and read.
//
// Kinds:
//   4  no grid name, coordinates in units of 100 m, "%4.4ld<sep>%4.4ld"
//   7  no grid name, coordinates in metres,        "%7.4ld<sep>%7.4ld"
//   8  grid name,    coordinates in units of 100 m, "<name><sep>%4.4ld<sep>%4.4ld"
//   9  grid name,    coordinates in metres,        "<name><sep>%7.4ld<sep>%7.4ld"
// The four-digit kinds accept at most 9999, the seven-digit kinds 9999999.

#include <cstdint>
#include <string_view>

#include "text/ExtString.h"

class CGridReference
{
public:
    static constexpr int kKindShort = 4;          // four digits, no grid name
    static constexpr int kKindLong = 7;           // seven digits, no grid name
    static constexpr int kKindShortNamed = 8;     // four digits with grid name
    static constexpr int kKindLongNamed = 9;      // seven digits with grid name
    static constexpr std::uint32_t kShortLimit = 9999;
    static constexpr std::uint32_t kLongLimit = 9999999;

    // Kind 4, easting 0, northing 0, British grid.
    CGridReference() = default;
    // SetKind(kind), then the three values are stored unchecked.
    CGridReference(int kind, std::uint32_t easting, std::uint32_t northing, bool ireland);

    // Kinds 4 and 8 set the limit to 9999, kinds 7 and 9 to 9999999; any other
    // kind keeps the limit. The kind is stored in every case.
    void SetKind(int kind);

    int GetKind() const { return m_kind; }
    std::uint32_t GetLimit() const { return m_limit; }
    std::uint32_t GetEasting() const { return m_easting; }
    std::uint32_t GetNorthing() const { return m_northing; }
    void GetCoordinates(std::uint32_t& easting, std::uint32_t& northing) const;
    bool IsIreland() const { return m_ireland; }

    // False and no change when the value exceeds the limit.
    bool SetEasting(std::uint32_t value);
    bool SetNorthing(std::uint32_t value);

    // True for kinds 8 and 9.
    bool HasGridName() const;
    // "GB" or "IR" (short) and "GB" or "IRELAND" (long); empty for kinds
    // without a grid name.
    CExtString GetGridName() const;
    CExtString GetLongGridName() const;

    // Kinds 8 and 9 only: "GB" makes the reference British, "IR" Irish, letter
    // case ignored. Any other text or kind gives false and changes nothing.
    bool ParseGridSystem(std::string_view text);

    // "IR" and "IRELAND" (exact letter case) name the Irish grid; every other
    // text, "GB" and the empty text included, names the British grid.
    static bool IsIrelandName(std::string_view text);

    // The text form of the current kind with the given separator; empty for
    // kinds other than 4, 7, 8 and 9.
    CExtString Format(char separator) const;

    // Reads the text form of the current kind. Kinds 4 and 7: "easting, northing";
    // kinds 8 and 9: "grid easting northing", separated by one or more commas or
    // blanks, leading white space allowed, anything after the northing ignored.
    // In kinds 4 and 8 a coordinate above the limit is divided by 100 once, so
    // six-digit metre values become units of 100 m. All or nothing: on failure
    // the reference is left exactly as it was.
    bool Parse(std::string_view text);

    // Easting and northing equal and, when this reference has a grid name, the
    // same grid. Kinds and limits are not compared.
    bool operator==(const CGridReference& other) const;
    bool operator!=(const CGridReference& other) const { return !(*this == other); }

private:
    static std::uint32_t LimitOfKind(int kind, std::uint32_t current);

    std::uint32_t m_limit = kShortLimit;
    int m_kind = kKindShort;
    std::uint32_t m_easting = 0;
    std::uint32_t m_northing = 0;
    bool m_ireland = false;
};
