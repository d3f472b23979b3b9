// The package mode's save ("Save to Velmora") of a project of 50 pooling
// groups of 20 stations under the 2025 method, whose site has annual maxima
// and peaks over threshold: the project file, 50 XML reports (each with the
// project's default 500 simulated regions of its regional test) and 1,000
// chart images into a folder of the disk. The histograms' station pool is
// read from the 902 station files of a synthetic peak-flow dataset on the
// disk, as the program reads it once a project is opened: every save starts
// without a pool. The same save without images, and both with 5 groups, are
// measured beside it. Goals: the save with images under 3 s on two
// processors and under 1 s on eight (run with taskset -c 0,1 for two), and
// within 1.5 times the save without images (3 times for 5 groups). The
// counter "peakMB" is the most memory the process held during the saves
// above what it held before them (a figure of its own only for a case run
// alone: --benchmark_filter='BM_PackageSave/groups:50/images:1/'), and
// "pool" the number of stations of the pool the histograms were drawn from
// (-1 for none read). The images alone are measured too, the PNG encoding
// of the save's images by kind and the painting of their charts by kind.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <array>
#include <charconv>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../ProcStatus.h"
#include "../pooledui/BenchStations.h"
#include "ChartBenchPool.h"
#include "charts/ChartImageTasks.h"
#include "charts/PackageChartWriter.h"
#include "charts/ReportChartWriter.h"
#include "charts/ReportPngEncoder.h"
#include "controls/WndUKCoastline.h"
#include "pooling/PoolingGroup.h"
#include "pooling/StationScale.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/IHost.h"
#include "project/PeakFlowsDataset.h"
#include "project/ProjectDocumentScope.h"
#include "project/SyntheticDataset.h"
#include "stations/Station.h"
#include "stations/Suitability.h"

namespace
{

constexpr int kGroups = 50;
constexpr int kMembers = 20;
constexpr int kStations = 70;
constexpr int kPoolStations = 902;

// The memory the process holds (VmRSS) or has held at the most (VmHWM),
// in MB; 0 when it cannot be read.
double ProcessMemoryMB(const std::string& field)
{
    return ProcStatusValue("/proc/self/status", field) / 1024.0;
}

// The CPU time all the process's threads have used, in ms.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Lets VmHWM start again from what the process holds now.
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The synthetic peak-flow dataset of the pool, written once into a folder
// of the disk and removed at exit.
class CPoolDataset
{
public:
    CPoolDataset() : m_folder(QDir::currentPath() + QStringLiteral("/package-bench-dataset-XXXXXX"))
    {
        SyntheticDatasetOptions options;
        options.stationCount = kPoolStations;
        m_ok = m_folder.isValid() && WriteSyntheticDataset(m_folder.path().toStdString(), options, &m_dataset);
    }
    bool IsReady() const { return m_ok; }
    const CPeakFlowsDataset& Dataset() const { return m_dataset; }

private:
    QTemporaryDir m_folder;
    CPeakFlowsDataset m_dataset;
    bool m_ok = false;
};

const CPoolDataset& PoolDataset()
{
    static const CPoolDataset dataset;
    return dataset;
}

// A start-up folder whose coastline is the one shipped with the program:
// the maps are drawn over it, as the program draws them.
std::string StartupFolder()
{
    static const QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/package-bench-startup-XXXXXX"));
    static const bool linked = [] {
        const QFileInfo shipped(QStringLiteral(TARNEL_SHIPPED_COASTLINE));
        const QString base = QFileInfo(QString::fromStdString(CWndUKCoastline::kStartupCoastlineName)).completeBaseName();
        bool all = folder.isValid();
        for (const char* extension : {".shp", ".shx", ".dbf"})
            all = all && QFile::link(shipped.absolutePath() + "/" + shipped.completeBaseName() + extension,
                                     folder.path() + "/" + base + extension);
        return all;
    }();
    return linked ? folder.path().toStdString() : std::string();
}

// The program's package hooks: the XML reports by the document, the images
// (when asked for) by the package chart writer, with the given pool or else
// the program's.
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
        if (!images)
            return nullptr;
        auto writer = std::make_unique<CPackageChartWriter>(StartupFolder(), folder);
        if (!programPool)
            writer->SetStationPool(&m_pool);
        return writer;
    }

    bool images = true;
    bool programPool = false;

