#pragma once

// A project with one pooling group of 12 members whose annual maxima are
// the quantiles of generalised logistic distributions of known parameters at
// the plotting positions (i - 0.35) / n; member 5 has a much larger spread
// and skew, so that it is discordant. QMED 100 (estimated) and UAF 1.2 are
// set by hand, under the 2008 method; the site (member 3001) has URBEXT2000 0.2; the group is the active one and not modified. The pooled and
// site distributions are the defaults.

#include "pooling/PoolingDatasetSupport.h"
#include "pooling/PoolingGroupTestSupport.h"

#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "stations/Station.h"
#include "stations/Suitability.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace chart_test
{

// GL quantiles xi + alpha / k (1 - ((1 - F) / F)^k) at F = (i - 0.35) / n,
// in an order that is not sorted (every third value first).
inline std::vector<float> GlAnnualMaxima(int n, double xi, double alpha, double k)
{
    std::vector<float> sorted;
    for (int i = 1; i <= n; ++i)
    {
        const double f = (i - 0.35) / n;
        sorted.push_back(static_cast<float>(xi + alpha / k * (1 - std::pow((1 - f) / f, k))));
    }
    std::vector<float> flows;
    for (int start = 0; start < 3; ++start)
        for (int i = start; i < n; i += 3)
            flows.push_back(sorted[static_cast<std::size_t>(i)]);
    return flows;
}

class PooledChartFixture : public pooling_test::PoolingDatasetTest
{
protected:
    static constexpr int kMembers = 12;
    static constexpr int kDiscordantMember = 5;

    void SetUp() override
    {
        ASSERT_TRUE(m_document.SetMethodYear(CDocTarnelQOV::kMethodYear2008));
        m_document.SetDefaultFittings();
        auto group = std::make_unique<CPoolingGroup>();
        group->SetName("Chart group");
        for (int i = 0; i < kMembers; ++i)
        {
            pooling_test::CatchmentValues values;
            values.area = 100.0 + 7.0 * i;
            // The site is urban: URBEXT2000 0.2.
            if (i == 0)
                values.urbext2000 = 0.2;
            std::unique_ptr<CStation> station = pooling_test::MakeStation(static_cast<std::uint32_t>(3001 + i), values);
            station->SetLocation("Gauge " + std::to_string(i + 1));
            const bool odd = i == kDiscordantMember;
            pooling_test::AddAnnualMaxima(*station, GlAnnualMaxima(20 + i, 20.0 + i, odd ? 14.0 : 5.0 + 0.2 * i,
                                                                   odd ? -0.45 : -0.10 - 0.01 * (i % 4)));
            station->GetSuitability()->SetSuitableForPooling(true, true);
            station->GetSuitability()->SetSuitableForQmed(true, true);
            CStation* added = AddToProject(std::move(station));
            m_members.push_back(added);
            if (i == 0)
                group->SetSubjectStation(added);
            group->AddStation(added);
        }
        group->SetURBEXTYear(2000);
        group->SetUrbanStrategy(false);
        group->SetQmed(100.0);
        group->SetQMEDCalculated(1);
        group->SetUrbanAdjustmentFactor(1.2);
        group->SetModified(0);
        m_pooled = group.get();
        m_document.AppendPoolingGroup(group);
        m_document.SetSiteOfInterest(m_members.front());
        m_document.SetActivePoolingGroup(m_pooled);
    }

    // Only the given pooled distributions chosen.
    void ChooseOnly(std::initializer_list<int> codes)
    {
        for (int code = 0; code < 8; ++code)
            m_document.SetGroupDistributionSelected(code, false);
        for (const int code : codes)
            m_document.SetGroupDistributionSelected(code, true);
    }

    CPoolingGroup* m_pooled = nullptr;
    std::vector<CStation*> m_members;
};

}  // namespace chart_test
