#include "shell/ExtTreeCtrl.h"

#include "series/Object.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

constexpr int kDataRole = Qt::UserRole + 1;

}  // namespace

CExtTreeCtrl::CExtTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

CObject* CExtTreeCtrl::GetItemData(const QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    return reinterpret_cast<CObject*>(item->data(0, kDataRole).value<quintptr>());
}

QTreeWidgetItem* CExtTreeCtrl::FindItem(QTreeWidgetItem* start, const CObject* data, int depthLimit)
{
    if (!start)
        return nullptr;
    if (GetItemData(start) == data)
        return start;
    if (depthLimit <= 0)
        return nullptr;
    for (int i = 0; i < start->childCount(); ++i)
    {
        if (QTreeWidgetItem* found = FindItem(start->child(i), data, depthLimit - 1))
            return found;
    }
    return nullptr;
}

QTreeWidgetItem* CExtTreeCtrl::InsertItemWithData(QTreeWidgetItem* parent, const QString& text, CObject* data,
                                                  int position)
{
    // The item is this call's until its parent holds it: a failure before
    // (memory running out) frees it and its label, one after leaves it to
    // the parent.
    auto item = std::make_unique<QTreeWidgetItem>(QStringList{text});
    item->setData(0, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
    QTreeWidgetItem* root = parent ? parent : invisibleRootItem();
    try
    {
        if (position < 0 || position > root->childCount())
            root->addChild(item.get());
        else
            root->insertChild(position, item.get());
    }
    catch (...)
    {
        if (root->indexOfChild(item.get()) >= 0)
            item.release();
        throw;
    }
    return item.release();
}

QTreeWidgetItem* CExtTreeCtrl::InsertItemWithState(QTreeWidgetItem* parent, const QString& text, CObject* data,
                                                   bool expanded, int position)
{
    QTreeWidgetItem* item = InsertItemWithData(parent, text, data, position);
    item->setExpanded(expanded);
    return item;
}

QTreeWidgetItem* CExtTreeCtrl::ItemFromPoint(const QPoint& point) const
{
    const auto textContains = [this, point](QTreeWidgetItem* item) {
        if (!item || item->isHidden())
            return false;
        const QRect row = visualItemRect(item);
        if (!row.isValid())
            return false;
        // The text starts at the row's left (after the indentation) and is
        // as wide as the text itself.
        const int width = fontMetrics().horizontalAdvance(item->text(0)) + 8;
        const QRect text(row.left(), row.top(), width, row.height());
        return text.contains(point);
    };
    if (textContains(currentItem()) && currentItem()->isSelected())
        return currentItem();
    for (QTreeWidgetItem* item = itemAt(0, 0); item; item = itemBelow(item))
    {
        if (textContains(item))
            return item;
        if (visualItemRect(item).top() > viewport()->height())
            break;
    }
    return nullptr;
}

QTreeWidgetItem* CExtTreeCtrl::SelectItemByData(const CObject* data, int depthLimit)
{
    QTreeWidgetItem* selected = currentItem();
    if (selected && GetItemData(selected) == data)
        return selected;
    QTreeWidgetItem* found = FindItem(topLevelItem(0), data, depthLimit);
    if (found)
        setCurrentItem(found);
    return found;
}

void CExtTreeCtrl::SortChildren(QTreeWidgetItem* parent,
                                const std::function<bool(const QTreeWidgetItem*, const QTreeWidgetItem*)>& before)
{
    if (!parent || parent->childCount() < 2)
        return;
    const QSignalBlocker blockTree(this);
    const QSignalBlocker blockSelection(selectionModel());
    QTreeWidgetItem* current = currentItem();
    struct Kept
    {
        QTreeWidgetItem* item;
        bool expanded;
    };
    std::vector<Kept> expandedStates;
    const auto keepStates = [&expandedStates](QTreeWidgetItem* item, const auto& self) -> void {
        expandedStates.push_back({item, item->isExpanded()});
        for (int i = 0; i < item->childCount(); ++i)
            self(item->child(i), self);
    };
    for (int i = 0; i < parent->childCount(); ++i)
        keepStates(parent->child(i), keepStates);

    QList<QTreeWidgetItem*> children = parent->takeChildren();
    std::stable_sort(children.begin(), children.end(), before);
    parent->addChildren(children);
    for (const Kept& kept : expandedStates)
        kept.item->setExpanded(kept.expanded);
    if (current)
    {
        setCurrentItem(current);
        current->setSelected(true);
    }
    viewport()->update();
}

void CExtTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    // A right-button press selects the item it is on, so that the popup
    // shown on the release, and the commands in it, are that item's. No
    // drag or rubber band starts from it.
    if (event->button() == Qt::RightButton)
    {
        event->accept();
        if (QTreeWidgetItem* item = ItemFromPoint(event->position().toPoint()); item && item != currentItem())
            setCurrentItem(item);
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CExtTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
    {
        event->accept();
        emit RightButtonReleased(event->position().toPoint());
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void CExtTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // No default handling: a double-click neither expands nor collapses.
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit ItemDoubleClicked(event->globalPosition().toPoint());
}

void CExtTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The keypad's Enter comes with the keypad modifier.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    QTreeWidgetItem* current = currentItem();
    if (current && (key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier)
    {
        event->accept();
        emit OpenKeyPressed();
        return;
    }
    if (current && ((key == Qt::Key_F10 && modifiers == Qt::ShiftModifier) ||
                    (key == Qt::Key_Menu && modifiers == Qt::NoModifier)))
    {
        event->accept();
        scrollToItem(current);
        emit MenuKeyPressed(visualItemRect(current).bottomLeft());
        return;
    }
    if (key == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier)
    {
        if (current && current->parent())
            setCurrentItem(current->parent());
        event->accept();
    }
    else
    {
        QTreeWidget::keyPressEvent(event);
    }
    emit KeyPressed(key);
}

void CExtTreeCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // No default context menu: the bar shows its own on the release, and on
    // the menu key's press (the context-menu event some platforms send
    // after that press would show it twice).
    event->accept();
}
