/*
 * Examines a laid-out window and reports layout faults as records with the window's name, a kind,
 * the widget, a text, and needed and given sizes. CheckWindow checks the frame and titles against
 * the room. It then runs CChecker over the visible widgets for cut texts, children clipped by
 * their parents, and grids showing too few rows or hidden columns. Last, CScrolledOutChecker looks
 * for read controls a scroll area hides when the window could have opened larger. Separate
 * functions check frames tiled in an MDI area, and Describe turns a fault into one line.
 */
#include "layout/LayoutCheck.h"

#include "controls/SpreadGrid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRegion>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>
#include <QToolButton>

#include <algorithm>

namespace layout_check
{

namespace
{

// Rows of a grid looked at for cut cell texts: the grids show tens of rows
// at most; longer lists repeat the same columns.
constexpr int kCellRowsLooked = 60;

// A rectangle as "x,y wxh" and a size as "wxh".
QString RectText(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString SizeText(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString WidgetName(const QWidget& widget)
{
    // The class name, with '#' and the object name when there is one, so that faults on widgets of
    // one class can be told apart.
    QString name = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.objectName().isEmpty())
        name += QLatin1Char('#') + widget.objectName();
    return name;
}

// The text as drawn: mnemonics removed, rich text as plain text.
QString ShownText(const QString& text, bool mnemonics)
{
    QString shown = text;
    // Rich text is measured as the plain text of its markup.
    if (Qt::mightBeRichText(shown))
    {
        QTextDocument document;
        document.setHtml(shown);
        shown = document.toPlainText();
    }
    else if (mnemonics)
    {
        // A doubled ampersand shows as one and a lone one is not drawn: doubles are set aside as
        // character 1 while lone ones are removed, then restored, so "Save && &Close" gives "Save
        // & Close".
        shown.replace(QLatin1String("&&"), QStringLiteral("\x01"));
        shown.remove(QLatin1Char('&'));
        shown.replace(QChar(1), QLatin1Char('&'));
    }
    // A tab in a menu-like text starts its shortcut column.
    return shown;
}

int WidestLine(const QFontMetrics& metrics, const QString& text)
{
    // A multi-line text needs only the room of its widest line; an empty text gives 0.
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Checks one window's widget tree and appends each fault to the caller's vector, which it holds by
// reference, so that vector must outlive it.
class CChecker
{
public:
    CChecker(const QString& window, const QRect& room, std::vector<CLayoutFault>& faults)
        : m_window(window), m_room(room), m_faults(faults)
    {
    }

    void Visit(QWidget& widget, const QWidget& top)
    {
        // The window itself is checked even when not shown; any other widget hidden relative to it
        // is skipped with its children.
        if (!widget.isVisibleTo(&top) && &widget != &top)
            return;
        CheckText(widget);
        if (auto* grid = qobject_cast<CSpreadGrid*>(&widget))
            CheckRows(*grid);
        if (auto* view = qobject_cast<QTableView*>(&widget))
            CheckTable(*view);
        if (auto* tree = qobject_cast<QTreeView*>(&widget))
            CheckTree(*tree, QModelIndex());
        // Controls with inner parts end the walk; their texts are measured, if at all, by
        // CheckText on the control itself.
        if (!DescendInto(widget))
            return;
        // Content that its parent scrolls (a scroll area's viewport, or a
        // page with scroll bars of its own) may be larger than the parent.
        const bool scrolledContents = IsScrollViewport(widget) || HasVisibleScrollBar(widget);
        for (QObject* object : widget.children())
        {
            auto* child = qobject_cast<QWidget*>(object);
            // Separate windows and hidden children are skipped; MDI child frames are left to the
            // tiled-frame checks.
            if (!child || child->isWindow() || !child->isVisibleTo(&top))
                continue;
            if (qobject_cast<QMdiSubWindow*>(child))
                continue;
            // A child is clipped when its geometry, in the parent's coordinates, is not wholly
            // inside the parent; children named qt_ and those of zero size are ignored. A child at
            // x 90 and 20 wide in a 100-wide parent gives needed 110 and given 100.
            if (!scrolledContents && !child->objectName().startsWith(QLatin1String("qt_")) &&
                child->width() > 0 && child->height() > 0 && !widget.rect().contains(child->geometry()))
                Add("clipped", *child,
                    QStringLiteral("(%1) in %2 (%3)")
                        .arg(RectText(child->geometry()))
                        .arg(WidgetName(widget))
                        .arg(SizeText(widget.size())),
                    child->geometry().right() + 1, widget.width());
            Visit(*child, top);
        }
    }

private:
    void Add(const char* kind, const QWidget& widget, const QString& text, int needed, int given)
    {
        m_faults.push_back({m_window, QString::fromLatin1(kind), WidgetName(widget), text, needed, given});
    }

    // True for a scroll area's viewport, whose contents may be larger than it.
    static bool IsScrollViewport(const QWidget& widget)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(widget.parentWidget());
        return area && area->viewport() == &widget;
    }

    // Looks only at direct children, and at each bar's own visibility.
    static bool HasVisibleScrollBar(const QWidget& widget)
    {
        for (QObject* object : widget.children())
        {
            auto* bar = qobject_cast<QScrollBar*>(object);
            if (bar && bar->isVisible())
                return true;
        }
        return false;
    }

public:
    // Controls whose parts are their own business.
    static bool DescendInto(const QWidget& widget)
    {
        return !(qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
                 qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QTabBar*>(&widget) ||
                 qobject_cast<const QAbstractItemView*>(&widget) || qobject_cast<const QScrollBar*>(&widget) ||
                 qobject_cast<const QMenuBar*>(&widget) || qobject_cast<const QMdiArea*>(&widget) ||
                 qobject_cast<const QAbstractButton*>(&widget));
    }

private:
    // Measures the text of a label or common control against the room its style gives it; each
    // branch returns once its kind matches, and a tab bar is checked tab by tab.
    void CheckText(QWidget& widget)
    {
        const QFontMetrics metrics = widget.fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(&widget))
        {
            // Wrapped labels reflow, empty ones have nothing to cut, and a label placed directly
            // in a scroll area's viewport may scroll wider than it shows. A label with no parent
            // widget is not allowed for here.
            if (label->wordWrap() || label->text().isEmpty() || IsScrollViewport(*label->parentWidget()))
                return;
            // Mnemonics are stripped only for a label with a buddy, the case in which QLabel
            // treats ampersands as mnemonics.
            const QString text = ShownText(label->text(), label->buddy() != nullptr);
            // The margin counts on both sides and the indent once; a negative indent counts as
            // none.
            const int margins = 2 * label->margin() + std::max(0, label->indent());
            const int needed = WidestLine(metrics, text) + margins;
            const int given = label->contentsRect().width();
            if (needed > given)
                Add("text", *label, text, needed, given);
            const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
            // n lines take one line height plus n-1 line spacings: a height of 15 and a spacing of
            // 17 over 3 lines gives 45 + 4 = 49.
            const int neededHeight = lines * metrics.height() - (lines - 1) * (metrics.height() - metrics.lineSpacing());
            const int givenHeight = label->contentsRect().height();
            // A pixel or two of the line's descent may go.
            if (neededHeight - 2 > givenHeight)
                Add("text height", *label, text, neededHeight, givenHeight);
            return;
        }
        if (auto* box = qobject_cast<QCheckBox*>(&widget))
        {
            // Check and radio boxes compare their style's size hint, indicator included, with
            // their width.
            if (!box->text().isEmpty() && box->sizeHint().width() > box->width())
                Add("text", *box, ShownText(box->text(), true), box->sizeHint().width(), box->width());
            return;
        }
        if (auto* radio = qobject_cast<QRadioButton*>(&widget))
        {
            if (!radio->text().isEmpty() && radio->sizeHint().width() > radio->width())
                Add("text", *radio, ShownText(radio->text(), true), radio->sizeHint().width(), radio->width());
            return;
        }
        if (auto* button = qobject_cast<QPushButton*>(&widget))
        {
            if (button->text().isEmpty())
                return;
            QStyleOptionButton option;
            option.initFrom(button);
            // The contents rect is asked for with the button's own default state, since the style
            // may size it by that state.
            option.features = button->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const QString text = ShownText(button->text(), true);
            int needed = WidestLine(metrics, text);
            // An icon adds its width plus a 4-pixel gap: a 16-pixel icon beside a 60-pixel text
            // needs 80.
            if (!button->icon().isNull())
                needed += button->iconSize().width() + 4;
            if (needed > contents.width())
                Add("text", *button, text, needed, contents.width());
            return;
        }
        if (auto* group = qobject_cast<QGroupBox*>(&widget))
        {
            if (group->title().isEmpty())
                return;
            const QString text = ShownText(group->title(), true);
            // The whole box width is the room: a 100-pixel title needs 112, and a checkable box
            // adds the indicator width and 6 more.
            int needed = metrics.horizontalAdvance(text) + 12;
            if (group->isCheckable())
                needed += group->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
            if (needed > group->width())
                Add("text", *group, text, needed, group->width());
            return;
        }
        if (auto* combo = qobject_cast<QComboBox*>(&widget))
        {
            // Only the current text is measured, in the edit field the style leaves beside the
            // arrow.
            const QString text = combo->currentText();
            if (text.isEmpty())
                return;
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            const QRect field =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            int needed = metrics.horizontalAdvance(text);
            if (!combo->itemIcon(combo->currentIndex()).isNull())
                needed += combo->iconSize().width() + 4;
            if (needed > field.width())
                Add("text", *combo, text, needed, field.width());
            return;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(&widget))
        {
            // Empty fields are skipped, and so are fields whose echo mode does not show their text
            // as typed.
            if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal)
                return;
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
            const QMargins margins = edit->textMargins();
            // The room is the style's contents rect less the text margins and 4 more pixels.
            const int given = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() -
                              margins.left() - margins.right() - 4;
            const int needed = metrics.horizontalAdvance(edit->text());
            if (needed > given)
                Add("text", *edit, edit->text(), needed, given);
            return;
        }
        if (auto* tabs = qobject_cast<QTabBar*>(&widget))
        {
            // A visible tab must hold its text, the style's tab space and any icon, and must lie
            // inside the bar; a tab past the bar's end is reported as hidden, needing its right
            // edge plus one.
            const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
            for (int i = 0; i < tabs->count(); ++i)
            {
                if (!tabs->isTabVisible(i))
                    continue;
                const QString text = ShownText(tabs->tabText(i), true);
                const QRect rect = tabs->tabRect(i);
                int needed = metrics.horizontalAdvance(text) + space;
                if (!tabs->tabIcon(i).isNull())
                    needed += tabs->iconSize().width() + 4;
                if (needed > rect.width())
                    Add("text", *tabs, text, needed, rect.width());
                if (!tabs->rect().contains(rect))
                    Add("hidden tab", *tabs, text, rect.right() + 1, tabs->width());
            }
        }
    }

