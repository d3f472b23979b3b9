#include "siteui/FrmStationDetails.h"

#include "siteui/ViewStationDetails.h"
#include "siteui/ViewTabDetails.h"

#include <QApplication>
#include <QSplitter>

#include <algorithm>
#include <new>

CFrmStationDetails::CFrmStationDetails(QWidget* parent) : CFrmTarnelBase(parent)
{
    const auto otherPane = [this] { MoveToOtherPane(); };
    m_commands.Add(kCommandNextPane, otherPane);
    m_commands.Add(kCommandPreviousPane, otherPane);
}

bool CFrmStationDetails::OnCreateClient(QMdiArea* area)
{
    return OnCreateClient(new (std::nothrow) CViewStationDetails, new (std::nothrow) CViewTabDetails, area);
}

bool CFrmStationDetails::OnCreateClient(CViewStationDetails* details, CViewTabDetails* tabs, QMdiArea* area)
{
    if (!details || !tabs)
    {
        delete details;
        delete tabs;
        return false;
    }
    m_paneDetails = details;
    m_tabView = tabs;
    setWindowTitle(QString::fromLatin1(kInitialCaption));
    Create({details, tabs}, area);
    resize(kFrameWidth, kFrameHeight);
    const int lower = std::max(0, m_splitter->height() - kUpperPaneHeight - m_splitter->handleWidth());
    m_splitter->setSizes({kUpperPaneHeight, lower});
    details->setFocus();
    return true;
}

QWidget* CFrmStationDetails::MakeClient(const std::vector<CTarnelView*>& views)
{
    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setObjectName(QStringLiteral("59648"));  // the first pane's id, 0xE900
    m_splitter->setChildrenCollapsible(false);
    for (CTarnelView* view : views)
        m_splitter->addWidget(view);
    if (!views.empty())
        views.front()->setMinimumHeight(kUpperPaneMinimum);
    m_splitter->setStretchFactor(0, 0);
    if (views.size() > 1)
        m_splitter->setStretchFactor(1, 1);
    return m_splitter;
}

void CFrmStationDetails::MoveToOtherPane()
{
    if (!m_paneDetails || !m_tabView)
        return;
    const QWidget* focus = QApplication::focusWidget();
    const bool inDetails = focus && (focus == m_paneDetails || m_paneDetails->isAncestorOf(focus));
    if (inDetails)
        m_tabView->setFocus(Qt::OtherFocusReason);
    else
        m_paneDetails->setFocus(Qt::OtherFocusReason);
}
