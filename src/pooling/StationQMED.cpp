/*
 * Estimates a station's QMED, and whether it comes from the POT series, with a CQMEDCalc built
 * anew on each call under the open project's method year, or 2008 when no project is open.
 */
#include "pooling/StationQMED.h"

#include "pooling/QMEDCalc.h"
#include "pooling/IPoolingContext.h"

namespace
{

int ProjectMethodYear()
{
    const CIPoolingContext* document = GetPoolingContext();
    return document != nullptr ? document->GetMethodYear() : CIPoolingContext::kMethodYear2008;
}

}  // namespace

float GetStationQMED(CStation* station, int preferPot, int useRejectedPeriods, int which)
{
    const CQMEDCalc calc(station, useRejectedPeriods != 0, ProjectMethodYear());
    // The POT estimate needs both the caller's request and the calculator's own preference.
    if (preferPot != 0 && calc.PreferPOT())
        return calc.GetPOTQMED();
    return calc.GetObservedQMED(which);
}

bool StationPrefersPOT(CStation* station, int useRejectedPeriods)
{
    return CQMEDCalc(station, useRejectedPeriods != 0, ProjectMethodYear()).PreferPOT();
}
