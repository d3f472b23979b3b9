#include "pooling/QMEDCalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "pooling/PoolingTestSupport.h"
#include "pooling/StationQMED.h"
#include "project/SyntheticDataset.h"
#include "project/TestFolders.h"
#include "series/Fitting.h"
#include "series/FittingCodes.h"
#include "series/Quantiles.h"
#include "stations/URBEXTValues.h"

namespace
{

using tarnel_test::SetStationDescriptors;
using tarnel_test::StationDescriptors;

// Expected values are hand calculations in Python of the published
// equations (see QMEDEquationsTest), or the stated values.

TEST(QMEDCalcTest, ConstructionFollowsTheMethodYear)
{
    CStation station;
    EXPECT_EQ(CQMEDCalc(&station, false, 2025).GetURBEXTYear(), 2015);
    EXPECT_EQ(CQMEDCalc(&station, false, 2008).GetURBEXTYear(), 2000);
    EXPECT_EQ(CQMEDCalc(&station, false, 1999).GetURBEXTYear(), 2000);
    EXPECT_FALSE(CQMEDCalc(&station, false, 2025).IsUAFCapped());
    EXPECT_EQ(CQMEDCalc::kMaximumUAF, 10.0f);

    // The short form takes the rejected-periods option of the open project.
    CDocTarnelQOV document;
    CProjectDocumentScope project(&document);
    document.SetUseRejectedPeriods(1);
    EXPECT_TRUE(CQMEDCalc(&station, 2008).GetUseRejectedPeriods());
    document.SetUseRejectedPeriods(0);
    EXPECT_FALSE(CQMEDCalc(&station, 2008).GetUseRejectedPeriods());
}

TEST(QMEDCalcTest, MethodNames)
{
    const char* names[] = {"None",
                           "Donor Station(s)",
                           "Annual Maxima",
                           "Peaks Over Threshold",
                           "Catchment Descriptors",
                           "User Defined",
                           "Catchment Descriptors and Channel Dimension",
                           "Catchment Descriptors and Flow Variability"};
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(GetQMEDMethodName(code), names[code]);
    EXPECT_EQ(GetQMEDMethodName(8), "");
    EXPECT_EQ(GetQMEDMethodName(-1), "");
    EXPECT_EQ(QMEDFlowVariability, 7);
}

struct CdsCase
{
    const char* name;
    int methodYear;
    StationDescriptors d;
    float expected;
};

TEST(QMEDCalcTest, DescriptorEstimatesByMethodYear)
{
    StationDescriptors reference;  // AREA 100, SAAR 1000, FARL 1, BFIHOST19 0.5 (and the 2015 forms)
    StationDescriptors drier = reference;
    drier.area = 250.0;
    drier.saar = drier.saar9120 = 700;
    drier.farl = drier.farl2015 = 0.95;
    drier.bfihost19 = drier.bfihost19Scaled = 0.4;
    StationDescriptors noArea = reference;
    noArea.area = 0.0;
    StationDescriptors noSaar = reference;
    noSaar.saar = noSaar.saar9120 = 0;
    const CdsCase cases[] = {
        {"2008", 2008, reference, 29.7497f},  {"2025", 2025, reference, 25.7590f},
        {"2008 b", 2008, drier, 32.1402f},    {"2025 b", 2025, drier, 31.2229f},
        {"AREA 0", 2008, noArea, -9999.0f},   {"AREA 0 2025", 2025, noArea, -9999.0f},
        {"other year", 2010, reference, -9999.0f},
        {"SAAR 0", 2008, noSaar, 0.0f},       {"SAAR9120 0", 2025, noSaar, 0.0f},
    };
    for (const CdsCase& c : cases)
    {
        CStation station;
        SetStationDescriptors(station, c.d);
        CQMEDCalc calc(&station, false, c.methodYear);
        EXPECT_NEAR(calc.GetCDsQMED(), c.expected, 5e-4) << c.name;
        // The same equation for another station, by this calculator's year.
        CStation empty;
        EXPECT_NEAR(CQMEDCalc(&empty, false, c.methodYear).GetCDsQMEDFor(&station), c.expected, 5e-4) << c.name;
    }
}

TEST(QMEDCalcTest, ChannelWidthAndFlowVariability)
{
    CStation station;
    SetStationDescriptors(station, StationDescriptors{});  // DPSBAR 100
    for (int year : {2008, 2025})
    {
        CQMEDCalc calc(&station, false, year);
        EXPECT_NEAR(calc.GetChannelWidthQMED(10.0f), 24.4695f, 5e-4);
        EXPECT_EQ(calc.GetChannelWidthQMED(0.0f), -9999.0f);
        EXPECT_NEAR(calc.GetFlowVariabilityQMED(10.0f, 8.0f, 0.5f), 38.938f, 5e-3);
        EXPECT_NEAR(calc.GetFlowVariabilityQMED(10.0f, 1.0f, 0.5f), 133.37f, 5e-3);
        EXPECT_NEAR(calc.GetFlowVariabilityQMED(10.0f, 8.0f, 1.0f), -9999.99f, 1e-3);
    }
    CStation noArea;
    StationDescriptors d;
    d.area = 0.0;
    SetStationDescriptors(noArea, d);
    EXPECT_EQ(CQMEDCalc(&noArea, false, 2008).GetChannelWidthQMED(10.0f), -9999.0f);
}

TEST(QMEDCalcTest, UrbanAdjustmentFactor2008)
{
    CStation station;
    StationDescriptors d;
    d.urbext2000 = 0.1;  // BFIHOST19 0.5
    SetStationDescriptors(station, d);
    CQMEDCalc calc(&station, false, 2008);
    const CURBEXTValues values(2000, station.GetDescriptors());
    EXPECT_NEAR(calc.GetURBAN(values), 0.1567f, 1e-7);
    EXPECT_NEAR(calc.CalcUAF(values), 1.12023f, 1e-5);
    // 2008 factors are never capped: URBAN 10 gives 4^1.25 x 3.7498^1.33 = 32.9.
    EXPECT_NEAR(calc.CalcUAF2008(10.0, 0.3, 70.0), 32.9, 0.1);
    EXPECT_FALSE(calc.IsUAFCapped());
    // URBEXT 0: factor 1.
    CStation rural;
    SetStationDescriptors(rural, StationDescriptors{});
    CQMEDCalc ruralCalc(&rural, false, 2008);
    EXPECT_FLOAT_EQ(ruralCalc.CalcUAF(CURBEXTValues(2000, rural.GetDescriptors())), 1.0f);
}

TEST(QMEDCalcTest, UrbanAdjustmentFactor2025)
{
    CStation station;
    StationDescriptors d;
    d.urbext2015 = 0.1;  // BFIHOST19scaled 0.5
    d.urbext2000 = 0.6;  // not used under 2025
    SetStationDescriptors(station, d);
    CQMEDCalc calc(&station, false, 2025);
    EXPECT_NEAR(calc.GetURBAN(CURBEXTValues(2015, station.GetDescriptors())), 0.1385f, 1e-7);
    // The factor comes from the URBEXT2015 descriptor whatever record is passed.
    EXPECT_NEAR(calc.CalcUAF(CURBEXTValues(2015, station.GetDescriptors())), 1.17212f, 1e-5);
    EXPECT_NEAR(calc.CalcUAF(CURBEXTValues(2000, station.GetDescriptors())), 1.17212f, 1e-5);
    EXPECT_NEAR(calc.CalcUAF(CURBEXTValues(1990, nullptr)), 1.17212f, 1e-5);
    EXPECT_FALSE(calc.IsUAFCapped());
    // (1.0, 0.9) gives 67.94, returned as the maximum.
    EXPECT_DOUBLE_EQ(calc.CalcUAF2025(1.0, 0.9), 10.0);
    EXPECT_TRUE(calc.IsUAFCapped());

    CStation heavilyUrban;
    d.urbext2015 = 1.0;
    d.bfihost19Scaled = 0.9;
    SetStationDescriptors(heavilyUrban, d);
    CQMEDCalc cappedCalc(&heavilyUrban, false, 2025);
    EXPECT_FLOAT_EQ(cappedCalc.CalcUAF(CURBEXTValues(2015, heavilyUrban.GetDescriptors())), 10.0f);
    EXPECT_TRUE(cappedCalc.IsUAFCapped());
}

// A URBEXT adjusted away from its descriptor (expanded, typed, from URBAN50K)
// is the one the UAF uses; the descriptor basis keeps the stored URBEXT.
// Expected UAFs from the published equations, written out here.
TEST(QMEDCalcTest, UrbanAdjustmentFactorFollowsTheAdjustedURBEXT)
{
    const auto uaf2008 = [](double urbext) {
        const double fu = 0.3 * 1.567 * urbext;
        return std::pow(1.0 + fu, 1.25) * std::pow(1.0 + fu * (70.0 / (69.366 - 65.686 * 0.5) - 1.0), 1.33);
    };
    const auto uaf2025 = [](double urbext) {
        const double a = 0.3 * urbext;
        return std::pow(1.0 + a, 1.8838) * std::pow(1.0 + a * (70.0 / (67.0674 - 63.82 * 0.5) - 1.0), 3.52);
    };
    // Expanded to 2020: URBEXT 0.1 x (0.7851 + 0.2124 atan(52.5 / 20.32)),
    // rounded to four decimals.
    const double expanded = std::round(0.1 * (0.7851 + 0.2124 * std::atan(52.5 / 20.32)) * 1e4) / 1e4;
    ASSERT_DOUBLE_EQ(expanded, 0.104);
    struct Case
    {
        int basis;
        double urbextInUse;
    };
    const Case cases[] = {
        {CURBEXTValues::kBasisDescriptor, 0.1},
        {CURBEXTValues::kBasisExpanded, expanded},
        {CURBEXTValues::kBasisUser, 0.3},
        {CURBEXTValues::kBasisUrban50k, 0.1258},  // URBAN50K 0.2 x 0.629
    };
    CStation station;
    StationDescriptors d;
    d.urbext2000 = 0.1;
    d.urbext2015 = 0.1;
    SetStationDescriptors(station, d);
    for (const int year : {2008, 2025})
    {
        CQMEDCalc calc(&station, false, year);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << year << " basis " << c.basis);
            CURBEXTValues values(year == 2025 ? 2015 : 2000, station.GetDescriptors());
            values.SetBasis(c.basis);
            values.SetExpansionYear(2020);
            values.SetUserValue(0.3);
            values.SetURBAN50K(0.2);
            EXPECT_NEAR(values.GetValue(), c.urbextInUse, 1e-9);
            EXPECT_NEAR(calc.GetURBAN(values), c.urbextInUse * (year == 2025 ? 1.385 : 1.567), 1e-6);
            EXPECT_NEAR(calc.CalcUAF(values), year == 2025 ? uaf2025(c.urbextInUse) : uaf2008(c.urbextInUse),
                        2e-6);
        }
    }
}

