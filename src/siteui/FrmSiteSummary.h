#pragma once

// The child frame of the site summary: a fixed-size frame without minimise
// and maximise buttons and without sizing border. It is never made
// resizable, not even for printing.

#include "controls/FrmTarnelBase.h"

class CFrmSiteSummary : public CFrmTarnelBase
{
    Q_OBJECT

public:
    explicit CFrmSiteSummary(QWidget* parent = nullptr);

    bool IsResizable() const override { return false; }
    // Fixes the frame's size to its view's size hint.
    void FitToView();

protected:
    void changeEvent(QEvent* event) override;
};
