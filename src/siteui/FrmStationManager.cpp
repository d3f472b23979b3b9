/*
 * Constructs the station manager frame on the base frame alone.
 */
#include "siteui/FrmStationManager.h"

CFrmStationManager::CFrmStationManager(QWidget* parent) : CFrmTarnelBase(parent)
{
}
