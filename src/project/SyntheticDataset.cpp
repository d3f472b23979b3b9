#include "project/SyntheticDataset.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <numbers>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "project/MD5.h"
#include "project/PeakFlowsDataset.h"
#include "files/AtomicFile.h"
#include "files/TextStream.h"
#include "text/XmlMemory.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Suitability.h"
#include "filekinds/FileKinds.h"

namespace
{

// Station file.
constexpr const char* kRootElement = "QOVDescriptors";
constexpr const char* kRootVersion = "5.0.0";
constexpr const char* kCreator = "TARNEL synthetic dataset";
constexpr const char* kGaugingStationElement = "GaugingStation";
constexpr const char* kCommentsElement = "Comments";
constexpr const char* kTrendsElement = "Trends";

// Manifest.
constexpr const char* kManifestFileName = "manifest.xml";
constexpr const char* kManifestElement = "manifest";
constexpr const char* kManifestName = "Synthetic Peak Flows";
constexpr const char* kManifestReleased = "2025-01-31";
constexpr const char* kManifestUrl = "https://example.org/synthetic-peak-flows";
constexpr const char* kStationElement = "station";
constexpr const char* kFileElement = "file";

constexpr const char* kMonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Deterministic 64-bit generator (splitmix64) with uniform draws in (0, 1).
class CSplitMix
{
public:
    explicit CSplitMix(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // (0, 1), never 0 or 1.
    double Uniform() { return (static_cast<double>(Next() >> 11) + 0.5) / 9007199254740992.0; }

    double Between(double low, double high) { return low + (high - low) * Uniform(); }

private:
    std::uint64_t m_state;
};

// The least growth factor of a synthetic annual maximum.
constexpr double kLeastGrowthFactor = 0.1;

// Generalised logistic growth factor (location 1, scale 0.2, shape -0.1)
// at non-exceedance probability u: a typical UK flood growth curve.
double GrowthFactor(double u)
{
    constexpr double kScale = 0.2;
    constexpr double kShape = -0.1;
    return 1.0 + kScale * (1.0 - std::pow((1.0 - u) / u, kShape)) / kShape;
}

// The land of Great Britain on the British grid in squares of 20 km: '#'
// marks a square that lies, with 3 km to spare on every side, inside the
// island's outline in the program's coastline (data/coastline), so that a
// point anywhere in it, and an outlet a few kilometres from it, is on land.
// Rows run from north to south (the comment gives each row's southern
// northing), columns from easting 0 eastwards.
constexpr int kLandSquareMetres = 20000;
constexpr const char* kGreatBritainLand[] = {
    "...................................",  // 980 km
    "...................................",  // 960 km
    "..............##...................",  // 940 km
    "............###....................",  // 920 km
    "...........##......................",  // 900 km
    "...................................",  // 880 km
    "..........##.......................",  // 860 km
    "..........##....####...............",  // 840 km
    "..........#########................",  // 820 km
    "..........#########................",  // 800 km
    "...........########................",  // 780 km
    "...........#######.................",  // 760 km
    "...........######..................",  // 740 km
    "...........####....................",  // 720 km
    "............###....................",  // 700 km
    "............##.....................",  // 680 km
    ".............#.....................",  // 660 km
    "............#######................",  // 640 km
    "............########...............",  // 620 km
    "............#########..............",  // 600 km
    "............#########..............",  // 580 km
    "...........#.#...####..............",  // 560 km
    ".................####..............",  // 540 km
    "................######.............",  // 520 km
    "................######.............",  // 500 km
    "..................######...........",  // 480 km
    "..................#######..........",  // 460 km
    "..................#######..........",  // 440 km
    "..................#####............",  // 420 km
    ".................######............",  // 400 km
    "..................########.........",  // 380 km
    "..................#########........",  // 360 km
    "..............############.........",  // 340 km
    "..............############...#.....",  // 320 km
    "..............##################...",  // 300 km
    "..............##################...",  // 280 km
    "..............##################...",  // 260 km
    ".............#################.....",  // 240 km
    "...........##################......",  // 220 km
    ".............####..##########......",  // 200 km
    "...................########........",  // 180 km
    "..................#########........",  // 160 km
    ".................##############....",  // 140 km
    ".............###.############......",  // 120 km
    "............#########..............",  // 100 km
    "............##.....................",  // 80 km
    "...................................",  // 60 km
    "...................................",  // 40 km
    "...................................",  // 20 km
    "...................................",  // 0 km
};
constexpr int kLandRows = static_cast<int>(std::size(kGreatBritainLand));

// The south-west corners of the land squares, west to east within each row
// and the rows from south to north.
const std::vector<std::pair<int, int>>& LandSquares()
{
    static const std::vector<std::pair<int, int>> squares = [] {
        std::vector<std::pair<int, int>> corners;
        for (int row = kLandRows - 1; row >= 0; --row)
        {
            const std::string_view line = kGreatBritainLand[row];
            for (std::size_t column = 0; column < line.size(); ++column)
                if (line[column] == '#')
                    corners.emplace_back(static_cast<int>(column) * kLandSquareMetres,
                                         (kLandRows - 1 - row) * kLandSquareMetres);
        }
        return corners;
    }();
    return squares;
}

// A point on land from two uniform draws: the first chooses the square and,
// with what is left of it, the easting within; the second the northing.
std::pair<std::uint32_t, std::uint32_t> LandPoint(double u, double v)
{
    const std::vector<std::pair<int, int>>& squares = LandSquares();
    const double scaled = u * static_cast<double>(squares.size());
    const std::size_t index = std::min(squares.size() - 1, static_cast<std::size_t>(scaled));
    const double across = scaled - static_cast<double>(index);
    const auto [east, north] = squares[index];
    return {static_cast<std::uint32_t>(east + across * kLandSquareMetres),
            static_cast<std::uint32_t>(north + v * kLandSquareMetres)};
}

std::chrono::sys_days WaterYearStart(int waterYear)
{
    using namespace std::chrono;
    return sys_days(year(waterYear) / October / 1);
}

// The index, from 0, of the water year that holds the day offset days after
// the first water year's start.
int WaterYearOfOffset(int firstWaterYear, int offset)
{
    const auto day = WaterYearStart(firstWaterYear) + std::chrono::days(offset);
    int year = 0;
    while (WaterYearStart(firstWaterYear + year + 1) <= day)
        ++year;
    return year;
}

int WaterYearLength(int waterYear)
{
    return static_cast<int>((WaterYearStart(waterYear + 1) - WaterYearStart(waterYear)).count());
}

// The days of a station's floods within a water year, most of them in
// winter. The station's season is a wrapped normal distribution round a mean
// day between early December and early March (later on more permeable
// catchments, whose floods come once the ground has filled); a share of the
// floods (summer storms) falls anywhere in the year.
class CFloodSeason
{
public:
    CFloodSeason(CSplitMix& random, double bfihost)
        : m_random(random),
          m_meanFraction((85.0 + 50.0 * std::clamp((bfihost - 0.2) / 0.7, 0.0, 1.0) + random.Between(-20.0, 20.0)) /
                         365.25),
          m_spreadFraction(random.Between(0.8, 1.3) / (2.0 * std::numbers::pi)),
          m_stormShare(random.Between(0.03, 0.15))
    {
    }

