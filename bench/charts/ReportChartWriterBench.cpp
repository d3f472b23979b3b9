// The design-flood report's images and page without a window, for a
// 20-member group under the 2025 method whose site has annual maxima and
// peaks over threshold, with a pool of 1,000 stations. Goals: every chart
// image written under 3 s; the PDF report's own writing (the page, the
// header and footer pages and the images) under 4 s. The conversion to PDF
// is the outside program's and is not measured here.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "../pooledui/BenchStations.h"
#include "charts/ReportChartWriter.h"
#include "pooling/PoolingGroup.h"
#include "ChartBenchPool.h"
#include "pooling/StationScale.h"
#include "project/DocTarnelQOV.h"
#include "project/IHost.h"
#include "project/ProjectDocumentScope.h"
#include "reports/HtmlReportWriter.h"

namespace
{

// The open 2025 project of the bench group: the default fittings, the
// group's site the project's site of interest with three peaks over
// threshold a year for its whole record, and the group's QMED estimated.
struct ReportBenchProject
{
    ReportBenchProject() : open(&document)
    {
        document.SetMethodYear(CDocTarnelQOV::kMethodYear2025);
        document.SetDefaultFittings();
        CStation* site = bench.stations.front().get();
        AddChartBenchPeaks(*site);
        document.SetSiteOfInterest(site);
        bench.group.SetQmed(60.0);
        bench.group.SetQMEDCalculated(1);
        bench.group.SetUrbanAdjustmentFactor(1.1);
    }

    CDocTarnelQOV document;
    CProjectDocumentScope open;
    BenchGroup bench{20, 0};
    std::vector<CStationScale> pool = MakeChartBenchPool(1000);
};

// The program's chart hook with the bench pool.
class CReportBenchHost : public CIHost
{
public:
    explicit CReportBenchHost(const std::vector<CStationScale>& pool) : m_pool(pool) {}
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest&) override { return {}; }
    CExtString GetLastSaveDirectory() const override { return {}; }
    void SetLastSaveDirectory(const CExtString&) override {}
    bool WriteReportCharts(CPoolingGroup& group, const CExtString& folder, const CExtString& prefix) override
    {
        CReportChartWriter writer("");
        writer.SetStationPool(&m_pool);
        return writer.WriteCharts(&group, folder, prefix);
    }

private:
    const std::vector<CStationScale>& m_pool;
};

void BM_ReportChartWriter(benchmark::State& state)
{
    ReportBenchProject project;
    QTemporaryDir folder;
    for (auto _ : state)
    {
        CReportChartWriter writer("");
        writer.SetStationPool(&project.pool);
        if (!writer.WriteCharts(&project.bench.group, folder.path().toStdString(), ""))
            state.SkipWithError("an image was not written");
    }
    if (QDir(folder.path()).entryList(QDir::Files).size() != 20)
        state.SkipWithError("not the twenty images");
}
BENCHMARK(BM_ReportChartWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdfReportPage(benchmark::State& state)
{
    ReportBenchProject project;
    CReportBenchHost host(project.pool);
    project.document.SetHost(&host);
    QTemporaryDir folder;
    const std::string stem = QDir(folder.path()).filePath(QStringLiteral("Report")).toStdString();
    for (auto _ : state)
    {
        CHtmlReportWriter writer(nullptr);
        if (!writer.Save(project.bench.group, stem + ".html", true, true) ||
            !writer.WriteHeaderPage(stem + "_header.html") || !writer.WriteFooterPage(stem + "_footer.html"))
            state.SkipWithError("the report was not written");
    }
    project.document.SetHost(nullptr);
}
BENCHMARK(BM_PdfReportPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
