#pragma once

// The child frame of the historical data view: a plain frame of its own
// kind, so that the program finds and activates the one historical data
// view.

#include "controls/FrmTarnelBase.h"

class CFrmStationHistoricData : public CFrmTarnelBase
{
    Q_OBJECT

public:
    explicit CFrmStationHistoricData(QWidget* parent = nullptr);
};
