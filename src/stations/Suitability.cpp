/*
 * Stores whether a station is suitable for pooling and for QMED as two CDataValueBool entries, and
 * moves them to and from a "Usages" XML element with pugixml. ReadXml walks the "Usage" children,
 * picks the entry named by each type and stores its value quietly, then clears the modified flags
 * so a freshly loaded station reads as unchanged. WriteXml appends one "Usage" per entry, QMED
 * first.
 */
#include "stations/Suitability.h"

#include <pugixml.hpp>

#include "stations/CatchmentDescriptors.h"

namespace
{
// The "Usages" element.
constexpr char kElementUsages[] = "Usages";
constexpr char kElementUsage[] = "Usage";
constexpr char kAttrType[] = "type";
constexpr char kAttrSuitable[] = "suitable";
constexpr char kAttrNotes[] = "notes";
constexpr char kTypeQmed[] = "QMED";
constexpr char kTypePooling[] = "Pooling";
// These are the spellings written. Reading compares against kTextYes instead, ignoring letter
// case.
constexpr char kSuitableYes[] = "Yes";
constexpr char kSuitableNo[] = "No";

constexpr char kEntryPooling[] = "POOLING";
constexpr char kEntryQmed[] = "QMED";

void WriteUsage(pugi::xml_node usages, const char* type, const CDataValueBool& entry)
{
    pugi::xml_node usage = usages.append_child(kElementUsage);
    usage.append_attribute(kAttrType).set_value(type);
    usage.append_attribute(kAttrSuitable).set_value(entry.GetBool() ? kSuitableYes : kSuitableNo);
    const CExtString notes = entry.GetNotes();
    // Empty notes are left out; on reading, pugixml gives an empty value for a missing attribute,
    // so the round trip keeps them empty.
    if (!notes.empty())
        usage.append_attribute(kAttrNotes).set_value(notes.c_str());
}
}  // namespace

CSuitability::CSuitability()
    : m_pooling(kPoolingId, kEntryPooling, kPoolingMissingBit, kTextNo, kTextYes, false, true),
      m_qmed(kQmedId, kEntryQmed, kQmedMissingBit, kTextNo, kTextYes, false, true)
{
}

void CSuitability::ClearModified()
{
    m_pooling.SetModified(false);
    m_qmed.SetModified(false);
}

bool CSuitability::ReadXml(pugi::xml_node usages)
{
    for (pugi::xml_node usage = usages.child(kElementUsage); usage; usage = usage.next_sibling(kElementUsage))
    {
        const CExtString type(usage.attribute(kAttrType).value());
        const CExtString suitable(usage.attribute(kAttrSuitable).value());
        // A Usage lacking either attribute is skipped and leaves its entry as it was.
        if (type.empty() || suitable.empty())
            continue;
        CDataValueBool* entry = nullptr;
        if (type.CompareNoCase(kTypeQmed) == 0)
            entry = &m_qmed;
        else if (type.CompareNoCase(kTypePooling) == 0)
            entry = &m_pooling;
        if (!entry)
            continue;
        entry->SetBool(suitable.CompareNoCase(kTextYes) == 0, true);
        // A missing "notes" attribute reads as an empty string, so the entry's earlier notes are
        // cleared.
        entry->SetNotes(usage.attribute(kAttrNotes).value());
    }
    // This runs after all the stores, so loading leaves neither entry marked modified, whatever
    // SetNotes did.
    ClearModified();
    return true;
}

void CSuitability::WriteXml(pugi::xml_node parent) const
{
    pugi::xml_node usages = parent.append_child(kElementUsages);
    WriteUsage(usages, kTypeQmed, m_qmed);
    WriteUsage(usages, kTypePooling, m_pooling);
}
