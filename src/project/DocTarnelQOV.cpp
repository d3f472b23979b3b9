/*
 * Implements the document's settings setters, its standardisation divisors, its lifetime and the
 * open-project pointer. Most setters check values against the constants below and store through
 * Store, which marks the document modified only on change. The CI range, colours, line and map
 * settings and the simulation count are stored without marking it. Divisors choose the mean, QMED
 * or 1 by an option record and pass through UsableDivisor. SetProjectDocument sets the global
 * pointer and the pooling context together, and the destructor clears each one that still names
 * it.
 */
#include "project/DocTarnelQOV.h"

#include "pooling/PoolingGroup.h"
#include "pooling/StationQMED.h"
#include "project/FrameState.h"
#include "project/ViewHints.h"
#include "series/AnnualMaxima.h"
#include "series/BootstrapStore.h"
#include "stations/Station.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace
{

// The open project, read through GetProjectDocument and cleared by the destructor when it names
// the document going away.
CDocTarnelQOV* g_projectDocument = nullptr;

// Accepted values of the options.
constexpr double kPotDispersionLimit = 5.0;  // exclusive upper bound; the lower is 0, also exclusive
constexpr int kResamplingCounts[] = {199, 999, 4999};
constexpr int kMinConfidenceLevel = 1;
constexpr int kMaxConfidenceLevel = 100;
constexpr unsigned kMaxCIDisplay = 2;
constexpr int kMinHeterogeneitySimulations = 2;
constexpr unsigned kMaxStandardisationOption = 3;
// Codes from 8 up are user-defined sets; with three included user records, the fitting can be 0 to
// 11.
constexpr int kFirstUserFittingCode = 8;
constexpr int kSkewCorrectedFitting = 4;  // the one fitting whose skewness correction survives a change
constexpr int kMaxSkewness = 4;
constexpr int kTechniques[] = {1, 2, 4, 8};
// A new project's choice: these distributions by the L-median.
constexpr int kDefaultFittingCodes[] = {0, 2, 6};

// The clock's time value narrowed to int, used both as the seed at construction and as the live
// seed.
int ClockSeconds()
{
    return static_cast<int>(std::time(nullptr));
}

// A divisor of flows: anything but a positive finite number gives 1, so that
// a missing value or a failed estimate never scales flows to zero, infinity
// or negative values.
float UsableDivisor(float value)
{
    // NaN, 0 and -3 all give 1; 250.5 is returned as it is.
    return (std::isfinite(value) && value > 0.0f) ? value : 1.0f;
}

template <std::size_t N>
bool IsOneOf(int value, const int (&allowed)[N])
{
    for (int a : allowed)
        if (a == value)
            return true;
    return false;
}

bool IsColourSlot(int index)
{
    return index >= 0 && index < CDocTarnelQOV::kColourSlots;
}

bool IsColour(int colour)
{
    return colour >= 0 && colour <= CDocTarnelQOV::kMaxColourIndex;
}

} // namespace

const std::vector<int>& CDocTarnelQOV::GetBuiltInReturnPeriods()
{
    return CDlgReturnPeriods::GetBuiltInList();
}

CDocTarnelQOV::CDocTarnelQOV() : m_randomSeed(ClockSeconds())
{
    // Each slot starts with its own palette index (slot i gets colour i), so the nine
    // distributions differ before any setting is read.
    for (int i = 0; i < kColourSlots; ++i)
        m_distributionColours[static_cast<std::size_t>(i)] = i;
    m_mapColours.fill(kDefaultMapColour);
    if (const CFrameState* frame = GetFrameState())
    {
        m_maxDonorGroupSize = frame->GetMaxDonorGroupSize();
        m_host = frame->GetHost();
        m_messages = frame->GetMessageService();
    }
    // The grid is built at once on the logistic scale (kind 0), so it exists before any project
    // setting is read.
    BuildCurvePositions(0);
}

CDocTarnelQOV::~CDocTarnelQOV()
{
    // No result of a closed project survives it. Another document (one made
    // for an export, say) leaves the open project's results alone, unless
    // they were made from one of its own stations.
    CBootstrapStore& store = CBootstrapStore::Instance();
    // Compares raw pointers: only a station in this document's own list counts as owning the
    // stored results.
    const bool ownsStoredStation = std::any_of(m_stations.begin(), m_stations.end(), [&store](const auto& station) {
        return station.get() == store.GetStation();
    });
    if (g_projectDocument == this || ownsStoredStation)
        store.Reset();
    m_currentGroup = nullptr;
    m_currentStation = nullptr;
    m_siteOfInterest = nullptr;
    // Groups are deleted before stations, since a group points to stations of the project's list.
    m_poolingGroups.clear();
    m_stations.clear();
    m_curvePositions.clear();
    m_curveProbabilities.clear();
    if (g_projectDocument == this)
        g_projectDocument = nullptr;
    // The pooling context is dropped only while it still names this document; a context set to
    // another document stays.
    if (GetPoolingContext() == this)
        SetPoolingContext(nullptr);
}

