#pragma once

// The L-moment ratios of the active pooling group in one 3-D scatter chart.

#include "pooledui/DlgTabPoolChartBase.h"

class CDlgTabPoolChartLmoment3D : public CDlgTabPoolChartBase
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 454;

    explicit CDlgTabPoolChartLmoment3D(unsigned templateId = kTemplateId);

    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    void DrawChart(CChartViewer* viewer) override;
    QString GetSaveFileName() const override;
};
