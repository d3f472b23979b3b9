#pragma once

// A chart view with zoom and save buttons at the top right: "[+]" makes
// later clicks on the chart zoom in at the click, "[-]" zoom out (each mode
// stays until the other button), " Save chart" writes the chart to an image
// file under the view's default name.

#include "charts/FVChartBase.h"
#include "controls/PictureButtons.h"

class CFVChartBaseFrequency : public CFVChartBase
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplate = 455;
    static constexpr int kZoomInId = 1616;
    static constexpr int kZoomOutId = 1446;
    static constexpr int kSaveId = 1493;

    explicit CFVChartBaseFrequency(unsigned templateId = kTemplate, QWidget* parent = nullptr);

    int GetChartKind() const override { return 3; }
    // The file name (without extension) offered when the chart is saved.
    virtual QString GetSaveFileName() const;

    void OnInitialUpdate() override;
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;

    CButtonZoomIn* GetZoomInButton() const { return m_zoomIn; }
    CButtonZoomOut* GetZoomOutButton() const { return m_zoomOut; }
    CSaveChartButton* GetSaveButton() const { return m_save; }

    void OnZoomIn();
    void OnZoomOut();
    void OnSaveChart();

private:
    CButtonZoomIn* m_zoomIn;
    CButtonZoomOut* m_zoomOut;
    CSaveChartButton* m_save;
};
