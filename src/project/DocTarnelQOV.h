#pragma once

// The project document: the one owner of an open project's data - its
// stations, pooling groups and site of interest, the copy of the peak-flow
// dataset it was made with and every analysis setting, most of them held in
// settings records that the program's editors commit to. It also keeps the
// station and pooling group the views show (the current objects), the views
// registered for printing, the curve grid of the growth and frequency charts
// and the fields of the automation mode, and announces every change through
// UpdateAllViewsEx.
//
// Code without a document pointer reaches the open project through
// GetProjectDocument(); it must not keep the pointer, since the open project
// changes.

#include "pooling/DlgUserFitting.h"
#include "pooling/IPoolingContext.h"
#include "project/DlgGroupSiteDist.h"
#include "project/DlgRegSelectFittings.h"
#include "project/DlgReturnPeriods.h"
#include "project/DlgSelectFittings.h"
#include "project/DlgStandardiseHist.h"
#include "project/DlgStandardize.h"
#include "files/DiskFileState.h"
#include "files/FileUseNote.h"
#include "project/DocumentBase.h"
#include "project/PeakFlowsDataset.h"
#include "text/ExtString.h"
#include "series/ParameterSet.h"
#include "series/UserParameters.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDateTime;
class CIDocView;
class CIHost;
class CIMessageService;
class CObject;
class CPoolingGroup;
class CStation;
class CTemporaryFileSet;
class CWndUKCoastline;
struct FileRename;
enum class HostDialogResult;
enum class HostSettingsEditor;

class CDocTarnelQOV : public CDocumentBase, public CIPoolingContext
{
public:
    // Defaults of a new project.
    static constexpr int kDefaultResamplingCount = 199;
    static constexpr int kDefaultConfidenceLevel = 95;
    static constexpr int kDefaultSiteCIFitting = 8;
    static constexpr int kDefaultSiteCITechnique = 4;
    static constexpr int kDefaultSiteCISkewness = 0;
    static constexpr int kDefaultCurvePointCount = 25;
    static constexpr int kMinCurvePointCount = 10;
    static constexpr int kMaxCurvePointCount = 100;
    static constexpr int kDefaultCIMinimum = 80;
    static constexpr int kDefaultCIMaximum = 95;
    static constexpr unsigned kDefaultCIDisplay = 1;
    static constexpr int kDefaultEditedStationColour = 13;
    static constexpr int kDefaultSupplementaryStationColour = 9;
    static constexpr int kDefaultMapColour = 15;
    static constexpr unsigned kNoFileVersion = 0xFFFFFFFF;

    // Standardisation options of the single-site, pooled and historical
    // analyses (by mean, median or user value: CIPoolingContext).
    static constexpr int kNotStandardised = 3;

    // Scales of GetReturnPeriods.
    static constexpr int kScaleYears = 0;
    static constexpr int kScaleProbability = 1;
    static constexpr int kScaleReducedVariate = 2;

    // Update hints: each bit names what changed; a view refreshes only for
    // the bits it tests.

    // Colour indices (0 to 15) of the distribution and map colour arrays.
    static constexpr int kColourSlots = 9;
    static constexpr int kMaxColourIndex = 15;

    // The list a new project starts from (years) when the settings hold none.
    static const std::vector<int>& GetBuiltInReturnPeriods();

    // The defaults above; the seed is the clock at construction, the maximum
    // donor-group size and the shell services are the frame state's (10 and
    // none without one), the curve grid is built on the logistic scale.
    CDocTarnelQOV();
    CDocTarnelQOV(const CDocTarnelQOV&) = delete;
    CDocTarnelQOV& operator=(const CDocTarnelQOV&) = delete;
    // Deletes the pooling groups, then the stations, releases the stored
    // bootstrap results and stops being the open project. Views are never
    // deleted.
    ~CDocTarnelQOV() override;

    // --- Update hints (DocTarnelQOVViews.cpp)
    // The one road by which changes are announced. First the current objects
    // are settled: a null object clears the current station for a station
    // bit (0x7F) and the current group for a group bit (0xFFE80); a station
    // or a pooling group becomes the current one whatever the bits; any other
    // object changes nothing. Then the host's project tree is told, then
    // every view except the sender, in list order (see CDocumentBase). The
    // close-frame hint (0x80000000) goes to the views alone: its object,
    // which may be about to go, becomes current nowhere.
    void UpdateAllViewsEx(CIDocView* sender, unsigned hint, CObject* object);
    // A change of settings that the windows of the current objects show (an
    // options sheet's OK): every view is told of the current station with
    // the station's hint, then of the current group with the group's, each
    // that exists. The current objects stay, and the project tree is not
    // told: its selection follows a choice of an object, and this is none.
    void UpdateViewsOfCurrentObjects(unsigned stationHint, unsigned groupHint);
    // A view leaving the list also leaves the registered-view slots.
    void RemoveView(CIDocView* view) override;

    // --- Current objects: the station the single-site views show and the
    // pooling group the pooled views show (not owned). UpdateAllViewsEx keeps
    // them; SetCurrentStation sets the station without any hint.
    CStation* GetCurrentStation() const { return m_currentStation; }
    void SetCurrentStation(CStation* station) { m_currentStation = station; }
    CPoolingGroup* GetActivePoolingGroup() const { return m_currentGroup; }
    // Sets the current pooling group without any hint.
    void SetActivePoolingGroup(CPoolingGroup* group) { m_currentGroup = group; }

    // --- Views registered by the printable views (not owned; each view sets
    // its slot when it opens and clears it when it goes).
    CIDocView* GetStationDetailsView() const { return m_stationDetailsView; }
    void SetStationDetailsView(CIDocView* view) { m_stationDetailsView = view; }
    CIDocView* GetSiteSummaryView() const { return m_siteSummaryView; }
    void SetSiteSummaryView(CIDocView* view) { m_siteSummaryView = view; }
    CIDocView* GetStatFittingsView() const { return m_statFittingsView; }
    void SetStatFittingsView(CIDocView* view) { m_statFittingsView = view; }
    CIDocView* GetStatSingleFittingView() const { return m_statSingleFittingView; }
    void SetStatSingleFittingView(CIDocView* view) { m_statSingleFittingView = view; }
    CIDocView* GetGroupHeterogeneityView() const { return m_groupHeterogeneityView; }
    void SetGroupHeterogeneityView(CIDocView* view) { m_groupHeterogeneityView = view; }
    CIDocView* GetGroupGoodnessView() const { return m_groupGoodnessView; }
    void SetGroupGoodnessView(CIDocView* view) { m_groupGoodnessView = view; }
    CIDocView* GetGroupFittingsView() const { return m_groupFittingsView; }
    void SetGroupFittingsView(CIDocView* view) { m_groupFittingsView = view; }
    CIDocView* GetGroupFFCFittingsView() const { return m_groupFfcFittingsView; }
    void SetGroupFFCFittingsView(CIDocView* view) { m_groupFfcFittingsView = view; }
    void SetGroupDetailsView(CIDocView* view) { m_groupDetailsView = view; }
    // The station-search map view.
    CIDocView* GetMapBrowser() const { return m_mapBrowser; }
    void SetMapBrowser(CIDocView* view) { m_mapBrowser = view; }

