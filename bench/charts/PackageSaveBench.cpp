// The package mode's save ("Save to Velmora") of a project of 50 pooling
// groups of 20 stations under the 2025 method, whose site has annual maxima
// and peaks over threshold, with a pool of 902 stations: the project file,
// 50 XML reports (each with the project's default 500 simulated regions of
// its regional test) and 1,000 chart images into a folder of the disk.
// Goals: under 3 s on two processors, under 1 s on eight (run with taskset
// -c 0,1 for two). The images alone are measured too.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "../pooledui/BenchStations.h"
#include "ChartBenchPool.h"
#include "charts/PackageChartWriter.h"
#include "pooling/PoolingGroup.h"
#include "pooling/StationScale.h"
#include "project/DocTarnelQOV.h"
#include "project/IHost.h"
#include "project/ProjectDocumentScope.h"

namespace
{

constexpr int kGroups = 50;
constexpr int kMembers = 20;
constexpr int kStations = 70;
constexpr int kPoolStations = 902;

// The program's package hooks: the XML reports by the document, the images
// by the package chart writer with the bench pool.
class CPackageBenchHost : public CIHost
{
public:
    CPackageBenchHost(CDocTarnelQOV& document, const std::vector<CStationScale>& pool)
        : m_document(document), m_pool(pool)
    {
    }
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest&) override { return {}; }
    CExtString GetLastSaveDirectory() const override { return {}; }
    void SetLastSaveDirectory(const CExtString&) override {}
    bool CreateXmlReport(CPoolingGroup& group, const CExtString& path, std::string& reason) override
    {
        return m_document.CreatePackageXmlReport(group, path, reason);
    }
    std::unique_ptr<CIPackageCharts> BeginPackageCharts(const CExtString& folder, int) override
    {
        auto writer = std::make_unique<CPackageChartWriter>("", folder);
        writer->SetStationPool(&m_pool);
        return writer;
    }

private:
    CDocTarnelQOV& m_document;
    const std::vector<CStationScale>& m_pool;
};

struct PackageBenchProject
{
    PackageBenchProject() : open(&document)
    {
        document.SetMethodYear(CDocTarnelQOV::kMethodYear2025);
        document.SetDefaultFittings();
        for (int i = 0; i < kStations; ++i)
            stations.push_back(MakeBenchStation(i));
        CStation* site = stations.front().get();
        AddChartBenchPeaks(*site);
        document.SetSiteOfInterest(site);
        for (int g = 0; g < kGroups; ++g)
        {
            auto group = std::make_unique<CPoolingGroup>();
            group->SetName("Bench group " + std::to_string(g + 1));
            group->SetSubjectStation(site);
            group->SetUrbanStrategy(g % 2 == 0);
            group->AddStation(site);
            for (int m = 1; m < kMembers; ++m)
                group->AddStation(stations[static_cast<std::size_t>(1 + (g + m) % (kStations - 1))].get());
            group->SetQmed(60.0 + g);
            group->SetQMEDCalculated(1);
            group->SetUrbanAdjustmentFactor(1.1);
            document.AppendPoolingGroup(group);
        }
        document.SetHost(&host);
        document.SetExportMode(true);
    }
    ~PackageBenchProject() { document.SetHost(nullptr); }

    CDocTarnelQOV document;
    CProjectDocumentScope open;
    std::vector<std::unique_ptr<CStation>> stations;
    std::vector<CStationScale> pool = MakeChartBenchPool(kPoolStations);
    CPackageBenchHost host{document, pool};
};

void BM_PackageSave(benchmark::State& state)
{
    PackageBenchProject project;
    // A folder of the disk, not of memory: the flushes count.
    QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/package-bench-XXXXXX"));
    project.document.SetExportFolder(folder.path().toStdString());
    qsizetype files = 0;
    for (auto _ : state)
    {
        if (!project.document.SaveProject(""))
            state.SkipWithError("the package was not saved");
        state.PauseTiming();
        QDir out(folder.path());
        files = out.entryList(QDir::Files).size();
        for (const QString& name : out.entryList(QDir::Files))
            out.remove(name);
        state.ResumeTiming();
    }
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_PackageSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The chart images of the same save alone: 50 groups drawn, encoded and
// written (not flushed) by the package chart writer.
void BM_PackageChartImages(benchmark::State& state)
{
    PackageBenchProject project;
    QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/package-bench-XXXXXX"));
    double bytes = 0;
    for (auto _ : state)
    {
        CPackageChartWriter writer("", folder.path().toStdString());
        writer.SetStationPool(&project.pool);
        int index = 0;
        for (int g = 0; g < project.document.GetPoolingGroupCount(); ++g)
            writer.AddGroup(*project.document.GetPoolingGroupAt(g), std::to_string(index++) + "_");
        for (const CPackageChartFile& file : writer.Finish())
            if (!file.written)
                state.SkipWithError("an image was not written");
        // The size of one save's images (MB); the next save writes new files.
        state.PauseTiming();
        QDir out(folder.path());
        bytes = 0;
        for (const QFileInfo& file : out.entryInfoList(QDir::Files))
        {
            bytes += static_cast<double>(file.size());
            out.remove(file.fileName());
        }
        state.ResumeTiming();
    }
    state.counters["MB"] = bytes / 1e6;
}
BENCHMARK(BM_PackageChartImages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
