#pragma once

// The services of the program's main window that the core needs: file and
// folder prompts, the remembered save folder, waits, the modal editors and
// dialogs, the notices to the project tree and the dashboards, and the
// report hooks of the package mode. The Qt program implements it; tests use
// doubles that answer from a script.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/ExtString.h"

class CDocTarnelQOV;
class CObject;
class CPoolingGroup;
class CStation;

// One chart image of a package save: its file name in the output folder,
// whether it was written and, when not, why.
struct CPackageChartFile
{
    CExtString fileName;
    bool written = false;
    std::string reason;
};

// The chart images of one package save, written while the save goes on: each
// group's images are drawn when the group is added and written by worker
// threads into the output folder, as the group's prefix + the chart's name +
// ".png", complete but not yet flushed to disk (the save flushes the whole
// set once, before it puts the set in place). The session shows the save's
// progress, group by group, while it lasts.
class CIPackageCharts
{
public:
    virtual ~CIPackageCharts() = default;
    virtual void AddGroup(CPoolingGroup& group, const CExtString& prefix) = 0;
    // Waits for every image of the groups added; each image's file, in the
    // order of the groups and of their images.
    virtual std::vector<CPackageChartFile> Finish() = 0;
};

// Results of the modal runs.
enum class HostDialogResult
{
    Ok,
    Cancel,
};

// The settings editors of the document the core runs.
enum class HostSettingsEditor
{
    ReturnPeriods,
    SiteFittingSelection,
    UserFittings,
    SiteStandardisation,
    HistoricStandardisation,
    PooledFittingSelection,
    PooledStandardisation,
    GroupSiteDistribution,
    GroupFittingSelection,  // the current pooling group's own record
};

// The notice of a wait scope.
enum class HostWaitNotice
{
    None,                 // the wait cursor alone
    DatasetVerification,  // while a peak-flow dataset is checked against its manifest
    StationLoading,       // while stations are loaded
};

// File-type bits of the file dialogs: each bit adds one line to the dialog's
// filter; kNoAllFiles leaves out the "All Files" line.
namespace FileTypeMask
{
inline constexpr std::uint32_t kProject = 1;       // "TARNEL project (*.txml)"
inline constexpr std::uint32_t kAnnualMaxima = 2;  // "Annual Maxima (*.am)"
inline constexpr std::uint32_t kPeaksOverThreshold = 4;
inline constexpr std::uint32_t kNoAllFiles = 32;
inline constexpr std::uint32_t kCsv = 64;
inline constexpr std::uint32_t kXml = 512;         // "XML (*xml)|*.xml|"
inline constexpr std::uint32_t kHtml = 1024;
inline constexpr std::uint32_t kPdf = 2048;
// Station XML import and export: XML files only.
inline constexpr std::uint32_t kStationXml = kXml | kNoAllFiles;
}  // namespace FileTypeMask

// What a file dialog is asked to show.
struct CFileDialogRequest
{
    bool open = true;             // false: a save dialog
    std::uint32_t typeMask = 0;   // FileTypeMask bits
    bool multiSelect = false;
    CExtString initialFolder;     // ignored when empty
    CExtString fileName;          // the name offered
    // When not null, receives the extension of the filter line selected
    // when the dialog closed ("pdf" for "PDF (*.pdf)"); empty when the line
    // names no one extension or the host cannot tell.
    CExtString* selectedExtension = nullptr;
};

class CIHost
{
public:
    virtual ~CIHost() = default;

    // Runs a file dialog. The full paths of the chosen files; empty when the
    // user cancelled.
    virtual std::vector<CExtString> PromptForFiles(const CFileDialogRequest& request) = 0;

    // The folder of the last save ("Main Options", "LastSaveDirectory").
    virtual CExtString GetLastSaveDirectory() const = 0;
    virtual void SetLastSaveDirectory(const CExtString& folder) = 0;

    // Runs the supplementary-folder dialog ("Additional pooling data"),
    // starting from the given use flag and folder. True on OK, with the
    // chosen flag and folder stored into the arguments; false on Cancel,
    // arguments unchanged. A shell without the dialog answers Cancel.
    virtual bool ChooseSupplementaryFolder(bool& useFolder, CExtString& folder)
    {
        (void)useFolder;
        (void)folder;
        return false;
    }

    // --- Folder prompt: the chosen folder, empty when the user cancelled.
    virtual CExtString PromptForFolder(std::string_view title, const CExtString& initialFolder)
    {
        (void)title;
        (void)initialFolder;
        return {};
    }

