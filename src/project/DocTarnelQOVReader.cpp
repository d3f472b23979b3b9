// Reading a project file into a freshly made project document.

#include "project/DocTarnelQOV.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "pooling/PoolingGroup.h"
#include "project/FrameState.h"
#include "project/IHost.h"
#include "project/PeakFlowsRegistry.h"
#include "project/ProgramVersion.h"
#include "project/ProjectDocumentScope.h"
#include "project/ProjectXmlNames.h"
#include "text/InvisibleCharacters.h"
#include "text/TextConversion.h"
#include "text/CaseInsensitiveLookup.h"
#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"
#include "series/VersionNumber.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"
#include "stations/XmlCharacters.h"

namespace
{
namespace X = ProjectXml;

constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_comments | pugi::parse_declaration;

constexpr char kUnparsableMessage[] = "The project {} could not be read: {}";
// Why a file that opened could not be parsed: in the user's words first, the
// XML parser's after them.
constexpr char kDamagedProblem[] = "the file is damaged or is not a TARNEL project file (XML parser: {})";
// Why a project whose reading ran out of memory could not be read.
constexpr char kOutOfMemoryProblem[] = "there was not enough memory to read it";
constexpr char kNotProjectMessage[] = "The file {} is not a TARNEL project.";
constexpr char kBadMethodMessage[] = "The project {} has an invalid value for TARNEL method.";
constexpr char kNewerFileMessage[] =
    "The project {} was created with a newer version of TARNEL, you need to upgrade your TARNEL installation in "
    "order to open it.";
constexpr char kOlderFileNote[] =
    "Please note that the project {} was created with an older version of TARNEL ({}.{}), if you make and save any "
    "changes to the project you will no longer be able to open it with the older version of TARNEL.";
constexpr char kNewerProgramNote[] =
    "The project {} was created with a newer version of TARNEL, you may open and use the project but subsequent "
    "saving may result in the loss of data only available in the new version of TARNEL.";
constexpr char kUnknownDatasetMessage[] =
    "This project was created with the Peak Flow Dataset '{}'. You need to download that dataset and register it "
    "with TARNEL to open the project.";
constexpr char kDatasetFailedMessage[] = "The Peak Flow dataset failed verification";

// A project without a part it needs is not opened: the note names the parts
// missing (in the user's words and by element), or the site's station that
// could not be read.
constexpr char kIncompleteMessage[] = "The project {} is incomplete: it has no {}.";
constexpr char kSiteStationNotRead[] =
    "The project {} is incomplete: the station of its site of interest (element {}/{}) could not be read.";
constexpr char kMissingReturnPeriods[] = "return periods (element {})";
constexpr char kMissingOptions[] = "project options (element {})";
constexpr char kMissingIntervals[] = "confidence-interval options (element {}/{})";
constexpr char kMissingSite[] = "site of interest (element {})";

constexpr char kBadSettingMessage[] = "The project setting {} has the value '{}', which is not allowed; the default "
                                     "is used.";
// The confidence-interval range is a pair of percentages.
constexpr int kMinRangePercent = 1;
constexpr int kMaxRangePercent = 100;

// The fitting of the site confidence intervals when the file gives none.
constexpr int kDefaultCIFitting = 8;
// The skewness when the file gives none, which the setter ignores.
constexpr int kNoSkewness = 0;
// CPoolingGroup::LoadXml's answer for an element it could not read.
constexpr int kGroupNotRead = -1;

bool ReadBool(const pugi::xml_node& parent, const char* name)
{
    return std::string_view(parent.child_value(name)) == X::kTrue;
}

// The whole number of a child's text into value; false, value unchanged,
// when the child is missing or its text is not a whole number.
bool ReadUInt(const pugi::xml_node& parent, const char* name, unsigned& value)
{
    const pugi::xml_node child = parent.child(name);
    return child && StringToUInt(child.child_value(), value);
}

// As ReadUInt, for settings held as int: a number beyond the int range is
// not a value of any of them and is left out.
bool ReadInt(const pugi::xml_node& parent, const char* name, int& value)
{
    unsigned number = 0;
    if (!ReadUInt(parent, name, number) || number > static_cast<unsigned>(INT_MAX))
        return false;
    value = static_cast<int>(number);
    return true;
}

// A whole-number setting: the child's text, when it is one within the int
// range, goes to set (the setter, which refuses what is out of its range);
// when the child is there but the setting does not then hold its value, a
// load message names the element and the text, and the setting keeps what
// it held (the new document's default).
template <class Set>
void ReadSetting(const pugi::xml_node& parent, const char* name, Set set, const int& setting,
                 std::vector<CExtString>& messages)
{
    const pugi::xml_node child = parent.child(name);
    if (!child)
        return;
    int value = 0;
    if (ReadInt(parent, name, value))
    {
        set(value);
        if (setting == value)
            return;
    }
    messages.push_back(EscapeInvisibleCharacters(fmt::format(kBadSettingMessage, name, child.child_value())));
}

// A "Standardise" child: one of the four standardisation options, else a
// load message and the record keeps its option.
void ReadStandardisation(const pugi::xml_node& parent, CDlgRegStandardize& record, std::vector<CExtString>& messages)
{
    int option = record.GetOption();
    ReadSetting(
        parent, X::kStandardise,
        [&](int value) {
            if (value >= CDlgRegStandardize::kByMean && value <= CDlgRegStandardize::kNotStandardised)
                record.SetMode(value);
            option = record.GetOption();
        },
        option, messages);
}

// The parts a project file lacks, as the incomplete project's note lists
// them: "A", "A and no B", "A, no B and no C".
std::string JoinMissingParts(const std::vector<std::string>& parts)
{
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
            joined += i + 1 == parts.size() ? " and no " : ", no ";
        joined += parts[i];
    }
    return joined;
}

