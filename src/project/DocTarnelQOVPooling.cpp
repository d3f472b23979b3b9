// Pooling options of the project document.

#include "project/DocTarnelQOV.h"

void CDocTarnelQOV::SetMaxDonorGroupSize(int size)
{
    if (size >= 1)
        m_maxDonorGroupSize = size;
}
