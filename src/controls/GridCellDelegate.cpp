#include "controls/GridCellDelegate.h"

#include "controls/ClosingButton.h"
#include "controls/GridSheetItemModel.h"
#include "controls/SpreadGrid.h"

#include "controls/UiHooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <memory>
#include <utility>

CGridCellDelegate::CGridCellDelegate(CSpreadGrid& grid) : QStyledItemDelegate(&grid), m_grid(grid)
{
}

void CGridCellDelegate::SetPressedButton(int column, int row)
{
    m_pressedColumn = column;
    m_pressedRow = row;
}

void CGridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto kind = static_cast<EGridCellKind>(index.data(CGridSheetItemModel::CellKindRole).toInt());
    if (kind != EGridCellKind::Button && kind != EGridCellKind::CheckBox)
    {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    // Background (and the selection) as for any cell.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    if (kind == EGridCellKind::CheckBox)
    {
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled;
        box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option.widget);
        box.rect = QRect(option.rect.center() - indicator.center() + indicator.topLeft(), indicator.size());
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
        return;
    }

    QStyleOptionButton button;
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.state = QStyle::State_Enabled;
    const bool pressed = index.column() + 1 == m_pressedColumn && index.row() + 1 == m_pressedRow;
    button.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    const QString picture = index.data(CGridSheetItemModel::ButtonPictureRole).toString();
    if (!picture.isEmpty())
    {
        button.icon = QIcon(picture);
        const int side = std::max(8, button.rect.height() - 6);
        button.iconSize = QSize(side, side);
    }
    else
    {
        button.text = index.data(Qt::DisplayRole).toString();
    }
    const QVariant font = index.data(Qt::FontRole);
    painter->save();
    if (font.isValid())
        painter->setFont(font.value<QFont>());
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    painter->restore();
}

namespace
{

const char* const kColumnProperty = "gridColumn";
const char* const kRowProperty = "gridRow";

} // namespace

QWidget* CGridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setProperty(kColumnProperty, index.column() + 1);
    editor->setProperty(kRowProperty, index.row() + 1);
    return editor;
}

