#pragma once

// The time-series chart pages of the site graph tab views: annual maxima,
// peaks over threshold and the series with the historical data. Each page
// holds the area its chart is drawn in; the area stays empty until the
// chart layer fills it.

#include "controls/TabDialog.h"

class QFrame;

class CDlgTabSiteChartTS : public CTabDialog
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 456;

    explicit CDlgTabSiteChartTS(const char* caption);

    QFrame* GetChartArea() const { return m_chartArea; }

protected:
    void OnInitDialog() override;

private:
    QFrame* m_chartArea = nullptr;
};

class CDlgTabSiteChartTSAM : public CDlgTabSiteChartTS
{
    Q_OBJECT

public:
    CDlgTabSiteChartTSAM();
};

class CDlgTabSiteChartTSPOT : public CDlgTabSiteChartTS
{
    Q_OBJECT

public:
    CDlgTabSiteChartTSPOT();
};

class CDlgTabSiteChartTSHist : public CDlgTabSiteChartTS
{
    Q_OBJECT

public:
    CDlgTabSiteChartTSHist();
};
