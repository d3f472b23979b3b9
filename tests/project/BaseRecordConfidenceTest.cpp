/*
 * Tests the confidence intervals of an annual-maxima record's fit by resampling. Each test fills a
 * record and calls CalcConfidenceIntervals for either every resample curve or the lower and upper
 * bounds. It checks the result against the record's own quantiles, the static resample counters
 * and the singleton bootstrap store. The fixture makes its document the open project for each test
 * and resets the store before and after, so no test sees another's bounds. The fixed seed lets a
 * curves call and a bounds call draw the same resamples, which the bound checks rely on.
 */
#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/BootstrapStore.h"
#include "series/FittingCodes.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include "lmom/FitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

using lmomtest::NearRelative;
using lmomtest::StationSampleValues;

// At 95%, 199 curves leave 5 outside on each side, so the bound checks read sorted indices 4 and
// 194 (199 - 5); changing this count means changing those checks.
constexpr int kResamples = 199;
// Used with time seeding switched off in SetUp, so every run in a test repeats the same resamples.
constexpr int kSeed = 1;

// The sample station's 30 annual maxima in water years from 1978 on.
void FillSampleStation(CBaseRecord& record)
{
    const std::vector<float> flows = StationSampleValues();
    for (std::size_t i = 0; i < flows.size(); ++i)
    {
        // Year 1979 + i on 1 February puts each of the 30 values in its own year; AddValue must
        // accept every one or the sample is short.
        auto value = std::make_unique<CStationValue>(CDate(1979 + static_cast<int>(i), 2, 1, 9, 0, 0), flows[i]);
        ASSERT_TRUE(record.AddValue(value));
    }
}

// An open project with a fixed seed, 199 resamples at 95% and the GEV by
// L-moments; the bootstrap store empty before and after.
class BaseRecordConfidenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CBootstrapStore::Instance().Reset();
        // SetProjectDocument hands back the document that was open, which TearDown restores.
        m_previous = SetProjectDocument(&m_document);
        m_document.SetResamplingCount(kResamples);
        m_document.SetSeedUseTime(0);
        m_document.SetRandomSeed(kSeed);
        m_document.SetConfidenceLevel(95);
        m_document.SetSiteStandardisation(CDocTarnelQOV::kNotStandardised);
        m_document.SetSiteCISettings(kDistributionGEV, kMethodLMOM, 0);
        // Every curve and bound holds one value per entry of this list, in the same order.
        m_probabilities = m_document.GetReturnPeriods(CDocTarnelQOV::kScaleProbability);
    }

    void TearDown() override
    {
        SetProjectDocument(m_previous);
        CBootstrapStore::Instance().Reset();
    }

    // Checks the two counts reported through the out-parameters and the outer size, then returns
    // the curves. The counts start at -1 so a call that never sets them fails the checks.
    std::vector<std::vector<double>> Run(CBaseRecord& record, int mode, int expectedCount, int expectedLength)
    {
        int curveCount = -1;
        int curveLength = -1;
        // The mode picks what comes back: kResampleCurves gives one curve per resample, and
        // kConfidenceBounds gives two rows, lower then upper.
        std::vector<std::vector<double>> curves = record.CalcConfidenceIntervals(mode, curveCount, curveLength);
        EXPECT_EQ(curveCount, expectedCount);
        EXPECT_EQ(curveLength, expectedLength);
        EXPECT_EQ(static_cast<int>(curves.size()), expectedCount);
        return curves;
    }

    CDocTarnelQOV m_document;
    CDocTarnelQOV* m_previous = nullptr;
    std::vector<double> m_probabilities;
};

