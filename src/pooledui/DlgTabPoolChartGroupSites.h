#pragma once

// The members' single-site growth curves under the pooled growth curve of the
// active pooling group.

#include "pooledui/DlgTabPoolChartBase.h"

class CDlgTabPoolChartGroupSites : public CDlgTabPoolChartBase
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 451;

    explicit CDlgTabPoolChartGroupSites(unsigned templateId = kTemplateId);

    int GetChartKind() const override { return 4; }
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    void DrawChart(CChartViewer* viewer) override;
    QString GetSaveFileName() const override;
};
