/*
 * Shows a CGridSheetModel in a QTableView through a CGridSheetItemModel and a cell delegate,
 * converting Qt's 0-based indices to the sheet's 1-based columns and rows, with header cells as 0.
 * The mouse and key handlers set m_userAction around the base handlers, so currentChanged raises
 * LeaveCell only for the user's moves. m_selectionKind records how the selection was made (header
 * press, corner, keys, or SelectBlock). GetSelectedBlock uses it to express the selection by the
 * -1 convention, and ReportBlockIfChanged raises BlockSelected only when that block differs from
 * the last one reported. The sheet's layout is applied at construction and again on each
 * LayoutChangedBySheet.
 */
#include "controls/SpreadGrid.h"

#include "controls/GridCellDelegate.h"
#include "controls/GridSheetItemModel.h"
#include "controls/UiHooks.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

// m_ownSheet is declared before m_sheet, so it already exists when m_sheet takes its pointer.
CSpreadGrid::CSpreadGrid(QWidget* parent)
    : QTableView(parent), m_ownSheet(std::make_unique<CGridSheetModel>()), m_sheet(m_ownSheet.get())
{
    Initialise();
}

CSpreadGrid::CSpreadGrid(CGridSheetModel& sheet, QWidget* parent) : QTableView(parent), m_sheet(&sheet)
{
    Initialise();
}

CSpreadGrid::~CSpreadGrid()
{
    // The item model watches the sheet: it goes first, the sheet (when owned)
    // after it. Qt's model change allocates: memory running out then must
    // not end the program from a destructor, and the model goes all the same.
    try
    {
        setModel(nullptr);
    }
    catch (...)
    {
    }
    // Qt would delete this child item model only in the base destructor, after m_ownSheet has
    // already been destroyed.
    delete m_items;
    m_items = nullptr;
}

void CSpreadGrid::Initialise()
{
    m_items = new CGridSheetItemModel(*m_sheet, this);
    setModel(m_items);
    // The delegate draws pressed button cells from SetPressedButton calls made by the mouse
    // handlers.
    m_delegate = new CGridCellDelegate(*this);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::DoubleClicked);
    setWordWrap(false);
    setTabKeyNavigation(true);
    horizontalHeader()->setHighlightSections(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Header viewports are filtered so that right-clicks and double-clicks on headers reach
    // HeaderEvent.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);

    // Header presses select before these run: the events then see the new
    // selection.
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int section) {
        m_selectionKind = SelectionKind::Columns;
        // Section 0 is column 1; the header row reports row 0.
        emit Click(section + 1, 0);
    });
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int section) {
        m_selectionKind = SelectionKind::Rows;
        emit Click(0, section + 1);
    });
    // A corner click selects everything but raises no Click; it reports only the block (-1, 1, -1,
    // row count).
    if (auto* corner = findChild<QAbstractButton*>())
        connect(corner, &QAbstractButton::clicked, this, [this] {
            m_selectionKind = SelectionKind::All;
            ReportBlockIfChanged();
        });
    connect(m_items, &CGridSheetItemModel::LayoutChangedBySheet, this, &CSpreadGrid::ApplySheetLayout);
    // Applied once here so the view matches the sheet before any change signal arrives.
    ApplySheetLayout();
}

int CSpreadGrid::PixelsForCharacters(double characters) const
{
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // With a digit width of 7 pixels, 10 characters gives 70 + 8 = 78 pixels; the 8 pixels pad the
    // cell.
    return static_cast<int>(characters * digit + 0.5) + 8;
}

void CSpreadGrid::ApplySheetLayout()
{
    horizontalHeader()->setVisible(m_sheet->AreColumnHeadersShown());
    verticalHeader()->setVisible(m_sheet->AreRowLabelsShown());
    // Widths the user dragged stay until the program sets that column's
    // width again.
    m_appliedWidths.resize(static_cast<std::size_t>(m_sheet->GetColumnCount()), -1.0);
    for (int column = 1; column <= m_sheet->GetColumnCount(); ++column)
    {
        setColumnHidden(column - 1, m_sheet->IsColumnHidden(column));
        double& applied = m_appliedWidths[static_cast<std::size_t>(column - 1)];
        if (applied != m_sheet->GetColumnWidth(column))
        {
            applied = m_sheet->GetColumnWidth(column);
            // The comparison is made in characters, so a width the user dragged is only
            // overwritten when the sheet's value changes.
            setColumnWidth(column - 1, PixelsForCharacters(applied));
        }
    }
    // Joined cells, those still inside the grid.
    clearSpans();
    for (const CGridRange& span : m_sheet->GetCellSpans())
        if (span.lastColumn <= m_sheet->GetColumnCount() && span.lastRow <= m_sheet->GetRowCount())
            setSpan(span.firstRow - 1, span.firstColumn - 1, span.lastRow - span.firstRow + 1,
                    span.lastColumn - span.firstColumn + 1);
    // Lets layouts ask for sizeHint again after column widths or header visibility change.
    updateGeometry();
}

