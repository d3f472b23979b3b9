#pragma once

// The XML design-flood report of one pooling group: the site of interest
// with its catchment descriptors, the analysis settings, the pooled
// growth-curve results (members, rejected stations, pooled L-moments, fitted
// distributions, goodness of fit and heterogeneity), the growth curves and
// flood frequency curves at the project's return periods, and the QMED
// estimate with its donors.
//
// The report reads the open project (GetProjectDocument) and the group. The
// whole document is built in memory and saved without the serialiser's own
// escaping: every text that comes from a user or a file goes through
// EscapeText, fixed texts are written as they stand. Numbers are formatted by
// fmt; a number that is not finite (an undefined ratio, a parameter of a
// zero skewness) is written as an empty text.
//
// Building a report leaves the group's urban-adjustment flag and its modified
// flag as they were.

#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "text/ExtString.h"
#include "series/Object.h"

class CDocTarnelQOV;
class CGoodnessOfFitResult;
class CHeterogeneityResult;
class CPoolingGroup;
class CStation;

class CXmlReportWriter : public CObject
{
public:
    // Builds the report and writes it to the path (a temporary file in the
    // target folder renamed over the target), indented by tabs, UTF-8. On
    // failure "Unable to save report file <path>" is shown (OK, no icon),
    // the old file is left as it was and the result is false; also when
    // there is not enough memory to make the report's text whole. False
    // without an open project.
    bool Save(CPoolingGroup& group, const CExtString& path);
    // For a caller that tells the failure itself: with a place given, Save
    // shows no box and leaves its reason there. Null, the default: the box.
    void SetFailureReason(std::string* reason) { m_failureReason = reason; }
    // Save for one file of a set that the caller flushes to disk once,
    // renames and reports on: the report is created at the path, which
    // must be free (WriteNewFile: not flushed, nothing left on failure), and
    // nothing is shown; on failure reason receives why. A report whose text
    // cannot be made whole throws std::bad_alloc, as BuildReportText: the
    // set cannot be whole either.
    bool SaveSetMember(CPoolingGroup& group, const CExtString& path, std::string& reason);
    // The whole report of the group; an empty document without an open
    // project.
    pugi::xml_document BuildReport(CPoolingGroup& group);
    // The report's text as Save writes it. Throws std::bad_alloc when the
    // tree or its text cannot be made whole (CXmlMemory, CTextStream).
    std::string BuildReportText(CPoolingGroup& group);

    // "&", double quote, "'", "<" and ">" as "&amp;", "&quot;", "&apos;",
    // "&lt;" and "&gt;"; every other byte copied.
    static CExtString EscapeText(std::string_view text);
    // "QMED_None" ... "QMED_Q5" for the QMED methods 0 to 7; empty for any
    // other number.
    static CExtString GetQmedMethodCode(int method);

    // --- Station elements, each appended to parent. A station whose number
    // is the site of interest's counts as the site.
    // Name, then (not for the site) Distance, UseQmedObsDeurbanised, QmedObs,
    // QmedDeurbanised, QmedCDsUrban, QmedCDsRural and QmedRatio.
    void WriteStationQmed(pugi::xml_node parent, CPoolingGroup& group, CStation& station, bool useDeurbanised);
    // "Suitability" with the QMED and pooling flags, the counted years, the
    // non-flood years, the trend test when there is one and the group's
    // comment (the donor comment with donorComment) when there is one. The
    // new element.
    pugi::xml_node WriteSuitability(pugi::xml_node parent, CPoolingGroup& group, CStation& station,
                                    bool donorComment);
    // "CatchmentDescriptors" in the member form of the method year.
    void WriteCatchmentDescriptors(pugi::xml_node parent, CPoolingGroup& group, CStation& station);
    // A donor "Station": WriteStationQmed, WriteSuitability (donor comment)
    // and WriteCatchmentDescriptors.
    void WriteDonorStation(pugi::xml_node parent, CPoolingGroup& group, CStation& station, bool useDeurbanised);
    // A donor "Station" followed by the centroid and, not for the site, the
    // record length and the donor weight.
    void WriteUnusedDonorStation(pugi::xml_node parent, CPoolingGroup& group, CStation& station,
                                 bool useDeurbanised);

    // --- Parts of the growth-curve results that depend on one number each.
    // The weight of an unused donor d km from the site: the weight it would
    // have as the only donor, the correlation rho(d) of the method year
    // (CalcDonorCorrelation), so that the report agrees with the donor table.
    static double GetDonorWeight(int methodYear, double distanceKm);
    // The critical discordancy of a group of n discordancy values: 1.333 up
    // to 5, then 1.648, 1.917, 2.140, 2.329, 2.491, 2.632, 2.757, 2.869 and
    // 2.971 for 6 to 14, and 3.000 from 15.
    static double GetDiscordancyCriticalValue(int n);
    // The verdict on H2: below 1, below 2, below 4, otherwise (also for an
    // H2 that is not a number).
    static const char* GetHeterogeneityNote(double h2);
    // "GoodnessOfFit" with the Z values of GL, GEV, P3, GP and KAP3 and, in
    // 2025, "GL NFY" from the non-flood-years result.
    static void WriteGoodnessOfFit(pugi::xml_node parent, const CGoodnessOfFitResult& result,
                                   const CGoodnessOfFitResult& nonFloodYears, bool method2025);
    // A "Distribution" of the fitted parameters (location, scale, shape and
    // h; for P3 mean, standard deviation and skewness, written as location
    // mean - 2 sd / skew, scale skew sd / 2 and shape (2 / skew)^2, without
    // h), with its bound when it has one.
    static void WriteDistribution(pugi::xml_node parent, int code, std::span<const double> fit);
    // An element of that name with H2 and its verdict.
    static void WriteHeterogeneity(pugi::xml_node parent, const char* name, const CHeterogeneityResult& result);

private:
    void WriteSiteOfInterest(pugi::xml_node parent, const CDocTarnelQOV& document, CStation& site);
    void WriteAnalysisSettings(pugi::xml_node parent, pugi::xml_node notes, const CDocTarnelQOV& document,
                               CPoolingGroup& group, CStation* site);
    // GrowthCurveResults into parent; the two curve sections into curves.
    void WriteGrowthCurveResults(pugi::xml_node parent, pugi::xml_document& curves, const CDocTarnelQOV& document,
                                 CPoolingGroup& group);
    void WriteMember(pugi::xml_node parent, const CDocTarnelQOV& document, CPoolingGroup& group, CStation& station,
                     double distance, double discordancy, int discordancyCount, unsigned& totalYears);
    void WriteRejectedStation(pugi::xml_node parent, const CDocTarnelQOV& document, CPoolingGroup& group,
                              CStation& station, double distance);
    void WriteFittedCurves(pugi::xml_node parent, pugi::xml_document& curves, const CDocTarnelQOV& document,
                           CPoolingGroup& group);
    void WriteQmedResults(pugi::xml_node parent, const CDocTarnelQOV& document, CPoolingGroup& group, CStation* site);

    std::string* m_failureReason = nullptr;
};
