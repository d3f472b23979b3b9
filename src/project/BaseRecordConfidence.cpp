// Bootstrap confidence intervals of a flow series by the open project's
// settings. They read the project document and the station's QMED, so they
// are defined with the project document rather than in the series library
// (see project/BaseRecordSiteFitting.cpp); the resampling, selection and
// store are series/BootstrapConfidence.h and series/BootstrapStore.h.

#include "series/BaseRecord.h"

#include "pooling/StationQMED.h"
#include "project/DocTarnelQOV.h"
#include "series/BootstrapConfidence.h"
#include "series/BootstrapStore.h"
#include "series/Fitting.h"
#include "series/FittingCodes.h"
#include "stations/Station.h"

#include <cstdint>
#include <utility>

namespace
{

// The counted values leave the rejected periods out; the QMED estimate is the
// median of the annual maxima (not the flood-year median).
constexpr int kLeaveRejectedOut = 0;
constexpr int kAllYears = 0;
constexpr int kQmedOfAllYears = 0;

// The project's settings and the record's sample of one run.
BootstrapKey ReadBootstrapInputs(CBaseRecord& record, const CDocTarnelQOV& document)
{
    BootstrapKey key;
    CStation* station = GetOwnerStation(record);
    key.station = station;
    // The document's factor of a null station would be the current
    // station's: a record without a station is not standardised.
    key.scale = station ? document.GetStandardisationFactor(station) : 1.0f;
    key.record = &record;
    key.sample = record.GetScaledValues(key.scale, kLeaveRejectedOut, kAllYears);

    BootstrapSettings& settings = key.settings;
    settings.resampleCount = document.GetResamplingCount();
    settings.seed = static_cast<std::uint32_t>(document.GetRandomSeed());
    key.seedFromClock = document.GetSeedUseTime() == 1;
    document.GetSiteCISettings(settings.fitting, settings.technique, settings.skewCode);
    settings.confidenceLevel = document.GetConfidenceLevel();
    // L-median resamples take the median 1, or the station's QMED estimate
    // when the single-site analysis works on unstandardised flows.
    settings.standardisation = kFitNotStandardised;
    settings.qmed = 1.0f;
    if (settings.technique == kMethodLMED && station &&
        document.GetSiteStandardisation() == CDocTarnelQOV::kNotStandardised)
    {
        settings.qmed =
            GetStationQMED(station, document.GetUsePotQmed(), document.GetUseRejectedPeriods(), kQmedOfAllYears);
    }
    settings.probabilities = document.GetReturnPeriods(CDocTarnelQOV::kScaleProbability);
    return key;
}

}  // namespace

BootstrapOutcome CBaseRecord::RunPercentileBootstrap()
{
    CBootstrapStore& store = CBootstrapStore::Instance();
    const CDocTarnelQOV* document = GetProjectDocument();
    if (!document)
    {
        store.ClearBounds();
        return BootstrapOutcome::Failed;
    }
    BootstrapKey key = ReadBootstrapInputs(*this, *document);
    const bool settingsChanged = document->GetSiteCIChanged() != 0;
    const BootstrapSettings settings = key.settings;
    const float scale = key.scale;
    return ::RunPercentileBootstrap(store, std::move(key), settingsChanged, [&] {
        return CalcQuantiles(settings.fitting, settings.technique, settings.skewCode, settings.probabilities, scale,
                             false);
    });
}

std::vector<std::vector<double>> CBaseRecord::CalcConfidenceIntervals(int mode, int& curveCount, int& curveLength)
{
    if (mode == kConfidenceBounds)
    {
        RunPercentileBootstrap();
        const CBootstrapStore& store = CBootstrapStore::Instance();
        curveCount = 2;
        curveLength = store.GetPointCount();
        return {store.GetLower(), store.GetUpper()};
    }

    curveCount = 0;
    curveLength = 0;
    const CDocTarnelQOV* document = GetProjectDocument();
    if (!document)
        return {};
    const BootstrapKey key = ReadBootstrapInputs(*this, *document);
    BootstrapCurves curves = ResampleQuantileCurves(key.sample, key.settings);
    CBootstrapStore::Instance().SetCounts(curves.successCount, curves.fallbackCount);
    curveCount = static_cast<int>(curves.curves.size());
    curveLength = static_cast<int>(key.settings.probabilities.size());
    return std::move(curves.curves);
}
