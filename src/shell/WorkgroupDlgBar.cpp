/*
 * A dock widget holds the project tree. It has two bold header items: site stations sit under the
 * first, and pooling groups with their member stations sit under the second. Each item carries its
 * station or group object, and items are found by that object rather than by their text. Changes
 * of selection reach the open project as view updates with station or group bits. A double-click
 * or the open key starts the matching analysis, and a right-click or the menu key shows the
 * frame's popup for the item's kind. Group additions can be batched so that sorting and selecting
 * happen once, at the end.
 */
#include "shell/WorkgroupDlgBar.h"

#include "controls/TarnelApplication.h"

#include "controls/UiHooks.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/IDocView.h"
#include "project/ViewHints.h"
#include "shell/ExtTreeCtrl.h"
#include "shell/FrmTarnelQOV.h"
#include "stations/Station.h"

#include <QCursor>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

const QString kBarTitle = QStringLiteral("Project");
const QString kSiteHeaderCreated = QStringLiteral("Imported Catchments");
const QString kSiteHeaderOpen = QStringLiteral("Site of Interest");
const QString kPooledHeader = QStringLiteral("Pooled & QMED Analysis");

constexpr const char* kRemoveSiteQuestion =
    "Are you sure you want to remove the Site of Interest?\n\nPlease note that related pooling groups will be "
    "deleted.";
// The save question before the removal of the site closes a modified
// project.
constexpr const char* kRemoveSiteSaveQuestion =
    "Removing the Site of Interest closes this project and starts a new, empty one.\n\nYour Project has been "
    "modified, would you like to save the changes before it is closed?";
constexpr const char* kRemoveGroupQuestion = "Are you sure you want to remove this Pooling-group?";
constexpr const char* kNoCurveMessage =
    "No Flood Frequency Curve or Growth Curve can be constructed\nfor this pooling-group.\n\nYou must run through "
    "the FFC wizard in order to have this funtionality on this pooling group.";
constexpr const char* kGroupChartViewKinds[] = {"CFVChartGroupFFC", "CFVChartGroupGrowth"};

// An empty name leaves the caption alone; "Project" with "Site A" gives "Project - Site A".
QString WithName(const QString& caption, const QString& name)
{
    return name.isEmpty() ? caption : caption + QStringLiteral(" - ") + name;
}

// Uses the project's label format when a project is open, else the free FormatStationLabel.
QString StationLabel(const CDocTarnelQOV* project, const CStation* station)
{
    return QString::fromStdString(project ? project->FormatStationLabel(station) : FormatStationLabel(station));
}

// Null for any item whose data is not a station, such as a group item.
CStation* StationOf(const QTreeWidgetItem* item)
{
    return dynamic_cast<CStation*>(CExtTreeCtrl::GetItemData(item));
}

CPoolingGroup* GroupOf(const QTreeWidgetItem* item)
{
    return dynamic_cast<CPoolingGroup*>(CExtTreeCtrl::GetItemData(item));
}

// The children of parent that carry the object.
std::vector<QTreeWidgetItem*> ChildrenCarrying(QTreeWidgetItem* parent, const CObject* object)
{
    // A null parent gives an empty list. The items are gathered first, so the caller can delete
    // them without upsetting an index walk.
    std::vector<QTreeWidgetItem*> found;
    for (int i = 0; parent && i < parent->childCount(); ++i)
    {
        if (CExtTreeCtrl::GetItemData(parent->child(i)) == object)
            found.push_back(parent->child(i));
    }
    return found;
}

}  // namespace

CWorkgroupDlgBar::CWorkgroupDlgBar(QWidget* parent) : QDockWidget(kBarTitle, parent)
{
    setObjectName(QStringLiteral("projectBar"));
}