    // A day of a water year of the given length, from 0 (1 October).
    int Day(int yearLength)
    {
        double fraction = 0.0;
        if (m_random.Uniform() < m_stormShare)
            fraction = m_random.Uniform();
        else
        {
            // Box-Muller.
            const double normal =
                std::sqrt(-2.0 * std::log(m_random.Uniform())) * std::cos(2.0 * std::numbers::pi * m_random.Uniform());
            fraction = m_meanFraction + m_spreadFraction * normal;
        }
        fraction -= std::floor(fraction);
        return std::min(yearLength - 1, static_cast<int>(fraction * yearLength));
    }

    // A Poisson count of the given mean (Knuth's product of uniforms).
    int Count(double mean)
    {
        const double limit = std::exp(-mean);
        int count = 0;
        for (double product = m_random.Uniform(); product > limit; product *= m_random.Uniform())
            ++count;
        return count;
    }

private:
    CSplitMix& m_random;
    double m_meanFraction;
    double m_spreadFraction;
    double m_stormShare;
};

// Floods of one water year less than this many days apart are one event.
constexpr int kLeastDaysBetweenFloods = 7;
// The most smaller floods drawn for one water year.
constexpr int kMostSmallerFloodsPerYear = 20;
// Draws of a smaller flood's day before it is given up.
constexpr int kFloodDayAttempts = 20;

double RoundFlow(double flow)
{
    return std::round(flow * 1000.0) / 1000.0;
}

// The seasonal annual-maximum days and peaks over threshold of a station
// whose annual maxima and threshold are set (see SyntheticDatasetOptions).
void MakeSeasonalFloods(SyntheticStation& s, double qmed, int potPeakCount, CSplitMix& random)
{
    CFloodSeason season(random, s.bfihost19);
    const int years = static_cast<int>(s.annualMaxima.size());
    const double smallerPerYear =
        years > 0 ? std::max(0.0, static_cast<double>(potPeakCount) / years - 1.0) : 0.0;
    const auto start = WaterYearStart(s.firstWaterYear);
    for (int y = 0; y < years; ++y)
    {
        const int yearOffset = static_cast<int>((WaterYearStart(s.firstWaterYear + y) - start).count());
        const int yearLength = WaterYearLength(s.firstWaterYear + y);
        const double maximum = s.annualMaxima[static_cast<std::size_t>(y)];
        const int maximumDay = season.Day(yearLength);
        s.annualMaximumDayOffsets.push_back(yearOffset + maximumDay);
        if (potPeakCount <= 0 || !(maximum > s.potThreshold))
            continue;

        // The year's largest peak is its annual maximum; the smaller floods
        // lie between the threshold and it.
        std::vector<std::pair<int, double>> floods{{maximumDay, maximum}};
        const int smaller = std::min(kMostSmallerFloodsPerYear, season.Count(smallerPerYear));
        for (int f = 0; f < smaller; ++f)
        {
            int day = -1;
            for (int attempt = 0; attempt < kFloodDayAttempts && day < 0; ++attempt)
            {
                const int candidate = season.Day(yearLength);
                const bool apart = std::all_of(floods.begin(), floods.end(), [candidate](const auto& flood) {
                    return std::abs(flood.first - candidate) >= kLeastDaysBetweenFloods;
                });
                if (apart)
                    day = candidate;
            }
            double flow = RoundFlow(s.potThreshold + 0.001 - std::log(random.Uniform()) * qmed * 0.3);
            if (!(flow < maximum))
                flow = RoundFlow(s.potThreshold + (maximum - s.potThreshold) * random.Between(0.2, 0.9));
            if (day >= 0 && flow > s.potThreshold && flow < maximum)
                floods.emplace_back(day, flow);
        }
        std::sort(floods.begin(), floods.end());
        for (const auto& [day, flow] : floods)
        {
            s.potDayOffsets.push_back(yearOffset + day);
            s.potPeaks.push_back(flow);
        }
    }
}

CExtString FormatStyle3(std::chrono::sys_days day)
{
    const std::chrono::year_month_day ymd(day);
    return CExtString(fmt::format("{:02d} {} {:04d}", static_cast<unsigned>(ymd.day()),
                                  kMonthAbbreviations[static_cast<unsigned>(ymd.month()) - 1],
                                  static_cast<int>(ymd.year())));
}

std::string StationNumberSection(std::uint32_t number)
{
    return fmt::format("[STATION NUMBER]\n{}\n[END]\n", number);
}

std::string AnnualMaximumText(const SyntheticStation& s)
{
    std::string text = StationNumberSection(s.number);
    text += "[AM DETAILS]\nYEAR TYPE,Water year,October\n[END]\n";
    if (!s.annualMaxima.empty())
    {
        text += "[AM VALUES]\n";
        const auto start = WaterYearStart(s.firstWaterYear);
        for (std::size_t i = 0; i < s.annualMaxima.size(); ++i)
        {
            using namespace std::chrono;
            const year_month_day day =
                i < s.annualMaximumDayOffsets.size()
                    ? year_month_day(start + days(s.annualMaximumDayOffsets[i]))
                    : year_month_day(year(s.firstWaterYear + static_cast<int>(i) + 1) / January / 15);
            text += fmt::format("{:04d}-{:02d}-{:02d} 09:00:00Z, {:.3f}\n", static_cast<int>(day.year()),
                                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()),
                                s.annualMaxima[i]);
        }
        text += "[END]\n";
    }
    return text;
}

std::string PeaksOverThresholdText(const SyntheticStation& s)
{
    const int years = std::max<int>(1, static_cast<int>(s.annualMaxima.size()));
    const auto start = WaterYearStart(s.firstWaterYear);
    const auto end = WaterYearStart(s.firstWaterYear + years) - std::chrono::days(1);
    std::string text = StationNumberSection(s.number);
    text += fmt::format("[POT DETAILS]\nRECORD PERIOD,{},{}\nTHRESHOLD, {:.3f}\n[END]\n", FormatStyle3(start),
                        FormatStyle3(end), s.potThreshold);
    if (!s.potPeaks.empty())
    {
        text += "[POT VALUES]\n";
        for (std::size_t i = 0; i < s.potPeaks.size(); ++i)
            text += fmt::format("{}, {:.3f}\n", FormatStyle3(start + std::chrono::days(s.potDayOffsets[i])),
                                s.potPeaks[i]);
        text += "[END]\n";
    }
    return text;
}

std::string StationFileText(const SyntheticStation& s)
{
    CCatchmentDescriptors descriptors;
    SetSyntheticDescriptors(descriptors, s);
    descriptors.SetGridReference(s.centroidEasting + 1500, s.centroidNorthing + 2500, "GB");
    const CGridReference outlet = descriptors.GetOutletGridRef();
    descriptors.SetOutletGridText(outlet.Format(' '));
    descriptors.SetCentroidGridText(descriptors.GetCentroidGridRef().Format(' '));

    const CXmlMemory::CCheck whole;
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "yes";
    pugi::xml_node root = document.append_child(kRootElement);
    root.append_attribute("version") = kRootVersion;
    root.append_attribute("creator") = kCreator;
    descriptors.WriteXml(root);
    pugi::xml_node gauge = root.append_child(kGaugingStationElement);
    gauge.append_attribute("number") = fmt::format("{}", s.number).c_str();
    gauge.append_attribute("numberGenerated") = "false";
    gauge.append_attribute("name") = s.name.c_str();
    gauge.append_attribute("location") = s.location.c_str();
    gauge.append_child(kCommentsElement);
    CSuitability suitability;
    suitability.SetSuitableForPooling(s.suitableForPooling, true);
    suitability.SetSuitableForQmed(s.suitableForQmed, true);
    suitability.WriteXml(gauge);
    root.append_child(kTrendsElement);

    whole.Require();
    CTextStream out;
    document.save(out, "\t", pugi::format_indent, pugi::encoding_utf8);
    return out.TakeText();
}

std::string FilePath(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / name).string();
}

