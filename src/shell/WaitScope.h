#pragma once

// The wait of the main window's host (CIHost::BeginWait and EndWait): the
// wait cursor and, by the kind asked for, a notice in front of the other
// windows, for the life of the object. Scopes nest: each puts back what it
// set.

#include "project/IHost.h"
#include "shell/WaitNoticeDialog.h"

#include <QPointer>

#include <memory>
#include <vector>

class QWidget;

class CWaitScope
{
public:
    // DatasetVerification shows CDlgVerifyPeakFlows, StationLoading
    // CDlgFirstTime, None the cursor alone. The notice is centred on the
    // parent's window (the screen without one) and painted before the
    // constructor returns.
    explicit CWaitScope(HostWaitNotice notice, QWidget* parent = nullptr);
    // Closes the notice and restores the cursor.
    ~CWaitScope();
    CWaitScope(const CWaitScope&) = delete;
    CWaitScope& operator=(const CWaitScope&) = delete;

    // The notice on screen; null for None.
    CWaitNoticeDialog* GetNotice() const { return m_notice.data(); }

private:
    // Guarded: a parent that goes first takes the notice with it.
    QPointer<CWaitNoticeDialog> m_notice;
};

// Begin and End in pairs, as the host's BeginWait and EndWait are called:
// End closes the scope the last Begin opened. Scopes still open close with
// the object.
class CWaitScopeStack
{
public:
    CWaitScopeStack() = default;
    // Closes the open scopes, the last opened first.
    ~CWaitScopeStack();
    CWaitScopeStack(const CWaitScopeStack&) = delete;
    CWaitScopeStack& operator=(const CWaitScopeStack&) = delete;

    void Begin(HostWaitNotice notice, QWidget* parent);
    // Nothing when no scope is open.
    void End();
    int GetDepth() const { return static_cast<int>(m_scopes.size()); }

private:
    std::vector<std::unique_ptr<CWaitScope>> m_scopes;
};
