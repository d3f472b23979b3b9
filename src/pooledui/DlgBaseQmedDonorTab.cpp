/*
 * Builds the donor grids of the QMED donor page. The base class sets up a read-only grid with its
 * headers and widths. Refill clears and rebuilds it: row 1 holds the site of interest and rows 2
 * onward hold the candidates from the tab control's donor group, with each tab's SetupColumns and
 * FillRow supplying the columns and the cells. Clicks on candidate rows reach each tab's
 * HandleClick, and tick changes go through ReadSelection, which rewrites the sheet's donor list
 * and tells the tab control. m_sheet starts null, so until SetSheet is called no tick is shown or
 * read.
 */
#include "pooledui/DlgBaseQmedDonorTab.h"

#include <array>
#include <vector>

#include <QApplication>
#include <QVBoxLayout>

#include "controls/GridCheckColumn.h"
#include "controls/GridLinkColumn.h"
#include "controls/SpreadButtons.h"
#include "controls/SpreadGrid.h"
#include "pooledui/DlgGroupSuitabilityComments.h"
#include "controls/gridmodel/GridColour.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooledui/DlgGroupSuitabilityTab.h"
#include "pooledui/PSQmedRural.h"
#include "pooledui/QmedDonorsTabCtrl.h"
#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/QmedEstimationFigures.h"
#include "stations/Station.h"

namespace
{

// Entry i heads grid column i + 1 (SetColumns); the blank first entry heads the donor tick column.
constexpr std::array<const char*, kDonorQmedColumns> kDonorQmedHeaders = {
    " ", " Station", "Distance", "Use QMED Obs Deurbanised", "QMED Obs", "QMED Deurbanised", "QMED CDs Urban",
    "QMED CDs Rural", "QMED Ratio"};
// Wide enough for every header on one line.
constexpr std::array<double, kDonorQmedColumns> kDonorQmedWidths = {2.5, 36, 9, 24, 10, 16, 15, 15, 11};

// The two blank entries at the end head columns 11 and 12 (kCommentColumn, kTrendsColumn), whose
// cells FillRow makes into buttons.
constexpr std::array<const char*, kDonorSuitabilityColumns> kDonorSuitabilityHeaders = {
    " ", " Station", "Suitable for QMED", "Suitable for Pooling", "Years", "Non-flood years",
    "Percentage Non-flood years", "Mann Kendall (MKZ)", "MKZ Significance (%)", "Comments", " ", " "};
constexpr std::array<double, kDonorSuitabilityColumns> kDonorSuitabilityWidths = {
    2.5, 34, 17, 19, 6, 15, 25, 18, 20, 30, 3, 12};

// The blank entry at the end heads column 15 (kLinkColumn), the station link column.
constexpr std::array<const char*, kDonorDescriptorColumns> kDonorDescriptorHeaders = {
    " ", " Station", "Distance", "Centroid X", "Centroid Y", "Area", "SAAR6190", "SAAR9120",
    "FARL", "FARL2015", " URBEXT2000", "URBEXT2015", "BFIHOST19", "BFIHOST19scaled", " "};
constexpr std::array<double, kDonorDescriptorColumns> kDonorDescriptorWidths = {
    2.5, 34, 9, 10, 10, 9, 9, 9, 8, 9, 11, 11, 10, 16, 13};

// The station's number and name, after the donor tick column.
constexpr int kDonorStationColumn = 2;
// Caption of the trends button in column 12 of the suitability grid.
constexpr const char* kDonorTrendsCaption = "NRFA trends";
// Caption of the station button in the link column of the descriptor grid.
constexpr const char* kDonorStationCaption = "NRFA station";

// The wait cursor for the life of the object.
class CDonorTabWaitCursor
{
public:
    // The destructor restores the cursor even when Refill exits by an exception; Qt stacks
    // override cursors, so each object pops only its own.
    CDonorTabWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CDonorTabWaitCursor() { QApplication::restoreOverrideCursor(); }
    CDonorTabWaitCursor(const CDonorTabWaitCursor&) = delete;
    CDonorTabWaitCursor& operator=(const CDonorTabWaitCursor&) = delete;
};

}  // namespace

