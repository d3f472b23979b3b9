/*
 * Keeps every element, attribute and fixed value text of the PoolingGroup element of project files
 * as inline constexpr C strings in one namespace, so the writer, the reader and the tests share
 * one spelling. Inline constexpr gives each name a single definition, even though every source
 * file that includes this header sees it. The names are grouped by child element: site of
 * interest, search options, urbanisation, QMED, date validation, donors, stations and suitability
 * comments. The boolean texts and the load messages come last. The messages are fmt-style format
 * strings whose {} slots are filled in order.
 */
#pragma once

// Element, attribute and fixed value texts of the "PoolingGroup" element of
// project files, in one place for the writer, the reader and the tests.

namespace PoolingGroupXml
{

// The root element of one group; kAttrName is the attribute that holds the group's name.
inline constexpr const char* kPoolingGroup = "PoolingGroup";
inline constexpr const char* kAttrName = "name";

// The site element and its attributes: the station number and the two membership flags.
inline constexpr const char* kSiteOfInterest = "SiteOfInterest";
inline constexpr const char* kAttrNumber = "number";
inline constexpr const char* kAttrIncludeInGroup = "includeInGroup";
inline constexpr const char* kAttrRejectedFromGroup = "rejectedFromGroup";

// Child elements that hold the group's search and de-urbanisation options, one element per option.
inline constexpr const char* kURBEXTMax = "URBEXTMax";
inline constexpr const char* kSmallCatchmentMethod = "SmallCatchmentMethod";
inline constexpr const char* kOnlySitesSuitableForPooling = "OnlySitesSuitableForPooling";
inline constexpr const char* kUseAtSiteDataQMED = "UseAtSiteDataQMED";
inline constexpr const char* kUseAtSiteDataGrowthCurve = "UseAtSiteDataGrowthCurve";
inline constexpr const char* kDeurbaniseSiteLMoments = "DeurbaniseSiteLMoments";
inline constexpr const char* kDeurbaniseGroupLMoments = "DeurbaniseGroupLMoments";

// The urbanisation element and its children; the two Strategy texts below are the fixed values
// that element can hold, and they differ only in the suffix.
inline constexpr const char* kUrbanisation = "Urbanisation";
inline constexpr const char* kStrategy = "Strategy";
inline constexpr const char* kStrategy2025 = "URBANSTRATEGY2025";
inline constexpr const char* kStrategy2008 = "URBANSTRATEGY";
inline constexpr const char* kAdjustmentSelected = "AdjustmentSelected";
inline constexpr const char* kUserDefined = "UserDefined";
inline constexpr const char* kUserValue = "UserValue";
inline constexpr const char* kUserValueType = "UserValueType";
inline constexpr const char* kPrimp = "Primp";
inline constexpr const char* kImperviousFactor = "ImperviousFactor";
inline constexpr const char* kUrbanArea = "UrbanArea";

// The QMED element, its method and user value, and the inputs of the channel-width and
// flow-variability methods.
inline constexpr const char* kQMED = "QMED";
inline constexpr const char* kEstimationMethod = "EstimationMethod";
inline constexpr const char* kUserDefinedValue = "UserDefinedValue";
inline constexpr const char* kBCW = "BCW";
inline constexpr const char* kQ5 = "Q5";
inline constexpr const char* kQ10 = "Q10";
inline constexpr const char* kBFI = "BFI";

// Date validation settings and the donor search limits.
inline constexpr const char* kDateValidation = "DateValidation";
inline constexpr const char* kReturnPeriod = "ReturnPeriod";
inline constexpr const char* kURBEXTYear = "URBEXTYear";
inline constexpr const char* kDonorURBEXTMax = "DonorURBEXTMax";
inline constexpr const char* kDonorQMEDSuitableOnly = "DonorQMEDSuitableOnly";

// The donor list, where each Donor carries station numbers and the selected and de-urbanised flags
// as attributes.
inline constexpr const char* kDonors = "Donors";
inline constexpr const char* kDonor = "Donor";
inline constexpr const char* kAttrStation = "station";
inline constexpr const char* kAttrSupplementaryStation = "supplementaryStation";
inline constexpr const char* kAttrSelected = "selected";
inline constexpr const char* kAttrDeurbanisedQMED = "deurbanisedQMED";
inline constexpr const char* kDonorComments = "DonorComments";

// Station lists; the NRFA and Supplementary children split each list by source.
inline constexpr const char* kStations = "Stations";
inline constexpr const char* kRejectedStations = "RejectedStations";
inline constexpr const char* kNRFA = "NRFA";
inline constexpr const char* kSupplementary = "Supplementary";
inline constexpr const char* kStation = "Station";
inline constexpr const char* kAttrModified = "modified";

// Per-station suitability comments, keyed by the stationNumber attribute.
inline constexpr const char* kSuitabilityComments = "SuitabilityComments";
inline constexpr const char* kComment = "Comment";
inline constexpr const char* kAttrStationNumber = "stationNumber";

// Boolean attribute texts, written in lowercase.
inline constexpr const char* kTrue = "true";
inline constexpr const char* kFalse = "false";

// The load message of a QMED method that is not one of the program's; the
// group keeps its default method.
inline constexpr const char* kUnknownQmedMethod = "Unknown QMED estimation method '{}' in pooling group '{}'; the default method is used.";

// The number of a station entry without a number attribute, in messages.
inline constexpr const char* kNoNumber = "(none)";

// The load message of a donor station that could not be obtained.
inline constexpr const char* kDonorNotLoaded = "Failed to load station {} into donor group";

}  // namespace PoolingGroupXml