// Writes to a temporary file beside the target and renames it over the
// target (WriteFileAtomically). Test data need no flush to disk, which would
// make a dataset of a thousand stations take minutes to write.
bool WriteText(const std::string& path, const std::string& text, std::string* error)
{
    return WriteFileAtomically(path, text, error, false);
}

}  // namespace

void SetSyntheticDescriptors(CCatchmentDescriptors& descriptors, const SyntheticStation& s)
{
    descriptors.SetArea(s.area);
    descriptors.SetSAAR(s.saar);
    descriptors.SetFARL(s.farl);
    descriptors.SetFPEXT(s.fpext);
    descriptors.SetBFIHOST19(s.bfihost19);
    descriptors.SetPROPWET(s.propwet);
    descriptors.SetDPSBAR(s.dpsbar);
    descriptors.SetURBEXT(s.urbext2000, 2000);
    if (s.has2015Descriptors)
    {
        descriptors.SetSAAR9120(s.saar9120);
        descriptors.SetFARL2015(s.farl2015);
        descriptors.SetBFIHOST19Scaled(s.bfihost19Scaled);
        descriptors.SetURBEXT(s.urbext2015, 2015);
    }
    descriptors.SetCentroid(s.centroidEasting, s.centroidNorthing, "GB");
}

std::vector<SyntheticStation> MakeSyntheticStations(const SyntheticDatasetOptions& options)
{
    std::vector<SyntheticStation> stations;
    const int count = std::max(0, options.stationCount);
    stations.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index)
    {
        CSplitMix random(options.seed * 0x100000001B3ull + static_cast<std::uint64_t>(index));
        SyntheticStation s;
        s.number = options.firstNumber + static_cast<std::uint32_t>(index);
        s.name = CExtString(fmt::format("Synthetic Water {}", s.number));
        s.location = CExtString(fmt::format("Gauge {}", s.number));
        // Descriptors over the ranges of UK gauged catchments.
        s.area = std::round(std::exp(random.Between(std::log(5.0), std::log(2000.0))) * 100.0) / 100.0;
        s.saar = static_cast<int>(random.Between(550.0, 2500.0));
        s.farl = std::round(random.Between(0.8, 1.0) * 1000.0) / 1000.0;
        s.fpext = std::round(random.Between(0.01, 0.2) * 10000.0) / 10000.0;
        s.bfihost19 = std::round(random.Between(0.2, 0.9) * 1000.0) / 1000.0;
        s.propwet = std::round(random.Between(0.2, 0.7) * 100.0) / 100.0;
        s.dpsbar = std::round(random.Between(20.0, 250.0) * 10.0) / 10.0;
        s.urbext2000 = random.Uniform() < 0.7 ? std::round(random.Between(0.0, 0.025) * 10000.0) / 10000.0
                                               : std::round(random.Between(0.03, 0.3) * 10000.0) / 10000.0;
        s.has2015Descriptors = options.with2015Descriptors;
        s.saar9120 = static_cast<int>(s.saar * random.Between(0.97, 1.06));
        s.farl2015 = std::min(1.0, std::round((s.farl - random.Between(0.0, 0.02)) * 10000.0) / 10000.0);
        s.bfihost19Scaled = std::round(std::min(0.95, s.bfihost19 * random.Between(0.95, 1.05)) * 1000.0) / 1000.0;
        s.urbext2015 = std::round(s.urbext2000 * random.Between(1.0, 1.1) * 10000.0) / 10000.0;
        const double placeEast = random.Uniform();
        const double placeNorth = random.Uniform();
        if (options.centroidsInGreatBritain)
            std::tie(s.centroidEasting, s.centroidNorthing) = LandPoint(placeEast, placeNorth);
        else
        {
            s.centroidEasting = static_cast<std::uint32_t>(150000.0 + (650000.0 - 150000.0) * placeEast);
            s.centroidNorthing = static_cast<std::uint32_t>(50000.0 + (950000.0 - 50000.0) * placeNorth);
        }
        s.suitableForPooling = random.Uniform() < 0.9;
        s.suitableForQmed = random.Uniform() < 0.9;

        // Series around the descriptor estimate of QMED.
        const double qmed = 8.3062 * std::pow(s.area, 0.851) * std::pow(0.1536, 1000.0 / s.saar) *
                            std::pow(s.farl, 3.4451) * std::pow(0.046, s.bfihost19 * s.bfihost19);
        s.firstWaterYear = options.firstWaterYear;
        const int years = std::max(0, options.annualMaximumYears);
        // The curve's lower tail reaches below 0: no year's flood is taken as
        // less than a tenth of QMED.
        for (int y = 0; y < years; ++y)
        {
            const double factor = std::max(kLeastGrowthFactor, GrowthFactor(random.Uniform()));
            s.annualMaxima.push_back(std::max(0.001, std::round(qmed * factor * 1000.0) / 1000.0));
        }

        // Peaks above a threshold of half QMED, with exponential excesses.
        const int peaks = std::max(0, options.potPeakCount);
        s.potThreshold = std::round(qmed * 0.5 * 1000.0) / 1000.0;
        if (options.seasonalFloods)
        {
            CSplitMix floods(random.Next());
            MakeSeasonalFloods(s, qmed, peaks, floods);
            stations.push_back(std::move(s));
            continue;
        }
        // Otherwise on evenly spread days (at least one day apart). No peak
        // exceeds the annual maximum of its water year: a larger one is cut
        // to it, and a year whose maximum is not above the threshold has no
        // peak.
        const auto start = WaterYearStart(s.firstWaterYear);
        const int days = static_cast<int>((WaterYearStart(s.firstWaterYear + std::max(1, years)) - start).count());
        const int usable = std::min(peaks, days);
        for (int p = 0; p < usable; ++p)
        {
            const int offset = static_cast<int>(static_cast<long long>(p) * days / usable);
            const double excess = -std::log(random.Uniform()) * qmed * 0.3;
            double peak = std::round((s.potThreshold + 0.001 + excess) * 1000.0) / 1000.0;
            const int year = WaterYearOfOffset(s.firstWaterYear, offset);
            if (year < static_cast<int>(s.annualMaxima.size()))
            {
                const double yearMaximum = s.annualMaxima[static_cast<std::size_t>(year)];
                if (!(yearMaximum > s.potThreshold))
                    continue;
                peak = std::min(peak, yearMaximum);
            }
            s.potDayOffsets.push_back(offset);
            s.potPeaks.push_back(peak);
        }
        stations.push_back(std::move(s));
    }
    return stations;
}