TEST_F(BaseRecordConfidenceTest, BoundsAreTheSelectedResampleQuantilesReflectedAboutTheRecordsFit)
{
    CAnnualMaxima record;
    FillSampleStation(record);
    const int m = static_cast<int>(m_probabilities.size());
    ASSERT_GT(m, 0);

    // Every resample curve (mode 2), then the bounds (mode 1) of the same
    // resamples: with 199 curves at 95% the 5th smallest and 5th largest
    // quantile of each return period, reflected about the record's own fit.
    const std::vector<std::vector<double>> curves = Run(record, CBaseRecord::kResampleCurves, kResamples, m);
    const std::vector<std::vector<double>> bounds = Run(record, CBaseRecord::kConfidenceBounds, 2, m);
    int successCount = 0;
    int fallbackCount = 0;
    // The counters are static and describe the most recent run, here the bounds run.
    CBaseRecord::GetResampleInfo(successCount, fallbackCount);
    EXPECT_EQ(successCount, kResamples);
    EXPECT_EQ(fallbackCount, 0);

    // The record's own fit at the same probabilities, scale 1 and no kept rejections: the centre
    // each bound is reflected about.
    const std::vector<double> central = record.CalcQuantiles(kDistributionGEV, kMethodLMOM, 0, m_probabilities, 1.0f, false);
    ASSERT_EQ(static_cast<int>(central.size()), m);
    for (int p = 0; p < m; ++p)
    {
        std::vector<double> column;
        for (const std::vector<double>& curve : curves)
        {
            ASSERT_EQ(static_cast<int>(curve.size()), m);
            column.push_back(curve[static_cast<std::size_t>(p)]);
        }
        std::sort(column.begin(), column.end());
        const double c = central[static_cast<std::size_t>(p)];
        // The lower bound comes from the 5th largest resample. With c = 100 and column[194] = 125
        // it is 100 * 100 / 125 = 80, below c.
        EXPECT_DOUBLE_EQ(bounds[0][static_cast<std::size_t>(p)], c * c / column[kResamples - 5]);
        // The upper bound comes from the 5th smallest resample. With c = 100 and column[4] = 80 it
        // is 125, above c.
        EXPECT_DOUBLE_EQ(bounds[1][static_cast<std::size_t>(p)], c * c / column[4]);
        EXPECT_LT(bounds[0][static_cast<std::size_t>(p)], c);
        EXPECT_GT(bounds[1][static_cast<std::size_t>(p)], c);
    }
}

TEST_F(BaseRecordConfidenceTest, ResampleCurvesChangeOnlyTheCounts)
{
    CAnnualMaxima record;
    FillSampleStation(record);
    const int m = static_cast<int>(m_probabilities.size());
    const std::vector<std::vector<double>> bounds = Run(record, CBaseRecord::kConfidenceBounds, 2, m);
    ASSERT_EQ(static_cast<int>(bounds[0].size()), m);

    // The Pearson type III has no likelihood fit: every resample curve comes
    // from the L-moment fallback.
    m_document.SetSiteCISettings(kDistributionP3, kMethodMLE, 0);
    // Switching the settings on the open document takes effect on the next call without refilling
    // the record.
    const std::vector<std::vector<double>> curves = Run(record, CBaseRecord::kResampleCurves, kResamples, m);
    for (const std::vector<double>& curve : curves)
        EXPECT_EQ(static_cast<int>(curve.size()), m);
    int successCount = 0;
    int fallbackCount = 0;
    CBaseRecord::GetResampleInfo(successCount, fallbackCount);
    EXPECT_EQ(successCount, kResamples);
    EXPECT_EQ(fallbackCount, kResamples);

    const CBootstrapStore& store = CBootstrapStore::Instance();
    // The curves run leaves the store holding the bounds of the earlier bounds run.
    EXPECT_EQ(store.GetLower(), bounds[0]);
    EXPECT_EQ(store.GetUpper(), bounds[1]);

    // A fitting no resample can take (a user-defined set): W absent curves.
    m_document.SetSiteCISettings(kDistributionGLNFY, kMethodLMOM, 0);
    // The counts still report 199 curves of length m even though each curve is empty.
    for (const std::vector<double>& curve : Run(record, CBaseRecord::kResampleCurves, kResamples, m))
        EXPECT_TRUE(curve.empty());
    CBaseRecord::GetResampleInfo(successCount, fallbackCount);
    EXPECT_EQ(successCount, 0);
    // A run where every fit fails leaves the stored bounds as they were.
    EXPECT_EQ(store.GetLower(), bounds[0]);
}

