// Pooling options of the project document, and what pooling reads of the
// project.

#include "project/DocTarnelQOV.h"

#include "pooling/StationPool.h"
#include "project/FrameState.h"
#include "project/IHost.h"
#include "project/ViewHints.h"

void CDocTarnelQOV::SetMaxDonorGroupSize(int size)
{
    // A size below 1 is ignored and the previous maximum stays, so the limit is always at least 1.
    if (size >= 1)
        m_maxDonorGroupSize = size;
}

CExtString CDocTarnelQOV::GetDatasetFolder() const
{
    return m_peakFlowsDataset.GetFolder();
}

std::vector<CExtString> CDocTarnelQOV::GetDatasetStationFileNames() const
{
    std::vector<CExtString> names;
    // Only manifest entries that carry an XML peak-flows file give a name, in the manifest's own
    // order.
    for (const auto& [number, entry] : m_peakFlowsDataset.GetManifest().GetEntries())
    {
        if (entry.HasFile(kPeakFlowsFileXml))
            names.push_back(entry.GetFile(kPeakFlowsFileXml).GetFileName());
    }
    return names;
}

CStationPool* CDocTarnelQOV::GetPoolingStationPool()
{
    CFrameState* frame = GetFrameState();
    // Null when the document has no frame state.
    return frame != nullptr ? &frame->GetStationPool() : nullptr;
}

void CDocTarnelQOV::OnStationPoolBuilt(CStationPool* pool)
{
    UpdateAllViewsEx(nullptr, ViewHint::kStationPool, pool);
}

CIMessageService* CDocTarnelQOV::GetPoolingMessageService() const
{
    // The document's own message service wins; otherwise the frame's is used, and null comes back
    // when neither exists.
    if (m_messages != nullptr)
        return m_messages;
    const CFrameState* frame = GetFrameState();
    return frame != nullptr ? frame->GetMessageService() : nullptr;
}

void CDocTarnelQOV::RemoveStationFromTree(CStation* station)
{
    CIHost* host = m_host;
    // With no host of its own the document falls back to the frame's host; with neither, the tree
    // is left as it is.
    if (host == nullptr)
    {
        const CFrameState* frame = GetFrameState();
        host = frame != nullptr ? frame->GetHost() : nullptr;
    }
    if (host != nullptr)
        host->RemoveStationFromTree(station);
}
