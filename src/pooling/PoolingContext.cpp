#include "pooling/IPoolingContext.h"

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