    void CheckTable(QTableView& view)
    {
        // Header sections and cell texts are measured with the model's font for an item when the
        // model gives one, else with the header's or view's font.
        QAbstractItemModel* model = view.model();
        if (!model)
            return;
        const int margin = view.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &view);
        QHeaderView* columns = view.horizontalHeader();
        if (columns->isVisible())
        {
            for (int column = 0; column < model->columnCount(); ++column)
            {
                // Hidden or zero-width columns show no text that could be cut.
                if (view.isColumnHidden(column) || columns->sectionSize(column) == 0)
                    continue;
                const QString text = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
                const QVariant font = model->headerData(column, Qt::Horizontal, Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : columns->font());
                const int needed = WidestLine(metrics, text) + 2 * margin;
                if (!text.isEmpty() && needed > columns->sectionSize(column))
                    Add("text", view, QStringLiteral("column header \"%1\"").arg(text), needed,
                        columns->sectionSize(column));
            }
        }
        QHeaderView* rows = view.verticalHeader();
        // Both row headers and cells are looked at only in the first kCellRowsLooked rows: a
        // 500-row model has 60 examined.
        const int rowsLooked = std::min(model->rowCount(), kCellRowsLooked);
        if (rows->isVisible())
        {
            for (int row = 0; row < rowsLooked; ++row)
            {
                if (view.isRowHidden(row))
                    continue;
                const QString text = model->headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
                const QVariant font = model->headerData(row, Qt::Vertical, Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : rows->font());
                const int needed = WidestLine(metrics, text) + 2 * margin;
                // Every row header shares the vertical header's width as its room.
                if (!text.isEmpty() && needed > rows->width())
                    Add("text", view, QStringLiteral("row header \"%1\"").arg(text), needed, rows->width());
            }
        }
        // Cell texts: the delegate keeps 3 pixels each side and the grid line
        // takes one.
        for (int row = 0; row < rowsLooked; ++row)
        {
            if (view.isRowHidden(row))
                continue;
            for (int column = 0; column < model->columnCount(); ++column)
            {
                // A joined cell spans more than one column or row, so its text has no single
                // column to measure against and is skipped.
                if (view.isColumnHidden(column) || view.rowSpan(row, column) != 1 ||
                    view.columnSpan(row, column) != 1)
                    continue;
                const QModelIndex index = model->index(row, column);
                const QString text = model->data(index, Qt::DisplayRole).toString();
                // Empty cells and cells with a check state are left out.
                if (text.isEmpty() || model->data(index, Qt::CheckStateRole).isValid())
                    continue;
                const QVariant font = model->data(index, Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view.font());
                // 8 covers the 3 pixels on each side and the grid line, with one to spare: a
                // 40-pixel text needs a column of 48.
                const int needed = WidestLine(metrics, text) + 8;
                const int given = view.columnWidth(column);
                if (needed > given)
                    Add("text", view,
                        QStringLiteral("cell (%1, %2) \"%3\"").arg(column + 1).arg(row + 1).arg(text), needed,
                        given);
            }
        }
    }