    // --- Modification (DocTarnelQOVViews.cpp)
    // Any pooling group modified, else any station with unsaved changes, else
    // the document's own flag, else the return-period, single-site
    // fitting-selection, single-site standardisation or user-fitting record.
    bool IsModifiedDeep() const;
    // Clears those four records' flags and the document's own flag.
    void ClearSettingsModified();
    // Asks "This Project has been modified, would you like to save the
    // changes?" (Yes/No) when a pooling group is modified or, unless
    // groupsOnly, the document or one of the four records is; stations are
    // not looked at. Yes saves with SaveProject(""). The document is not
    // closed here: its owner closes the windows and deletes it.
    virtual void OnCloseProject(bool groupsOnly);
    // Writes the project file (an empty path: the project path, else a
    // prompt). True when written; only then does the file written become
    // the project's file (its path, title and save target): a failed write
    // leaves them as they were.
    virtual bool SaveProject(const CExtString& path);
    //
    // A save replaces only the file this copy read or last wrote. When the
    // project's file has changed on disk since (another copy's save,
    // another program: CDiskFileState), the save asks first, "Yes"
    // replacing it and "No" keeping it and saving nothing (Save As stays
    // at hand); a file that is gone is written again without a question.
    // A save to another file that another copy has open (its note,
    // CFileUseNote) asks the same way. A package save writes new files
    // only and asks neither.
    // Closing asks nothing here: OnCloseProject and the application's exit
    // ask.
    bool SaveModified() const { return true; }

    // The most lines a message lists of the files or entries a save could not
    // write or left out; the rest are counted ("... and 20 more files.").
    static constexpr std::size_t kMaxListedLines = 12;

    // --- Project file (DocTarnelQOVReader.cpp, DocTarnelQOVWriter.cpp,
    // DocTarnelQOVSaving.cpp)
    // Problem bits of LoadProjectXml. Stopping problems end the read at once.
    static constexpr int kLoadBadMethod = 0x1;          // stops
    static constexpr int kLoadSettingsMissing = 0x2;    // ReturnPeriods, Options or its ConfidenceIntervals
    static constexpr int kLoadUnreadable = 0x4;         // stops: not parsed, or no "Project" root
    static constexpr int kLoadSiteMissing = 0x8;        // SiteOfInterest missing or its station not read
    static constexpr int kLoadNoDataset = 0x40;         // stops
    static constexpr int kLoadDatasetUnknown = 0x80;    // stops
    static constexpr int kLoadNewerFile = 0x100;        // stops
    static constexpr int kLoadDatasetUnverified = 0x200;  // stops
    // Reads the project file into this freshly made document: the problem
    // bits, 0 for success. The texts of the bits 0x1, 0x4, 0x80, 0x100 and
    // 0x200 go to the load messages; the notes on older and newer files are
    // message boxes. The registered dataset the file names is verified first
    // unless it was verified before in this run. A document that returns
    // bits is to be closed by its owner and never takes the file as its
    // project path or title (only a file read without problem bits does).
    // Settings the setters refuse keep their defaults, each with a load
    // message, as do the load warnings of the site's station. Not enough
    // memory to read the file is a problem of the file (0x4), told in the
    // load messages.
    // The read tells the project tree nothing: a document read beside the
    // open project leaves the open project's tree alone until it takes its
    // place (ShowInProjectTree).
    int LoadProjectXml(const CExtString& path);
    int OpenProject(const CExtString& path) { return LoadProjectXml(path); }
    // The name of the peak-flow dataset the file last read names (empty when
    // it names none or the read stopped before it): what the user registers
    // when the read stopped with kLoadDatasetUnknown.
    const CExtString& GetFileDatasetName() const { return m_fileDatasetName; }
    // Has the host's project tree list the site of interest and the pooling
    // groups (a project read from its file, once it is the open project).
    void ShowInProjectTree();
    // Whether the file at path can be read as a project file, before the
    // open project is closed for it: a regular file, no larger than a
    // project file can be, that parses (memory allowing), has the "Project"
    // root, a method year the program knows and a file version it reads.
    // Else false, message receiving what the load would say of it. Nothing
    // of the project is loaded.
    static bool CheckProjectFile(const CExtString& path, std::string& message);
    // Writes the project file to the path (temporary file beside it, renamed
    // over it). On failure "Unable to save project file <path>. <reason>" is
    // shown and the old file stays as it was. No modified flag changes here.
    // written (when given) receives the state of the file written.
    bool WriteProjectXml(const CExtString& path, CDiskFileState* written = nullptr);
    // The note this copy keeps beside its project's file while the project
    // is open (CFileUseNote), given by the program when it opened the
    // project (null: none, as when another copy has the file open). A
    // document that keeps notes takes one for each file it saves to under
    // a new name and gives up the old one; one that does not (tests, the
    // automation mode) never writes a note.
    void SetKeepsFileNote(bool keeps) { m_keepsFileNote = keeps; }
    void SetFileNote(std::unique_ptr<CFileUseNote> note);
    std::unique_ptr<CFileUseNote> TakeFileNote();
    const CFileUseNote* GetFileNote() const { return m_fileNote.get(); }
    // The project file's text as WriteProjectXml writes it, "created" being
    // the given local date-time (WriteProjectXml: the clock of
    // CDateTime::Now), or the local time of the given time value.
    std::string BuildProjectXml(const CDateTime& created) const;
    std::string BuildProjectXml(std::time_t created) const;
    // Clears the modified flag of every pooling group and the unsaved-change
    // marks of every station.
    void ClearObjectsModified();
    // Writes the XML design-flood report of the group to the path (defined
    // with the report writers, src/reports/). This document is the open
    // project while the report is built. True when the file was written;
    // on failure the user has been told, or, with a reason given, nothing is
    // shown and reason receives why (empty when no more is known).
    bool CreateXmlReport(CPoolingGroup& group, const CExtString& path, std::string* reason = nullptr);
    // The XML report of the group as one file of a package save: created
    // at the path (a temporary name that must be free) without flushing it
    // to disk, which the save does once for its whole set. Shows nothing:
    // on failure reason receives why, and the save tells the user.
    bool CreatePackageXmlReport(CPoolingGroup& group, const CExtString& path, std::string& reason);
    // Writes the HTML design-flood report of the group to the path in its
    // screen form, without chart images (defined with the report writers).
    // The map is handed to the writer. Once written, the file is opened
    // through the host (OpenFile). True when the file was written; on
    // failure the user has been told, or reason receives why, as
    // CreateXmlReport.
    bool CreateHtmlReport(CPoolingGroup& group, CWndUKCoastline* map, const CExtString& path,
                          std::string* reason = nullptr);
    // The report command of the pooled dashboard (defined with the report
    // writers): asks the host for a PDF, HTML or XML file name (starting in
    // the remembered export folder, named after the group's site) and
    // writes that report; "Failed to create report <path>" when it fails,
    // with the reason when one is known: one box, whatever failed.
    // A successful HTML report is opened and its folder remembered. Nothing
    // for a null group, a cancelled dialog or another extension.
    void ExportDesignFloodReport(CPoolingGroup* group, CWndUKCoastline* map);
    // Writes the PDF design-flood report of the group to the path: the PDF
    // form of the HTML report with its chart images, header and footer
    // pages in a new temporary folder, converted by the wkhtmltopdf program
    // and put over the path only when the conversion succeeded. The
    // temporary folder is removed on every path. True when the PDF was
    // written; a missing program has been told; a failed page has been told
    // too, or, with a reason given, reason receives why and nothing is shown.
    bool CreatePdfReport(CPoolingGroup& group, CWndUKCoastline* map, const CExtString& path,
                         std::string* reason = nullptr);

