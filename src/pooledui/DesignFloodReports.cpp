#include "pooledui/DesignFloodReports.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

#include <memory>

#include "charts/PackageChartWriter.h"
#include "charts/ReportChartWriter.h"
#include "pooledui/DesignFloodReportRunner.h"
#include "pooledui/DlgPackageSaveNotice.h"
#include "project/DocTarnelQOV.h"
#include "shell/FrmTarnelQOV.h"
#include "shell/TarnelQOVApp.h"

namespace
{

// The chart images of one package save, with the save's notice in front of
// the main window and the wait cursor while it lasts.
class CPackageChartsWithNotice : public CIPackageCharts
{
public:
    CPackageChartsWithNotice(QWidget* parent, const CExtString& folder, int groupCount)
        : m_writer(GetStartupFolder(), folder), m_notice(new CDlgPackageSaveNotice(groupCount, parent))
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_notice->ShowNow();
        m_writer.SetGroupProgress([this](int index) {
            if (m_notice)
                m_notice->ShowGroup(index);
        });
    }
    ~CPackageChartsWithNotice() override
    {
        if (m_notice)
        {
            m_notice->hide();
            delete m_notice.data();
        }
        QApplication::restoreOverrideCursor();
    }
    CPackageChartsWithNotice(const CPackageChartsWithNotice&) = delete;
    CPackageChartsWithNotice& operator=(const CPackageChartsWithNotice&) = delete;

    void AddGroup(CPoolingGroup& group, const CExtString& prefix) override
    {
        m_writer.AddGroup(group, prefix);
        // A notice the drawing showed and closed (the station pool's, when
        // the histograms built it) leaves the screen now, not after the save.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    std::vector<CPackageChartFile> Finish() override { return m_writer.Finish(); }

private:
    CPackageChartWriter m_writer;
    // Guarded: a parent that goes first takes the notice with it.
    QPointer<CDlgPackageSaveNotice> m_notice;
};

}  // namespace

void InstallDesignFloodReports(CFrmTarnelQOV* frame)
{
    SetDesignFloodReportRunner([](CDocTarnelQOV& document, CPoolingGroup& group, CWndUKCoastline& map) {
        document.ExportDesignFloodReport(&group, &map);
    });
    if (frame == nullptr)
        return;
    // A writer of its own for every call: the coastline is read afresh, so
    // a coastline put into the start-up folder counts from the next report.
    // The PDF report's images are drawn for print.
    frame->SetReportChartWriter([](CPoolingGroup& group, const CExtString& folder, const CExtString& prefix) {
        CReportChartWriter writer(GetStartupFolder(), CReportChartWriter::Form::Print);
        return writer.WriteCharts(&group, folder, prefix);
    });
    frame->SetPackageChartWriter([frame](const CExtString& folder, int groupCount) -> std::unique_ptr<CIPackageCharts> {
        return std::make_unique<CPackageChartsWithNotice>(frame, folder, groupCount);
    });
}