    // The items shown (their parents expanded) fit the tree's width.
    void CheckTree(QTreeView& tree, const QModelIndex& parent)
    {
        // Only column 0 is measured; a branch is walked only when its parent is expanded, so
        // collapsed items, which have no visual rect, are not reached.
        QAbstractItemModel* model = tree.model();
        if (!model)
            return;
        for (int row = 0; row < model->rowCount(parent); ++row)
        {
            const QModelIndex index = model->index(row, 0, parent);
            const QString text = model->data(index, Qt::DisplayRole).toString();
            const QRect rect = tree.visualRect(index);
            if (!text.isEmpty() && rect.isValid())
            {
                const QVariant font = model->data(index, Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : tree.font());
                // Measured from the viewport's left with the scroll offset added back: an item at
                // x 40, scrolled by 20, with a 100-pixel text needs 40 + 20 + 100 + 6 = 166.
                int needed = rect.left() + tree.horizontalScrollBar()->value() + metrics.horizontalAdvance(text) + 6;
                if (model->data(index, Qt::DecorationRole).isValid())
                    needed += tree.iconSize().width() + 4;
                if (needed > tree.viewport()->width())
                    Add("text", tree, QStringLiteral("item \"%1\"").arg(text), needed, tree.viewport()->width());
            }
            if (tree.isExpanded(index))
                CheckTree(tree, index);
        }
    }