    // --- Project file and automation fields
    const CExtString& GetProjectPath() const { return m_projectPath; }
    void SetProjectPath(const CExtString& path) { m_projectPath = path; }
    // The project file's name without folder and extension.
    CExtString GetProjectStem() const;
    // The messages of the last project read, in the order they were found:
    // why a read failed or, after a read that succeeded, its load notes (a
    // setting left at its default, series entries of the project's stations
    // that could not be read, which stay in the file but take part in no
    // figure). The main window shows the notes once the project is open.
    // The texts of the file they quote (names, paths, entries) show their
    // invisible format characters and foreign line breaks as escapes
    // (EscapeInvisibleCharacters), so that none turns a note around or
    // hides in a value.
    const std::vector<CExtString>& GetLoadErrors() const { return m_loadMessages; }
    void AddLoadError(const CExtString& message);
    void ClearLoadErrors() { m_loadMessages.clear(); }
    // The version attribute of the project file last read.
    unsigned GetFileVersion() const { return m_fileVersion; }
    void SetFileVersion(unsigned version) { m_fileVersion = version; }
    // Package (automation) mode: saving also writes the package's file set
    // into the export folder.
    bool IsExportMode() const { return m_exportMode; }
    void SetExportMode(bool on) { m_exportMode = on; }
    const CExtString& GetExportFolder() const { return m_exportFolder; }
    void SetExportFolder(const CExtString& folder) { m_exportFolder = folder; }
    CExtString GetExportDescriptorFile() const { return m_exportDescriptorFile; }
    void SetExportDescriptorFile(const CExtString& path) { m_exportDescriptorFile = path; }
    bool GetExportSiteNotesFlag() const { return m_exportSiteNotes; }
    void SetExportSiteNotesFlag(bool on) { m_exportSiteNotes = on; }
    // Told of each file of a package save's set once it has taken its final
    // name (the project file last): for tests of the order.
    using PackageFileObserver = std::function<void(const CExtString& path)>;
    void SetPackageFileObserver(PackageFileObserver observer) { m_packageFileObserver = std::move(observer); }
    // Called as the text of a package save's failure box is made: for tests,
    // which throw from it as memory running out there would.
    void SetSaveFailuresTextObserver(std::function<void()> observer)
    {
        m_saveFailuresTextObserver = std::move(observer);
    }
    // The forms of a package set's names: a stamp ("2026_03_05_1407_09",
    // then "_2" and on for another set in the same second), and the ends
    // after it of the project file (".txml"), a group's report ("_0.xml")
    // and a group's chart image ("_0_ffc.png").
    static bool IsPackageStamp(std::string_view stamp);
    static bool IsPackageFileEnd(std::string_view end);

    // --- Method year and dataset
    // The estimation method year, 2008 or 2025: it selects the QMED equation,
    // the urban adjustment, the donor correlation, the weighting constants
    // and the similarity distance. The setter refuses other years (false).
    int GetMethodYear() const { return m_methodYear; }
    bool IsMethodYear2025() const { return m_methodYear == kMethodYear2025; }
    bool SetMethodYear(int year);
    // Whether the year is one of the two method years.
    static bool IsKnownMethodYear(int year) { return year == kMethodYear2008 || year == kMethodYear2025; }
    // "Method: 2025" and the like, for captions and report headings.
    CExtString GetMethodText() const;
    // Once locked, the pooling-group dialog offers no choice of method.
    bool IsMethodYearLocked() const { return m_methodYearLocked; }
    void LockMethodYear() { m_methodYearLocked = true; }
    // The peak-flow dataset the project was created with, as a copy.
    CPeakFlowsDataset GetPeakFlowsDataset() const { return m_peakFlowsDataset; }
    void SetPeakFlowsDataset(const CPeakFlowsDataset& dataset) { m_peakFlowsDataset = dataset; }
    // Whether the project's dataset lists that station.
    bool IsDatasetStation(std::uint32_t number) const;

