#pragma once

// The chart views of the active pooling group's pooled curves: the growth
// curves (growth factor against reduced variate) and the flood frequency
// curves (flow against reduced variate), drawn by the pooling-group chart
// builder. While the mouse moves over the plot area the view marks the
// nearest return period and lists every chosen distribution's value there:
// growth factors, or flows in the flood-frequency view, with three decimals.

#include "charts/FVChartBaseFrequency.h"

#include <QStringList>

#include <map>
#include <vector>

class XYChart;

class CFVChartGroupGrowthBase : public CFVChartBaseFrequency
{
    Q_OBJECT

public:
    // The hint bits a view answers when told of a pooling group: the group's
    // curves and graph options, the pooled standardisation, and the pooled
    // distribution selection.

    explicit CFVChartGroupGrowthBase(unsigned templateId = kTemplate, bool floodFrequencyCurve = false,
                                     QWidget* parent = nullptr);

    int GetChartKind() const override { return 4; }
    bool IsFloodFrequencyCurve() const { return m_floodFrequencyCurve; }

    void OnInitialUpdate() override;
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    void DrawChart(CChartViewer* viewer) override;

    // The labels ("100 yr") and the two tables of the active group, one value
    // per return period under each chosen distribution's short name.
    void BuildReadoutTables();
    // The read-out for the mouse at chart pixel (x, y).
    void TrackCursor(XYChart* chart, int x, int y);

    const QStringList& GetReturnPeriodLabels() const { return m_labels; }
    const std::map<QString, std::vector<double>>& GetGrowthFactors() const { return m_growthFactors; }
    const std::map<QString, std::vector<double>>& GetFlows() const { return m_flows; }

private:
    void OnMouseMovePlotArea();

    bool m_floodFrequencyCurve;
    QStringList m_labels;
    std::map<QString, std::vector<double>> m_growthFactors;
    std::map<QString, std::vector<double>> m_flows;
};
