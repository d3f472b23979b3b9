/*
 * Shows a row of tabs, one per owned page, with the selected tab's page placed below the strip.
 * Each tab stores its page's address as tab data, so the tab bar alone decides which pages are
 * shown and in what order, while m_pages keeps every page. m_current is the page this view last
 * showed itself. Program-driven tab changes run with the bar's signals blocked, and SelectTab does
 * the hiding and showing. Only a user's change, or the Ctrl+Tab cycling, reaches OnTabChanged,
 * which first lets the old page leave.
 */
#include "controls/ViewTab.h"

#include "controls/FrmTarnelBase.h"
#include "controls/TabCtrlExt.h"
#include "controls/TabDialog.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>

CViewTab::CViewTab(QWidget* parent) : CTarnelView(parent)
{
    m_tabs = new CTabCtrlExt(this);
    // The object name lets the tab strip be found by its id, as dialog items are.
    m_tabs->setObjectName(QStringLiteral("1111"));
    m_tabs->setExpanding(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_tabs, &QTabBar::currentChanged, this, &CViewTab::OnTabChanged);
    // Copy and Cut both copy from the page of the selected tab; with no tabs they do nothing.
    m_commands.Add(kCommandCopy, [this] {
        if (CTabDialog* page = GetCurrentPage())
            page->OnCopyGrid();
    });
    m_commands.Add(kCommandCut, [this] {
        if (CTabDialog* page = GetCurrentPage())
            page->OnCopyGrid();
    });
}

// The pages are deleted here, so a page must not also be owned by anything that deletes it.
CViewTab::~CViewTab()
{
    delete m_tabs;
    m_tabs = nullptr;
    for (CTabDialog* page : m_pages)
        delete page;
    m_pages.clear();
}

void CViewTab::AddPage(CTabDialog* page)
{
    if (page)
        m_pages.push_back(page);
}

void CViewTab::CreateView()
{
    // Runs once; a later OnInitialUpdate or show finds the pages already made.
    if (m_created)
        return;
    m_created = true;
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        CTabDialog* page = m_pages[i];
        page->hide();
        // The page is hidden around its creation so it never flashes in the view before SelectTab
        // places it.
        page->CreatePage(this);
        page->hide();
        InsertTab(static_cast<int>(i), page, kMaxTabText);
    }
    // The first inserted tab became current with signals blocked, so this is what first shows a
    // page; with no pages it finds no tab and shows nothing.
    SelectPage(GetCurrentPage());
}

void CViewTab::InsertTab(int index, CTabDialog* page, int maxText)
{
    // Inserting the first tab moves the bar's current index from -1 to 0; blocking keeps that from
    // reaching OnTabChanged.
    const QSignalBlocker blocker(m_tabs);
    m_tabs->insertTab(index, page->windowTitle().left(maxText));
    // GetPageAtTab turns this value back into the page.
    m_tabs->setTabData(index, QVariant::fromValue(reinterpret_cast<quintptr>(page)));
    PlaceTabStrip();
}

void CViewTab::PlaceTabStrip()
{
    m_tabs->setGeometry(0, 0, width(), m_tabs->sizeHint().height());
    if (CTabDialog* page = GetCurrentPage())
        page->setGeometry(DisplayArea());
}

// Any index without a tab, including -1 from an empty bar, gives null.
CTabDialog* CViewTab::GetPageAtTab(int index) const
{
    if (index < 0 || index >= m_tabs->count())
        return nullptr;
    return reinterpret_cast<CTabDialog*>(m_tabs->tabData(index).value<quintptr>());
}

CTabDialog* CViewTab::GetCurrentPage() const
{
    return GetPageAtTab(m_tabs->currentIndex());
}

// Gives -1 when the page has no tab, including a page that was hidden or never added.
int CViewTab::FindTab(const CTabDialog* page) const
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (GetPageAtTab(i) == page)
            return i;
    return -1;
}

void CViewTab::SelectPage(CTabDialog* page)
{
    const int index = FindTab(page);
    // A page without a tab falls back to the first tab.
    SelectTab(index < 0 ? 0 : index);
}

QRect CViewTab::DisplayArea() const
{
    const int top = m_tabs->sizeHint().height();
    // For example, a view 300 high under a 25-high strip gives its page the rectangle from y 25,
    // 275 high; a view lower than the strip gives a page of height 0.
    return QRect(0, top, width(), std::max(0, height() - top));
}

