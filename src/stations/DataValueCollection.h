#pragma once

// A set of typed values copied from a catalogue of definitions and addressed
// by id or by primary name, with a mask of missing-descriptor bits.
//
// Every value owns some bits of the mask (entries of one family in several
// generations share theirs). A successful store through the typed setters
// clears the entry's bits; readers set them for values that arrived unusable.

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "text/ExtString.h"
#include "stations/DataValueBase.h"
#include "stations/GridReference.h"

class CDataValueCollection
{
public:
    using Definitions = std::vector<std::unique_ptr<CDataValueBase>>;

    // One copy of each definition, of the definition's kind, in the same order
    // (copies start not set and not modified). Not modified, mask 0.
    explicit CDataValueCollection(const Definitions& definitions);
    virtual ~CDataValueCollection() = default;

    CDataValueCollection(const CDataValueCollection&) = delete;
    CDataValueCollection& operator=(const CDataValueCollection&) = delete;

    // Null when the id is negative, beyond the largest id, or has no entry.
    CDataValueBase* Find(int id);
    const CDataValueBase* Find(int id) const;
    // By primary name, ASCII letter case ignored; aliases are not searched.
    CDataValueBase* FindByName(std::string_view name);
    const CDataValueBase* FindByName(std::string_view name) const;

    // Typed getters; without an entry 0.0, 0, an empty kind-4 reference, false.
    double GetDouble(int id) const;
    int GetInt(int id) const;
    CGridReference GetGridReference(int id) const;
    bool GetBool(int id) const;

    // Typed setters: an edit (not quiet). False when the id has no entry or the
    // entry refuses; on success the entry's missing bits are cleared.
    bool SetDouble(int id, double value);
    bool SetInt(int id, int value);
    bool SetGridReference(int id, const CGridReference& value);
    bool SetBool(int id, bool value);

    bool IsSet(int id) const;  // false without an entry
    CExtString GetNotes(int id) const;  // empty without an entry
    bool SetNotes(int id, std::string_view notes);  // false without an entry

    // Set / clear the entry's bits in the missing mask; a null entry is ignored.
    void SetMissing(const CDataValueBase* entry);
    void ClearMissing(const CDataValueBase* entry);
    std::uint32_t GetMissingMask() const { return m_missingMask; }

    // True when an entry is modified; once true it stays true until
    // ClearModified, even if the entry's own flag is cleared meanwhile.
    bool IsModified() const;
    // Clears every entry's modified flag and the collection's.
    void ClearModified();

    // Ids in entry order, all of them or only the visible ones. Which of the
    // visible ones a page actually shows (for example by method year) is the
    // page's decision, not the collection's.
    std::vector<int> GetIds(bool visibleOnly) const;

    // "CDataValueCollection ...\n" then "..  <entry dump>\n" for each entry.
    CExtString Dump() const;

private:
    struct NoCaseLess
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    // Stores into the entry of id (an edit); on success clears its missing bits.
    template <typename Store>
    bool StoreAndClearMissing(int id, Store store);

    mutable bool m_modified = false;
    std::vector<std::unique_ptr<CDataValueBase>> m_entries;
    std::vector<int> m_idIndex;  // id -> position in m_entries, or -1
    std::uint32_t m_missingMask = 0;
    std::map<CExtString, int, NoCaseLess> m_nameIndex;
};