bool CWorkgroupDlgBar::CreateBar(QMainWindow& frame)
{
    // Null when the frame is not a CFrmTarnelQOV; the methods below check it before they use it.
    m_frame = qobject_cast<CFrmTarnelQOV*>(&frame);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                QDockWidget::DockWidgetClosable);
    m_tree = new CExtTreeCtrl(this);
    m_tree->setObjectName(QStringLiteral("projectTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    // Long captions scroll sideways instead of being cut short.
    m_tree->setTextElideMode(Qt::ElideNone);
    // The single column takes its labels' full width, and with no stretch the tree scrolls
    // sideways instead of squeezing.
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    setWidget(m_tree);
    // The headers are made only here; ResetTree empties them but keeps them, so these pointers
    // stay valid for the bar's life.
    m_siteHeader = AddHeader(kSiteHeaderCreated);
    m_pooledHeader = AddHeader(kPooledHeader);
    // The selection also changes while Qt removes an item (its destructor
    // moves the current item): nothing may pass from here into Qt's code,
    // which would end the program. A failure is told as the application
    // object's net tells it.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        try
        {
            OnSelectionChanged(current);
        }
        catch (...)
        {
            CTarnelApplication::TellEscaped();
        }
    });
    connect(m_tree, &CExtTreeCtrl::ItemDoubleClicked, this, [this] { OnOpenItem(); });
    connect(m_tree, &CExtTreeCtrl::OpenKeyPressed, this, &CWorkgroupDlgBar::OnOpenItem);
    connect(m_tree, &CExtTreeCtrl::RightButtonReleased, this, &CWorkgroupDlgBar::OnRightButtonUp);
    connect(m_tree, &CExtTreeCtrl::MenuKeyPressed, this,
            [this](const QPoint& position) { ShowPopup(m_tree->currentItem(), position); });
    connect(m_tree, &CExtTreeCtrl::KeyPressed, this, &CWorkgroupDlgBar::OnKeyDown);

    frame.addDockWidget(Qt::LeftDockWidgetArea, this);
    frame.resizeDocks({this}, {kDefaultWidth}, Qt::Horizontal);
    hide();
    // False when a header could not be made.
    return m_siteHeader && m_pooledHeader;
}

QTreeWidget* CWorkgroupDlgBar::GetTree() const
{
    return m_tree;
}

QTreeWidgetItem* CWorkgroupDlgBar::AddHeader(const QString& text)
{
    QTreeWidgetItem* item = m_tree->InsertItemWithState(nullptr, text, nullptr, true);
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    return item;
}

void CWorkgroupDlgBar::SetProjectName(const QString& name)
{
    // Every call, even with an empty name, turns the site header from "Imported Catchments" into
    // "Site of Interest".
    const QString trimmed = name.trimmed();
    setWindowTitle(WithName(kBarTitle, trimmed));
    bool changed = false;
    for (const auto& [header, text] : {std::pair{m_siteHeader, WithName(kSiteHeaderOpen, trimmed)},
                                       std::pair{m_pooledHeader, WithName(kPooledHeader, trimmed)}})
    {
        if (header && header->text(0) != text)
        {
            header->setText(0, text);
            changed = true;
        }
    }
    // The headers grow with the name (a new project saved under one); the
    // same name again (the title shown anew) fits nothing, for a fit of a
    // large project's tree measures every label.
    if (changed && isVisible())
        FitWidthToLabels();
}

void CWorkgroupDlgBar::FitWidthToLabels()
{
    // A floating bar keeps its own size, and there is nothing to measure without a tree and a
    // frame.
    if (!m_tree || !m_frame || isFloating())
        return;
    ++m_fits;
    m_tree->resizeColumnToContents(0);
    // The label column and the bar's own edges around the tree's viewport.
    const int edges = width() - m_tree->viewport()->width();
    // For example, a 300-pixel column, 6 pixels of edges and a 17-pixel scroll bar ask for 323
    // pixels, capped at a share of the screen's free width.
    int wanted = m_tree->columnWidth(0) + edges + m_tree->verticalScrollBar()->sizeHint().width();
    if (const QScreen* screen = m_frame->screen())
        wanted = std::min(wanted, screen->availableGeometry().width() / kMostScreenShare);
    // The bar only grows here; a smaller need leaves the width the user set.
    if (wanted > width())
        m_frame->resizeDocks({this}, {wanted}, Qt::Horizontal);
}

void CWorkgroupDlgBar::ResetTree()
{
    // Only the children go; the header texts stay as they are, and only the bar's title falls back
    // to the plain caption.
    for (QTreeWidgetItem* header : {m_siteHeader, m_pooledHeader})
    {
        if (header)
            qDeleteAll(header->takeChildren());
    }
    setWindowTitle(kBarTitle);
}

// --- Items

