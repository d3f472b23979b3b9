#pragma once

// The two L-moment ratio diagrams of the active pooling group side by side.

#include "pooledui/DlgTabPoolChartBase.h"

class CDlgTabPoolChartLmoment2D : public CDlgTabPoolChartBase
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 450;

    explicit CDlgTabPoolChartLmoment2D(unsigned templateId = kTemplateId);

    int GetChartKind() const override { return 1; }
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    void DrawChart(CChartViewer* viewer) override;
    QString GetSaveFileName() const override;
};
