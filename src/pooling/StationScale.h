#pragma once

// The summary record of one station in station lists and in the station pool:
// identity, flags, record length and the catchment descriptors that ranking
// and pooling need, cached as float values, with the similarity distance to a
// site of interest once a ranking has set it.

#include <cstdint>

#include "series/Date.h"
#include "text/ExtString.h"
#include "stations/GridReference.h"

class CCaseInsensitiveLookup;
class CStation;

class CStationScale
{
public:
    // Empty texts, numbers, flags and descriptor values 0, record start
    // 1997-10-01 09:00:00, four-digit centroid reference; supplementary as given.
    explicit CStationScale(int supplementary = 0);
    CStationScale(const CStationScale&) = default;
    CStationScale& operator=(const CStationScale&) = default;
    virtual ~CStationScale() = default;

    // Fills the record from the station file at path: a temporary station
    // loads it (only the extension "XML", letter case ignored). False when
    // loading fails, the record then keeping what it had; std::bad_alloc
    // when it fails for want of memory. Otherwise filePath
    // becomes the path and the result is FillFromStation's. The optional
    // lookup is handed to the station loader (one lookup for many files
    // lists each folder once).
    bool LoadFromFile(const CExtString& path, CCaseInsensitiveLookup* lookup = nullptr);

    // Fills the record from a station. True when the record is complete enough
    // for pooling: suitability present, the descriptors of the project's method
    // year all present (2008: mask 0, BFIHOST19, SAAR, FARL, PROPWET, AREA,
    // URBEXT2000; 2025 also BFIHOST19scaled, FARL2015, SAAR9120, URBEXT2015)
    // and an annual-maximum record with a valid year start. Fields written on
    // the way are kept when the result is false; descriptor values are copied
    // only when the set is complete.
    bool FillFromStation(const CStation& station);

    // Whether urbext2000 counts as urbanised by the threshold of that URBEXT
    // year (1990: 0.025, 2000 and 2015: 0.03; any other year false). The
    // record's URBEXT2000 is tested for every year, 2015 included.
    bool IsUrban(int urbextYear) const;
    bool HasAmFile() const { return hasAmFile; }

    // The 2008 and 2025 similarity distances from the site to this record's
    // cached descriptors; the result is stored in distance and returned.
    float CalcDistance2008(double lnAreaSite, double lnSaarSite, double farlSite, double fpextSite,
                           bool smallCatchment);
    float CalcDistance2025(double lnAreaSite, double saar9120Site, double farl2015Site, double fpextSite,
                           double bfihost19ScaledSite);
    // The same distances without storing them.
    float GetDistance2008(double lnAreaSite, double lnSaarSite, double farlSite, double fpextSite,
                          bool smallCatchment) const;
    float GetDistance2025(double lnAreaSite, double saar9120Site, double farl2015Site, double fpextSite,
                          double bfihost19ScaledSite) const;

    // The fields, public as in the other list records of the program.
    bool hasAll2015Descriptors = false;
    bool hasAmFile = false;
    CExtString filePath;
    CExtString name;
    CExtString label;
    std::uint32_t number = 0;
    float distance = 0.0f;
    int rejectedMarker = 0;
    CDate recordStart;
    int recordLength = 0;
    int suitableForPooling = 0;
    int suitableForQmed = 0;
    float lnArea = 0.0f;
    float area = 0.0f;
    float lnSaar = 0.0f;
    float lnSaar9120 = 0.0f;
    float saar = 0.0f;
    float bfihost19 = 0.0f;
    float farl = 0.0f;
    float propwet = 0.0f;
    float urbext2000 = 0.0f;
    float urbext2015 = 0.0f;
    float fpext = 0.0f;
    float saar9120 = 0.0f;
    float farl2015 = 0.0f;
    float bfihost19Scaled = 0.0f;
    int hasArea = 0;
    int hasSaar = 0;
    int hasBfihost19 = 0;
    int hasUrbext = 0;
    int hasSaar9120 = 0;
    int hasFarl2015 = 0;
    int hasBfihost19Scaled = 0;
    CGridReference centroid;
    int supplementary = 0;
    int editedInProject = 0;
};

// Orderings of records, -1, 0 or 1: by name ignoring letter case, and by
// number ascending with the numbers compared as signed 32-bit integers (a
// generated number with its top bit set sorts first).
int CompareStationScaleNames(const CStationScale& a, const CStationScale& b);
int CompareStationScaleNumbers(const CStationScale& a, const CStationScale& b);
