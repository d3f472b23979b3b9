#include "project/SyntheticDataset.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "project/MD5.h"
#include "project/PeakFlowsDataset.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Suitability.h"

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
        for (std::size_t i = 0; i < s.annualMaxima.size(); ++i)
            text += fmt::format("{:04d}-01-15 09:00:00Z, {:.3f}\n", s.firstWaterYear + static_cast<int>(i) + 1,
                                s.annualMaxima[i]);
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

    std::ostringstream out;
    document.save(out, "\t", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

std::string FilePath(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / name).string();
}

// Writes to a temporary file beside the target and renames it over the
// target. Test data need no flush to disk, which would make a dataset of a
// thousand stations take minutes to write.
bool WriteText(const std::string& path, const std::string& text, std::string* error)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out)
        {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            if (error)
                *error = fmt::format("Cannot write '{}'", path);
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, path, code);
    if (code)
    {
        std::filesystem::remove(temporary, code);
        if (error)
            *error = fmt::format("Cannot write '{}'", path);
        return false;
    }
    return true;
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
        s.centroidEasting = static_cast<std::uint32_t>(random.Between(150000.0, 650000.0));
        s.centroidNorthing = static_cast<std::uint32_t>(random.Between(50000.0, 950000.0));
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

        // Peaks: evenly spread days (at least one day apart), flows above a
        // threshold of half QMED, exponential excesses. No peak exceeds the
        // annual maximum of its water year: a larger one is cut to it, and a
        // year whose maximum is not above the threshold has no peak.
        const int peaks = std::max(0, options.potPeakCount);
        const auto start = WaterYearStart(s.firstWaterYear);
        const int days = static_cast<int>((WaterYearStart(s.firstWaterYear + std::max(1, years)) - start).count());
        const int usable = std::min(peaks, days);
        s.potThreshold = std::round(qmed * 0.5 * 1000.0) / 1000.0;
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
            file.append_attribute("checksum") = ComputeFileMd5(FilePath(folder, name)).c_str();
            file.text().set(name.c_str());
        }
    }

    std::ostringstream out;
    manifest.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    if (!WriteText(FilePath(folder, kManifestFileName), out.str(), error))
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
