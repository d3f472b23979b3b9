/*
 * Edits the list of return periods in a one-column grid whose row 0 is the header. FillGrid writes
 * the values into the rows, padded with zeros up to the capacity, and ReadGrid reads back only the
 * positive whole numbers. Each cell change reads the grid, sorts the values and refills it, so the
 * grid stays ascending with the zeros at the end. Both Set Default and OK first commit any cell
 * editor still open through CommitOpenEditor. OK passes every row to the record under the command
 * guard and then ends the dialog.
 */
#include "siteui/ReturnPeriodsDialog.h"

#include "controls/CommandGuard.h"
#include "controls/DialogEnd.h"
#include "controls/SpreadGrid.h"
#include "controls/UiHooks.h"
#include "controls/ValidatingEdit.h"
#include "project/DlgReturnPeriods.h"
#include "project/FrameState.h"
#include "siteui/SiteDialogHelpers.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace
{
// A positive whole number, or 0 for anything else (spaces around allowed).
int ParsePeriod(const std::string& text)
{
    // "  25 " gives 25. "3,5" stops at the comma, so ptr != end and the result is 0. "-4" and
    // values too large for int also give 0.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return 0;
    const auto last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || value <= 0)
        return 0;
    return value;
}
}  // namespace

CReturnPeriodsDialog::CReturnPeriodsDialog(CDlgReturnPeriods& record, QWidget* parent)
    : QDialog(parent), m_record(record)
{
    setObjectName(QStringLiteral("239"));
    setWindowTitle(QStringLiteral("Return periods"));

    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("1250"));
    CGridSheetModel& sheet = m_grid->GetSheet();
    sheet.SetColumnCount(1);
    sheet.SetText(1, 0, "Values");
    sheet.SetColumnWidth(1, 12.0);
    sheet.SetVisibleRows(10);

    m_setDefault = new QPushButton(QStringLiteral("Set Default"), this);
    m_setDefault->setObjectName(QStringLiteral("1616"));
    m_reset = new QPushButton(QStringLiteral("Reset Periods"), this);
    m_reset->setObjectName(QStringLiteral("1251"));
    QDialogButtonBox* okCancel = MakeOkCancelButtons(*this);
    okCancel->setOrientation(Qt::Vertical);

    auto* side = new QVBoxLayout;
    side->addWidget(okCancel);
    side->addSpacing(12);
    side->addWidget(m_setDefault);
    side->addWidget(m_reset);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(side);

    connect(m_grid, &CSpreadGrid::Change, this, &CReturnPeriodsDialog::OnGridChange);
    connect(m_setDefault, &QPushButton::clicked, this, &CReturnPeriodsDialog::OnSetDefault);
    connect(m_reset, &QPushButton::clicked, this, &CReturnPeriodsDialog::OnResetPeriods);
    OnInitDialog();
}

void CReturnPeriodsDialog::OnInitDialog()
{
    FillGrid(m_record.GetReturnPeriods(), m_record.GetCapacity());
}

void CReturnPeriodsDialog::FillGrid(const std::vector<int>& values, int rows)
{
    CGridSheetModel& sheet = m_grid->GetSheet();
    // The row count never falls below the number of values, so no value is cut off.
    sheet.SetRowCount(std::max(rows, static_cast<int>(values.size())));
    // A whole number of years; 0, or an emptied cell, takes the period out.
    // Any other text ("3,5", a thousands separator in "2,000") is refused
    // with a box, and the cell keeps its period.
    sheet.SetCellType(CGridRange::All(),
                      CGridCellType::Integer(0, std::numeric_limits<int>::max())
                          .WithAllowedInputText("Enter a return period in whole years, 1 or more (for example 100). "
                                                "An empty cell or 0 removes the period."));
    // Row r shows value r-1: values {10, 100} with 5 rows show 10, 100, 0, 0, 0.
    for (int row = 1; row <= sheet.GetRowCount(); ++row)
    {
        const std::size_t index = static_cast<std::size_t>(row - 1);
        sheet.SetText(1, row, fmt::format("{}", index < values.size() ? values[index] : 0));
    }
    UpdateResetButton();
}

