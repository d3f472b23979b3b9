#pragma once

// The catchment descriptors of a station: a collection of the 40-entry
// descriptor catalogue, the outlet grid reference with the grid texts that
// came with it, and the reader and writer of the "CatchmentDescriptors" XML
// element.

#include <array>
#include <cstdint>
#include <map>
#include <numbers>
#include <string_view>
#include <vector>

#include "text/ExtString.h"
#include "stations/DataValueCollection.h"
#include "stations/GridReference.h"

namespace pugi
{
class xml_node;
}

// Descriptor ids: the numbers by which every part of the program asks for a
// catchment descriptor. Ids 40 to 43 (the 2015 urban inputs) are asked for by
// the URBEXT calculations but have no catalogue entry: getters answer 0 and
// setters refuse.
namespace DescriptorId
{
inline constexpr int kAltbar = 0;
inline constexpr int kArea = 1;
inline constexpr int kAspbar = 2;
inline constexpr int kAspvar = 3;
inline constexpr int kBfihost = 4;
inline constexpr int kBfihost19 = 5;
inline constexpr int kDplbar = 6;
inline constexpr int kDpsbar = 7;
inline constexpr int kFarl = 8;
inline constexpr int kIhdtmNgr = 9;
inline constexpr int kLdp = 10;
inline constexpr int kPropwet = 11;
inline constexpr int kRmed1d = 12;
inline constexpr int kRmed1h = 13;
inline constexpr int kRmed2d = 14;
inline constexpr int kSaar4170 = 15;
inline constexpr int kSaar6190 = 16;
inline constexpr int kSprhost = 17;
inline constexpr int kUrbconc1990 = 18;
inline constexpr int kUrbext1990 = 19;
inline constexpr int kUrbloc1990 = 20;
inline constexpr int kUrbext1990Basis = 21;
inline constexpr int kUrbext1990Year = 22;
inline constexpr int kUrbext1990User = 23;
inline constexpr int kUrbext1990Urban50k = 24;
inline constexpr int kUrbconc2000 = 25;
inline constexpr int kUrbext2000 = 26;
inline constexpr int kUrbloc2000 = 27;
inline constexpr int kUrbext2000Basis = 28;
inline constexpr int kUrbext2000Year = 29;
inline constexpr int kUrbext2000User = 30;
inline constexpr int kUrbext2000Urban50k = 31;
inline constexpr int kFpext = 32;
inline constexpr int kCentroidNgr = 33;
inline constexpr int kFpdbar = 34;
inline constexpr int kFploc = 35;
inline constexpr int kSaar9120 = 36;
inline constexpr int kFarl2015 = 37;
inline constexpr int kBfihost19Scaled = 38;
inline constexpr int kUrbext2015 = 39;
inline constexpr int kUrbext2015Basis = 40;
inline constexpr int kUrbext2015Year = 41;
inline constexpr int kUrbext2015User = 42;
inline constexpr int kUrbext2015Urban50k = 43;
}  // namespace DescriptorId

// The false and true texts of the yes/no suitability entries.
inline constexpr std::string_view kTextNo = "NO";
inline constexpr std::string_view kTextYes = "YES";

// Urbanisation classes, most urban first: of URBEXT1990, and of URBEXT2000
// and URBEXT2015 (same names, different thresholds).
inline constexpr std::array<std::string_view, 6> kUrbanClassNames1990 = {
    "extremely heavily urbanised", "very heavily urbanised", "heavily urbanised",
    "moderately urbanised",        "slightly urbanised",     "essentially rural"};
