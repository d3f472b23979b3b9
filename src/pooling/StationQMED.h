#pragma once

// The QMED by which the analyses standardise a station's flows.

class CStation;

// The station's QMED estimate: from its POT series when preferPot is set and
// that series is preferred, otherwise the median of its annual maxima
// (which: 0 the median, 1 the flood-year median) with the rejected-periods
// option. Until the QMED calculator is in place this returns 0, which the
// callers read as "no standardising value" (a divisor of 1).
float GetStationQMED(CStation* station, int preferPot, int useRejectedPeriods, int which);