void CDocTarnelQOV::Store(int& field, int value)
{
    // Equal values return early, so setting the same value again leaves the document unmodified.
    if (field == value)
        return;
    field = value;
    SetModifiedFlag();
}

void CDocTarnelQOV::SetUseRejectedPeriods(int use)
{
    Store(m_useRejectedPeriods, use);
}

void CDocTarnelQOV::SetUsePotQmed(int use)
{
    Store(m_usePotQmed, use);
}

void CDocTarnelQOV::SetPotDispersion(double dispersion)
{
    // The negated range test also rejects NaN, since every comparison with NaN is false; 0 and 5
    // themselves are refused.
    if (!(dispersion > 0.0 && dispersion < kPotDispersionLimit) || dispersion == m_potDispersion)
        return;
    m_potDispersion = dispersion;
    SetModifiedFlag();
}

void CDocTarnelQOV::SetResamplingCount(int count)
{
    if (IsOneOf(count, kResamplingCounts))
        Store(m_resamplingCount, count);
}

void CDocTarnelQOV::SetConfidenceLevel(int percent)
{
    if (percent >= kMinConfidenceLevel && percent <= kMaxConfidenceLevel)
        Store(m_confidenceLevel, percent);
}

void CDocTarnelQOV::GetCIRange(int& minimum, int& maximum) const
{
    minimum = m_ciMinimum;
    maximum = m_ciMaximum;
}

void CDocTarnelQOV::SetCIRange(int minimum, int maximum)
{
    m_ciMinimum = minimum;
    m_ciMaximum = maximum;
}

void CDocTarnelQOV::SetCIDisplay(unsigned display)
{
    if (display > kMaxCIDisplay || display == m_ciDisplay)
        return;
    m_ciDisplay = display;
    SetModifiedFlag();
}

void CDocTarnelQOV::SetSeedUseTime(int useTime)
{
    Store(m_seedUseTime, useTime);
}

int CDocTarnelQOV::GetRandomSeed() const
{
    return m_seedUseTime == 1 ? ClockSeconds() : m_randomSeed;
}

void CDocTarnelQOV::SetHeterogeneitySimulations(int count)
{
    if (count >= kMinHeterogeneitySimulations)
        m_heterogeneitySimulations = count;
}

void CDocTarnelQOV::SetHistoricChartOption(int option)
{
    if (option == m_historicChartOption)
        return;
    m_historicChartOption = option;
    SetModifiedFlag();
    UpdateAllViewsEx(nullptr, ViewHint::kStationCharts, m_currentStation);
}

int CDocTarnelQOV::GetDistributionColour(int distribution) const
{
    return IsColourSlot(distribution) ? m_distributionColours[static_cast<std::size_t>(distribution)] : 0;
}

void CDocTarnelQOV::SetDistributionColour(int distribution, int colour)
{
    // Both indices are checked; a bad slot or a colour such as 16 leaves the array unchanged.
    if (IsColourSlot(distribution) && IsColour(colour))
        m_distributionColours[static_cast<std::size_t>(distribution)] = colour;
}

int CDocTarnelQOV::GetMapColour(int entry) const
{
    return IsColourSlot(entry) ? m_mapColours[static_cast<std::size_t>(entry)] : 0;
}

void CDocTarnelQOV::SetMapColour(int entry, int colour)
{
    if (IsColourSlot(entry) && IsColour(colour))
        m_mapColours[static_cast<std::size_t>(entry)] = colour;
}

void CDocTarnelQOV::SetCurveLineOptionA(int value)
{
    if (value >= 0)
        m_curveLineA = value;
}

void CDocTarnelQOV::SetCurveLineOptionB(int value)
{
    if (value >= 0)
        m_curveLineB = value;
}

void CDocTarnelQOV::SetCurveLineOptionC(int value)
{
    if (value >= 0)
        m_curveLineC = value;
}

void CDocTarnelQOV::SetMapSettings(int coastlineColour, int coastlinePenWidth, int memberColour, int markerSize)
{
    m_coastlineColour = coastlineColour;
    m_coastlinePenWidth = coastlinePenWidth;
    m_memberColour = memberColour;
    m_markerSize = markerSize;
}

void CDocTarnelQOV::GetSiteCISettings(int& fitting, int& technique, int& skewness) const
{
    fitting = m_siteCIFitting;
    technique = m_siteCITechnique;
    skewness = m_siteCISkewness;
}

