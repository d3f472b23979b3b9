#pragma once

// The time-series chart pages of the site graph tab views: annual maxima,
// peaks over threshold and the largest flow of each water year with the
// historical data. A page draws its chart for the project's current station
// when its tab view passes it one of its hints with a station, and again on
// every zoom or scroll of its viewer. "[+]" and "[-]" make later clicks on
// the chart zoom in or out; " Save chart" writes the chart to an image file.

#include "charts/DlgTabChartBase.h"
#include "controls/PictureButtons.h"
#include "project/ViewHints.h"

#include <QString>

class CDlgTabSiteChartBaseTS : public CDlgTabChartBase
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 456;
    static constexpr int kZoomInId = 1616;
    static constexpr int kZoomOutId = 1446;
    static constexpr int kSaveId = 1493;

    explicit CDlgTabSiteChartBaseTS(const char* caption);

    int GetChartKind() const override { return 0; }
    // The file name (without extension) offered when the chart is saved.
    virtual QString GetSaveFileName() const;

    CButtonZoomIn* GetZoomInButton() const { return m_zoomIn; }
    CButtonZoomOut* GetZoomOutButton() const { return m_zoomOut; }
    CSaveChartButton* GetSaveButton() const { return m_save; }

    void OnZoomIn();
    void OnZoomOut();
    void OnSaveChart();

protected:
    // The viewer under the row of buttons, which sit at the top right.
    void LayoutViewer() override;
    // Draws the chart when the hint has one of the bits and the object is a
    // station.
    void UpdateOnHint(unsigned hint, CObject* object, unsigned bits);

private:
    CButtonZoomIn* m_zoomIn;
    CButtonZoomOut* m_zoomOut;
    CSaveChartButton* m_save;
};

// The annual-maximum series: redrawn on 0x10 (AM chart) and 0x400000 (AM
// records edited).
class CDlgTabSiteChartTSAM : public CDlgTabSiteChartBaseTS
{
    Q_OBJECT

public:
    static constexpr unsigned kRedrawHints = ViewHint::kAmChart | ViewHint::kAmData;

    CDlgTabSiteChartTSAM();

    QString GetSaveFileName() const override { return QStringLiteral("Time_series_AM"); }
    void DrawChart(CChartViewer* viewer) override;
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
};

// The peaks-over-threshold series: redrawn on 0x20 (POT chart) and 0x800000
// (POT records edited).
class CDlgTabSiteChartTSPOT : public CDlgTabSiteChartBaseTS
{
    Q_OBJECT

public:
    static constexpr unsigned kRedrawHints = ViewHint::kPotChart | ViewHint::kPotData;

    CDlgTabSiteChartTSPOT();

    QString GetSaveFileName() const override { return QStringLiteral("Time_series_POT"); }
    void DrawChart(CChartViewer* viewer) override;
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
};

// The annual maxima with the historical floods: redrawn on the AM hints.
class CDlgTabSiteChartTSHist : public CDlgTabSiteChartBaseTS
{
    Q_OBJECT

public:
    static constexpr unsigned kRedrawHints = ViewHint::kAmChart | ViewHint::kAmData;

    CDlgTabSiteChartTSHist();

    QString GetSaveFileName() const override { return QStringLiteral("Time_series_historical"); }
    void DrawChart(CChartViewer* viewer) override;
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
};
