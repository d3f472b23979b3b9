/*
 * Fills and compares station summary records. LoadFromFile reads a station file into a temporary
 * CStation and hands it to FillFromStation, which copies identity, suitability, the descriptors of
 * the open project's method year and the annual-maximum length and start. The distance methods
 * pass the cached float descriptors to the shared similarity-distance functions; the Calc forms
 * also store the result in distance for ranking. Two free comparators order records by name or by
 * number.
 */
#include "pooling/StationScale.h"

#include <cmath>
#include <new>

#include "pooling/IPoolingContext.h"
#include "pooling/SimilarityDistance.h"
#include "series/AnnualMaxima.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/Suitability.h"
#include "stations/URBEXTValues.h"

namespace
{

// Year start of a record that was never filled.
constexpr int kDefaultStartYear = 1997;
constexpr int kDefaultStartMonth = 10;
constexpr int kDefaultStartDay = 1;
constexpr int kDefaultStartHour = 9;

}  // namespace

CStationScale::CStationScale(int supplementaryValue)
    : recordStart(kDefaultStartYear, kDefaultStartMonth, kDefaultStartDay, kDefaultStartHour, 0, 0),
      supplementary(supplementaryValue)
{
}

bool CStationScale::LoadFromFile(const CExtString& path, CCaseInsensitiveLookup* lookup)
{
    // As CStation::LoadFile with the open project's supplementary folder.
    const CExtString supplementaryFolder = GetPoolingSupplementaryFolder(GetPoolingContext());
    // The station is local, so nothing of it outlives the call except what FillFromStation copies
    // into the record.
    CStation station;
    if (!station.LoadFile(path, supplementaryFolder, lookup))
    {
        // A file that could not be read for want of memory is no file
        // found wanting: whoever reads it fails with it.
        if (station.IsLoadOutOfMemory())
            throw std::bad_alloc();
        // Other load failures return before filePath or any field is written, so the record keeps
        // its old contents.
        return false;
    }
    // Set before the fill, so filePath holds the path even when FillFromStation returns false.
    filePath = path;
    return FillFromStation(station);
}

bool CStationScale::FillFromStation(const CStation& station)
{
    namespace id = DescriptorId;
    // Each missing part below sets result false without stopping the fill, so later fields are
    // still written.
    bool result = true;
    hasAmFile = station.HasAmFile();
    hasAll2015Descriptors = station.HasAllDescriptors2015();
    name = station.GetName();
    number = station.GetNumber();
    editedInProject = station.IsModified();
    supplementary = station.IsSupplementary();
    rejectedMarker = 0;

    // Without a suitability object the two suitability flags keep their previous values.
    if (const CSuitability* suitability = station.GetSuitability())
    {
        suitableForPooling = suitability->IsSuitableForPooling() ? 1 : 0;
        suitableForQmed = suitability->IsSuitableForQmed() ? 1 : 0;
    }
    else
        result = false;

    // The method year comes from the open project, not from any pool's own context; without a
    // project only the 2008 checks run and no 2025 value is copied.
    const CIPoolingContext* document = GetPoolingContext();
    const CCatchmentDescriptors* d = station.GetDescriptors();
    if (d == nullptr)
        result = false;
    else
    {
        // Each test runs only while the previous ones held; the presence
        // flags are stored on the way and keep their values after a failure.
        bool complete = d->GetMissingMask() == 0;
        // Example: a station whose FARL is absent sets hasBfihost19 and hasSaar, then stops,
        // leaving hasArea and hasUrbext as they were before the call.
        if (complete)
            complete = (hasBfihost19 = d->HasDescriptor(id::kBfihost19)) != 0;
        if (complete)
            complete = (hasSaar = d->HasDescriptor(id::kSaar6190)) != 0;
        // FARL and PROPWET have no presence flag of their own.
        if (complete)
            complete = d->HasDescriptor(id::kFarl) && d->HasDescriptor(id::kPropwet);
        if (complete)
            complete = (hasArea = d->HasDescriptor(id::kArea)) != 0;
        if (complete)
            complete = (hasUrbext = d->HasURBEXT(2000)) != 0;
        const bool year2025 = document != nullptr && document->GetMethodYear() == CIPoolingContext::kMethodYear2025;
        if (year2025)
        {
            if (complete)
                complete = (hasBfihost19Scaled = d->HasDescriptor(id::kBfihost19Scaled)) != 0;
            if (complete)
                complete = (hasFarl2015 = d->HasDescriptor(id::kFarl2015)) != 0;
            if (complete)
                complete = (hasSaar9120 = d->HasDescriptor(id::kSaar9120)) != 0;
            // For 2025, hasUrbext is overwritten by the URBEXT2015 test, reached only after the
            // URBEXT2000 one passed.
            if (complete)
                complete = (hasUrbext = d->HasURBEXT(2015)) != 0;
        }
        if (complete)
        {
            bfihost19 = static_cast<float>(d->GetBFIHOST19());
            lnSaar = static_cast<float>(std::log(static_cast<double>(d->GetSAAR())));
            saar = static_cast<float>(d->GetSAAR());
            farl = static_cast<float>(d->GetFARL());
            const double areaValue = d->GetArea();
            area = static_cast<float>(areaValue);
            // An area not above zero gives lnArea 0 rather than a logarithm; area 0 gives 0, not
            // minus infinity.
            lnArea = areaValue > 0.0 ? static_cast<float>(std::log(areaValue)) : 0.0f;
            propwet = static_cast<float>(d->GetPROPWET());
            urbext2000 = static_cast<float>(d->GetURBEXT(2000));
            fpext = static_cast<float>(d->GetFPEXT());
            centroid = d->GetCentroidGridRef();
            if (year2025)
            {
                bfihost19Scaled = static_cast<float>(d->GetBFIHOST19Scaled());
                farl2015 = static_cast<float>(d->GetFARL2015());
                saar9120 = static_cast<float>(d->GetSAAR9120());
                urbext2015 = static_cast<float>(d->GetURBEXT(2015));
                lnSaar9120 = static_cast<float>(std::log(static_cast<double>(d->GetSAAR9120())));
            }
        }
        result = complete;
    }

    // The label is formatted even for an incomplete record, by the project's formatter when a
    // project is open, otherwise by the free FormatStationLabel.
    label = document != nullptr ? document->FormatStationLabel(&station) : FormatStationLabel(&station);

    if (result)
    {
        const CAnnualMaxima* am = station.GetAnnualMaxima();
        constexpr int kIncludeRejected = 1;
        // All values minus the rejected ones, both counted with rejected values included; 40
        // values of which 3 are rejected give 37.
        recordLength = am->GetValueCount(CBaseRecord::kCountAll, kIncludeRejected, 0) -
                       am->GetValueCount(CBaseRecord::kCountRejected, kIncludeRejected, 0);
        recordStart = am->GetStartMonth();
        // recordLength is already written when an invalid start makes the record incomplete.
        if (!recordStart.IsValidDate())
            result = false;
    }
    return result;
}

