#pragma once

// Whether a station may be used in pooling groups and as a QMED donor: two
// yes/no entries, each with notes that give the reason, and the "Usages" XML
// element that carries them in station files.

#include "text/ExtString.h"
#include "stations/DataValueBase.h"

namespace pugi
{
class xml_node;
}

class CSuitability
{
public:
    // Entry ids and missing bits.
    static constexpr int kPoolingId = 0;
    static constexpr int kQmedId = 1;
    static constexpr std::uint32_t kPoolingMissingBit = 0x1;
    static constexpr std::uint32_t kQmedMissingBit = 0x2;

    // "POOLING" and "QMED", texts "NO"/"YES", default false, visible; not set.
    CSuitability();
    virtual ~CSuitability() = default;

    bool IsSuitableForPooling() const { return m_pooling.GetBool(); }
    bool IsSuitableForQmed() const { return m_qmed.GetBool(); }
    // A quiet store (loading) does not mark the entry modified.
    bool SetSuitableForPooling(bool suitable, bool quiet) { return m_pooling.SetBool(suitable, quiet); }
    bool SetSuitableForQmed(bool suitable, bool quiet) { return m_qmed.SetBool(suitable, quiet); }

    CExtString GetPoolingNotes() const { return m_pooling.GetNotes(); }
    CExtString GetQmedNotes() const { return m_qmed.GetNotes(); }
    void SetPoolingNotes(std::string_view notes) { m_pooling.SetNotes(notes); }
    void SetQmedNotes(std::string_view notes) { m_qmed.SetNotes(notes); }

    const CDataValueBool& GetPoolingEntry() const { return m_pooling; }
    const CDataValueBool& GetQmedEntry() const { return m_qmed; }

    bool IsModified() const { return m_pooling.IsModified() || m_qmed.IsModified(); }
    void ClearModified();

    // Reads a "Usages" element: each "Usage" with non-empty "type" and
    // "suitable" sets the entry its type names ("QMED" or "Pooling", letter
    // case ignored) to whether "suitable" is "YES" (letter case ignored, no
    // trimming) and replaces that entry's notes by "notes". Afterwards
    // nothing is modified. Always true.
    bool ReadXml(pugi::xml_node usages);
    // Appends "Usages" with a "Usage" for "QMED", then for "Pooling":
    // "suitable" "Yes" or "No", "notes" only when not empty.
    void WriteXml(pugi::xml_node parent) const;

private:
    CDataValueBool m_pooling;
    CDataValueBool m_qmed;
};