TEST(QMEDCalcTest, RuralAndUrbanDescriptorEstimates)
{
    // 2008: URBEXT2000 in use below 0.03 keeps the rural estimate.
    CStation slightly;
    StationDescriptors d;
    d.urbext2000 = 0.02;
    SetStationDescriptors(slightly, d);
    CQMEDCalc slightlyCalc(&slightly, false, 2008);
    EXPECT_FLOAT_EQ(slightlyCalc.GetCDsQMEDWithUAF(), slightlyCalc.GetCDsQMED());
    // ... while the urban estimate always multiplies: URBAN 0.03134 gives
    // (1.009402)^1.25 (1 + 0.009402 x 0.91660)^1.33 = 1.023379.
    EXPECT_NEAR(slightlyCalc.GetCDsQMEDUrban() / slightlyCalc.GetCDsQMED(), 1.023379, 1e-5);

    CStation urban;
    d.urbext2000 = 0.1;
    SetStationDescriptors(urban, d);
    CQMEDCalc urbanCalc(&urban, false, 2008);
    EXPECT_NEAR(urbanCalc.GetCDsQMEDWithUAF(), 29.7497f * 1.12023f, 2e-3);
    EXPECT_NEAR(urbanCalc.GetCDsQMEDUrban(), 29.7497f * 1.12023f, 2e-3);
}

