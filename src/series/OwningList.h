#pragma once

// An ordered list that owns its elements, with iterators as positions. The
// base of the value and period lists of a series.

#include <cstddef>
#include <iterator>
#include <list>
#include <memory>

template <typename T>
class COwningList
{
public:
    using Storage = std::list<std::unique_ptr<T>>;
    using Position = typename Storage::iterator;
    using ConstPosition = typename Storage::const_iterator;

    COwningList() = default;
    COwningList(COwningList&&) noexcept = default;
    COwningList& operator=(COwningList&&) noexcept = default;
    COwningList(const COwningList&) = delete;
    COwningList& operator=(const COwningList&) = delete;
    virtual ~COwningList() = default;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    Position begin() { return m_items.begin(); }
    Position end() { return m_items.end(); }
    ConstPosition begin() const { return m_items.begin(); }
    ConstPosition end() const { return m_items.end(); }

    // The position of the element at index, end() when there is none.
    Position FindIndex(int index)
    {
        if (index < 0 || index >= GetCount())
            return m_items.end();
        return std::next(m_items.begin(), index);
    }
    // The element at index, null when there is none.
    T* GetAt(int index) const
    {
        if (index < 0 || index >= GetCount())
            return nullptr;
        return std::next(m_items.begin(), index)->get();
    }
    // The index of a position, -1 for end().
    int IndexOf(ConstPosition pos) const
    {
        if (pos == m_items.end())
            return -1;
        return static_cast<int>(std::distance(m_items.begin(), pos));
    }
    T* GetHead() const { return m_items.empty() ? nullptr : m_items.front().get(); }
    T* GetTail() const { return m_items.empty() ? nullptr : m_items.back().get(); }

    // Appends without any ordering rule (lists of refused elements).
    Position AddTail(std::unique_ptr<T> item)
    {
        m_items.push_back(std::move(item));
        return std::prev(m_items.end());
    }
    // Takes the element out of the list without deleting it.
    std::unique_ptr<T> Detach(Position pos)
    {
        std::unique_ptr<T> item = std::move(*pos);
        m_items.erase(pos);
        return item;
    }
    // Deletes every element and empties the list.
    void DeleteAll() { m_items.clear(); }

protected:
    Storage m_items;
};