void CWorkgroupDlgBar::AddStation(CStation* station)
{
    const CDocTarnelQOV* project = m_frame ? m_frame->GetProject() : nullptr;
    // Appended under the site header; the item carries the station pointer for later lookups.
    m_tree->InsertItemWithData(m_siteHeader, StationLabel(project, station), station);
    // A site added to a shown tree (a new project's) is named in full, as
    // the site of a project opened from its file is.
    if (isVisible())
        FitWidthToLabels();
}

QTreeWidgetItem* CWorkgroupDlgBar::FindGroupItem(const CPoolingGroup* group) const
{
    // Looks only at the direct children of the pooled header, so it never returns a station item
    // under a group.
    if (!group)
        return nullptr;
    for (int i = 0; i < m_pooledHeader->childCount(); ++i)
    {
        if (CExtTreeCtrl::GetItemData(m_pooledHeader->child(i)) == group)
            return m_pooledHeader->child(i);
    }
    return nullptr;
}

void CWorkgroupDlgBar::AddPoolingGroup(CPoolingGroup* group)
{
    if (!group)
        return;
    bool expanded = true;
    QTreeWidgetItem* old = nullptr;
    // Inside a batch, the item comes from the map built by BeginGroupBatch instead of a search of
    // the whole pooled subtree for each group.
    if (m_groupBatch > 0)
    {
        const auto found = m_batchItems.find(group);
        old = found != m_batchItems.end() ? found->second : nullptr;
    }
    else
    {
        old = CExtTreeCtrl::FindItem(m_pooledHeader, group, CExtTreeCtrl::kNoDepthLimit);
    }
    // The old item and all its station children are rebuilt from the group's current members; only
    // the expansion state carries over.
    if (old && old != m_pooledHeader)
    {
        expanded = old->isExpanded();
        // The rebuilt item is selected below: no other item is selected
        // meanwhile.
        const QSignalBlocker block(m_tree);
        delete old;
    }
    // Appended at the end; SortGroupItems then puts it in name order.
    QTreeWidgetItem* item = m_tree->InsertItemWithData(m_pooledHeader, QString::fromStdString(group->GetName()), group);
    for (int i = 0; i < group->GetStationCount(); ++i)
    {
        if (CStation* member = group->GetMemberAt(i))
            InsertGroupStation(item, member, nullptr, false);
    }
    m_pooledHeader->setExpanded(true);
    item->setExpanded(expanded);
    // Inside a batch, sorting and selecting wait for EndGroupBatch. The map now points at the new
    // item, so adding the same group again replaces this item.
    if (m_groupBatch > 0)
    {
        m_batchItems[group] = item;
        m_batchLast = item;
        return;
    }
    SortGroupItems();
    // Making the item current fires currentItemChanged, which tells the project's views about the
    // group.
    m_tree->setCurrentItem(item);
}

void CWorkgroupDlgBar::SortGroupItems()
{
    // Case-insensitive name order: "alpha" sorts before "Beta".
    m_tree->SortChildren(m_pooledHeader, [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive) < 0;
    });
}

void CWorkgroupDlgBar::BeginGroupBatch()
{
    // Nested calls only count up; the map is built on the outermost call alone.
    if (m_groupBatch++ > 0)
        return;
    m_batchItems.clear();
    m_batchLast = nullptr;
    for (int i = 0; i < m_pooledHeader->childCount(); ++i)
    {
        if (const CObject* data = CExtTreeCtrl::GetItemData(m_pooledHeader->child(i)))
            m_batchItems[static_cast<const CPoolingGroup*>(data)] = m_pooledHeader->child(i);
    }
}

void CWorkgroupDlgBar::EndGroupBatch()
{
    // An End with no open batch does nothing; only the outermost End sorts and selects.
    if (m_groupBatch == 0 || --m_groupBatch > 0)
        return;
    QTreeWidgetItem* last = m_batchLast;
    m_batchItems.clear();
    m_batchLast = nullptr;
    // A batch that added no group leaves order and selection as they were.
    if (!last)
        return;
    SortGroupItems();
    m_tree->setCurrentItem(last);
}

bool CWorkgroupDlgBar::AddGroupStation(CPoolingGroup* group, CStation* station, CStation* after, bool first)
{
    QTreeWidgetItem* groupItem = FindGroupItem(group);
    // False, with nothing shown, when the station is null or the group has no item.
    if (!station || !groupItem)
        return false;
    InsertGroupStation(groupItem, station, after, first);
    return true;
}

