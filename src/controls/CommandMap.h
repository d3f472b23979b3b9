#pragma once

// The commands a window handles, each with its handler and update rule. The
// main window asks the active view, then the active child frame, then its
// own table: the first that handles a command decides whether it is enabled
// and runs it. A command that no window handles is disabled.

#include <QString>

#include <functional>
#include <map>

// What an update rule says of a command. Text empty: the action keeps the
// text it was made with.
struct CCommandState
{
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    QString text;
};

class CCommandMap
{
public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<void(CCommandState&)>;

    // Adds or replaces the command's entry. Without a rule it is always
    // enabled.
    void Add(int id, Handler handler, UpdateRule rule = {});
    void Remove(int id) { m_entries.erase(id); }
    bool Handles(int id) const;

    // False when the command is not handled here; else true with the state
    // by the entry's rule.
    bool GetState(int id, CCommandState& state) const;
    // False when not handled here; else true, having run the handler when the
    // rule enables it (ran tells whether it did).
    bool Execute(int id, bool& ran) const;

private:
    struct Entry
    {
        Handler handler;
        UpdateRule rule;
    };
    std::map<int, Entry> m_entries;
};

// A window that handles commands through its map.
class CICommandTarget
{
public:
    virtual ~CICommandTarget() = default;
    virtual const CCommandMap& GetCommandMap() const = 0;
};
