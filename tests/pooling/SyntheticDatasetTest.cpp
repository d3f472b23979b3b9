#include "project/SyntheticDataset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "project/GreatBritainOutline.h"
#include "project/PeakFlowsDataset.h"
#include "project/TestFolders.h"
#include "stations/CatchmentDescriptors.h"

namespace
{

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SyntheticDatasetTest, WritesAVerifiableDataset)
{
    tarnel_test::TempFolder folder;
    SyntheticDatasetOptions options;
    options.stationCount = 4;
    options.firstNumber = 2001;
    options.annualMaximumYears = 12;
    options.potPeakCount = 30;

    CPeakFlowsDataset dataset;
    std::string error;
    ASSERT_TRUE(WriteSyntheticDataset(folder.Path().string(), options, &dataset, &error)) << error;
    EXPECT_EQ(dataset.GetFolder(), folder.Path().string());
    EXPECT_FALSE(dataset.IsVersionMismatch());  // 13.0.4.0: the 2008 method
    const CPeakFlowsManifest::Entries entries = dataset.GetManifest().GetEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.begin()->first, 2001u);
    EXPECT_EQ(entries.rbegin()->first, 2004u);
    for (const auto& [number, entry] : entries)
    {
        EXPECT_TRUE(entry.HasFile(kPeakFlowsFileXml)) << number;
        EXPECT_TRUE(entry.HasFile(kPeakFlowsFileAm)) << number;
        EXPECT_TRUE(entry.HasFile(kPeakFlowsFilePt)) << number;
    }
    EXPECT_TRUE(dataset.Verify());

    // The AM file: the number section, the details and one line per year.
    const std::string am = ReadAll(folder / "2003.AM");
    EXPECT_EQ(am.rfind("[STATION NUMBER]\n2003\n[END]\n[AM DETAILS]\nYEAR TYPE,Water year,October\n[END]\n", 0), 0u);
    EXPECT_NE(am.find("\n1971-01-15 09:00:00Z, "), std::string::npos);
    EXPECT_NE(am.find("\n1982-01-15 09:00:00Z, "), std::string::npos);  // the 12th water year, 1981
    EXPECT_EQ(am.find("\n1983-01-15"), std::string::npos);
    const std::string pt = ReadAll(folder / "2003.PT");
    EXPECT_NE(pt.find("[POT DETAILS]\nRECORD PERIOD,01 Oct 1970,30 Sep 1982\nTHRESHOLD, "), std::string::npos);
    EXPECT_NE(pt.find("[POT VALUES]\n01 Oct 1970, "), std::string::npos);

    // The station file holds the descriptors the stations were made with.
    const std::vector<SyntheticStation> stations = MakeSyntheticStations(options);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((folder / "2003.xml").c_str()));
    const pugi::xml_node root = document.child("QOVDescriptors");
    ASSERT_TRUE(root);
    EXPECT_EQ(std::string(root.child("GaugingStation").attribute("number").value()), "2003");
    CCatchmentDescriptors descriptors;
    ASSERT_TRUE(descriptors.ReadXml(root.child("CatchmentDescriptors")));
    EXPECT_NEAR(descriptors.GetArea(), stations[2].area, 1e-9);
    EXPECT_EQ(descriptors.GetSAAR(), stations[2].saar);
    EXPECT_EQ(descriptors.GetSAAR9120(), stations[2].saar9120);
    EXPECT_NEAR(descriptors.GetBFIHOST19Scaled(), stations[2].bfihost19Scaled, 1e-9);
    EXPECT_TRUE(descriptors.HasURBEXT(2015));
    EXPECT_EQ(descriptors.GetCentroidGridRef().GetEasting(), stations[2].centroidEasting);
}

TEST(SyntheticDatasetTest, SameOptionsSameStations)
{
    SyntheticDatasetOptions options;
    options.stationCount = 3;
    const std::vector<SyntheticStation> a = MakeSyntheticStations(options);
    const std::vector<SyntheticStation> b = MakeSyntheticStations(options);
    ASSERT_EQ(a.size(), 3u);
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ(a[i].number, b[i].number);
        EXPECT_EQ(a[i].area, b[i].area);
        EXPECT_EQ(a[i].annualMaxima, b[i].annualMaxima);
        EXPECT_EQ(a[i].potPeaks, b[i].potPeaks);
        EXPECT_GT(a[i].area, 0.0);
        EXPECT_EQ(a[i].annualMaxima.size(), 40u);
        // A year whose maximum is not above the threshold has no peak.
        EXPECT_LE(a[i].potPeaks.size(), 200u);
        EXPECT_GE(a[i].potPeaks.size(), 150u);
        EXPECT_EQ(a[i].potDayOffsets.size(), a[i].potPeaks.size());
        for (double peak : a[i].potPeaks)
            EXPECT_GT(peak, a[i].potThreshold);
    }
    options.seed = 2;
    EXPECT_NE(MakeSyntheticStations(options)[0].area, a[0].area);
}

