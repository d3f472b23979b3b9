#pragma once

// What the new-site form holds, without the form: the typed texts, the ten
// descriptor values that mirror their boxes (-1 for an empty box), the
// validation in the form's order and the save into the template station.
// The site number is an unsigned 32-bit value (0 to 4294967295), as the
// generated numbers are.

#include <cstdint>
#include <optional>
#include <string_view>

#include "text/ExtString.h"

class CStation;

// Control ids of the form's boxes, which a failed check names for the focus.
namespace NewSiteControl
{
inline constexpr int kName = 1592;
inline constexpr int kNumber = 1649;
inline constexpr int kLocation = 1650;
inline constexpr int kCountry = 1652;
inline constexpr int kGridX = 1648;
inline constexpr int kGridY = 1516;
inline constexpr int kCentroidX = 1653;
inline constexpr int kCentroidY = 1517;
inline constexpr int kArea = 1629;
inline constexpr int kBfihost19 = 1665;
inline constexpr int kBfihost19Scaled = 1670;
inline constexpr int kSaar6190 = 1667;
inline constexpr int kSaar9120 = 1671;
inline constexpr int kFpext = 1666;
inline constexpr int kFarl = 1668;
inline constexpr int kFarl2015 = 1672;
inline constexpr int kUrbext2000 = 1669;
inline constexpr int kUrbext2015 = 1673;
inline constexpr int kQmed = 1512;
inline constexpr int kPooling = 1513;
inline constexpr int kComment = 1654;
}  // namespace NewSiteControl

struct CNewSiteCheck
{
    bool ok = true;
    int messageId = 0;  // string-table id of the message
    int focusId = 0;    // the box to focus
};

struct CNewSiteForm
{
    CExtString name;
    CExtString number;
    CExtString location;
    CExtString country = "GB";
    CExtString gridX, gridY;
    CExtString centroidX, centroidY;
    CExtString area;  // the area box's text
    CExtString comment;
    bool suitableForQmed = false;
    bool suitableForPooling = false;

    // The mirrored values and their starting values.
    float areaValue = -1.0f;
    float bfihost19 = -1.0f;
    float bfihost19Scaled = -1.0f;
    int saar6190 = -1;
    int saar9120 = -1;
    float fpext = 0.0f;
    float farl = 1.0f;
    float farl2015 = 1.0f;
    float urbext2000 = 0.0f;
    float urbext2015 = 0.0f;

    // The first failing test in the form's order; ok when all pass.
    CNewSiteCheck Validate() const;
    // Writes everything into the station (after a passed validation).
    void SaveInto(CStation& station) const;
};

// The 32-bit FNV-1a hash of the text's bytes (offset basis 0x811C9DC5,
// prime 16777619).
std::uint32_t SiteNumberFromName(std::string_view name);
// The text as a site number: decimal digits only (blanks around allowed),
// 0 to 4294967295; nothing otherwise.
std::optional<std::uint32_t> ReadSiteNumber(std::string_view text);
// Why a station file chosen for import into the form was refused, after the
// station's LoadFile of it gave false: "The file <path> cannot be imported:
// " and what the reader found (not a station file's name, a file that
// could not be read, no catchment descriptors, descriptors missing).
CExtString DescribeRefusedImport(std::string_view path, const CStation& station);
// The text as a grid coordinate: as a site number.
inline std::optional<std::uint32_t> ReadGridCoordinate(std::string_view text)
{
    return ReadSiteNumber(text);
}