void CWorkgroupDlgBar::InsertGroupStation(QTreeWidgetItem* groupItem, CStation* station, CStation* after, bool first)
{
    const bool expanded = groupItem->isExpanded();
    // -1 appends and 0 puts the station first. A found after station overrides both and places the
    // new one right behind it; an after that is not among the children leaves first/append in
    // charge.
    int position = first ? 0 : -1;
    if (after)
    {
        for (int i = 0; i < groupItem->childCount(); ++i)
        {
            if (CExtTreeCtrl::GetItemData(groupItem->child(i)) == after)
            {
                position = i + 1;
                break;
            }
        }
    }
    const CDocTarnelQOV* project = m_frame ? m_frame->GetProject() : nullptr;
    m_tree->InsertItemWithData(groupItem, StationLabel(project, station), station, position);
    // The pooled header is opened so the group shows, while the group item keeps the expansion it
    // had before the insert.
    m_pooledHeader->setExpanded(true);
    groupItem->setExpanded(expanded);
}

void CWorkgroupDlgBar::RemoveStation(CStation* station)
{
    if (!station)
        return;
    // The station loses its site item, its items under every group, and its membership in each
    // listed group and in the groups it records itself.
    for (QTreeWidgetItem* item : ChildrenCarrying(m_siteHeader, station))
        delete item;
    for (int i = 0; i < m_pooledHeader->childCount(); ++i)
    {
        QTreeWidgetItem* groupItem = m_pooledHeader->child(i);
        for (QTreeWidgetItem* item : ChildrenCarrying(groupItem, station))
            delete item;
        // Membership is dropped for every group item, even one that had no item for the station.
        if (CPoolingGroup* group = GroupOf(groupItem))
            group->RemoveStation(station);
    }
    station->RemoveFromPoolingGroups();
}

void CWorkgroupDlgBar::RemovePoolingGroup(CPoolingGroup* group)
{
    if (!group)
        return;
    // Taking the item away is no choice of the user's: the item the tree
    // makes current in its place selects nothing, so that no window of the
    // group is handed another group before it closes.
    const QSignalBlocker quiet(m_tree);
    // Each matching item is deleted and forgotten by the batch state, so EndGroupBatch neither
    // selects a deleted item nor reuses it.
    for (QTreeWidgetItem* item : ChildrenCarrying(m_pooledHeader, group))
    {
        if (item == m_batchLast)
            m_batchLast = nullptr;
        delete item;
        group->RemoveAllStations();
    }
    m_batchItems.erase(group);
}

bool CWorkgroupDlgBar::RemoveGroupStation(CPoolingGroup* group, CStation* station)
{
    QTreeWidgetItem* groupItem = FindGroupItem(group);
    if (!groupItem || !station)
        return false;
    const std::vector<QTreeWidgetItem*> items = ChildrenCarrying(groupItem, station);
    if (items.empty())
        return false;
    delete items.front();
    return true;
}

void CWorkgroupDlgBar::RemoveSelectedItem()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    // Needs a selection and an open project; headers and group-station items match neither branch
    // below and do nothing.
    if (!item || !m_frame || !m_frame->GetProject())
        return;
    CIMessageService& messages = m_frame->GetMessageService();
    if (IsSiteItem(item) && CExtTreeCtrl::GetItemData(item))
    {
        if (messages.ShowMessage(kRemoveSiteQuestion, CIMessageService::Icon::None,
                                 CIMessageService::Buttons::YesNo) != CIMessageService::Answer::Yes)
            return;
        // The site is not removed item by item: the frame replaces the whole project with a new
        // one, asking first to save a modified one.
        m_frame->ReplaceWithNewProject(kRemoveSiteSaveQuestion);
        return;
    }
    CPoolingGroup* group = IsPoolingGroupItem(item) ? GroupOf(item) : nullptr;
    if (!group)
        return;
    if (messages.ShowMessage(kRemoveGroupQuestion, CIMessageService::Icon::None, CIMessageService::Buttons::YesNo) !=
        CIMessageService::Answer::Yes)
        return;
    // The next group is chosen to become current, or the previous one when the removed group was
    // last: removing the third of three picks the second. With a single group, no sibling is
    // found.
    const int index = m_pooledHeader->indexOfChild(item);
    QTreeWidgetItem* sibling = m_pooledHeader->child(index + 1);
    if (!sibling && index > 0)
        sibling = m_pooledHeader->child(index - 1);
    CPoolingGroup* next = GroupOf(sibling);
    CDocTarnelQOV* project = m_frame->GetProject();
    group->RemoveAllStations();
    // The tree item goes before the project drops the group; then the views are told which group
    // is now current.
    RemovePoolingGroup(group);
    project->RemovePoolingGroup(group);
    project->UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, next);
}

