// The pooling group's QMED, its donor-adjusted form through the calculator,
// and its urban adjustment factor.

#include "pooling/PoolingGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PoolingGroupTestSupport.h"
#include "pooling/DonorGroup.h"
#include "pooling/QMEDCalc.h"
#include "project/SyntheticDataset.h"
#include "project/TestFolders.h"

namespace
{

using pooling_test::AddAnnualMaxima;
using pooling_test::CatchmentValues;
using pooling_test::MakeStation;
using pooling_test::ProjectScope;

// Descriptor QMED of the default test catchment (AREA 100, SAAR 1000, FARL 1,
// BFIHOST19 0.5; SAAR9120 1000, FARL2015 1, BFIHOST19scaled 0.5), worked by
// hand in single precision from the published equations.
constexpr double kSiteCdsQmed2008 = 29.749733;
constexpr double kSiteCdsQmed2025 = 25.759048;

// A donor 10 km east of the site with annual maxima of median 30.
std::unique_ptr<CStation> MakeDonor(std::uint32_t number, std::uint32_t eastingOffset = 10000)
{
    CatchmentValues values;
    values.area = 50.0;
    values.saar = 900;
    values.saar9120 = 900;
    values.centroidEasting += eastingOffset;
    auto donor = MakeStation(number, values);
    AddAnnualMaxima(*donor, {20.0f, 30.0f, 40.0f});
    donor->SetDistance(eastingOffset / 1000.0);
    return donor;
}

TEST(PoolingGroupEstimatesTest, DonorQmedThroughTheCalculator)
{
    struct Case
    {
        int year;
        double cds;
        double fseNone;  // exp(sqrt(v))
        double fseOne;   // one donor at 10 km
    };
    for (const Case& c : {Case{2008, kSiteCdsQmed2008, 1.43134, 1.39315}, Case{2025, kSiteCdsQmed2025, 1.43064, 1.39856}})
    {
        ProjectScope project(c.year);
        auto site = MakeStation(1);
        auto donor = MakeDonor(2001);
        CQMEDCalc calc(site.get(), c.year);

        double fse = 0.0;
        bool sameLocation = false;
        CExtString message;
        EXPECT_NEAR(calc.CalcDonorQMED(CDonorStationList(), fse, sameLocation, message), c.cds, 1e-4);
        EXPECT_NEAR(fse, c.fseNone, 1e-5);

        CDonorStationList donors;
        donors.push_back(std::make_shared<CDonorStation>(donor.get(), false));
        const double qmed = calc.CalcDonorQMED(donors, fse, sameLocation, message);
        EXPECT_NEAR(fse, c.fseOne, 1e-5) << c.year;
        const double single = calc.CalcSingleDonorQMED(*donor);
        EXPECT_NEAR(qmed / single, 1.0, 1e-6) << c.year;
        // QMEDcds(site) (QMEDobs / QMEDcds(donor))^rho(10).
        const double rho = calc.GetDonorCorrelation(10.0);
        EXPECT_NEAR(qmed, c.cds * std::pow(30.0 / calc.GetCDsQMEDFor(donor.get()), rho), 1e-3);
        EXPECT_FALSE(sameLocation);
        EXPECT_TRUE(message.empty());
    }
}

TEST(PoolingGroupEstimatesTest, DonorsAtOneCentroid)
{
    ProjectScope project;
    auto site = MakeStation(1);
    auto first = MakeDonor(2001);
    auto second = MakeDonor(2002);
    auto third = MakeDonor(2003, 20000);
    CDonorStationList donors;
    for (CStation* station : {first.get(), second.get(), third.get()})
        donors.push_back(std::make_shared<CDonorStation>(station, false));

    CQMEDCalc calc(site.get(), 2008);
    EXPECT_DOUBLE_EQ(CQMEDCalc::GetCentroidDistance(*first, *third), 10000.0);
    double fse = 0.0;
    bool sameLocation = false;
    CExtString message;
    const double qmed = calc.CalcDonorQMED(donors, fse, sameLocation, message);
    EXPECT_TRUE(std::isfinite(qmed));
    EXPECT_GT(qmed, 0.0);
    EXPECT_TRUE(sameLocation);
    // The last pair met, rows outer and columns inner: (2002, 2001).
    EXPECT_EQ(message, "Station 2002 and Station 2001 are at the same location. Please consider whether it is "
                       "appropriate to use both stations within the donor adjustment method.");
}

TEST(PoolingGroupEstimatesTest, DonorQmedFailureIsASentinelWithAMessage)
{
    ProjectScope project;
    auto site = MakeStation(1);
    auto donor = MakeStation(2001);  // no annual maxima: no observed QMED
    donor->SetDistance(10.0);
    auto sameCentroid = MakeStation(2002);
    AddAnnualMaxima(*sameCentroid, {20.0f, 30.0f, 40.0f});
    sameCentroid->SetDistance(10.0);
    CDonorStationList donors;
    donors.push_back(std::make_shared<CDonorStation>(donor.get(), false));
    donors.push_back(std::make_shared<CDonorStation>(sameCentroid.get(), false));
    CQMEDCalc calc(site.get(), 2008);
    double fse = 0.0;
    bool sameLocation = false;
    CExtString message;
    EXPECT_EQ(calc.CalcDonorQMED(donors, fse, sameLocation, message), -9999.0);
    EXPECT_EQ(fse, -9999.0);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find("same location"), std::string::npos);
    // The two donors share a centroid, but without a result the flag is left
    // as it was.
    EXPECT_FALSE(sameLocation);
}