CDlgBaseQmedDonorTab::CDlgBaseQmedDonorTab(unsigned templateId, const char* caption, unsigned gridId,
                                           CQmedDonorsTabCtrl* tabs, CPoolingGroup* group,
                                           CDocTarnelQOV* document)
    : CTabDialog(templateId), m_tabs(tabs), m_group(group), m_document(document)
{
    setObjectName(QString::number(templateId));
    setWindowTitle(QString::fromUtf8(caption));
    // The grid is a child of this dialog, so Qt deletes it together with the dialog.
    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QString::number(gridId));
    m_grid->SetReadOnly(true);
    m_grid->GetSheet().SetRowLabelsShown(false);
    // The sheet opens tall enough for every row where the screen has room
    // (Refill); on a smaller screen the rows scroll above this height.
    m_grid->setMinimumHeight(m_grid->fontMetrics().lineSpacing() * 6);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // The grid reports clicks as (column, row); OnGridClick filters them before the tab handles
    // them.
    connect(m_grid, &CSpreadGrid::Click, this, &CDlgBaseQmedDonorTab::OnGridClick);
}

CDlgBaseQmedDonorTab::~CDlgBaseQmedDonorTab() = default;

void CDlgBaseQmedDonorTab::OnInitDialog()
{
    CTabDialog::OnInitDialog();
}

// Column numbers start at 1 and row 0 holds the headers, so headers[0] and widths[0] go to column
// 1; both arrays need at least count entries.
void CDlgBaseQmedDonorTab::SetColumns(const char* const* headers, const double* widths, int count)
{
    CGridSheetModel& sheet = m_grid->GetSheet();
    sheet.SetColumnCount(count);
    for (int column = 1; column <= count; ++column)
    {
        sheet.SetText(column, 0, headers[column - 1]);
        sheet.SetColumnWidth(column, widths[column - 1]);
    }
}

// The new sheet's donor list decides which rows are ticked, so the whole grid is rebuilt at once.
void CDlgBaseQmedDonorTab::SetSheet(CPSQmedRural* sheet)
{
    m_sheet = sheet;
    Refill();
}

CStation* CDlgBaseQmedDonorTab::GetSite() const
{
    // With no group there is no site, and Refill leaves row 1 empty.
    return m_group != nullptr ? m_group->GetSiteOfInterest() : nullptr;
}

bool CDlgBaseQmedDonorTab::IsSite(const CStation* station) const
{
    const CStation* site = GetSite();
    // Stations are matched by number, not by address, so a separate object for the site's station
    // still counts as the site.
    return station != nullptr && site != nullptr && station->GetNumber() == site->GetNumber();
}

int CDlgBaseQmedDonorTab::CandidateCount() const
{
    // Zero when the tab control or its donor group is missing; Refill then builds only the site
    // row.
    const CDonorGroup* donors = m_tabs != nullptr ? m_tabs->GetDonorGroup() : nullptr;
    return donors != nullptr ? donors->GetCandidateCount() : 0;
}

CStation* CDlgBaseQmedDonorTab::Candidate(int row) const
{
    const CDonorGroup* donors = m_tabs != nullptr ? m_tabs->GetDonorGroup() : nullptr;
    // Takes a grid row, not an index: row 2 gives candidate 0 and row 5 gives candidate 3.
    return donors != nullptr ? donors->GetCandidateAt(row - 2) : nullptr;
}

bool CDlgBaseQmedDonorTab::IsDonorTicked(const CStation* station) const
{
    // With no sheet, no station counts as ticked.
    return m_sheet != nullptr && m_sheet->GetDonorList().ContainsStation(station);
}

void CDlgBaseQmedDonorTab::ColourDonorRow(CSpreadGrid& grid, int row) const
{
    CGridSheetModel& sheet = grid.GetSheet();
    // Colours every column of the given row, from column 1 to the last.
    sheet.SetBackColour(CGridRange{1, row, sheet.GetColumnCount(), row}, kDonorTickedRowColour);
}

void CDlgBaseQmedDonorTab::ColourSiteRow(CSpreadGrid& grid) const
{
    CGridSheetModel& sheet = grid.GetSheet();
    sheet.SetBackColour(CGridRange{1, 1, sheet.GetColumnCount(), 1}, kDonorSiteRowColour);
}

void CDlgBaseQmedDonorTab::ClearGrid()
{
    CGridSheetModel& sheet = m_grid->GetSheet();
    // Resets every cell to white with black text, which removes the site and donor colours of the
    // previous fill.
    sheet.ClearAll(CGridRange::All());
    sheet.SetBackColour(CGridRange::All(), GridColour(kGridColourWhite));
    sheet.SetTextColour(CGridRange::All(), GridColour(kGridColourBlack));
}

