/*
 * Keeps one handler and update rule per command id. Execute asks GetState, which asks Handles, so
 * a command that is unhandled, has an empty handler or is disabled never runs.
 */
#include "controls/CommandMap.h"

void CCommandMap::Add(int id, Handler handler, UpdateRule rule)
{
    m_entries[id] = Entry{std::move(handler), std::move(rule)};
}

bool CCommandMap::Handles(int id) const
{
    const auto entry = m_entries.find(id);
    return entry != m_entries.end() && entry->second.handler;
}

bool CCommandMap::GetState(int id, CCommandState& state) const
{
    if (!Handles(id))
        return false;
    // The state is reset first, so a rule that sets only some fields leaves the rest at their
    // defaults.
    state = CCommandState{};
    if (const UpdateRule& rule = m_entries.at(id).rule)
        rule(state);
    return true;
}

bool CCommandMap::Execute(int id, bool& ran) const
{
    ran = false;
    CCommandState state;
    if (!GetState(id, state))
        return false;
    if (state.enabled)
    {
        // The handler may change this map or close the window: run a copy.
        const Handler handler = m_entries.at(id).handler;
        handler();
        ran = true;
    }
    return true;
}
