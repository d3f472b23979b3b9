#include "project/SyntheticDataset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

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
// the draws reach the growth curve's lower tail (below 0 there).
TEST(SyntheticDatasetTest, NoNegativeFlowAndNoPeakAboveItsYearsMaximum)
{
    using namespace std::chrono;
    struct Case
    {
        std::uint64_t seed;
        int stations;
        int years;
        int peaks;
    };
    const Case cases[] = {{2026, 40, 40, 80}, {1, 60, 40, 200}, {7, 60, 25, 400}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seed);
        SyntheticDatasetOptions options;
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

}  // namespace
