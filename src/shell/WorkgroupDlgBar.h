#pragma once

// The project tree bar: the docked pane "Project" at the left (or right)
// edge of the main window, holding the tree of the open project's site of
// interest and its pooling groups under two bold headers. Hidden until a
// project opens. Selecting an item makes its station or group the
// document's current one (through the document's hints); a double-click,
// Return or Enter opens the station details or the group's dashboard; a
// right-click selects the item, then shows the popup of its kind, as
// Shift+F10 and the menu key do for the current item; Delete and Backspace
// remove the selected item after a question. The document keeps the tree in step through the
// add and remove operations and OnDocumentUpdate.

#include <QDockWidget>
#include <QString>

#include <unordered_map>

class CExtTreeCtrl;
class CFrmTarnelQOV;
class CObject;
class CPoolingGroup;
class CStation;
class QMainWindow;
class QTreeWidget;
class QTreeWidgetItem;

class CWorkgroupDlgBar : public QDockWidget
{
    Q_OBJECT

public:
    static constexpr int kDefaultWidth = 250;
    // FitWidthToLabels widens the bar to at most this part of the screen's
    // width (a quarter: the site's label fits on a 1366 px screen, and the
    // windows beside the bar keep their room).
    static constexpr int kMostScreenShare = 4;
    // Positions of the tree popups in the main window's popup menu 192.
    static constexpr int kStationMenu = 0;
    static constexpr int kGroupMenu = 4;
    static constexpr int kGroupStationMenu = 6;

    explicit CWorkgroupDlgBar(QWidget* parent = nullptr);

    // Creates the tree with its two headers and docks the bar at the frame's
    // left edge, hidden. True when the bar and its tree exist.
    bool CreateBar(QMainWindow& frame);

    // Captions for an open project named after its file (trimmed; empty for
    // a project without a file): the bar "Project", the headers "Site of
    // Interest" and "Pooled & QMED Analysis", each followed by " - " and the
    // name when there is one. A shown bar is fitted to them when a header
    // changed.
    void SetProjectName(const QString& name);
    // Empties both headers and names the bar "Project"; the header texts
    // stay.
    void ResetTree();
    // Widens the docked bar so that its longest shown label fits, up to a
    // quarter of the screen; never narrows it. Also done when a site is added
    // or the project named while the bar is shown. Each fit measures every
    // label of the tree (some ms for a project of many groups): an opening
    // fits once, with the tree and the names in place.
    void FitWidthToLabels();
    // How many fits were made so far.
    int GetFitCount() const { return m_fits; }

    // --- Items
    // Appends a site item for the station.
    void AddStation(CStation* station);
    // Inserts the group's item with its members, or rebuilds it when the
    // group is in the tree already (keeping its expanded state; a new one is
    // expanded), sorts the groups by name and selects the item.
    void AddPoolingGroup(CPoolingGroup* group);
    // Between these, groups added are neither sorted nor selected one by
    // one: the end sorts them once and selects the last one added (a
    // project's groups as it is read). Calls nest.
    void BeginGroupBatch();
    void EndGroupBatch();
    // Puts a member item under the group's item: after the item of after
    // when given and found, else first when first is set, else last. A
    // collapsed group stays collapsed. False for a null station or a group
    // not in the tree.
    bool AddGroupStation(CPoolingGroup* group, CStation* station, CStation* after, bool first);
    // Deletes the station's site items and its member items (taking it out of
    // those groups), then takes it out of every group.
    void RemoveStation(CStation* station);
    // Deletes the group's items, emptying the group's station lists.
    void RemovePoolingGroup(CPoolingGroup* group);
    // Deletes the member item of the station under the group's item; false
    // when either is not found. The objects stay as they are.
    bool RemoveGroupStation(CPoolingGroup* group, CStation* station);
    // The user's removal of the selected item, after a question: the site
    // item closes the project for a new, empty one (a modified project after
    // the save question, whose Cancel keeps it), a group item removes the
    // group; any other item nothing.
    void RemoveSelectedItem();
    // Orders the site items: key 0 by station number, any other key by
    // name; ascending for a non-zero direction, else descending.
    void SortSiteItems(int sortKey, int direction);
    // Relabels every station item (site and member items).
    void RelabelStationItems();
    // Follows a document update: selects the item of the station or group
    // the hint names (relabelling the station's item for 0x200000).
    void OnDocumentUpdate(unsigned hint, CObject* object);

    // --- Kinds of items by position
    bool IsSiteItem(const QTreeWidgetItem* item) const;
    bool IsPoolingGroupItem(const QTreeWidgetItem* item) const;
    bool IsGroupStationItem(const QTreeWidgetItem* item) const;

    // The selection handling of a station item and of a group item.
    void OnStationSelected(QTreeWidgetItem* item);
    void OnGroupSelected(QTreeWidgetItem* item);

    QTreeWidget* GetTree() const;
    CExtTreeCtrl* GetTreeCtrl() const { return m_tree; }
    QTreeWidgetItem* GetSiteHeader() const { return m_siteHeader; }
    QTreeWidgetItem* GetPooledHeader() const { return m_pooledHeader; }
    // The item of the group below the pooled-analysis header; null when none.
    QTreeWidgetItem* FindGroupItem(const CPoolingGroup* group) const;

private:
    QTreeWidgetItem* AddHeader(const QString& text);
    void InsertGroupStation(QTreeWidgetItem* groupItem, CStation* station, CStation* after, bool first);
    void SortGroupItems();
    void OnSelectionChanged(QTreeWidgetItem* current);
    // A double-click, or Return or Enter, on the current item: a station's
    // details or a group's dashboard open.
    void OnOpenItem();
    void OnRightButtonUp(const QPoint& position);
    // The popup of the item's kind at the position (viewport coordinates);
    // nothing for a header or no item.
    void ShowPopup(QTreeWidgetItem* item, const QPoint& position);
    void OnKeyDown(int key);

    CFrmTarnelQOV* m_frame = nullptr;
    CExtTreeCtrl* m_tree = nullptr;
    QTreeWidgetItem* m_siteHeader = nullptr;
    QTreeWidgetItem* m_pooledHeader = nullptr;
    // The group batch: its depth, the items of the groups in the tree and
    // the last item added.
    int m_groupBatch = 0;
    std::unordered_map<const CPoolingGroup*, QTreeWidgetItem*> m_batchItems;
    QTreeWidgetItem* m_batchLast = nullptr;
    int m_fits = 0;
};
