#include "pooledui/DesignFloodReports.h"

#include "charts/ReportChartWriter.h"
#include "pooledui/DesignFloodReportRunner.h"
#include "project/DocTarnelQOV.h"
#include "shell/FrmTarnelQOV.h"
#include "shell/TarnelQOVApp.h"

void InstallDesignFloodReports(CFrmTarnelQOV* frame)
{
    SetDesignFloodReportRunner([](CDocTarnelQOV& document, CPoolingGroup& group, CWndUKCoastline& map) {
        document.ExportDesignFloodReport(&group, &map);
    });
    if (frame == nullptr)
        return;
    // A writer of its own for every call: the coastline is read afresh, so
    // a coastline put into the start-up folder counts from the next report.
    frame->SetReportChartWriter([](CPoolingGroup& group, const CExtString& folder, const CExtString& prefix) {
        CReportChartWriter writer(GetStartupFolder());
        return writer.WriteCharts(&group, folder, prefix);
    });
}
