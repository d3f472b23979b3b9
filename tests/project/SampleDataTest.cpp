// The bundled sample data in samples/: a synthetic peak-flow dataset, a
// project on it with one pooling group, and a station file for the new-project
// form of the automation mode. The test checks them; with
// TARNEL_WRITE_SAMPLES set to a folder, the first test writes them anew
// there instead (see samples/README.md).

#include "pooling/PoolingGroup.h"
#include "pooling/PoolingGroupBuilder.h"
#include "pooling/StationPool.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/MD5.h"
#include "project/PeakFlowsDataset.h"
#include "project/PooledFittingsTable.h"
#include "project/ProjectDocumentScope.h"
#include "project/SiteFittingsTable.h"
#include "GreatBritainOutline.h"
#include "ScriptedShell.h"
#include "stations/Station.h"
#include "filekinds/FileKinds.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const fs::path kSamples = fs::path(TARNEL_SOURCE_DIR) / "samples";

// The sample dataset: 40 stations of 40 water years, enough for the default
// target of 800 station-years with the stations the filters leave out.
SyntheticDatasetOptions SampleDatasetOptions()
{
    SyntheticDatasetOptions options;
    options.stationCount = 40;
    options.firstNumber = 90001;
    options.annualMaximumYears = 40;
    options.potPeakCount = 80;
    options.firstWaterYear = 1975;
    options.seed = 2026;
    options.centroidsInGreatBritain = true;
    options.seasonalFloods = true;
    return options;
}

constexpr std::uint32_t kSampleSite = 90001;

// A positive number as the fittings tables write it ("12.345").
bool IsSampleNumber(const std::string& text)
{
    double value = 0.0;
    const std::string trimmed = text.substr(text.find_first_not_of(' ') == std::string::npos
                                                ? text.size()
                                                : text.find_first_not_of(' '));
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    return error == std::errc() && end == trimmed.data() + trimmed.size() && value > 0.0;
}
constexpr std::uint32_t kDescriptorSite = 90040;

// Writes the three samples into root; false with a reason on failure.
testing::AssertionResult WriteSamples(const fs::path& root)
{
    CFrameState frame;
    CFrameState* previousFrame = SetFrameState(&frame);
    tarnel_test::CScriptedShell shell;
    frame.SetHost(&shell);
    frame.SetMessageService(&shell);
    const auto restore = [previousFrame](testing::AssertionResult result) {
        SetFrameState(previousFrame);
        return result;
    };

    CPeakFlowsDataset dataset;
    std::string error;
    if (!WriteSyntheticDataset((root / "dataset").string(), SampleDatasetOptions(), &dataset, &error))
        return restore(testing::AssertionFailure() << error);
    dataset.SetDefault(true);
    frame.GetPeakFlowsRegistry().AddDataset(dataset);

    // The station file of the automation sample: the last dataset station,
    // written again under another name with its series files.
    fs::create_directories(root / "site");
    for (const SyntheticStation& station : MakeSyntheticStations(SampleDatasetOptions()))
    {
        if (station.number == kDescriptorSite &&
            !WriteSyntheticStation((root / "site").string(), station, true, true, "site", &error))
            return restore(testing::AssertionFailure() << error);
    }

    auto document = std::make_unique<CDocTarnelQOV>();
    CProjectDocumentScope scope(document.get());
    document->SetPeakFlowsDataset(dataset);
    document->SetMethodYear(CDocTarnelQOV::kMethodYear2008);
    CStation* site =
        document->SetSiteOfInterest((root / "dataset" / (std::to_string(kSampleSite) + ".xml")).string());
    if (site == nullptr)
        return restore(testing::AssertionFailure() << "the site of interest was not loaded");

    // A new project's distributions, so that every fittings window shows
    // numbers from the start.
    document->SetDefaultFittings();

    auto group = std::make_unique<CPoolingGroup>();
    group->SetSubjectStation(site);
    group->SetName("Sample group");
    // As the group dialog does for a 2008 project: its URBEXT limit for the
    // pool and the donors and the URBEXT year.
    group->SetURBEXTYear(2000);
    group->SetUrbextLimit(CPoolingGroup::kDefaultURBEXTLimit);
    group->SetDonorURBEXTMax(CPoolingGroup::kDefaultURBEXTLimit);
    std::vector<std::unique_ptr<CStation>> loaded;
    CStationPool pool;
    pool.SetContext(document.get());
    CPoolingGroupBuilder builder(*group, loaded, document->GetStationList());
    builder.SetStationPool(&pool);
    builder.BuildEx(true, false, CPoolingGroup::kDefaultURBEXTLimit);
    document->AdoptGroupStations(*group, loaded);
    document->AppendPoolingGroup(group);

    fs::create_directories(root / "project");
    if (!document->WriteProjectXml((root / "project" / "sample.txml").string()))
        return restore(testing::AssertionFailure() << "the project was not written");
    return restore(testing::AssertionSuccess());
}