    // --- Stations (DocTarnelQOVProject.cpp)
    // The project's stations in list order, owned by the document.
    int GetStationCount() const { return static_cast<int>(m_stations.size()); }
    // Null for an index outside the list.
    CStation* GetStationAt(int index) const;
    const std::vector<std::unique_ptr<CStation>>& GetStationList() const { return m_stations; }
    // The project's station with that number, or null.
    CStation* FindStation(std::uint32_t number) const;
    bool HasStation(std::uint32_t number) const { return FindStation(number) != nullptr; }
    // Appends the station, which the document then owns (the pointer is
    // emptied); 0 for a null station (the caller keeps nothing), else 1.
    // notifyTree asks for the project tree to show it.
    int AddStation(std::unique_ptr<CStation>& station, bool notifyTree);
    // Loads a station of the project's peak-flow dataset by number from the
    // station file its manifest lists (DocTarnelQOVDataset.cpp). The station
    // is validated and must carry the number asked for. On failure a warning
    // goes through the message service and the result is null; while a
    // project file is read the warning goes to the load notes instead, once
    // per station. The caller owns the station; it is not added to the
    // project.
    std::unique_ptr<CStation> LoadDatasetStation(std::uint32_t number);
    // The same as a candidate of the donor group, its distance to the group's
    // site stored on it. While a project is read, the donor groups to which a
    // station lies at the same distance share one station, loaded once: its
    // load warnings are shown again for each group, as for a new load.
    std::shared_ptr<CStation> LoadDonorStation(std::uint32_t number, const CDonorGroup& donors) override;
    // The site of interest: one of the project's stations, or null.
    CStation* GetSiteOfInterest() const { return m_siteOfInterest; }
    void SetSiteOfInterest(CStation* station) { m_siteOfInterest = station; }
    // The site a group's reports and their charts are about: the site of
    // interest, else the group's own; null when neither has one.
    CStation* GetReportSite(const CPoolingGroup& group) const;
    // Whether the station stands for that site (the same number).
    bool IsReportSite(const CPoolingGroup& group, const CStation& station) const;

    // --- Station and pooling-group operations (DocTarnelQOVOperations.cpp)
    // A new default station appended to the list and shown in the tree.
    CStation* CreateStation();
    // The first station whose file path equals the trimmed path (exact, with
    // letter case), or null; an empty path finds none.
    CStation* FindStationByPath(std::string_view path) const;
    // The station of that file when the project holds it (shown in the tree
    // with notifyTree); else the file loaded, validated and appended. On
    // failure a warning names the file (or says what validation found) and
    // the result is null.
    CStation* AddStationFromFile(std::string_view path, bool notifyTree);
    // The project's station of that file, else AddStationFromFile without a
    // tree notice.
    CStation* GetOrAddStationFromFile(std::string_view path);
    // Makes the station file the site of interest: a station the project
    // already holds by path is only shown in the tree again; otherwise the
    // file is loaded, validated and appended with a tree notice. On failure
    // a warning is shown and nothing changes. The method year is chosen
    // afterwards when the file gave a site. The site, or null.
    CStation* SetSiteOfInterest(std::string_view path);
    // 2025 when the project's dataset is newer than the 2008 one and the
    // site of interest holds the four 2015 descriptors; otherwise 2008,
    // locked.
    void ChooseMethodYear();
    // The station list (not owned) by ascending number, or with byDistance by
    // ascending similarity distance to the current pooling group's site
    // (stations without a distance last; list order without a group).
    std::vector<CStation*> GetSortedStations(bool byDistance) const;
    // Removes and deletes a station of the list: it leaves every pooling
    // group (members and rejected), stops being the site of interest (the
    // project's, and any group's and its donor group's) and the current
    // station, and the document is marked modified. 1, or -1 for a null
    // station or one not in the list.
    int RemoveStation(CStation* station);
    // Runs the pooling-group dialog for the site of interest. OK appends the
    // group it built, shows it in the tree and opens its dashboard (the
    // group carries its own modified flag; the document's is left); Cancel
    // leaves nothing. The new group, or null.
    CPoolingGroup* NewPoolingGroup();
    // Shows the group's settings in the pooling-group dialog's view mode;
    // null does nothing and the dialog changes nothing.
    void ViewPoolingGroupSettings(CPoolingGroup* group);
    // Empties the group's station lists, then removes and deletes it when it
    // is in the list (the document modified, 1); -1 for a null group or one
    // not in the list. Before it goes, the close-frame hint with the group
    // closes every window that shows it. An empty list afterwards closes
    // the dashboards. A deleted current group stops being current.
    int RemovePoolingGroup(CPoolingGroup* group);
    // Deletes every pooling group (each closes the windows that show it and
    // leaves the tree first), closes the dashboards and deletes every
    // station but the site of interest; the document is marked modified.
    void DeleteAllPoolingGroups();
    // The first group whose name equals the text ignoring letter case, or
    // null.
    CPoolingGroup* FindPoolingGroupByName(std::string_view name) const;
    // Takes over the stations of a group built by the pooling-group dialog:
    // every member that is one of the dialog's loaded stations moves from
    // that list into the project's list (no tree notice), so that the group
    // never points to a station the dialog frees. Members the project holds
    // already stay where they are. The number of stations taken.
    int AdoptGroupStations(const CPoolingGroup& group, std::vector<std::unique_ptr<CStation>>& loadedStations);

    // --- Pooling groups, owned, in creation or file order.
    int GetPoolingGroupCount() const { return static_cast<int>(m_poolingGroups.size()); }
    // Null for an index outside the list.
    CPoolingGroup* GetPoolingGroupAt(int index) const;
    bool HasPoolingGroups() const { return !m_poolingGroups.empty(); }
    const std::vector<std::unique_ptr<CPoolingGroup>>& GetPoolingGroupList() const { return m_poolingGroups; }
    // Appends the group, which the document then owns (the pointer is
    // emptied); false for a null group.
    bool AppendPoolingGroup(std::unique_ptr<CPoolingGroup>& group);

    // --- Current pooling group pass-throughs; without a current group the
    // getters answer 0, 1 and 1 and the setters do nothing.
    int IsGroupFfcDerived() const;
    void SetGroupFfcDerived(int derived);
    double GetGroupFfcQmed() const;
    void SetGroupFfcQmed(double qmed);
    double GetGroupUAF() const;
    void SetGroupUAF(double uaf);

