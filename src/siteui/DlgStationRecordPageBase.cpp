#include "siteui/DlgStationRecordPageBase.h"

#include "controls/CommandGuard.h"
#include "controls/DlgEditModeControl.h"
#include "controls/PageGridPrinting.h"
#include "controls/SpreadGrid.h"
#include "controls/UiHooks.h"
#include "controls/WindowHelpers.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "series/BaseRecord.h"
#include "stations/StringTable.h"
#include "siteui/DlgStationDetailsKey.h"
#include "siteui/FrmStationDetails.h"
#include "siteui/RecordPageSupport.h"
#include "stations/Station.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <new>

namespace
{

// Both rejected-periods grids have two columns: start and end.
constexpr int kRecordPageRejectedLastColumn = 2;
// Why an edit of the record stopped when memory ran out.
constexpr char kEditOutOfMemoryMessage[] = "There was not enough memory to finish the edit.";
// Editing starts only with a copy of the record to go back to.
constexpr char kEditCannotStartMessage[] =
    "There was not enough memory to keep a copy of the record for Cancel, so editing cannot start. "
    "Nothing has been changed.";
// Cancel could not put the record back: memory ran out, or the copy kept is
// not of this station (its number changed while it was edited).
constexpr char kCancelOutOfMemoryMessage[] =
    "There was not enough memory to undo the edits: the record keeps them as they are.";
constexpr char kCancelNoCopyMessage[] =
    "The edits cannot be undone: the copy of the record kept for Cancel is not of this station. The record "
    "keeps the edits as they are.";

}  // namespace

CDlgStationRecordPageBase::CDlgStationRecordPageBase(const CPageSetup& setup)
    : CTabDialogSpreadSheet(setup.templateId), m_editCaption(setup.editCaption),
      m_valueRowDigits(setup.valueRowDigits), m_changedHint(setup.changedHint), m_savedHint(setup.savedHint)
{
    setObjectName(QString::number(setup.templateId));
    setWindowTitle(QString::fromUtf8(setup.title));
    QWidget* content = GetContent();

    // The values grid stays at the page origin with the page's height; the
    // rest of the page scrolls beside it.
    m_values = new CSpreadGrid(this);
    m_values->setObjectName(QStringLiteral("1029"));
    m_values->GetSheet().SetRowCount(1);

    m_rejected = new CSpreadGrid(content);
    m_rejected->setObjectName(QStringLiteral("1059"));
    CGridSheetModel& rejected = m_rejected->GetSheet();
    rejected.SetColumnCount(kRecordPageRejectedLastColumn);
    rejected.SetRowCount(2);
    rejected.SetVisibleRows(6);
    auto* rejectedBox = new QGroupBox(QStringLiteral("Rejected periods of record"), content);
    rejectedBox->setObjectName(QStringLiteral("1114"));
    auto* rejectedLayout = new QVBoxLayout(rejectedBox);
    rejectedLayout->addWidget(m_rejected);
    m_rejectedBox = rejectedBox;

    m_keyAnchor = new QLabel(content);
    m_keyAnchor->setObjectName(QStringLiteral("1433"));
    m_editAnchor = new QLabel(content);
    m_editAnchor->setObjectName(QStringLiteral("1455"));

    // The grids' edits, keys and menus run as edits of the record (RunEdit).
    using Page = CDlgStationRecordPageBase;
    connect(m_values, &CSpreadGrid::RightClick, this, [this](int type, int column, int row, int x, int y) {
        RunEdit([&] { OnValuesRightClick(type, column, row, x, y); });
    });
    connect(m_values, &CSpreadGrid::BlockSelected, this, &Page::OnValuesBlockSelected);
    connect(
        m_values, &CSpreadGrid::KeyDown, this,
        [this](int& key, Qt::KeyboardModifiers modifiers) { RunEdit([&] { OnValuesKeyDown(key, modifiers); }); },
        Qt::DirectConnection);
    connect(m_values, &CSpreadGrid::Change, this,
            [this](int column, int row) { RunEdit([&] { OnValuesChange(column, row); }); });
    connect(m_rejected, &CSpreadGrid::BlockSelected, this, &Page::OnRejectedBlockSelected);
    connect(m_rejected, &CSpreadGrid::Change, this,
            [this](int column, int row) { RunEdit([&] { OnRejectedChange(column, row); }); });
    connect(
        m_rejected, &CSpreadGrid::KeyDown, this,
        [this](int& key, Qt::KeyboardModifiers modifiers) { RunEdit([&] { OnRejectedKeyDown(key, modifiers); }); },
        Qt::DirectConnection);
    connect(m_rejected, &CSpreadGrid::RightClick, this, [this](int type, int column, int row, int x, int y) {
        RunEdit([&] { OnRejectedRightClick(type, column, row, x, y); });
    });
}

