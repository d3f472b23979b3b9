#include "project/DocTarnelQOV.h"

#include "pooling/StationQMED.h"
#include "series/AnnualMaxima.h"
#include "series/ReducedVariate.h"
#include "stations/Station.h"

#include <cmath>
#include <ctime>

namespace
{

CDocTarnelQOV* g_projectDocument = nullptr;

// Accepted values of the options.
constexpr double kPotDispersionLimit = 5.0;  // exclusive upper bound; the lower is 0, also exclusive
constexpr int kResamplingCounts[] = {199, 999, 4999};
constexpr int kMinConfidenceLevel = 1;
constexpr int kMaxConfidenceLevel = 100;
constexpr int kMinHeterogeneitySimulations = 2;
constexpr unsigned kMaxStandardisationOption = 3;
constexpr int kFirstUserFittingCode = 8;
constexpr int kSkewCorrectedFitting = 4;  // the one fitting whose skewness correction survives a change
constexpr int kMaxSkewness = 4;
constexpr int kTechniques[] = {1, 2, 4, 8};

int ClockSeconds()
{
    return static_cast<int>(std::time(nullptr));
}

// A divisor of flows: anything but a positive finite number gives 1, so that
// a missing value or a failed estimate never scales flows to zero, infinity
// or negative values.
float UsableDivisor(float value)
{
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

} // namespace

const std::vector<int>& CDocTarnelQOV::GetBuiltInReturnPeriods()
{
    static const std::vector<int> periods = {2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000};
    return periods;
}

CDocTarnelQOV::CDocTarnelQOV()
    : m_randomSeed(ClockSeconds()), m_returnPeriods(GetBuiltInReturnPeriods())
{
}

CDocTarnelQOV::~CDocTarnelQOV()
{
    if (g_projectDocument == this)
        g_projectDocument = nullptr;
}

void CDocTarnelQOV::Store(int& field, int value)
{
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
    Store(m_historicChartOption, option);
}

void CDocTarnelQOV::GetSiteCISettings(int& fitting, int& technique, int& skewness) const
{
    fitting = m_siteCIFitting;
    technique = m_siteCITechnique;
    skewness = m_siteCISkewness;
}

void CDocTarnelQOV::SetSiteCISettings(int fitting, int technique, int skewness)
{
    bool skewnessReset = false;
    if (fitting >= 0 && fitting <= kFirstUserFittingCode + CountUserFittings() && fitting != m_siteCIFitting)
    {
        m_siteCIFitting = fitting;
        m_siteCIChanged = 1;
        SetModifiedFlag();
        if (fitting != kSkewCorrectedFitting)
        {
            m_siteCISkewness = 0;
            skewnessReset = true;
        }
    }
    if (IsOneOf(technique, kTechniques))
        Store(m_siteCITechnique, technique);
    if (!skewnessReset && skewness >= 1 && skewness <= kMaxSkewness)
        Store(m_siteCISkewness, skewness);
}

void CDocTarnelQOV::SetSiteStandardisation(unsigned option)
{
    if (option <= kMaxStandardisationOption)
        Store(m_siteStandardisation, static_cast<int>(option));
}

void CDocTarnelQOV::SetPooledStandardiseMode(unsigned option)
{
    if (option <= kMaxStandardisationOption)
        Store(m_pooledStandardisation, static_cast<int>(option));
}

void CDocTarnelQOV::SetHistoricStandardiseMode(unsigned option)
{
    if (option <= kMaxStandardisationOption)
        Store(m_historicStandardisation, static_cast<int>(option));
}

float CDocTarnelQOV::GetStandardisationFactor(CStation* station, bool floodYears) const
{
    if (!station)
        station = m_currentStation;
    if (!station)
        return 1.0f;
    const int which = floodYears ? 1 : 0;
    switch (m_siteStandardisation)
    {
    case kStandardiseByMean:
        return UsableDivisor(station->GetAnnualMaxima()->GetMean(m_useRejectedPeriods, which));
    case kStandardiseByMedian:
        return UsableDivisor(GetStationQMED(station, m_usePotQmed, m_useRejectedPeriods, which));
    default:
        return 1.0f;
    }
}

float CDocTarnelQOV::GetSiteStandardisationValue(CStation* station) const
{
    if (!station)
        station = m_currentStation;
    if (!station || m_historicStandardisation != kStandardiseByMedian)
        return 1.0f;
    return UsableDivisor(station->GetAnnualMaxima()->GetMedianValue(m_useRejectedPeriods, 0));
}

void CDocTarnelQOV::SetReturnPeriods(const std::vector<int>& periods)
{
    if (periods == m_returnPeriods)
        return;
    m_returnPeriods = periods;
    SetModifiedFlag();
}

std::vector<double> CDocTarnelQOV::GetReturnPeriods(int scale) const
{
    if (scale > kScaleReducedVariate)
        scale = kScaleYears;
    const int kind = m_reducedVariate == kReducedVariateGumbel ? kReducedVariateGumbel : kReducedVariateLogistic;
    std::vector<double> values;
    values.reserve(m_returnPeriods.size());
    for (int period : m_returnPeriods)
    {
        double t = period;
        if (t <= kMinimumReturnPeriod)
            t = kMinimumReturnPeriod;
        switch (scale)
        {
        case kScaleProbability:
            values.push_back(NonExceedanceFromReturnPeriod(t));
            break;
        case kScaleReducedVariate:
            values.push_back(CalcReducedVariate(t, kind));
            break;
        default:
            values.push_back(t);
            break;
        }
    }
    return values;
}

tag_user_parameters CDocTarnelQOV::GetUserFitting(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_userFittings.size()))
    {
        tag_user_parameters none;
        none.excluded = tag_user_parameters::kExcluded;
        return none;
    }
    return m_userFittings[static_cast<std::size_t>(index)];
}

int CDocTarnelQOV::CountUserFittings() const
{
    int count = 0;
    for (int i = 0;; ++i)
    {
        const tag_user_parameters record = GetUserFitting(i);
        if (record.name.empty())
            return count;
        if (record.excluded == tag_user_parameters::kIncluded)
            ++count;
    }
}

void CDocTarnelQOV::SetUserFittings(const std::vector<tag_user_parameters>& fittings)
{
    m_userFittings = fittings;
    SetModifiedFlag();
}

CDocTarnelQOV* GetProjectDocument()
{
    return g_projectDocument;
}

CDocTarnelQOV* SetProjectDocument(CDocTarnelQOV* document)
{
    CDocTarnelQOV* previous = g_projectDocument;
    g_projectDocument = document;
    return previous;
}