    // --- Analysis options
    // "UseQOVRejectedPORs": nonzero uses the flows inside rejected periods.
    // Setters of this group mark the document modified when the value changes.
    int GetUseRejectedPeriods() const { return m_useRejectedPeriods; }
    void SetUseRejectedPeriods(int use);
    // Lets the QMED of a short annual-maximum record come from POT data.
    int GetUsePotQmed() const { return m_usePotQmed; }
    void SetUsePotQmed(int use);
    // "POTDispersion": only 0 < value < 5.
    double GetPotDispersion() const { return m_potDispersion; }
    void SetPotDispersion(double dispersion);
    // Number of bootstrap resamples: only 199, 999 or 4999.
    int GetResamplingCount() const { return m_resamplingCount; }
    void SetResamplingCount(int count);
    // Confidence level in percent: only 1 to 100.
    int GetConfidenceLevel() const { return m_confidenceLevel; }
    void SetConfidenceLevel(int percent);
    // The confidence-interval range in percent (the project file sets it).
    void GetCIRange(int& minimum, int& maximum) const;
    void SetCIRange(int minimum, int maximum);
    // Confidence-interval display: only 0 to 2.
    unsigned GetCIDisplay() const { return m_ciDisplay; }
    void SetCIDisplay(unsigned display);
    // "SeedUseTime": exactly 1 takes the seed from the clock.
    int GetSeedUseTime() const { return m_seedUseTime; }
    void SetSeedUseTime(int useTime);
    // Stores the seed without marking the document modified.
    void SetRandomSeed(int seed) { m_randomSeed = seed; }
    // The current time in seconds while the seed comes from the clock, else
    // the stored seed.
    int GetRandomSeed() const;
    // Simulations of the heterogeneity and goodness-of-fit measures: only
    // values above 1.
    int GetHeterogeneitySimulations() const { return m_heterogeneitySimulations; }
    void SetHeterogeneitySimulations(int count);
    // Historical method of the historical-data view: 0 systematic, 1 with
    // flow, 2 event only. A change marks the document modified and sends the
    // chart hint 0x70 with the current station.
    int GetHistoricChartOption() const { return m_historicChartOption; }
    void SetHistoricChartOption(int option);
    int GetHistoricChartSetting() const { return m_historicChartSetting; }
    void SetHistoricChartSetting(int setting) { m_historicChartSetting = setting; }
    // The most QMED donor candidates kept for a site (the frame state's size
    // at construction); the setter accepts values of at least 1
    // (DocTarnelQOVPooling.cpp).
    int GetMaxDonorGroupSize() const { return m_maxDonorGroupSize; }
    void SetMaxDonorGroupSize(int size);
    // Nonzero: QMED donor candidates must be suitable for QMED.
    int GetDonorDialogOption() const { return m_donorDialogOption; }
    void SetDonorDialogOption(int option) { m_donorDialogOption = option; }
    int GetGroupOption() const { return m_groupOption; }
    int GetStationLabelOption() const { return m_stationLabelOption; }

    // --- Colours (palette indices 0 to 15)
    int GetEditedStationColour() const { return m_editedStationColour; }
    int GetSupplementaryStationColour() const { return m_supplementaryStationColour; }
    // Chart colour of distribution 0 to 8; 0 for another index. The setter
    // takes only indices 0 to 8 and colours 0 to 15.
    int GetDistributionColour(int distribution) const;
    void SetDistributionColour(int distribution, int colour);
    // Colour array of the pooled map, entries 0 to 8 (15 each at first).
    int GetMapColour(int entry) const;
    void SetMapColour(int entry, int colour);
    // Line settings of the pooled growth-curve chart: only values >= 0.
    int GetCurveLineOptionA() const { return m_curveLineA; }
    int GetCurveLineOptionB() const { return m_curveLineB; }
    int GetCurveLineOptionC() const { return m_curveLineC; }
    void SetCurveLineOptionA(int value);
    void SetCurveLineOptionB(int value);
    void SetCurveLineOptionC(int value);
    // Settings of the pooled map window.
    int GetCoastlineColour() const { return m_coastlineColour; }
    int GetCoastlinePenWidth() const { return m_coastlinePenWidth; }
    int GetMemberColour() const { return m_memberColour; }
    int GetMarkerSize() const { return m_markerSize; }
    void SetMapSettings(int coastlineColour, int coastlinePenWidth, int memberColour, int markerSize);

    // --- Single-site confidence intervals
    // The distribution code (8 and above: a user-defined set), the
    // fitting-method bit and the skewness correction (0 none, 1 to 4).
    void GetSiteCISettings(int& fitting, int& technique, int& skewness) const;
    // Fitting accepted up to 8 + CountUserFittings(); a new fitting sets the
    // changed flag and, unless it is 4, resets the skewness to 0 and ignores
    // the skewness argument. Technique only 1, 2, 4 or 8; skewness only 1 to 4.
    void SetSiteCISettings(int fitting, int technique, int skewness);
    // Nonzero once the confidence-interval fitting has been changed.
    int GetSiteCIChanged() const { return m_siteCIChanged; }

    // --- Standardisation (the records' options, 0 to 3)
    // Single-site option; the setter ignores values above 3.
    int GetSiteStandardisation() const { return m_siteStandardise.GetOption(); }
    int GetSiteStandardiseMode(int& option) const;
    void SetSiteStandardisation(unsigned option);
    // Pooled option: 1 standardises by the median, any other by the mean.
    int GetPooledStandardisation() const { return m_pooledStandardise.GetOption(); }
    void SetPooledStandardiseMode(unsigned option);
    // Historical option: 1 standardises by the median of the annual maxima.
    int GetHistoricStandardiseMode() const { return m_historicStandardise.GetMode(); }
    void SetHistoricStandardiseMode(unsigned option);
    // The divisor that turns the station's flows (null: the current station)
    // into growth factors: option 0 the mean of its annual maxima, option 1
    // its QMED (GetStationQMED), 2 and 3 the value 1. floodYears asks for the
    // flood-year mean or median. A result that is not a positive finite number
    // (no value, a failed QMED) and a missing station give 1.
    float GetStandardisationFactor(CStation* station = nullptr, bool floodYears = false) const;
    // The divisor of the pooled analysis for a member: by the pooled option,
    // 0 the mean of its annual maxima, 1 its QMED with the given
    // rejected-periods flag, others 1; 1 also for a result that is not a
    // positive finite number and for a null station.
    double GetGroupStandardisationValue(CStation* station, int useRejectedPeriods) const;
    // The divisor of the historical analysis: the median of the station's
    // annual maxima (null: the current station) when the historical option is
    // 1, else 1; also 1 without a station or value.
    float GetSiteStandardisationValue(CStation* station = nullptr) const;

