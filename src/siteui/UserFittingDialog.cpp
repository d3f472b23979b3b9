/*
 * Edits a working copy of the user-defined distribution list in a locked grid and commits it to
 * the record only on OK. Each Entry pairs a parameter set with an id drawn from m_nextId, and each
 * grid row stores that id as its row data. EntryOfRow maps a row back to its entry by id, not by
 * position. Handlers change m_working first, then rewrite the affected rows through WriteRow or
 * WriteAllRows and update the buttons and the Exclude caption. accept compares the working list
 * with the record's and sets it only when the two differ.
 */
#include "siteui/UserFittingDialog.h"

#include "controls/SpreadGrid.h"
#include "controls/UiHooks.h"
#include "pooling/DlgUserFitting.h"
#include "series/FittingCodes.h"
#include "siteui/DlgEditFitting.h"
#include "siteui/SiteDialogHelpers.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>

namespace
{
constexpr int kColumns = 5;
// Row backgrounds, chosen in WriteRow by each entry's excluded flag.
constexpr std::uint32_t kIncludedColour = 0xFFFFFF;
constexpr std::uint32_t kExcludedColour = 0x00FF00;
}  // namespace

CUserFittingDialog::CUserFittingDialog(CDlgUserFitting& record, QWidget* parent) : QDialog(parent), m_record(record)
{
    setObjectName(QStringLiteral("241"));
    setWindowTitle(QStringLiteral("User defined distributions"));

    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("1065"));
    CGridSheetModel& sheet = m_grid->GetSheet();
    sheet.SetColumnCount(kColumns);
    // No data rows until OnInitDialog fills them from the record.
    sheet.SetRowCount(0);
    const char* headers[kColumns] = {"Name", "Distribution", "Location", "Scale", "Shape"};
    const double widths[kColumns] = {10.37, 8.75, 7.25, 5.37, 5.37};
    for (int column = 1; column <= kColumns; ++column)
    {
        sheet.SetText(column, 0, headers[column - 1]);
        // The widths are a minimum: the long distribution names must show whole.
        sheet.SetColumnWidth(column, column == 2 ? 24.0 : std::max(widths[column - 1], 9.0));
    }
    // Six rows show before the grid scrolls; the minimum width that follows adds up the column
    // headers, the row labels, both frame edges and the vertical scroll bar.
    sheet.SetVisibleRows(6);
    // Every column shows whole.
    m_grid->setMinimumWidth(m_grid->horizontalHeader()->length() + m_grid->verticalHeader()->sizeHint().width() +
                            2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width());

    auto makeButton = [this](const char* text, const char* id) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        button->setObjectName(QString::fromUtf8(id));
        return button;
    };
    m_new = makeButton("New ...", "1252");
    m_edit = makeButton("Edit ...", "7");
    m_remove = makeButton("Remove", "6");
    m_exclude = makeButton("Exclude", "8");
    QDialogButtonBox* okCancel = MakeOkCancelButtons(*this);
    // The vertical OK/Cancel box heads the side column, above the editing buttons.
    okCancel->setOrientation(Qt::Vertical);
    auto* side = new QVBoxLayout;
    side->addWidget(okCancel);
    side->addSpacing(12);
    for (QPushButton* button : {m_new, m_edit, m_remove, m_exclude})
        side->addWidget(button);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(side);

    connect(m_new, &QPushButton::clicked, this, &CUserFittingDialog::OnNew);
    connect(m_edit, &QPushButton::clicked, this, &CUserFittingDialog::OnEdit);
    connect(m_remove, &QPushButton::clicked, this, &CUserFittingDialog::OnRemove);
    connect(m_exclude, &QPushButton::clicked, this, &CUserFittingDialog::OnExclude);
    connect(m_grid, &CSpreadGrid::DblClick, this, &CUserFittingDialog::OnGridDblClick);
    connect(m_grid, &CSpreadGrid::LeaveCell, this, &CUserFittingDialog::OnGridLeaveCell);
    // Called last, because it needs every button in place to set the Exclude caption and enable
    // the buttons.
    OnInitDialog();
}