void CDlgStationRecordPageBase::RunEdit(const std::function<void()>& edit)
{
    if (CCommandGuard::Run(this, edit, kEditOutOfMemoryMessage))
        return;
    // The edit may have changed the record before it stopped: every view
    // shows the record as it is now. A refresh that fails too leaves the
    // views as they were; the user has been told.
    try
    {
        if (m_station != nullptr)
            SendHint(m_changedHint);
    }
    catch (...)
    {
    }
}

CDlgStationRecordPageBase::~CDlgStationRecordPageBase() = default;

void CDlgStationRecordPageBase::PlacePanels(QWidget* first, QWidget* second, QWidget* third)
{
    // Two columns beside the values grid: the statics with the edit-mode
    // panel, and the rejected periods with the key.
    m_panelLayout = new QGridLayout;
    m_panelLayout->addWidget(first, 0, 0);
    m_panelLayout->addWidget(second, 1, 0);
    m_panelLayout->addWidget(third, 2, 0);
    m_panelLayout->addWidget(m_editAnchor, 3, 0, Qt::AlignLeft | Qt::AlignTop);
    m_panelLayout->addWidget(m_rejectedBox, 0, 1, 3, 1);
    m_panelLayout->addWidget(m_keyAnchor, 3, 1, Qt::AlignLeft | Qt::AlignTop);
    m_panelLayout->setRowStretch(4, 1);
    // The left margin keeps the place of the values grid (OnInitDialog).
    m_contentLayout = new QHBoxLayout(GetContent());
    m_contentLayout->addLayout(m_panelLayout);
    m_contentLayout->addStretch(1);
}

void CDlgStationRecordPageBase::OnInitDialog()
{
    // The panels take their places first, so that the page's design size
    // holds them.
    CreateStationKey();
    CreateEditModePanel();
    // Widths in the page's font: row labels wide enough for the values and
    // the periods, and every column of the rejected grid without scrolling.
    record_page::SetRowLabelDigits(*m_values, m_valueRowDigits);
    record_page::SetRowLabelDigits(*m_rejected, 2);
    m_rejected->setMinimumWidth(record_page::FullGridWidth(*m_rejected));
    m_contentLayout->setContentsMargins(record_page::FullGridWidth(*m_values) + 6, 6, 6, 6);
    CTabDialogSpreadSheet::OnInitDialog();
    m_editing = false;
    SetGridsReadOnly(true);
    m_values->raise();
}

void CDlgStationRecordPageBase::OnSize(int width, int height)
{
    CTabDialogSpreadSheet::OnSize(width, height);
    PlaceValuesGrid();
}

void CDlgStationRecordPageBase::SetScrollInfo(Bar bar, int maximum, int page, int position)
{
    CTabDialogSpreadSheet::SetScrollInfo(bar, maximum, page, position);
    PlaceValuesGrid();
}

void CDlgStationRecordPageBase::PlaceValuesGrid()
{
    if (!m_values)
        return;
    // The page's horizontal bar, while shown, lies over the bottom of the
    // page: the grid ends above it, so that its last row is never under it.
    const QScrollBar* bar = GetScrollBar(kHorizontal);
    const int below = bar->isVisibleTo(this) ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
    const QRect place(0, 0, record_page::FullGridWidth(*m_values), std::max(0, height() - below));
    if (m_values->geometry() != place)
        m_values->setGeometry(place);
}

void CDlgStationRecordPageBase::CreateStationKey()
{
    if (!m_key)
        m_key = record_page::PlaceStationKey(*m_panelLayout, *m_keyAnchor, GetContent());
}

void CDlgStationRecordPageBase::CreateEditModePanel()
{
    if (!m_editPanel)
        m_editPanel = record_page::PlaceEditModePanel(QString::fromUtf8(m_editCaption), this, *m_panelLayout,
                                                      *m_editAnchor, GetContent());
}

void CDlgStationRecordPageBase::SetGridsReadOnly(bool readOnly)
{
    m_values->SetReadOnly(readOnly);
    m_rejected->SetReadOnly(readOnly);
}

void CDlgStationRecordPageBase::SendHint(unsigned hint)
{
    // Every change of the record in edit mode is announced through here.
    if (m_editing && hint != m_savedHint)
        m_changedInEdit = true;
    CDocTarnelQOV* document = GetDocument() ? GetDocument() : GetProjectDocument();
    if (document)
        document->UpdateAllViewsEx(nullptr, hint, m_station);
}