bool WriteSyntheticStation(const std::string& folder, const SyntheticStation& station, bool writeAm,
                           bool writePot, const std::string& fileStem, std::string* error)
{
    const std::string stem = fileStem.empty() ? fmt::format("{}", station.number) : fileStem;
    if (!WriteText(FilePath(folder, stem + ".xml"), StationFileText(station), error))
        return false;
    if (writeAm && !WriteText(FilePath(folder, stem + ".AM"), AnnualMaximumText(station), error))
        return false;
    if (writePot && !WriteText(FilePath(folder, stem + ".PT"), PeaksOverThresholdText(station), error))
        return false;
    return true;
}

bool WriteSyntheticDataset(const std::string& folder, const SyntheticDatasetOptions& options,
                           CPeakFlowsDataset* dataset, std::string* error)
{
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code)
    {
        if (error)
            *error = fmt::format("Cannot create '{}': {}", folder, code.message());
        return false;
    }

    const CXmlMemory::CCheck whole;
    pugi::xml_document manifest;
    pugi::xml_node declaration = manifest.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = manifest.append_child(kManifestElement);
    root.append_attribute("name") = kManifestName;
    root.append_attribute("version") = options.manifestVersion.c_str();
    root.append_attribute("released") = kManifestReleased;
    root.append_attribute("url") = kManifestUrl;

    for (const SyntheticStation& station : MakeSyntheticStations(options))
    {
        if (!WriteSyntheticStation(folder, station, true, true, std::string(), error))
            return false;
        pugi::xml_node entry = root.append_child(kStationElement);
        entry.append_attribute("number") = fmt::format("{}", station.number).c_str();
        for (const char* extension : {".xml", ".AM", ".PT"})
        {
            const std::string name = fmt::format("{}{}", station.number, extension);
            pugi::xml_node file = entry.append_child(kFileElement);
            file.append_attribute("checksum") =
                ComputeFileMd5(FilePath(folder, name), FileSizeLimits::kDatasetFile).c_str();
            file.text().set(name.c_str());
        }
    }

    whole.Require();
    CTextStream out;
    manifest.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    if (!WriteText(FilePath(folder, kManifestFileName), out.TakeText(), error))
        return false;

    if (dataset)
    {
        *dataset = CPeakFlowsDataset();
        dataset->SetFolder(CExtString(folder));
        if (!dataset->ReadManifest())
        {
            if (error)
                *error = fmt::format("Cannot read back the manifest of '{}'", folder);
            return false;
        }
    }
    return true;
}
