#pragma once

// The flood seasonality of the active pooling group's members on a polar chart of the year.

#include "pooledui/DlgTabPoolChartBase.h"

class CDlgTabPoolChartFS : public CDlgTabPoolChartBase
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 449;

    explicit CDlgTabPoolChartFS(unsigned templateId = kTemplateId);

    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    void DrawChart(CChartViewer* viewer) override;
    QString GetSaveFileName() const override;
};
