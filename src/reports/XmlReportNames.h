/*
 * Holds the element names, attribute names and fixed texts that the report writer's files reach
 * through the alias X, so that each tag is spelled in only one place. The growth-curve writer and
 * the station writer both draw on it, so the elements they share come out with matching names.
 * Some names serve several roles: kRural and kUrban name the children of FittedParameters and of
 * both curve sections, and kDistribution names a fitted distribution as well as a goodness-of-fit
 * entry. Some constants share a text but are separate entries, such as kName and kAttrName, or
 * kRural and kTypeRural, so changing one leaves the other as it is.
 */
#pragma once

// Element names, attribute names and fixed texts of the XML design-flood
// report, in one place.

namespace XmlReport
{
// Declaration.
inline constexpr char kAttrVersion[] = "version";
inline constexpr char kAttrEncoding[] = "encoding";
inline constexpr char kAttrStandalone[] = "standalone";
// Values for the three declaration attribute names above: XML 1.0, UTF-8 encoding and standalone
// yes.
inline constexpr char kXmlVersion[] = "1.0";
inline constexpr char kXmlEncoding[] = "UTF-8";
inline constexpr char kXmlStandalone[] = "yes";

// Skeleton.
inline constexpr char kRoot[] = "TARNEL";
// Children of the root that hold the report's header and notes.
inline constexpr char kMeta[] = "Meta";
inline constexpr char kTitle[] = "Title";
inline constexpr char kProductVersion[] = "ProductVersion";
inline constexpr char kCreated[] = "Created";
inline constexpr char kPooledEstimationAnalysis[] = "PooledEstimationAnalysis";
inline constexpr char kNotes[] = "Notes";
inline constexpr char kNote[] = "Note";
inline constexpr char kPeakFlowsDataset[] = "PeakFlowsDataset";
inline constexpr char kMethod[] = "Method";
inline constexpr char kSupplementaryDataUsed[] = "SupplementaryDataUsed";
inline constexpr char kSupplementaryDataFolder[] = "SupplementaryDataFolder";

// Fixed texts written as content, not names, so spaces and punctuation are allowed.
inline constexpr char kReportTitle[] = "UK Design Flood Estimation";
// The trailing space keeps the version text apart from the prefix when the two are joined.
inline constexpr char kProductVersionPrefix[] = "TARNEL ";
// A strftime-style pattern: two-digit day, month and four-digit year joined by dashes, then
// 24-hour hours, minutes and seconds.
inline constexpr char kCreatedFormat[] = "%d-%m-%Y %H:%M:%S";
inline constexpr char kNotesTitle[] = "Summary of ESS/Pooled Estimation Analysis using the QOV Statistical Method";

// Site of interest.
inline constexpr char kSiteOfInterest[] = "SiteOfInterest";
inline constexpr char kNumber[] = "Number";
inline constexpr char kName[] = "Name";
inline constexpr char kLocation[] = "Location";
// Attribute names carried by the Location element, not element names.
inline constexpr char kAttrEasting[] = "Easting";
inline constexpr char kAttrNorthing[] = "Northing";
inline constexpr char kCatchmentArea[] = "CatchmentArea";

// Catchment descriptors (site and member forms).
inline constexpr char kCatchmentDescriptors[] = "CatchmentDescriptors";
// The member form of the catchment descriptors uses one of each pair by method year: SAAR9120,
// FARL2015, URBEXT2015 and BFIHOST19Scaled under the 2025 method, otherwise SAAR6190, FARL,
// URBEXT2000 and BFIHOST19.
inline constexpr char kArea[] = "Area";
inline constexpr char kSAAR6190[] = "SAAR6190";
inline constexpr char kSAAR9120[] = "SAAR9120";
inline constexpr char kBFIHOST19[] = "BFIHOST19";
inline constexpr char kBFIHOST19Scaled[] = "BFIHOST19Scaled";
inline constexpr char kFPEXT[] = "FPEXT";
inline constexpr char kFARL[] = "FARL";
inline constexpr char kFARL2015[] = "FARL2015";
inline constexpr char kURBEXT2000[] = "URBEXT2000";
inline constexpr char kURBEXT2015[] = "URBEXT2015";
// The units attribute and its values are for the site form; the member form writes no units.
inline constexpr char kAttrUnits[] = "units";
inline constexpr char kUnitsKm2[] = "km2";
inline constexpr char kUnitsMm[] = "mm";
inline constexpr char kUnitsYears[] = "yrs";
inline constexpr char kUnitsPercent[] = "%";
inline constexpr char kUnitsMetres[] = "m";
inline constexpr char kUnitsFlow[] = "m3/s";

// Analysis settings.
inline constexpr char kAnalysisSettings[] = "AnalysisSettings";
inline constexpr char kAtSiteData[] = "AtSiteData";
// A boolean attribute name, written with kTrue or kFalse.
inline constexpr char kAttrPresent[] = "present";
inline constexpr char kSuitablePooling[] = "SuitablePooling";
inline constexpr char kSuitableQmed[] = "SuitableQmed";
inline constexpr char kRecordLength[] = "RecordLength";
inline constexpr char kAM[] = "AM";
inline constexpr char kPOT[] = "POT";
inline constexpr char kUrbanisation[] = "Urbanisation";
inline constexpr char kAttrUserDefined[] = "userDefined";
inline constexpr char kURBEXT[] = "URBEXT";
inline constexpr char kURBAN[] = "URBAN";
inline constexpr char kBuiltUpProportion[] = "OSOpenBuiltUpExtentProportion";
inline constexpr char kUrbanArea[] = "UrbanArea";
inline constexpr char kPRimp[] = "PRimp";
inline constexpr char kImperviousFactor[] = "ImperviousFactor";
inline constexpr char kUAF[] = "UAF";
inline constexpr char kGrowthCurveSettings[] = "GrowthCurveSettings";
inline constexpr char kDistanceMeasureMethod[] = "DistanceMeasureMethod";
// Values written as the text of DistanceMeasureMethod, so the space in the first is allowed.
inline constexpr char kSmallCatchment[] = "Small catchment";
inline constexpr char kStandard[] = "Standard";
inline constexpr char kURBEXTThreshold[] = "PoolingGroupURBEXTThreshold";
inline constexpr char kDeurbaniseGroup[] = "DeurbanisePoolingGroupLMoments";
inline constexpr char kUseAtSiteData[] = "UseAtSiteData";
inline constexpr char kDeurbaniseSite[] = "DeurbaniseAtSiteLMoments";
inline constexpr char kQmedSettings[] = "QmedSettings";
inline constexpr char kAttrMethod[] = "method";

// Notes of the analysis settings, in their order.
inline constexpr char kNoteNotSuitableForPooling[] = "Note the station is designated as 'not suitable for pooling'.";
// The braces are a placeholder for fmt formatting, filled with the record length in years.
inline constexpr char kNoteShortRecord[] = "Short record length ({}yrs).";
// Holds a line break, so the note spans two lines in the written text.
inline constexpr char kNoteDeurbanisation[] =
    "The application of deurbanisation of L-moments is inconsistent.\nPlease see guidance.";
inline constexpr char kNoteNotSuitableForQmed[] = "Note the station is designated as 'not suitable for QMED'.";

// QMED results.
inline constexpr char kQmedResults[] = "QmedResults";
inline constexpr char kChannelDimension[] = "ChannelDimension";
inline constexpr char kBankChannelWidth[] = "BankChannelWidth";
inline constexpr char kFlowVariability[] = "FlowVariability";
inline constexpr char kQ5Flow[] = "Q5Flow";
inline constexpr char kQ10Flow[] = "Q10Flow";
inline constexpr char kBaseFlowIndex[] = "BaseFlowIndex";
inline constexpr char kDonorSelectionCriteria[] = "DonorSelectionCriteria";
inline constexpr char kOnlySuitableQmed[] = "OnlySuitableQmed";
inline constexpr char kDonorAdjustedFSE[] = "DonorAdjustedFSE";
inline constexpr char kNoDonors[] = "NoDonors";
inline constexpr char kDonorStations[] = "DonorStations";
inline constexpr char kUnusedDonorStations[] = "UnusedDonorStations";
inline constexpr char kQmed[] = "Qmed";
// Each curve value under a ReturnPeriod is a Value element that carries the distribution
// attribute.
inline constexpr char kValue[] = "Value";
// The type attribute takes one of the three texts that follow.
inline constexpr char kAttrType[] = "type";
inline constexpr char kTypeRural[] = "Rural";
inline constexpr char kTypeObserved[] = "Observed";
inline constexpr char kTypeUrban[] = "Urban";

// Stations.
inline constexpr char kStation[] = "Station";
// Members write Distance at three decimals and leave it out when it is 0, rejected stations always
// write it, empty when 0, and donors write it at two decimals.
inline constexpr char kDistance[] = "Distance";
inline constexpr char kUseQmedObsDeurbanised[] = "UseQmedObsDeurbanised";
inline constexpr char kQmedObs[] = "QmedObs";
inline constexpr char kQmedDeurbanised[] = "QmedDeurbanised";
inline constexpr char kQmedCDsUrban[] = "QmedCDsUrban";
inline constexpr char kQmedCDsRural[] = "QmedCDsRural";
inline constexpr char kQmedRatio[] = "QmedRatio";
inline constexpr char kSuitability[] = "Suitability";
// Used in the member and rejected-station records, inside Suitability, and in the unused-donor
// element.
inline constexpr char kYearsOfData[] = "YearsOfData";
inline constexpr char kNonFloodYears[] = "NonFloodYears";
// Holds the non-flood share of counted years at two decimals, empty when no years are counted.
inline constexpr char kAttrPercentage[] = "percentage";
inline constexpr char kMannKendall[] = "MannKendall";
inline constexpr char kAttrSignificance[] = "significance";
// Written as the significance when the trend's significance is 0; any other value is written as
// its number.
inline constexpr char kSignificanceNone[] = "None";
inline constexpr char kComments[] = "Comments";
// Unused-donor centroid coordinates, written as whole numbers.
inline constexpr char kCentroidX[] = "CentroidX";
inline constexpr char kCentroidY[] = "CentroidY";
// The unused donor's weight, at three decimals.
inline constexpr char kWeight[] = "Weight";

// Growth-curve results.
inline constexpr char kGrowthCurveResults[] = "GrowthCurveResults";
inline constexpr char kPoolingGroup[] = "PoolingGroup";
// Prepended to PoolingGroup only after every member has been written, so it holds the summed
// years.
inline constexpr char kAttrTotalYearsOfData[] = "totalYearsOfData";
inline constexpr char kPoolingGroupRejected[] = "PoolingGroupRejected";
// This and the attributes that follow are written on each member and rejected Station as the texts
// of true or false.
inline constexpr char kAttrModified[] = "modified";
// On the site's URBEXT when the value in use is an adjusted one: its name
// ("URBEXT2000 (expanded to 2026)") and the descriptor as read.
inline constexpr char kAttrLabel[] = "label";
inline constexpr char kAttrDescriptorValue[] = "descriptorValue";
inline constexpr char kAttrFromSupplementary[] = "fromSupplementaryDataFolder";
inline constexpr char kAttrQmedSuitability[] = "qmedSuitability";
inline constexpr char kAttrPoolingSuitability[] = "poolingSuitability";
inline constexpr char kAttrShortRecord[] = "shortRecord";
// Set only for members; rejected stations carry no discordancy.
inline constexpr char kAttrDiscordant[] = "discordant";
inline constexpr char kQmedAM[] = "QmedAM";
inline constexpr char kLCVObserved[] = "LCVObserved";
inline constexpr char kLCVDeurbanised[] = "LCVDeurbanised";
inline constexpr char kLSKEWObserved[] = "LSKEWObserved";
inline constexpr char kLSKEWDeurbanised[] = "LSKEWDeurbanised";
// The NFY forms are the non-flood-years counterparts of the four names above, written only for
// members under the 2025 method.
inline constexpr char kLCVObservedNFY[] = "LCVObservedNFY";
inline constexpr char kLCVDeurbanisedNFY[] = "LCVDeurbanisedNFY";
inline constexpr char kLSKEWObservedNFY[] = "LSKEWObservedNFY";
inline constexpr char kLSKEWDeurbanisedNFY[] = "LSKEWDeurbanisedNFY";
inline constexpr char kDiscordancy[] = "Discordancy";
// GrowthCurveLmoments is always written; the NFY form only under the 2025 method. Either may be
// empty if the pooled calculation fails.
inline constexpr char kGrowthCurveLmoments[] = "GrowthCurveLmoments";
inline constexpr char kGrowthCurveLmomentsNFY[] = "GrowthCurveLmomentsNFY";
inline constexpr char kLCVRural[] = "LCVRural";
inline constexpr char kLCVUrban[] = "LCVUrban";
inline constexpr char kLSkewRural[] = "LSkewRural";
inline constexpr char kLSkewUrban[] = "LSkewUrban";
inline constexpr char kFittedParameters[] = "FittedParameters";
// The same two names are used under FittedParameters and under both curve sections.
inline constexpr char kRural[] = "Rural";
inline constexpr char kUrban[] = "Urban";
// Names a fitted distribution under FittedParameters and a Z entry under GoodnessOfFit.
inline constexpr char kDistribution[] = "Distribution";
// An attribute that happens to share its text with the Name element.
inline constexpr char kAttrName[] = "Name";
inline constexpr char kParameterLocation[] = "Location";
inline constexpr char kParameterScale[] = "Scale";
inline constexpr char kParameterShape[] = "Shape";
// H and Bound are written only when the distribution's shown parameters include them.
inline constexpr char kParameterH[] = "H";
inline constexpr char kBound[] = "Bound";
inline constexpr char kGoodnessOfFit[] = "GoodnessOfFit";
// True while the absolute value of Z is below 1.645.
inline constexpr char kAttrAcceptableFit[] = "acceptableFit";
inline constexpr char kHeterogeneity[] = "Heterogeneity";
// Written only under the 2025 method, from the non-flood-years result.
inline constexpr char kHeterogeneityNFY[] = "HeterogeneityNFY";
inline constexpr char kH2[] = "H2";

// Heterogeneity verdicts on H2, from the lowest band up.
inline constexpr char kHomogeneousNote[] =
    "The pooling group is acceptably homogeneous and a review of the pooling group is not required.";
// GetHeterogeneityNote chooses among the notes by H2: below 1 the homogeneous note, from 1 up to 2
// this one, from 2 up to 4 the next, and from 4 upward the last.
inline constexpr char kPossiblyHeterogeneousNote[] =
    "The pooling group is possibly heterogeneous and a review of the pooling group is optional.";
inline constexpr char kHeterogeneousNote[] =
    "The pooling group is heterogeneous and a review of the pooling group is desirable.";
inline constexpr char kStronglyHeterogeneousNote[] =
    "The pooling group is strongly heterogeneous and a review of the pooling group is essential.";

// Curve sections.
inline constexpr char kStandardisedGrowthCurves[] = "StandardisedGrowthCurves";
// Spelled as it stands; the text must match whatever reads the report.
inline constexpr char kFloodFrequenceCurve[] = "FloodFrequenceCurve";
// Each return period gets one of these in all four curve sections, even when no distribution fills
// it.
inline constexpr char kReturnPeriod[] = "ReturnPeriod";
// The return period in years, written with no decimals.
inline constexpr char kAttrYear[] = "year";
// Holds the distribution's short name on each Value.
inline constexpr char kAttrDistribution[] = "distribution";

// The two texts written for boolean attributes and elements.
inline constexpr char kTrue[] = "true";
inline constexpr char kFalse[] = "false";
}  // namespace XmlReport
