/*
 * Fills the site picker grid of a pooling group from one of two sources. Build either lists the
 * project's stations with their distance to the site, or copies the pool records that pass the
 * urban test and, in the suitable mode, the suitability test, computing their distances by the
 * 2008 or 2025 method. It then sorts the entries and stores in m_written the indices of those that
 * become grid rows. The row accessors take 1-based grid rows and map them through m_written to
 * m_stations or m_records, depending on the mode. The rows therefore reflect the group as it was
 * when Build last ran. FormatRow turns one row into its column texts, colour and link button.
 */
#include "project/SitePickerList.h"

#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/URBEXTValues.h"
#include "stations/Suitability.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace
{

// Widths in characters, wide enough for the longest labels and headers in
// the grid's font.
constexpr std::array<CStationListColumn, CSitePickerList::kColumnCount> kColumns = {{
    {"Station", 44.0},
    {"Distance", 9.0},
    {"AREA", 9.5},
    {"SAAR6190", 9.0},
    {"SAAR9120", 9.0},
    {"FARL", 6.5},
    {"FARL2015", 9.0},
    {"FPEXT", 6.5},
    {"URBEXT2000", 11.0},
    {"URBEXT2015", 11.0},
    {"Pooling suitable", 14.5},
    {"QMED suitable", 13.0},
    {" ", 12.0},
}};

// Columns 1 to 12 take the row's text colour.
constexpr int kColouredColumns = 12;

// A distance that is not a number sorts last, so that the order stays
// strict.
float SortKey(float distance)
{
    // For example, the distances 3.2, NaN and 1.5 sort as 1.5, 3.2, NaN.
    return std::isnan(distance) ? std::numeric_limits<float>::infinity() : distance;
}

// The site's descriptors that the distances need, read once.
struct SiteValues
{
    // False when the group has no site of interest or the site has no descriptors; every pool
    // distance then becomes NaN.
    bool valid = false;
    double lnArea = 0.0;
    double lnSaar = 0.0;
    double farl = 0.0;
    double fpext = 0.0;
    double saar9120 = 0.0;
    double farl2015 = 0.0;
    double bfihost19Scaled = 0.0;
};

SiteValues ReadSite(const CPoolingGroup& group)
{
    SiteValues site;
    const CStation* station = group.GetSiteOfInterest();
    const CCatchmentDescriptors* d = station ? station->GetDescriptors() : nullptr;
    if (!d)
        return site;
    site.valid = true;
    site.lnArea = std::log(d->GetArea());
    // lnSaar goes only to the 2008 distance; the 2025 distance is passed SAAR9120 as read, with
    // the logged area.
    site.lnSaar = std::log(static_cast<double>(d->GetSAAR()));
    site.farl = d->GetFARL();
    site.fpext = d->GetFPEXT();
    site.saar9120 = d->GetSAAR9120();
    site.farl2015 = d->GetFARL2015();
    site.bfihost19Scaled = d->GetBFIHOST19Scaled();
    return site;
}

}  // namespace

const char* CSitePickerList::GetColumnHeader(int column)
{
    // Columns are 1-based: 1 is "Station" and 13 is the last one, headed by a blank. Column 0, or
    // one past the end, gives "".
    return column >= 1 && column <= kColumnCount ? kColumns[column - 1].header : "";
}

double CSitePickerList::GetColumnWidth(int column)
{
    return column >= 1 && column <= kColumnCount ? kColumns[column - 1].width : 0.0;
}

bool CSitePickerList::IsColumnHidden(int column, bool methodYear2025)
{
    // Under the 2025 method, SAAR6190 (4), FARL (6) and URBEXT2000 (9) are hidden; otherwise their
    // newer counterparts 5, 7 and 10 are hidden.
    if (methodYear2025)
        return column == 4 || column == 6 || column == 9;
    return column == 5 || column == 7 || column == 10;
}

