/*
 * Adapts a 1-based grid sheet to Qt's 0-based table model: each Qt index is shifted by one before
 * the sheet is asked, and the sheet's row 0 and column 0 become header texts. The model observes
 * the sheet for its whole life and keeps row and column counts of its own. Those counts change
 * only in the structure callback, so Qt's insert and remove notices match what the view last saw.
 * Cell changes are clamped to the same counts before they are passed on.
 */
#include "controls/GridSheetItemModel.h"

#include <QBrush>
#include <QFont>

namespace
{

Qt::Alignment QtAlignment(EGridAlign align)
{
    // Default and Left both fall through to left alignment, and every case is centred vertically.
    switch (align)
    {
    case EGridAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case EGridAlign::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case EGridAlign::Left:
    case EGridAlign::Default:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

CGridSheetItemModel::CGridSheetItemModel(CGridSheetModel& sheet, QObject* parent)
    : QAbstractTableModel(parent), m_sheet(sheet), m_rows(sheet.GetRowCount()), m_columns(sheet.GetColumnCount())
{
    // Registered here and removed in the destructor, so the sheet never calls back into a
    // destroyed model.
    m_sheet.AddObserver(this);
}

CGridSheetItemModel::~CGridSheetItemModel()
{
    m_sheet.RemoveObserver(this);
}

void CGridSheetItemModel::SetReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    // Read-only mode changes editability, not text, yet the whole table is announced as changed so
    // that views ask for the flags again. An empty table emits nothing, because index(-1, -1)
    // would be invalid.
    if (m_rows > 0 && m_columns > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

bool CGridSheetItemModel::IsEditable(int column, int row) const
{
    return !m_readOnly && m_sheet.IsCell(column, row) && !m_sheet.IsLocked(column, row)
           && m_sheet.GetCellType(column, row).IsTypedInto();
}

int CGridSheetItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int CGridSheetItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant CGridSheetItemModel::data(const QModelIndex& index, int role) const
{
    const int column = index.column() + 1;
    const int row = index.row() + 1;
    // Between a change and redraw coming back on the view may ask for cells
    // the sheet no longer has.
    if (!index.isValid() || !m_sheet.IsCell(column, row))
        return QVariant();
    const CGridCellType& type = m_sheet.GetCellType(column, row);
    switch (role)
    {
    case Qt::DisplayRole:
        // Check boxes show no text: their state comes from CheckStateRole, and the delegate draws
        // the indicator.
        if (type.GetKind() == EGridCellKind::CheckBox)
            return QVariant();
        return QString::fromStdString(m_sheet.GetDisplayText(column, row));
    case Qt::EditRole:
        // The editor starts from what the user sees for dates, whose typed
        // form is the displayed one, and from the stored text otherwise.
        if (type.GetKind() == EGridCellKind::Date)
            return QString::fromStdString(m_sheet.GetDisplayText(column, row));
        return QString::fromStdString(m_sheet.GetText(column, row));
    case StoredTextRole:
        return QString::fromStdString(m_sheet.GetText(column, row));
    case Qt::CheckStateRole:
        if (type.GetKind() != EGridCellKind::CheckBox)
            return QVariant();
        // Only the exact stored text "1" is checked; any other text is unchecked.
        return m_sheet.GetText(column, row) == "1" ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        return QBrush(GridQColor(m_sheet.GetBackColour(column, row)));
    case Qt::ForegroundRole:
        return QBrush(GridQColor(m_sheet.GetTextColour(column, row)));
    case Qt::FontRole:
        if (m_sheet.IsBold(column, row))
        {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(QtAlignment(m_sheet.GetShownAlignment(column, row)));
    case LockedRole:
        return m_sheet.IsLocked(column, row);
    case CellKindRole:
        return static_cast<int>(type.GetKind());
    case ButtonPictureRole:
        return QString::fromStdString(type.GetPicture());
    default:
        break;
    }
    return QVariant();
}

QVariant CGridSheetItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Section 0 of the horizontal header reads sheet cell (1, 0), and vertical section 0 reads
    // cell (0, 1).
    if (orientation == Qt::Horizontal)
        return QString::fromStdString(m_sheet.GetDisplayText(section + 1, 0));
    return QString::fromStdString(m_sheet.GetDisplayText(0, section + 1));
}

Qt::ItemFlags CGridSheetItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsEditable(index.column() + 1, index.row() + 1))
        flags |= Qt::ItemIsEditable;
    return flags;
}

void CGridSheetItemModel::OnGridCellsChanged(const CGridRange& cells)
{
    // Clamped to the model's own counts, which may lag the sheet until the structure callback
    // runs. With m_rows at 10, a change to sheet rows 5 to 20 is sent as Qt rows 4 to 9.
    const int lastRow = std::min(cells.lastRow, m_rows);
    const int lastColumn = std::min(cells.lastColumn, m_columns);
    // A change that lies wholly beyond the known rows or columns is dropped; the structure
    // callback announces every cell once it runs.
    if (cells.firstRow > lastRow || cells.firstColumn > lastColumn)
        return;
    emit dataChanged(index(cells.firstRow - 1, cells.firstColumn - 1), index(lastRow - 1, lastColumn - 1));
}

void CGridSheetItemModel::OnGridStructureChanged()
{
    const int rows = m_sheet.GetRowCount();
    const int columns = m_sheet.GetColumnCount();
    // Rows and columns are reconciled separately, by growing or cutting at the end. Each count is
    // updated between its begin and end calls, so the view sees the new count once the end call is
    // made.
    if (rows > m_rows)
    {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
    else if (rows < m_rows)
    {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    if (columns > m_columns)
    {
        beginInsertColumns(QModelIndex(), m_columns, columns - 1);
        m_columns = columns;
        endInsertColumns();
    }
    else if (columns < m_columns)
    {
        beginRemoveColumns(QModelIndex(), columns, m_columns - 1);
        m_columns = columns;
        endRemoveColumns();
    }
    // Cells kept through the change may have new contents, and headers may have new texts, so
    // everything is announced, again only when the table is not empty.
    if (m_columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
    if (m_rows > 0)
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    if (m_rows > 0 && m_columns > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
    // Emitted last, once the counts and the data are current.
    emit LayoutChangedBySheet();
}