TEST(SampleData, ManifestChecksumsMatchAndTheDatasetVerifies)
{
    if (const char* folder = std::getenv("TARNEL_WRITE_SAMPLES"))
    {
        ASSERT_TRUE(WriteSamples(folder));
    }

    CPeakFlowsDataset dataset;
    dataset.SetFolder((kSamples / "dataset").string());
    ASSERT_TRUE(dataset.ReadManifest());
    EXPECT_NE(dataset.GetName().find("Synthetic"), std::string::npos) << dataset.GetName();
    int files = 0;
    for (const auto& [number, entry] : dataset.GetManifest().GetEntries())
    {
        for (const auto& [kind, file] : entry.GetFiles())
        {
            const fs::path path = kSamples / "dataset" / std::string(file.GetFileName());
            EXPECT_EQ(ComputeFileMd5(path.string(), FileSizeLimits::kDatasetFile), std::string(file.GetChecksum()))
                << path;
            ++files;
        }
    }
    EXPECT_EQ(files, 3 * SampleDatasetOptions().stationCount);
    EXPECT_TRUE(dataset.Verify()) << dataset.FormatLoadErrors();

    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSamples / "dataset"))
        bytes += entry.file_size();
    EXPECT_LT(bytes, 5u * 1024 * 1024);
}

// One flood of a sample series: its day, its flow and its water year
// (1 October to 30 September, named by the year it starts in).
struct SampleFlood
{
    std::string date;  // as written
    std::chrono::year_month_day day;
    double flow = 0.0;
    int waterYear = 0;
};

