// Pooled L-CV and L-skewness of a pooling group: the members' sample
// L-moment ratios, de-urbanised as the group's options say, averaged with
// weights that balance each member's record length against its similarity
// distance to the site of interest.

#include "pooling/PoolingGroup.h"

#include <vector>

#include "pooling/IPoolingContext.h"
#include "pooling/StationWeight.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "pooling/WeightingStrategy.h"
#include "series/AnnualMaxima.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

namespace
{

// Fewer counted annual maxima than this and a station cannot join a group.
constexpr int kLeastRecordToAdd = 6;

bool ProjectUsesRejectedPeriods(const CIPoolingContext* document)
{
    return document != nullptr && document->GetUseRejectedPeriods() != 0;
}

}  // namespace

bool CPoolingGroup::CanAddStation(const CStation* station) const
{
    if (station == nullptr || IsMember(station))
        return false;
    const int count = station->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountUsed,
                                                                ProjectUsesRejectedPeriods(GetContext()) ? 1 : 0, 0);
    return count >= kLeastRecordToAdd;
}

bool CPoolingGroup::CalcWeightedLMoments(bool nonFloodYears, double& lskew, double& lcv)
{
    double l1 = 0.0, l2 = 0.0, t4 = 0.0, t5 = 0.0;
    return CalcWeightedLMoments(l1, l2, lskew, t4, lcv, t5, nonFloodYears);
}

bool CPoolingGroup::CalcWeightedLMoments(double& l1, double& l2, double& lskew, double& t4, double& lcv, double& t5,
                                         bool nonFloodYears)
{
    l1 = l2 = lskew = t4 = lcv = t5 = 0.0;
    m_weightedLMoments = {};
    try
    {
        const bool useRejected = ProjectUsesRejectedPeriods(GetContext());
        const int methodYear = ProjectMethodYear();
        const CUrbanAdjustmentStrategy* strategy = m_urbanStrategy.get();
        const auto isSite = [this](const CStation* station) {
            return m_site != nullptr && (station == m_site || station->GetNumber() == m_site->GetNumber());
        };

        // One weighting record and one pair of ratios for each member that
        // yields L-moments and a usable weight, so that weight i always goes
        // with the ratios of the same member.
        std::vector<CStationWeight> records;
        std::vector<double> lcvs;
        std::vector<double> lskews;
        records.reserve(m_members.size());
        lcvs.reserve(m_members.size());
        lskews.reserve(m_members.size());
        bool siteTakesPart = false;
        for (CStation* member : m_members)
        {
            if (member == nullptr)
                continue;
            double ml1 = 0.0, ml2 = 0.0, mt3 = 0.0, mt4 = 0.0, mt2 = 0.0, mt5 = 0.0;
            const float divisor = static_cast<float>(GetStandardisationValue(member));
            if (member->GetAnnualMaxima()->CalcLMoments(ml1, ml2, mt3, mt4, mt2, mt5, divisor, useRejected,
                                                        nonFloodYears) == 0)
                continue;
            CStationWeight record(member, GetDistanceToSite(member), useRejected, methodYear);
            if (!record.HasUsableTerms())
                continue;
            if (isSite(member))
            {
                siteTakesPart = true;
                if (m_deurbaniseSite && strategy != nullptr)
                {
                    mt2 = strategy->DeurbaniseSiteLCV(mt2);
                    mt3 = strategy->DeurbaniseSiteLSkew(mt3);
                }
            }
            else if (m_deurbaniseGroup && strategy != nullptr && member->GetDescriptors() != nullptr)
            {
                const double urbext = member->GetDescriptors()->GetURBEXT(m_urbextYear);
                mt2 = strategy->DeurbaniseLCV(mt2, urbext);
                mt3 = strategy->DeurbaniseLSkew(mt3, urbext);
            }
            records.push_back(record);
            lcvs.push_back(mt2);
            lskews.push_back(mt3);
        }
        if (records.empty())
            return false;

        // The gauged weights need the site's own record among the records;
        // without it they would not sum to 1.
        const bool gauged = m_useAtSiteGrowthCurve && siteTakesPart;
        const CStationWeight siteRecord =
            m_site != nullptr ? CStationWeight(m_site, GetDistanceToSite(m_site), useRejected, methodYear)
                              : CStationWeight(0, 0, 0.0, methodYear);
        CGaugedWeightingStrategy gaugedWeights;
        CUnGaugedWeightingStrategy unGaugedWeights;
        CWeightingStrategy& weights = gauged ? static_cast<CWeightingStrategy&>(gaugedWeights) : unGaugedWeights;
        const int count = static_cast<int>(records.size());
        weights.Compute(count, records, siteRecord);

        double pooledLcv = 0.0;
        double pooledLSkew = 0.0;
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            pooledLcv += weights.GetLCVWeights()[i] * lcvs[i];
            pooledLSkew += weights.GetLSkewWeights()[i] * lskews[i];
        }
        l1 = 1.0;
        l2 = pooledLcv;
        lskew = pooledLSkew;
        lcv = pooledLcv;
        m_weightedLMoments = {1.0f, static_cast<float>(pooledLcv), static_cast<float>(pooledLSkew), 0.0f,
                              static_cast<float>(pooledLcv), 0.0f};
        return true;
    }
    catch (...)
    {
        // Memory ran out (or a station could not be read): no pooled
        // L-moments are left behind, and whatever asked fails with it.
        l1 = l2 = lskew = t4 = lcv = t5 = 0.0;
        m_weightedLMoments = {};
        throw;
    }
}
