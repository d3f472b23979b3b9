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