void CWorkgroupDlgBar::SortSiteItems(int sortKey, int direction)
{
    // The key and the direction travel together as the tree's item
    // comparison takes them.
    const std::uint32_t key =
        (static_cast<std::uint32_t>(sortKey) & 0xffffu) | (static_cast<std::uint32_t>(direction) << 16);
    m_tree->SortChildren(m_siteHeader, [key](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return CompareStationsForTree(StationOf(a), StationOf(b), key) < 0;
    });
}

// Rewrites the text of every station item, under the site header and under each group, in the
// current project's label format.
void CWorkgroupDlgBar::RelabelStationItems()
{
    const CDocTarnelQOV* project = m_frame ? m_frame->GetProject() : nullptr;
    const auto relabel = [project](QTreeWidgetItem* item) {
        if (const CStation* station = StationOf(item))
            item->setText(0, StationLabel(project, station));
    };
    for (int i = 0; i < m_siteHeader->childCount(); ++i)
        relabel(m_siteHeader->child(i));
    for (int i = 0; i < m_pooledHeader->childCount(); ++i)
    {
        QTreeWidgetItem* groupItem = m_pooledHeader->child(i);
        for (int j = 0; j < groupItem->childCount(); ++j)
            relabel(groupItem->child(j));
    }
}

void CWorkgroupDlgBar::OnDocumentUpdate(unsigned hint, CObject* object)
{
    // Updates that announce a closing view, or that carry no object, are ignored.
    if ((hint & ViewHint::kViewClosing) != 0 || !object)
        return;
    if (auto* station = dynamic_cast<CStation*>(object))
    {
        // The station's item is selected; its label is rewritten only when the hint says the
        // station was saved.
        QTreeWidgetItem* item = m_tree->SelectItemByData(station, 1);
        if (item && (hint & ViewHint::kStationSaved) != 0)
            item->setText(0, StationLabel(m_frame ? m_frame->GetProject() : nullptr, station));
        return;
    }
    if (auto* group = dynamic_cast<CPoolingGroup*>(object))
    {
        // Walks up from the current item to the first group item. When that is already this group,
        // meaning the group or one of its stations is selected, the selection stays, so a selected
        // member station is kept.
        for (QTreeWidgetItem* item = m_tree->currentItem(); item; item = item->parent())
        {
            if (CPoolingGroup* selected = GroupOf(item))
            {
                if (selected == group)
                    return;
                break;
            }
        }
        // Otherwise the group's own item becomes current, which passes the group on to the views
        // again through OnGroupSelected.
        if (QTreeWidgetItem* item = FindGroupItem(group))
            m_tree->setCurrentItem(item);
    }
}

// --- Kinds

bool CWorkgroupDlgBar::IsSiteItem(const QTreeWidgetItem* item) const
{
    return item && item->parent() == m_siteHeader;
}

bool CWorkgroupDlgBar::IsPoolingGroupItem(const QTreeWidgetItem* item) const
{
    return item && item->parent() == m_pooledHeader;
}

bool CWorkgroupDlgBar::IsGroupStationItem(const QTreeWidgetItem* item) const
{
    // A station under a group item; headers and site stations have parents without group data.
    return item && item->parent() && GroupOf(item->parent()) != nullptr;
}

// --- Selection, double-click, right-click and keys

void CWorkgroupDlgBar::OnSelectionChanged(QTreeWidgetItem* current)
{
    // Headers match no kind and change nothing.
    if (IsSiteItem(current) || IsGroupStationItem(current))
        OnStationSelected(current);
    else if (IsPoolingGroupItem(current))
        OnGroupSelected(current);
}

void CWorkgroupDlgBar::OnStationSelected(QTreeWidgetItem* item)
{
    CDocTarnelQOV* project = m_frame ? m_frame->GetProject() : nullptr;
    CStation* station = StationOf(item);
    if (!project || !station || item == m_siteHeader)
        return;
    project->UpdateAllViewsEx(nullptr, ViewHint::kStationBits, station);
}