void CUserFittingDialog::OnInitDialog()
{
    // Cleared first so a second call does not duplicate entries; ids keep counting up from
    // m_nextId, so they stay distinct across calls.
    m_working.clear();
    for (const tag_user_parameters& parameters : m_record.GetList())
        m_working.push_back(Entry{m_nextId++, parameters});
    WriteAllRows();
    // The caption follows the first entry, the one row 1 shows; an empty list shows Exclude.
    m_exclude->setText(!m_working.empty() && m_working.front().parameters.excluded ? QStringLiteral("Include")
                                                                                     : QStringLiteral("Exclude"));
    UpdateButtons();
}

std::vector<tag_user_parameters> CUserFittingDialog::GetWorkingList() const
{
    std::vector<tag_user_parameters> list;
    for (const Entry& entry : m_working)
        list.push_back(entry.parameters);
    return list;
}

bool CUserFittingDialog::SameList(const std::vector<tag_user_parameters>& a,
                                  const std::vector<tag_user_parameters>& b)
{
    // The four-iterator form also compares the lengths, so lists of different sizes never count as
    // the same.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const tag_user_parameters& x, const tag_user_parameters& y) {
                          // Fields are compared with ==, so the floating parameters must match
                          // exactly; any member of tag_user_parameters not named here is ignored.
                          return x.name == y.name && x.code == y.code && x.location == y.location &&
                                 x.scale == y.scale && x.shape == y.shape && x.excluded == y.excluded;
                      });
}

CUserFittingDialog::Entry* CUserFittingDialog::EntryOfRow(int row)
{
    const CGridSheetModel& sheet = m_grid->GetSheet();
    if (row < 1 || row > sheet.GetRowCount())
        return nullptr;
    // The id comes from the row data, so a row still finds its entry after entries above it are
    // erased.
    const long id = sheet.GetRowData(row);
    const auto found = std::find_if(m_working.begin(), m_working.end(), [id](const Entry& e) { return e.id == id; });
    // Null when no entry carries the id.
    return found == m_working.end() ? nullptr : &*found;
}

void CUserFittingDialog::WriteAllRows()
{
    CGridSheetModel& sheet = m_grid->GetSheet();
    // Rows are rebuilt in m_working's order, so row n shows entry n - 1.
    sheet.SetRowCount(static_cast<int>(m_working.size()));
    for (int row = 1; row <= sheet.GetRowCount(); ++row)
    {
        // The row data must be set before WriteRow, which finds the entry through it.
        sheet.SetRowData(row, m_working[static_cast<std::size_t>(row - 1)].id);
        WriteRow(row);
    }
}

void CUserFittingDialog::WriteRow(int row)
{
    // A row without a matching entry is left as it is.
    const Entry* entry = EntryOfRow(row);
    if (entry == nullptr)
        return;
    const tag_user_parameters& p = entry->parameters;
    CGridSheetModel& sheet = m_grid->GetSheet();
    sheet.SetText(1, row, p.name);
    sheet.SetText(2, row, GetDistributionLongName(p.code));
    sheet.SetText(3, row, fmt::format("{:.3f}", p.location));
    sheet.SetText(4, row, fmt::format("{:.3f}", p.scale));
    // The shape column stays blank for codes without a shape; numbers show with three decimals, so
    // 1.5 reads 1.500.
    sheet.SetText(5, row, CDlgEditFitting::HasShape(p.code) ? fmt::format("{:.3f}", p.shape) : std::string());
    const CGridRange cells{1, row, kColumns, row};
    sheet.SetAlignment(CGridRange{1, row, 2, row}, EGridAlign::Left);
    sheet.SetAlignment(CGridRange{3, row, kColumns, row}, EGridAlign::Right);
    // Cells are locked, so nothing is edited in the grid itself; every change goes through the
    // edit dialog or the buttons.
    sheet.SetLocked(cells, true);
    sheet.SetBackColour(cells, p.excluded ? kExcludedColour : kIncludedColour);
}

void CUserFittingDialog::UpdateButtons()
{
    // Edit, Remove and Exclude need at least one row; New is never disabled here.
    const bool any = m_grid->GetSheet().GetRowCount() > 0;
    m_edit->setEnabled(any);
    m_remove->setEnabled(any);
    m_exclude->setEnabled(any);
}

