/*
 * Checks and saves the new-site form and explains why a station file was refused. Validate tests
 * the fields in a fixed order and stops at the first bad one, naming a message and the control to
 * focus. SaveInto writes the form's fields into a station, and into its descriptors and
 * suitability when the station has them. Both use ReadSiteNumber, so a number that passes Validate
 * is the number SaveInto stores. DescribeRefusedImport builds its message from the file's
 * extension, its first load error or the essential descriptors it lacks.
 */
#include "project/NewSiteForm.h"

#include "stations/StringTable.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/GridReference.h"
#include "stations/FilePaths.h"
#include "stations/Station.h"
#include "stations/StationXmlNames.h"
#include "stations/Suitability.h"
#include "text/OneLineText.h"

#include <fmt/format.h>

#include <charconv>
#include <iterator>

namespace
{

constexpr std::string_view kCreator = "TARNEL";
constexpr std::string_view kCommentTitle = "User comments";

// Inclusive at both ends; a NaN fails both comparisons and so counts as out of range.
bool Between(double value, double low, double high)
{
    return value >= low && value <= high;
}

// A reference of the form's two boxes, on the grid of the country: "NI"
// (Northern Ireland) and the Irish grid names place it on the Irish grid.
std::optional<CGridReference> ReadReference(const CExtString& x, const CExtString& y, bool ireland)
{
    // Both boxes must read as coordinates; if either fails, no reference is made at all.
    const std::optional<std::uint32_t> easting = ReadGridCoordinate(x);
    const std::optional<std::uint32_t> northing = ReadGridCoordinate(y);
    if (!easting || !northing)
        return std::nullopt;
    return CGridReference(CGridReference::kKindLongNamed, *easting, *northing, ireland);
}

}  // namespace

CExtString DescribeRefusedImport(std::string_view path, const CStation& station)
{
    const std::string start = fmt::format("The file {} cannot be imported: ", path);
    // The path is trimmed only for the extension test; the message shows it as given.
    CExtString trimmed(path);
    trimmed.Trim();
    if (GetFileExtension(trimmed).CompareNoCase(StationXml::kStationFileExtension) != 0)
        return CExtString(start + "it is not a station file, whose name ends in \".xml\".");
    // Only the first load error is quoted, even when there are several.
    const std::vector<CExtString>& errors = station.GetLoadErrors();
    if (!errors.empty())
        return CExtString(fmt::format("{}it could not be read ({}).", start, errors.front()));
    // The descriptors every station file holds, in the catalogue's names.
    constexpr int kEssential[] = {DescriptorId::kArea,     DescriptorId::kBfihost19, DescriptorId::kFarl,
                                  DescriptorId::kFpext,    DescriptorId::kSaar6190,  DescriptorId::kUrbext2000};
    const CCatchmentDescriptors* descriptors = station.GetDescriptors();
    std::string missing;
    std::size_t missingCount = 0;
    // A descriptor counts as missing when the station has no descriptors or HasDescriptor is
    // false. Its name comes from Find and is empty when Find gives nothing. For example, a file
    // lacking FARL and FPEXT gets both names joined by ", ".
    for (const int id : kEssential)
    {
        if (descriptors && descriptors->HasDescriptor(id))
            continue;
        const CDataValueBase* value = descriptors ? descriptors->Find(id) : nullptr;
        missing += (missing.empty() ? "" : ", ") + std::string(value ? value->GetName() : CExtString());
        ++missingCount;
    }
    // When all six are missing, as happens when the station has no descriptors, the message says
    // the file is not a station file instead of listing names.
    if (missingCount == std::size(kEssential))
        return CExtString(start + "it holds no catchment descriptors; it is not a station file.");
    if (missingCount > 0)
        return CExtString(fmt::format("{}it lacks the catchment descriptors {}.", start, missing));
    // Every essential descriptor is present, yet the file was still refused.
    return CExtString(start + "it is not a station file.");
}

std::uint32_t SiteNumberFromName(std::string_view name)
{
    // 32-bit FNV-1a: each byte is XORed in, then multiplied by the prime, wrapping modulo 2^32. An
    // empty name gives the starting value.
    std::uint32_t hash = 0x811C9DC5u;
    for (const char ch : name)
    {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 16777619u;
    }
    return hash;
}