TEST(PoolingGroupEstimatesTest, DefaultQmedMethod)
{
    ProjectScope project;
    // Not gauged: donors (none chosen), so the descriptor estimate.
    {
        auto site = MakeStation(1);
        CPoolingGroup group;
        group.SetSubjectStation(site.get());
        group.SetUseAtSiteQMED(true);
        group.SetDefaultQMED();
        EXPECT_EQ(group.GetQMEDMethod(), 1);
        EXPECT_NEAR(group.GetQmed(), kSiteCdsQmed2008, 1e-4);
        EXPECT_EQ(group.IsQMEDCalculated(), 1);
    }
    // Annual maxima with the at-site option: their median (20 years, so POT
    // is not preferred). Without the option: donors.
    for (const bool atSite : {true, false})
    {
        auto site = MakeStation(1);
        std::vector<float> flows;
        for (int i = 1; i <= 20; ++i)
            flows.push_back(static_cast<float>(i));
        AddAnnualMaxima(*site, flows);
        CPoolingGroup group;
        group.SetSubjectStation(site.get());
        group.SetUseAtSiteQMED(atSite);
        group.SetDefaultQMED();
        EXPECT_EQ(group.GetQMEDMethod(), atSite ? 2 : 1);
        EXPECT_NEAR(group.GetQmed(), atSite ? 10.5 : kSiteCdsQmed2008, 1e-4);
    }
}

TEST(PoolingGroupEstimatesTest, DefaultQmedPrefersPotForAShortRecord)
{
    tarnel_test::TempFolder folder;
    ProjectScope project;
    project.document.SetUsePotQmed(1);
    // Ten water years of annual maxima with POT peaks over the same years:
    // N = 10 <= 13 and P = 10 >= N.
    SyntheticStation station;
    station.number = 3001;
    station.name = "Short Brook";
    station.location = "Gauge";
    station.area = 100.0;
    station.saar = 1000;
    station.saar9120 = 1000;
    station.centroidEasting = 400000;
    station.centroidNorthing = 400000;
    station.firstWaterYear = 1970;
    for (int i = 0; i < 10; ++i)
        station.annualMaxima.push_back(50.0 + i);
    station.potThreshold = 10.0;
    for (int i = 0; i < 20; ++i)
    {
        station.potDayOffsets.push_back(20 + 180 * i);
        station.potPeaks.push_back(100.0 - i);  // the k-th largest peak is 101 - k
    }
    std::string error;
    ASSERT_TRUE(WriteSyntheticStation(folder.Path().string(), station, true, true, std::string(), &error)) << error;
    CStation site;
    ASSERT_TRUE(site.LoadFile(folder / "3001.xml"));

    CPoolingGroup group;
    group.SetSubjectStation(&site);
    group.SetUseAtSiteQMED(true);
    group.SetDefaultQMED();
    EXPECT_EQ(group.GetQMEDMethod(), 3);
    // n = 10 years: between the 8th (93) and 9th (92) largest peaks with
    // weight about 0.557 on the 8th.
    EXPECT_NEAR(group.GetQmed(), 0.557 * 93.0 + 0.443 * 92.0, 0.01);
}