    void CheckRows(CSpreadGrid& grid)
    {
        // Zero or less means the grid asks for no particular count of rows, and nothing is
        // checked.
        const int asked = grid.GetSheet().GetVisibleRows();
        if (asked <= 0)
            return;
        int rows = 0;
        int shown = 0;
        const int height = grid.viewport()->height();
        for (int row = 0; row < grid.model()->rowCount(); ++row)
        {
            if (grid.isRowHidden(row))
                continue;
            ++rows;
            const int top = grid.rowViewportPosition(row);
            // A row counts as shown only when it lies wholly inside the viewport, from its top to
            // its bottom.
            if (top >= 0 && top + grid.rowHeight(row) <= height)
                ++shown;
        }
        // A grid with fewer rows than it asks for needs only those: asking for 10 with 6 unhidden
        // rows needs 6.
        const int needed = std::min(asked, rows);
        if (shown < needed)
            Add("rows", grid, QStringLiteral("rows shown of %1").arg(rows), needed, shown);
        // Its columns side by side as well, when the window could have
        // opened wide enough for them.
        if (grid.horizontalScrollBar()->isVisible())
        {
            int width = 0;
            for (int column = 0; column < grid.model()->columnCount(); ++column)
                if (!grid.isColumnHidden(column))
                    width += grid.columnWidth(column);
            const int missing = width - grid.viewport()->width();
            // Columns are reported only if the window widened by the missing width still fits the
            // room: a 700-wide window missing 200 fits a 1024-wide room, but missing 400 does not.
            if (grid.window()->width() + missing <= m_room.width())
                Add("columns", grid, QStringLiteral("columns hidden"), width, grid.viewport()->width());
        }
    }

