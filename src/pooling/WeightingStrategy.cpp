/*
 * Computes each member's weight for the pooled L-CV and L-skewness. Compute clamps the count to
 * the records and passes a term function, either c + b of L-CV or of L-skewness, to shared
 * helpers. Those helpers first sum 1 / (c + b) over every record and then weight the first count
 * records. The gauged variant also takes the site's own terms from the site record it is given.
 */
#include "pooling/WeightingStrategy.h"

#include <algorithm>

#include "pooling/StationWeight.h"

namespace
{

// The terms c + b of one record for one ratio.
using TermSum = double (*)(const CStationWeight&);

double LCVTerms(const CStationWeight& r)
{
    return r.GetCLCV() + r.GetBLCV();
}

double LSkewTerms(const CStationWeight& r)
{
    return r.GetCLSkew() + r.GetBLSkew();
}

// Sum over every record of 1 / (c + b).
double InverseTermSum(const std::vector<CStationWeight>& records, TermSum terms)
{
    // The sum runs over every record, not just the first count. When count is less than the number
    // of records, the returned weights therefore sum to less than 1.
    double s = 0.0;
    for (const CStationWeight& r : records)
        s += 1.0 / terms(r);
    return s;
}

int ClampedCount(int count, const std::vector<CStationWeight>& records)
{
    // A negative count gives empty weight arrays, and a count past the end is cut to the number of
    // records.
    return std::clamp(count, 0, static_cast<int>(records.size()));
}

// Gauged weights for one ratio.
std::vector<double> GaugedWeights(int count, const std::vector<CStationWeight>& records, const CStationWeight& site,
                                  TermSum terms, double c1, double b1)
{
    const double s = InverseTermSum(records, terms);
    const double siteSum = c1 + b1;
    std::vector<double> w(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const CStationWeight& r = records[static_cast<std::size_t>(i)];
        // The site is matched by station number alone, so every record carrying that number gets
        // the site formula. Worked example: site terms 1 + 1 and one other record with c + b = 2
        // give S = 1. The site's weight is 0.5 + 1 / 4 = 0.75 and the other's is 1 / (2 x 2) =
        // 0.25.
        if (r.GetStationNumber() == site.GetStationNumber())
            w[static_cast<std::size_t>(i)] = b1 / siteSum + c1 / (siteSum * siteSum * s);
        else
            w[static_cast<std::size_t>(i)] = c1 / (siteSum * terms(r) * s);
    }
    return w;
}

// Ungauged weights for one ratio.
std::vector<double> UnGaugedWeights(int count, const std::vector<CStationWeight>& records, TermSum terms)
{
    const double s = InverseTermSum(records, terms);
    std::vector<double> w(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        w[static_cast<std::size_t>(i)] = 1.0 / terms(records[static_cast<std::size_t>(i)]) / s;
    return w;
}

}  // namespace

void CGaugedWeightingStrategy::Compute(int count, const std::vector<CStationWeight>& records,
                                       const CStationWeight& site)
{
    count = ClampedCount(count, records);
    // The site's c1 and b1 come from the site argument, not from its matching entry in records.
    m_lcvWeights = GaugedWeights(count, records, site, LCVTerms, site.GetCLCV(), site.GetBLCV());
    m_lskewWeights = GaugedWeights(count, records, site, LSkewTerms, site.GetCLSkew(), site.GetBLSkew());
}

void CUnGaugedWeightingStrategy::Compute(int count, const std::vector<CStationWeight>& records,
                                         const CStationWeight& /*site*/)
{
    count = ClampedCount(count, records);
    m_lcvWeights = UnGaugedWeights(count, records, LCVTerms);
    m_lskewWeights = UnGaugedWeights(count, records, LSkewTerms);
}
