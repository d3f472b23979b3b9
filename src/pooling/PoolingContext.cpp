/*
 * Keeps the process-wide default pooling context in one file-local pointer, which
 * SetPoolingContext swaps and GetPoolingContext reads. It also supplies the base LoadDonorStation,
 * which loads through the context's own LoadDatasetStation and stores the station's distance from
 * the donor group.
 */
#include "pooling/IPoolingContext.h"

#include "pooling/DonorGroup.h"
#include "stations/Station.h"

namespace
{

CIPoolingContext* g_poolingContext = nullptr;

}  // namespace

CIPoolingContext* GetPoolingContext()
{
    return g_poolingContext;
}

CIPoolingContext* SetPoolingContext(CIPoolingContext* context)
{
    CIPoolingContext* previous = g_poolingContext;
    g_poolingContext = context;
    return previous;
}

CExtString GetPoolingSupplementaryFolder(const CIPoolingContext* context)
{
    if (context != nullptr && context->UsesSupplementaryData())
        return context->GetSupplementaryFolder();
    return CExtString();
}

std::shared_ptr<CStation> CIPoolingContext::LoadDonorStation(std::uint32_t number, const CDonorGroup& donors)
{
    std::shared_ptr<CStation> station = LoadDatasetStation(number);
    // A station that could not be loaded comes back null, with no distance set.
    if (station)
        station->SetDistance(donors.GetDistanceTo(*station));
    return station;
}