void ShowNote(CIMessageService* messages, const std::string& text, CIMessageService::Icon icon)
{
    if (messages)
        messages->ShowMessage(EscapeInvisibleCharacters(text), icon, CIMessageService::Buttons::Ok);
}

// Keeps what one reading gathers (the shared donor stations, the dataset
// stations that did not load): made on entry, dropped on leaving (the donor
// groups keep the stations they hold).
template <class Gathered>
class CWhileReadingScope
{
public:
    explicit CWhileReadingScope(std::unique_ptr<Gathered>& gathered) : m_gathered(gathered)
    {
        m_gathered = std::make_unique<Gathered>();
    }
    CWhileReadingScope(const CWhileReadingScope&) = delete;
    CWhileReadingScope& operator=(const CWhileReadingScope&) = delete;
    ~CWhileReadingScope() { m_gathered.reset(); }

private:
    std::unique_ptr<Gathered>& m_gathered;
};

// The project file parsed into document: its "Project" root, or a null one
// with the load's message when the file could not be read or parsed or has
// no such root.
// readState (when given) receives the state of the file read.
pugi::xml_node ParseProjectFile(pugi::xml_document& document, const CExtString& path, std::string& message,
                                CDiskFileState* readState = nullptr)
{
    std::string fileProblem;
    const pugi::xml_parse_result parsed = LoadXmlFileAsXmlText(document, path, FileSizeLimits::kProject, kParseFlags,
                                                               pugi::encoding_auto, &fileProblem, readState);
    const pugi::xml_node root = parsed ? document.child(X::kProject) : pugi::xml_node();
    if (!root)
    {
        // The parser's own statuses from "unrecognized tag" on are what it
        // found in the text; those before are of the file or of memory.
        const bool damaged = parsed.status >= pugi::status_unrecognized_tag;
        if (parsed)
            message = fmt::format(kNotProjectMessage, path);
        else if (!fileProblem.empty())
            message = fmt::format(kUnparsableMessage, path, fileProblem);
        else
            message = fmt::format(kUnparsableMessage, path,
                                  damaged ? fmt::format(kDamagedProblem, parsed.description())
                                          : std::string(parsed.description()));
    }
    return root;
}

// What the root says of the file before anything of the project is read:
// its file version (UINT_MAX when too large to read) and method year (2008
// when it names none). The load's stopping bit with its message when the
// method is not a method year or the version is newer than the program
// reads; 0 when neither.
int ReadProjectHead(const pugi::xml_node root, const CExtString& path, unsigned& fileVersion, int& methodYear,
                    std::string& message)
{
    fileVersion = 0;
    // A version too large to read is newer than any this program knows.
    if (IsDigitsBeyondUInt(root.attribute(X::kAttrVersion).value()))
        fileVersion = UINT_MAX;
    else
        StringToUInt(root.attribute(X::kAttrVersion).value(), fileVersion);
    methodYear = CDocTarnelQOV::kMethodYear2008;
    if (const pugi::xml_attribute method = root.attribute(X::kAttrTarnelMethod))
    {
        unsigned year = 0;
        if (!StringToUInt(method.value(), year) || year > static_cast<unsigned>(INT_MAX) ||
            !CDocTarnelQOV::IsKnownMethodYear(static_cast<int>(year)))
        {
            message = fmt::format(kBadMethodMessage, path);
            return CDocTarnelQOV::kLoadBadMethod;
        }
        methodYear = static_cast<int>(year);
    }
    if (fileVersion > X::kFileVersion2025)
    {
        message = fmt::format(kNewerFileMessage, path);
        return CDocTarnelQOV::kLoadNewerFile;
    }
    return 0;
}

} // namespace