void CUserFittingDialog::UpdateExcludeCaption(int row)
{
    // A row without an entry, such as 0 in an empty list, leaves the caption as it is.
    if (const Entry* entry = EntryOfRow(row))
        m_exclude->setText(entry->parameters.excluded ? QStringLiteral("Include") : QStringLiteral("Exclude"));
}

void CUserFittingDialog::OnNew()
{
    CDlgEditFitting edit(this);
    if (CUiHooks::RunDialog(edit) != QDialog::Accepted)
        return;
    // The new entry takes the next id and goes at the end, so only the appended row has to be
    // written instead of every row.
    m_working.push_back(Entry{m_nextId++, edit.GetParameters()});
    CGridSheetModel& sheet = m_grid->GetSheet();
    const int row = sheet.GetRowCount() + 1;
    sheet.SetRowCount(row);
    sheet.SetRowData(row, m_working.back().id);
    WriteRow(row);
    UpdateButtons();
}

void CUserFittingDialog::OnEdit()
{
    // The active row may be 0 or beyond the list; EditRow then does nothing.
    EditRow(m_grid->GetActiveRow());
}

void CUserFittingDialog::OnGridDblClick(int column, int row)
{
    (void)column;
    EditRow(row);
}

void CUserFittingDialog::EditRow(int row)
{
    Entry* entry = EntryOfRow(row);
    if (entry == nullptr)
        return;
    // The id is kept so that, after the dialog, the code can check the row still holds the same
    // entry.
    const long id = entry->id;
    CDlgEditFitting edit(this);
    edit.SetParameters(entry->parameters);
    if (CUiHooks::RunDialog(edit) != QDialog::Accepted)
        return;
    // Looked up again: the list is not touched while the dialog runs, but
    // the identity is what the row keeps.
    entry = EntryOfRow(row);
    if (entry == nullptr || entry->id != id)
        return;
    const tag_user_parameters edited = edit.GetParameters();
    // The two records are wrapped in one-element lists so SameList can compare them; an unchanged
    // result writes nothing.
    if (!SameList({entry->parameters}, {edited}))
    {
        entry->parameters = edited;
        WriteRow(row);
        UpdateExcludeCaption(row);
    }
}

void CUserFittingDialog::OnRemove()
{
    const int row = m_grid->GetActiveRow();
    const Entry* entry = EntryOfRow(row);
    if (entry == nullptr)
        return;
    const long id = entry->id;
    // Erased by id, not by row, so the entry removed is the one the row showed.
    m_working.erase(std::remove_if(m_working.begin(), m_working.end(), [id](const Entry& e) { return e.id == id; }),
                    m_working.end());
    // Every row is rewritten, because each row below the removed one moves up by one.
    WriteAllRows();
    UpdateButtons();
    // The caption follows the row now at the same place, or the new last row when the last one
    // went: removing row 3 of 3 reads row 2.
    UpdateExcludeCaption(std::min(row, m_grid->GetSheet().GetRowCount()));
}

void CUserFittingDialog::OnExclude()
{
    const int row = m_grid->GetActiveRow();
    Entry* entry = EntryOfRow(row);
    if (entry == nullptr)
        return;
    // Toggles between the two flag values; WriteRow then repaints the row's background.
    entry->parameters.excluded =
        entry->parameters.excluded ? tag_user_parameters::kIncluded : tag_user_parameters::kExcluded;
    WriteRow(row);
    UpdateExcludeCaption(row);
}

void CUserFittingDialog::OnGridLeaveCell(int column, int row, int newColumn, int newRow)
{
    (void)column;
    (void)row;
    (void)newColumn;
    // Only the row moved to matters: the caption shows Include or Exclude for its entry.
    UpdateExcludeCaption(newRow);
}

void CUserFittingDialog::accept()
{
    const std::vector<tag_user_parameters> list = GetWorkingList();
    // The record is set only when the list differs, since storing it counts as a change to the
    // record.
    if (!SameList(list, m_record.GetList()))
        m_record.SetList(list);
    QDialog::accept();
}
