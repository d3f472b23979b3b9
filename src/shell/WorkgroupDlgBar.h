#pragma once

// The project tree bar: the docked pane "Project" at the left (or right)
// edge of the main window, holding the tree of the open project's site of
// interest and its pooling groups under two bold headers. Hidden until a
// project opens.

#include <QDockWidget>
#include <QString>

class QMainWindow;
class QTreeWidget;
class QTreeWidgetItem;

class CWorkgroupDlgBar : public QDockWidget
{
    Q_OBJECT

public:
    static constexpr int kDefaultWidth = 250;

    explicit CWorkgroupDlgBar(QWidget* parent = nullptr);

    // Creates the tree with its two headers and docks the bar at the frame's
    // left edge, hidden. True when the bar and its tree exist.
    bool CreateBar(QMainWindow& frame);

    // Captions for an open project named after its file (trimmed; empty for
    // a project without a file): the bar "Project", the headers "Site of
    // Interest" and "Pooled & QMED Analysis", each followed by " - " and the
    // name when there is one.
    void SetProjectName(const QString& name);
    // Empties both headers and names the bar "Project"; the header texts
    // stay.
    void ResetTree();

    QTreeWidget* GetTree() const { return m_tree; }
    QTreeWidgetItem* GetSiteHeader() const { return m_siteHeader; }
    QTreeWidgetItem* GetPooledHeader() const { return m_pooledHeader; }

private:
    QTreeWidgetItem* AddHeader(const QString& text);

    QTreeWidget* m_tree = nullptr;
    QTreeWidgetItem* m_siteHeader = nullptr;
    QTreeWidgetItem* m_pooledHeader = nullptr;
};
