/*
 * Holds one station: its identity texts, catchment descriptors, suitability, the annual-maxima,
 * historic and peaks-over-threshold series it owns, numbered comments, and the pooling groups it
 * belongs to. The setters forget the cached checksum on every call but set the modified flag only
 * when a value really changes. HasUnsavedChanges combines that flag with the marks of the
 * annual-maxima and peaks-over-threshold series, the descriptors and the suitability, and
 * ClearModified resets the same set. Group membership is kept on both sides, so removing a group
 * tells it to drop the station, whose call back ends because the entry is already gone. Validate
 * relies on CheckDescriptors, which collects load errors into a message.
 */
#include "stations/Station.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <ostream>

#include "series/SeriesReading.h"
#include "stations/StringTable.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/SeriesMarks.h"
#include "stations/StationGroupLink.h"
#include "stations/Suitability.h"
#include "stations/URBEXTValues.h"
#include "stations/XmlCharacters.h"

namespace
{
// Validate treats this default name the same as having no name at all.
constexpr char kDefaultName[] = "Station";
constexpr char kDefaultLocation[] = "Location";
constexpr char kDefaultUnits[] = "Cumecs";
constexpr char kUserCommentsTitle[] = "User comments";

// Station numbers of Northern Ireland.
constexpr std::uint32_t kNorthernIrelandFirst = 200000;
constexpr std::uint32_t kNorthernIrelandLast = 299999;

// Markers of station labels.
constexpr char kEditedMarker[] = "*";
constexpr char kSupplementaryMarker[] = "+";

// Joins the load errors in Validate's message.
constexpr char kMessageLineBreak[] = "\r\n";

// Descriptor bounds of CheckDescriptors.
constexpr int kSaarMaximum = 10000;
constexpr int kUrbextCheckYear = 2000;

// Halves of the tree sort key.
constexpr std::uint32_t kSortByNameMask = 0xFFFFu;
// A non-zero low half sorts by name, and a non-zero high half sorts ascending. So 0x00010001 sorts
// ascending by name, and 0 sorts descending by number.
constexpr std::uint32_t kSortAscendingMask = 0xFFFF0000u;

CExtString Trimmed(std::string_view text)
{
    // The text passes through ToXmlText before trimming, so the stored fields hold the converted
    // form.
    CExtString result(ToXmlText(text));
    result.Trim();
    return result;
}

// The trimmed text replaces field when it is not empty and differs; true
// when it did.
bool ReplaceWithTrimmed(CExtString& field, std::string_view text)
{
    CExtString trimmed = Trimmed(text);
    // An empty result never replaces a field. Setting a name of blanks keeps the previous name and
    // leaves the station unmodified.
    if (trimmed.empty() || trimmed == field)
        return false;
    field = std::move(trimmed);
    return true;
}
}  // namespace

// Both comment vectors start with kInitialCommentSlots entries. Only the first m_commentCount of
// them count as comments, and the rest are spare slots.
CStation::CStation()
    : m_descriptors(std::make_unique<CCatchmentDescriptors>()),
      m_suitability(std::make_unique<CSuitability>()),
      m_name(kDefaultName),
      m_location(kDefaultLocation),
      m_units(kDefaultUnits),
      m_commentTexts(kInitialCommentSlots),
      m_commentTitles(kInitialCommentSlots)
{
    m_commentTitles[0] = kUserCommentsTitle;
    m_suitability->SetSuitableForPooling(false, true);
    m_suitability->SetSuitableForQmed(false, true);
    // Each series learns its owner so that GetOwnerStation can get back from a series to this
    // station.
    m_annualMaxima.SetOwner(this);
    m_historicData.SetOwner(this);
    m_peaksOverThreshold.SetOwner(this);
}

CStation::~CStation()
{
    // Detaches from every group before the station goes, so that no group keeps a pointer to it.
    RemoveFromPoolingGroups();
}

// Identity --------------------------------------------------------------------

void CStation::SetNumber(std::uint32_t number)
{
    // The checksum is forgotten even when the number stays the same.
    ForgetChecksum();
    if (number == m_number)
        return;
    m_number = number;
    m_modified = 1;
}

void CStation::SetName(std::string_view name)
{
    ForgetChecksum();
    if (ReplaceWithTrimmed(m_name, name))
        m_modified = 1;
}

void CStation::SetCreator(std::string_view creator)
{
    ForgetChecksum();
    // The creator is stored untrimmed and never marks the station modified.
    m_creator.assign(ToXmlText(creator));
}

