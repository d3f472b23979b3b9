#include "pooledui/DesignFloodReports.h"

#include "pooledui/DesignFloodReportRunner.h"
#include "project/DocTarnelQOV.h"
#include "shell/FrmTarnelQOV.h"

void InstallDesignFloodReports(CFrmTarnelQOV* frame)
{
    SetDesignFloodReportRunner([](CDocTarnelQOV& document, CPoolingGroup& group, CWndUKCoastline& map) {
        document.ExportDesignFloodReport(&group, &map);
    });
    // The frame's report chart writer (the images of the PDF report and of
    // the package mode) is given here once the chart writer exists; until
    // then the frame writes no chart images.
    (void)frame;
}
