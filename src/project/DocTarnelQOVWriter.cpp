// Writing the project file. Every number is formatted by fmt, never through
// the C locale, so the bytes do not depend on the process's locale.

#include "project/DocTarnelQOV.h"

#include <ctime>
#include <new>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "pooling/PoolingGroup.h"
#include "project/ProgramVersion.h"
#include "project/ProjectXmlNames.h"
#include "text/TextConversion.h"
#include "files/AtomicFile.h"
#include "series/Date.h"
#include "text/XmlMemory.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"
#include "stations/StationChecksums.h"
#include "stations/StationXmlNames.h"
#include "stations/XmlCharacters.h"
#include "stations/XmlText.h"

namespace
{
namespace X = ProjectXml;

// Filled with the path and the reason from the atomic write or the out-of-memory text.
constexpr char kSaveFailedMessage[] = "Unable to save project file {}. {}";
constexpr char kIndent[] = "\t";

// Booleans are written with the project schema's own true and false texts.
const char* BoolText(bool value)
{
    return value ? X::kTrue : X::kFalse;
}

// Appends a new child on each call, so repeated names give sibling elements, as the return periods
// do.
void AppendText(pugi::xml_node parent, const char* name, const std::string& text)
{
    parent.append_child(name).text().set(text.c_str());
}

void AppendUnsigned(pugi::xml_node parent, const char* name, unsigned value)
{
    AppendText(parent, name, fmt::format("{}", value));
}

// Sets the attribute, appending it when the element lacks it.
void SetAttribute(pugi::xml_node element, const char* name, const char* value)
{
    // Avoids a second attribute of the same name when the station or group tree already carries
    // it.
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        attribute = element.append_attribute(name);
    attribute.set_value(value);
}

// Appends a copy of every top-level node of the document to parent.
void AppendDocument(pugi::xml_node parent, const pugi::xml_document& document)
{
    // Copies rather than moves, so the source document can be destroyed afterwards.
    for (const pugi::xml_node node : document.children())
        parent.append_copy(node);
}

} // namespace

// Converts to local time; if localtime_r fails, the file gets a null creation date instead of the
// save failing.
std::string CDocTarnelQOV::BuildProjectXml(std::time_t created) const
{
    std::tm local{};
    if (::localtime_r(&created, &local) == nullptr)
        return BuildProjectXml(CDateTime::MakeNull());
    // tm_year counts from 1900 and tm_mon from 0; tm_sec may reach 60 on a leap second, so a time
    // of 23:59:60 is written as 23:59:59.
    return BuildProjectXml(CDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                     local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec));
}