inline constexpr std::array<std::string_view, 6> kUrbanClassNames2000 = {
    "extremely heavily urbanised", "very heavily urbanised", "heavily urbanised",
    "moderately urbanised",        "slightly urbanised",     "essentially rural"};

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Display names of descriptors in charts, pooled views and reports.
namespace DescriptorName
{
inline constexpr std::string_view kArea = "Area";
inline constexpr std::string_view kBfihost19 = "BFIHOST19";
inline constexpr std::string_view kBfihost19Scaled = "BFIHOST19SCALED";
inline constexpr std::string_view kFarl = "FARL";
inline constexpr std::string_view kFarl2015 = "FARL2015";
inline constexpr std::string_view kPropwet = "PROPWET";
inline constexpr std::string_view kUrbext = "URBEXT";
inline constexpr std::string_view kUrbext2015 = "URBEXT2015";
inline constexpr std::string_view kSaar = "SAAR";
inline constexpr std::string_view kSaar9120 = "SAAR9120";
inline constexpr std::string_view kFpext = "FPEXT";
}  // namespace DescriptorName

// The QMED descriptors of the 2008 and of the 2025 method, in display order.
inline constexpr std::array<std::string_view, 7> kQmedDescriptors2008 = {
    DescriptorName::kArea, DescriptorName::kBfihost19, DescriptorName::kFarl,  DescriptorName::kPropwet,
    DescriptorName::kUrbext, DescriptorName::kSaar,    DescriptorName::kFpext};
inline constexpr std::array<std::string_view, 7> kQmedDescriptors2025 = {
    DescriptorName::kArea,       DescriptorName::kBfihost19Scaled, DescriptorName::kFarl2015,
    DescriptorName::kPropwet,    DescriptorName::kUrbext2015,      DescriptorName::kSaar9120,
    DescriptorName::kFpext};

// The 40 descriptor definitions in catalogue (and display) order. Created on
// first use, never modified, shared by every collection.
const CDataValueCollection::Definitions& GetCatchmentDescriptorCatalogue();

class CCatchmentDescriptors : public CDataValueCollection
{
public:
    // Every entry at its default, not set; outlet an empty kind-4 reference.
    CCatchmentDescriptors();

    // Reads a "CatchmentDescriptors" element into these descriptors. Values the
    // element does not carry keep their state; refused values are skipped
    // silently. AREA that is not positive and a centroid with a zero coordinate
    // set their missing bits. Afterwards no entry is modified. False only when
    // the element is missing (a null node).
    // The inputs of an URBEXT year (basis, expansion year, user value,
    // URBAN50K) are taken together or not at all: a child that is no number
    // or that its range refuses, or a basis without the input it is computed
    // from, refuses the year's inputs, so that the year's URBEXT stays the
    // descriptor as read; each refusal gives a load note (TakeLoadNotes).
    bool ReadXml(pugi::xml_node element);
    // The notes of the last ReadXml, emptied: what was refused and what is
    // used instead, in words for the user.
    std::vector<CExtString> TakeLoadNotes();
    // Appends a "CatchmentDescriptors" element to parent; after the
    // descriptors, the inputs of the 1990 and 2000 URBEXT values in use
    // (basis, expansion year, user value, URBAN50K) that are set, which
    // ReadXml reads back.
    void WriteXml(pugi::xml_node parent) const;

    // A real value as written in the element: fixed with 4 decimals, trailing
    // zeros dropped, one "0" kept after a final point (100 -> "100.0").
    static CExtString FormatXmlReal(double value);

    // XML key of every written descriptor, and the ids in writing order.
    static const std::map<int, CExtString>& GetKeyMap();
    static const std::vector<int>& GetKeyOrder();

    // Outlet and the grid texts kept verbatim from the element.
    CGridReference GetOutletGridRef() const { return m_outlet; }
    // The outlet becomes a kind-9 reference, Irish when IsIrelandName(gridName);
    // no descriptor entry changes. Always true.
    using CDataValueCollection::SetGridReference;
    bool SetGridReference(std::uint32_t easting, std::uint32_t northing, std::string_view gridName);
    const CExtString& GetOutletGridText() const { return m_outletGridText; }
    void SetOutletGridText(std::string_view text) { m_outletGridText.assign(text); }
    const CExtString& GetCentroidGridText() const { return m_centroidGridText; }
    void SetCentroidGridText(std::string_view text) { m_centroidGridText.assign(text); }

