#include "siteui/DlgTabSiteChartTS.h"

#include <QFrame>
#include <QVBoxLayout>

CDlgTabSiteChartTS::CDlgTabSiteChartTS(const char* caption) : CTabDialog(kTemplateId)
{
    setWindowTitle(QString::fromLatin1(caption));
}

void CDlgTabSiteChartTS::OnInitDialog()
{
    CTabDialog::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_chartArea = new QFrame;
    m_chartArea->setObjectName(QStringLiteral("chartArea"));
    m_chartArea->setFrameShape(QFrame::StyledPanel);
    m_chartArea->setAutoFillBackground(true);
    QPalette palette = m_chartArea->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_chartArea->setPalette(palette);
    m_chartArea->setMinimumSize(320, 200);
    layout->addWidget(m_chartArea, 1);
}

CDlgTabSiteChartTSAM::CDlgTabSiteChartTSAM() : CDlgTabSiteChartTS("AM TS")
{
}

CDlgTabSiteChartTSPOT::CDlgTabSiteChartTSPOT() : CDlgTabSiteChartTS("POT TS")
{
}

CDlgTabSiteChartTSHist::CDlgTabSiteChartTSHist() : CDlgTabSiteChartTS("HISTORICAL DATA TS")
{
}