bool CGridCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    // The editor gives the focus to a box or question it brought up: the
    // view must not commit and close it behind that window.
    if (event->type() == QEvent::FocusOut && m_editorUnderBox && object == m_editorUnderBox.data())
        return false;
    if (event->type() == QEvent::KeyPress)
    {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* line = qobject_cast<QLineEdit*>(object);
        if (line && (key == Qt::Key_Return || key == Qt::Key_Enter))
        {
            const int column = line->property(kColumnProperty).toInt();
            const int row = line->property(kRowProperty).toInt();
            if (!m_grid.GetSheet().AcceptsInput(column, row, line->text().toStdString()))
            {
                // The cell stays in edit; the user is told what it takes.
                // The editor may be gone when the box closes: the event is
                // taken here either way.
                RefuseOnEnter(line, column, row, line->text());
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void CGridCellDelegate::RefuseOnEnter(QWidget* editor, int column, int row, const QString& typed)
{
    CUiHooks::Beep();
    const QString message = RefusalText(column, row, typed);
    if (message.isEmpty())
        return;
    const QPointer<QWidget> guard(editor);
    const QPointer<CGridCellDelegate> self(this);
    m_editorUnderBox = editor;
    CUiHooks::MessageBox(&m_grid, message, QStringLiteral("Invalid value"), QMessageBox::Warning, QMessageBox::Ok);
    if (!self)
        return;
    m_editorUnderBox = nullptr;
    if (!guard)
        return;
    guard->activateWindow();
    guard->setFocus();
    if (!guard->hasFocus())
        EndEditWhenFocusGoesElsewhere(guard);
}

void CGridCellDelegate::EndEditWhenFocusGoesElsewhere(QWidget* editor)
{
    // The window manager may leave the grid's window inactive when the box
    // closes: the editor then never learns that the user went on elsewhere
    // (a click in the window gives the focus straight to what was clicked).
    // The edit ends as leaving the cell ends it, unless the focus comes back
    // to the editor first.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(qApp, &QApplication::focusChanged, editor,
                          [self = QPointer<CGridCellDelegate>(this), guard = QPointer<QWidget>(editor),
                           connection](QWidget*, QWidget* now) {
                              if (!self || !guard)
                              {
                                  QObject::disconnect(*connection);
                                  return;
                              }
                              if (!now || QApplication::activePopupWidget())
                                  return;
                              QObject::disconnect(*connection);
                              if (now == guard || guard->isAncestorOf(now))
                                  return;
                              emit self->commitData(guard);
                              if (guard)
                                  emit self->closeEditor(guard, QAbstractItemDelegate::NoHint);
                          });
}

void CGridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // A key that started the editing arrives after this and replaces the
    // selected text.
    auto* line = static_cast<QLineEdit*>(editor);
    line->setText(index.data(Qt::EditRole).toString());
    line->selectAll();
}

QString CGridCellDelegate::RefusalText(int column, int row, const QString& typed) const
{
    const std::string allowed = m_grid.GetSheet().GetCellType(column, row).DescribeAllowedInput();
    if (allowed.empty())
        return QString();
    return QStringLiteral("\"%1\" is not accepted here. %2").arg(typed, QString::fromStdString(allowed));
}

void CGridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    const auto* line = static_cast<QLineEdit*>(editor);
    const int column = index.column() + 1;
    const int row = index.row() + 1;
    const std::string typed = line->text().toStdString();
    if (m_grid.GetItemModel().IsEditable(column, row) && !m_grid.GetSheet().AcceptsInput(column, row, typed))
    {
        // Left by a click elsewhere (or by Tab): the editor closes with the
        // cell's value as it was, and the user is told why once the grid is
        // free to tell it. A click on a button of the window that does more
        // than close it (OK) would act on the value kept before the box is
        // up: it is held, and the next click acts.
        CUiHooks::Beep();
        HoldClickAfterRefusal(*editor);
        QString message = RefusalText(column, row, line->text());
        if (message.isEmpty())
            return;
        m_closedEditorRefusal = message + QStringLiteral(" The cell keeps its value.");
        // A click on a button that is held leaves the user where he was: the
        // cell takes the focus back after the box, in edit, so that what he
        // types next goes into it. A click on another cell or control has
        // moved on, and stays there.
        const auto* button = qobject_cast<const QPushButton*>(QApplication::focusWidget());
        const bool held = button != nullptr && button->window() == m_grid.window() && !IsClosingButton(*button);
        m_cellToEditAgain = held ? QPersistentModelIndex(index) : QPersistentModelIndex();
        QTimer::singleShot(0, this, [this] { TellClosedEditorRefusal(); });
        return;
    }
    // The grid's owner may ask a question about the edit: the editor stays
    // open behind it, and is closed by the view once the commit is done.
    const QPointer<QWidget> outer = m_editorUnderBox;
    const QPointer<const CGridCellDelegate> self(this);
    m_editorUnderBox = editor;
    m_grid.CommitUserText(column, row, typed);
    if (self)
        m_editorUnderBox = outer;
}

void CGridCellDelegate::TellClosedEditorRefusal() const
{
    // Polled while a mouse button is down or a popup is up.
    constexpr int kWaitMilliseconds = 50;
    if (m_closedEditorRefusal.isEmpty())
        return;
    // The click that closed the editor lands first (on a button, another
    // cell, a menu it opened); the box comes after it.
    if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget())
    {
        QTimer::singleShot(kWaitMilliseconds, this, [this] { TellClosedEditorRefusal(); });
        return;
    }
    const QString message = std::exchange(m_closedEditorRefusal, QString());
    // Nothing to tell when the click ended the editing, closed or hid the
    // grid, or when another question is up (the one that took the focus).
    QWidget* modal = QApplication::activeModalWidget();
    if (m_grid.IsReadOnly() || !m_grid.isVisible() || (modal && modal != m_grid.window()))
        return;
    CUiHooks::MessageBox(&m_grid, message, QStringLiteral("Invalid value"), QMessageBox::Warning, QMessageBox::Ok);
    const QModelIndex cell = std::exchange(m_cellToEditAgain, QPersistentModelIndex());
    if (!cell.isValid() || m_grid.IsReadOnly() || !m_grid.isVisible())
        return;
    m_grid.setFocus(Qt::OtherFocusReason);
    m_grid.SetActiveCell(cell.column() + 1, cell.row() + 1);
    m_grid.edit(cell);
}