QSize CSpreadGrid::sizeHint() const
{
    QSize size = QTableView::sizeHint();
    // Room is always kept for the vertical scroll bar, so it never covers a column when it
    // appears.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (!verticalHeader()->isHidden())
        width += verticalHeader()->sizeHint().width();
    for (int column = 0; column < m_items->columnCount(); ++column)
        if (!isColumnHidden(column))
            width += columnWidth(column);
    size.setWidth(width);
    if (m_sheet->GetVisibleRows() > 0)
    {
        // The header never makes a row lower than its minimum section size.
        int rowHeight = std::max(verticalHeader()->defaultSectionSize(), verticalHeader()->minimumSectionSize());
        if (m_items->rowCount() > 0)
            rowHeight = std::max(rowHeight, QTableView::rowHeight(0));
        // With 5 visible rows of 20 pixels, a 1-pixel frame and a 24-pixel header: 2 + 100 + 24 =
        // 126 pixels.
        int height = 2 * frameWidth() + m_sheet->GetVisibleRows() * rowHeight;
        if (!horizontalHeader()->isHidden())
            height += std::max(horizontalHeader()->sizeHint().height(), horizontalHeader()->height());
        // Columns wider than the grid bring a scroll bar under the rows.
        if (horizontalScrollBar()->isVisible())
            height += horizontalScrollBar()->height();
        size.setHeight(height);
    }
    return size;
}

void CSpreadGrid::FitColumnToTexts(int column)
{
    if (column < 1 || column > m_sheet->GetColumnCount())
        return;
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics plainMetrics = fontMetrics();
    const QFontMetrics boldMetrics(bold);
    int widest = 0;
    // Row 0 is the header text, always measured in the plain font.
    for (int row = 0; row <= m_sheet->GetRowCount(); ++row)
    {
        const QString text = QString::fromStdString(m_sheet->GetDisplayText(column, row));
        const QFontMetrics& metrics = row > 0 && m_sheet->IsBold(column, row) ? boldMetrics : plainMetrics;
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    // The cell keeps a few pixels each side and its grid line; the width is
    // kept in characters of the digit width, as the sheet does.
    const int digit = std::max(1, plainMetrics.horizontalAdvance(QLatin1Char('0')));
    // Adds 10 pixels of room and removes the 8 that PixelsForCharacters adds back: a widest text
    // of 95 pixels with a 7-pixel digit gives 97 / 7 = 13.86, rounded up to 14, shown as 98 + 8 =
    // 106 pixels.
    const double characters = static_cast<double>(widest + 10 - 8) / digit;
    if (characters > m_sheet->GetColumnWidth(column))
        m_sheet->SetColumnWidth(column, std::ceil(characters));
}

QSize CSpreadGrid::minimumSizeHint() const
{
    QSize size = QTableView::minimumSizeHint();
    if (m_sheet->GetVisibleRows() > 0)
        size.setHeight(std::max(size.height(), sizeHint().height()));
    return size;
}

void CSpreadGrid::SetReadOnly(bool readOnly)
{
    m_items->SetReadOnly(readOnly);
}

bool CSpreadGrid::IsReadOnly() const
{
    return m_items->IsReadOnly();
}

void CSpreadGrid::SetActiveCell(int column, int row)
{
    // The sheet is updated even when the index is outside the grid; then the view's current cell
    // stays where it was.
    m_sheet->SetActiveCell(column, row);
    const QModelIndex index = m_items->index(row - 1, column - 1);
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

int CSpreadGrid::GetActiveColumn() const
{
    return m_sheet->GetActiveColumn();
}

int CSpreadGrid::GetActiveRow() const
{
    return m_sheet->GetActiveRow();
}

bool CSpreadGrid::GetSelectedBlock(CGridRange& block) const
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty() || m_items->rowCount() == 0 || m_items->columnCount() == 0)
        return false;
    // Starts from an empty box and grows it to the bounding box of all selection ranges.
    int top = m_items->rowCount(), left = m_items->columnCount(), bottom = -1, right = -1;
    for (const QItemSelectionRange& range : selection)
    {
        top = std::min(top, range.top());
        left = std::min(left, range.left());
        bottom = std::max(bottom, range.bottom());
        right = std::max(right, range.right());
    }
    if (bottom < top || right < left)
        return false;
    const int rows = m_items->rowCount();
    const int columns = m_items->columnCount();
    const bool allColumns = left == 0 && right == columns - 1;
    const bool allRows = top == 0 && bottom == rows - 1;
    // A whole grid selected cell by cell counts as everything, except in a 1-by-1 grid, where it
    // falls through to the single-cell case and gives no block.
    if (allColumns && allRows && (m_selectionKind != SelectionKind::Cells || rows * columns > 1))
    {
        block = {-1, 1, -1, rows};
        return true;
    }
    if (m_selectionKind == SelectionKind::Rows && allColumns)
    {
        // With rows 3 to 5 chosen by row headers, the block is (-1, 3, -1, 5).
        block = {-1, top + 1, -1, bottom + 1};
        return true;
    }
    if (m_selectionKind == SelectionKind::Columns && allRows)
    {
        block = {left + 1, 1, right + 1, rows};
        return true;
    }
    // A single selected cell is not a block.
    if (top == bottom && left == right)
        return false;
    block = {left + 1, top + 1, right + 1, bottom + 1};
    return true;
}