TEST_F(BaseRecordConfidenceTest, OnlyTheOpenProjectOrTheStationsOwnerClearsTheBounds)
{
    CStation station;
    CAnnualMaxima& record = *station.GetAnnualMaxima();
    FillSampleStation(record);
    const int m = static_cast<int>(m_probabilities.size());
    const std::vector<std::vector<double>> bounds = Run(record, CBaseRecord::kConfidenceBounds, 2, m);
    const CBootstrapStore& store = CBootstrapStore::Instance();
    // The store keeps one point per probability of the last bounds run.
    ASSERT_EQ(store.GetPointCount(), m);

    // A document made and closed beside the open project (for an export).
    std::make_unique<CDocTarnelQOV>().reset();
    EXPECT_EQ(store.GetLower(), bounds[0]);
    EXPECT_EQ(store.GetStation(), &station);

    // A document whose own station the stored bounds were made from takes
    // them with it.
    auto other = std::make_unique<CDocTarnelQOV>();
    auto owned = std::make_unique<CStation>();
    // The raw pointer is taken before AddStation, which is given the unique_ptr by reference.
    CStation* ownedStation = owned.get();
    FillSampleStation(*ownedStation->GetAnnualMaxima());
    ASSERT_EQ(other->AddStation(owned, false), 1);
    Run(*ownedStation->GetAnnualMaxima(), CBaseRecord::kConfidenceBounds, 2, m);
    ASSERT_EQ(store.GetStation(), ownedStation);
    other.reset();
    // Destroying the document that holds the bounds' station clears both the points and the
    // station.
    EXPECT_EQ(store.GetPointCount(), 0);
    EXPECT_EQ(store.GetStation(), nullptr);
}

TEST_F(BaseRecordConfidenceTest, StandardisedFlowsGiveStandardisedBounds)
{
    CStation station;
    CAnnualMaxima& record = *station.GetAnnualMaxima();
    FillSampleStation(record);
    const int m = static_cast<int>(m_probabilities.size());
    const std::vector<std::vector<double>> flows = Run(record, CBaseRecord::kConfidenceBounds, 2, m);

    // By the mean of the 30 values (102.96007, the P3 moment mean):
    // the same resamples, every fit and bound divided by the mean.
    m_document.SetSiteStandardisation(CDocTarnelQOV::kStandardiseByMean);
    const std::vector<std::vector<double>> growth = Run(record, CBaseRecord::kConfidenceBounds, 2, m);
    const CBootstrapStore& store = CBootstrapStore::Instance();
    EXPECT_EQ(store.GetStation(), &station);
    // The store records the divisor used: the mean of the 30 flows.
    EXPECT_TRUE(NearRelative(store.GetScale(), 102.96007, 1e-6));
    for (int side = 0; side < 2; ++side)
    {
        for (int p = 0; p < m; ++p)
        {
            const std::size_t i = static_cast<std::size_t>(p);
            // Multiplying each standardised bound back by the mean must give the flow bound to a
            // relative 1e-4.
            EXPECT_TRUE(NearRelative(growth[side][i] * 102.96007, flows[side][i], 1e-4)) << side << " " << p;
        }
    }
}