    // --- Fitting selections
    // The single-site method set of distribution 0 to 6 (0 for others).
    int GetSelectedFittingOption(int distribution) const { return m_siteFittings.GetMethods(distribution); }
    void SetSelectedFittingOption(int distribution, int methods) { m_siteFittings.SetMethods(distribution, methods); }
    bool GetFittingSelection(int distribution, int method, int skewOption) const
    {
        return m_siteFittings.HasMethod(distribution, method, skewOption);
    }
    bool HasSelectedFittings() const { return m_siteFittings.HasSelection(); }
    // Distribution 0 to 8 of the pooled selection; false for others.
    bool IsGroupDistributionSelected(int distribution) const { return m_pooledFittings.IsSelected(distribution); }
    bool IsGroupDistributionEnabled(int distribution) const { return m_pooledFittings.IsSelected(distribution); }
    void SetGroupDistributionSelected(int distribution, bool on) { m_pooledFittings.SetSelected(distribution, on); }
    bool HasSelectedGroupFittings() const { return m_pooledFittings.HasSelection(); }
    // A new project's choice: single-site distributions 0, 2 and 6 by the
    // L-median, pooled distributions 0, 2 and 6.
    void SetDefaultFittings();
    // The site-distribution graph option (CDlgGroupSiteDist::GetOption) for
    // the project's reduced variate and pooled standardisation.
    int GetGroupSiteDistOption() const;

    // --- User-defined distributions
    // A copy of record i; past either end a record with an empty name and a
    // nonzero excluded flag.
    tag_user_parameters GetUserFitting(int index) const { return m_userFittings.GetUserParameters(index); }
    bool HasUserFittings() const { return m_userFittings.HasDistributions(); }
    // Records before the first one without a name whose excluded flag is 0.
    int CountUserFittings() const;
    // Replaces the list and marks the record modified.
    void SetUserFittings(const std::vector<tag_user_parameters>& fittings) { m_userFittings.SetList(fittings); }

    // --- Settings records, for the editors and the project file.
    CDlgReturnPeriods& GetReturnPeriodsRecord() { return m_returnPeriods; }
    CDlgSelectFittings& GetSiteFittingsRecord() { return m_siteFittings; }
    CDlgUserFitting& GetUserFittingsRecord() { return m_userFittings; }
    CDlgStandardize& GetSiteStandardiseRecord() { return m_siteStandardise; }
    CDlgStandardiseHist& GetHistoricStandardiseRecord() { return m_historicStandardise; }
    CDlgRegStandardize& GetPooledStandardiseRecord() { return m_pooledStandardise; }
    CDlgRegSelectFittings& GetPooledFittingsRecord() { return m_pooledFittings; }
    CDlgGroupSiteDist& GetGroupSiteDistRecord() { return m_groupSiteDist; }

    // --- Sample L-moments, distribution fits and quantiles
    // (DocTarnelQOVFitting.cpp): the routines of series/Fitting.h and
    // series/Quantiles.h, which hold their contracts, under the document.
    static int CountDistinctValues(std::span<const float> x);
    static int CalcSampleLMoments(double& l1, double& l2, double& t3, double& t4, double& lcv, double& t5,
                                  std::span<float> x, bool nonFloodAdjust, int fullCount);
    static ParameterSet FitDistribution(int code, int method, int skewCode, std::span<float> x,
                                        int standardisation, float qmed);
    static std::vector<double> CalcQuantiles(int code, const ParameterSet& parameters, std::span<const double> F);
    static std::vector<double> CalcCdf(int code, const ParameterSet& parameters, std::span<const double> x);
    static double GetQuantileForReturnPeriod(int code, const ParameterSet& parameters, double returnPeriod);
    static double GetQuantile(int code, const ParameterSet& parameters, int returnPeriod);

    // --- Return periods and curve grid (DocTarnelQOVCurves.cpp)
    // Years, in list order; the setter replaces the list (the record's rules).
    const std::vector<int>& GetReturnPeriodList() const { return m_returnPeriods.GetReturnPeriods(); }
    void SetReturnPeriods(const std::vector<int>& periods) { m_returnPeriods.SetReturnPeriods(periods); }
    // One value per return period, each first raised to 1.00001 when not
    // greater: scale 0 years, 1 the non-exceedance probability 1 - 1/T, 2 the
    // reduced variate of GetReducedVariate(); any other scale is scale 0.
    std::vector<double> GetReturnPeriods(int scale) const;
    // The last entry of the list (the largest while it ascends); 0 for none.
    int GetLargestReturnPeriod() const { return m_returnPeriods.GetLargestReturnPeriod(); }
    // Reduced variate of the growth curves: 0 logistic, 1 Gumbel.
    int GetReducedVariate() const { return m_reducedVariate; }
    // As BuildCurvePositions: the kind changes only with its grid.
    void SetReducedVariate(int kind) { BuildCurvePositions(kind); }
    // 2 for Gumbel, 5 for logistic: the grid starts at minus this.
    int GetCurveStart() const;
    // The reduced variate of T = 2: 0 logistic, 0.366513 Gumbel.
    double GetReducedVariateAtT2() const;
    int GetCurvePointCount() const { return m_curvePointCount; }
    // Only 10 to 100 and a change; then the grid is rebuilt.
    void SetCurvePointCount(int count);
    // Stores the kind (0 or 1; others change nothing) and rebuilds the grid:
    // x[i] = i * step - s for i = 0 .. n - 1, where s is the curve start and
    // step = (Y + s) / (n - 1), in single precision, reaches Y, the reduced
    // variate of the largest return period; p[i] is the non-exceedance
    // probability of x[i] on that scale.
    void BuildCurvePositions(int kind);
    // Copies of the grid's positions and probabilities; the grid is rebuilt
    // first when the largest return period changed since it was built.
    std::vector<double> GetCurvePositions();
    std::vector<double> GetCurveProbabilities();
    // The reduced variate of the largest return period, rounded up; 0 while
    // no project is open. Rebuilds the grid when it changed.
    int GetMaxReducedVariate();

