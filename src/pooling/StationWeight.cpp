/*
 * Computes a pooling-group member's sampling (c) and dissimilarity (b) terms lazily. Each getter
 * calls Compute, which runs once: it reads the record length from the station's annual maxima when
 * the object was built from a station, then applies the 2025 or the 2008 constant set. The weights
 * take the reciprocal of the c and b terms summed for L-CV or for L-skew.
 */
#include "pooling/StationWeight.h"

#include <cmath>

#include "series/AnnualMaxima.h"
#include "series/BaseRecord.h"
#include "stations/Station.h"

namespace
{

// Only this year selects the 2025 constants; every other year takes the 2008 set.
constexpr int kMethodYear2025 = 2025;

// Constants of the sampling and dissimilarity terms of one method year.
struct WeightConstants
{
    double cLcv;        // c L-CV = cLcv / (n - 1)
    double cLSkew;      // c L-skew = cLSkew / (n - 2)
    double bLcvFactor;  // 2008: b L-CV = factor sqrt(d) + offset
    double bLcvOffset;  //   2025: b L-CV = factor (1 - exp(-d / scale))
    double bLcvScale;
    double bLSkewFactor;  // b L-skew = factor (1 - exp(-d / scale))
    double bLSkewScale;
};

constexpr WeightConstants k2008{0.02609, 0.2743, 0.0047, 0.00115, 0.0, 0.0219, 0.236};
constexpr WeightConstants k2025{0.05932, 0.3844, 0.021, 0.0, 9.6966, 0.02311, 0.3693};

// Rises from 0 at distance 0 towards factor; factor 0.0219, scale 0.236 and d 0.236 give 0.0219 (1
// - e^-1), about 0.0138.
double SaturatingTerm(double factor, double distance, double scale)
{
    return factor * (1.0 - std::exp(-distance / scale));
}

}  // namespace

CStationWeight::CStationWeight(CStation* station, double distance, bool useRejectedPeriods, int methodYear)
    : m_station(station),
      m_number(station != nullptr ? station->GetNumber() : 0),
      m_distance(distance),
      m_useRejectedPeriods(useRejectedPeriods),
      m_methodYear(methodYear)
{
}

// m_station stays null, so Compute keeps the given record length.
CStationWeight::CStationWeight(std::uint32_t stationNumber, int recordLength, double distance, int methodYear)
    : m_number(stationNumber), m_distance(distance), m_methodYear(methodYear), m_recordLength(recordLength)
{
}

void CStationWeight::Compute() const
{
    if (m_computed)
        return;
    // Counted with or without rejected periods as set, once, because m_computed stops later calls.
    if (m_station != nullptr)
        m_recordLength = m_station->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountUsed,
                                                                     m_useRejectedPeriods ? 1 : 0, 0);
    const double n = m_recordLength;
    const double d = m_distance;
    if (m_methodYear == kMethodYear2025)
    {
        // Example: n 31 gives 0.05932 / 30, about 0.00198; n 1 divides by zero, giving an infinite
        // c L-CV.
        m_cLcv = k2025.cLcv / (n - 1.0);
        m_cLSkew = k2025.cLSkew / (n - 2.0);
        m_bLcv = SaturatingTerm(k2025.bLcvFactor, d, k2025.bLcvScale);
        m_bLSkew = SaturatingTerm(k2025.bLSkewFactor, d, k2025.bLSkewScale);
    }
    else
    {
        m_cLcv = k2008.cLcv / (n - 1.0);
        m_cLSkew = k2008.cLSkew / (n - 2.0);
        // Unlike the 2025 form this is 0.00115 at d 0, and a negative d gives NaN.
        m_bLcv = k2008.bLcvFactor * std::sqrt(d) + k2008.bLcvOffset;
        m_bLSkew = SaturatingTerm(k2008.bLSkewFactor, d, k2008.bLSkewScale);
    }
    // Set only after all four terms are written; later getters return the cached values.
    m_computed = true;
}

double CStationWeight::GetCLCV() const
{
    Compute();
    return m_cLcv;
}

double CStationWeight::GetCLSkew() const
{
    Compute();
    return m_cLSkew;
}

double CStationWeight::GetBLCV() const
{
    Compute();
    return m_bLcv;
}

double CStationWeight::GetBLSkew() const
{
    Compute();
    return m_bLSkew;
}

double CStationWeight::GetWeightLCV() const
{
    // No check here: with n 1 the infinite c term makes the weight 0, so HasUsableTerms decides
    // whether a weight is usable.
    return 1.0 / (GetCLCV() + GetBLCV());
}

double CStationWeight::GetWeightLSkew() const
{
    return 1.0 / (GetCLSkew() + GetBLSkew());
}

double CStationWeight::GetWeightLCVSquared() const
{
    const double w = GetWeightLCV();
    return w * w;
}

double CStationWeight::GetWeightLSkewSquared() const
{
    const double w = GetWeightLSkew();
    return w * w;
}

bool CStationWeight::HasUsableTerms() const
{
    Compute();
    // A NaN fails isfinite, so a distance that is not a number makes the terms unusable.
    return std::isfinite(m_cLcv) && std::isfinite(m_cLSkew) && std::isfinite(m_bLcv) && std::isfinite(m_bLSkew) &&
           m_cLcv > 0.0 && m_cLSkew > 0.0 && m_bLcv >= 0.0 && m_bLSkew >= 0.0;
}

int CStationWeight::GetRecordLength() const
{
    Compute();
    return m_recordLength;
}
