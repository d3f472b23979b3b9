#pragma once

// The QMED by which the analyses standardise a station's flows.

class CStation;

// The station's QMED estimate by a calculator under the open project's
// method year (2008 without a project): the POT estimate when preferPot is
// set and the station prefers its POT series (CQMEDCalc::PreferPOT),
// otherwise the median of its annual maxima (which: 0 the median, 1 the
// flood-year median) with the rejected-periods option. 0 for a station
// without counted annual maxima; a failed POT estimate is -9999.99.
float GetStationQMED(CStation* station, int preferPot, int useRejectedPeriods, int which);

// Whether the station's QMED comes from its POT series: CQMEDCalc::PreferPOT
// of a calculator built as GetStationQMED builds it.
bool StationPrefersPOT(CStation* station, int useRejectedPeriods);