bool CStationScale::IsUrban(int urbextYear) const
{
    return IsUrbanised(urbext2000, urbextYear);
}

float CStationScale::GetDistance2008(double lnAreaSite, double lnSaarSite, double farlSite, double fpextSite,
                                     bool smallCatchment) const
{
    // Site values first, then this record's cached values widened to double; the double result is
    // narrowed to float.
    return static_cast<float>(CalcSimilarityDistance2008(lnAreaSite, lnSaarSite, farlSite, fpextSite, lnArea, lnSaar,
                                                         farl, fpext, smallCatchment));
}

float CStationScale::GetDistance2025(double lnAreaSite, double saar9120Site, double farl2015Site,
                                     double fpextSite, double bfihost19ScaledSite) const
{
    // The 2025 form takes saar9120 itself, not lnSaar9120.
    return static_cast<float>(CalcSimilarityDistance2025(lnAreaSite, saar9120Site, farl2015Site, fpextSite,
                                                         bfihost19ScaledSite, lnArea, saar9120, farl2015, fpext,
                                                         bfihost19Scaled));
}

float CStationScale::CalcDistance2008(double lnAreaSite, double lnSaarSite, double farlSite, double fpextSite,
                                      bool smallCatchment)
{
    // Stored so that a ranking can sort the records on distance afterwards.
    distance = GetDistance2008(lnAreaSite, lnSaarSite, farlSite, fpextSite, smallCatchment);
    return distance;
}

float CStationScale::CalcDistance2025(double lnAreaSite, double saar9120Site, double farl2015Site,
                                      double fpextSite, double bfihost19ScaledSite)
{
    distance = GetDistance2025(lnAreaSite, saar9120Site, farl2015Site, fpextSite, bfihost19ScaledSite);
    return distance;
}

int CompareStationScaleNames(const CStationScale& a, const CStationScale& b)
{
    return a.name.CompareNoCase(b.name);
}

int CompareStationScaleNumbers(const CStationScale& a, const CStationScale& b)
{
    // As signed values, a number such as 3000000000 becomes -1294967296 and sorts before 1.
    const auto x = static_cast<std::int32_t>(a.number);
    const auto y = static_cast<std::int32_t>(b.number);
    // Gives -1, 0 or 1 without the overflow that subtracting y from x could hit.
    return (x > y) - (x < y);
}