TEST_F(BaseRecordConfidenceTest, LMedianResamplesHaveTheMedianOfTheAnalysis)
{
    CStation station;
    CAnnualMaxima& record = *station.GetAnnualMaxima();
    FillSampleStation(record);
    // The station's QMED: the median of its 30 annual maxima, the mean of
    // the 15th and 16th smallest.
    std::vector<float> sorted = StationSampleValues();
    std::sort(sorted.begin(), sorted.end());
    const double qmed = (static_cast<double>(sorted[14]) + sorted[15]) / 2.0;
    // Exact comparison: the test needs 0.5 itself among the return-period probabilities, and p is
    // its index.
    const auto median = std::find(m_probabilities.begin(), m_probabilities.end(), 0.5);
    ASSERT_NE(median, m_probabilities.end());
    const std::size_t p = static_cast<std::size_t>(median - m_probabilities.begin());

    struct Case
    {
        int standardisation;
        double median;  // of every resample curve
    };
    // Unstandardised flows: the QMED estimate; flows divided by it: 1.
    const Case cases[] = {{CDocTarnelQOV::kNotStandardised, qmed}, {CDocTarnelQOV::kStandardiseByMedian, 1.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.standardisation);
        m_document.SetSiteStandardisation(static_cast<unsigned>(c.standardisation));
        // The L-median method fixes each resample's median, so each curve's value at p must match
        // c.median whatever the resample.
        m_document.SetSiteCISettings(kDistributionGL, kMethodLMED, 0);
        const std::vector<std::vector<double>> curves =
            Run(record, CBaseRecord::kResampleCurves, kResamples, static_cast<int>(m_probabilities.size()));
        for (const std::vector<double>& curve : curves)
        {
            ASSERT_EQ(curve.size(), m_probabilities.size());
            EXPECT_TRUE(NearRelative(curve[p], c.median, 1e-5));
        }
    }
}

TEST_F(BaseRecordConfidenceTest, FewDistinctValuesOrNoProjectGiveNoBounds)
{
    CAnnualMaxima record;
    FillSampleStation(record);
    ASSERT_EQ(Run(record, CBaseRecord::kConfidenceBounds, 2, static_cast<int>(m_probabilities.size()))[0].size(),
              m_probabilities.size());

    // Five distinct flows in ten years.
    CStation station;
    CAnnualMaxima& few = *station.GetAnnualMaxima();
    for (int i = 0; i < 10; ++i)
    {
        // 10 + i % 5 gives 10, 11, 12, 13, 14 twice each: ten values with only five distinct.
        auto value = std::make_unique<CStationValue>(CDate(1990 + i, 2, 1, 9, 0, 0), static_cast<float>(10 + i % 5));
        ASSERT_TRUE(few.AddValue(value));
    }
    // Too few distinct values give two empty rows and a reported curve length of 0.
    const std::vector<std::vector<double>> none = Run(few, CBaseRecord::kConfidenceBounds, 2, 0);
    EXPECT_TRUE(none[0].empty());
    EXPECT_TRUE(none[1].empty());
    const CBootstrapStore& store = CBootstrapStore::Instance();
    EXPECT_EQ(store.GetStation(), nullptr);
    // With no bounds made, the store holds neither a station nor a scale.
    EXPECT_EQ(store.GetScale(), 0.0f);
    int successCount = 0;
    int fallbackCount = -1;
    CBaseRecord::GetResampleInfo(successCount, fallbackCount);
    EXPECT_EQ(successCount, kResamples);  // of the earlier run
    // A run that makes no bounds leaves the counters as the earlier run set them.
    EXPECT_EQ(fallbackCount, 0);

    // Without an open project there are no settings to run by.
    SetProjectDocument(nullptr);
    // With no project document open, the bounds call still returns two empty rows.
    const std::vector<std::vector<double>> noProject = Run(record, CBaseRecord::kConfidenceBounds, 2, 0);
    EXPECT_TRUE(noProject[0].empty());
    int curveCount = -1;
    int curveLength = -1;
    EXPECT_TRUE(record.CalcConfidenceIntervals(CBaseRecord::kResampleCurves, curveCount, curveLength).empty());
    // The curves mode reports a count of 0 and returns no curves at all.
    EXPECT_EQ(curveCount, 0);
}

}  // namespace
