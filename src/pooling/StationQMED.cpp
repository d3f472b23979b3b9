#include "pooling/StationQMED.h"

float GetStationQMED(CStation* /*station*/, int /*preferPot*/, int /*useRejectedPeriods*/, int /*which*/)
{
    return 0.0f;
}
