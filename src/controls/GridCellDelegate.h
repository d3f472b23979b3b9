#pragma once

// Paints and edits the cells of a CSpreadGrid: check boxes and push buttons
// are drawn in the platform style, and a committed editor text goes to the
// grid's input rules (the only road by which a user edit reaches the sheet).

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class CSpreadGrid;

class CGridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CGridCellDelegate(CSpreadGrid& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Enter on a text the cell refuses beeps, says what the cell takes in
    // one box and keeps the editor open on the typed text behind it. Leaving
    // the cell otherwise (a click on another cell, Tab) with such a text
    // beeps, closes the editor on the old value and then says what the cell
    // takes, once the mouse button is up; not when the grid has left editing,
    // is hidden or closed by then, or another question is up. The click of a
    // button of the window that took the focus is held, unless the button
    // only closes the window (ClosingButton.h).
    bool eventFilter(QObject* object, QEvent* event) override;

    // The button cell under the pressed mouse, drawn sunken; -1 for none.
    void SetPressedButton(int column, int row);

private:
    // What to tell of a refused text: what the cell takes; empty when its
    // type names no rule.
    QString RefusalText(int column, int row, const QString& typed) const;
    // Enter on a refused text: the box over the open editor.
    void RefuseOnEnter(QWidget* editor, int column, int row, const QString& typed);
    // Ends the edit when the focus next goes anywhere but the editor.
    void EndEditWhenFocusGoesElsewhere(QWidget* editor);
    // The refusal of a closed editor, told when the grid is free to tell it.
    void TellClosedEditorRefusal() const;

    CSpreadGrid& m_grid;
    int m_pressedColumn = -1;
    int m_pressedRow = -1;
    // The editor under a modal window it brought up (its refusal box, or a
    // question its commit asked): losing the focus to that window neither
    // commits nor closes it.
    mutable QPointer<QWidget> m_editorUnderBox;
    // The refusal of an editor closed on a refused text, not told yet.
    mutable QString m_closedEditorRefusal;
    // The refused cell, when the click that left it was held on a button of
    // the grid's window (OK): the edit goes on there once the box is closed.
    mutable QPersistentModelIndex m_cellToEditAgain;
};