void CDlgBaseQmedDonorTab::Refill()
{
    const CDonorTabWaitCursor wait;
    // Set again on each refill, so the grid stays read-only after every rebuild.
    m_grid->SetReadOnly(true);
    CGridSheetModel& sheet = m_grid->GetSheet();
    const int count = CandidateCount();
    // Redraw stays off for the whole rebuild and is turned back on once the rows are filled.
    sheet.SetRedraw(false);
    // One row for the site plus one per candidate: 4 candidates give 5 rows. Making all of them
    // visible lets the sheet open tall enough for every row.
    sheet.SetRowCount(count + 1);
    sheet.SetVisibleRows(count + 1);
    // Clearing comes before SetupColumns, so the cell types the new column helpers set are not
    // wiped out.
    ClearGrid();
    SetupColumns(count);
    if (CStation* site = GetSite())
        FillRow(site, 1);
    for (int i = 0; i < count; ++i)
    {
        CStation* candidate = Candidate(i + 2);
        // A candidate that comes back null leaves its row blank.
        if (candidate == nullptr)
            continue;
        FillRow(candidate, i + 2);
        // Ticked rows are coloured after FillRow, so FillRow's writes do not hide the donor
        // colour.
        if (IsDonorTicked(candidate))
            ColourDonorRow(*m_grid, i + 2);
    }
    sheet.SetRedraw(true);
    // The station names show whole.
    m_grid->FitColumnToTexts(kDonorStationColumn);
    m_filled = true;
}

void CDlgBaseQmedDonorTab::WriteRow(const CDonorGridRow& cells, int row)
{
    CGridSheetModel& sheet = m_grid->GetSheet();
    for (std::size_t i = 0; i < cells.cells.size(); ++i)
        sheet.SetText(static_cast<int>(i) + 1, row, cells.cells[i]);
}

// Only candidate rows pass: with 3 candidates, rows 2 to 4. The header row 0 and the site row 1
// are ignored.
void CDlgBaseQmedDonorTab::OnGridClick(int column, int row)
{
    if (row < 2 || row > CandidateCount() + 1)
        return;
    HandleClick(column, row);
}

void CDlgBaseQmedDonorTab::ReadSelection()
{
    // Without a sheet, a tab control or a tick column there is nothing to read or to write to.
    if (m_sheet == nullptr || m_tabs == nullptr || !m_donorColumn)
        return;
    // Clearing first makes an unticked candidate drop out of the list, not stay in it.
    m_sheet->ClearDonors();
    const std::set<std::uint32_t>& deurbanised = m_tabs->GetDeurbanisedSet();
    const int count = CandidateCount();
    for (int i = 0; i < count; ++i)
    {
        CStation* candidate = Candidate(i + 2);
        if (candidate != nullptr && m_donorColumn->IsChecked(*m_grid, i + 2))
            m_sheet->AddDonor(candidate, deurbanised.count(candidate->GetNumber()) != 0);
    }
    // The tab control is told after the list is complete, so whatever it refreshes sees the whole
    // new selection.
    m_tabs->OnDonorsChanged();
}

// --- QMED Data

CDlgDonorQmedTab::CDlgDonorQmedTab(CQmedDonorsTabCtrl* tabs, CPoolingGroup* group, CDocTarnelQOV* document)
    : CDlgBaseQmedDonorTab(kTemplate, "QMED Data", 1682, tabs, group, document)
{
    SetColumns(kDonorQmedHeaders.data(), kDonorQmedWidths.data(), kDonorQmedColumns);
}

CDlgDonorQmedTab::~CDlgDonorQmedTab() = default;

void CDlgDonorQmedTab::SetupColumns(int candidateCount)
{
    // Both helpers are replaced on each refill, one for the deurbanised column 4 and one for the
    // tick column 1, to fit the current candidate count.
    m_deurbanisedColumn = std::make_unique<CGridCheckColumn>();
    m_deurbanisedColumn->Setup(candidateCount + 1, 2, kDeurbanisedColumn, GetGrid());
    m_donorColumn = std::make_unique<CGridCheckColumn>();
    m_donorColumn->Setup(candidateCount + 1, 2, 1, GetGrid());
}

