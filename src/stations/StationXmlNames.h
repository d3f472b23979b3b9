/*
 * Holds, as inline constexpr char arrays, the names and fixed values used in station XML: the
 * declaration's attributes and values, the descriptor document's elements and attributes, the
 * "Station" element's parts, and the extensions of station and series files. Each name is inline
 * constexpr in a header, so every including file shares one object. Nothing here parses or writes.
 * Code that reads or writes takes its spelling from these constants, so changing one changes the
 * text that code writes and looks for.
 */
#pragma once

// Element and attribute names of the station XML forms: the descriptor
// document of a station file and the "Station" element of project and
// pooling-group files.

namespace StationXml
{
// Declaration.
inline constexpr char kAttrEncoding[] = "encoding";
inline constexpr char kAttrStandalone[] = "standalone";
inline constexpr char kXmlVersion[] = "1.0";
inline constexpr char kXmlEncoding[] = "UTF-8";
inline constexpr char kXmlStandalone[] = "yes";

// Descriptor document.
inline constexpr char kQovDescriptors[] = "QOVDescriptors";
inline constexpr char kExportedDescriptors[] = "QOVCDROMExportedDescriptors";
inline constexpr char kAttrVersion[] = "version";
// The value given to the "version" attribute of the descriptor document.
inline constexpr char kDescriptorsVersion[] = "5.0.0";
inline constexpr char kAttrCreator[] = "creator";
inline constexpr char kCatchmentDescriptors[] = "CatchmentDescriptors";
inline constexpr char kCatchmentAverageDdf[] = "CatchmentAverageDDFValues";
inline constexpr char kCatchmentAverageDdf2013[] = "CatchmentAverageDDF2013Values";
inline constexpr char kPointDdf[] = "PointDDFValues";
inline constexpr char kGaugingStation[] = "GaugingStation";
inline constexpr char kAttrNumber[] = "number";
inline constexpr char kAttrNumberGenerated[] = "numberGenerated";
inline constexpr char kAttrName[] = "name";
inline constexpr char kAttrLocation[] = "location";
inline constexpr char kComments[] = "Comments";
inline constexpr char kComment[] = "Comment";
inline constexpr char kAttrType[] = "type";
inline constexpr char kUsages[] = "Usages";
inline constexpr char kTrends[] = "Trends";
inline constexpr char kMannKendall[] = "MannKendall";
inline constexpr char kValue[] = "value";
inline constexpr char kSignificance[] = "significance";
inline constexpr char kAttrComment[] = "comment";

// "Station" element.
inline constexpr char kStation[] = "Station";
inline constexpr char kAttrChecksum[] = "checksum";
inline constexpr char kAttrModified[] = "modified";
inline constexpr char kAnnualMaxima[] = "AnnualMaxima";
inline constexpr char kPeaksOverThreshold[] = "PeaksOverThreshold";
inline constexpr char kHistoricData[] = "HistoricData";

// Station files and the series text files beside them.
inline constexpr char kStationFileExtension[] = "XML";
// Extensions are written without a leading dot, in upper case as shown.
inline constexpr char kAmFileExtension[] = "AM";
inline constexpr char kPotFileExtension[] = "PT";
inline constexpr char kHistoricFileExtension[] = "HIST";
}  // namespace StationXml
