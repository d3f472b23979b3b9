/*
 * Builds the station manager's grid rows. Refresh copies the pool records that pass the source
 * filters, caches the site of interest's number and sorts them, and GetRecord and FormatRow then
 * read rows back by 1-based index. That cached site drives the filters, the Source text and the
 * bold cells. The static helpers read only the document: column layout, project station records
 * and folder texts.
 */
#include "project/StationManagerList.h"

#include "project/DocTarnelQOV.h"
#include "project/PeakFlowsDataset.h"
#include "stations/Station.h"
#include "stations/URBEXTValues.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace
{

// Widths in characters, wide enough for the longest labels and headers in
// the grid's font (the station label carries the name and location).
constexpr std::array<CStationListColumn, CStationManagerList::kColumnCount> kColumns = {{
    {"Station", 44.0},
    {"Source", 16.0},
    {"AREA", 9.5},
    {"SAAR6190", 9.0},
    {"SAAR9120", 9.0},
    {"FARL", 6.5},
    {"FARL2015", 9.0},
    {"FPEXT", 6.5},
    {"URBEXT2000", 11.0},
    {"URBEXT2015", 11.0},
    {"BFIHOST19", 10.0},
    {"BFIHOST19scaled", 15.0},
    {"Pooling suitable", 14.5},
    {"QMED suitable", 13.0},
    {" ", 12.0},
}};

// The descriptor columns of the 2008 method and their 2025 partners.
constexpr std::array<int, 4> k2008Columns = {4, 6, 9, 11};
constexpr std::array<int, 4> k2025Columns = {5, 7, 10, 12};

bool Contains(const std::array<int, 4>& columns, int column)
{
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

}  // namespace

const char* CStationManagerList::GetColumnHeader(int column)
{
    // Columns are 1-based while kColumns is 0-based, so column 3 reads kColumns[2] ("AREA").
    return column >= 1 && column <= kColumnCount ? kColumns[column - 1].header : "";
}

double CStationManagerList::GetColumnWidth(int column)
{
    return column >= 1 && column <= kColumnCount ? kColumns[column - 1].width : 0.0;
}

// In 2025 the 2008 descriptor columns are hidden, and otherwise the 2025 ones are; for example
// column 5 (SAAR9120) is hidden when methodYear2025 is false.
bool CStationManagerList::IsColumnHidden(int column, bool methodYear2025)
{
    return Contains(methodYear2025 ? k2008Columns : k2025Columns, column);
}

void CStationManagerList::Refresh(const std::vector<CStationScale>& pool, const CDocTarnelQOV* document)
{
    // Caching the site's number here lets IsSiteOfInterest work later without the document; a null
    // document or a missing site leaves no record as the site.
    const CStation* site = document ? document->GetSiteOfInterest() : nullptr;
    m_hasSite = site != nullptr;
    m_siteNumber = site ? site->GetNumber() : 0;
    m_rows.clear();
    for (const CStationScale& record : pool)
    {
        // A supplementary site of interest passes when either of its two filters is on: with
        // Supplementary off and Site of Interest on it passes by the second branch, and the third
        // branch never takes it.
        bool passes;
        if (record.supplementary && showSupplementary)
            passes = true;
        else if (IsSiteOfInterest(record) && showSiteOfInterest)
            passes = true;
        else
            passes = !record.supplementary && !IsSiteOfInterest(record) && showDataset;
        if (passes)
            m_rows.push_back(record);
    }
    m_built = true;
    // Sorting after every rebuild keeps the rows in the chosen order rather than the pool order
    // the loop copied.
    Sort();
}

void CStationManagerList::Sort()
{
    // std::sort is not stable, so records that compare equal may come out in any order.
    if (m_sortOrder == kOrderByName)
        std::sort(m_rows.begin(), m_rows.end(), [](const CStationScale& a, const CStationScale& b) {
            return CompareStationScaleNames(a, b) < 0;
        });
    else if (m_sortOrder == kOrderByNumber)
        std::sort(m_rows.begin(), m_rows.end(), [](const CStationScale& a, const CStationScale& b) {
            return CompareStationScaleNumbers(a, b) < 0;
        });
}

void CStationManagerList::Clear()
{
    m_rows.clear();
    // Filters and sort order survive; only the rows and the built mark are dropped.
    m_built = false;
}

const CStationScale* CStationManagerList::GetRecord(int row) const
{
    // The pointer refers into m_rows, so it must not be kept across Refresh, Sort or Clear.
    return row >= 1 && row <= GetRowCount() ? &m_rows[row - 1] : nullptr;
}

bool CStationManagerList::IsSiteOfInterest(const CStationScale& record) const
{
    // m_hasSite keeps any record from matching when the last Refresh found no site.
    return m_hasSite && record.number == m_siteNumber;
}

const char* CStationManagerList::GetSourceText(const CStationScale& record) const
{
    // The site is tested first, so a supplementary site of interest reads "Site of Interest".
    if (IsSiteOfInterest(record))
        return "Site of Interest";
    if (record.supplementary)
        return "Supplementary";
    return "Peak Flow Dataset";
}

CStationListRow CStationManagerList::FormatRow(const CStationScale& record, const CDocTarnelQOV& document) const
{
    const bool year2025 = document.IsMethodYear2025();
    CStationListRow row;
    row.number = record.number;
    // Every column starts empty, the link column included; under the 2008 method the 2025 columns
    // stay empty.
    row.texts.assign(kColumnCount, std::string());
    auto& t = row.texts;
    t[0] = record.label;
    t[1] = GetSourceText(record);
    t[2] = FormatFixed3(record.area);
    t[3] = fmt::format("{:.0f}", record.saar);
    t[5] = FormatFixed3(record.farl);
    t[7] = FormatFixed3(record.fpext);
    t[8] = FormatURBEXT(record.urbext2000);
    t[10] = FormatFixed3(record.bfihost19);
    if (year2025)
    {
        t[4] = fmt::format("{:.0f}", record.saar9120);
        t[6] = FormatFixed3(record.farl2015);
        t[9] = FormatURBEXT(record.urbext2015);
        t[11] = FormatFixed3(record.bfihost19Scaled);
    }
    t[12] = YesNoText(record.suitableForPooling);
    t[13] = YesNoText(record.suitableForQmed);

    // kColumnCount - 1 covers every column but the link button's.
    if (IsSiteOfInterest(record))
        row.boldColumns = kColumnCount - 1;
    if (record.editedInProject)
        row.textColour = document.GetEditedStationColour();
    // This is assigned after the edited colour, so a record that is both edited and supplementary
    // shows the supplementary colour.
    if (record.supplementary)
        row.textColour = document.GetSupplementaryStationColour();
    if (row.textColour >= 0)
        row.colourColumns = kColumnCount - 1;
    row.linkButton = document.IsDatasetStation(record.number);
    return row;
}

std::vector<CStationScale> CStationManagerList::GetProjectStationRecords(const CDocTarnelQOV& document)
{
    std::vector<CStationScale> records;
    for (int i = 0; i < document.GetStationCount(); ++i)
    {
        const CStation* station = document.GetStationAt(i);
        if (!station)
            continue;
        // The record is constructed with 1 for a supplementary station and 0 otherwise.
        CStationScale record(station->IsSupplementary() != 0 ? 1 : 0);
        // A station not complete enough for pooling is listed all the same,
        // with what the record could take from it.
        record.FillFromStation(*station);
        // Only dataset stations are marked as edited.
        if (!record.supplementary && station->IsModified() != 0)
            record.editedInProject = 1;
        records.push_back(std::move(record));
    }
    return records;
}

CExtString CStationManagerList::DescribeMissingDatasetFolder(const CDocTarnelQOV& document)
{
    const CExtString folder = document.GetDatasetFolder();
    std::error_code error;
    // The error_code overload does not throw, so an unreadable path counts as no directory and
    // gets the message; an empty folder name yields the empty text.
    if (folder.empty() || std::filesystem::is_directory(std::filesystem::path(std::string(folder)), error))
        return {};
    return CExtString(fmt::format("The Peak Flow Dataset folder '{}' was not found: it may have been moved, renamed "
                                  "or removed.\n\nRegister the dataset again under Options > Peak Flow Datasets. "
                                  "Until then the Station Manager lists the project's own stations.",
                                  folder));
}

CExtString CStationManagerList::GetDatasetText(const CDocTarnelQOV& document)
{
    return document.GetPeakFlowsDataset().GetVersionText();
}

CExtString CStationManagerList::GetSupplementaryFolderText(const CDocTarnelQOV& document)
{
    CExtString folder = document.GetSupplementaryFolder();
    return folder.empty() ? CExtString("n/a") : folder;
}
