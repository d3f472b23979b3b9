#include "shell/CommandTable.h"

#include "controls/CommandGuard.h"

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

void CCommandTable::Bind(int id, QAction* action)
{
    action->setProperty(kCommandProperty, id);
    m_bindings.push_back({id, action, action->text()});
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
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

bool CCommandTable::Execute(int id)
{
    // Whatever a command throws ends the command, told in one box; the
    // event loop never sees it.
    bool ran = false;
    bool routed = false;
    if (!CCommandGuard::Run(qobject_cast<QWidget*>(parent()),
                            [this, id, &ran, &routed] { routed = m_routeExecute && m_routeExecute(id, ran); }))
        return true;
    return routed ? ran : ExecuteOwn(id);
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

bool CCommandTable::ExecuteOwn(int id)
{
    if (!GetOwnState(id).enabled)
        return false;
    // The handler may replace the table's entries (or close the window):
    // run a copy.
    const Handler handler = m_entries[id].handler;
    CCommandGuard::Run(qobject_cast<QWidget*>(parent()), handler);
    return true;
}

void CCommandTable::Refresh()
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
