/*
 * Looks up the program's message texts by numeric id in a compile-time table, and can also fill
 * their inserts. kStringTable pairs each id with a string literal. A static_assert proves at build
 * time that the ids strictly increase, which lets LoadStringTableText use a binary search and
 * rules out duplicate ids. FormatStringTableText is LoadStringTableText followed by
 * FormatMessageText. Texts use two insert styles: "%1" inserts for FormatMessageText, and printf
 * conversions for callers that hand the loaded text to a printf formatter. Each id must therefore
 * go through the matching path.
 */
#include "stations/StringTable.h"

#include <algorithm>
#include <iterator>

namespace
{

// One table row. Rows are kept in ascending id order, not in the order of the StringId
// declarations. For example, kNoticeDeurbaniseInconsistent (20) sits between 19 and 20001.
struct StringTableEntry
{
    int id;
    const char* text;
};

// Sorted by id.
constexpr StringTableEntry kStringTable[] = {
    {StringId::kAmOneValuePerYear, "The change has not been made.\nOnly one AM record in a given year is allowed."},
    {StringId::kUafMethodSentence,
     "The Urban Adjustment Factor (UAF) is %5.3f, calculated using methods in Tovrand (2009)."},
    {StringId::kPoolLoadFailed, "Unable to create pooling group, failed to load '%1'."},
    {StringId::kNoticeDeurbaniseInconsistent,
     "The application of deurbanisation of L-moments is inconsistent.\nPlease see guidance."},
    {StringId::kPrintedPageHeader, "TARNEL 5 - NRFA Peak Flow Data\nPrinted : %s\n%s\n\n"},
    {StringId::kUnableToAddValue, "Unable to add the value!"},
    {StringId::kUnableToModifyValues, "Unable to modify the value(s)!"},
    {StringId::kUnableToRemoveValues, "Unable to remove the value(s)!"},
    {StringId::kUnableToAddGap, "Unable to add the gap!\nGaps are only valid where no data is present."},
    {StringId::kUnableToModifyGap, "Unable to modify gap!\nGaps are only valid where no data is present."},
    {StringId::kRejectedBlockAdding, "The data you have entered falls within an QOV rejected data gap. To add your "
                                     "new data you will have to choose whether to :-"},
    {StringId::kRejectedBlockDeleting, "Do you wish to delete all the data values that fall within this QOV rejected "
                                       "gap?"},
    {StringId::kUrbextDescription,
     "The URBEXT%1!d! value, read from the catchment descriptor file, based on landcover in c. %1!d! is %2."},
    {StringId::kCatchmentUrbanisation,
     "The catchment is %s; an urban adjustment to the Flood Frequency curve is %s."},
    {StringId::kUnadjustedQmed, "The unadjusted QMED value is %5.3f."},
    {StringId::kFloodSeasonalityTitle, "Flood seasonality: "},
    {StringId::kUrbextBasisDescriptor, "The URBEXT value for the catchment applied within urban adjustment "
                                       "procedures is the unadjusted URBEXT%d value %6.4f."},
    {StringId::kUrbextBasisExpanded,
     "The current URBEXT value is calculated using the national average model of urban growth, based on a "
     "user-supplied year of %d. The resulting URBEXT value is %6.4f."},
    {StringId::kUrbextBasisUrban50k, "The current URBEXT value is based on a user-supplied URBAN50K value of "
                                     "%6.4f.The resulting URBEXT value is %6.4f."},
    {StringId::kUrbextBasisUser, "The current URBEXT value is a user-supplied value of %6.4f."},
    {StringId::kStationNameMissing, "The file %1 is invalid.\n\nIt does not contain a Station Name. "},
    {StringId::kFileCannotBeLoaded, "The file %1 cannot be loaded."},
    {StringId::kFileCannotBeAdded, "The file %1 cannot be added to the list of Stations."},
    {StringId::kDeriveFfcCaption, "Derive FFC"},
    {StringId::kQmedDispersionNote,
     "QMEDobs has been calculated using\nthe POT dispersion value of %5.3f.\n\nThe standard value is %5.3f."},
    {StringId::kQmedDispersionPrintLine, "QMED(obs) has been calculated using the POT dispersion value of %5.3f."},
    {StringId::kQmedStandardDispersionPrintLine, "The standard value is %5.3f."},
    {StringId::kPoolDuplicateNumbers, "Duplicate station numbers for %1!s! were found in the folder %2!s!"},
    {StringId::kDatasetStationNotLoaded, "Failed to load NRFA station number %1 from Peak Flow Dataset."},
    {StringId::kPoolDatasetFileMissing, "The Peak Flow Dataset station file '%1' specified in the manifest was not "
                                        "found in '%2'.\nUnable to create Pooling Group."},
    {StringId::kDatasetStationNumberMismatch,
     "The Peak Flow Dataset statuin file '%1' does not contain expected station number '%2'"},
    {StringId::kNoticeNotSuitableForPooling, "Note the station is designated as 'not suitable for pooling'."},
    {StringId::kNoticeNotSuitableForQmed, "Note the station is designated as 'not suitable for QMED'."},
    {StringId::kInvalidStationFile, "Invalid station file"},
    {StringId::kAreaInvalid, "Catchment area must be >0"},
    {StringId::kBfihost19Invalid, "BFIHOST19 must be >0 and <=1"},
    {StringId::kFarlInvalid, "FARL must be between 0 and 1"},
    {StringId::kSaarInvalid, "SAAR must be between 0 and 10,000"},
    {StringId::kUrbext2000Invalid, "URBEXT2000 must be between 0 and 1"},
    {StringId::kCentroidMissing, "Catchment centroid must be specified"},
    {StringId::kFpextInvalid, "FPEXT must be between 0 and 1"},
    {StringId::kNoticeNotSuitableShortRecord,
     "Note the station is designated as 'not suitable for pooling'.\nShort record length (%1!d!yrs)."},
    {StringId::kNoticeShortRecord, "Short record length (%1!d!yrs)."},
    {StringId::kQmedPotDataError,
     "There is an error within the POT data\nAMAX data will be used to estimate the QMED"},
    {StringId::kSiteNameRequired, "Site name is required"},
    {StringId::kSiteNumberRequired, "Site number is required"},
    {StringId::kNoticeUrbextAboveLimit, "Your at-site URBEXT is greater than your pool limit."},
    {StringId::kNoticeUafCapped, "The UAF has been set to the maximum UAF of 10"},
    {StringId::kPoolFilesNotLoaded, "The following station files were not loaded from the folder %1!s! as they are "
                                    "invalid or not compatible with the chosen method: %2!s! "},
    {StringId::kUrbext2015Invalid, "URBEXT2015 must be between 0 and 1"},
    {StringId::kBfihost19ScaledInvalid, "BFIHOST19scaled must be >0 and <=1"},
    {StringId::kSaar9120Invalid, "SAAR9120 must be between 0 and 10,000"},
    {StringId::kFarl2015Invalid, "FARL2015 must be between 0 and 1"},
};

constexpr bool IsSortedById()
{
    // Each row is compared with the one before it, so an empty or one-row table counts as sorted.
    for (std::size_t i = 1; i < std::size(kStringTable); ++i)
    {
        // Using ">=" rejects equal neighbours, so a duplicate id fails the check just as a
        // misordered one does.
        if (kStringTable[i - 1].id >= kStringTable[i].id)
            return false;
    }
    return true;
}
// A misordered row breaks the build instead of making lower_bound silently miss entries.
static_assert(IsSortedById(), "string table entries must be sorted by id and unique");

}  // namespace

CExtString LoadStringTableText(int id)
{
    const auto* end = std::end(kStringTable);
    // The comparator takes the row first and the key second, as lower_bound requires. It yields
    // the first row whose id is not less than the key. For example, 62550 is not in the table, so
    // the search lands on the 62552 row.
    const auto* found = std::lower_bound(std::begin(kStringTable), end, id,
                                         [](const StringTableEntry& entry, int key) { return entry.id < key; });
    // This covers both an id past the last row and an id that falls in a gap, as with 62550
    // landing on 62552; both give an empty text.
    if (found == end || found->id != id)
        return CExtString();
    return CExtString(found->text);
}

CExtString FormatStringTableText(int id, std::initializer_list<CMessageInsert> inserts)
{
    // An unknown id hands an empty text to FormatMessageText.
    return FormatMessageText(LoadStringTableText(id), inserts);
}
