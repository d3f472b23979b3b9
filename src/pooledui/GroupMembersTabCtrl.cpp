/*
 * Builds a tab strip with one page per tab and places each page by hand in the area below the
 * strip, showing only the current one. The selection is kept as a row counted from 1 together with
 * the station number of the member in that row, so the row can be found again after the group
 * changes. Edits run on the pages in ChangeOrder, then the document's views get a group update.
 */
#include "pooledui/GroupMembersTabCtrl.h"

#include <QEvent>

#include <algorithm>

#include "controls/SpreadGrid.h"
#include "controls/TabCtrlExt.h"
#include "pooledui/DlgGroupAMTab.h"
#include "pooledui/DlgGroupCDTab.h"
#include "pooledui/DlgGroupSuitabilityTab.h"
#include "pooling/PoolingGroup.h"
#include "stations/Station.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"

// The order of the push_back calls is the tab order, so the AM page is always first. The
// non-flood-years page exists only when the document reports method year 2025.
CGroupMembersTabCtrl::CGroupMembersTabCtrl(CDocTarnelQOV* document, CPoolingGroup* group, QWidget* parent)
    : QWidget(parent), m_document(document), m_group(group)
{
    m_tabs = new CTabCtrlExt(this);
    m_tabs->setObjectName(QStringLiteral("1483"));
    m_amPage = new CDlgGroupAMTab(this, group, document);
    m_pages.push_back(m_amPage);
    if (document != nullptr && document->IsMethodYear2025())
    {
        m_nfyPage = new CDlgGroupAMNFYTab(this, group, document);
        m_pages.push_back(m_nfyPage);
    }
    m_suitabilityPage = new CDlgGroupSuitabilityTab(this, group, document);
    m_pages.push_back(m_suitabilityPage);
    m_cdPage = new CDlgGroupCDTab(this, group, document);
    m_pages.push_back(m_cdPage);

    for (CGroupMemberTab* page : m_pages)
    {
        // Each tab title is cut to 50 characters. Every page starts hidden, and only the first
        // page is shown below.
        page->CreatePage(this);
        m_tabs->addTab(page->windowTitle().left(50));
        page->hide();
    }
    // m_selectedRow starts at 1, so this records the number of the first member. With an empty
    // group or no group, nothing is recorded.
    RememberSelectedMember();
    m_tabs->setCurrentIndex(0);
    m_pages.front()->setGeometry(DisplayArea());
    m_pages.front()->show();
    connect(m_tabs, &QTabBar::currentChanged, this, &CGroupMembersTabCtrl::SelectTab);
}

CGroupMembersTabCtrl::~CGroupMembersTabCtrl() = default;

// The strip's height comes from its hint, and the page gets the rest. For example, a widget 300
// high with a 24-high strip gives QRect(0, 24, width, 276). A widget shorter than the strip gives
// a height of 0.
QRect CGroupMembersTabCtrl::DisplayArea() const
{
    const int top = m_tabs->sizeHint().height();
    return QRect(0, top, width(), std::max(0, height() - top));
}

void CGroupMembersTabCtrl::SelectTab(int index)
{
    if (index < 0 || index >= static_cast<int>(m_pages.size()) || index == m_current)
        return;
    m_pages[static_cast<std::size_t>(m_current)]->hide();
    m_current = index;
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index);
    CGroupMemberTab* page = m_pages[static_cast<std::size_t>(index)];
    page->setGeometry(DisplayArea());
    page->show();
}

// The pages combine by their largest width and largest height. For example, pages of 400x300 and
// 500x200 under a 450x24 strip give 500x324.
QSize CGroupMembersTabCtrl::sizeHint() const
{
    QSize pages(0, 0);
    for (const CGroupMemberTab* page : m_pages)
        pages = pages.expandedTo(page->sizeHint());
    const QSize strip = m_tabs->sizeHint();
    return QSize(std::max(pages.width(), strip.width()), strip.height() + pages.height());
}

bool CGroupMembersTabCtrl::event(QEvent* event)
{
    // The pages are placed by hand, not by a layout: a page whose grid
    // asks for another size is passed on to the layout holding this control.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

// Every page is resized, hidden ones too, so a page shown later already has the right geometry.
void CGroupMembersTabCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tabs->setGeometry(0, 0, width(), m_tabs->sizeHint().height());
    for (std::size_t i = 0; i < m_pages.size(); ++i)
    {
        m_pages[i]->setGeometry(DisplayArea());
        m_pages[i]->setVisible(static_cast<int>(i) == m_current);
    }
}