    // --- Shell services and stations (DocTarnelQOVStations.cpp)
    // The main window's services and the message boxes; not owned, null
    // without a shell (then nothing is asked and nothing shown).
    CIHost* GetHost() const { return m_host; }
    void SetHost(CIHost* host) { m_host = host; }
    CIMessageService* GetMessageService() const { return m_messages; }
    void SetMessageService(CIMessageService* messages) { m_messages = messages; }
    // The project's supplementary station folder and whether the project
    // uses one (station loading ignores an empty folder text).
    bool UsesSupplementaryData() const { return m_useSupplementaryData; }
    CExtString GetSupplementaryFolder() const { return m_supplementaryFolder; }
    void SetSupplementaryData(bool use, const CExtString& folder);
    void SetSupplementaryActive(bool use) { m_useSupplementaryData = use; }
    void SetSupplementaryPath(const CExtString& folder) { m_supplementaryFolder = folder; }
    // Whether the folder was read from the project file, chosen in the
    // folder dialog or used to build a pool.
    bool IsSupplementaryRead() const { return m_supplementaryFolderConfirmed; }
    void SetSupplementaryRead() { m_supplementaryFolderConfirmed = true; }
    void ClearSupplementaryRead() { m_supplementaryFolderConfirmed = false; }
    bool IsSupplementaryFolderConfirmed() const { return m_supplementaryFolderConfirmed; }
    // Runs the supplementary-folder dialog through the host. On OK the use
    // flag and the folder become the chosen ones (the flag may come back
    // cleared) and the folder counts as confirmed; on Cancel, or without a
    // host, nothing changes.
    void SelectSupplementaryFolder();
    // The label of a station wherever stations are listed; empty for null.
    CExtString FormatStationLabel(const CStation* station) const;
    // The "export site" command: asks for a station file name (XML files
    // only, in the last save folder, offering "<number>.XML") and saves the
    // station there with its series files. The message that tells of the
    // export lists the kept entries the files cannot hold, at most
    // kMaxListedLines of them. False when cancelled or failed.
    bool ExportSite(CStation* station);
    // Runs the return-period editor; OK leaves the edited list in the record.
    bool RunReturnPeriodsDialog();
    // Runs the peak-flow dataset registry dialog.
    void RunPeakFlowDatasetsDialog();

    // --- Document commands (DocTarnelQOVCommands.cpp)
    // Hints of the settings editors.
    // Save: SaveProject to the project path, or through a prompt when the
    // project has none. True when written.
    bool OnFileSave();
    // Save As: a save prompt for project files only (no "All Files") in the
    // last save folder, offering the project file's stem; the chosen path
    // goes to SaveProject. False when cancelled or not written.
    bool OnFileSaveAs();
    // The settings editors, each run on its record through the host. On OK
    // each sends one hint with the current station or group (either may be
    // null): the single-site fitting selection and the user fittings
    // 0x4000000, the single-site standardisation (its flag cleared first)
    // and the historical standardisation 0x10000000, the pooled fitting
    // selection 0x8000000, the pooled standardisation 0x20000000. The first
    // four answer the editor's result (Cancel without a host).
    HostDialogResult OnSiteFittingSelection();
    HostDialogResult OnUserFittings();
    HostDialogResult OnSiteStandardise();
    HostDialogResult OnHistoricStandardise();
    void OnPooledFittingSelection();
    void OnPooledStandardise();
    // The site-distribution graph options: OK with a selection made sends
    // 0x82000 with the current group, then 0x40 with the current station,
    // each only when that object exists.
    void OnGroupSiteDistOptions();
    // The current pooling group's own fitting selection
    // (CPoolingGroup::RunFittingSelection); nothing without a current group.
    void OnGroupSettings();

    // --- What pooling reads of the project beyond the settings above
    // (DocTarnelQOVPooling.cpp): the dataset's folder and station files, the
    // program's station pool and the views told of it, the message service
    // (the program's when the project has none) and the project tree.
    CExtString GetDatasetFolder() const override;
    std::vector<CExtString> GetDatasetStationFileNames() const override;
    CStationPool* GetPoolingStationPool() override;
    void OnStationPoolBuilt(CStationPool* pool) override;
    CIMessageService* GetPoolingMessageService() const override;
    void RemoveStationFromTree(CStation* station) override;

private:
    // LoadProjectXml's reading, which throws std::bad_alloc when memory runs
    // out (DocTarnelQOVReader.cpp).
    int ReadProjectXml(const CExtString& path);
    // Package mode: writes the file set (the group reports and chart
    // images, then the project file) under one stamp that no file of the
    // output folder uses yet; the project file takes its name last, so that
    // its presence means the set is complete. Target receives the project
    // file's path. False, with the user told, when the project file could
    // not be written; a report or image that could not be written is left
    // out and the user told (DocTarnelQOVSaving.cpp). Every failure of one
    // save is told in one box.
    bool SavePackageFileSet(CExtString& target);
    // Its work once the set has claimed its temporary names: base is the
    // stamp of the set's final names before any suffix. Renames receives
    // the renames of the files but the project file, and placed how many
    // of the first of them are done while the project file's is not (an
    // exception then puts them back); saved is set once the project file
    // is in place (the save has succeeded, whatever fails after).
    bool WritePackageFileSet(CTemporaryFileSet& set, const CExtString& base, CExtString& target,
                             std::vector<FileRename>& renames, std::size_t& placed, bool& saved);
    // Why a save failed when memory ran out (the project file's tree, the
    // package set).
    static constexpr char kSaveOutOfMemoryReason[] = "There was not enough memory to finish the save.";
    // Tells the user, in one box, which files of the set under the stamp
    // could not be written: the project file first when it could not (its
    // reason), then the reports and images (the end of each name after the
    // stamp and the reason). Nothing when nothing failed. When the text
    // cannot be made (memory runs out) a short fixed text says what failed.
    void ReportSaveFailures(const CExtString& stamp, const std::string* projectFailure,
                            const std::vector<std::pair<std::string, std::string>>& failed) const;
    // Makes path the project's file and its title; the host hears of it
    // when the path changed (DocTarnelQOVViews.cpp).
    void SetProjectFile(const CExtString& path);
    // What a save that wrote target does next: modified marks cleared,
    // recent file and save folder noted. True.
    bool FinishSave(const CExtString& target);
    // Before a save to target replaces a file: true to go on. The project's
    // own file is compared with the state this copy read or wrote; another
    // file is looked at for another copy's note. Either asks the user when
    // it finds something (CDiskFileState, CFileUseNote).
    bool ConfirmReplacing(const CExtString& target);
    // Whether target names the project's own file.
    bool IsOwnFile(const CExtString& target) const;
    // Loads a station file with this project's supplementary folder when it
    // uses one (DocTarnelQOVOperations.cpp).
    bool LoadStationFile(CStation& station, std::string_view path) const;
    // A warning box with OK, when there is a message service; the texts it
    // quotes show their invisible format characters as escapes.
    void ShowWarning(const CExtString& text) const;
    // A load note, unless the notes hold it already.
    void AddLoadErrorOnce(const CExtString& message);
    // The station's load warnings (entries of its series that could not be
    // used) in one warning box; nothing when it has none. While a project
    // file is read they go to the load notes instead, each text once.
    void ShowLoadWarnings(const CStation& station);
    // Runs one settings editor through the host and, on OK, sends the hint
    // with the current pooling group (withGroup) or the current station, as
    // they are then (DocTarnelQOVCommands.cpp). Cancel without a host.
    HostDialogResult RunSettingsCommand(HostSettingsEditor editor, unsigned hint, bool withGroup);
    void Store(int& field, int value);
    // Rebuilds the grid when the largest return period or the kind differs
    // from the ones it was built for.
    void RefreshCurvePositions();