bool CSpreadGrid::IsBlockSelected() const
{
    CGridRange block;
    return GetSelectedBlock(block);
}

void CSpreadGrid::SelectBlock(const CGridRange& range)
{
    CGridRange cells;
    // Resolve turns -1 bounds into real cells; a range it rejects clears the selection instead.
    if (!m_sheet->Resolve(range, cells))
    {
        ClearSelection();
        return;
    }
    const bool allColumns = range.firstColumn == -1 && range.lastColumn == -1;
    const bool allRows = range.firstRow == -1 && range.lastRow == -1;
    m_selectionKind = allColumns && allRows ? SelectionKind::All
                      : allColumns          ? SelectionKind::Rows
                      : allRows             ? SelectionKind::Columns
                                            : SelectionKind::Cells;
    const QItemSelection selection(m_items->index(cells.firstRow - 1, cells.firstColumn - 1),
                                   m_items->index(cells.lastRow - 1, cells.lastColumn - 1));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Recording the block here as already reported keeps a later mouse release over the same block
    // from raising BlockSelected for a selection the program made.
    m_blockReported = GetSelectedBlock(m_reportedBlock);
}

void CSpreadGrid::ClearSelection()
{
    selectionModel()->clearSelection();
    m_selectionKind = SelectionKind::Cells;
    // Clearing the reported flag means the next user selection is reported even if it equals the
    // earlier one.
    m_blockReported = false;
}

void CSpreadGrid::ReportBlockIfChanged()
{
    CGridRange block;
    if (!GetSelectedBlock(block))
    {
        // Without a block the flag is reset, so selecting the same block again is reported again.
        m_blockReported = false;
        return;
    }
    if (m_blockReported && block == m_reportedBlock)
        return;
    m_blockReported = true;
    m_reportedBlock = block;
    emit BlockSelected(block.firstColumn, block.firstRow, block.lastColumn, block.lastRow);
}

void CSpreadGrid::ScrollToFirstCell()
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void CSpreadGrid::CopySelection()
{
    CGridRange block;
    if (!GetSelectedBlock(block))
    {
        const QModelIndex current = currentIndex();
        if (!current.isValid())
            return;
        // Without a block, the current cell is copied as a one-cell range.
        block = CGridRange::Cell(current.column() + 1, current.row() + 1);
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_sheet->GetCopyText(block)));
}

bool CSpreadGrid::CommitUserText(int column, int row, const std::string& typed)
{
    // Read-only grids and cells that are not editable refuse the text without a beep.
    if (!m_items->IsEditable(column, row))
        return false;
    auto stored = m_sheet->StoredTextForInput(column, row, typed);
    if (!stored)
    {
        // The sheet's input rules rejected the text: beep and keep the old value.
        CUiHooks::Beep();
        return false;
    }
    if (*stored == m_sheet->GetText(column, row))
        return true;
    m_sheet->SetText(column, row, std::move(*stored));
    emit Change(column, row);
    return true;
}

void CSpreadGrid::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    // A handler connected directly can set key to 0 before the checks below.
    emit KeyDown(key, event->modifiers());
    if (key == 0)
    {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))
    {
        // Cut only copies; cells are never cleared here.
        CopySelection();
        event->accept();
        return;
    }
    // No built-in clearing: the owner acts on these through KeyDown.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
    {
        event->accept();
        return;
    }
    m_userAction = true;
    QTableView::keyPressEvent(event);
    m_userAction = false;
    if (event->modifiers() & Qt::ShiftModifier || event->matches(QKeySequence::SelectAll))
        m_selectionKind = event->matches(QKeySequence::SelectAll) ? SelectionKind::All : SelectionKind::Cells;
    ReportBlockIfChanged();
}

void CSpreadGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton)
    {
        // The selection stays: the owner's menu acts on it.
        const QPoint position = viewport()->mapTo(this, event->position().toPoint());
        if (index.isValid())
            emit RightClick(ClickCell, index.column() + 1, index.row() + 1, position.x(), position.y());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton)
    {
        // Other buttons get the default handling and raise no Click.
        QTableView::mousePressEvent(event);
        return;
    }
    m_selectionKind = SelectionKind::Cells;
    if (index.isValid()
        && index.data(CGridSheetItemModel::CellKindRole).toInt() == static_cast<int>(EGridCellKind::Button))
    {
        // The press is remembered so the release can check it ends on the same button.
        m_pressedButton = index;
        m_delegate->SetPressedButton(index.column() + 1, index.row() + 1);
        viewport()->update(visualRect(index));
    }
    m_userAction = true;
    QTableView::mousePressEvent(event);
    m_userAction = false;
    if (index.isValid())
        emit Click(index.column() + 1, index.row() + 1);
}

void CSpreadGrid::mouseReleaseEvent(QMouseEvent* event)
{
    m_userAction = true;
    QTableView::mouseReleaseEvent(event);
    m_userAction = false;
    if (m_pressedButton.isValid())
    {
        const QModelIndex pressed = m_pressedButton;
        // Cleared before the repaint so the button is drawn unpressed.
        m_pressedButton = QModelIndex();
        m_delegate->SetPressedButton(-1, -1);
        viewport()->update(visualRect(pressed));
        // ButtonClicked fires only when the release lands on the pressed cell; dragging off
        // cancels it.
        if (indexAt(event->position().toPoint()) == pressed)
            emit ButtonClicked(pressed.column() + 1, pressed.row() + 1);
    }
    ReportBlockIfChanged();
}

void CSpreadGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        emit DblClick(index.column() + 1, index.row() + 1);
    m_userAction = true;
    QTableView::mouseDoubleClickEvent(event);
    m_userAction = false;
}

void CSpreadGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // Mouse right-clicks were reported on the press; the menu key reports
    // the active cell at its centre.
    if (event->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid())
    {
        const QModelIndex current = currentIndex();
        const QPoint position = viewport()->mapTo(this, visualRect(current).center());
        emit RightClick(ClickCell, current.column() + 1, current.row() + 1, position.x(), position.y());
    }
    // Accepted in every case, so no default menu appears.
    event->accept();
}

bool CSpreadGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport())
        return HeaderEvent(true, event);
    if (watched == verticalHeader()->viewport())
        return HeaderEvent(false, event);
    return QTableView::eventFilter(watched, event);
}

bool CSpreadGrid::HeaderEvent(bool horizontal, QEvent* event)
{
    QHeaderView* header = horizontal ? horizontalHeader() : verticalHeader();
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // logicalIndexAt gives -1 outside the sections, and no signal is raised then.
        const int section = header->logicalIndexAt(mouse->position().toPoint());
        const int column = horizontal ? section + 1 : 0;
        const int row = horizontal ? 0 : section + 1;
        if (mouse->button() == Qt::RightButton)
        {
            const QPoint position = header->viewport()->mapTo(this, mouse->position().toPoint());
            if (section >= 0)
                emit RightClick(horizontal ? ClickColumnHeader : ClickRowHeader, column, row, position.x(),
                                position.y());
            // Consumed, so a right press on a header leaves the selection as it was.
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton && section >= 0)
            emit DblClick(column, row);
        // Left presses go on to the header, so sectionPressed selects and sets m_selectionKind.
        return false;
    }
    case QEvent::MouseButtonRelease:
        // Reports the block after a press or drag over header sections.
        ReportBlockIfChanged();
        return false;
    case QEvent::ContextMenu:
        return true;
    default:
        break;
    }
    return false;
}

void CSpreadGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_sheet->SetActiveCell(current.column() + 1, current.row() + 1);
    // LeaveCell is raised only inside a user handler, and only between two distinct valid cells.
    if (m_userAction && current.isValid() && previous.isValid() && current != previous)
        emit LeaveCell(previous.column() + 1, previous.row() + 1, current.column() + 1, current.row() + 1);
}

CExtString GetGridCellText(CSpreadGrid& grid, int row, int column)
{
    CGridSheetModel& sheet = grid.GetSheet();
    // Only the sheet's active cell moves; the view's current cell and selection stay. Note that
    // row comes before column here.
    sheet.SetActiveRow(row);
    sheet.SetActiveColumn(column);
    return CExtString(sheet.GetText());
}
