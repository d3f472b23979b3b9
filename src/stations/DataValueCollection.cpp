/*
 * Copies a catalogue of value definitions into owned entries and indexes them two ways: a vector
 * from id to entry position and a case-insensitive map from primary name to position. Lookups by
 * id or name feed the typed getters, which answer neutrally without an entry. They also feed the
 * typed setters, which store as edits through StoreAndClearMissing and then clear the entry's bits
 * in the shared missing mask. The collection's modified flag is cached: IsModified latches it from
 * the entries, and only ClearModified resets it along with every entry's flag.
 */
#include "stations/DataValueCollection.h"

#include <algorithm>

// Builds a CExtString from a on each comparison so CompareNoCase decides the order; the
// is_transparent tag lets find take a string_view key.
bool CDataValueCollection::NoCaseLess::operator()(std::string_view a, std::string_view b) const
{
    return CExtString(a).CompareNoCase(b) < 0;
}

CDataValueCollection::CDataValueCollection(const Definitions& definitions)
{
    // Starting at -1 gives an empty id index when there are no definitions or only negative ids;
    // ids 0, 3 and 7 give 8 slots, 5 of them left at -1.
    int largestId = -1;
    for (const auto& definition : definitions)
        largestId = std::max(largestId, definition->GetId());
    m_idIndex.assign(static_cast<std::size_t>(largestId + 1), -1);

    m_entries.reserve(definitions.size());
    for (const auto& definition : definitions)
    {
        const int position = static_cast<int>(m_entries.size());
        m_entries.push_back(definition->Clone());
        // Negative ids stay out of the id index but are still reachable by name; for a repeated id
        // or name, the later definition's position wins.
        if (definition->GetId() >= 0)
            m_idIndex[static_cast<std::size_t>(definition->GetId())] = position;
        m_nameIndex[definition->GetName()] = position;
    }
}

CDataValueBase* CDataValueCollection::Find(int id)
{
    // Delegates to the const overload so the bounds check lives in one place.
    return const_cast<CDataValueBase*>(static_cast<const CDataValueCollection&>(*this).Find(id));
}

const CDataValueBase* CDataValueCollection::Find(int id) const
{
    if (id < 0 || id >= static_cast<int>(m_idIndex.size()))
        return nullptr;
    const int position = m_idIndex[static_cast<std::size_t>(id)];
    return position < 0 ? nullptr : m_entries[static_cast<std::size_t>(position)].get();
}

CDataValueBase* CDataValueCollection::FindByName(std::string_view name)
{
    return const_cast<CDataValueBase*>(static_cast<const CDataValueCollection&>(*this).FindByName(name));
}

const CDataValueBase* CDataValueCollection::FindByName(std::string_view name) const
{
    const auto found = m_nameIndex.find(name);
    return found == m_nameIndex.end() ? nullptr : m_entries[static_cast<std::size_t>(found->second)].get();
}

double CDataValueCollection::GetDouble(int id) const
{
    const CDataValueBase* entry = Find(id);
    return entry ? entry->GetDouble() : 0.0;
}

int CDataValueCollection::GetInt(int id) const
{
    const CDataValueBase* entry = Find(id);
    return entry ? entry->GetInt() : 0;
}

CGridReference CDataValueCollection::GetGridReference(int id) const
{
    const CDataValueBase* entry = Find(id);
    return entry ? entry->GetGridReference() : CGridReference();
}

bool CDataValueCollection::GetBool(int id) const
{
    const CDataValueBase* entry = Find(id);
    return entry ? entry->GetBool() : false;
}

template <typename Store>
bool CDataValueCollection::StoreAndClearMissing(int id, Store store)
{
    // A refused store returns false before ClearMissing, so the mask keeps the entry's bits.
    CDataValueBase* entry = Find(id);
    if (!entry || !store(*entry))
        return false;
    ClearMissing(entry);
    return true;
}

bool CDataValueCollection::SetDouble(int id, double value)
{
    return StoreAndClearMissing(id, [value](CDataValueBase& entry) { return entry.SetDouble(value, false); });
}

bool CDataValueCollection::SetInt(int id, int value)
{
    return StoreAndClearMissing(id, [value](CDataValueBase& entry) { return entry.SetInt(value, false); });
}

bool CDataValueCollection::SetGridReference(int id, const CGridReference& value)
{
    return StoreAndClearMissing(id, [&value](CDataValueBase& entry) { return entry.SetGridReference(value, false); });
}

bool CDataValueCollection::SetBool(int id, bool value)
{
    return StoreAndClearMissing(id, [value](CDataValueBase& entry) { return entry.SetBool(value, false); });
}

bool CDataValueCollection::IsSet(int id) const
{
    const CDataValueBase* entry = Find(id);
    return entry ? entry->IsSet() : false;
}

CExtString CDataValueCollection::GetNotes(int id) const
{
    const CDataValueBase* entry = Find(id);
    return entry ? entry->GetNotes() : CExtString();
}

bool CDataValueCollection::SetNotes(int id, std::string_view notes)
{
    CDataValueBase* entry = Find(id);
    if (!entry)
        return false;
    entry->SetNotes(notes);
    return true;
}

void CDataValueCollection::SetMissing(const CDataValueBase* entry)
{
    if (entry)
        m_missingMask |= entry->GetMissingBits();
}

void CDataValueCollection::ClearMissing(const CDataValueBase* entry)
{
    // Bits can be shared by entries of one family, so clearing one entry's bits clears them for
    // its siblings as well; with 0x4 shared, a mask of 0x6 becomes 0x2.
    if (entry)
        m_missingMask &= ~entry->GetMissingBits();
}

bool CDataValueCollection::IsModified() const
{
    if (!m_modified)
    {
        // Stops at the first modified entry and latches the result in the mutable flag; while that
        // flag is false, each call scans the entries again.
        for (const auto& entry : m_entries)
        {
            m_modified = entry->IsModified();
            if (m_modified)
                break;
        }
    }
    return m_modified;
}

void CDataValueCollection::ClearModified()
{
    for (const auto& entry : m_entries)
        entry->SetModified(false);
    m_modified = false;
}

std::vector<int> CDataValueCollection::GetIds(bool visibleOnly) const
{
    std::vector<int> ids;
    ids.reserve(m_entries.size());
    for (const auto& entry : m_entries)
    {
        // Entries with negative ids are listed too, although Find never returns them.
        if (!visibleOnly || entry->IsVisible())
            ids.push_back(entry->GetId());
    }
    return ids;
}

CExtString CDataValueCollection::Dump() const
{
    CExtString text("CDataValueCollection ...\n");
    for (const auto& entry : m_entries)
    {
        text += "..  ";
        text += entry->Dump();
        text += '\n';
    }
    return text;
}
