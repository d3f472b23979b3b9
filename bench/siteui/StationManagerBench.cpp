// Filling the station manager's grid with the rows of a 1,500-station pool,
// and one click of the site picker (its list and grid rebuilt), offscreen.

#include "pooling/PoolingGroup.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/PeakFlowsDataset.h"
#include "project/ViewHints.h"
#include "siteui/DlgGetSite.h"
#include "siteui/ViewStationManager.h"
#include "stations/Station.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;

constexpr int kStations = 1500;

// A project on a synthetic dataset of 1,500 stations whose pool is built,
// made once and removed at exit.
class PoolProject
{
public:
    PoolProject()
    {
        // The process id in the folder name keeps benchmark processes that run at the same time
        // from sharing or removing each other's dataset.
        m_folder = fs::temp_directory_path() / ("tarnel-bench-manager-" + std::to_string(::getpid()));
        SyntheticDatasetOptions options;
        options.stationCount = kStations;
        options.annualMaximumYears = 12;
        options.potPeakCount = 12;
        CPeakFlowsDataset dataset;
        std::string error;
        // The benchmark cannot run without the dataset, so a failed write ends the process.
        if (!WriteSyntheticDataset(m_folder.string(), options, &dataset, &error))
            std::abort();
        // The previous frame state is kept so the destructor can reinstate it.
        m_previous = SetFrameState(&m_state);
        auto document = std::make_unique<CDocTarnelQOV>();
        document->SetPeakFlowsDataset(dataset);
        document->SetMethodYear(CDocTarnelQOV::kMethodYear2008);
        // The pool's folder question is answered once: no supplementary data.
        document->SetSupplementaryData(false, CExtString());
        document->SetSupplementaryRead();
        // The raw pointer is taken before the move, because afterwards the unique pointer is empty
        // and the frame state owns the document.
        m_document = document.get();
        m_state.SetProject(std::move(document));
        // Station 1001 from the written dataset becomes both the site of interest and the subject
        // of the pooling group.
        CStation* site = m_document->AddStationFromFile((m_folder / "1001.xml").string(), false);
        m_document->SetSiteOfInterest(site);
        m_group.SetSubjectStation(site);
        // This is called only for its effect, so that building the pool falls outside the timed
        // loops.
        m_state.GetStationPool().GetStationPool();
    }
    ~PoolProject()
    {
        // The project is closed while this frame state is still the current one, and only then is
        // the earlier state reinstated. Folder removal errors are ignored, because the destructor
        // runs at exit.
        m_state.CloseProject();
        SetFrameState(m_previous);
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    CPoolingGroup& Group() { return m_group; }

private:
    fs::path m_folder;
    CFrameState m_state;
    CFrameState* m_previous = nullptr;
    CDocTarnelQOV* m_document = nullptr;
    CPoolingGroup m_group;
};

PoolProject& Project()
{
    // A function-local static is built on its first call, shared by both benchmarks and destroyed
    // at exit, so the 1,500-station dataset is written once per process.
    static PoolProject project;
    return project;
}

void BM_StationManagerFill(benchmark::State& state)
{
    // This is called only to build the project before the view is created.
    Project();
    auto view = std::make_unique<CViewStationManager>();
    view->resize(1100, 600);
    // The view is told about the station pool once, before timing; each iteration then refills the
    // grid from it.
    view->OnUpdate(nullptr, ViewHint::kStationPool, nullptr);
    for (auto _ : state)
    {
        view->GetGrid().Fill(*view);
        // Processing events inside the loop counts the work the refill queues, not just the direct
        // call.
        QApplication::processEvents();
    }
    state.counters["rows"] = view->GetList().GetRowCount();
}
BENCHMARK(BM_StationManagerFill)->Unit(benchmark::kMillisecond);

void BM_SitePickerClick(benchmark::State& state)
{
    CDlgGetSite dialog;
    dialog.SetPoolingGroup(&Project().Group());
    dialog.OnInitDialog();
    for (auto _ : state)
    {
        dialog.OnGridClick(1, 2);
        QApplication::processEvents();
    }
    state.counters["rows"] = dialog.GetList().GetWrittenCount();
}
BENCHMARK(BM_SitePickerClick)->Unit(benchmark::kMillisecond);

}  // namespace