std::vector<int> CReturnPeriodsDialog::ReadGrid() const
{
    const CGridSheetModel& sheet = m_grid->GetSheet();
    std::vector<int> values;
    // Zero and unreadable rows are skipped: rows "100", "0", "50" read as {100, 50}.
    for (int row = 1; row <= sheet.GetRowCount(); ++row)
        if (const int value = ParsePeriod(sheet.GetText(1, row)); value > 0)
            values.push_back(value);
    return values;
}

void CReturnPeriodsDialog::OnGridChange(int column, int row)
{
    (void)column;
    (void)row;
    std::vector<int> values = ReadGrid();
    // The row count is kept, so {100, 50} in three rows becomes 50, 100, 0.
    std::sort(values.begin(), values.end());
    FillGrid(values, m_grid->GetSheet().GetRowCount());
}

void CReturnPeriodsDialog::UpdateResetButton()
{
    // The vectors are compared element by element, so the button is disabled only when the grid
    // holds exactly the default list in the same order.
    m_reset->setEnabled(ReadGrid() != CDlgReturnPeriods::GetReturnPeriodList());
}

void CReturnPeriodsDialog::OnResetPeriods()
{
    // The record itself is reset at once, before OK, and the grid is rebuilt from it.
    m_record.ResetPeriods();
    FillGrid(m_record.GetReturnPeriods(), m_record.GetCapacity());
}

void CReturnPeriodsDialog::OnSetDefault()
{
    // If the open editor's text is refused, nothing is stored and the editor stays open.
    if (!CommitOpenEditor())
        return;
    // When no frame state is available, nothing is stored, but the button is still refreshed.
    if (CFrameState* state = GetFrameState())
        state->SetReturnPeriods(ReadGrid());
    UpdateResetButton();
}

bool CReturnPeriodsDialog::CommitOpenEditor()
{
    // An editor still open holds the user's last typing: it counts as
    // entered, or is refused with the grid's box and stays open.
    for (QLineEdit* editor : m_grid->viewport()->findChildren<QLineEdit*>())
    {
        // Only a visible editor holds pending typing; hidden editors are passed over.
        if (!editor->isVisible())
            continue;
        const QModelIndex index = m_grid->currentIndex();
        if (index.isValid())
        {
            // Model indices start at 0, while sheet columns start at 1 and row 0 is the header,
            // hence the +1 on both.
            const int column = index.column() + 1;
            const int row = index.row() + 1;
            const std::string typed = ToUtf8(editor->text());
            if (!m_grid->GetSheet().AcceptsInput(column, row, typed))
            {
                CUiHooks::Beep();
                CUiHooks::MessageBox(this,
                                     QStringLiteral("\"%1\" is not accepted here. %2")
                                         .arg(editor->text(), QString::fromStdString(m_grid->GetSheet()
                                                                                         .GetCellType(column, row)
                                                                                         .DescribeAllowedInput())),
                                     QStringLiteral("Invalid value"), QMessageBox::Warning, QMessageBox::Ok);
                // The message box may already have closed the editor, so focus is given back only
                // while it is still shown.
                if (editor->isVisible())
                    editor->setFocus();
                return false;
            }
            // The text is committed before the editor closes, so the sheet holds the value when
            // closeEditor runs.
            m_grid->CommitUserText(column, row, typed);
        }
        // closeEditor is a protected slot of QAbstractItemView, so it is called by name through
        // the meta-object system.
        QMetaObject::invokeMethod(m_grid, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        // Only the first visible editor is handled.
        break;
    }
    return true;
}

void CReturnPeriodsDialog::accept()
{
    // Under the command guard: a failure (memory running out) before the
    // store is told, and the dialog stays open with the list as typed and
    // the project's as it was (the list is read whole before it is stored);
    // a failure after it (closing the dialog) is told, and the dialog ends
    // as OK ends it.
    bool stored = false;
    CCommandGuard::Run(this, [this, &stored] {
        if (!CommitOpenEditor())
            return;
        const CGridSheetModel& sheet = m_grid->GetSheet();
        std::vector<int> rows;
        for (int row = 1; row <= sheet.GetRowCount(); ++row)
            rows.push_back(ParsePeriod(sheet.GetText(1, row)));
        m_record.CommitEditedList(rows);
        stored = true;
        QDialog::accept();
    });
    // The dialog is ended only when the list was stored, even if QDialog::accept then failed
    // inside the guard.
    if (stored)
        CDialogEnd::EndAccepted(*this);
}
