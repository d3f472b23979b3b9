/*
 * Every item drawing, in the open list and in the closed box, goes to the subclass's DrawItem with
 * the item's Qt::UserRole data. The list delegate takes each row's height from ItemHeight, and
 * paintEvent lets the style draw only the box and arrow before DrawItem fills the edit field.
 */
#include "controls/OwnerDrawCombo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace
{

class COwnerDrawDelegate final : public QStyledItemDelegate
{
public:
    explicit COwnerDrawDelegate(const COwnerDrawCombo& combo) : QStyledItemDelegate(nullptr), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Saving and restoring around DrawItem keeps the pen, brush and render hints a subclass
        // sets from reaching the view's next item.
        painter->save();
        m_combo.DrawItem(*painter, option.rect, index.data(Qt::UserRole).toInt(),
                         option.state.testFlag(QStyle::State_Selected));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        (void)index;
        return {option.rect.width(), m_combo.ItemHeight()};
    }

private:
    const COwnerDrawCombo& m_combo;
};

}  // namespace

COwnerDrawCombo::COwnerDrawCombo(QWidget* parent) : QComboBox(parent)
{
    auto* delegate = new COwnerDrawDelegate(*this);
    delegate->setParent(this);
    setItemDelegate(delegate);
}

int COwnerDrawCombo::GetItemData(int index) const
{
    if (index < 0 || index >= count())
        return -1;
    return itemData(index, Qt::UserRole).toInt();
}

void COwnerDrawCombo::paintEvent(QPaintEvent* event)
{
    (void)event;
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Cleared so that the style draws no item text or icon under the sample drawn below.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawItem(painter, field.adjusted(1, 1, -1, -1), GetItemData(currentIndex()), false);
}