    QString m_window;
    QRect m_room;
    std::vector<CLayoutFault>& m_faults;
};

// The controls a user reads: a label with text, a value field or a grid.
bool IsReadControl(const QWidget& widget)
{
    if (auto* label = qobject_cast<const QLabel*>(&widget))
        return !label->text().isEmpty();
    return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractItemView*>(&widget);
}

// Labels, values and grids of a scroll area's contents that lie outside the
// part of the contents in sight, when the window had room to open large
// enough for the whole contents: the frame grown by what the contents need
// beyond the viewport fits the room, direction by direction.
class CScrolledOutChecker
{
public:
    CScrolledOutChecker(const QString& window, const QRect& room, std::vector<CLayoutFault>& faults)
        : m_window(window), m_room(room), m_faults(faults)
    {
    }

    void Check(QWidget& window)
    {
        // An MDI child's size is taken as is; a top-level window's size includes the window
        // manager's frame.
        const QSize frame = qobject_cast<QMdiSubWindow*>(&window) ? window.size() : window.frameGeometry().size();
        for (QScrollArea* area : window.findChildren<QScrollArea*>())
        {
            QWidget* contents = area->widget();
            if (!contents || !area->isVisibleTo(&window) || !contents->isVisibleTo(&window))
                continue;
            // How far the contents exceed the viewport in each direction, never below zero:
            // 500x300 contents in a 400x350 viewport miss 100x0.
            const QSize missing = (contents->size() - area->viewport()->size()).expandedTo(QSize(0, 0));
            if (missing.width() == 0 && missing.height() == 0)
                continue;
            // The flags are kept as members for CheckInSight and hold for the area being visited;
            // each area overwrites them.
            m_fitsAcross = frame.width() + missing.width() <= m_room.width();
            m_fitsDown = frame.height() + missing.height() <= m_room.height();
            // A form that needs more than the whole room scrolls on every
            // screen of this size: the window it asks for is past the
            // screen's edge.
            if ((missing.width() > 0 && !m_fitsAcross) || (missing.height() > 0 && !m_fitsDown))
            {
                // When both directions are past the room, the fault names across.
                const bool across = missing.width() > 0 && !m_fitsAcross;
                const QSize needed = frame + missing;
                m_faults.push_back({m_window, QStringLiteral("form past the room"), WidgetName(*contents),
                                    QStringLiteral("the form needs a window of %1 of %2; it scrolls %3")
                                        .arg(SizeText(needed))
                                        .arg(SizeText(m_room.size()))
                                        .arg(across ? QStringLiteral("across") : QStringLiteral("down")),
                                    across ? needed.width() : needed.height(),
                                    across ? m_room.width() : m_room.height()});
            }
            // If neither direction could grow enough, no widget is blamed for being out of sight.
            if (!m_fitsAcross && !m_fitsDown)
                continue;
            m_area = area;
            m_needed = frame + missing;
            // The contents widget is not measured itself; only its descendants are.
            Visit(*contents, window);
        }
    }

private:
    void Visit(QWidget& parent, const QWidget& window)
    {
        for (QObject* object : parent.children())
        {
            auto* child = qobject_cast<QWidget*>(object);
            if (!child || child->isWindow() || !child->isVisibleTo(&window) || child->width() <= 0 ||
                child->height() <= 0)
                continue;
            if (IsReadControl(*child))
                CheckInSight(*child);
            // Descends only through containers, stopping at the same controls CChecker stops at.
            if (CChecker::DescendInto(*child))
                Visit(*child, window);
        }
    }