bool CSitePickerList::PassesUrbanTest(const CStationScale& record, const CPoolingGroup& group, bool methodYear2025)
{
    const float limit = group.GetUrbextLimit();
    const float urbext = methodYear2025 ? record.urbext2015 : record.urbext2000;
    // A positive group limit is a strict ceiling on the URBEXT of the method's year, so a limit of
    // 0.03 rejects a record of exactly 0.03. Without a limit, the record's own urban test for the
    // group's URBEXT year decides.
    if (limit > 0.0f)
        return limit > urbext;
    return !record.IsUrban(group.GetURBEXTYear());
}

void CSitePickerList::Build(int mode, bool byDistance, const std::vector<CStationScale>* pool,
                            const CPoolingGroup& group, const CDocTarnelQOV& document)
{
    m_mode = mode;
    // Every list is cleared first, so a Build that returns early leaves an empty picker.
    m_records.clear();
    m_stations.clear();
    m_stationDistances.clear();
    m_written.clear();
    const bool year2025 = document.IsMethodYear2025();

    if (mode == kModeProject)
    {
        std::vector<std::pair<float, CStation*>> keyed;
        for (CStation* station : document.GetSortedStations(false))
            keyed.emplace_back(static_cast<float>(group.GetDistanceToSite(station)), station);
        // The GetSortedStations order is kept unless byDistance is set, and stable_sort keeps it
        // among equal distances.
        if (byDistance)
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return SortKey(a.first) < SortKey(b.first); });
        for (const auto& [distance, station] : keyed)
        {
            // Every station is kept, so indices stay parallel with m_stationDistances; only those
            // the group can take become rows.
            if (group.CanAddStation(station))
                m_written.push_back(static_cast<int>(m_stations.size()));
            m_stations.push_back(station);
            m_stationDistances.push_back(distance);
        }
        return;
    }

    if (!pool)
        return;
    const SiteValues site = ReadSite(group);
    const bool small = group.GetSmallCatchment() != 0;
    for (const CStationScale& record : *pool)
    {
        if (!PassesUrbanTest(record, group, year2025))
            continue;
        if (mode == kModeSuitable && !record.suitableForPooling)
            continue;
        m_records.push_back(record);
        // Distances are written to the stored copy, so the pool is only read.
        CStationScale& copy = m_records.back();
        if (!site.valid)
            copy.distance = std::numeric_limits<float>::quiet_NaN();
        else if (year2025)
            copy.CalcDistance2025(site.lnArea, site.saar9120, site.farl2015, site.fpext, site.bfihost19Scaled);
        else
            copy.CalcDistance2008(site.lnArea, site.lnSaar, site.farl, site.fpext, small);
    }
    if (byDistance)
        std::sort(m_records.begin(), m_records.end(), [](const CStationScale& a, const CStationScale& b) {
            return SortKey(a.distance) < SortKey(b.distance);
        });
    else
        std::sort(m_records.begin(), m_records.end(), [](const CStationScale& a, const CStationScale& b) {
            return CompareStationScaleNumbers(a, b) < 0;
        });
    // Row indices are taken after sorting so that they point at final positions. Records already
    // in the group are left out.
    for (int i = 0; i < static_cast<int>(m_records.size()); ++i)
        if (!group.IsMemberNumber(m_records[i].number))
            m_written.push_back(i);
}

int CSitePickerList::GetEntryCount() const
{
    // Counts every kept entry, including those that are not rows.
    return static_cast<int>(m_mode == kModeProject ? m_stations.size() : m_records.size());
}

const CStationScale* CSitePickerList::GetRecordAt(int row) const
{
    // row runs from 1 to GetWrittenCount; 0, a row past the end, or the project mode gives null.
    if (m_mode == kModeProject || row < 1 || row > GetWrittenCount())
        return nullptr;
    return &m_records[m_written[row - 1]];
}

