#pragma once

// The notice shown while a peak-flow dataset is checked against its
// manifest: "Verifying Peak Flow Dataset." and "Please wait...".

#include "shell/WaitNoticeDialog.h"

class CDlgVerifyPeakFlows : public CWaitNoticeDialog
{
    Q_OBJECT

public:
    explicit CDlgVerifyPeakFlows(QWidget* parent = nullptr);
};