int ParseSampleNumber(std::string_view text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The value lines of a series section ("[AM VALUES]", dated
// "1976-01-15 09:00:00Z", or "[POT VALUES]", dated "01 Oct 1975").
std::vector<SampleFlood> ReadSampleFloods(const fs::path& path, const std::string& section)
{
    using namespace std::chrono;
    constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::ifstream in(path);
    std::vector<SampleFlood> floods;
    std::string line;
    bool inside = false;
    while (std::getline(in, line))
    {
        if (line == section)
            inside = true;
        else if (line == "[END]")
            inside = false;
        else if (inside)
        {
            const std::string_view text(line);
            const std::size_t comma = text.find(',');
            SampleFlood flood;
            flood.date = line.substr(0, comma);
            if (text.size() > 4 && text[4] == '-')
                flood.day = year(ParseSampleNumber(text.substr(0, 4))) /
                            month(static_cast<unsigned>(ParseSampleNumber(text.substr(5, 2)))) /
                            day(static_cast<unsigned>(ParseSampleNumber(text.substr(8, 2))));
            else
            {
                const auto named = std::find(std::begin(kMonths), std::end(kMonths), text.substr(3, 3));
                flood.day = year(ParseSampleNumber(text.substr(7, 4))) /
                            month(static_cast<unsigned>(named - std::begin(kMonths) + 1)) /
                            day(static_cast<unsigned>(ParseSampleNumber(text.substr(0, 2))));
            }
            const std::string_view flow = text.substr(comma + 2);
            std::from_chars(flow.data(), flow.data() + flow.size(), flood.flow);
            flood.waterYear = static_cast<int>(flood.day.year()) - (flood.day.month() < October ? 1 : 0);
            floods.push_back(flood);
        }
    }
    return floods;
}

double SampleThreshold(const fs::path& path)
{
    std::ifstream in(path);
    std::string line;
    double threshold = -1.0;
    while (std::getline(in, line))
        if (line.rfind("THRESHOLD, ", 0) == 0)
            std::from_chars(line.data() + 11, line.data() + line.size(), threshold);
    return threshold;
}

std::string SampleStem(int index)
{
    return std::to_string(SampleDatasetOptions().firstNumber + static_cast<std::uint32_t>(index));
}

// No flow of the sample dataset is negative, every water year has one
// annual maximum, and no peak over threshold exceeds the annual maximum of
// its water year.
TEST(SampleData, FlowsArePositiveAndNoPeakExceedsItsYearsMaximum)
{
    for (int index = 0; index < SampleDatasetOptions().stationCount; ++index)
    {
        const std::string stem = SampleStem(index);
        SCOPED_TRACE(stem);
        std::map<int, double> maxima;
        for (const SampleFlood& flood : ReadSampleFloods(kSamples / "dataset" / (stem + ".AM"), "[AM VALUES]"))
        {
            EXPECT_GT(flood.flow, 0.0) << flood.date;
            EXPECT_TRUE(maxima.emplace(flood.waterYear, flood.flow).second) << flood.date;
        }
        ASSERT_EQ(maxima.size(), static_cast<std::size_t>(SampleDatasetOptions().annualMaximumYears));
        EXPECT_EQ(maxima.begin()->first, SampleDatasetOptions().firstWaterYear);
        const auto peaks = ReadSampleFloods(kSamples / "dataset" / (stem + ".PT"), "[POT VALUES]");
        EXPECT_FALSE(peaks.empty());
        for (const SampleFlood& peak : peaks)
        {
            ASSERT_TRUE(maxima.count(peak.waterYear)) << peak.date;
            EXPECT_GT(peak.flow, 0.0) << peak.date;
            EXPECT_LE(peak.flow, maxima[peak.waterYear]) << peak.date;
        }
    }
}

// A flood keeps its day in both series: in a year whose annual maximum is
// above the threshold the largest peak is that flood, on the same day, and
// no other peak reaches it; a year whose maximum is not above the threshold
// has no peak. The peaks are in date order, each on its own day.
TEST(SampleData, TheAnnualMaximumIsTheLargestPeakOfItsYearOnTheSameDay)
{
    using std::chrono::sys_days;
    for (int index = 0; index < SampleDatasetOptions().stationCount; ++index)
    {
        const std::string stem = SampleStem(index);
        SCOPED_TRACE(stem);
        const double threshold = SampleThreshold(kSamples / "dataset" / (stem + ".PT"));
        ASSERT_GT(threshold, 0.0);
        std::map<int, std::vector<SampleFlood>> peaksByYear;
        const auto peaks = ReadSampleFloods(kSamples / "dataset" / (stem + ".PT"), "[POT VALUES]");
        for (std::size_t i = 0; i < peaks.size(); ++i)
        {
            if (i > 0)
                EXPECT_LT(sys_days(peaks[i - 1].day), sys_days(peaks[i].day)) << peaks[i].date;
            EXPECT_GT(peaks[i].flow, threshold) << peaks[i].date;
            peaksByYear[peaks[i].waterYear].push_back(peaks[i]);
        }
        int yearsWithPeaks = 0;
        for (const SampleFlood& maximum : ReadSampleFloods(kSamples / "dataset" / (stem + ".AM"), "[AM VALUES]"))
        {
            const auto year = peaksByYear.find(maximum.waterYear);
            if (!(maximum.flow > threshold))
            {
                EXPECT_EQ(year, peaksByYear.end()) << maximum.date;
                continue;
            }
            ASSERT_NE(year, peaksByYear.end()) << maximum.date;
            ++yearsWithPeaks;
            int onTheDay = 0;
            for (const SampleFlood& peak : year->second)
            {
                if (peak.day == maximum.day)
                {
                    EXPECT_EQ(peak.flow, maximum.flow) << peak.date;
                    ++onTheDay;
                }
                else
                    EXPECT_LT(peak.flow, maximum.flow) << peak.date;
            }
            EXPECT_EQ(onTheDay, 1) << maximum.date;
        }
        EXPECT_EQ(yearsWithPeaks, static_cast<int>(peaksByYear.size()));
    }
}

// The floods spread over the year with most of them in winter, as at UK
// gauges: every month has floods, December to February hold the most and
// June to August the fewest, no day of the year stands out, and every
// station's mean flood day (the direction of the mean of the unit vectors of
// its peaks' days of the year) falls between November and March.
TEST(SampleData, FloodDaysSpreadOverTheYearWithAWinterPeak)
{
    using namespace std::chrono;
    const double pi = std::acos(-1.0);
    std::map<unsigned, int> byMonth;
    std::map<std::pair<unsigned, unsigned>, int> byDay;
    int total = 0;
    for (int index = 0; index < SampleDatasetOptions().stationCount; ++index)
    {
        const std::string stem = SampleStem(index);
        double x = 0.0;
        double y = 0.0;
        const auto peaks = ReadSampleFloods(kSamples / "dataset" / (stem + ".PT"), "[POT VALUES]");
        for (const SampleFlood& peak : peaks)
        {
            ++byMonth[static_cast<unsigned>(peak.day.month())];
            ++byDay[{static_cast<unsigned>(peak.day.month()), static_cast<unsigned>(peak.day.day())}];
            ++total;
            const sys_days newYear = sys_days(peak.day.year() / January / 1);
            const double length = peak.day.year().is_leap() ? 366.0 : 365.0;
            const double angle = 2.0 * pi * ((sys_days(peak.day) - newYear).count() + 0.5) / length;
            x += std::cos(angle);
            y += std::sin(angle);
        }
        ASSERT_FALSE(peaks.empty()) << stem;
        // Days from 1 January, -61 (1 November) to 90 (31 March).
        const double meanDay = std::atan2(y, x) / (2.0 * pi) * 365.0;
        EXPECT_GT(meanDay, -61.0) << stem;
        EXPECT_LT(meanDay, 90.0) << stem;
        const double concentration = std::hypot(x, y) / static_cast<double>(peaks.size());
        EXPECT_GT(concentration, 0.2) << stem;
        EXPECT_LT(concentration, 0.9) << stem;
    }
    ASSERT_GT(total, 0);
    for (unsigned month = 1; month <= 12; ++month)
        EXPECT_GT(byMonth[month], 0) << month;
    const int winter = byMonth[12] + byMonth[1] + byMonth[2];
    const int summer = byMonth[6] + byMonth[7] + byMonth[8];
    EXPECT_GT(winter, total * 4 / 10);
    EXPECT_LT(summer, total / 10);
    for (const auto& [day, count] : byDay)
        EXPECT_LT(count, total / 100) << day.first << "/" << day.second;
}

// Every catchment centroid of the samples (the dataset, the site file and
// the project's stations) lies inside the outline of Great Britain in the
// shipped coastline, where the map of a pooling group draws it.
TEST(SampleData, EveryCentroidLiesOnTheLandOfGreatBritain)
{
    const std::vector<CCoastlinePoint> britain = tarnel_test::ReadGreatBritainOutline();
    ASSERT_FALSE(britain.empty());
    // The island is about 219,000 km2 in this outline, Ireland 84,000.
    EXPECT_GT(tarnel_test::RingArea(britain), 200000e6);
    EXPECT_LT(tarnel_test::RingArea(britain), 240000e6);
    // Birmingham (SP 07 86) and London (TQ 30 80) inside; a point 75 km off
    // Peterhead and one near Belfast outside.
    EXPECT_TRUE(tarnel_test::IsInsideOutline(britain, 407000, 286000));
    EXPECT_TRUE(tarnel_test::IsInsideOutline(britain, 530000, 180000));
    EXPECT_FALSE(tarnel_test::IsInsideOutline(britain, 488064, 835482));
    EXPECT_FALSE(tarnel_test::IsInsideOutline(britain, 133000, 530000));

    std::vector<fs::path> files{kSamples / "site" / "site.xml", kSamples / "project" / "sample.txml"};
    for (int index = 0; index < SampleDatasetOptions().stationCount; ++index)
        files.push_back(kSamples / "dataset" / (SampleStem(index) + ".xml"));
    int centroids = 0;
    for (const fs::path& file : files)
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(file.c_str())) << file;
        for (const pugi::xpath_node& node : document.select_nodes("//CatchmentCentroid"))
        {
            const pugi::xml_node centroid = node.node();
            EXPECT_STREQ(centroid.attribute("grid").value(), "GB") << file;
            const double x = centroid.attribute("x").as_double();
            const double y = centroid.attribute("y").as_double();
            EXPECT_TRUE(tarnel_test::IsInsideOutline(britain, x, y)) << file << ": " << x << ", " << y;
            ++centroids;
        }
    }
    // The dataset's stations, the site file and at least the project's site.
    EXPECT_GE(centroids, SampleDatasetOptions().stationCount + 2);
}