// Every flow is positive and no peak exceeds the annual maximum of its water
// year (1 October to 30 September), over many seeds and stations, so that
// the draws reach the growth curve's lower tail (below 0 there), with the
// peaks evenly spread and with seasonal floods.
TEST(SyntheticDatasetTest, NoNegativeFlowAndNoPeakAboveItsYearsMaximum)
{
    using namespace std::chrono;
    struct Case
    {
        std::uint64_t seed;
        int stations;
        int years;
        int peaks;
        bool seasonal;
    };
    const Case cases[] = {{2026, 40, 40, 80, false}, {1, 60, 40, 200, false}, {7, 60, 25, 400, false},
                          {2026, 40, 40, 80, true},  {1, 60, 40, 200, true},  {7, 60, 25, 400, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.seed << (c.seasonal ? " seasonal" : ""));
        SyntheticDatasetOptions options;
        options.seasonalFloods = c.seasonal;
        options.seed = c.seed;
        options.stationCount = c.stations;
        options.annualMaximumYears = c.years;
        options.potPeakCount = c.peaks;
        options.firstWaterYear = 1975;
        int peaksSeen = 0;
        for (const SyntheticStation& s : MakeSyntheticStations(options))
        {
            ASSERT_EQ(s.annualMaxima.size(), static_cast<std::size_t>(c.years));
            for (const double flow : s.annualMaxima)
                EXPECT_GT(flow, 0.0) << s.number;
            const sys_days first = sys_days(year(s.firstWaterYear) / October / 1);
            for (std::size_t i = 0; i < s.potPeaks.size(); ++i)
            {
                const year_month_day day(first + days(s.potDayOffsets[i]));
                // The water year starts in October.
                const int waterYear = static_cast<int>(day.year()) - (day.month() < October ? 1 : 0);
                const int index = waterYear - s.firstWaterYear;
                ASSERT_GE(index, 0);
                ASSERT_LT(index, c.years);
                EXPECT_LE(s.potPeaks[i], s.annualMaxima[static_cast<std::size_t>(index)])
                    << s.number << " peak " << i;
                EXPECT_GT(s.potPeaks[i], s.potThreshold) << s.number;
                ++peaksSeen;
            }
        }
        EXPECT_GT(peaksSeen, c.stations * c.peaks / 2);
    }
}

// The places and the flood days are drawn apart from the rest: with either
// option the descriptors and the annual maxima are those of the plain
// stations, so that a dataset made anew keeps its pooling groups' numbers.
TEST(SyntheticDatasetTest, PlacesAndSeasonsLeaveDescriptorsAndMaximaAsTheyWere)
{
    SyntheticDatasetOptions plain;
    plain.stationCount = 12;
    plain.seed = 2026;
    SyntheticDatasetOptions lifelike = plain;
    lifelike.centroidsInGreatBritain = true;
    lifelike.seasonalFloods = true;
    const std::vector<SyntheticStation> a = MakeSyntheticStations(plain);
    const std::vector<SyntheticStation> b = MakeSyntheticStations(lifelike);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ(a[i].area, b[i].area);
        EXPECT_EQ(a[i].saar, b[i].saar);
        EXPECT_EQ(a[i].bfihost19, b[i].bfihost19);
        EXPECT_EQ(a[i].urbext2000, b[i].urbext2000);
        EXPECT_EQ(a[i].suitableForPooling, b[i].suitableForPooling);
        EXPECT_EQ(a[i].annualMaxima, b[i].annualMaxima);
        EXPECT_EQ(a[i].potThreshold, b[i].potThreshold);
        // The plain stations date no maximum (15 January is written).
        EXPECT_TRUE(a[i].annualMaximumDayOffsets.empty());
        EXPECT_EQ(b[i].annualMaximumDayOffsets.size(), b[i].annualMaxima.size());
    }
}