    // "CENTROID NGR" (id 33) and "IHDTM NGR" (id 9): the coordinate forms build
    // a kind-9 reference like SetGridReference.
    bool SetCentroid(std::uint32_t easting, std::uint32_t northing, std::string_view gridName);
    bool SetIhdtmNgr(std::uint32_t easting, std::uint32_t northing, std::string_view gridName);
    bool SetCentroidGridRef(const CGridReference& value);
    bool SetIhdtmGridRef(const CGridReference& value);
    CGridReference GetCentroidGridRef() const;
    CGridReference GetIhdtmGridRef() const;

    bool HasDescriptor(int id) const { return IsSet(id); }

    // Shortcuts by fixed id.
    double GetArea() const;
    double GetBFIHOST19() const;
    double GetDPSBAR() const;
    double GetFARL() const;
    double GetPROPWET() const;
    int GetSAAR() const;  // SAAR6190
    double GetFPEXT() const;
    int GetSAAR9120() const;
    double GetFARL2015() const;
    double GetBFIHOST19Scaled() const;

    bool SetALTBAR(int value);
    bool SetArea(double value);
    bool SetASPBAR(int value);
    bool SetASPVAR(double value);
    bool SetBFIHOST(double value);
    bool SetBFIHOST19(double value);
    bool SetDPLBAR(double value);
    bool SetDPSBAR(double value);
    bool SetFARL(double value);
    bool SetLDP(double value);
    bool SetPROPWET(double value);
    bool SetRMED1D(double value);
    bool SetRMED1H(double value);
    bool SetRMED2D(double value);
    bool SetSAAR4170(int value);
    bool SetSAAR(int value);  // SAAR6190
    bool SetSPRHOST(double value);
    bool SetFPEXT(double value);
    bool SetFPDBAR(double value);
    bool SetFPLOC(double value);
    bool SetSAAR9120(int value);
    bool SetFARL2015(double value);
    bool SetBFIHOST19Scaled(double value);

    // Choice by URBEXT year: the id of the given year's generation answers; any
    // other year gives 0 / false and leaves the collection alone.
    double GetValueForYear1990Or2000(int year, int id1990, int id2000) const;
    int GetIntForYear1990Or2000(int year, int id1990, int id2000) const;
    double GetValueForYear(int year, int id1990, int id2000, int id2015) const;
    int GetIntForYear(int year, int id1990, int id2000, int id2015) const;
    bool SetUrbanValueByYear(double value, int year, int id1990, int id2000);
    bool SetDoubleForURBEXTYear(double value, int year, int id1990, int id2000, int id2015);
    bool SetIntForYear(int value, int year, int id1990, int id2000);
    bool SetIntForURBEXTYear(int value, int year, int id1990, int id2000, int id2015);

    double GetURBEXT(int year) const;
    bool SetURBEXT(double value, int year);
    bool SetURBCONC(double value, int year);  // 1990, 2000
    bool SetURBLOC(double value, int year);   // 1990, 2000
    int GetURBEXTBasis(int year) const;
    bool SetURBEXTBasis(int value, int year);
    int GetURBEXTExpansionYear(int year) const;
    bool SetURBEXTExpansionYear(int value, int year);
    double GetURBEXTUser(int year) const;
    bool SetURBEXTUser(double value, int year);
    double GetURBAN50K(int year) const;
    bool SetURBAN50K(double value, int year);
    // Whether the URBEXT of that year (1990, 2000, 2015) is set.
    bool HasURBEXT(int year) const;

private:
    std::vector<CExtString> m_loadNotes;
    CExtString m_centroidGridText;
    CExtString m_outletGridText;
    CGridReference m_outlet;
};