    void CheckInSight(const QWidget& widget)
    {
        QWidget* viewport = m_area->viewport();
        // The widget's rectangle in viewport coordinates; contents scrolled up or left give
        // negative positions.
        const QRect rect(widget.mapTo(viewport, QPoint(0, 0)), widget.size());
        const QRect sight = viewport->rect();
        const bool outAcross = rect.left() < sight.left() || rect.right() > sight.right();
        const bool outDown = rect.top() < sight.top() || rect.bottom() > sight.bottom();
        // Out of sight in a direction counts only when the window could have grown enough in that
        // direction.
        if (!(outAcross && m_fitsAcross) && !(outDown && m_fitsDown))
            return;
        QString text;
        if (auto* label = qobject_cast<const QLabel*>(&widget))
            text = ShownText(label->text(), label->buddy() != nullptr) + QLatin1Char(' ');
        text += QStringLiteral("(%1) outside the %2 in sight; the window needs %3 of %4")
                    .arg(RectText(rect))
                    .arg(SizeText(sight.size()))
                    .arg(SizeText(m_needed))
                    .arg(SizeText(m_room.size()));
        // A widget out in both directions is given the across sizes.
        m_faults.push_back({m_window, QStringLiteral("scrolled out"), WidgetName(widget), text,
                            outAcross ? m_needed.width() : m_needed.height(),
                            outAcross ? m_room.width() : m_room.height()});
    }

    QString m_window;
    QRect m_room;
    std::vector<CLayoutFault>& m_faults;
    QScrollArea* m_area = nullptr;
    QSize m_needed;
    bool m_fitsAcross = false;
    bool m_fitsDown = false;
};

}  // namespace

QString Describe(const CLayoutFault& fault)
{
    // Fields are joined by " | ", as in "Main | text | QLabel#name | Flow rate | needed 80, given
    // 64".
    return QStringLiteral("%1 | %2 | %3 | %4 | needed %5, given %6")
        .arg(fault.window, fault.kind, fault.widget, fault.text)
        .arg(fault.needed)
        .arg(fault.given);
}

std::vector<CLayoutFault> CheckWindow(QWidget& window, const QString& name, const QRect& room)
{
    std::vector<CLayoutFault> faults;
    // An MDI child's geometry is in its area's coordinates; a top-level window's frame includes
    // the window manager's decoration.
    const QRect frame = qobject_cast<QMdiSubWindow*>(&window) ? window.geometry() : window.frameGeometry();
    // needed is the farther of the frame's right and bottom edges, counted from the room's left
    // and top, and given is the larger of the room's sides.
    if (!room.contains(frame))
        faults.push_back({name, QStringLiteral("frame"), WidgetName(window),
                          QStringLiteral("frame (%1) outside (%2)").arg(RectText(frame)).arg(RectText(room)),
                          std::max(frame.right() - room.left() + 1, frame.bottom() - room.top() + 1),
                          std::max(room.width(), room.height())});
    // A child frame's title shows whole in its title bar: the frame elides
    // a title wider than its label's room.
    if (auto* child = qobject_cast<QMdiSubWindow*>(&window); child && !child->windowTitle().isEmpty())
    {
        QStyleOptionTitleBar option;
        option.initFrom(child);
        option.titleBarFlags = child->windowFlags();
        option.titleBarState = static_cast<int>(child->windowState());
        option.text = child->windowTitle();
        QStyle* style = child->style();
        // The bar is given the child's width and the style's bar height, so the label rect is what
        // the style leaves after the bar's buttons.
        option.rect = QRect(0, 0, child->width(), style->pixelMetric(QStyle::PM_TitleBarHeight, &option, child));
        const QRect label = style->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, child);
        const int needed = child->fontMetrics().horizontalAdvance(child->windowTitle());
        if (needed > label.width())
            faults.push_back({name, QStringLiteral("title"), WidgetName(window), child->windowTitle(), needed,
                              label.width()});
    }
    // A top-level window's title shows whole in the window manager's title
    // bar, which no layout of the window sees (offscreen there is no bar at
    // all): the window is as wide as its title in the bold title font and
    // the bar's icon and buttons, or nine tenths of the room for a title
    // longer than that.
    if (!qobject_cast<QMdiSubWindow*>(&window) && window.isWindow() && !window.windowTitle().isEmpty())
    {
        QFont titleFont = window.font();
        titleFont.setBold(true);
        // Capped at nine tenths of the room: with a 1000-wide room and a title and controls of
        // 1200, 900 is needed.
        const int needed = std::min(QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) +
                                        kTitleBarControlsRoom,
                                    room.width() * 9 / 10);
        if (needed > window.width())
            faults.push_back({name, QStringLiteral("title"), WidgetName(window), window.windowTitle(), needed,
                              window.width()});
    }
    // CChecker's faults come before those of CScrolledOutChecker in the result.
    CChecker checker(name, room, faults);
    checker.Visit(window, window);
    CScrolledOutChecker(name, room, faults).Check(window);
    return faults;
}

