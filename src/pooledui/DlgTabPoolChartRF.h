#pragma once

// A catchment-descriptor histogram page: one descriptor's distribution over
// the pool, captioned with the descriptor's name.

#include "pooledui/DlgTabPoolChartBase.h"

#include "text/ExtString.h"

class CDlgTabPoolChartRF : public CDlgTabPoolChartBaseRF
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 456;

    explicit CDlgTabPoolChartRF(const CExtString& metricName, unsigned templateId = kTemplateId);

    const QString& GetMetricName() const { return m_metricName; }
    // The map's metric of the page's name; null when the map has none.
    const CRFMetric* GetMetric() const override;
    // "<metric name>_histogram".
    QString GetSaveFileName() const override;

protected:
    void OnInitDialog() override;

private:
    QString m_metricName;
};