// Land centroids: every one of many stations lies inside the outline of
// Great Britain, and together they reach from the south coast to the north of
// Scotland and from Wales to East Anglia.
TEST(SyntheticDatasetTest, LandCentroidsLieInGreatBritain)
{
    const std::vector<CCoastlinePoint> britain = tarnel_test::ReadGreatBritainOutline();
    ASSERT_FALSE(britain.empty());
    SyntheticDatasetOptions options;
    options.stationCount = 2000;
    options.annualMaximumYears = 1;
    options.potPeakCount = 0;
    options.centroidsInGreatBritain = true;
    std::uint32_t west = 700000, east = 0, south = 1300000, north = 0;
    for (const SyntheticStation& s : MakeSyntheticStations(options))
    {
        EXPECT_TRUE(tarnel_test::IsInsideOutline(britain, s.centroidEasting, s.centroidNorthing))
            << s.number << ": " << s.centroidEasting << ", " << s.centroidNorthing;
        // The outlet, written 1.5 km east and 2.5 km north of the centroid.
        EXPECT_TRUE(tarnel_test::IsInsideOutline(britain, s.centroidEasting + 1500, s.centroidNorthing + 2500))
            << s.number;
        west = std::min(west, s.centroidEasting);
        east = std::max(east, s.centroidEasting);
        south = std::min(south, s.centroidNorthing);
        north = std::max(north, s.centroidNorthing);
    }
    EXPECT_LT(west, 250000u);
    EXPECT_GT(east, 580000u);
    EXPECT_LT(south, 100000u);
    EXPECT_GT(north, 900000u);
}

// Seasonal floods: each year's maximum lies in its water year and is its
// largest peak on the same day when above the threshold; the peaks of a year
// are at least a week apart; the record holds about the asked number of
// peaks; and most floods come in winter (December to February: about a
// quarter of the year, well over a third of the floods).
TEST(SyntheticDatasetTest, SeasonalFloodsKeepTheirDayAndComeMostlyInWinter)
{
    using namespace std::chrono;
    SyntheticDatasetOptions options;
    options.stationCount = 50;
    options.annualMaximumYears = 30;
    options.potPeakCount = 120;
    options.firstWaterYear = 1980;
    options.seasonalFloods = true;
    int peaks = 0;
    int winter = 0;
    for (const SyntheticStation& s : MakeSyntheticStations(options))
    {
        SCOPED_TRACE(s.number);
        const sys_days first = sys_days(year(s.firstWaterYear) / October / 1);
        ASSERT_EQ(s.annualMaximumDayOffsets.size(), s.annualMaxima.size());
        for (std::size_t y = 0; y < s.annualMaxima.size(); ++y)
        {
            const year_month_day day(first + days(s.annualMaximumDayOffsets[y]));
            const int waterYear = static_cast<int>(day.year()) - (day.month() < October ? 1 : 0);
            EXPECT_EQ(waterYear, s.firstWaterYear + static_cast<int>(y));
            std::vector<std::size_t> ofYear;
            for (std::size_t p = 0; p < s.potPeaks.size(); ++p)
            {
                const year_month_day peakDay(first + days(s.potDayOffsets[p]));
                if (static_cast<int>(peakDay.year()) - (peakDay.month() < October ? 1 : 0) == waterYear)
                    ofYear.push_back(p);
            }
            if (!(s.annualMaxima[y] > s.potThreshold))
            {
                EXPECT_TRUE(ofYear.empty()) << y;
                continue;
            }
            int onTheDay = 0;
            for (std::size_t k = 0; k < ofYear.size(); ++k)
            {
                const std::size_t p = ofYear[k];
                if (s.potDayOffsets[p] == s.annualMaximumDayOffsets[y])
                {
                    EXPECT_EQ(s.potPeaks[p], s.annualMaxima[y]);
                    ++onTheDay;
                }
                else
                    EXPECT_LT(s.potPeaks[p], s.annualMaxima[y]);
                if (k > 0)
                    EXPECT_GE(s.potDayOffsets[p] - s.potDayOffsets[ofYear[k - 1]], 7) << y;
            }
            EXPECT_EQ(onTheDay, 1) << y;
        }
        for (const int offset : s.potDayOffsets)
        {
            const month m = year_month_day(first + days(offset)).month();
            winter += (m == December || m == January || m == February) ? 1 : 0;
            ++peaks;
        }
    }
    const int asked = options.stationCount * options.potPeakCount;
    EXPECT_GT(peaks, asked * 8 / 10);
    EXPECT_LT(peaks, asked * 11 / 10);
    EXPECT_GT(winter, peaks * 4 / 10);
}

}  // namespace