std::optional<std::uint32_t> ReadSiteNumber(std::string_view text)
{
    // Only spaces, tabs, CR and LF are trimmed; empty or blank text gives no number.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    // Only digits may remain, so signs, decimal points and inner spaces fail. from_chars then
    // rejects anything above 4294967295; for example, " 42 " gives 42, but "4294967296" gives
    // nothing.
    for (const char ch : text)
        if (ch < '0' || ch > '9')
            return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

CNewSiteCheck CNewSiteForm::Validate() const
{
    namespace C = NewSiteControl;
    // Each check returns at once on failure; {} is returned only when every check passes.
    const auto fail = [](int message, int focus) { return CNewSiteCheck{false, message, focus}; };
    CExtString trimmedName = name;
    if (trimmedName.Trim().empty())
        return fail(StringId::kSiteNameRequired, C::kName);
    if (!ReadSiteNumber(number))
        return fail(StringId::kSiteNumberRequired, C::kNumber);
    // Written as negations so that a NaN also fails. BFIHOST values must lie in (0, 1], SAAR in
    // (0, 10000], and the fractions below in [0, 1].
    if (!(areaValue > 0.0f))
        return fail(StringId::kAreaInvalid, C::kArea);
    if (!(bfihost19 > 0.0f && bfihost19 <= 1.0f))
        return fail(StringId::kBfihost19Invalid, C::kBfihost19);
    if (!(bfihost19Scaled > 0.0f && bfihost19Scaled <= 1.0f))
        return fail(StringId::kBfihost19ScaledInvalid, C::kBfihost19Scaled);
    if (!(saar6190 > 0 && saar6190 <= 10000))
        return fail(StringId::kSaarInvalid, C::kSaar6190);
    if (!(saar9120 > 0 && saar9120 <= 10000))
        return fail(StringId::kSaar9120Invalid, C::kSaar9120);
    if (!Between(fpext, 0.0, 1.0))
        return fail(StringId::kFpextInvalid, C::kFpext);
    if (!Between(farl, 0.0, 1.0))
        return fail(StringId::kFarlInvalid, C::kFarl);
    if (!Between(farl2015, 0.0, 1.0))
        return fail(StringId::kFarl2015Invalid, C::kFarl2015);
    if (!Between(urbext2000, 0.0, 1.0))
        return fail(StringId::kUrbext2000Invalid, C::kUrbext2000);
    if (!Between(urbext2015, 0.0, 1.0))
        return fail(StringId::kUrbext2015Invalid, C::kUrbext2015);
    return {};
}

void CNewSiteForm::SaveInto(CStation& station) const
{
    station.SetCreator(kCreator);
    // A typed name and location are one line each; a name imported from a
    // station file shows in the form as one line too.
    station.SetName(OneLineText(name));
    // A number that cannot be read leaves the station's number unchanged.
    if (const std::optional<std::uint32_t> value = ReadSiteNumber(number))
        station.SetNumber(*value);
    station.SetLocation(OneLineText(location));

    CCatchmentDescriptors* descriptors = station.GetDescriptors();
    if (descriptors)
    {
        CExtString areaText = area;
        float areaRead = 0.0f;
        if (areaText.GetFloat(areaRead))
            descriptors->SetArea(areaRead);

        // An empty country means "GB". "NI" or an Irish grid name puts both references on the
        // Irish grid, and the grid is then saved as "IR".
        const CExtString countryText = country.empty() ? CExtString("GB") : country;
        const bool ireland = countryText == "NI" || CGridReference::IsIrelandName(countryText);
        if (const std::optional<CGridReference> outlet = ReadReference(gridX, gridY, ireland))
        {
            // The station file keeps the outlet in its own elements; the
            // typed point becomes the outlet too, so that it is saved.
            descriptors->SetIhdtmGridRef(*outlet);
            descriptors->SetGridReference(outlet->GetEasting(), outlet->GetNorthing(), ireland ? "IR" : "GB");
        }
        // The centroid is stored only when both of its boxes read.
        if (const std::optional<CGridReference> centroid = ReadReference(centroidX, centroidY, ireland))
            descriptors->SetCentroidGridRef(*centroid);

        descriptors->SetBFIHOST19(bfihost19);
        descriptors->SetBFIHOST19Scaled(bfihost19Scaled);
        descriptors->SetSAAR(saar6190);
        descriptors->SetSAAR9120(saar9120);
        descriptors->SetFPEXT(fpext);
        descriptors->SetFARL(farl);
        descriptors->SetFARL2015(farl2015);
        descriptors->SetURBEXT(urbext2000, 2000);
        descriptors->SetURBEXT(urbext2015, 2015);
        // Descriptors that have no box on the form are set to -1.0, so no earlier value is kept.
        descriptors->SetURBEXT(-1.0, 1990);
        descriptors->SetURBCONC(-1.0, 2000);
        descriptors->SetURBCONC(-1.0, 1990);
        descriptors->SetURBLOC(-1.0, 2000);
        descriptors->SetURBLOC(-1.0, 1990);
    }
    if (CSuitability* suitability = station.GetSuitability())
    {
        suitability->SetSuitableForQmed(suitableForQmed, false);
        suitability->SetSuitableForPooling(suitableForPooling, false);
    }
    // The comment is always stored in slot 0 under the fixed title.
    station.SetComment(0, kCommentTitle, comment);
}
