#include "shell/WorkgroupDlgBar.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QTreeWidget>

namespace
{

const QString kBarTitle = QStringLiteral("Project");
const QString kSiteHeaderCreated = QStringLiteral("Imported Catchments");
const QString kSiteHeaderOpen = QStringLiteral("Site of Interest");
const QString kPooledHeader = QStringLiteral("Pooled & QMED Analysis");

QString WithName(const QString& caption, const QString& name)
{
    return name.isEmpty() ? caption : caption + QStringLiteral(" - ") + name;
}

}  // namespace

CWorkgroupDlgBar::CWorkgroupDlgBar(QWidget* parent) : QDockWidget(kBarTitle, parent)
{
    setObjectName(QStringLiteral("projectBar"));
}

bool CWorkgroupDlgBar::CreateBar(QMainWindow& frame)
{
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                QDockWidget::DockWidgetClosable);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("projectTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    // Long captions scroll sideways instead of being cut short.
    m_tree->setTextElideMode(Qt::ElideNone);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    setWidget(m_tree);
    m_siteHeader = AddHeader(kSiteHeaderCreated);
    m_pooledHeader = AddHeader(kPooledHeader);

    frame.addDockWidget(Qt::LeftDockWidgetArea, this);
    frame.resizeDocks({this}, {kDefaultWidth}, Qt::Horizontal);
    hide();
    return m_siteHeader && m_pooledHeader;
}

QTreeWidgetItem* CWorkgroupDlgBar::AddHeader(const QString& text)
{
    auto* item = new QTreeWidgetItem(m_tree, QStringList{text});
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    item->setExpanded(true);
    return item;
}

void CWorkgroupDlgBar::SetProjectName(const QString& name)
{
    const QString trimmed = name.trimmed();
    setWindowTitle(WithName(kBarTitle, trimmed));
    if (m_siteHeader)
        m_siteHeader->setText(0, WithName(kSiteHeaderOpen, trimmed));
    if (m_pooledHeader)
        m_pooledHeader->setText(0, WithName(kPooledHeader, trimmed));
}

void CWorkgroupDlgBar::ResetTree()
{
    for (QTreeWidgetItem* header : {m_siteHeader, m_pooledHeader})
    {
        if (header)
            qDeleteAll(header->takeChildren());
    }
    setWindowTitle(kBarTitle);
}