void CViewTab::SelectTab(int index)
{
    CTabDialog* page = GetPageAtTab(index);
    // Reselecting the shown page does nothing, and OnPageSelected is not called.
    if (page == m_current)
        return;
    if (m_current)
        m_current->hide();
    {
        // The bar may already be at this index (after a click); blocked, so OnTabChanged is not
        // re-entered.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    // With no page at the index, nothing is shown and m_current keeps its value.
    if (!page)
        return;
    page->setGeometry(DisplayArea());
    page->show();
    page->setFocus();
    m_current = page;
    OnPageSelected();
}

bool CViewTab::ShowPage(CTabDialog* page)
{
    if (FindTab(page) >= 0)
        return false;
    // The tab goes after every shown page that precedes it in m_pages, so tab order follows the
    // order of adding. With pages A, B, C and only A and C shown, B gets index 1.
    int before = 0;
    bool found = false;
    for (CTabDialog* other : m_pages)
    {
        if (other == page)
        {
            found = true;
            break;
        }
        if (FindTab(other) >= 0)
            ++before;
    }
    if (!found)
        return false;
    InsertTab(before, page, kMaxShownTabText);
    // Cleared so the next selection shows and sets up its page even when that page is the one
    // already shown.
    m_current = nullptr;
    return true;
}

bool CViewTab::HidePage(CTabDialog* page)
{
    const int index = FindTab(page);
    if (index < 0)
        return false;
    {
        // Removing the current tab moves the bar's current index; blocked so OnTabChanged does not
        // run for it.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->removeTab(index);
    }
    PlaceTabStrip();
    // No other page is shown here; the bar's new current tab is shown by the next SelectPage or
    // SelectTab.
    page->hide();
    m_current = nullptr;
    return true;
}

void CViewTab::OnTabChanged(int)
{
    // A user's selection: leave the page that was shown, then show the new
    // tab's page.
    CTabDialog* page = GetCurrentPage();
    // The leaving page is told first, while it is still the shown one. SelectPage then sees a new
    // page and hides the old one again, which has no further effect.
    if (m_current && m_current != page)
    {
        m_current->OnLeavePage();
        m_current->hide();
    }
    SelectPage(page);
}

void CViewTab::OnInitialUpdate()
{
    // The pages and tabs must exist before the base class's initial update runs.
    CreateView();
    CTarnelView::OnInitialUpdate();
}

void CViewTab::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    if (hint == ViewHint::kViewClosing || IgnoresHint(hint, object))
        return;
    // Only the page on screen is updated; pages in other tabs see none of these hints.
    if (CTabDialog* page = GetCurrentPage())
        page->OnUpdate(sender, hint, object);
}

bool CViewTab::ShowsPoolingGroup(const CPoolingGroup& group) const
{
    if (CTarnelView::ShowsPoolingGroup(group))
        return true;
    // Pages are matched by the group's address, not by its contents.
    for (const CTabDialog* page : m_pages)
        if (page->GetShownPoolingGroup() == &group)
            return true;
    return false;
}

void CViewTab::OnDraw(QPainter& painter)
{
    if (CTabDialog* page = GetCurrentPage())
        page->PrintPage(painter);
}

bool CViewTab::OnPreparePrinting(CPrintInfo& info)
{
    // One printed page: the page of the selected tab.
    info.maxPage = 1;
    return DoPreparePrinting(info);
}

bool CViewTab::PreTranslateKey(QKeyEvent& event)
{
    const int key = event.key();
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && control)
    {
        const int count = m_tabs->count();
        if (count == 0)
            return true;
        const bool back = key == Qt::Key_Backtab || event.modifiers().testFlag(Qt::ShiftModifier);
        const int current = std::max(0, m_tabs->currentIndex());
        // Wraps both ways: with 3 tabs, forward from 2 gives 0 and back from 0 gives 2. A current
        // index of -1 counts as 0.
        const int next = back ? (current + count - 1) % count : (current + 1) % count;
        // As a click on that tab would.
        m_tabs->setCurrentIndex(next);
        // Returning true marks the key handled; with no tabs the key is still taken.
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape)
        return false;
    // A grid cell being edited takes them first, as the grid always has:
    // Enter checks and keeps the text, Escape drops it. Elsewhere they are
    // swallowed, so that nothing in a page takes them for closing it.
    return !IsEditingGridCell();
}

bool CViewTab::IsEditingGridCell() const
{
    const QWidget* focus = QApplication::focusWidget();
    // A focus outside this view, such as in another window, never counts.
    if (!focus || !isAncestorOf(focus))
        return false;
    // A cell's editor is the one widget inside a grid that takes the focus.
    for (const QWidget* parent = focus->parentWidget(); parent && parent != this; parent = parent->parentWidget())
    {
        // Any item view between the focus and this view counts, whatever the focused widget is.
        if (qobject_cast<const QAbstractItemView*>(parent))
            return true;
    }
    return false;
}

void CViewTab::showEvent(QShowEvent* event)
{
    // A view shown before its initial update still gets its pages.
    CreateView();
    CTarnelView::showEvent(event);
}

void CViewTab::resizeEvent(QResizeEvent* event)
{
    // The base class resizes first, so width() and height() are the new ones when the strip is
    // placed.
    CTarnelView::resizeEvent(event);
    PlaceTabStrip();
}

void CViewTab::focusInEvent(QFocusEvent* event)
{
    CTarnelView::focusInEvent(event);
    // Shows the current page if it is not shown, and gives it the focus; an already shown page is
    // left as it is.
    SelectPage(GetCurrentPage());
}

void CViewTab::paintEvent(QPaintEvent*)
{
    // The pages draw themselves on screen; their print drawing is for the
    // printer only.
}