// Throws std::bad_alloc when the tree could not be built whole: a file
// without a part of the project is never written.
std::string CDocTarnelQOV::BuildProjectXml(const CDateTime& created) const
{
    // The tree, the stations' trees copied into it and their checksums.
    const CXmlMemory::CCheck whole;
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute(StationXml::kAttrVersion).set_value(StationXml::kXmlVersion);
    declaration.append_attribute(StationXml::kAttrEncoding).set_value(StationXml::kXmlEncoding);
    declaration.append_attribute(StationXml::kAttrStandalone).set_value(StationXml::kXmlStandalone);

    // The method year picks the file version attribute and how many pooled distributions are
    // listed.
    const bool method2025 = IsMethodYear2025();
    CExtString createdText;
    FormatTime(created, createdText, X::kCreatedFormat);
    pugi::xml_node root = document.append_child(X::kProject);
    root.append_attribute(X::kAttrVersion)
        .set_value(fmt::format("{}", method2025 ? X::kFileVersion2025 : X::kFileVersion2008).c_str());
    // The program's own version is stored beside the file format version.
    root.append_attribute(X::kAttrTarnelVersion).set_value(FormatFileVersionText(GetFileVersionNumbers()).c_str());
    root.append_attribute(X::kAttrTarnelMethod).set_value(fmt::format("{}", m_methodYear).c_str());
    root.append_attribute(X::kAttrPeakFlowsDataset).set_value(m_peakFlowsDataset.GetName().c_str());
    root.append_attribute(X::kAttrPeakFlowsDatasetVersion).set_value(m_peakFlowsDataset.GetVersionText().c_str());
    root.append_attribute(X::kAttrCreated).set_value(createdText.c_str());

    pugi::xml_node supplementary = root.append_child(X::kSupplementaryStationPath);
    supplementary.append_attribute(X::kAttrActive).set_value(BoolText(m_useSupplementaryData));
    // The folder text is written only while supplementary data is active; otherwise the element is
    // empty, with active false.
    if (m_useSupplementaryData)
        supplementary.text().set(m_supplementaryFolder.c_str());

    pugi::xml_node periods = root.append_child(X::kReturnPeriods);
    // Periods in years, rounded to whole numbers: 99.6 is written as 100.
    for (double years : GetReturnPeriods(kScaleYears))
        AppendText(periods, X::kReturnPeriod, fmt::format("{:.0f}", years));

    pugi::xml_node options = root.append_child(X::kOptions);
    pugi::xml_node intervals = options.append_child(X::kConfidenceIntervals);
    AppendUnsigned(intervals, X::kResampling, static_cast<unsigned>(m_resamplingCount));
    AppendUnsigned(intervals, X::kMin, static_cast<unsigned>(m_ciMinimum));
    AppendUnsigned(intervals, X::kMax, static_cast<unsigned>(m_ciMaximum));
    AppendUnsigned(intervals, X::kConfidence, static_cast<unsigned>(m_confidenceLevel));
    // Stored as ints; any nonzero value is written as true.
    AppendText(intervals, X::kSeedUseTime, BoolText(m_seedUseTime != 0));
    AppendText(intervals, X::kSeed, fmt::format("{}", m_randomSeed));
    AppendUnsigned(intervals, X::kDisplay, m_ciDisplay);
    // Six decimals, so 0.5 is written as 0.500000.
    AppendText(options, X::kPotDispersion, fmt::format("{:.6f}", m_potDispersion));
    AppendText(options, X::kUseRejectedPeriods, BoolText(m_useRejectedPeriods != 0));
    AppendText(options, X::kEstimateQmedFromPot, BoolText(m_usePotQmed != 0));

    pugi::xml_node site = root.append_child(X::kSiteOfInterest);
    AppendUnsigned(site, X::kStandardise, static_cast<unsigned>(GetSiteStandardisation()));
    // Left out of the file when it is kNotStandardised.
    if (GetHistoricStandardiseMode() != kNotStandardised)
        AppendUnsigned(site, X::kHistoricStandardise, static_cast<unsigned>(GetHistoricStandardiseMode()));
    pugi::xml_node siteDistributions = site.append_child(X::kDistributions);
    // One element per site distribution code, named from the shared name table by code.
    for (int code = 0; code < X::kSiteDistributionCount; ++code)
        AppendUnsigned(siteDistributions, X::kDistributionNames[code],
                       static_cast<unsigned>(GetSelectedFittingOption(code)));
    pugi::xml_node siteIntervals = site.append_child(X::kConfidenceIntervals);
    AppendUnsigned(siteIntervals, X::kFitting, static_cast<unsigned>(m_siteCIFitting));
    AppendUnsigned(siteIntervals, X::kTechnique, static_cast<unsigned>(m_siteCITechnique));
    AppendUnsigned(siteIntervals, X::kSkewness, static_cast<unsigned>(m_siteCISkewness));
    // Each station's checksum is computed once for the whole file.
    CStationChecksums checksums;
    if (m_siteOfInterest)
    {
        // "modified": the station no longer matches the checksum it was read
        // with.
        pugi::xml_document stationDocument;
        const bool modified = !checksums.WriteXml(*m_siteOfInterest, stationDocument);
        // Set whatever WriteXml itself wrote, so the file's flag always matches this comparison.
        SetAttribute(stationDocument.child(X::kStation), X::kAttrModified, BoolText(modified));
        AppendDocument(site, stationDocument);
    }

    pugi::xml_node groups = root.append_child(X::kPoolingGroups);
    AppendUnsigned(groups, X::kStandardise, static_cast<unsigned>(GetPooledStandardisation()));
    pugi::xml_node groupDistributions = groups.append_child(X::kDistributions);
    // Files of the older method list only as many pooled distributions as the site has.
    const int pooledCount = method2025 ? X::kPooledDistributionCount : X::kSiteDistributionCount;
    for (int code = 0; code < pooledCount; ++code)
        AppendUnsigned(groupDistributions, X::kDistributionNames[code], IsGroupDistributionEnabled(code) ? 1u : 0u);
    for (const std::unique_ptr<CPoolingGroup>& group : m_poolingGroups)
    {
        // Every group named like the current group counts as selected.
        const bool selected = m_currentGroup != nullptr && m_currentGroup->GetName() == group->GetName();
        pugi::xml_document groupDocument;
        // The group writes its stations with the same checksums object.
        group->SaveXml(groupDocument, checksums);
        SetAttribute(groupDocument.child(X::kPoolingGroup), X::kAttrSelected, BoolText(selected));
        AppendDocument(groups, groupDocument);
    }

    // The tree is cleaned and the whole-build check made only once everything, copies included, is
    // in place, and before it becomes text.
    CleanXmlTree(document);
    whole.Require();
    // Indented with tabs, one level per depth.
    return SaveXmlDocument(document, kIndent, pugi::format_indent);
}

// A tree that could not be built whole fails the save as any other failure:
// the box, the old file kept.
bool CDocTarnelQOV::WriteProjectXml(const CExtString& path, CDiskFileState* written)
{
    std::string reason;
    try
    {
        // The creation time is the moment of saving.
        const std::string text = BuildProjectXml(CDateTime::Now());
        CFileIdentity identity;
        // Written atomically: on failure the old file stays and reason says why.
        if (WriteFileAtomically(path, text, identity, &reason))
        {
            if (written)
                *written = CDiskFileState(identity, text);
            return true;
        }
    }
    catch (const std::bad_alloc&)
    {
        // Only bad_alloc is caught; other exceptions leave this method.
        reason = kSaveOutOfMemoryReason;
    }
    // Without a message service the failure is reported only through the return value.
    if (m_messages)
        m_messages->ShowMessage(fmt::format(kSaveFailedMessage, path, reason), CIMessageService::Icon::Warning,
                                CIMessageService::Buttons::Ok);
    return false;
}