void CWorkgroupDlgBar::OnGroupSelected(QTreeWidgetItem* item)
{
    CDocTarnelQOV* project = m_frame ? m_frame->GetProject() : nullptr;
    CPoolingGroup* group = GroupOf(item);
    if (!project || !group || item == m_pooledHeader)
        return;
    // A group without a derived curve cannot be shown by the curve charts:
    // each such chart says so, and every one of them closes once the walk
    // over the views is done.
    std::vector<QMdiSubWindow*> toClose;
    if (!group->IsQMEDCalculated())
    {
        CIMessageService& messages = m_frame->GetMessageService();
        const std::vector<CIDocView*> views = project->GetViews();
        for (CIDocView* view : views)
        {
            auto* widget = dynamic_cast<QWidget*>(view);
            if (!widget)
                continue;
            // inherits() matches by class name, so subclasses of the two chart kinds count too.
            bool isChart = false;
            for (const char* kind : kGroupChartViewKinds)
                isChart = isChart || widget->inherits(kind);
            if (!isChart)
                continue;
            // Each such chart brings its own message, so two open curve charts give two messages.
            messages.ShowMessage(kNoCurveMessage, CIMessageService::Icon::None, CIMessageService::Buttons::Ok);
            // The chart's nearest MDI subwindow is the one closed; a chart outside any subwindow
            // gets the message but stays open.
            for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
            {
                if (auto* frame = qobject_cast<QMdiSubWindow*>(parent))
                {
                    toClose.push_back(frame);
                    break;
                }
            }
        }
    }
    for (QMdiSubWindow* frame : toClose)
        frame->close();
    // The views hear of the group only after the close requests have been made.
    project->UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, group);
}

void CWorkgroupDlgBar::OnOpenItem()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    CDocTarnelQOV* project = m_frame ? m_frame->GetProject() : nullptr;
    if (!item || !project)
        return;
    // A station item first becomes the current station and then opens single-site analysis; a
    // group item opens the pooled dashboard; headers do nothing.
    if ((IsSiteItem(item) || IsGroupStationItem(item)) && StationOf(item))
    {
        project->UpdateAllViewsEx(nullptr, ViewHint::kStationBits, StationOf(item));
        m_frame->OnSingleSiteAnalysis();
        return;
    }
    if (IsPoolingGroupItem(item) && GroupOf(item))
    {
        // Read before the dashboard runs and passed on unchanged afterwards.
        CPoolingGroup* group = GroupOf(item);
        m_frame->OnPooledDashboard();
        // The dashboard may have changed the project; it is read again.
        if (CDocTarnelQOV* still = m_frame->GetProject())
            still->UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, group);
    }
}

void CWorkgroupDlgBar::OnRightButtonUp(const QPoint& position)
{
    if (!m_frame)
        return;
    // The position is in viewport coordinates; ShowPopup maps it to the screen only when the menu
    // runs.
    QTreeWidgetItem* item = m_tree->ItemFromPoint(position);
    // The press selected the item; a release over another one (the pointer
    // moved meanwhile) selects that one: the popup's commands act on the
    // selected item and the document's current station or group.
    if (item && item != m_tree->currentItem())
        m_tree->setCurrentItem(item);
    ShowPopup(item, position);
}

void CWorkgroupDlgBar::ShowPopup(QTreeWidgetItem* item, const QPoint& position)
{
    if (!m_frame)
        return;
    // The menu is picked by item kind; headers and empty space get no popup.
    int menu = -1;
    if (IsSiteItem(item))
        menu = kStationMenu;
    else if (IsPoolingGroupItem(item))
        menu = kGroupMenu;
    else if (IsGroupStationItem(item))
        menu = kGroupStationMenu;
    QMenu* popup = menu < 0 ? nullptr : m_frame->GetTreePopup(menu);
    if (!popup)
        return;
    // Command states are refreshed first, so the popup's enabled entries match the current
    // selection.
    m_frame->RefreshCommands();
    CUiHooks::RunPopupMenu(*popup, m_tree->viewport()->mapToGlobal(position));
}

void CWorkgroupDlgBar::OnKeyDown(int key)
{
    // Delete and Backspace both remove the selected site or group, each after a yes/no question.
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
        RemoveSelectedItem();
}