    // --- Wait scope: a wait cursor and, unless the notice is None, a notice
    // in front of the other windows until EndWait. Use CHostWaitScope.
    virtual void BeginWait(HostWaitNotice notice) { (void)notice; }
    virtual void EndWait() {}

    // --- Modal runs. Each answers Cancel in a shell without the dialog.
    // The editor of one of the document's settings records (for
    // GroupFittingSelection the group's own record); on OK the editor has
    // committed its working copy to the record.
    virtual HostDialogResult RunSettingsEditor(HostSettingsEditor editor, CDocTarnelQOV& document,
                                               CPoolingGroup* group)
    {
        (void)editor;
        (void)document;
        (void)group;
        return HostDialogResult::Cancel;
    }
    // The pooling-group dialog on a source group (or none) for the subject
    // station; on OK the group it built has been copied into result.
    virtual HostDialogResult RunPoolingGroupDialog(CDocTarnelQOV& document, CPoolingGroup* source,
                                                   CStation* subject, int mode, CPoolingGroup& result)
    {
        (void)document;
        (void)source;
        (void)subject;
        (void)mode;
        (void)result;
        return HostDialogResult::Cancel;
    }
    // The peak-flow dataset registry dialog (document null without a project).
    virtual HostDialogResult RunPeakFlowDatasetsDialog(CDocTarnelQOV* document)
    {
        (void)document;
        return HostDialogResult::Cancel;
    }

    // --- Notices to the main window: the project tree, the dashboards and
    // the recent-file list.
    virtual void AddStationToTree(CStation* station) { (void)station; }
    virtual void RemoveStationFromTree(CStation* station) { (void)station; }
    virtual void AddPoolingGroupToTree(CPoolingGroup* group) { (void)group; }
    virtual void RemovePoolingGroupFromTree(CPoolingGroup* group) { (void)group; }
    // Every document update, before the views are told.
    virtual void UpdateProjectTree(unsigned hint, CObject* object)
    {
        (void)hint;
        (void)object;
    }
    // Relabels every station item of the tree.
    virtual void RefreshStationItems() {}
    // Closes the pooled-analysis dashboards of the project.
    virtual void CloseDashboards() {}
    // Opens (or brings forward) the pooled-analysis dashboard of the group.
    virtual void OnPooledDashboard(CPoolingGroup* group) { (void)group; }
    // Adds a saved project to the recent-file list when the file exists.
    virtual void AddRecentFile(const CExtString& path) { (void)path; }
    // The project's file (its path and title) changed under a save: a save
    // under a new name, or the first save of a new project. The main window
    // names the new file in its title and the tree's captions.
    virtual void OnProjectFileChanged() {}

    // --- Reports: the package mode's XML report of a group, and the charts
    // as image files named from the prefix (the package's and the PDF
    // report's). False when not written.
    // The program answers the first with CDocTarnelQOV::CreatePackageXmlReport,
    // which the report library defines: the report created at the path (a
    // temporary name that must be free; not flushed to disk), nothing shown;
    // on failure reason receives why.
    virtual bool CreateXmlReport(CPoolingGroup& group, const CExtString& path, std::string& reason)
    {
        (void)group;
        (void)path;
        (void)reason;
        return false;
    }
    // The images of a report page with charts (the PDF report's), named as
    // the page refers to them (CHtmlReportWriter::GetPrintChartFileName).
    virtual bool WriteReportCharts(CPoolingGroup& group, const CExtString& folder, const CExtString& prefix)
    {
        (void)group;
        (void)folder;
        (void)prefix;
        return false;
    }
    // The chart images of a package save of that many groups into the
    // folder; none (no images) in a shell that draws no charts.
    virtual std::unique_ptr<CIPackageCharts> BeginPackageCharts(const CExtString& folder, int groupCount)
    {
        (void)folder;
        (void)groupCount;
        return nullptr;
    }

    // Opens a written file in the system's default program for it. False
    // when it could not be handed on (and in a shell without one).
    virtual bool OpenFile(const CExtString& path)
    {
        (void)path;
        return false;
    }
};

// Waits for the life of the object: BeginWait at construction, EndWait at the
// end. Nothing without a host.
class CHostWaitScope
{
public:
    CHostWaitScope(CIHost* host, HostWaitNotice notice) : m_host(host)
    {
        if (m_host)
            m_host->BeginWait(notice);
    }
    ~CHostWaitScope()
    {
        if (m_host)
            m_host->EndWait();
    }
    CHostWaitScope(const CHostWaitScope&) = delete;
    CHostWaitScope& operator=(const CHostWaitScope&) = delete;

private:
    CIHost* m_host;
};