void CDlgDonorQmedTab::FillRow(CStation* station, int row)
{
    // Only the site's station in row 1 is treated as the site; a candidate with the same number in
    // a later row is filled as a candidate.
    const bool site = IsSite(station) && row == 1;
    const bool deurbanised = m_tabs != nullptr && m_tabs->GetDeurbanisedSet().count(station->GetNumber()) != 0;
    // The row builder is made for each row from the document, the group and the site's QMED
    // figures.
    const CDonorGridRows rows(m_document, m_group, CQmedSiteFigures(GetSite(), m_document));
    const CDonorGridRow cells = rows.QmedRow(*station, site, IsDonorTicked(station), deurbanised);
    CGridSheetModel& sheet = GetGrid().GetSheet();
    // Columns 5 and 6 (QMED Obs, QMED Deurbanised) are made bold or not from the row's flags.
    sheet.SetBold(CGridRange::Cell(5, row), cells.boldObserved);
    sheet.SetBold(CGridRange::Cell(6, row), cells.boldDeurbanised);
    WriteRow(cells, row);
    // The site colour goes on after the cells are written.
    if (site)
        ColourSiteRow(GetGrid());
}

void CDlgDonorQmedTab::HandleClick(int column, int row)
{
    // The deurbanised column is tried first; when it takes the click, the station number is added
    // to or removed from the tab control's set to match the new tick.
    if (m_deurbanisedColumn && m_deurbanisedColumn->OnClick(column, row, GetGrid()))
    {
        CStation* candidate = Candidate(row);
        if (candidate != nullptr && m_tabs != nullptr)
        {
            if (m_deurbanisedColumn->IsChecked(GetGrid(), row))
                m_tabs->GetDeurbanisedSet().insert(candidate->GetNumber());
            else
                m_tabs->GetDeurbanisedSet().erase(candidate->GetNumber());
        }
        // The donor list is rebuilt so each donor's deurbanised flag follows the change; the
        // return stops the tick column from also handling this click.
        ReadSelection();
        return;
    }
    if (m_donorColumn && m_donorColumn->OnClick(column, row, GetGrid()))
        ReadSelection();
}

// --- Suitability

CDlgDonorSuitabilityTab::CDlgDonorSuitabilityTab(CQmedDonorsTabCtrl* tabs, CPoolingGroup* group,
                                                 CDocTarnelQOV* document)
    : CDlgBaseQmedDonorTab(kTemplate, "Suitability", 1683, tabs, group, document)
{
    SetColumns(kDonorSuitabilityHeaders.data(), kDonorSuitabilityWidths.data(), kDonorSuitabilityColumns);
}

CDlgDonorSuitabilityTab::~CDlgDonorSuitabilityTab() = default;

void CDlgDonorSuitabilityTab::SetupColumns(int candidateCount)
{
    // The comment and trends helpers are replaced on each refill too, like the tick column.
    m_donorColumn = std::make_unique<CGridCheckColumn>();
    m_donorColumn->Setup(candidateCount + 1, 2, 1, GetGrid());
    m_commentButtons = std::make_unique<CSpreadDonorButtons>();
    m_commentButtons->SetColumn(kCommentColumn);
    // The action lives inside m_commentButtons, a member of this tab, so it is destroyed with the
    // tab it points to.
    m_commentButtons->SetAction([this](CStation& station) {
        // With no group there is no comment to edit, and the click does nothing.
        if (m_group)
            EditGroupDonorComment(*m_group, station);
    });
    m_trendsButtons = std::make_unique<CSpreadTrendsButtons>();
    m_trendsButtons->SetColumn(kTrendsColumn);
}

void CDlgDonorSuitabilityTab::FillRow(CStation* station, int row)
{
    const bool site = IsSite(station) && row == 1;
    const CDonorGridRows rows(m_document, m_group, CQmedSiteFigures(GetSite(), m_document));
    const CDonorGridRow cells = rows.SuitabilityRow(*station, site, IsDonorTicked(station));
    WriteRow(cells, row);
    CGridSheetModel& sheet = GetGrid().GetSheet();
    // The site row keeps plain cells: it gets no comment or trends buttons.
    if (site)
    {
        ColourSiteRow(GetGrid());
        return;
    }
    // Column 9 (MKZ Significance) becomes centred static text and column 10 (Comments) is
    // left-aligned.
    sheet.SetCellType(CGridRange::Cell(9, row), CGridCellType::StaticText());
    sheet.SetAlignment(CGridRange::Cell(9, row), EGridAlign::Centre);
    sheet.SetAlignment(CGridRange::Cell(10, row), EGridAlign::Left);
    sheet.SetCellType(CGridRange::Cell(kCommentColumn, row),
                      CGridCellType::ButtonWithPicture(CDlgGroupSuitabilityTab::kCommentPicture));
    // A trends button appears only for stations the row marks as dataset stations; the other cells
    // in column 12 stay as set up.
    if (cells.datasetStation)
        sheet.SetCellType(CGridRange::Cell(kTrendsColumn, row), CGridCellType::ButtonWithCaption(kDonorTrendsCaption));
}