TEST(PoolingGroupEstimatesTest, RecalculateByMethod)
{
    ProjectScope project;
    auto site = MakeStation(1);
    AddAnnualMaxima(*site, {10.0f, 20.0f, 30.0f});
    constexpr double kUaf = 2.0;
    // The urban adjustment of QMED: an observed QMED (AM, POT) is divided
    // by the UAF once; a rural estimate (donors, descriptors) or a user
    // value never, and choosing one switches the at-site option off; the
    // channel-width and flow-variability estimates (and an unknown method's
    // kept value) are divided when the at-site option is on.
    enum Division
    {
        kNever,
        kAlways,
        kWithOption
    };
    struct Case
    {
        int method;
        double qmed;  // the estimate
        Division division;
    };
    // Hand calculations from the published equations, single precision:
    // channel width 10 m: 2.527 W^0.661 0.06^(0.5^2) AREA^0.6028 FARL^2.181
    // 0.266^(1000/SAAR); Q5 = Q10 = 10, BFI 0.5, DPSBAR 50:
    // 1.762 Q5^0.866 DPSBAR^0.265 0.2388^(0.5^2).
    const Case cases[] = {
        {0, -1.0, kNever},
        {1, kSiteCdsQmed2008, kNever},
        {2, 20.0, kAlways},
        {4, kSiteCdsQmed2008, kNever},
        {5, 77.0, kNever},
        {6, 24.469477, kWithOption},
        {7, 25.511826, kWithOption},
        {8, 123.0, kWithOption},  // unknown method: the estimate is kept, then adjusted
    };
    for (const bool atSite : {false, true})
    {
        for (const Case& c : cases)
        {
            CPoolingGroup group;
            group.SetSubjectStation(site.get());
            group.SetUseAtSiteQMED(atSite);
            group.SetUrbanAdjustmentFactor(kUaf);
            group.SetUserDefinedValue(77.0);
            group.SetChannelWidth(10.0);
            group.SetQ5(10.0);
            group.SetQ10(10.0);
            group.SetBFI(0.5);
            group.SetQmed(123.0);
            group.SetQMEDMethod(c.method);
            const bool optionAfter = c.method == 2 ? true : (c.method == 1 || c.method == 4 || c.method == 5) ? false : atSite;
            EXPECT_EQ(group.GetUseAtSiteQMED(), optionAfter) << "method " << c.method << " at-site " << atSite;
            group.RecalculateQMED();
            const bool divided = c.division == kAlways || (c.division == kWithOption && atSite);
            const double expected = divided ? c.qmed / kUaf : c.qmed;
            EXPECT_NEAR(group.GetQmed(), expected, 1e-4) << "method " << c.method << " at-site " << atSite;
        }
    }
}

TEST(PoolingGroupEstimatesTest, AdjustmentNeedsAPositiveUaf)
{
    CPoolingGroup group;
    group.SetUseAtSiteQMED(true);
    group.SetQMEDMethod(2);
    for (const double uaf : {0.0, -1.0})
    {
        group.SetQmed(40.0);
        group.SetUrbanAdjustmentFactor(uaf);
        group.AdjustQMEDForUAF();
        EXPECT_EQ(group.GetQmed(), 40.0) << uaf;
    }
    // A failed estimate stays recognisable.
    group.SetUrbanAdjustmentFactor(2.0);
    group.SetQmed(-9999.0);
    group.AdjustQMEDForUAF();
    EXPECT_EQ(group.GetQmed(), -9999.0);
}

TEST(PoolingGroupEstimatesTest, DescriptorUaf)
{
    struct Case
    {
        int methodYear;
        int urbextYear;
        double uaf;  // hand calculation
        bool capped;
    };
    // 2008: URBAN = 1.567 x 0.1, (1 + 0.3 U)^1.25 (1 + 0.3 U (70 / (69.366 -
    // 65.686 x 0.5) - 1))^1.33. 2025: a = 0.3 x 0.1, (1 + a)^1.8838 (1 + a
    // (70 / (67.0674 - 63.82 x 0.5) - 1))^3.52.
    const Case cases[] = {
        {2008, 2000, 1.120227, false},
        {2025, 2015, 1.172117, false},
    };
    for (const Case& c : cases)
    {
        ProjectScope project(c.methodYear);
        CatchmentValues values;
        values.urbext2000 = 0.1;
        values.urbext2015 = 0.1;
        auto site = MakeStation(1, values);
        CPoolingGroup group;
        group.SetSubjectStation(site.get());
        group.SetURBEXTYear(c.urbextYear);
        group.SetUrbanUserDefined(1);
        group.SetDefaultUAF();
        EXPECT_EQ(group.IsUrbanUserDefined(), 0);
        EXPECT_NEAR(group.GetUrbanAdjustmentFactor(), c.uaf, 1e-5);
        group.SetUrbanAdjustmentFactor(0.0);
        group.CalcUAF();
        EXPECT_NEAR(group.GetUrbanAdjustmentFactor(), c.uaf, 1e-5);
        EXPECT_EQ(group.GetDashboardFlag(), c.capped);
        EXPECT_NEAR(group.GetSiteURBEXT(), 0.1, 1e-12);
    }
}

TEST(PoolingGroupEstimatesTest, CappedUafIsFlagged)
{
    ProjectScope project(2025);
    CatchmentValues values;
    values.urbext2015 = 1.0;
    values.bfihost19Scaled = 0.99;
    auto site = MakeStation(1, values);
    CPoolingGroup group;
    group.SetSubjectStation(site.get());
    group.CalcUAF();
    EXPECT_EQ(group.GetUrbanAdjustmentFactor(), 10.0);
    EXPECT_TRUE(group.GetDashboardFlag());
}

