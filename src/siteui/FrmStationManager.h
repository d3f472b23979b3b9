#pragma once

// The child frame of the station manager: a plain frame of its own kind, so
// that the program finds and activates the one station manager.

#include "controls/FrmTarnelBase.h"

class CFrmStationManager : public CFrmTarnelBase
{
    Q_OBJECT

public:
    explicit CFrmStationManager(QWidget* parent = nullptr);
};