void CDocTarnelQOV::SetSiteCISettings(int fitting, int technique, int skewness)
{
    // Records whether a fitting change has just zeroed the skewness, so the skewness argument of
    // the same call cannot undo it.
    bool skewnessReset = false;
    // The upper bound counts included user records: with two of them, fitting 10 is accepted and
    // 11 refused.
    if (fitting >= 0 && fitting <= kFirstUserFittingCode + CountUserFittings() && fitting != m_siteCIFitting)
    {
        m_siteCIFitting = fitting;
        m_siteCIChanged = 1;
        SetModifiedFlag();
        // Only fitting 4 keeps its skewness correction across a change; switching to 2, say, sets
        // the skewness to 0.
        if (fitting != kSkewCorrectedFitting)
        {
            m_siteCISkewness = 0;
            skewnessReset = true;
        }
    }
    if (IsOneOf(technique, kTechniques))
        Store(m_siteCITechnique, technique);
    // Skewness 0 cannot be set here; only a change of fitting to anything but 4 returns it to 0.
    if (!skewnessReset && skewness >= 1 && skewness <= kMaxSkewness)
        Store(m_siteCISkewness, skewness);
}

int CDocTarnelQOV::GetSiteStandardiseMode(int& option) const
{
    option = GetSiteStandardisation();
    return option;
}

void CDocTarnelQOV::SetSiteStandardisation(unsigned option)
{
    if (option <= kMaxStandardisationOption)
        m_siteStandardise.SetMode(static_cast<int>(option));
}

void CDocTarnelQOV::SetPooledStandardiseMode(unsigned option)
{
    if (option <= kMaxStandardisationOption)
        m_pooledStandardise.SetMode(static_cast<int>(option));
}

void CDocTarnelQOV::SetHistoricStandardiseMode(unsigned option)
{
    if (option <= kMaxStandardisationOption)
        m_historicStandardise.SetMode(static_cast<int>(option));
}

float CDocTarnelQOV::GetStandardisationFactor(CStation* station, bool floodYears) const
{
    // A null station falls back to the current one; with neither, 1 leaves the flows unscaled.
    if (!station)
        station = m_currentStation;
    if (!station)
        return 1.0f;
    const int which = floodYears ? 1 : 0;
    switch (GetSiteStandardisation())
    {
    case kStandardiseByMean:
        return UsableDivisor(station->GetAnnualMaxima()->GetMean(m_useRejectedPeriods, which));
    // QMED follows the POT and rejected-period flags; options 2 and 3 fall through to 1, the
    // user-value option included.
    case kStandardiseByMedian:
        return UsableDivisor(GetStationQMED(station, m_usePotQmed, m_useRejectedPeriods, which));
    default:
        return 1.0f;
    }
}

double CDocTarnelQOV::GetGroupStandardisationValue(CStation* station, int useRejectedPeriods) const
{
    // Unlike the site factor, a null station is not replaced by the current one.
    if (!station)
        return 1.0;
    switch (GetPooledStandardisation())
    {
    case kStandardiseByMean:
        return UsableDivisor(station->GetAnnualMaxima()->GetMean(m_useRejectedPeriods, 0));
    case kStandardiseByMedian:
        return UsableDivisor(GetStationQMED(station, m_usePotQmed, useRejectedPeriods, 0));
    default:
        return 1.0;
    }
}

float CDocTarnelQOV::GetSiteStandardisationValue(CStation* station) const
{
    if (!station)
        station = m_currentStation;
    // The historical record's option decides here, not the site standardisation; any option but 1
    // gives 1.
    if (!station || GetHistoricStandardiseMode() != kStandardiseByMedian)
        return 1.0f;
    // Median of all years with the document's rejected-period flag; a zero or NaN median gives 1.
    return UsableDivisor(station->GetAnnualMaxima()->GetMedianValue(m_useRejectedPeriods, 0));
}

void CDocTarnelQOV::SetDefaultFittings()
{
    // Codes 0, 2 and 6 get exactly the L-median set, which replaces any other methods of those
    // codes, and their pooled bits. Other codes are untouched.
    for (int code : kDefaultFittingCodes)
    {
        m_siteFittings.SetMethods(code, CDlgSelectFittings::kSetLMedian);
        m_pooledFittings.SetSelected(code, true);
    }
}

int CDocTarnelQOV::GetGroupSiteDistOption() const
{
    return m_groupSiteDist.GetOption(m_reducedVariate, GetPooledStandardisation());
}

int CDocTarnelQOV::CountUserFittings() const
{
    int count = 0;
    // Scans until the first record with an empty name, which GetUserFitting returns past the end;
    // excluded records are skipped but do not stop the count.
    for (int i = 0;; ++i)
    {
        const tag_user_parameters record = GetUserFitting(i);
        if (record.name.empty())
            return count;
        if (record.excluded == tag_user_parameters::kIncluded)
            ++count;
    }
}

CDocTarnelQOV* GetProjectDocument()
{
    return g_projectDocument;
}

CDocTarnelQOV* SetProjectDocument(CDocTarnelQOV* document)
{
    // Returns the previous document so that a caller can put it back afterwards.
    CDocTarnelQOV* previous = g_projectDocument;
    g_projectDocument = document;
    // Pooling reads the open project through its own interface.
    SetPoolingContext(document);
    return previous;
}
