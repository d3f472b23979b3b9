/*
 * Implements the keyed stores of a manifest: each entry maps a file kind to one file, and the
 * manifest maps a station number to one entry, both replacing on a repeated key.
 */
#include "project/PeakFlowsManifest.h"

#include <utility>

CPeakFlowsManifestFile::CPeakFlowsManifestFile(int kind, CExtString fileName, CExtString checksum)
    : m_checksum(std::move(checksum)), m_fileName(std::move(fileName)), m_kind(kind)
{
}

CPeakFlowsManifestFile CPeakFlowsManifestEntry::GetFile(int kind) const
{
    const auto found = m_files.find(kind);
    // A kind that is absent gives a default record, with empty name and checksum and kind
    // kPeakFlowsFileXml.
    return found == m_files.end() ? CPeakFlowsManifestFile() : found->second;
}

void CPeakFlowsManifestEntry::AddFile(int kind, const CExtString& fileName, const CExtString& checksum)
{
    m_files.insert_or_assign(kind, CPeakFlowsManifestFile(kind, fileName, checksum));
}

CPeakFlowsManifestEntry& CPeakFlowsManifest::GetEntry(std::uint32_t number)
{
    // try_emplace leaves an existing entry untouched and returns it.
    return m_entries.try_emplace(number, CPeakFlowsManifestEntry(number)).first->second;
}

void CPeakFlowsManifest::AddEntry(const CPeakFlowsManifestEntry& entry)
{
    m_entries.insert_or_assign(entry.GetStationNumber(), entry);
}
