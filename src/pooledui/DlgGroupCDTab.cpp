/*
 * Fills a grid page listing each pooling-group member and rejected station with its similarity
 * distance and catchment descriptors, plus a link button for stations of the project's dataset.
 * FillGrid stores the method year and both distance lists in fields, then hands each station to
 * the static FillRow through FillStationRows, so those fields must be set before the rows are
 * filled. Adding or removing a station drops the link column, so the next fill builds it again for
 * the new row count.
 */
#include "pooledui/DlgGroupCDTab.h"

#include <array>

#include <fmt/printf.h>

#include "controls/GridLinkColumn.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/URBEXTValues.h"
#include "stations/Station.h"

namespace
{
constexpr std::array<const char*, 13> kCDHeaders = {
    "Station",    "Distance (SDM)", "AREA",       "SAAR6190",  "SAAR9120",       "FPEXT", "FARL",
    "FARL2015",   "URBEXT2000",     "URBEXT2015", "BFIHOST19", "BFIHOST19scaled", "NRFA Station"};
// Paired with kCDHeaders by index; both hold 13 entries, one per grid column.
constexpr std::array<double, 13> kCDWidths = {40, 14, 9, 9, 9, 7, 7, 9, 11, 11, 10, 15, 13};
constexpr const char* kLinkCaption = "NRFA Station";
constexpr const char* kLinkButtonText = "NRFA station";
// Columns of the 2008 descriptors; each one's 2025 twin is the next column.
constexpr std::array<int, 4> kPairedColumns = {4, 7, 9, 11};
constexpr int kUrbextYear2000 = 2000;
constexpr int kUrbextYear2015 = 2015;

std::string Real(double value)
{
    // Three decimals, so 12.3456 becomes "12.346".
    return fmt::sprintf("%0.3f", value);
}
}  // namespace

CDlgGroupCDTab::CDlgGroupCDTab(CGroupMembersTabCtrl* tabs, CPoolingGroup* group, CDocTarnelQOV* document)
    : CGroupMemberTab(kTemplate, "Catchment Descriptors", tabs, group, document)
{
    SetColumns(kCDHeaders, kCDWidths);
}

CDlgGroupCDTab::~CDlgGroupCDTab() = default;

void CDlgGroupCDTab::RemoveStation(int)
{
    // With the link column gone, FillGrid creates it again and sets it up over the sheet's current
    // row count.
    m_linkColumn.reset();
    FillGrid();
}

void CDlgGroupCDTab::AddStation()
{
    m_linkColumn.reset();
    FillGrid();
}

void CDlgGroupCDTab::SetGroup(CPoolingGroup* group)
{
    m_group = group;
    FillGrid();
}

void CDlgGroupCDTab::SetupGrid()
{
    ClearCentredGrid();
}

void CDlgGroupCDTab::FillGrid()
{
    if (m_group == nullptr)
        return;
    CGridSheetModel& sheet = GetSheet();
    sheet.SetRedraw(false);
    // Read on every fill, so a change of the project's method year shows at the next fill; without
    // a document the 2008 columns are used.
    m_method2025 = m_document != nullptr && m_document->IsMethodYear2025();
    // For 2025, columns 4, 7, 9 and 11 are hidden and 5, 8, 10 and 12 are shown; for 2008 it is
    // the reverse. FillRow writes only the shown column of each pair.
    for (const int column : kPairedColumns)
    {
        sheet.SetColumnHidden(column, m_method2025);
        sheet.SetColumnHidden(column + 1, !m_method2025);
    }
    // Kept in fields because the static FillRow reads them back through the page; entry i of each
    // list belongs to the i-th member or rejected station.
    m_memberDistances = m_group->GetMemberDistances();
    m_rejectedDistances = m_group->GetRejectedStationDistances();
    if (!m_linkColumn)
    {
        m_linkColumn = std::make_unique<CGridLinkColumn>(kLinkCaption);
        m_linkColumn->Setup(sheet.GetRowCount(), 1, kLinkColumn, sheet);
    }
    FillStationRows(8, &CDlgGroupCDTab::FillRow);
    HighlightRow(SelectedRow());
    sheet.SetRedraw(true);
}

void CDlgGroupCDTab::FillRow(CGroupMemberTab& base, CStation& station, int index, int row, bool rejected)
{
    auto& page = static_cast<CDlgGroupCDTab&>(base);
    CGridSheetModel& sheet = page.GetSheet();
    const CDocTarnelQOV* document = page.m_document;
    sheet.SetText(1, row, document != nullptr ? std::string(document->FormatStationLabel(&station)) : std::string());
    const std::vector<double>& distances = rejected ? page.m_rejectedDistances : page.m_memberDistances;
    // A station past the end of its distance list gets no distance text instead of an out-of-range
    // read.
    if (index < static_cast<int>(distances.size()))
        sheet.SetText(2, row, Real(distances[static_cast<std::size_t>(index)]));

    // Without descriptors the row keeps only its label and distance.
    if (const CCatchmentDescriptors* d = std::as_const(station).GetDescriptors())
    {
        sheet.SetText(3, row, Real(d->GetArea()));
        sheet.SetText(6, row, Real(d->GetFPEXT()));
        if (page.m_method2025)
        {
            sheet.SetText(5, row, fmt::sprintf("%i", d->GetSAAR9120()));
            sheet.SetText(8, row, Real(d->GetFARL2015()));
            sheet.SetText(10, row, FormatURBEXT(d->GetURBEXT(kUrbextYear2015)));
            sheet.SetText(12, row, Real(d->GetBFIHOST19Scaled()));
        }
        else
        {
            sheet.SetText(4, row, fmt::sprintf("%i", d->GetSAAR()));
            sheet.SetText(7, row, Real(d->GetFARL()));
            sheet.SetText(9, row, FormatURBEXT(d->GetURBEXT(kUrbextYear2000)));
            sheet.SetText(11, row, Real(d->GetBFIHOST19()));
        }
    }
    // Only stations the document counts as dataset stations get the button whose clicks
    // OnButtonColumns passes on.
    if (document != nullptr && document->IsDatasetStation(station.GetNumber()))
        sheet.SetCellType(CGridRange::Cell(kLinkColumn, row), CGridCellType::ButtonWithCaption(kLinkButtonText));
}

void CDlgGroupCDTab::OnButtonColumns(int column, int row)
{
    // A click before the first fill, when no link column exists yet, is ignored.
    if (m_linkColumn)
        m_linkColumn->OnClickMember(column, row, m_group);
}
