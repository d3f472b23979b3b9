#pragma once

// The frequency-chart views of the project's current station.
//
// CFVChartSiteFrequency shows the single-site flood frequency curve or growth
// curve (by the project's single-site standardisation option) and, while the
// mouse moves over the plot area, marks the nearest return period and lists
// the value of every chosen distribution there. The view draws on its
// document hints (frequency chart asked for, fitting selection or
// standardisation changed) and on every zoom or scroll; the read-out tables
// follow the same hints, so read-out and chart always share the mode.
//
// CFVChartSiteFrequencyHistoric shows the historical-data frequency chart,
// drawn at its initial update and on its hints.
//
// Both write their frame title at every drawing. A record too short for the
// percentile band is told to the user when a view draws on a document hint,
// never when it redraws for the viewer.

#include "charts/ChartCursorReadout.h"
#include "charts/FVChartBaseFrequency.h"
#include "project/ViewHints.h"

#include <QStringList>

#include <map>
#include <vector>

class CStation;
class XYChart;

class CFVChartSiteFrequency : public CFVChartBaseFrequency
{
    Q_OBJECT

public:
    // The hints that redraw the chart and rebuild the read-out.
    static constexpr unsigned kRedrawHints =
        ViewHint::kSiteFrequencyChart | ViewHint::kSiteFittingSelection | ViewHint::kSiteStandardisation;

    explicit CFVChartSiteFrequency(QWidget* parent = nullptr);

    int GetChartKind() const override { return 3; }
    QString GetSaveFileName() const override;

    void OnInitialUpdate() override;
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    void DrawChart(CChartViewer* viewer) override;

    // The labels ("100 yr") and, under each distribution's short name, the
    // values at the return periods of the last method that could be fitted.
    void BuildReadoutTables(CStation* station);
    // The read-out for the mouse at chart pixel (x, y).
    void TrackCursor(XYChart* chart, int x, int y);
    // The lines of the read-out: one per distribution code 0 to 6 that has
    // values, in code order.
    std::vector<ChartReadoutLine> GetReadoutLines() const;

    const QStringList& GetReturnPeriodLabels() const { return m_labels; }
    const std::map<QString, std::vector<double>>& GetReadoutValues() const { return m_values; }

private:
    // Draws the chart; tellShortRecord shows the short-record message.
    void Draw(CChartViewer* viewer, bool tellShortRecord);
    void OnMouseMovePlotArea();

    QStringList m_labels;
    std::map<QString, std::vector<double>> m_values;
};

class CFVChartSiteFrequencyHistoric : public CFVChartBaseFrequency
{
    Q_OBJECT

public:
    static constexpr unsigned kRedrawHints = ViewHint::kSiteFrequencyChart | ViewHint::kSiteStandardisation;

    explicit CFVChartSiteFrequencyHistoric(QWidget* parent = nullptr);

    int GetChartKind() const override { return 3; }
    QString GetSaveFileName() const override;

    void OnInitialUpdate() override;
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    void DrawChart(CChartViewer* viewer) override;
};