TEST(PoolingGroupEstimatesTest, UserUaf2008)
{
    ProjectScope project(2008);
    auto site = MakeStation(1);  // AREA 100, BFIHOST19 0.5
    struct Case
    {
        const char* what;
        double urbanArea, primp, factor;
        double uaf;
    };
    // Valid: URBAN = 10 / 100; (1 + 0.5 u)^1.25 (1 + 0.5 u (50 / (69.366 -
    // 65.686 x 0.5) - 1))^1.33 = 1.089047 (hand calculation).
    const Case cases[] = {
        {"valid", 10.0, 50.0, 0.5, 1.089047},
        {"urban area above AREA", 100.5, 50.0, 0.5, -1.0},
        {"negative urban area", -1.0, 50.0, 0.5, -1.0},
        {"PRimp above 100", 10.0, 100.5, 0.5, -1.0},
        {"negative PRimp", 10.0, -0.5, 0.5, -1.0},
        {"factor above 1", 10.0, 50.0, 1.5, -1.0},
        {"negative factor", 10.0, 50.0, -0.1, -1.0},
    };
    for (const Case& c : cases)
    {
        CPoolingGroup group;
        group.SetSubjectStation(site.get());
        group.SetUrbanUserDefined(1);
        group.SetUserUrbanArea(c.urbanArea);
        group.SetUserPrimp(c.primp);
        group.SetUserImperviousFactor(c.factor);
        group.CalcUAF();
        EXPECT_NEAR(group.GetUrbanAdjustmentFactor(), c.uaf, 1e-5) << c.what;
    }

    CPoolingGroup group;
    group.SetSubjectStation(site.get());
    group.SetUserUrbanArea(10.0);
    EXPECT_EQ(group.GetUserURBEXT2008(), 0.0);  // not user defined
    group.SetUrbanUserDefined(1);
    EXPECT_NEAR(group.GetUserURBEXT2008(), 10.0 / (100.0 * 1.567), 1e-12);
    EXPECT_NEAR(group.GetUserURBEXT(), 10.0 / (100.0 * 1.567), 1e-12);
    EXPECT_NEAR(group.GetSiteURBEXT(), 10.0 / (100.0 * 1.567), 1e-12);

    // Without a catchment area there is no proportion and no UAF.
    CatchmentValues noArea;
    noArea.area = 0.0;
    auto ungaugedArea = MakeStation(2, noArea);
    CPoolingGroup zero;
    zero.SetSubjectStation(ungaugedArea.get());
    zero.SetUrbanUserDefined(1);
    zero.SetUserPrimp(50.0);
    zero.SetUserImperviousFactor(0.5);
    zero.CalcUAF();
    EXPECT_EQ(zero.GetUrbanAdjustmentFactor(), -1.0);
    EXPECT_EQ(zero.GetUserURBEXT2008(), -1.0);
}

TEST(PoolingGroupEstimatesTest, UserUrbext2025)
{
    ProjectScope project(2025);
    auto site = MakeStation(1);  // BFIHOST19scaled 0.5
    struct Case
    {
        int type;
        double value;
        double urbext;
        double uaf;
    };
    // URBEXT 0.5 x 0.7806 = 0.3903 gives (1 + a)^1.8838 (1 + a (70 / (67.0674 -
    // 63.82 x 0.5) - 1))^3.52 = 1.813107 with a = 0.3 URBEXT (hand calculation).
    const Case cases[] = {
        {0, 0.3903, 0.3903, 1.813107},
        {1, 0.5, 0.3903, 1.813107},
        {2, 0.5, 0.32345, -2.0},  // UAF not checked
        {7, 0.5, -1.0, -1.0},     // unknown type: no URBEXT, no UAF
        {0, 1.5, 1.5, -1.0},      // outside 0..1
        {0, -0.1, -0.1, -1.0},
    };
    for (const Case& c : cases)
    {
        CPoolingGroup group;
        group.SetSubjectStation(site.get());
        EXPECT_EQ(group.GetUserURBEXT2025(), -1.0);  // not user defined
        group.SetUrbanUserDefined(1);
        group.SetUrbanValueKind(c.type);
        group.SetUrbanUserValue(c.value);
        EXPECT_NEAR(group.GetUserURBEXT2025(), c.urbext, 1e-12) << c.type << " " << c.value;
        EXPECT_NEAR(group.GetUserURBEXT(), c.urbext, 1e-12);
        group.CalcUAF();
        if (c.uaf != -2.0)
        {
            EXPECT_NEAR(group.GetUrbanAdjustmentFactor(), c.uaf, 1e-5) << c.type << " " << c.value;
        }
    }
}

}  // namespace
