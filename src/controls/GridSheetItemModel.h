#pragma once

// Shows a CGridSheetModel to Qt's item views: one item per cell, the header
// and label texts as header data, the formats as data roles. It keeps its own
// row and column counts so that a grid refilled while redraw was off reaches
// the view as one change when redraw comes back on.

#include "controls/gridmodel/GridSheetModel.h"

#include <QAbstractTableModel>
#include <QColor>

// 0xRRGGBB to a Qt colour.
inline QColor GridQColor(std::uint32_t rgb)
{
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

class CGridSheetItemModel : public QAbstractTableModel, private CIGridSheetObserver
{
    Q_OBJECT

public:
    // Roles beyond Qt's own.
    enum Role
    {
        StoredTextRole = Qt::UserRole + 1, // the cell's stored text
        LockedRole,                         // whether the cell is locked
        CellKindRole,                       // EGridCellKind as int
        ButtonPictureRole,                  // a button's picture name, or empty
    };

    explicit CGridSheetItemModel(CGridSheetModel& sheet, QObject* parent = nullptr);
    ~CGridSheetItemModel() override;

    CGridSheetModel& GetSheet() const { return m_sheet; }

    // In read-only operation no cell is editable.
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_readOnly; }
    // Whether the user may type into the cell: normal operation, unlocked,
    // and a type that takes typed text.
    bool IsEditable(int column, int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // Widths, hidden columns or shown headers may have changed.
    void LayoutChangedBySheet();

private:
    void OnGridCellsChanged(const CGridRange& cells) override;
    void OnGridStructureChanged() override;

    CGridSheetModel& m_sheet;
    int m_rows = 0;
    int m_columns = 0;
    bool m_readOnly = false;
};
