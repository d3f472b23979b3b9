#pragma once

// The notice shown while the station pool is built for the first time:
// "Loading stations to the Station Manager." and "Please wait...".

#include "shell/WaitNoticeDialog.h"

class CDlgFirstTime : public CWaitNoticeDialog
{
    Q_OBJECT

public:
    explicit CDlgFirstTime(QWidget* parent = nullptr);
};
