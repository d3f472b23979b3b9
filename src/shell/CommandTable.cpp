#include "shell/CommandTable.h"

#include "controls/CommandGuard.h"
#include "controls/TarnelApplication.h"

#include <QAction>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace
{

constexpr const char* kCommandProperty = "tarnelCommand";

}  // namespace

void CCommandTable::Add(int id, Handler handler, UpdateRule rule)
{
    m_entries[id] = Entry{std::move(handler), std::move(rule)};
}

std::vector<int> CCommandTable::GetIds() const
{
    std::vector<int> ids;
    ids.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        ids.push_back(entry.first);
    return ids;
}

void CCommandTable::Bind(int id, QAction* action)
{
    action->setProperty(kCommandProperty, id);
    m_bindings.push_back({id, action, action->text()});
    connect(action, &QAction::triggered, this, [this, id] { Handle(id); });
}

int CCommandTable::CommandOf(const QAction* action)
{
    return action ? action->property(kCommandProperty).toInt() : 0;
}

void CCommandTable::SetRouter(RouteState state, RouteExecute execute)
{
    m_routeState = std::move(state);
    m_routeExecute = std::move(execute);
}

CCommandState CCommandTable::GetState(int id) const
{
    CCommandState routed;
    if (m_routeState && m_routeState(id, routed))
        return routed;
    return GetOwnState(id);
}

bool CCommandTable::Handle(int id)
{
    // Whatever a command throws ends the command, told in one box; the
    // event loop never sees it, and the command was handled. Nothing is
    // built before the guard is entered: the work is a lambda the guard
    // calls as it is.
    bool ran = false;
    if (!CCommandGuard::Run(qobject_cast<QWidget*>(parent()), [this, id, &ran] {
            bool routedRan = false;
            if (m_routeExecute && m_routeExecute(id, routedRan))
                ran = routedRan;
            else
                ran = RunOwn(id);
        }))
        return true;
    return ran;
}

CCommandState CCommandTable::GetOwnState(int id) const
{
    CCommandState state;
    const auto entry = m_entries.find(id);
    if (entry == m_entries.end() || !entry->second.handler)
    {
        state.enabled = false;
        return state;
    }
    if (entry->second.rule)
        entry->second.rule(state);
    return state;
}

bool CCommandTable::HandleOwn(int id)
{
    bool ran = false;
    if (!CCommandGuard::Run(qobject_cast<QWidget*>(parent()), [this, id, &ran] { ran = RunOwn(id); }))
        return true;
    return ran;
}

bool CCommandTable::RunOwn(int id)
{
    if (!GetOwnState(id).enabled)
        return false;
    // The handler may replace the table's entries (or close the window):
    // run a copy.
    const auto entry = m_entries.find(id);
    const Handler handler = entry->second.handler;
    handler();
    return true;
}

void CCommandTable::Refresh() noexcept
{
    // The refresh runs whenever the event loop is about to wait, outside
    // any event: what a rule throws would pass through the event loop and
    // end the program. The actions keep the states they had, and the user
    // is told once, not at every later refresh that fails the same way.
    try
    {
        RefreshActions();
        m_refreshFailed = false;
    }
    catch (...)
    {
        if (!m_refreshFailed)
        {
            m_refreshFailed = true;
            CTarnelApplication::TellEscaped();
        }
    }
}

void CCommandTable::RefreshActions()
{
    m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                    [](const Binding& binding) { return binding.action.isNull(); }),
                     m_bindings.end());
    for (const Binding& binding : m_bindings)
    {
        const CCommandState state = GetState(binding.id);
        QAction* action = binding.action.data();
        action->setEnabled(state.enabled);
        action->setCheckable(state.checkable);
        if (state.checkable)
            action->setChecked(state.checked);
        action->setText(state.text.isEmpty() ? binding.baseText : state.text);
    }
}
