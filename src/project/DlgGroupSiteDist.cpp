/*
 * Maps the stored index to an option, checking the logistic-with-median case first, so index 1
 * there still gives option 0.
 */
#include "project/DlgGroupSiteDist.h"

#include "project/DlgStandardize.h"
#include "series/ReducedVariate.h"

int CDlgGroupSiteDist::GetOption(int reducedVariateKind, int pooledStandardisation) const
{
    if (reducedVariateKind == kReducedVariateLogistic && pooledStandardisation == CDlgRegStandardize::kByMedian)
        return kOptionGeneralisedLogistic;
    return m_distributionIndex != 0 ? kOptionGev : kOptionGumbel;
}