TEST(QMEDCalcTest, FreeFunctions)
{
    EXPECT_DOUBLE_EQ(GetDefaultPOTRate(), 1.38);
    EXPECT_EQ(GetPOTMaxYears(), 20);
    EXPECT_DOUBLE_EQ(BuiltUpToUrbext(0.5), 0.32345);
    EXPECT_DOUBLE_EQ(UrbanToUrbext(0.5), 0.3903);
}

// A station loaded from a synthetic station file with its AM and PT files.
class QMEDCalcSeriesTest : public ::testing::Test
{
protected:
    // Writes and loads a station with amYears annual maxima and potYears of
    // POT record holding potPeaks peaks.
    SyntheticStation Load(CStation& station, int amYears, int potYears, int potPeaks)
    {
        SyntheticDatasetOptions options;
        options.stationCount = 1;
        options.annualMaximumYears = potYears;
        options.potPeakCount = potPeaks;
        SyntheticStation s = MakeSyntheticStations(options)[0];
        s.annualMaxima.resize(static_cast<std::size_t>(amYears), 0.0);
        for (int i = 0; i < amYears; ++i)
            s.annualMaxima[static_cast<std::size_t>(i)] = 10.0 + i;  // 10, 11, ...
        const std::vector<double> am = s.annualMaxima;
        std::string error;
        // The PT file covers potYears water years whatever the AM length.
        SyntheticStation pt = s;
        pt.annualMaxima.assign(static_cast<std::size_t>(potYears), 1.0);
        EXPECT_TRUE(WriteSyntheticStation(m_folder.Path().string(), pt, false, true, "s", &error)) << error;
        EXPECT_TRUE(WriteSyntheticStation(m_folder.Path().string(), s, true, false, "s", &error)) << error;
        EXPECT_TRUE(station.LoadFile(m_folder / "s.xml"));
        return s;
    }

