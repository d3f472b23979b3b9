#pragma once

// Element and attribute names and fixed texts of the project file.

namespace ProjectXml
{
// The declaration is the station files' one (StationXmlNames.h).

// Root and its attributes.
inline constexpr char kProject[] = "Project";
inline constexpr char kAttrVersion[] = "version";
inline constexpr char kAttrTarnelVersion[] = "tarnelVersion";
inline constexpr char kAttrTarnelMethod[] = "tarnelMethod";
inline constexpr char kAttrPeakFlowsDataset[] = "peakFlowsDataset";
inline constexpr char kAttrPeakFlowsDatasetVersion[] = "peakFlowsDatasetVersion";
inline constexpr char kAttrCreated[] = "created";

// Settings.
inline constexpr char kSupplementaryStationPath[] = "SupplementaryStationPath";
inline constexpr char kAttrActive[] = "active";
inline constexpr char kReturnPeriods[] = "ReturnPeriods";
inline constexpr char kReturnPeriod[] = "ReturnPeriod";
inline constexpr char kOptions[] = "Options";
inline constexpr char kConfidenceIntervals[] = "ConfidenceIntervals";
inline constexpr char kResampling[] = "Resampling";
inline constexpr char kMin[] = "Min";
inline constexpr char kMax[] = "Max";
inline constexpr char kConfidence[] = "Confidence";
inline constexpr char kSeedUseTime[] = "SeedUseTime";
inline constexpr char kSeed[] = "Seed";
inline constexpr char kDisplay[] = "Display";
inline constexpr char kPotDispersion[] = "POTDispersion";
inline constexpr char kUseRejectedPeriods[] = "UseQOVRejectedPORs";
inline constexpr char kEstimateQmedFromPot[] = "EstimateQMEDFromPOT";

// Site of interest.
inline constexpr char kSiteOfInterest[] = "SiteOfInterest";
inline constexpr char kStandardise[] = "Standardise";
// The historical-data analysis's option; written only when not the
// default (not standardised), so that older files lack it.
inline constexpr char kHistoricStandardise[] = "HistoricStandardise";
inline constexpr char kDistributions[] = "Distributions";
inline constexpr char kFitting[] = "Fitting";
inline constexpr char kTechnique[] = "Technique";
inline constexpr char kSkewness[] = "Skewness";
inline constexpr char kStation[] = "Station";
inline constexpr char kAttrModified[] = "modified";

// Pooling groups.
inline constexpr char kPoolingGroups[] = "PoolingGroups";
inline constexpr char kPoolingGroup[] = "PoolingGroup";
inline constexpr char kAttrSelected[] = "selected";

// Distribution elements by distribution code: the single-site selection uses
// codes 0 to 6, the pooled one also 7 (written only in method year 2025).
inline constexpr const char* kDistributionNames[] = {"GLO", "GUM", "GEV", "LN3", "PE3", "GPA", "KAP", "GLNFY"};
inline constexpr int kSiteDistributionCount = 7;
inline constexpr int kPooledDistributionCount = 8;

// Booleans: exactly "true" reads as true.
inline constexpr char kTrue[] = "true";
inline constexpr char kFalse[] = "false";

// File versions: 6 for method year 2008, 7 for 2025; a file above 7 is newer
// than this program, one below 6 older.
inline constexpr unsigned kFileVersion2008 = 6;
inline constexpr unsigned kFileVersion2025 = 7;

// Time formats of the "created" attribute and of the package file names.
inline constexpr char kCreatedFormat[] = "%d-%m-%Y %H:%M:%S";
inline constexpr char kPackageStampFormat[] = "%Y_%m_%d_%H%M_%S";
inline constexpr char kProjectExtension[] = ".txml";
}  // namespace ProjectXml