void CStation::SetLocation(std::string_view location)
{
    ForgetChecksum();
    if (ReplaceWithTrimmed(m_location, location))
        m_modified = 1;
}

// Descriptor shortcuts ------------------------------------------------------------

float CStation::GetArea() const
{
    // Without descriptors the area is 0, and the grid references are the default kind-4 reference
    // at 0, 0.
    return m_descriptors ? static_cast<float>(m_descriptors->GetArea()) : 0.0f;
}

CGridReference CStation::GetGridReference() const
{
    return m_descriptors ? m_descriptors->GetOutletGridRef() : CGridReference();
}

CGridReference CStation::GetIhdtmNgr() const
{
    return m_descriptors ? m_descriptors->GetIhdtmGridRef() : CGridReference();
}

void CStation::GetCentroid(const CCatchmentDescriptors* descriptors, CGridReference& out)
{
    out = descriptors ? descriptors->GetCentroidGridRef() : CGridReference();
}

// Tests ---------------------------------------------------------------------------

bool CStation::IsNorthernIreland() const
{
    // Numbers 200000 to 299999 inclusive qualify: 250000 is Northern Irish, and 300000 is not.
    return m_number >= kNorthernIrelandFirst && m_number <= kNorthernIrelandLast;
}

bool CStation::IsUngauged() const
{
    // Only annual maxima and peaks over threshold are counted; historic data is not consulted.
    return m_annualMaxima.GetValues().GetCount() == 0 && m_peaksOverThreshold.GetValues().GetCount() == 0;
}

int CStation::HasRejectedPeriods() const
{
    return m_annualMaxima.GetRejectedPeriodCount() > 0 || m_peaksOverThreshold.GetRejectedPeriodCount() > 0 ? 1 : 0;
}

bool CStation::PotHasFlaggedEntries() const
{
    return m_peaksOverThreshold.HasFlaggedGaps();
}

int CStation::GetRecordLength(int includeRejected) const
{
    return m_annualMaxima.GetValueCount(CBaseRecord::kCountUsed, includeRejected, 0);
}

bool CStation::HasAllDescriptors2015() const
{
    namespace id = DescriptorId;
    return m_descriptors && m_descriptors->HasDescriptor(id::kUrbext2015) &&
           m_descriptors->HasDescriptor(id::kFarl2015) && m_descriptors->HasDescriptor(id::kBfihost19Scaled) &&
           m_descriptors->HasDescriptor(id::kSaar9120);
}

bool CStation::HasRequiredDescriptors(int urbextYear) const
{
    namespace id = DescriptorId;
    return m_descriptors && m_descriptors->HasDescriptor(id::kArea) && m_descriptors->HasDescriptor(id::kSaar6190) &&
           m_descriptors->HasDescriptor(id::kBfihost19) && m_descriptors->HasDescriptor(id::kFarl) &&
           m_descriptors->HasDescriptor(id::kPropwet) && m_descriptors->HasURBEXT(urbextYear);
}

bool CStation::IsUrban(int urbextYear) const
{
    return CURBEXTValues(urbextYear, m_descriptors.get()).IsUrban();
}

void CStation::ClearModified()
{
    // Resets exactly the marks that HasUnsavedChanges reads: the station flag, both counted
    // series, the descriptors and the suitability.
    m_modified = 0;
    CSeriesMarks::Clear(m_annualMaxima);
    CSeriesMarks::Clear(m_peaksOverThreshold);
    if (m_descriptors)
        m_descriptors->ClearModified();
    if (m_suitability)
        m_suitability->ClearModified();
}

bool CStation::HasUnsavedChanges() const
{
    return m_modified != 0 || m_annualMaxima.IsModified() || m_peaksOverThreshold.IsModified() ||
           (m_descriptors && m_descriptors->IsModified()) || (m_suitability && m_suitability->IsModified());
}

// Comments ------------------------------------------------------------------------

CExtString CStation::GetCommentTitle(int index) const
{
    if (index < 0 || index >= m_commentCount)
        return CExtString();
    return m_commentTitles[static_cast<std::size_t>(index)];
}

CExtString CStation::GetCommentText(int index) const
{
    if (index < 0 || index >= m_commentCount)
        return CExtString();
    return m_commentTexts[static_cast<std::size_t>(index)];
}