TEST(SampleData, SampleProjectOpensWithItsGroupAndTheSiteFileLoads)
{
    CFrameState frame;
    CFrameState* previousFrame = SetFrameState(&frame);
    tarnel_test::CScriptedShell shell;
    frame.SetHost(&shell);
    frame.SetMessageService(&shell);
    CPeakFlowsDataset dataset;
    dataset.SetFolder((kSamples / "dataset").string());
    ASSERT_TRUE(dataset.ReadManifest());
    dataset.SetDefault(true);
    frame.GetPeakFlowsRegistry().AddDataset(dataset);

    {
        CDocTarnelQOV document;
        EXPECT_EQ(document.OpenProject((kSamples / "project" / "sample.txml").string()), 0);
        EXPECT_TRUE(document.GetLoadErrors().empty());
        ASSERT_NE(document.GetSiteOfInterest(), nullptr);
        EXPECT_EQ(document.GetSiteOfInterest()->GetNumber(), kSampleSite);
        ASSERT_EQ(document.GetPoolingGroupCount(), 1);
        const CPoolingGroup* group = document.GetPoolingGroupAt(0);
        int years = 0;
        for (int i = 0; i < group->GetStationCount(); ++i)
        {
            const CStation* member = group->GetMemberAt(i);
            if (member != nullptr && member != document.GetSiteOfInterest())
                years += member->GetRecordLength(0);
        }
        EXPECT_GE(years, CPoolingGroup::kDefaultTargetYears);

        // What a new user sees first: the pool limit the group dialog
        // offers, no urban warning for the rural site, and numbers in the
        // station fittings and in both pooled fittings tables.
        EXPECT_EQ(fmt::format("{:.4f}", group->GetUrbextLimit()), "0.0300");
        EXPECT_LT(group->GetSiteURBEXT(), group->GetUrbextLimit());
        EXPECT_TRUE(document.HasSelectedFittings());
        EXPECT_TRUE(document.HasSelectedGroupFittings());
        CPoolingGroup* active = document.GetPoolingGroupAt(0);
        document.SetActivePoolingGroup(active);
        EXPECT_EQ(document.IsGroupFfcDerived(), 1);
        EXPECT_GT(active->GetQmed(), 0.0);
        const CSiteFittingsTable site = BuildSiteFittingsTable(document, *document.GetSiteOfInterest(), 1.0f);
        ASSERT_FALSE(site.rows.empty());
        for (const CSiteFittingRow& row : site.rows)
            for (const std::string& cell : row.quantiles)
                EXPECT_TRUE(IsSampleNumber(cell)) << row.label << ": " << cell;
        for (const bool floodFrequencyCurve : {false, true})
        {
            const CPooledFittingsTable table = BuildPooledFittingsTable(document, floodFrequencyCurve);
            ASSERT_FALSE(table.columns.empty());
            for (const CPooledFittingColumn& column : table.columns)
                for (const std::string& cell : column.cells)
                    EXPECT_TRUE(IsSampleNumber(cell)) << column.heading << ": " << cell;
        }
    }

    CStation site;
    EXPECT_TRUE(site.LoadFile((kSamples / "site" / "site.xml").string()));
    EXPECT_TRUE(shell.messages.empty());
    SetFrameState(previousFrame);
}

}  // namespace