namespace
{

// A region's rectangles do not overlap, so their summed areas give its area in pixels.
long long RegionArea(const QRegion& region)
{
    long long area = 0;
    for (const QRect& rect : region)
        area += static_cast<long long>(rect.width()) * rect.height();
    return area;
}

}  // namespace

std::vector<CLayoutFault> CheckTiledFrames(const QMdiArea& area,
                                           const std::vector<std::pair<QString, QMdiSubWindow*>>& frames)
{
    std::vector<CLayoutFault> faults;
    if (frames.empty())
        return faults;
    // Each frame's even part of the viewport: 1000x600 among four frames gives 150000.
    const QRect room = area.viewport()->rect();
    const long long share =
        static_cast<long long>(room.width()) * room.height() / static_cast<long long>(frames.size());
    // Bottom to top.
    const QList<QMdiSubWindow*> stacking = area.subWindowList(QMdiArea::StackingOrder);
    for (const auto& [name, frame] : frames)
    {
        const QRect rect = frame->geometry();
        if (!room.contains(rect))
            faults.push_back({name, QStringLiteral("frame"), WidgetName(*frame),
                              QStringLiteral("tiled frame (%1) outside the viewport (%2)")
                                  .arg(RectText(rect))
                                  .arg(SizeText(room.size())),
                              std::max(rect.right() + 1, rect.bottom() + 1), std::max(room.width(), room.height())});
        const QWidget* contents = frame->widget();
        if (!contents)
            continue;
        // The contents' offset inside the frame plus the frame's place gives their rectangle in
        // the area's viewport.
        const QRect contentsRect(contents->mapTo(frame, QPoint(0, 0)) + rect.topLeft(), contents->size());
        QRegion inSight = QRegion(contentsRect).intersected(room);
        const qsizetype index = stacking.indexOf(frame);
        // Frames later in the stacking list lie above this one, and their geometry is cut away
        // unless hidden or minimized; a frame missing from the list (index -1) loses nothing.
        for (qsizetype above = index + 1; index >= 0 && above < stacking.size(); ++above)
        {
            const QMdiSubWindow* other = stacking.at(above);
            if (other->isVisible() && !other->isMinimized())
                inSight -= other->geometry();
        }
        // A quarter of the smaller of the share and the contents' area must show: 400x300 contents
        // with a share of 150000 need 30000.
        const long long needed =
            std::min(share, static_cast<long long>(contentsRect.width()) * contentsRect.height()) / 4;
        const long long shown = RegionArea(inSight);
        if (shown < needed)
            faults.push_back({name, QStringLiteral("out of sight"), WidgetName(*frame),
                              QStringLiteral("tiled frame (%1) shows %2 px² of its contents in the %3 viewport")
                                  .arg(RectText(rect))
                                  .arg(shown)
                                  .arg(SizeText(room.size())),
                              static_cast<int>(needed), static_cast<int>(shown)});
    }
    return faults;
}