bool CDlgStationRecordPageBase::SettleEditForOtherStation(CStation* station, unsigned hint)
{
    if (!m_station || station == m_station)
        return true;
    // In the station window the window asks once for all its panes; Cancel
    // keeps the page on its station with its edits.
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
    {
        if (auto* frame = qobject_cast<CFrmStationDetails*>(parent))
        {
            if (!frame->MayShowStation(station, hint))
                return false;
            break;
        }
    }
    if (m_editing && m_editPanel)
    {
        // Inside the announcement of the other station: the old one is not
        // announced again.
        m_switchingStation = true;
        m_editPanel->OnCancelEdit();
        m_switchingStation = false;
    }
    return true;
}

// --- Editing

bool CDlgStationRecordPageBase::BeginEdit()
{
    // The Edit button of a read-only page is off; a call by program is
    // refused as quietly.
    if (m_readOnlyPage)
        return false;
    if (m_station && !HasSnapshot() && !TakeSnapshot())
    {
        record_page::ShowWarningText(this, kEditCannotStartMessage);
        return false;
    }
    SetGridsReadOnly(false);
    m_editing = true;
    m_changedInEdit = false;
    // The grids gain their spare rows; when they cannot, editing does not
    // start.
    try
    {
        if (m_station)
            Refill();
    }
    catch (...)
    {
        LeaveEditMode();
        throw;
    }
    return true;
}

void CDlgStationRecordPageBase::SaveEdit()
{
    LeaveEditMode();
    m_changedInEdit = false;
    if (!m_station)
        return;
    // Without the spare rows.
    Refill();
    if (m_station->HasUnsavedChanges())
    {
        if (CFrameState* state = GetFrameState())
            state->OnStationEdited(m_station);
        if (m_savedHint != 0)
            SendHint(m_savedHint);
    }
    TakeSnapshot();
}

bool CDlgStationRecordPageBase::CancelEdit()
{
    if (!m_station)
    {
        LeaveEditMode();
        return true;
    }
    const char* failure = nullptr;
    try
    {
        if (!RestoreSnapshot())
            failure = kCancelNoCopyMessage;
    }
    catch (const std::bad_alloc&)
    {
        failure = kCancelOutOfMemoryMessage;
    }
    if (failure)
    {
        record_page::ShowWarningText(this, failure);
        if (!m_switchingStation)
            return false;
        // Another station is being shown: the edits stay in the record, as
        // after a save within the project.
        LeaveEditMode();
        if (m_station->HasUnsavedChanges())
            if (CFrameState* state = GetFrameState())
                state->OnStationEdited(m_station);
        return true;
    }
    // Back to the state of the snapshot: unmodified only when it was then.
    GetRecord().SetModified(SnapshotWasModified() ? 1 : 0);
    LeaveEditMode();
    Refill();
    // The other views showed each edit as it was made: they show the record
    // as it is again, and the window's modified mark follows it.
    if (!m_switchingStation)
        SendHint(m_changedHint);
    return true;
}

void CDlgStationRecordPageBase::LeaveEditMode()
{
    SetGridsReadOnly(true);
    m_editing = false;
    ShowEditPanelState();
}

void CDlgStationRecordPageBase::SetReadOnlyPage(bool readOnly)
{
    const bool wasActive = IsActive();
    m_readOnlyPage = readOnly;
    SetGridsReadOnly(readOnly || !m_editing);
    ShowEditPanelState();
    // The spare rows come and go with the grids' editing.
    if (m_station && IsActive() != wasActive)
        Refill();
}

void CDlgStationRecordPageBase::FormatSpareValueRow(int count, int lastColumn)
{
    if (GridRowCount(count) <= count)
        return;
    CGridSheetModel& sheet = m_values->GetSheet();
    sheet.SelectBlock({1, count + 1, lastColumn, count + 1});
    sheet.SetLocked(false);
    sheet.SetBold(false);
    sheet.SetTextColour(CGridSheetModel::kDefaultTextColour);
    sheet.SetBackColour(CGridSheetModel::kDefaultBackColour);
    sheet.EndBlock();
}

