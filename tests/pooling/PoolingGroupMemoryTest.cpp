// Memory running out inside a pooling group's regional figures is no result
// of theirs: with each allocation of the computation refused in turn
// (operator new throwing std::bad_alloc), the weighted L-moments, the
// discordancy and the heterogeneity test either give what they give without
// faults or throw std::bad_alloc on; never "no L-moments", an empty
// discordancy or no test result.

#include "pooling/PoolingGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "LMomentSeries.h"
#include "PoolingGroupTestSupport.h"
#include "lmom/CascadesRegion.h"
#include "pooling/HeterogeneityResult.h"
#include "stations/AllocationCountdown.h"

namespace
{

using alloc_test::CAllocationCountdown;
using lmoment_series::SampleWithLMoments;
using pooling_test::AddAnnualMaxima;
using pooling_test::CatchmentValues;
using pooling_test::MakeStation;
using pooling_test::ProjectScope;

// A group of the first six sites of the published North Cascades example,
// with few simulations for the heterogeneity test.
class PoolingGroupMemoryTest : public ::testing::Test
{
protected:
    PoolingGroupMemoryTest()
    {
        scope.document.SetHeterogeneitySimulations(20);
        site = MakeStation(1000);
        group.SetSubjectStation(site.get());
        for (std::size_t i = 0; i < 6; ++i)
        {
            const lmomtest::CascadesSite& s = lmomtest::kCascades[i];
            CatchmentValues values;
            values.area = 100.0 * std::exp(0.01 * static_cast<double>(i + 1));
            stations.push_back(MakeStation(1001 + static_cast<std::uint32_t>(i), values));
            AddAnnualMaxima(*stations.back(),
                            SampleWithLMoments(s.n, s.row[0], s.row[1], s.row[2], s.row[3], s.row[4]));
            group.AddStation(stations.back().get());
        }
    }

    // The figure's result as text, with every digit that tells a difference.
    struct Figure
    {
        const char* name;
        std::function<std::string(CPoolingGroup&)> compute;
    };

    ProjectScope scope;
    std::unique_ptr<CStation> site;
    std::vector<std::unique_ptr<CStation>> stations;
    CPoolingGroup group;
};

TEST_F(PoolingGroupMemoryTest, ARegionalFigureIsWholeOrItsCallerFails)
{
    const Figure figures[] = {
        {"weighted L-moments",
         [](CPoolingGroup& g) {
             double lskew = 0.0, lcv = 0.0;
             const bool ok = g.CalcWeightedLMoments(false, lskew, lcv);
             return fmt::format("{} {:.17g} {:.17g}", ok, lskew, lcv);
         }},
        {"discordancy",
         [](CPoolingGroup& g) {
             int count = 0;
             const std::vector<double> d = g.CalcDiscordancy(count);
             std::string text = fmt::format("{}:", count);
             for (const double value : d)
                 text += fmt::format(" {:.17g}", value);
             return text;
         }},
        {"heterogeneity",
         [](CPoolingGroup& g) {
             const std::unique_ptr<CHeterogeneityResult> r = g.GetHeterogeneity(false);
             return r == nullptr ? std::string("none")
                                 : fmt::format("{:.17g} {:.17g} {:.17g}", r->h[0], r->h[1], r->h[2]);
         }},
    };
    for (const Figure& figure : figures)
    {
        SCOPED_TRACE(figure.name);
        // Without faults; the statistics the members keep are made afresh in
        // every run.
        std::string whole;
        std::uint64_t allocations = 0;
        {
            for (auto& station : stations)
                station->GetAnnualMaxima()->InvalidateStatistics();
            const CAllocationCountdown counting(0);
            whole = figure.compute(group);
            allocations = counting.GetAllocationCount();
        }
        ASSERT_GT(allocations, 0u);
        ASSERT_NE(whole.find("0."), std::string::npos) << whole;
        // Densely at first, then with a stride over the rest.
        int thrown = 0;
        for (std::uint64_t n = 1; n <= allocations; n += n < 200 ? 1 : 37)
        {
            SCOPED_TRACE(n);
            for (auto& station : stations)
                station->GetAnnualMaxima()->InvalidateStatistics();
            std::string result;
            bool threw = false;
            {
                const CAllocationCountdown refuse(n);
                try
                {
                    result = figure.compute(group);
                }
                catch (const std::bad_alloc&)
                {
                    threw = true;
                }
            }
            if (threw)
                ++thrown;
            else
                EXPECT_EQ(result, whole);
        }
        EXPECT_GT(thrown, 0);
    }
}

}  // namespace
