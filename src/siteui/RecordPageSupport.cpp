/*
 * Builds the record pages' labels, groups and panels into their layouts, sizes their grids, reads
 * a grid block selection as value indices or dates, and removes values or rejected periods as the
 * user answers. Both removal loops run from the last index down under a revival hold, so the
 * indices still to come stay valid and the record is read back once.
 */
#include "siteui/RecordPageSupport.h"

#include "controls/DlgEditModeControl.h"
#include "controls/QtMessageService.h"
#include "controls/SpreadGrid.h"
#include "series/BaseRecord.h"
#include "series/Date.h"
#include "stations/StringTable.h"
#include "series/StationValue.h"
#include "siteui/DlgQOVRejected.h"
#include "siteui/DlgStationDetailsKey.h"
#include "siteui/SiteDialogHelpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>

namespace record_page
{

namespace
{
// Shown by AskAddingIntoPeriod when the period cannot be removed after the user chose to remove
// it.
constexpr const char* kRemoveBlockFailed = "Unable to remove rejected block!";
}

// Plain text, so a value is shown as stored and never read as markup; selectable, so the user can
// copy it.
QLabel* MakeValueStatic(const char* id, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(id));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Each pair becomes one row: the caption in column 0 and the value label, moved into the box, in
// column 1, which takes the spare width. A null id leaves the box unnamed.
QGroupBox* MakeStaticsGroup(const char* title, const char* id,
                            std::initializer_list<std::pair<const char*, QLabel*>> rows, QWidget* parent)
{
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    if (id)
        box->setObjectName(QString::fromUtf8(id));
    auto* layout = new QGridLayout(box);
    int row = 0;
    for (const auto& [text, value] : rows)
    {
        layout->addWidget(new QLabel(QString::fromUtf8(text), box), row, 0);
        value->setParent(box);
        layout->addWidget(value, row, 1);
        ++row;
    }
    layout->setColumnStretch(1, 1);
    return box;
}

void SetRowLabelDigits(CSpreadGrid& grid, int digits)
{
    // Polished first so that the header is measured in the font its style gives it.
    grid.ensurePolished();
    const QFontMetrics metrics = grid.verticalHeader()->fontMetrics();
    // Room for the given number of zeros plus 10 pixels: 4 digits of 7 pixels give 38.
    grid.verticalHeader()->setMinimumWidth(metrics.horizontalAdvance(QString(digits, QLatin1Char('0'))) + 10);
}

// The width that shows every column: both frame edges, the vertical scroll bar, the row header
// (the larger of its hint and its minimum) and each column's width.
int FullGridWidth(const CSpreadGrid& grid)
{
    int width = 2 * grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width() +
                std::max(grid.verticalHeader()->sizeHint().width(), grid.verticalHeader()->minimumWidth());
    for (int column = 0; column < grid.GetSheet().GetColumnCount(); ++column)
        width += grid.columnWidth(column);
    return width;
}

// The anchor must be an item of the layout. It is hidden rather than removed, and the panel takes
// its cell and spans.
void ReplaceAnchor(QGridLayout& layout, QLabel& anchor, QWidget& panel)
{
    const int index = layout.indexOf(&anchor);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    layout.getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    anchor.hide();
    layout.addWidget(&panel, row, column, rowSpan, columnSpan, Qt::AlignLeft | Qt::AlignTop);
    panel.show();
}

CDlgStationDetailsKey* PlaceStationKey(QGridLayout& layout, QLabel& anchor, QWidget* parent)
{
    auto* key = new CDlgStationDetailsKey(parent);
    key->OnInitDialog();
    ReplaceAnchor(layout, anchor, *key);
    return key;
}

// The panel's button reads "Save within project"; the panel is placed over the anchor's cell.
CDlgEditModeControl* PlaceEditModePanel(const QString& editCaption, CIEditable* editable, QGridLayout& layout,
                                        QLabel& anchor, QWidget* parent)
{
    auto* panel = new CDlgEditModeControl(editCaption, QStringLiteral("Save within project"), editable, parent);
    panel->setObjectName(QStringLiteral("352"));
    ReplaceAnchor(layout, anchor, *panel);
    return panel;
}

bool IsDeleteKey(int key)
{
    return key == Qt::Key_Backspace || key == Qt::Key_Delete;
}

// Whole rows when the first column is -1, when the block runs from column 1 with last column -1,
// or when it ends at the last column.
bool IsRowBlock(const CGridRange& block, int lastColumn)
{
    return block.firstColumn == -1 || (block.firstColumn == 1 && block.lastColumn == -1) ||
           block.lastColumn == lastColumn;
}

// Turns 1-based block rows into 0-based indices: rows 3 to 5 give 2 to 4. A last row of 0 runs to
// count - 1; a negative one gives false or ends at index 0. False also when first passes last.
bool BlockIndexRange(const CGridRange& block, int count, bool negativeSelectsNothing, int& first, int& last)
{
    first = std::max(block.firstRow - 1, 0);
    if (block.lastRow == 0)
        last = count - 1;
    else if (block.lastRow < 0)
    {
        if (negativeSelectsNothing)
            return false;
        last = 0;
    }
    else
        last = block.lastRow - 1;
    return first <= last;
}

// One row when no block is selected or the block starts and ends on the same row. A first row of
// -1 means rows 1 to count, so it is one row only when count is 1.
bool IsSingleRowMenu(const CSpreadGrid& grid, const CGridRange& block, int count)
{
    if (!grid.IsBlockSelected())
        return true;
    int firstRow = block.firstRow;
    int lastRow = std::min(block.lastRow, count);
    if (firstRow == -1)
    {
        firstRow = 1;
        lastRow = count;
    }
    return firstRow == lastRow;
}

std::vector<CDate> SelectedValueDates(const CBaseRecord& record, const CSpreadGrid& grid, const CGridRange& block,
                                      int row, bool negativeSelectsNothing)
{
    const int count = record.GetValues().GetCount();
    int first = row;
    int last = row;
    // Without a block only the given row is taken.
    if (grid.IsBlockSelected() && !BlockIndexRange(block, count, negativeSelectsNothing, first, last))
        return {};
    std::vector<CDate> dates;
    CStationValue value;
    // A negative row gives an empty loop; an index GetValue cannot read adds no date.
    for (int index = std::max(first, 0); index <= last; ++index)
        if (record.GetValue(index, value))
            dates.push_back(value.GetDate());
    return dates;
}

// Index of the first value with the date, or -1.
int FindValueIndex(const CBaseRecord& record, const CDate& date)
{
    int index = 0;
    for (const auto& value : record.GetValues())
    {
        if (value->GetDate() == date)
            return index;
        ++index;
    }
    return -1;
}

// For a date inside a rejected period the question opens on choice 1. Cancel keeps the value;
// choice 0 removes the period with its values; any other choice removes the period, keeps its
// values and then removes this value. True only if no removal failed.
bool DeleteValuesByDate(CBaseRecord& record, const std::vector<CDate>& dates, QWidget* parent)
{
    // The record is read back for its kept entries once, after the last
    // removal, not once a row.
    const CBaseRecord::CRevivalHold hold(record);
    bool failed = false;
    for (auto it = dates.rbegin(); it != dates.rend(); ++it)
    {
        // A value removed with an earlier answer's period is gone.
        if (FindValueIndex(record, *it) < 0)
            continue;
        const int period = record.FindRejectedPeriod(*it);
        if (period >= 0)
        {
            CDlgQOVRejected question(parent);
            question.SetChoice(1);
            question.SetAdding(0);
            if (question.Run() != QDialog::Accepted)
                continue;
            if (question.GetChoice() == 0)
            {
                if (!record.RemoveRejectedPeriod(period, CBaseRecord::kDeleteValues))
                    failed = true;
                continue;
            }
            if (!record.RemoveRejectedPeriod(period, CBaseRecord::kKeepValues))
                failed = true;
        }
        // After a failure later values stay, though their periods are still asked about.
        if (failed)
            continue;
        // Looked up again because removing a period may have changed the record.
        const int index = FindValueIndex(record, *it);
        if (index < 0 || !record.RemoveValue(index))
            failed = true;
    }
    return !failed;
}

// Each rejected period from last to first is asked about on its own; Cancel skips that one only.
// With skipEmpty an index at or past the period count is skipped without asking.
bool RemoveRejectedRows(CBaseRecord& record, int first, int last, bool skipEmpty, QWidget* parent)
{
    const CBaseRecord::CRevivalHold hold(record);
    bool failed = false;
    for (int index = last; index >= first; --index)
    {
        if (skipEmpty && index >= record.GetRejectedPeriodCount())
            continue;
        CDlgQOVRejected question(parent);
        question.SetChoice(1);
        question.SetAdding(0);
        if (question.Run() != QDialog::Accepted)
            continue;
        const int mode = question.GetChoice() == 0 ? CBaseRecord::kDeleteValues : CBaseRecord::kKeepValues;
        if (!record.RemoveRejectedPeriod(index, mode))
            failed = true;
    }
    return !failed;
}

bool AskAddingIntoPeriod(CBaseRecord& record, int period, int initialChoice, QWidget* parent)
{
    // A negative initialChoice leaves the question's own starting choice and mode.
    CDlgQOVRejected question(parent);
    if (initialChoice >= 0)
    {
        question.SetChoice(initialChoice);
        question.SetAdding(1);
    }
    if (question.Run() != QDialog::Accepted)
        return false;
    const int choice = question.GetChoice();
    // Choice 2 leaves the period in place.
    if (choice == 2)
        return true;
    const int mode = choice == 0 ? CBaseRecord::kDeleteValues : CBaseRecord::kKeepValues;
    // A failed removal shows its box but still returns true; false means only Cancel.
    if (!record.RemoveRejectedPeriod(period, mode))
        ShowPlainBox(parent, QString::fromUtf8(kRemoveBlockFailed));
    return true;
}

// Warning box with one OK button, its text from the string table.
void ShowWarning(QWidget* parent, int stringId)
{
    CQtMessageService(parent).ShowMessage(LoadStringTableText(stringId), CIMessageService::Icon::Warning,
                                          CIMessageService::Buttons::Ok);
}

void ShowWarningText(QWidget* parent, const char* text)
{
    CQtMessageService(parent).ShowMessage(text, CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
}

void ShowPlain(QWidget* parent, int stringId)
{
    ShowPlainBox(parent, ToQString(LoadStringTableText(stringId)));
}

}  // namespace record_page
