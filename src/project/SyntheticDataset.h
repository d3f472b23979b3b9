#pragma once

// Writer of synthetic peak-flow datasets for tests, benchmarks and sample
// data: station files ("QOVDescriptors" documents) with their annual-maximum
// and peaks-over-threshold text files, and the dataset's "manifest.xml" with
// the MD5 checksums of every file. Everything is derived from a seed, so the
// same options always give the same bytes. The data are made up: they look
// like UK catchments but belong to no real station.

#include <cstdint>
#include <string>
#include <vector>

#include "text/ExtString.h"

class CCatchmentDescriptors;
class CPeakFlowsDataset;

// One synthetic station: identity, catchment descriptors and series.
struct SyntheticStation
{
    std::uint32_t number = 0;
    CExtString name;
    CExtString location;
    // Catchment descriptors (the 2015 generation is written only when
    // has2015Descriptors is set).
    double area = 0.0;
    int saar = 0;
    double farl = 1.0;
    double fpext = 0.0;
    double bfihost19 = 0.5;
    double propwet = 0.3;
    double dpsbar = 50.0;
    double urbext2000 = 0.0;
    bool has2015Descriptors = true;
    int saar9120 = 0;
    double farl2015 = 1.0;
    double bfihost19Scaled = 0.5;
    double urbext2015 = 0.0;
    std::uint32_t centroidEasting = 0;   // metres, British grid
    std::uint32_t centroidNorthing = 0;
    bool suitableForPooling = true;
    bool suitableForQmed = true;
    // Annual maxima, one per water year from firstWaterYear, at 09:00 on the
    // day annualMaximumDayOffsets gives (days after 1 October of
    // firstWaterYear); a year without an offset is dated 15 January of the
    // following calendar year.
    int firstWaterYear = 1970;
    std::vector<double> annualMaxima;
    std::vector<int> annualMaximumDayOffsets;
    // Peaks over threshold within the water years of the annual maxima, in
    // date order, each on its own day; the threshold lies below every peak.
    double potThreshold = 0.0;
    std::vector<int> potDayOffsets;  // days after 1 October of firstWaterYear
    std::vector<double> potPeaks;
};

struct SyntheticDatasetOptions
{
    int stationCount = 10;
    std::uint32_t firstNumber = 1001;  // stations are numbered on from it
    int annualMaximumYears = 40;
    int potPeakCount = 200;
    int firstWaterYear = 1970;
    std::uint64_t seed = 1;
    bool with2015Descriptors = true;
    // Version of the manifest: 13.0.4.0 keeps the 2008 method, others 2025.
    CExtString manifestVersion = "13.0.4.0";
    // Catchment centroids on the land of Great Britain, spread over the whole
    // island; otherwise anywhere in a rectangle of the British grid (eastings
    // 150-650 km, northings 50-950 km), sea included.
    bool centroidsInGreatBritain = false;
    // Floods dated through the year with most of them in winter, each
    // station with a season of its own: a year's annual maximum is on the
    // day of its flood, and the peaks over threshold are that flood (when
    // above the threshold) and about potPeakCount / annualMaximumYears - 1
    // smaller ones a year, at least a week apart. Otherwise every annual
    // maximum is dated 15 January and potPeakCount peaks lie evenly spread
    // over the record. Either way the descriptors and annual maxima are the
    // same.
    bool seasonalFloods = false;
};

// Sets the station's catchment descriptors (the 2015 generation only with
// has2015Descriptors) and its centroid on the British grid. Each value goes
// through the descriptor setters, which may refuse one out of range.
void SetSyntheticDescriptors(CCatchmentDescriptors& descriptors, const SyntheticStation& station);

// The stations the options describe, numbered firstNumber, firstNumber + 1,
// ... Deterministic.
std::vector<SyntheticStation> MakeSyntheticStations(const SyntheticDatasetOptions& options);

// Writes the station file "<folder>/<fileStem>.xml" and, when asked, the text
// files "<fileStem>.AM" and "<fileStem>.PT" beside it. An empty stem uses the
// station number. False (with a reason in error) when a file cannot be
// written; each file is written beside its target and renamed over it.
bool WriteSyntheticStation(const std::string& folder, const SyntheticStation& station, bool writeAm,
                           bool writePot, const std::string& fileStem = std::string(),
                           std::string* error = nullptr);

// Writes every station of the options into folder (created when missing)
// with both text files, then "manifest.xml" listing the three files of each
// station with their MD5 checksums. When dataset is given it receives the
// folder and the manifest as read back from the written "manifest.xml". False
// with a reason in error when anything cannot be written or read back.
bool WriteSyntheticDataset(const std::string& folder, const SyntheticDatasetOptions& options,
                           CPeakFlowsDataset* dataset, std::string* error = nullptr);