bool CStation::SetComment(int index, std::string_view title, std::string_view text)
{
    // The checksum is forgotten before any check, so even a refused call clears it.
    ForgetChecksum();
    const CExtString newTitle = Trimmed(title);
    const CExtString newText = Trimmed(text);
    // A title that trims to nothing is refused. The text, by contrast, may be empty.
    if (newTitle.empty())
        return false;
    if (index < 0 || index >= m_commentCount)
    {
        // Any index outside 0 to m_commentCount-1, negative included, appends. With three
        // comments, index -1 and index 7 both write slot 3.
        index = m_commentCount;
        ++m_commentCount;
    }
    else if (m_commentTitles[static_cast<std::size_t>(index)] == newTitle &&
             m_commentTexts[static_cast<std::size_t>(index)] == newText)
    {
        // An unchanged title and text count as success without marking the station modified.
        return true;
    }
    const std::size_t slot = static_cast<std::size_t>(index);
    // Spare slots are used first, and the vectors grow only once the count passes their size.
    if (slot >= m_commentTitles.size())
    {
        m_commentTitles.resize(slot + 1);
        m_commentTexts.resize(slot + 1);
    }
    m_commentTitles[slot] = newTitle;
    m_commentTexts[slot] = newText;
    m_modified = 1;
    return true;
}

bool CStation::EnsureComment(std::string_view title, std::string_view text)
{
    for (int i = 0; i < m_commentCount; ++i)
    {
        // A title already present, letter case ignored, gives false and changes nothing. Otherwise
        // the comment is appended through SetComment.
        if (m_commentTitles[static_cast<std::size_t>(i)].CompareNoCase(title) == 0)
            return false;
    }
    return SetComment(m_commentCount, title, text);
}

// Pooling groups ------------------------------------------------------------------

bool CStation::AddPoolingGroup(CStationGroupLink* group)
{
    // A group already in the list is not added twice.
    if (std::find(m_poolingGroups.begin(), m_poolingGroups.end(), group) != m_poolingGroups.end())
        return false;
    m_poolingGroups.push_back(group);
    return true;
}

bool CStation::RemovePoolingGroup(CStationGroupLink* group)
{
    const auto found = std::find(m_poolingGroups.begin(), m_poolingGroups.end(), group);
    if (found == m_poolingGroups.end())
        return false;
    m_poolingGroups.erase(found);
    // The group drops the station from its members; its call back here finds
    // the group gone from this list and stops.
    group->RemoveStation(this);
    return true;
}

void CStation::RemoveFromPoolingGroups()
{
    // Each group, told to drop this station, calls RemovePoolingGroup back;
    // walk a copy so that those removals do not disturb the walk.
    const std::vector<CStationGroupLink*> groups = m_poolingGroups;
    for (CStationGroupLink* group : groups)
        RemovePoolingGroup(group);
    // Leaves the list empty whatever the groups did during the walk.
    m_poolingGroups.clear();
}

bool CStation::IsInList(const CStationGroupLink* group) const
{
    const bool holdsGroup = std::find(m_poolingGroups.begin(), m_poolingGroups.end(), group) != m_poolingGroups.end();
    // True when the station belongs to a group other than the given one. Belonging to that group
    // alone gives false, belonging to it and one more gives true, and any membership at all gives
    // true when the given group is not held.
    return holdsGroup ? m_poolingGroups.size() > 1 : !m_poolingGroups.empty();
}

// Checks ----------------------------------------------------------------------------

bool CStation::Validate(CExtString& message)
{
    // When the name is missing or still the default, the message names the file path and the
    // descriptors are not checked.
    if (m_name.empty() || m_name == kDefaultName)
    {
        message = FormatStringTableText(StringId::kStationNameMissing, {m_filePath});
        return false;
    }
    if (CheckDescriptors())
    {
        message.clear();
        return true;
    }
    // The errors are joined with CR LF in list order. Errors already held from loading stay in the
    // list, after the heading that CheckDescriptors put at the front.
    message.clear();
    for (std::size_t i = 0; i < m_loadErrors.size(); ++i)
    {
        if (i > 0)
            message += kMessageLineBreak;
        message += m_loadErrors[i];
    }
    return false;
}