    // QMED interpolated between the (c-1)-th and c-th largest peaks with the
    // weight of the table.
    static float ExpectedPotQmed(std::vector<double> peaks, int c, double w)
    {
        std::sort(peaks.begin(), peaks.end(), std::greater<>());
        return static_cast<float>(w * static_cast<float>(peaks[static_cast<std::size_t>(c - 2)]) +
                                  (1.0 - w) * static_cast<float>(peaks[static_cast<std::size_t>(c - 1)]));
    }

    tarnel_test::TempFolder m_folder;
};

TEST_F(QMEDCalcSeriesTest, ShortRecordPrefersPot)
{
    CStation station;
    const SyntheticStation s = Load(station, 13, 13, 60);
    CQMEDCalc calc(&station, false, 2008);
    EXPECT_TRUE(calc.HasAMValues());
    EXPECT_TRUE(calc.IsPOTPeriodValid());
    EXPECT_TRUE(calc.PreferPOT());
    // 13 values 10..22: the median is the 7th, 16.
    EXPECT_FLOAT_EQ(calc.GetObservedQMED(0), 16.0f);
    // n = 13: c = 11, w = 0.18454 (issue's table).
    const float pot = ExpectedPotQmed(s.potPeaks, 11, 0.1845436);
    EXPECT_NEAR(calc.GetPOTQMED(), pot, 1e-3);

    EXPECT_TRUE(StationPrefersPOT(&station, 0));
    EXPECT_NEAR(GetStationQMED(&station, 1, 0, 0), pot, 1e-3);
    EXPECT_FLOAT_EQ(GetStationQMED(&station, 0, 0, 0), 16.0f);
}

TEST_F(QMEDCalcSeriesTest, LongerRecordUsesTheAnnualMaxima)
{
    CStation station;
    Load(station, 14, 14, 60);
    CQMEDCalc calc(&station, false, 2008);
    EXPECT_FALSE(calc.PreferPOT());  // 14 AM values
    EXPECT_TRUE(calc.IsPOTPeriodValid());
    EXPECT_FALSE(StationPrefersPOT(&station, 0));
    EXPECT_FLOAT_EQ(GetStationQMED(&station, 1, 0, 0), 16.5f);  // median of 10..23
}

