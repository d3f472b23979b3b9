#pragma once

// The one dispatch path of the main window's commands: menus, shortcuts,
// popups and tests all end in Handle(id). Each entry holds the handler and
// its update rule (enabled, checked, text); the rule is applied first and a
// disabled command does nothing. A command that no entry handles is
// disabled. Every QAction bound to a command shows the rule's state once the
// rules are refreshed.

#include "controls/CommandMap.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;


class CCommandTable : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<void(CCommandState&)>;

    explicit CCommandTable(QObject* parent = nullptr) : QObject(parent) {}

    // Adds or replaces the entry of the command. Without a rule the command
    // is always enabled.
    void Add(int id, Handler handler, UpdateRule rule = {});
    bool Has(int id) const { return m_entries.count(id) != 0; }
    // The ids of every entry, in increasing order.
    std::vector<int> GetIds() const;

    // Binds an action (a menu item or a shortcut) to the command: triggering
    // it executes the command, and Refresh shows the command's state on it.
    void Bind(int id, QAction* action);
    // The command an action is bound to; 0 for none.
    static int CommandOf(const QAction* action);

    // The windows asked before the table (the active child's view and
    // frame): the first that handles a command decides. Each answers false
    // when no window handles the command.
    using RouteState = std::function<bool(int id, CCommandState& state)>;
    using RouteExecute = std::function<bool(int id, bool& ran)>;
    void SetRouter(RouteState state, RouteExecute execute);

    // The state by the routed window's or the entry's rule; disabled when
    // nobody handles the command.
    CCommandState GetState(int id) const;
    // Applies the rule; runs the handler when the command is enabled.
    // Whatever the handler throws is caught and told in one warning box over
    // the table's parent window (CCommandGuard). True when the command was
    // handled: it ran to its end, or it failed and the failure was told;
    // false when it is disabled or nothing handles it.
    bool Handle(int id);
    // The same, by the table's own entries only (with the same catch).
    CCommandState GetOwnState(int id) const;
    bool HandleOwn(int id);
    // Applies every rule to the bound actions. Nothing escapes: a rule that
    // throws leaves the actions as they were, and the failure is told once
    // (CTarnelApplication::TellEscaped) until a refresh succeeds again.
    void Refresh() noexcept;

private:
    // HandleOwn's work, inside the guard: true when the handler ran.
    bool RunOwn(int id);
    void RefreshActions();

    struct Entry
    {
        Handler handler;
        UpdateRule rule;
    };
    struct Binding
    {
        int id;
        QPointer<QAction> action;
        QString baseText;
    };

    std::map<int, Entry> m_entries;
    RouteState m_routeState;
    RouteExecute m_routeExecute;
    std::vector<Binding> m_bindings;
    bool m_refreshFailed = false;
};
