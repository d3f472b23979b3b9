#pragma once

// The tree control of the project tree bar. Each item may carry a project
// object (a station or a pooling group, never owned). A double-click never
// expands or collapses an item, a right-button press selects the item whose
// text lies under the pointer (ItemFromPoint; elsewhere the selection
// stays), and Backspace first moves the selection to the parent item. The
// bar hears of double-clicks, right-button releases and key presses through
// the signals, after the tree's own handling; the keyboard's ways to a
// double-click (Return or Enter) and to a right-click (Shift+F10 or the menu
// key) on the current item come as signals of their own.

#include <QTreeWidget>

#include <climits>
#include <functional>

class CObject;

class CExtTreeCtrl : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int kNoDepthLimit = INT_MAX;

    explicit CExtTreeCtrl(QWidget* parent = nullptr);

    // The object an item carries; null for none (or a null item).
    static CObject* GetItemData(const QTreeWidgetItem* item);

    // The start item when it carries the object; else, while depthLimit is
    // above 0, the first match below each child in order (depthLimit lowered
    // by one per level). Null when none carries it.
    static QTreeWidgetItem* FindItem(QTreeWidgetItem* start, const CObject* data, int depthLimit);

    // A new child of parent (a root item for null) carrying the object, at
    // the position among the children (-1 or beyond the end: last).
    QTreeWidgetItem* InsertItemWithData(QTreeWidgetItem* parent, const QString& text, CObject* data,
                                        int position = -1);
    // The same, expanded or collapsed as asked.
    QTreeWidgetItem* InsertItemWithState(QTreeWidgetItem* parent, const QString& text, CObject* data, bool expanded,
                                         int position = -1);

    // The item whose text lies under the point (viewport coordinates): the
    // selected one when it does, else the first visible one that does; null
    // for none.
    QTreeWidgetItem* ItemFromPoint(const QPoint& point) const;

    // The selected item when it carries the object; else the first item
    // carrying it below the first root item (within depthLimit), which is
    // selected. Null when none carries it.
    QTreeWidgetItem* SelectItemByData(const CObject* data, int depthLimit);

    // Sorts the children of parent by the order given: true when a goes
    // before b. Keeps the selection, the expanded states and the current
    // item, and sends no selection change.
    void SortChildren(QTreeWidgetItem* parent,
                      const std::function<bool(const QTreeWidgetItem*, const QTreeWidgetItem*)>& before);

signals:
    // A left double-click (the position in global coordinates).
    void ItemDoubleClicked(const QPoint& globalPosition);
    // The right button went up (the position in viewport coordinates).
    void RightButtonReleased(const QPoint& position);
    // A key press, after the tree's own handling.
    void KeyPressed(int key);
    // Return or Enter with an item current: what a double-click on it does.
    void OpenKeyPressed();
    // Shift+F10 or the menu key with an item current, brought into view: its
    // popup, placed at the position (viewport coordinates) below the item's
    // text.
    void MenuKeyPressed(const QPoint& position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