void CDlgStationRecordPageBase::CommitOpenEditors()
{
    for (CSpreadGrid* grid : GetGrids())
    {
        // The open editor of the current cell (the grids keep no other
        // widget in a cell).
        const QModelIndex current = grid->currentIndex();
        QWidget* editor = current.isValid() ? grid->indexWidget(current) : nullptr;
        if (!editor)
            continue;
        // The view's own slots, as the editor's delegate calls them when the
        // editor loses the focus.
        QMetaObject::invokeMethod(grid, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(grid, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

void CDlgStationRecordPageBase::ShowEditPanelState()
{
    // An edit already running can still be saved or cancelled.
    if (m_editPanel)
        m_editPanel->setEnabled(!m_readOnlyPage || m_editing);
}

// --- Selections and the rejected periods

bool CDlgStationRecordPageBase::SelectedPeriodRange(const CSpreadGrid& grid, const CGridRange& block, int count,
                                                    int& first, int& last) const
{
    if (grid.IsBlockSelected())
        return record_page::BlockIndexRange(block, count, false, first, last);
    first = last = m_periodRow;
    return m_periodRow >= 0;
}

void CDlgStationRecordPageBase::OnRemoveBlock()
{
    if (!IsActive())
        return;
    CBaseRecord& record = GetRecord();
    int first = 0;
    int last = -1;
    if (SelectedPeriodRange(*m_rejected, m_rejectedBlock, record.GetRejectedPeriodCount(), first, last) &&
        !record_page::RemoveRejectedRows(record, first, last, false, this))
        record_page::ShowWarning(this, StringId::kUnableToRemoveValues);
    SendHint(m_changedHint);
    m_rejected->ClearSelection();
}

void CDlgStationRecordPageBase::OnValuesBlockSelected(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    m_valuesBlock = {firstColumn, firstRow, lastColumn, lastRow};
}

void CDlgStationRecordPageBase::OnRejectedBlockSelected(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    m_rejectedBlock = {firstColumn, firstRow, lastColumn, lastRow};
}

void CDlgStationRecordPageBase::OnRejectedRightClick(int, int, int row, int x, int y)
{
    if (!IsActive())
        return;
    m_periodRow = row - 1;
    QMenu menu(this);
    menu.setTitle(QStringLiteral("QOV Rejected menu"));
    QAction* remove = AddMenuCommand(menu, "Remove block", &CDlgStationRecordPageBase::OnRemoveBlock);
    AddMenuCommand(menu, "Increase by one year", &CDlgStationRecordPageBase::OnIncreaseByOneYear);
    remove->setEnabled(m_periodRow >= 0 && m_periodRow < GetRecord().GetRejectedPeriodCount());
    CUiHooks::RunPopupMenu(menu, m_rejected->mapToGlobal(QPoint(x, y)));
}

void CDlgStationRecordPageBase::OnRejectedKeyDown(int& key, Qt::KeyboardModifiers)
{
    if (!IsActive() || !record_page::IsDeleteKey(key) || !m_rejected->IsBlockSelected() ||
        !record_page::IsRowBlock(m_rejectedBlock, kRecordPageRejectedLastColumn))
        return;
    key = 0;
    CBaseRecord& record = GetRecord();
    int first = 0;
    int last = -1;
    if (record_page::BlockIndexRange(m_rejectedBlock, record.GetRejectedPeriodCount(), false, first, last) &&
        !record_page::RemoveRejectedRows(record, first, last, true, this))
        record_page::ShowWarning(this, StringId::kUnableToRemoveValues);
    SendHint(m_changedHint);
    m_rejected->ClearSelection();
}

QAction* CDlgStationRecordPageBase::AddMenuAction(QMenu& menu, const char* text, std::function<void()> run)
{
    QAction* action = menu.addAction(QString::fromUtf8(text));
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] { RunEdit(run); });
    return action;
}

// --- Printing

int CDlgStationRecordPageBase::SetupPage(CPrintSurface& surface)
{
    const int lines = CTabDialogSpreadSheet::SetupPage(surface);
    m_printRejectedWidths = CalcPrintColumnWidths(*this, m_rejected->GetSheet(), 1);
    m_printValueWidths = CalcPrintColumnWidths(*this, m_values->GetSheet(), 1);
    return lines;
}

void CDlgStationRecordPageBase::Clear()
{
    m_printRejectedWidths.clear();
    m_printValueWidths.clear();
    CTabDialogSpreadSheet::Clear();
}

QString CDlgStationRecordPageBase::GetPrintCaption(int itemId) const
{
    QString caption = GetDlgItemTextString(this, itemId);
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption;
}

void CDlgStationRecordPageBase::PrintGridHeading(const QString& caption, CPrintLine& line)
{
    PrintRule(line);
    NextLine(line);
    PrintText(caption, line, true);
    NextLine(line);
}