std::vector<CLayoutFault> CheckTitleBars(const QMdiArea& area,
                                         const std::vector<std::pair<QString, QMdiSubWindow*>>& frames)
{
    std::vector<CLayoutFault> faults;
    const QRect room = area.viewport()->rect();
    // Bottom to top.
    const QList<QMdiSubWindow*> stacking = area.subWindowList(QMdiArea::StackingOrder);
    std::vector<std::pair<QString, QPoint>> places;
    for (const auto& [name, frame] : frames)
    {
        QStyleOptionTitleBar option;
        option.initFrom(frame);
        option.titleBarFlags = frame->windowFlags();
        option.titleBarState = static_cast<int>(frame->windowState());
        const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
        // The bar spans the frame's width at its top, as high as the style's title bar.
        const QRect bar(frame->geometry().topLeft(), QSize(frame->width(), height));
        // A frame may reach past the viewport's right edge: the start of its
        // title bar is what has to be in it.
        const QRect start(bar.topLeft(), QSize(std::min(bar.width(), kTitleStartShown), height));
        // Only the first kTitleStartShown pixels of the bar, or the whole bar if narrower, must
        // lie in the viewport.
        if (!room.contains(start))
            faults.push_back({name, QStringLiteral("title bar"), WidgetName(*frame),
                              QStringLiteral("title bar (%1) outside the viewport (%2)")
                                  .arg(RectText(bar))
                                  .arg(SizeText(room.size())),
                              std::max(start.right() + 1, start.bottom() + 1), std::max(room.width(), room.height())});
        // Of the part inside the viewport, which the fault above reports.
        QRegion inSight = QRegion(start).intersected(room);
        const long long whole = RegionArea(inSight);
        const qsizetype index = stacking.indexOf(frame);
        for (qsizetype above = index + 1; index >= 0 && above < stacking.size(); ++above)
        {
            const QMdiSubWindow* other = stacking.at(above);
            if (other->isVisible() && !other->isMinimized())
                inSight -= other->geometry();
        }
        const long long shown = RegionArea(inSight);
        // Any pixel of that start hidden by a frame above is reported.
        if (shown < whole)
            faults.push_back({name, QStringLiteral("title covered"), WidgetName(*frame),
                              QStringLiteral("the start of the title bar (%1) shows %2 of %3 px²")
                                  .arg(RectText(start))
                                  .arg(shown)
                                  .arg(whole),
                              static_cast<int>(whole), static_cast<int>(shown)});
        const QPoint place = frame->geometry().topLeft();
        // A frame at the same top-left as an earlier one is reported with the earlier one's name;
        // needed and given are 0, since no size is involved.
        const auto same = std::find_if(places.begin(), places.end(),
                                       [place](const auto& other) { return other.second == place; });
        if (same != places.end())
            faults.push_back({name, QStringLiteral("same place"), WidgetName(*frame),
                              QStringLiteral("at %1,%2 as %3").arg(place.x()).arg(place.y()).arg(same->first), 0, 0});
        places.emplace_back(name, place);
    }
    return faults;
}

std::vector<CLayoutFault> CheckWholeForms(const QMdiArea& area,
                                          const std::vector<std::pair<QString, QMdiSubWindow*>>& frames)
{
    std::vector<CLayoutFault> faults;
    // The viewport without scroll bars, less a scroll bar's breadth: a frame
    // at least that large has all the area can give it.
    const int bar = area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &area);
    // A 1000x700 area with 17-pixel bars gives 983x683.
    const QSize whole = area.contentsRect().size() - QSize(bar, bar);
    for (const auto& [name, frame] : frames)
    {
        for (const QScrollArea* form : frame->findChildren<QScrollArea*>())
        {
            if (!form->widget() || !form->isVisibleTo(frame))
                continue;
            // A scroll bar's maximum is how far the form scrolls, and zero when it fits.
            const int lackAcross = form->horizontalScrollBar()->maximum();
            const int lackDown = form->verticalScrollBar()->maximum();
            // A form cut in a frame at least as large as whole is not reported, since the area has
            // no more room to give.
            const bool cutAcross = lackAcross > 0 && frame->width() < whole.width();
            const bool cutDown = lackDown > 0 && frame->height() < whole.height();
            if (!cutAcross && !cutDown)
                continue;
            faults.push_back({name, QStringLiteral("smaller than its form"), WidgetName(*form),
                              QStringLiteral("frame %1 x %2 scrolls its form by %3 across and %4 down in the %5 area")
                                  .arg(frame->width())
                                  .arg(frame->height())
                                  .arg(lackAcross)
                                  .arg(lackDown)
                                  .arg(SizeText(area.contentsRect().size())),
                              cutAcross ? frame->width() + lackAcross : frame->height() + lackDown,
                              cutAcross ? frame->width() : frame->height()});
        }
    }
    return faults;
}

}  // namespace layout_check
