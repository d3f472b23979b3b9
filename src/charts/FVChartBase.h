#pragma once

// The base of the chart views: a white form filled by a chart viewer
// (control 1673) under an optional row of buttons, with tool tips from the
// chart's image map. The viewer asks for the form's size in its template, so
// the frame fitted to the form opens usable; a resize updates the viewport
// and the view draws its chart again at the new size. Chart views have no
// print-out: Print is not in their command map.

#include "charts/ChartColour.h"
#include "controls/TarnelFormView.h"

#include <QSize>

class CChartViewer;
class QHBoxLayout;

class CFVChartBase : public CTarnelFormView
{
    Q_OBJECT

public:
    static constexpr unsigned kPlainTemplate = 439;
    static constexpr int kViewerId = 1673;

    explicit CFVChartBase(unsigned templateId = kPlainTemplate, QWidget* parent = nullptr);
    ~CFVChartBase() override;

    CChartViewer* GetViewer() const { return m_viewer; }
    // The plot-area background the views pass to their charts.
    ChartColour GetBackgroundColour() const { return m_backgroundColour; }

    virtual void DrawChart(CChartViewer* viewer);
    virtual int GetChartKind() const { return -1; }
    virtual QString GetChartName() const { return {}; }

    void OnInitialUpdate() override;
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;

    // A form template's size in pixels of the widget's font (dialog units:
    // a quarter of the average character width, an eighth of the height).
    static QSize TemplateSize(unsigned templateId, const QWidget& widget);

protected:
    // The row above the viewer that derived views put their buttons in.
    QHBoxLayout* GetButtonRow() const { return m_buttonRow; }

private:
    void OnViewportChanged();

    ChartColour m_backgroundColour = 0xFFFFFF;
    CChartViewer* m_viewer;
    QHBoxLayout* m_buttonRow;
};