TEST_F(QMEDCalcSeriesTest, PotRecordOutsideOneToTwentyYears)
{
    CStation station;
    Load(station, 10, 21, 100);
    CQMEDCalc calc(&station, false, 2008);
    EXPECT_FALSE(calc.IsPOTPeriodValid());
    EXPECT_FALSE(calc.PreferPOT());
    EXPECT_NEAR(calc.GetPOTQMED(), -9999.99f, 1e-3);

    // A new POT series has the period of record "now to now": one water
    // year without peaks. A station without data therefore prefers POT and
    // its POT estimate fails; without the POT switch its QMED is 0.
    CStation noData;
    SetStationDescriptors(noData, StationDescriptors{});
    CQMEDCalc empty(&noData, false, 2008);
    EXPECT_FALSE(empty.HasAMValues());
    EXPECT_TRUE(empty.IsPOTPeriodValid());
    EXPECT_NEAR(empty.GetPOTQMED(), -9999.99f, 1e-3);
    EXPECT_EQ(empty.GetObservedQMED(0), 0.0f);
    EXPECT_NEAR(GetStationQMED(&noData, 1, 0, 0), -9999.99f, 1e-3);
    EXPECT_EQ(GetStationQMED(&noData, 0, 0, 0), 0.0f);
}

TEST_F(QMEDCalcSeriesTest, TooFewPeaks)
{
    CStation station;
    Load(station, 10, 10, 8);  // n = 10 needs the 9th largest peak
    CQMEDCalc calc(&station, false, 2008);
    EXPECT_TRUE(calc.IsPOTPeriodValid());
    EXPECT_NEAR(calc.GetPOTQMED(), -9999.99f, 1e-3);
}

TEST_F(QMEDCalcSeriesTest, DeurbanisedEstimates)
{
    CStation station;
    Load(station, 13, 13, 60);
    StationDescriptors d;
    d.urbext2000 = 0.1;
    SetStationDescriptors(station, d);  // UAF 1.12023 under 2008
    CQMEDCalc calc(&station, false, 2008);
    EXPECT_NEAR(calc.GetDeurbanisedObservedQMED(), 16.0f / 1.12023f, 1e-4);
    EXPECT_NEAR(calc.GetDeurbanisedPOTQMED(), calc.GetPOTQMED() / 1.12023f, 1e-3);
}

TEST_F(QMEDCalcSeriesTest, ProjectPotDispersion)
{
    CStation station;
    const SyntheticStation s = Load(station, 13, 1, 6);
    CDocTarnelQOV document;
    CProjectDocumentScope project(&document);
    document.SetPotDispersion(2.0);
    // Dispersion 2, n = 1: c = 2, w = L(0.6) / (L(0.6) - L(1/3)).
    const double w = 0.405465 / (0.405465 + 0.693147);
    EXPECT_NEAR(CQMEDCalc(&station, false, 2008).GetPOTQMED(), ExpectedPotQmed(s.potPeaks, 2, w), 1e-3);
    document.SetPotDispersion(1.38);
    EXPECT_NEAR(CQMEDCalc(&station, false, 2008).GetPOTQMED(), ExpectedPotQmed(s.potPeaks, 2, 0.6021504), 1e-3);
}

TEST(QMEDCalcTest, LMedianFitMatchesTheStationQMED)
{
    // The sample station's 30 annual maxima: median 100.0045 (the middle pair
    // 98.676 and 101.333). An L-median fit of unstandardised flows has that
    // median.
    CStation station;
    ASSERT_EQ(station.LoadAmTextFile(TARNEL_SOURCE_DIR "/samples/station-99001/99001.AM"), 0);
    CDocTarnelQOV document;
    CProjectDocumentScope project(&document);
    EXPECT_NEAR(GetStationQMED(&station, 1, 0, 0), 100.0045f, 1e-3);
    const ParameterSet fit = station.GetAnnualMaxima()->FitDistributionScaled(
        kDistributionGL, kMethodLMED, 0, kFitNotStandardised, 1.0f, false);
    ASSERT_TRUE(fit.IsFitted());
    EXPECT_NEAR(GetQuantileForReturnPeriod(kDistributionGL, fit, 2.0), 100.0045, 1e-3);
}

}  // namespace