void CDlgDonorSuitabilityTab::HandleClick(int column, int row)
{
    CDonorGroup* donors = m_tabs != nullptr ? m_tabs->GetDonorGroup() : nullptr;
    // An edited comment triggers a Refill so it shows in the grid. The ticks survive because
    // Refill reads them back from the sheet's donor list.
    if (m_commentButtons && m_commentButtons->OnClick(column, row, donors))
        Refill();
    if (m_donorColumn && m_donorColumn->OnClick(column, row, GetGrid()))
        ReadSelection();
    // Every click is also offered to the trends buttons, together with the donor group or null.
    if (m_trendsButtons)
        m_trendsButtons->OnDonorClick(column, row, donors);
}

// --- Catchment Descriptors

CDlgDonorCDTab::CDlgDonorCDTab(CQmedDonorsTabCtrl* tabs, CPoolingGroup* group, CDocTarnelQOV* document)
    : CDlgBaseQmedDonorTab(kTemplate, "Catchment Descriptors", 1684, tabs, group, document)
{
    SetColumns(kDonorDescriptorHeaders.data(), kDonorDescriptorWidths.data(), kDonorDescriptorColumns);
}

CDlgDonorCDTab::~CDlgDonorCDTab() = default;

void CDlgDonorCDTab::SetupColumns(int candidateCount)
{
    m_donorColumn = std::make_unique<CGridCheckColumn>();
    m_donorColumn->Setup(candidateCount + 1, 2, 1, GetGrid());
    // The link column is column 15.
    m_linkColumn = std::make_unique<CGridLinkColumn>("NRFA Station");
    m_linkColumn->Setup(candidateCount + 1, 2, kLinkColumn, GetGrid());
    // Buttons only for the stations the peak-flow dataset lists (FillRow).
    GetGrid().GetSheet().SetCellType(CGridRange{kLinkColumn, 1, kLinkColumn, candidateCount + 1},
                                     CGridCellType::Edit());
    const CDonorGridRows rows(m_document, m_group, CQmedSiteFigures(GetSite(), m_document));
    // The row builder decides which descriptor columns are hidden; entry column - 1 stands for
    // grid column column.
    const std::array<bool, kDonorDescriptorColumns> hidden = rows.HiddenDescriptorColumns();
    for (int column = 1; column <= kDonorDescriptorColumns; ++column)
        GetGrid().GetSheet().SetColumnHidden(column, hidden[static_cast<std::size_t>(column - 1)]);
}

void CDlgDonorCDTab::FillRow(CStation* station, int row)
{
    const bool site = IsSite(station) && row == 1;
    const CDonorGridRows rows(m_document, m_group, CQmedSiteFigures(GetSite(), m_document));
    const CDonorGridRow cells = rows.DescriptorRow(*station, site, IsDonorTicked(station));
    WriteRow(cells, row);
    // Only dataset stations get the station button; the other cells keep the edit type set in
    // SetupColumns.
    if (cells.datasetStation)
        GetGrid().GetSheet().SetCellType(CGridRange::Cell(kLinkColumn, row),
                                         CGridCellType::ButtonWithCaption(kDonorStationCaption));
    if (site)
        ColourSiteRow(GetGrid());
}

void CDlgDonorCDTab::HandleClick(int column, int row)
{
    if (m_donorColumn && m_donorColumn->OnClick(column, row, GetGrid()))
        ReadSelection();
    // The link helper gets the donor group, or null when there is no tab control.
    if (m_linkColumn)
        m_linkColumn->OnClickDonor(column, row, m_tabs != nullptr ? m_tabs->GetDonorGroup() : nullptr);
}