CStation* CSitePickerList::GetStationAt(int row) const
{
    if (m_mode != kModeProject || row < 1 || row > GetWrittenCount())
        return nullptr;
    return m_stations[m_written[row - 1]];
}

std::uint32_t CSitePickerList::GetNumberAt(int row) const
{
    // Each lookup answers only in its own mode, so at most one succeeds; a row outside the list
    // gives 0.
    if (const CStationScale* record = GetRecordAt(row))
        return record->number;
    if (const CStation* station = GetStationAt(row))
        return station->GetNumber();
    return 0;
}

CStationListRow CSitePickerList::FormatRow(int row, const CPoolingGroup& group, const CDocTarnelQOV& document,
                                           int missingColour) const
{
    const bool year2025 = document.IsMethodYear2025();
    CStationListRow out;
    // Every column starts empty. The blank-headed last column is never filled, and outside the
    // 2025 method the SAAR9120, FARL2015 and URBEXT2015 texts stay empty.
    out.texts.assign(kColumnCount, std::string());
    auto& t = out.texts;
    if (const CStationScale* record = GetRecordAt(row))
    {
        out.number = record->number;
        t[0] = record->label;
        t[1] = FormatFixed3(record->distance);
        t[2] = FormatFixed3(record->area);
        t[3] = fmt::format("{:.0f}", record->saar);
        t[5] = FormatFixed3(record->farl);
        t[7] = FormatFixed3(record->fpext);
        t[8] = FormatURBEXT(record->urbext2000);
        if (year2025)
        {
            t[4] = fmt::format("{:.0f}", record->saar9120);
            t[6] = FormatFixed3(record->farl2015);
            t[9] = FormatURBEXT(record->urbext2015);
        }
        t[10] = YesNoText(record->suitableForPooling);
        t[11] = YesNoText(record->suitableForQmed);
        // A rejected station takes missingColour and nothing else. Otherwise the supplementary
        // colour is set after the edited one, so a station that is both shows the supplementary
        // colour.
        if (group.IsRejectedStation(record->number))
            out.textColour = missingColour;
        else
        {
            if (record->editedInProject)
                out.textColour = document.GetEditedStationColour();
            if (record->supplementary)
                out.textColour = document.GetSupplementaryStationColour();
        }
    }
    else if (const CStation* station = GetStationAt(row))
    {
        out.number = station->GetNumber();
        t[0] = document.FormatStationLabel(station);
        // The distance is found through the same m_written index that chose the station.
        t[1] = FormatFixed3(m_stationDistances[m_written[row - 1]]);
        // Without descriptors, only the label, distance and suitability texts are filled.
        if (const CCatchmentDescriptors* d = station->GetDescriptors())
        {
            t[2] = FormatFixed3(d->GetArea());
            t[3] = fmt::format("{}", d->GetSAAR());
            t[5] = FormatFixed3(d->GetFARL());
            t[7] = FormatFixed3(d->GetFPEXT());
            t[8] = FormatURBEXT(d->GetURBEXT(2000));
            if (year2025)
            {
                t[4] = fmt::format("{}", d->GetSAAR9120());
                t[6] = FormatFixed3(d->GetFARL2015());
                t[9] = FormatURBEXT(d->GetURBEXT(2015));
            }
        }
        const CSuitability* suitability = station->GetSuitability();
        // A station without a suitability record is passed false for both columns.
        t[10] = YesNoText(suitability && suitability->IsSuitableForPooling());
        t[11] = YesNoText(suitability && suitability->IsSuitableForQmed());
        if (station->IsModified())
            out.textColour = document.GetEditedStationColour();
        if (station->IsSupplementary())
            out.textColour = document.GetSupplementaryStationColour();
    }
    else
        return out;
    // The coloured span is set only for a non-negative colour.
    if (out.textColour >= 0)
        out.colourColumns = kColouredColumns;
    out.linkButton = true;
    return out;
}
