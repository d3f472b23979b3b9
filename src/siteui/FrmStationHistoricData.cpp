/*
 * Constructs the historical data frame on the base frame alone.
 */
#include "siteui/FrmStationHistoricData.h"

CFrmStationHistoricData::CFrmStationHistoricData(QWidget* parent) : CFrmTarnelBase(parent)
{
}