std::vector<CGroupMemberTab*> CGroupMembersTabCtrl::ChangeOrder() const
{
    // This order differs from the tab order: descriptors run before suitability, and the
    // non-flood-years page runs last.
    std::vector<CGroupMemberTab*> order = {m_amPage, m_cdPage, m_suitabilityPage};
    if (m_nfyPage != nullptr)
        order.push_back(m_nfyPage);
    return order;
}

void CGroupMembersTabCtrl::SendGroupUpdate()
{
    if (m_document != nullptr)
        m_document->UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, m_group);
}

const CStation* CGroupMembersTabCtrl::SelectedMember() const
{
    // The row counts from 1. For example, row 3 in a five-member group gives the member at index
    // 2, while row 0 or row 6 gives null.
    if (m_group == nullptr || m_selectedRow < 1 || m_selectedRow > m_group->GetStationCount())
        return nullptr;
    return m_group->GetMemberAt(m_selectedRow - 1);
}

void CGroupMembersTabCtrl::FollowSelection()
{
    if (m_group == nullptr || m_selectedRow < 1)
        return;
    const int members = m_group->GetStationCount();
    // No number was remembered, so the row names no member.
    if (!m_selectedNumber)
    {
        // A row below the members names no station; once a member stands
        // there it would name one the user never chose.
        if (m_selectedRow <= members)
        {
            m_selectedRow = 0;
            ClearGridSelections();
        }
        return;
    }
    // The row is cleared before the search, so a member that left the group leaves nothing
    // selected.
    m_selectedRow = 0;
    for (int i = 0; i < members; ++i)
    {
        const CStation* member = m_group->GetMemberAt(i);
        if (member != nullptr && member->GetNumber() == *m_selectedNumber)
        {
            m_selectedRow = i + 1;
            return;
        }
    }
    m_selectedNumber.reset();
    ClearGridSelections();
}

void CGroupMembersTabCtrl::ClearGridSelections()
{
    // The cells a click marked in a grid would stand on another member now.
    for (CGroupMemberTab* page : m_pages)
        page->GetGrid().ClearSelection();
}

// The number is cleared first, so a row that names no member leaves none behind.
void CGroupMembersTabCtrl::RememberSelectedMember()
{
    m_selectedNumber.reset();
    if (const CStation* member = SelectedMember())
        m_selectedNumber = member->GetNumber();
}

void CGroupMembersTabCtrl::RefillPages()
{
    for (CGroupMemberTab* page : ChangeOrder())
        page->SelectRow(m_selectedRow);
}

void CGroupMembersTabCtrl::RemoveSelectedStation()
{
    // Only a member the user selected is rejected: after a rejection nothing
    // is selected, and a press that finds no member does nothing (no box).
    const CStation* chosen = SelectedMember();
    if (chosen == nullptr)
        return;
    // Each page is given the same row.
    const int row = m_selectedRow;
    for (CGroupMemberTab* page : ChangeOrder())
        page->RemoveStation(row);
    // The chosen member is checked after every page has run. If it is still in the group, for
    // example because the rejection was declined, the selection stays as it was.
    if (!m_group->IsMember(chosen))
    {
        m_selectedRow = 0;
        m_selectedNumber.reset();
        ClearGridSelections();
        RefillPages();
    }
    SendGroupUpdate();
}

void CGroupMembersTabCtrl::AddStation()
{
    for (CGroupMemberTab* page : ChangeOrder())
        page->AddStation();
    // Pages refill only when FollowSelection moved or cleared the row. This avoids a refill when
    // the selection did not change.
    const int before = m_selectedRow;
    FollowSelection();
    if (m_selectedRow != before)
        RefillPages();
    SendGroupUpdate();
}

void CGroupMembersTabCtrl::SetSelectedRow(int row)
{
    if (row < 1)
        return;
    // No upper bound is checked. A row past the members is kept, and RememberSelectedMember then
    // leaves no number.
    m_selectedRow = row;
    RememberSelectedMember();
    RefillPages();
}

void CGroupMembersTabCtrl::SetGroup(CPoolingGroup* group)
{
    // A new group starts at row 1 with its first member remembered. The same group follows the
    // remembered member instead.
    const bool another = group != m_group;
    m_group = group;
    if (another)
    {
        m_selectedRow = 1;
        RememberSelectedMember();
    }
    else
    {
        FollowSelection();
    }
    for (CGroupMemberTab* page : ChangeOrder())
    {
        page->SetGroup(group);
        // Where the grid was scrolled to for the group before means nothing
        // for this one.
        if (another)
            page->GetGrid().ScrollToFirstCell();
    }
}

int CGroupMembersTabCtrl::GetTotalYears() const
{
    // The AM page is always created, so this pointer is never null here.
    return m_amPage->GetTotalYears();
}
