/*
 * Names each descriptor histogram page after its descriptor, which titles the page, picks its
 * metric from the pool's map and names the saved file.
 */
#include "pooledui/DlgTabPoolChartRF.h"

CDlgTabPoolChartRF::CDlgTabPoolChartRF(const CExtString& metricName, unsigned templateId)
    : CDlgTabPoolChartBaseRF(templateId), m_metricName(QString::fromStdString(metricName))
{
    setWindowTitle(m_metricName);
}

void CDlgTabPoolChartRF::OnInitDialog()
{
    setWindowTitle(m_metricName);
    CDlgTabPoolChartBaseRF::OnInitDialog();
}

const CRFMetric* CDlgTabPoolChartRF::GetMetric() const
{
    // The lookup is by exact name, so an absent name gives null.
    const auto found = m_metrics.find(m_metricName);
    return found == m_metrics.end() ? nullptr : &found->second;
}

QString CDlgTabPoolChartRF::GetSaveFileName() const
{
    return m_metricName + QStringLiteral("_histogram");
}