bool CDocTarnelQOV::CheckProjectFile(const CExtString& path, std::string& message)
{
    try
    {
        pugi::xml_document document;
        const pugi::xml_node root = ParseProjectFile(document, path, message);
        if (!root)
        {
            message = EscapeInvisibleCharacters(message);
            return false;
        }
        unsigned fileVersion = 0;
        int methodYear = kMethodYear2008;
        if (ReadProjectHead(root, path, fileVersion, methodYear, message) == 0)
            return true;
        message = EscapeInvisibleCharacters(message);
        return false;
    }
    catch (const std::bad_alloc&)
    {
        message = EscapeInvisibleCharacters(fmt::format(kUnparsableMessage, path, kOutOfMemoryProblem));
        return false;
    }
}

int CDocTarnelQOV::LoadProjectXml(const CExtString& path)
{
    try
    {
        return ReadProjectXml(path);
    }
    catch (const std::bad_alloc&)
    {
        // The project read so far is incomplete: its owner closes it.
        m_loadMessages.clear();
        AddLoadError(fmt::format(kUnparsableMessage, path, kOutOfMemoryProblem));
        ClearSettingsModified();
        return kLoadUnreadable;
    }
}

void CDocTarnelQOV::ShowInProjectTree()
{
    if (m_host == nullptr)
        return;
    if (m_siteOfInterest)
        m_host->AddStationToTree(m_siteOfInterest);
    for (int i = 0; i < GetPoolingGroupCount(); ++i)
        m_host->AddPoolingGroupToTree(GetPoolingGroupAt(i));
}

