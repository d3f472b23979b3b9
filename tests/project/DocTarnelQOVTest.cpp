// Analysis options of the project document, its return periods and user
// distributions, the standardising values and the open-project pointer.

#include "project/DocTarnelQOV.h"

#include "series/AnnualMaxima.h"
#include "series/StationGap.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

namespace
{

// Annual maxima 10, 20, 30, 40 in water years 1980-1983: mean 25, median 25;
// flood years 20, 30, 40 (threshold 12.5): mean and median 30.
void FillStation(CStation& station)
{
    // The values fall on 15 January 1981 to 1984, so the first lies in water year 1980; the
    // rejected period from 1 October 1983 to 1 October 1984, set below, holds only the January
    // 1984 value, 40.
    int year = 1981;
    for (float flow : {10.0f, 20.0f, 30.0f, 40.0f})
    {
        auto value = std::make_unique<CStationValue>(CDate(year++, 1, 15, 9, 0, 0), flow);
        ASSERT_TRUE(station.GetAnnualMaxima()->AddValue(value));
    }
}

TEST(DocTarnelQOVTest, NewDocumentDefaults)
{
    const CDocTarnelQOV doc;
    EXPECT_EQ(doc.GetUseRejectedPeriods(), 0);
    EXPECT_EQ(doc.GetUsePotQmed(), 1);
    EXPECT_EQ(doc.GetPotDispersion(), 1.38);
    EXPECT_EQ(doc.GetSiteStandardisation(), CDocTarnelQOV::kStandardiseByMedian);
    EXPECT_EQ(doc.GetPooledStandardisation(), CDocTarnelQOV::kStandardiseByMedian);
    EXPECT_EQ(doc.GetHistoricStandardiseMode(), CDocTarnelQOV::kNotStandardised);
    // New documents start with 199 resamples; SettersKeepTheirRanges shows that 500 is refused
    // while 999 is accepted.
    EXPECT_EQ(doc.GetResamplingCount(), 199);
    EXPECT_EQ(doc.GetConfidenceLevel(), 95);
    EXPECT_EQ(doc.GetSeedUseTime(), 1);
    int fitting = -1;
    int technique = -1;
    int skewness = -1;
    doc.GetSiteCISettings(fitting, technique, skewness);
    EXPECT_EQ(fitting, 8);
    EXPECT_EQ(technique, 4);
    EXPECT_EQ(skewness, 0);
    EXPECT_NE(doc.GetSiteCIChanged(), 0);
    EXPECT_EQ(doc.GetReducedVariate(), 0);
    EXPECT_EQ(doc.GetHistoricChartOption(), 0);
    EXPECT_EQ(doc.GetHeterogeneitySimulations(), 500);
    // The default list has 12 return periods in years; index 8 is 100.
    EXPECT_EQ(doc.GetReturnPeriodList(), (std::vector<int>{2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000}));
    EXPECT_FALSE(doc.HasUserFittings());
    EXPECT_EQ(doc.GetCurrentStation(), nullptr);
    EXPECT_FALSE(doc.IsModified());
}

// By default the reduced-variate scale is logistic, ln(T - 1); for example, T = 2 gives
// probability 0.5 and variate 0, and T = 100 gives 0.99 and ln 99 ≈ 4.595.
TEST(DocTarnelQOVTest, ReturnPeriodsOnEveryScale)
{
    CDocTarnelQOV doc;
    const std::vector<int>& years = doc.GetReturnPeriodList();
    ASSERT_EQ(years.size(), 12u);
    const std::vector<double> inYears = doc.GetReturnPeriods(CDocTarnelQOV::kScaleYears);
    const std::vector<double> probabilities = doc.GetReturnPeriods(CDocTarnelQOV::kScaleProbability);
    const std::vector<double> logistic = doc.GetReturnPeriods(CDocTarnelQOV::kScaleReducedVariate);
    ASSERT_EQ(probabilities.size(), 12u);
    ASSERT_EQ(logistic.size(), 12u);
    for (std::size_t i = 0; i < years.size(); ++i)
    {
        const double t = years[i];
        EXPECT_EQ(inYears[i], t);
        EXPECT_NEAR(probabilities[i], 1.0 - 1.0 / t, 1e-15) << t;
        EXPECT_NEAR(logistic[i], std::log(t - 1.0), 1e-12) << t;
    }
    // A scale above 2 is years.
    EXPECT_EQ(doc.GetReturnPeriods(3), inYears);

    // Gumbel: -ln(-ln(1 - 1/T)); T = 100 gives 4.600149.
    doc.BuildCurvePositions(1);
    // BuildCurvePositions(1) switches the reduced-variate scale from logistic to Gumbel; element 8
    // is the 100-year period.
    EXPECT_NEAR(doc.GetReturnPeriods(CDocTarnelQOV::kScaleReducedVariate)[8], 4.600149, 1e-6);

    // Periods of 1 and below are raised to 1.00001.
    doc.ClearSettingsModified();
    // Settings were cleared just before, so the deep modified flag checked below can only have
    // been set by this call.
    doc.SetReturnPeriods({1, 0, 10});
    EXPECT_EQ(doc.GetReturnPeriods(CDocTarnelQOV::kScaleYears), (std::vector<double>{1.00001, 1.00001, 10.0}));
    EXPECT_TRUE(doc.IsModifiedDeep());
}

TEST(DocTarnelQOVTest, SettersKeepTheirRanges)
{
    // Each setter ignores a value outside its range and keeps the old one: 500 resamples,
    // dispersion 5.0 and 0.0, confidence 0 and 101, one heterogeneity simulation and
    // standardisation option 4 are all refused.
    CDocTarnelQOV doc;
    doc.SetResamplingCount(500);
    EXPECT_EQ(doc.GetResamplingCount(), 199);
    // A refused value leaves the modified flag clear; the accepted 999 below is what sets it.
    EXPECT_FALSE(doc.IsModified());
    doc.SetResamplingCount(999);
    EXPECT_EQ(doc.GetResamplingCount(), 999);
    EXPECT_TRUE(doc.IsModified());

    doc.SetPotDispersion(5.0);
    doc.SetPotDispersion(0.0);
    EXPECT_EQ(doc.GetPotDispersion(), 1.38);
    doc.SetPotDispersion(4.99);
    EXPECT_EQ(doc.GetPotDispersion(), 4.99);

    doc.SetConfidenceLevel(0);
    doc.SetConfidenceLevel(101);
    EXPECT_EQ(doc.GetConfidenceLevel(), 95);
    doc.SetConfidenceLevel(90);
    EXPECT_EQ(doc.GetConfidenceLevel(), 90);

    doc.SetHeterogeneitySimulations(1);
    EXPECT_EQ(doc.GetHeterogeneitySimulations(), 500);
    doc.SetHeterogeneitySimulations(2);
    EXPECT_EQ(doc.GetHeterogeneitySimulations(), 2);

    doc.SetSiteStandardisation(4);
    EXPECT_EQ(doc.GetSiteStandardisation(), CDocTarnelQOV::kStandardiseByMedian);
    doc.SetSiteStandardisation(0);
    EXPECT_EQ(doc.GetSiteStandardisation(), CDocTarnelQOV::kStandardiseByMean);
}

TEST(DocTarnelQOVTest, SiteConfidenceIntervalSettings)
{
    CDocTarnelQOV doc;
    int fitting = 0;
    int technique = 0;
    int skewness = 0;
    // This sets fitting 4 with skewness 2; the next call, with fitting 2, drops the skewness to 0.
    doc.SetSiteCISettings(4, 4, 2);
    doc.SetSiteCISettings(2, 8, 3);
    doc.GetSiteCISettings(fitting, technique, skewness);
    // A fitting other than 4 resets the skewness and ignores the new one.
    EXPECT_EQ(fitting, 2);
    EXPECT_EQ(technique, 8);
    EXPECT_EQ(skewness, 0);
    doc.SetSiteCISettings(4, 8, 3);
    doc.GetSiteCISettings(fitting, technique, skewness);
    EXPECT_EQ(fitting, 4);
    EXPECT_EQ(technique, 8);
    EXPECT_EQ(skewness, 3);
    // Technique 3 and skewness 5 are refused.
    doc.SetSiteCISettings(4, 3, 5);
    doc.GetSiteCISettings(fitting, technique, skewness);
    EXPECT_EQ(technique, 8);
    EXPECT_EQ(skewness, 3);

    // Fittings are accepted up to 8 + the number of included user
    // distributions: 9 with one of two included.
    tag_user_parameters first;
    first.name = "First";
    tag_user_parameters second;
    second.name = "Second";
    second.excluded = tag_user_parameters::kExcluded;
    // Only the first record counts, since the second is marked excluded, so fittings up to 9 are
    // accepted.
    doc.SetUserFittings({first, second});
    EXPECT_EQ(doc.CountUserFittings(), 1);
    for (int refused : {10, -1})
    {
        doc.SetSiteCISettings(refused, 8, 0);
        doc.GetSiteCISettings(fitting, technique, skewness);
        // 10 is above 8 + 1 and -1 is below the range, so the fitting stays at the 4 set earlier.
        EXPECT_EQ(fitting, 4) << refused;
    }
    doc.SetSiteCISettings(9, 8, 0);
    doc.GetSiteCISettings(fitting, technique, skewness);
    EXPECT_EQ(fitting, 9);
}

TEST(DocTarnelQOVTest, UserFittingsPastTheEnd)
{
    CDocTarnelQOV doc;
    tag_user_parameters record;
    record.name = "Mine";
    record.code = 2;
    record.location = 1.5;
    doc.SetUserFittings({record});
    EXPECT_TRUE(doc.HasUserFittings());
    EXPECT_EQ(doc.GetUserFitting(0).name, "Mine");
    EXPECT_EQ(doc.GetUserFitting(0).location, 1.5);
    // Index 1 is past the one record and -1 is before it; both return a default record with an
    // empty name and a non-zero excluded field.
    for (int index : {1, -1})
    {
        const tag_user_parameters none = doc.GetUserFitting(index);
        EXPECT_TRUE(none.name.empty()) << index;
        EXPECT_NE(none.excluded, 0) << index;
    }
}

TEST(DocTarnelQOVTest, RandomSeed)
{
    CDocTarnelQOV doc;
    doc.SetRandomSeed(12345);
    const long long now = static_cast<long long>(std::time(nullptr));
    // A new document uses the clock for its seed, so the stored 12345 is not returned; the result
    // must lie within five seconds of the test's own clock reading.
    EXPECT_LE(std::llabs(doc.GetRandomSeed() - now), 5);
    doc.SetSeedUseTime(0);
    EXPECT_EQ(doc.GetRandomSeed(), 12345);
    // Only exactly 1 takes the clock.
    doc.SetSeedUseTime(2);
    EXPECT_EQ(doc.GetRandomSeed(), 12345);
}

TEST(DocTarnelQOVTest, StandardisationFactor)
{
    CDocTarnelQOV doc;
    CStation station;
    FillStation(station);
    CStation empty;

    struct Case
    {
        const char* name;
        unsigned option;
        CStation* station;
        bool floodYears;
        float expected;
    };
    // All cases run on the same document, so only the option changes between them: 3 means not
    // standardised, 0 the mean, 1 QMED and 2 a user value, which is 1 here.
    const Case cases[] = {
        {"not standardised", 3, &station, false, 1.0f},
        {"by mean", 0, &station, false, 25.0f},
        {"by flood-year mean", 0, &station, true, 30.0f},
        {"by mean without values", 0, &empty, false, 1.0f},
        // QMED: the median of the annual maxima 10, 20, 30, 40 (a POT
        // series of one year cannot serve four annual maxima), and the
        // flood-year median of 20, 30, 40.
        {"by QMED", 1, &station, false, 25.0f},
        {"by flood-year QMED", 1, &station, true, 30.0f},
        // No data: the POT estimate fails (-9999.99), which standardises by 1.
        {"by QMED without values", 1, &empty, false, 1.0f},
        {"by user value", 2, &station, false, 1.0f},
        {"no station", 0, nullptr, false, 1.0f},
    };
    for (const auto& c : cases)
    {
        doc.SetSiteStandardisation(c.option);
        // Flood years drop the maximum 10, which is below the 12.5 threshold, so the mean and the
        // median of 20, 30 and 40 are both 30.
        EXPECT_FLOAT_EQ(doc.GetStandardisationFactor(c.station, c.floodYears), c.expected) << c.name;
    }

    // Without a station the current station is used.
    doc.SetSiteStandardisation(CDocTarnelQOV::kStandardiseByMean);
    doc.SetCurrentStation(&station);
    EXPECT_FLOAT_EQ(doc.GetStandardisationFactor(), 25.0f);
}

TEST(DocTarnelQOVTest, HistoricalStandardisationUsesTheMedian)
{
    CDocTarnelQOV doc;
    CStation station;
    FillStation(station);
    // The historic mode starts as not standardised, so the value is 1 even for a station with
    // data.
    EXPECT_EQ(doc.GetSiteStandardisationValue(&station), 1.0f);
    doc.SetHistoricStandardiseMode(CDocTarnelQOV::kStandardiseByMedian);
    EXPECT_FLOAT_EQ(doc.GetSiteStandardisationValue(&station), 25.0f);
    EXPECT_EQ(doc.GetSiteStandardisationValue(nullptr), 1.0f);

    // The rejected-periods option reaches the median: with the year of 40
    // rejected, the median of 10, 20, 30 is 20.
    auto period = std::make_unique<CStationGap>(CDate(1983, 10, 1, 9, 0, 0), CDate(1984, 10, 1, 8, 59, 59));
    ASSERT_TRUE(station.GetAnnualMaxima()->AddRejectedPeriod(period));
    doc.SetCurrentStation(&station);
    EXPECT_FLOAT_EQ(doc.GetSiteStandardisationValue(), 20.0f);
    doc.SetUseRejectedPeriods(1);
    // Option 1 keeps the rejected year, bringing 40 back, so the median of all four maxima is 25
    // again.
    EXPECT_FLOAT_EQ(doc.GetSiteStandardisationValue(), 25.0f);

    CStation empty;
    // A station without annual maxima also standardises by 1.
    EXPECT_EQ(doc.GetSiteStandardisationValue(&empty), 1.0f);
}

TEST(DocTarnelQOVTest, OpenProjectPointer)
{
    CDocTarnelQOV* const before = GetProjectDocument();
    {
        CDocTarnelQOV doc;
        // SetProjectDocument returns the pointer it replaces; destroying the document at the end
        // of this block clears the open-project pointer.
        EXPECT_EQ(SetProjectDocument(&doc), before);
        EXPECT_EQ(GetProjectDocument(), &doc);
    }
    // A destroyed document is no longer the open project.
    EXPECT_EQ(GetProjectDocument(), nullptr);
    // The original pointer is put back, so later tests see the open project as it was.
    SetProjectDocument(before);
}

} // namespace
