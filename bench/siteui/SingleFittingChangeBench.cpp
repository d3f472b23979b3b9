// A change of distribution in the single fitting view: from the generalised
// logistic to the generalised extreme value by maximum likelihood with its
// bootstrap intervals shown (the confidence-interval settings name it). The
// change computes the fit and the bootstrap once; "computations" counts the
// result computations per change and must stay 1. The bootstrap store is
// emptied before each change, so each change resamples.

#include "siteui/FVStatSingleFitting.h"

#include "controls/FrmTarnelBase.h"
#include "controls/SpreadGrid.h"
#include "project/DlgSelectFittings.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "project/ViewHints.h"
#include "series/AnnualMaxima.h"
#include "series/BootstrapStore.h"
#include "series/FittingCodes.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>

#include <memory>

namespace
{

// Forty water years of annual maxima with a long upper tail.
CStation* AddBenchStation(CDocTarnelQOV& document)
{
    auto station = std::make_unique<CStation>();
    CStation* added = station.get();
    added->SetNumber(27001);
    added->SetName("Bench Water");
    for (int i = 0; i < 40; ++i)
    {
        const float flow = 40.0f + static_cast<float>((i * 37) % 29) * 3.5f + (i % 7 == 0 ? 90.0f : 0.0f);
        auto value = std::make_unique<CStationValue>(CDate(1971 + i, 2, 1, 9, 0, 0), flow);
        added->GetAnnualMaxima()->AddValue(value);
    }
    document.AddStation(station, false);
    document.SetCurrentStation(added);
    return added;
}

void Choose(QComboBox& list, const char* text)
{
    list.setCurrentIndex(list.findText(QString::fromLatin1(text)));
}

void BM_SingleFittingDistributionChange(benchmark::State& state)
{
    CDocTarnelQOV document;
    document.SetSeedUseTime(0);
    document.SetRandomSeed(1);
    document.SetResamplingCount(static_cast<int>(state.range(0)));
    document.SetConfidenceLevel(95);
    document.SetSiteStandardisation(CDocTarnelQOV::kNotStandardised);
    document.SetReturnPeriods(CDocTarnelQOV::GetBuiltInReturnPeriods());
    for (int code = 0; code < kDistributionCount; ++code)
        document.SetSelectedFittingOption(code, 0);
    document.SetSelectedFittingOption(kDistributionGL, CDlgSelectFittings::kSetLMoments);
    document.SetSelectedFittingOption(kDistributionGEV, CDlgSelectFittings::kSetMaximumLikelihood);
    CStation* station = AddBenchStation(document);
    CBootstrapStore::Instance().Reset();
    const CProjectDocumentScope open(&document);

    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    auto* view = new CFVStatSingleFitting;
    auto* frame = new CFrmTarnelBase;
    frame->Create({view}, &area);
    QApplication::processEvents();
    document.UpdateAllViewsEx(nullptr, ViewHint::kSingleFitting, station);
    QApplication::processEvents();
    auto* distributions = view->findChild<QComboBox*>(QStringLiteral("1102"));
    if (!distributions)
    {
        state.SkipWithError("no distribution list");
        return;
    }
    Choose(*distributions, "Generalised Extreme Value");
    view->OnCalculateConfidenceIntervals();

    long long changes = 0;
    long long computations = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Choose(*distributions, "Generalised Logistic");
        CBootstrapStore::Instance().Reset();
        const int before = view->GetResultComputations();
        state.ResumeTiming();
        Choose(*distributions, "Generalised Extreme Value");
        computations += view->GetResultComputations() - before;
        ++changes;
    }
    state.counters["computations"] = changes > 0 ? static_cast<double>(computations) / changes : 0.0;
    // The intervals of the 100-year row, so that a run shows the bootstrap
    // took place.
    state.SetLabel(view->GetTable().GetSheet().GetText(3, 9));
    CBootstrapStore::Instance().Reset();
    delete frame;
}
BENCHMARK(BM_SingleFittingDistributionChange)->Arg(999)->Arg(4999)->Unit(benchmark::kMillisecond);

}  // namespace