int CDocTarnelQOV::ReadProjectXml(const CExtString& path)
{
    // The stations of the project come mostly from one or two folders.
    const CCaseInsensitiveLookupScope folderListings;
    int bits = 0;
    m_loadMessages.clear();
    m_fileDatasetName.clear();

    pugi::xml_document document;
    std::string refusal;
    CDiskFileState readState;
    const pugi::xml_node root = ParseProjectFile(document, path, refusal, &readState);
    if (!root)
    {
        AddLoadError(refusal);
        ClearSettingsModified();
        return kLoadUnreadable;
    }

    // File version and the program version that wrote it.
    unsigned fileVersion = 0;
    int methodYear = kMethodYear2008;
    const int headRefused = ReadProjectHead(root, path, fileVersion, methodYear, refusal);
    m_fileVersion = fileVersion;
    const pugi::xml_attribute writerAttribute = root.attribute(X::kAttrTarnelVersion);
    const VersionNumber writerVersion(writerAttribute ? writerAttribute.value()
                                                      : root.attribute(X::kAttrVersion).value());

    if (headRefused == kLoadBadMethod)
    {
        AddLoadError(refusal);
        return bits | kLoadBadMethod;
    }
    SetMethodYear(methodYear);
    LockMethodYear();

    const CFileVersionNumbers program = GetFileVersionNumbers();
    if (headRefused == kLoadNewerFile)
    {
        AddLoadError(refusal);
        return bits | kLoadNewerFile;
    }
    if (fileVersion < X::kFileVersion2008)
        ShowNote(m_messages,
                 fmt::format(kOlderFileNote, path, static_cast<unsigned>(writerVersion.Major),
                             static_cast<unsigned>(writerVersion.Minor)),
                 CIMessageService::Icon::Information);
    if (program.minor < writerVersion.Minor)
        ShowNote(m_messages, fmt::format(kNewerProgramNote, path), CIMessageService::Icon::Warning);

    // The peak-flow dataset: registered, and verified once per run.
    const std::string datasetName = root.attribute(X::kAttrPeakFlowsDataset).value();
    m_fileDatasetName = datasetName;
    if (datasetName.empty())
        return bits | kLoadNoDataset;
    CPeakFlowsRegistry* registry = GetPeakFlowsRegistry();
    CPeakFlowsDataset* registered = registry ? registry->FindByName(datasetName) : nullptr;
    if (registered == nullptr)
    {
        AddLoadError(fmt::format(kUnknownDatasetMessage, datasetName));
        return bits | kLoadDatasetUnknown;
    }
    if (!registered->IsVerified())
    {
        {
            CHostWaitScope wait(m_host, HostWaitNotice::DatasetVerification);
            registered->Verify();
        }
        if (!registered->IsVerified())
        {
            AddLoadError(kDatasetFailedMessage);
            for (const CExtString& problem : registered->GetProblems())
                AddLoadError(problem);
            return bits | kLoadDatasetUnverified;
        }
    }
    SetPeakFlowsDataset(*registered);

    // The groups load their stations: the notice says so while they are read.
    // It shows (and paints) before this document stands in for the open
    // project, as do the notes above: the open project's windows, painted
    // meanwhile, see their own project.
    std::optional<CHostWaitScope> loading;
    if (root.child(X::kPoolingGroups).child(X::kPoolingGroup))
        loading.emplace(m_host, HostWaitNotice::StationLoading);
    // Stations and pooling groups read the open project (its supplementary
    // folder, method year, dataset and station list): this one is the open
    // project while it is read, whoever opens it.
    const CProjectDocumentScope openWhileReading(this);
    // Donor groups share the dataset stations they read (identical reference
    // data) until the project has been read.
    const CWhileReadingScope shareDonorStations(m_sharedDonorStations);
    // A dataset station that does not load is told once in the load notes,
    // however many groups name it.
    const CWhileReadingScope tellNotLoadedOnce(m_datasetStationsNotLoaded);

    // The parts the file lacks, for its note.
    std::vector<std::string> missing;
    bool siteStationNotRead = false;

    const pugi::xml_node supplementary = root.child(X::kSupplementaryStationPath);
    m_useSupplementaryData = std::string_view(supplementary.attribute(X::kAttrActive).value()) == X::kTrue;
    if (m_useSupplementaryData)
        m_supplementaryFolder = supplementary.child_value();
    SetSupplementaryRead();

    if (const pugi::xml_node periods = root.child(X::kReturnPeriods))
    {
        std::vector<int> years;
        for (const pugi::xml_node period : periods.children(X::kReturnPeriod))
        {
            unsigned value = 0;
            if (StringToUInt(period.child_value(), value) && value <= static_cast<unsigned>(INT_MAX))
                years.push_back(static_cast<int>(value));
        }
        m_returnPeriods.SetReturnPeriods(years);
    }
    else
    {
        bits |= kLoadSettingsMissing;
        missing.push_back(fmt::format(kMissingReturnPeriods, X::kReturnPeriods));
    }

    if (const pugi::xml_node options = root.child(X::kOptions))
    {
        // The confidence-interval settings pass the setters' range checks; a
        // value they refuse keeps the default and is named in a load message.
        if (const pugi::xml_node intervals = options.child(X::kConfidenceIntervals))
        {
            const auto percent = [](int& setting) {
                return [&setting](int value) {
                    if (value >= kMinRangePercent && value <= kMaxRangePercent)
                        setting = value;
                };
            };
            ReadSetting(intervals, X::kResampling, [this](int value) { SetResamplingCount(value); },
                        m_resamplingCount, m_loadMessages);
            ReadSetting(intervals, X::kMin, percent(m_ciMinimum), m_ciMinimum, m_loadMessages);
            ReadSetting(intervals, X::kMax, percent(m_ciMaximum), m_ciMaximum, m_loadMessages);
            ReadSetting(intervals, X::kConfidence, [this](int value) { SetConfidenceLevel(value); },
                        m_confidenceLevel, m_loadMessages);
            m_seedUseTime = ReadBool(intervals, X::kSeedUseTime) ? 1 : 0;
            // The seed is signed, as the settings and the writer have it.
            if (const pugi::xml_node seed = intervals.child(X::kSeed))
            {
                int value = 0;
                if (StringToInt(seed.child_value(), value))
                    m_randomSeed = value;
                else
                    AddLoadError(fmt::format(kBadSettingMessage, X::kSeed, seed.child_value()));
            }
            int display = static_cast<int>(m_ciDisplay);
            ReadSetting(intervals, X::kDisplay, [this, &display](int value) {
                SetCIDisplay(static_cast<unsigned>(value));
                display = static_cast<int>(m_ciDisplay);
            }, display, m_loadMessages);
        }
        else
        {
            bits |= kLoadSettingsMissing;
            missing.push_back(fmt::format(kMissingIntervals, X::kOptions, X::kConfidenceIntervals));
        }
        double dispersion = 0.0;
        if (CExtString(options.child_value(X::kPotDispersion)).GetDouble(dispersion))
            SetPotDispersion(dispersion);
        if (options.child(X::kPotDispersion) && dispersion != m_potDispersion)
            AddLoadError(
                fmt::format(kBadSettingMessage, X::kPotDispersion, options.child_value(X::kPotDispersion)));
        m_useRejectedPeriods = ReadBool(options, X::kUseRejectedPeriods) ? 1 : 0;
        m_usePotQmed = ReadBool(options, X::kEstimateQmedFromPot) ? 1 : 0;
    }
    else
    {
        bits |= kLoadSettingsMissing;
        missing.push_back(fmt::format(kMissingOptions, X::kOptions));
    }

    if (const pugi::xml_node site = root.child(X::kSiteOfInterest))
    {
        ReadStandardisation(site, m_siteStandardise, m_loadMessages);
        // Older files lack the historical option: it stays not standardised.
        int historicOption = GetHistoricStandardiseMode();
        ReadSetting(
            site, X::kHistoricStandardise,
            [&](int value) {
                SetHistoricStandardiseMode(static_cast<unsigned>(value));
                historicOption = GetHistoricStandardiseMode();
            },
            historicOption, m_loadMessages);
        if (const pugi::xml_node distributions = site.child(X::kDistributions))
        {
            for (int code = 0; code < X::kSiteDistributionCount; ++code)
            {
                int methods = 0;
                if (ReadInt(distributions, X::kDistributionNames[code], methods))
                    SetSelectedFittingOption(code, methods);
            }
        }
        if (const pugi::xml_node intervals = site.child(X::kConfidenceIntervals))
        {
            int fitting = kDefaultCIFitting;
            int technique = m_siteCITechnique;
            int skewness = kNoSkewness;
            ReadInt(intervals, X::kFitting, fitting);
            ReadInt(intervals, X::kTechnique, technique);
            ReadInt(intervals, X::kSkewness, skewness);
            SetSiteCISettings(fitting, technique, skewness);
        }
        if (const pugi::xml_node stationElement = site.child(X::kStation))
        {
            const bool edited = std::string_view(stationElement.attribute(X::kAttrModified).value()) == X::kTrue;
            auto station = std::make_unique<CStation>();
            if (!station->ReadXml(stationElement))
            {
                bits |= kLoadSiteMissing;
                siteStationNotRead = true;
            }
            for (const CExtString& warning : station->GetLoadWarnings())
                AddLoadError(warning);
            station->SetEdited(edited ? 1 : 0);
            m_siteOfInterest = station.get();
            AddStation(station, false);
        }
    }
    else
    {
        bits |= kLoadSiteMissing;
        missing.push_back(fmt::format(kMissingSite, X::kSiteOfInterest));
    }
    if (!missing.empty())
        AddLoadError(fmt::format(kIncompleteMessage, path, JoinMissingParts(missing)));
    if (siteStationNotRead)
        AddLoadError(fmt::format(kSiteStationNotRead, path, X::kSiteOfInterest, X::kStation));

    if (const pugi::xml_node groups = root.child(X::kPoolingGroups))
    {
        ReadStandardisation(groups, m_pooledStandardise, m_loadMessages);
        if (const pugi::xml_node distributions = groups.child(X::kDistributions))
        {
            for (int code = 0; code < X::kPooledDistributionCount; ++code)
            {
                unsigned selected = 0;
                if (ReadUInt(distributions, X::kDistributionNames[code], selected))
                    SetGroupDistributionSelected(code, selected != 0);
            }
        }
        for (const pugi::xml_node element : groups.children(X::kPoolingGroup))
        {
            auto group = std::make_unique<CPoolingGroup>();
            group->SetSubjectStation(m_siteOfInterest);
            if (group->LoadXml(element) == kGroupNotRead)
                continue;
            group->SetModified(0);
            // The entries its stations could not use are told with the site's,
            // once per text (a station may be read for several groups).
            for (const CExtString& warning : group->GetLoadNotes())
                AddLoadErrorOnce(warning);
            AppendPoolingGroup(group);
        }
    }

    // Only a project read in full becomes the project path: a file the
    // program refused, even in part, is never the target of a later save.
    if (bits == 0)
    {
        m_projectPath = path;
        SetTitle(path);
        // What a save compares the file on disk with.
        m_diskState = readState;
    }
    ClearSettingsModified();
    return bits;
}
