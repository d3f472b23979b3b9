/*
 * Each scope pushes the wait cursor and shows the chosen notice at once; destroying it hides and
 * deletes the notice and pops the cursor. The stack destroys scopes last-opened first, so the
 * override cursors unwind in pairs.
 */
#include "shell/WaitScope.h"

#include "shell/DlgFirstTime.h"
#include "shell/DlgVerifyPeakFlows.h"

#include <QApplication>

CWaitScope::CWaitScope(HostWaitNotice notice, QWidget* parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    switch (notice)
    {
    case HostWaitNotice::DatasetVerification:
        m_notice = new CDlgVerifyPeakFlows(parent);
        break;
    case HostWaitNotice::StationLoading:
        m_notice = new CDlgFirstTime(parent);
        break;
    case HostWaitNotice::None:
        break;
    }
    if (m_notice)
        m_notice->ShowNow();
}

CWaitScope::~CWaitScope()
{
    if (m_notice)
    {
        m_notice->hide();
        // Reached only while the QPointer still points at a live notice.
        delete m_notice.data();
    }
    QApplication::restoreOverrideCursor();
}

CWaitScopeStack::~CWaitScopeStack()
{
    while (!m_scopes.empty())
        m_scopes.pop_back();
}

void CWaitScopeStack::Begin(HostWaitNotice notice, QWidget* parent)
{
    m_scopes.push_back(std::make_unique<CWaitScope>(notice, parent));
}

void CWaitScopeStack::End()
{
    if (!m_scopes.empty())
        m_scopes.pop_back();
}
