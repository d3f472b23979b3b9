#pragma once

// The chart pages of the pooling-group windows. Each page keeps the last
// pooling group it was told of (borrowed from the document), draws its chart
// at the page's size when a document update carries its hint bits, and
// offers " Save chart" at the top right under its own default file name.
// With no project document or no group a page draws nothing and keeps the
// chart it last showed.
//
// The catchment-descriptor histogram pages add zoom buttons ("[+]", "[-]")
// and keep the descriptor metrics of the pool for their whole life: the bars
// are counted once, while the members' markers follow the stored group.

#include "charts/DlgTabChartBase.h"
#include "charts/RFMetric.h"
#include "controls/PictureButtons.h"

#include <QString>

#include <memory>
#include <vector>

class CPoolingGroup;
class CRFMetric;
class QPushButton;
class XYChart;

class CDlgTabPoolChartBase : public CDlgTabChartBase
{
    Q_OBJECT

public:
    static constexpr int kSaveId = 1493;
    // The hint bits the pages answer.
    // The row of buttons above the viewer.
    static constexpr int kButtonHeight = kViewerTop;

    explicit CDlgTabPoolChartBase(unsigned templateId);

    // The group of the last update that carried one; null before.
    CPoolingGroup* GetGroup() const { return m_group; }
    const CPoolingGroup* GetShownPoolingGroup() const override { return m_group; }
    // Stores the group an update carries.
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;

    // The file name (without extension) " Save chart" offers.
    virtual QString GetSaveFileName() const { return {}; }
    CSaveChartButton* GetSaveButton() const { return m_save; }
    void OnSaveChart();

protected:
    void LayoutViewer() override;
    // Puts a button in the row above the viewer, left of those already
    // there (the first one added is the rightmost).
    void AddTopButton(QPushButton* button, int id);
    // The page's client: the chart sizes follow it.
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    // The XY chart of the histogram and growth-curve pages: the client less
    // the button row, the plot area at (120, 80) and 240 narrower and 180
    // lower than the client, white, without edge or grid lines.
    std::unique_ptr<XYChart> NewPoolXYChart() const;

private:
    CPoolingGroup* m_group = nullptr;
    CSaveChartButton* m_save;
    std::vector<QPushButton*> m_topButtons;
};

class CDlgTabPoolChartBaseRF : public CDlgTabPoolChartBase
{
    Q_OBJECT

public:
    static constexpr int kZoomInId = 1616;
    static constexpr int kZoomOutId = 1446;

    explicit CDlgTabPoolChartBaseRF(unsigned templateId);

    // Redraws on the descriptor hint with a group.
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    // The histogram of the page's metric for the stored group; the chart
    // frame with a notice when the pool gave no such metric.
    void DrawChart(CChartViewer* viewer) override;
    // The metric the page shows; none in this base.
    virtual const CRFMetric* GetMetric() const { return nullptr; }

    const CDescriptorMetricMap& GetMetrics() const { return m_metrics; }
    CButtonZoomIn* GetZoomInButton() const { return m_zoomIn; }
    CButtonZoomOut* GetZoomOutButton() const { return m_zoomOut; }
    void OnZoomIn();
    void OnZoomOut();

protected:
    void OnInitDialog() override;

    CDescriptorMetricMap m_metrics;

private:
    CButtonZoomIn* m_zoomIn;
    CButtonZoomOut* m_zoomOut;
};