    CStation* m_currentStation = nullptr;
    CPoolingGroup* m_currentGroup = nullptr;

    // Settings records.
    CDlgStandardize m_siteStandardise;
    CDlgReturnPeriods m_returnPeriods;
    CDlgSelectFittings m_siteFittings;
    CDlgUserFitting m_userFittings;
    CDlgStandardiseHist m_historicStandardise;
    CDlgRegStandardize m_pooledStandardise;
    CDlgRegSelectFittings m_pooledFittings;
    CDlgGroupSiteDist m_groupSiteDist;

    int m_useRejectedPeriods = 0;
    int m_usePotQmed = 1;
    double m_potDispersion = kDefaultPotDispersion;
    int m_randomSeed = 0;
    int m_resamplingCount = kDefaultResamplingCount;
    int m_confidenceLevel = kDefaultConfidenceLevel;
    int m_seedUseTime = 1;
    int m_siteCIFitting = kDefaultSiteCIFitting;
    int m_siteCITechnique = kDefaultSiteCITechnique;
    int m_siteCISkewness = kDefaultSiteCISkewness;
    int m_ciMinimum = kDefaultCIMinimum;
    int m_ciMaximum = kDefaultCIMaximum;
    unsigned m_ciDisplay = kDefaultCIDisplay;
    int m_heterogeneitySimulations = kDefaultHeterogeneitySimulations;
    int m_siteCIChanged = 1;
    int m_historicChartOption = 0;
    int m_historicChartSetting = 0;
    int m_maxDonorGroupSize = kDefaultMaxDonorGroupSize;
    int m_donorDialogOption = 1;
    int m_groupOption = 1;
    int m_stationLabelOption = 0;

    int m_editedStationColour = kDefaultEditedStationColour;
    int m_supplementaryStationColour = kDefaultSupplementaryStationColour;
    std::array<int, kColourSlots> m_distributionColours{};
    std::array<int, kColourSlots> m_mapColours{};
    int m_curveLineC = 0;
    int m_curveLineB = 0;
    int m_curveLineA = 2;
    int m_coastlineColour = 0;
    int m_coastlinePenWidth = 1;
    int m_memberColour = 9;
    int m_markerSize = 10000;

    // Curve grid.
    int m_reducedVariate = 0;
    int m_curvePointCount = kDefaultCurvePointCount;
    int m_maxReducedVariate = 0;
    int m_gridLargestReturnPeriod = 0;
    std::vector<double> m_curvePositions;
    std::vector<double> m_curveProbabilities;

    CIHost* m_host = nullptr;
    CIMessageService* m_messages = nullptr;
    bool m_useSupplementaryData = false;
    CExtString m_supplementaryFolder;
    bool m_supplementaryFolderConfirmed = false;

    int m_methodYear = kMethodYear2025;
    bool m_methodYearLocked = false;
    CPeakFlowsDataset m_peakFlowsDataset;
    CExtString m_projectPath;
    CDiskFileState m_diskState;
    std::unique_ptr<CFileUseNote> m_fileNote;
    bool m_keepsFileNote = false;
    std::vector<CExtString> m_loadMessages;
    unsigned m_fileVersion = kNoFileVersion;
    CExtString m_fileDatasetName;
    bool m_exportMode = false;
    CExtString m_exportFolder;
    CExtString m_exportDescriptorFile;
    bool m_exportSiteNotes = false;
    PackageFileObserver m_packageFileObserver;
    std::function<void()> m_saveFailuresTextObserver;

    std::vector<std::unique_ptr<CStation>> m_stations;
    // Dataset stations handed to donor groups by LoadDonorStation, by number
    // (one for each distance asked for); present only while a project is read.
    std::unique_ptr<std::map<std::uint32_t, std::vector<std::shared_ptr<CStation>>>> m_sharedDonorStations;
    // The dataset stations that did not load while a project is read (present
    // only then): each is told once, in the load notes, and not read again
    // for every group or donor list that names it. The load warnings of the
    // stations loaded then go to the load notes too.
    std::unique_ptr<std::set<std::uint32_t>> m_datasetStationsNotLoaded;
    CStation* m_siteOfInterest = nullptr;
    std::vector<std::unique_ptr<CPoolingGroup>> m_poolingGroups;

    CIDocView* m_stationDetailsView = nullptr;
    CIDocView* m_siteSummaryView = nullptr;
    CIDocView* m_statFittingsView = nullptr;
    CIDocView* m_statSingleFittingView = nullptr;
    CIDocView* m_groupHeterogeneityView = nullptr;
    CIDocView* m_groupGoodnessView = nullptr;
    CIDocView* m_groupFittingsView = nullptr;
    CIDocView* m_groupFfcFittingsView = nullptr;
    CIDocView* m_groupDetailsView = nullptr;
    CIDocView* m_mapBrowser = nullptr;
};

// The open project, null when none is open. Not owned.
CDocTarnelQOV* GetProjectDocument();
// Makes the document the open project (the application, or a test); returns
// the one that was open before.
CDocTarnelQOV* SetProjectDocument(CDocTarnelQOV* document);
