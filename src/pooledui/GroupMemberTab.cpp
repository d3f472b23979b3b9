/*
 * Holds the shared behaviour of the member pages: a read-only grid that fills the page, with
 * column headers in row 0 from column 1 on. Clicks and cell moves hand the chosen row to the tab
 * control, which keeps the selected row. SelectRow ignores its argument and refills the grid
 * through FillGrid. FillStationRows sizes the grid first, then runs SetupGrid and the row filler,
 * then greys the trailing rows' first columns.
 */
#include "pooledui/GroupMemberTab.h"

#include <QVBoxLayout>

#include "controls/SpreadGrid.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "controls/gridmodel/GridColour.h"
#include "pooledui/GroupMembersTabCtrl.h"
#include "pooling/PoolingGroup.h"
#include "project/FrameState.h"

namespace
{
constexpr const char* kRejectedStationsCaption = "Rejected Stations";
}  // namespace

CGroupMemberTab::CGroupMemberTab(unsigned templateId, const char* caption, CGroupMembersTabCtrl* tabs,
                                 CPoolingGroup* group, CDocTarnelQOV* document)
    : CTabDialog(templateId), m_tabs(tabs), m_group(group), m_document(document)
{
    setObjectName(QString::number(templateId));
    setWindowTitle(QString::fromUtf8(caption));
    m_grid = new CSpreadGrid(this);
    m_grid->SetReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    connect(m_grid, &CSpreadGrid::Click, this, &CGroupMemberTab::OnGridClick);
    // Queued: the pages refill once the grid has finished moving its cell.
    connect(m_grid, &CSpreadGrid::LeaveCell, this, &CGroupMemberTab::OnGridLeaveCell, Qt::QueuedConnection);
}

CGroupMemberTab::~CGroupMemberTab() = default;

CGridSheetModel& CGroupMemberTab::GetSheet() const
{
    return m_grid->GetSheet();
}

void CGroupMemberTab::SetColumns(std::span<const char* const> headers, std::span<const double> widths)
{
    CGridSheetModel& sheet = GetSheet();
    sheet.SetColumnCount(static_cast<int>(headers.size()));
    for (std::size_t i = 0; i < headers.size(); ++i)
    {
        const int column = static_cast<int>(i) + 1;
        sheet.SetText(column, 0, headers[i]);
        // A widths span shorter than the headers leaves the later columns at their current width.
        if (i < widths.size())
            sheet.SetColumnWidth(column, widths[i]);
    }
    sheet.SetRowLabelsShown(false);
}

void CGroupMemberTab::OnInitDialog()
{
    CTabDialog::OnInitDialog();
    FillGrid();
}

int CGroupMemberTab::SelectedRow() const
{
    // Without a tab control, row 1 counts as selected.
    return m_tabs != nullptr ? m_tabs->GetSelectedRow() : 1;
}

void CGroupMemberTab::SelectRow(int)
{
    FillGrid();
}

void CGroupMemberTab::HighlightRow(int row)
{
    CGridSheetModel& sheet = GetSheet();
    // Rows outside 1 to the row count, such as the header row 0, are ignored.
    if (row < 1 || row > sheet.GetRowCount())
        return;
    sheet.SetBackColour(CGridRange{1, row, sheet.GetColumnCount(), row}, kGroupSelectionColour);
}

void CGroupMemberTab::OnButtonColumns(int, int)
{
}

void CGroupMemberTab::OnGridClick(int column, int row)
{
    // The button columns see the click before the row is selected.
    OnButtonColumns(column, row);
    if (m_tabs != nullptr)
        m_tabs->SetSelectedRow(row);
}

void CGroupMemberTab::OnGridLeaveCell(int, int row, int, int newRow)
{
    // A move within the same row, or to the row already selected, sets nothing.
    if (m_tabs != nullptr && newRow != row && newRow != m_tabs->GetSelectedRow())
        m_tabs->SetSelectedRow(newRow);
}

void CGroupMemberTab::ClearCentredGrid()
{
    CGridSheetModel& sheet = GetSheet();
    sheet.ClearAll(CGridRange::All());
    sheet.SetBackColour(CGridRange::All(), GridColour(kGridColourWhite));
    sheet.SetTextColour(CGridRange::All(), GridColour(kGridColourBlack));
    // With fewer than two columns, no column range is centred.
    if (sheet.GetColumnCount() >= 2)
        sheet.SetAlignment(CGridRange::Columns(2, sheet.GetColumnCount()), EGridAlign::Centre);
}

void CGroupMemberTab::FillStationRows(int greyColumns, StationRowFiller fillRow)
{
    CGridSheetModel& sheet = GetSheet();
    const int members = m_group->GetStationCount();
    const int rejected = m_group->GetRejectedStationCount();
    // For example, 4 members and 2 rejected give 9 rows: members in rows 1 to 4, the caption in
    // row 6 and the rejected stations in rows 7 and 8.
    sheet.SetRowCount(members + rejected + 3);
    SetupGrid();
    for (int i = 0; i < members; ++i)
    {
        // A null station leaves its row empty, and the later stations keep their rows.
        if (CStation* station = m_group->GetMemberAt(i))
            fillRow(*this, *station, i, i + 1, false);
    }
    int lastRow = members + 1;
    if (rejected > 0)
    {
        sheet.SetText(1, members + 2, kRejectedStationsCaption);
        for (int j = 0; j < rejected; ++j)
        {
            if (CStation* station = m_group->GetRejectedStationAt(j))
                fillRow(*this, *station, j, members + 3 + j, true);
        }
        // Without rejected stations only row members + 1 is greyed; with 4 members and 2 rejected,
        // rows 5 to 8 are greyed.
        lastRow = members + 2 + rejected;
    }
    // Without a frame state, the default missing colour greys the rows.
    int missing = CFrameState::kDefaultColourMissing;
    if (const CFrameState* frame = GetFrameState())
        missing = frame->GetColourMissing();
    sheet.SetTextColour(CGridRange{1, members + 1, greyColumns, lastRow}, GridColour(missing));
}