private:
    CDocTarnelQOV& m_document;
    const std::vector<CStationScale>& m_pool;
};

struct PackageBenchProject
{
    explicit PackageBenchProject(int groups = kGroups) : open(&document)
    {
        document.SetMethodYear(CDocTarnelQOV::kMethodYear2025);
        document.SetDefaultFittings();
        for (int i = 0; i < kStations; ++i)
            stations.push_back(MakeBenchStation(i));
        CStation* site = stations.front().get();
        AddChartBenchPeaks(*site);
        document.SetSiteOfInterest(site);
        for (int g = 0; g < groups; ++g)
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

// Arguments: the number of groups, and 1 for the save with its images or 0
// for the same save without them.
void BM_PackageSave(benchmark::State& state)
{
    if (!PoolDataset().IsReady())
    {
        state.SkipWithError("the pool's dataset was not written");
        return;
    }
    PackageBenchProject project(static_cast<int>(state.range(0)));
    project.host.images = state.range(1) != 0;
    project.host.programPool = true;
    project.document.SetPeakFlowsDataset(PoolDataset().Dataset());
    // A site that takes its place in the pool, as a gauged site does: all
    // the descriptors of the method, and suitable.
    CStation& site = *project.stations.front();
    SyntheticDatasetOptions siteOptions;
    siteOptions.stationCount = 1;
    SetSyntheticDescriptors(*site.GetDescriptors(), MakeSyntheticStations(siteOptions).front());
    site.GetSuitability()->SetSuitableForPooling(true, true);
    site.GetSuitability()->SetSuitableForQmed(true, true);
    if (CStationScale record(0); !record.FillFromStation(site))
    {
        state.SkipWithError("the site cannot take its place in the pool");
        return;
    }
    CFrameState frame;
    CFrameState* const previousFrame = SetFrameState(&frame);
    // A folder of the disk, not of memory: the flushes count.
    QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/package-bench-XXXXXX"));
    project.document.SetExportFolder(folder.path().toStdString());
    qsizetype files = 0;
    const double before = ProcessMemoryMB("VmRSS");
    ResetPeakMemory();
    const double cpuBefore = ProcessCpuMs();
    double cpuPaused = 0.0;
    for (auto _ : state)
    {
        // As after the project was opened: no pool yet.
        frame.GetStationPool().ClearStationPool();
        if (!project.document.SaveProject(""))
            state.SkipWithError("the package was not saved");
        state.PauseTiming();
        const double pausedFrom = ProcessCpuMs();
        QDir out(folder.path());
        files = out.entryList(QDir::Files).size();
        for (const QString& name : out.entryList(QDir::Files))
            out.remove(name);
        cpuPaused += ProcessCpuMs() - pausedFrom;
        state.ResumeTiming();
    }
    // The CPU time of all the process's threads per save, beside the wall
    // time: on few cores the save is bound by it.
    state.counters["cpuMs"] = (ProcessCpuMs() - cpuBefore - cpuPaused) / static_cast<double>(state.iterations());
    state.counters["files"] = static_cast<double>(files);
    const std::vector<CStationScale>* pool =
        frame.GetStationPool().HasStationPool() ? frame.GetStationPool().GetStationPool() : nullptr;
    state.counters["pool"] = pool != nullptr ? static_cast<double>(pool->size()) : -1.0;
    state.counters["peakMB"] = ProcessMemoryMB("VmHWM") - before;
    SetFrameState(previousFrame);
}
BENCHMARK(BM_PackageSave)
    ->ArgNames({"groups", "images"})
    ->Args({kGroups, 1})
    ->Args({kGroups, 0})
    ->Args({5, 1})
    ->Args({5, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The chart images of the same save alone: 50 groups drawn, encoded and
// written (not flushed) by the package chart writer.
void BM_PackageChartImages(benchmark::State& state)
{
    PackageBenchProject project;
    QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/package-bench-XXXXXX"));
    double bytes = 0;
    for (auto _ : state)
    {
        CPackageChartWriter writer(StartupFolder(), folder.path().toStdString());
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

// The kinds of image a group's save writes, by the start of their names
// after the group's prefix; the last takes every image.
struct EncodedKind
{
    const char* label;
    const char* name;
};
constexpr std::array<EncodedKind, 10> kEncodedKinds{{
    {"histograms", CReportChartWriter::kDescriptorChartName},
    {"pooled curves", "pooling_group_growth_curve"},
    {"pooled ffc", "pooling_group_ffc"},
    {"site growth curves", CReportChartWriter::kSiteGrowthCurvesName},
    {"l-moments 3D", CReportChartWriter::kLmoments3DName},
    {"l-moments 2D", CReportChartWriter::kLmoments2DName},
    {"seasonality", CReportChartWriter::kSeasonalityName},
    {"map", CReportChartWriter::kMapName},
    {"site charts", ""},
    {"all", nullptr},
}};

// The images of the first groups of the save as drawn, read back from their
// files: (name without the prefix, picture).
const std::vector<std::pair<std::string, QImage>>& PackageImages()
{
    static const std::vector<std::pair<std::string, QImage>> images = [] {
        std::vector<std::pair<std::string, QImage>> read;
        PackageBenchProject project(3);
        QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/package-bench-XXXXXX"));
        CPackageChartWriter writer(StartupFolder(), folder.path().toStdString());
        writer.SetStationPool(&project.pool);
        for (int g = 0; g < project.document.GetPoolingGroupCount(); ++g)
            writer.AddGroup(*project.document.GetPoolingGroupAt(g), std::to_string(g) + "_");
        for (const CPackageChartFile& file : writer.Finish())
        {
            if (!file.written)
                continue;
            const QString path = QDir(folder.path()).filePath(QString::fromStdString(file.fileName));
            QImage picture(path);
            if (picture.isNull())
                continue;
            const std::string name = file.fileName.substr(file.fileName.find('_') + 1);
            read.emplace_back(name, picture.convertToFormat(QImage::Format_RGB32));
        }
        return read;
    }();
    return images;
}

// Argument: the kind (kEncodedKinds). Each iteration encodes every image of
// the kind of three groups once; "perImage" is the time of one image and
// "KB" the mean size of its file.
void BM_PackageImageEncoding(benchmark::State& state)
{
    const EncodedKind kind = kEncodedKinds[static_cast<std::size_t>(state.range(0))];
    const auto isSiteChart = [](const std::string& name) { return !name.starts_with("pooling_group"); };
    std::vector<const QImage*> pictures;
    for (const auto& [name, picture] : PackageImages())
        if (kind.name == nullptr || (kind.name[0] == '\0' ? isSiteChart(name) : name.starts_with(kind.name)))
            pictures.push_back(&picture);
    state.SetLabel(kind.label);
    if (pictures.empty())
    {
        state.SkipWithError("no image of the kind was drawn");
        return;
    }
    // Each image is encoded from a canvas it was just copied to, as the
    // writer encodes a chart just painted: in the caches, as far as they
    // hold it.
    std::vector<QImage> canvases;
    for (const QImage* picture : pictures)
    {
        QImage& canvas = canvases.emplace_back(picture->size(), picture->format());
        canvas.setDotsPerMeterX(picture->dotsPerMeterX());
        canvas.setDotsPerMeterY(picture->dotsPerMeterY());
    }
    // The buffers a worker keeps from one image to the next.
    CReportPngBuffers buffers;
    double bytes = 0;
    for (auto _ : state)
    {
        bytes = 0;
        for (std::size_t i = 0; i < pictures.size(); ++i)
        {
            state.PauseTiming();
            std::memcpy(canvases[i].bits(), pictures[i]->constBits(), static_cast<std::size_t>(pictures[i]->sizeInBytes()));
            state.ResumeTiming();
            const QByteArray png = EncodeReportPng(canvases[i], &buffers);
            bytes += static_cast<double>(png.size());
            benchmark::DoNotOptimize(png.constData());
        }
    }
    const auto count = static_cast<double>(pictures.size());
    state.counters["images"] = count;
    state.counters["KB"] = bytes / count / 1e3;
    state.counters["perImage"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PackageImageEncoding)->DenseRange(0, static_cast<int>(kEncodedKinds.size()) - 1)->Unit(benchmark::kMillisecond);

// The processor time of the calling thread (ms).
double ThreadProcessorMs()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

// An image's kind: its name without the group's prefix and the extension;
// every histogram is "pooling_group_cd".
std::string ChartKind(const std::string& fileName)
{
    std::string kind = fileName.substr(fileName.find('_') + 1);
    kind = kind.substr(0, kind.rfind('.'));
    const std::string histogram = std::string(CReportChartWriter::kDescriptorChartName) + "_";
    return kind.starts_with(histogram) ? std::string(CReportChartWriter::kDescriptorChartName) : kind;
}

// The same save's charts built and painted, without encoding: each chart is
// painted alone on a thread of Qt's pool, as the writer paints it, into one
// canvas kept for every chart. Counters: the painting thread's processor
// time per image of each kind and "paint" for all a save's images, and
// "build" the calling thread's for building a save's charts (ms). Run on
// one processor (taskset -c 0) for the figures of one core; a thread's
// first image (the site's growth curve) carries the thread's loading of
// its fonts.
void BM_PackageChartPaint(benchmark::State& state)
{
    PackageBenchProject project;
    std::map<std::string, double> paintMs;
    std::map<std::string, int> counts;
    double buildMs = 0;
    std::vector<uchar> pixels;
    for (auto _ : state)
    {
        CReportChartWriter writer("", CReportChartWriter::Form::Png);
        writer.SetStationPool(&project.pool);
        for (int g = 0; g < project.document.GetPoolingGroupCount(); ++g)
        {
            const double start = ThreadProcessorMs();
            std::vector<CReportChartWriter::PendingImage> images =
                writer.DrawCharts(*project.document.GetPoolingGroupAt(g), std::to_string(g) + "_", g == 0);
            buildMs += ThreadProcessorMs() - start;
            for (CReportChartWriter::PendingImage& image : images)
            {
                if (image.chart == nullptr)
                    continue;
                BaseChart& chart = *image.chart;
                const std::size_t size = 4 * static_cast<std::size_t>(chart.Width()) * static_cast<std::size_t>(chart.Height());
                if (pixels.size() < size)
                    pixels.resize(size);
                double ms = 0;
                {
                    CChartImageTasks tasks;
                    tasks.Start([&](CChartImageScratch&) {
                        QImage canvas(pixels.data(), chart.Width(), chart.Height(), 4 * chart.Width(), QImage::Format_RGB32);
                        const double paintStart = ThreadProcessorMs();
                        chart.MakeImage(canvas);
                        ms = ThreadProcessorMs() - paintStart;
                    });
                }
                const std::string kind = ChartKind(image.fileName);
                paintMs[kind] += ms;
                ++counts[kind];
            }
        }
    }
    double total = 0;
    for (const auto& [kind, ms] : paintMs)
    {
        state.counters[kind] = ms / counts[kind];
        total += ms;
    }
    const double saves = static_cast<double>(state.iterations());
    state.counters["paint"] = total / saves;
    state.counters["build"] = buildMs / saves;
}
BENCHMARK(BM_PackageChartPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
