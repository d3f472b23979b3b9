/*
 * Adds zoom-in, zoom-out and save buttons to the base view's button row and wires each to a slot.
 * The zoom slots only switch the viewer's mouse mode. The save slot passes the viewer and
 * GetSaveFileName to SaveChartAsImage.
 */
#include "charts/FVChartBaseFrequency.h"

#include "charts/ChartSaveImage.h"
#include "charts/ChartViewer.h"

#include <QHBoxLayout>

CFVChartBaseFrequency::CFVChartBaseFrequency(unsigned templateId, QWidget* parent)
    : CFVChartBase(templateId, parent), m_zoomIn(new CButtonZoomIn), m_zoomOut(new CButtonZoomOut),
      m_save(new CSaveChartButton)
{
    m_zoomIn->setObjectName(QString::number(kZoomInId));
    m_zoomOut->setObjectName(QString::number(kZoomOutId));
    m_save->setObjectName(QString::number(kSaveId));
    m_save->setText(QStringLiteral(" Save chart"));
    // The casts give the initializer list one element type. The buttons go in after the base row's
    // stretch, so from left to right they read zoom in, zoom out, save, at the right edge. Adding
    // them to the layout makes them children of the form.
    for (QPushButton* button : {static_cast<QPushButton*>(m_zoomIn), static_cast<QPushButton*>(m_zoomOut),
                                static_cast<QPushButton*>(m_save)})
        GetButtonRow()->addWidget(button);
    connect(m_zoomIn, &QPushButton::clicked, this, &CFVChartBaseFrequency::OnZoomIn);
    connect(m_zoomOut, &QPushButton::clicked, this, &CFVChartBaseFrequency::OnZoomOut);
    connect(m_save, &QPushButton::clicked, this, &CFVChartBaseFrequency::OnSaveChart);
}

QString CFVChartBaseFrequency::GetSaveFileName() const
{
    return QStringLiteral("<override to specify a file name>");
}

void CFVChartBaseFrequency::OnInitialUpdate()
{
    CFVChartBase::OnInitialUpdate();
}

void CFVChartBaseFrequency::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CFVChartBase::OnUpdate(sender, hint, object);
}

void CFVChartBaseFrequency::OnZoomIn()
{
    GetViewer()->SetMouseUsage(CChartViewer::kMouseUsageZoomIn);
}

void CFVChartBaseFrequency::OnZoomOut()
{
    GetViewer()->SetMouseUsage(CChartViewer::kMouseUsageZoomOut);
}

void CFVChartBaseFrequency::OnSaveChart()
{
    SaveChartAsImage(GetViewer(), GetSaveFileName());
}