bool CStation::CheckDescriptors()
{
    // Only the load errors change, which the checksum does not cover.
    namespace id = DescriptorId;
    const CCatchmentDescriptors* d = m_descriptors.get();
    auto isSet = [d](int descriptorId) { return d && d->HasDescriptor(descriptorId); };
    auto fail = [this](int stringId) { m_loadErrors.push_back(LoadStringTableText(stringId)); };

    // Each failed test appends one text, and a missing descriptor fails its test just as an
    // out-of-range value does.
    if (!(isSet(id::kArea) && d->GetArea() > 0.0))
        fail(StringId::kAreaInvalid);
    if (!(isSet(id::kBfihost19) && d->GetBFIHOST19() > 0.0 && d->GetBFIHOST19() <= 1.0))
        fail(StringId::kBfihost19Invalid);
    if (!(isSet(id::kFarl) && d->GetFARL() >= 0.0 && d->GetFARL() <= 1.0))
        fail(StringId::kFarlInvalid);
    // SAAR must be above 0 and at most 10000. BFIHOST19 must lie in the range above 0 up to 1,
    // while FARL, URBEXT for 2000 and FPEXT must lie in 0 to 1.
    if (!(isSet(id::kSaar6190) && d->GetSAAR() > 0 && d->GetSAAR() <= kSaarMaximum))
        fail(StringId::kSaarInvalid);
    if (!(isSet(id::kUrbext2000) && d->GetURBEXT(kUrbextCheckYear) >= 0.0 && d->GetURBEXT(kUrbextCheckYear) <= 1.0))
        fail(StringId::kUrbext2000Invalid);
    if (!(isSet(id::kFpext) && d->GetFPEXT() >= 0.0 && d->GetFPEXT() <= 1.0))
        fail(StringId::kFpextInvalid);
    // A centroid with either coordinate at 0 counts as missing, as does a station without
    // descriptors.
    const CGridReference centroid = d ? d->GetCentroidGridRef() : CGridReference();
    if (centroid.GetEasting() == 0 || centroid.GetNorthing() == 0)
        fail(StringId::kCentroidMissing);

    if (m_loadErrors.empty())
        return true;
    // The heading goes in front only when at least one test failed.
    m_loadErrors.insert(m_loadErrors.begin(), LoadStringTableText(StringId::kInvalidStationFile));
    return false;
}

// Orderings and label -------------------------------------------------------------

int CompareStationNumbers(const CStation* a, const CStation* b)
{
    // Both numbers are cast to signed 32-bit values, and the result is -1, 0 or 1.
    const auto x = static_cast<std::int32_t>(a->GetNumber());
    const auto y = static_cast<std::int32_t>(b->GetNumber());
    return x < y ? -1 : (x > y ? 1 : 0);
}

int CompareStationsForTree(const CStation* a, const CStation* b, std::uint32_t sortKey)
{
    int result = 0;
    if ((sortKey & kSortByNameMask) != 0)
    {
        result = a->GetName().CompareNoCase(b->GetName());
    }
    else
    {
        // The numbers as they are, unsigned: a difference taken as a signed
        // number orders numbers 2^31 apart both ways round (generated
        // numbers lie anywhere in the 32-bit range).
        const std::uint32_t x = a->GetNumber();
        const std::uint32_t y = b->GetNumber();
        // (x > y) - (x < y) gives -1, 0 or 1 with no subtraction that could overflow.
        result = (x > y) - (x < y);
    }
    if ((sortKey & kSortAscendingMask) != 0)
        return result;
    // Descending: the negated result.
    return -result;
}

CStation* GetOwnerStation(const CBaseRecord& record)
{
    // The result is null when the record has no owner or its owner is not a station.
    return dynamic_cast<CStation*>(record.GetOwner());
}

namespace
{
CExtString FormatStationLabelWith(const CStation& station, std::string_view markers)
{
    // A generated number is left out, giving "*Name @ Loc". Otherwise the markers follow the
    // number, as in "12345*+ (Name @ Loc)".
    if (station.IsNumberGenerated())
        return fmt::format("{}{} @ {}", markers, station.GetName(), station.GetLocation());
    return fmt::format("{}{} ({} @ {})", station.GetNumber(), markers, station.GetName(), station.GetLocation());
}
}  // namespace

CExtString FormatStationLabel(const CStation* station)
{
    if (!station)
        return CExtString();
    std::string markers;
    // The edited marker comes before the supplementary one, so a station with both shows "*+".
    if (station->IsEditedInProject())
        markers += kEditedMarker;
    if (station->IsSupplementary())
        markers += kSupplementaryMarker;
    return FormatStationLabelWith(*station, markers);
}

CExtString FormatStationLabelUnmarked(const CStation* station)
{
    return station ? FormatStationLabelWith(*station, {}) : CExtString();
}

// Series text files ---------------------------------------------------------------

int CStation::WriteStationNumberSection(std::ostream& out) const
{
    // Returns -1 when the stream is not open for writing or fails during the write, and 0
    // otherwise.
    if (!SeriesReading::IsOpenForWriting(out))
        return -1;
    SeriesReading::WriteStationNumberLines(out, m_number);
    return out.good() ? 0 : -1;
}
