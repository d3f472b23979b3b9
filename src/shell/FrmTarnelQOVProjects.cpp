// Opening, creating and closing the project.

#include "shell/FrmTarnelQOV.h"

#include "controls/FrmTarnelBase.h"
#include "controls/MDIClientWnd.h"
#include "project/DocTarnelQOV.h"
#include "project/IDocView.h"
#include "shell/DlgPeakFlowsRegistry.h"
#include "shell/TarnelQOVApp.h"
#include "shell/WorkgroupDlgBar.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr const char* kProjectAlreadyOpen = "There is a project already open, close it first!";
constexpr const char* kLoadErrorCode = "An error occurred loading the project file (error code: {})";
constexpr const char* kDefaultDatasetRequired = "A default Peak Flow Dataset must be set, TARNEL will now close.";
constexpr const char* kDatasetsPutBack =
    "TARNEL stays open, so the Peak Flow Dataset registry is put back as it was before Options > Peak Flow "
    "Datasets: '{}' is the default dataset again.";
constexpr const char* kDatasetsPutBackWithoutDefault =
    "TARNEL stays open, so the Peak Flow Dataset registry is put back as it was before Options > Peak Flow "
    "Datasets. It has no default dataset: register one and make it the default there before making a new project.";
constexpr const char* kNoDatasetForNewProject =
    "A new project needs a default Peak Flow Dataset, and none is registered as the default.\n\nRegister the "
    "NRFA Peak Flow Dataset and make it the default under Options > Peak Flow Datasets, then choose New Project "
    "again.";
constexpr const char* kUntitled = "Untitled";
// A project file whose dataset is still not registered after the registry
// dialog: the file, the dataset's name.
constexpr const char* kDatasetStillUnknown =
    "The project {} was not opened: the Peak Flow Dataset '{}' it was created with is not registered.";
// ... and the names of the datasets registered in the dialog meanwhile.
constexpr const char* kOneOtherRegistered = "\n\nThe Peak Flow Dataset just registered is named {}.";
constexpr const char* kOthersRegistered = "\n\nThe Peak Flow Datasets just registered are named {}.";
constexpr const char* kDashboardViewClass = "CViewGroupDashboard";
// A project another copy of the program has open: the file, who.
constexpr const char* kProjectInUseQuestion =
    "The project {} is open in another copy of TARNEL{}.\n\nIf both copies save it, each save asks before it "
    "replaces what the other saved.\n\nDo you want to open it anyway?";

std::vector<std::string> RegisteredNames(const CPeakFlowsRegistry& registry)
{
    std::vector<std::string> names;
    for (const CPeakFlowsDataset& dataset : registry.GetDatasets())
        names.push_back(dataset.GetName());
    return names;
}

std::string JoinLoadErrors(const std::vector<CExtString>& errors)
{
    std::string joined;
    for (const CExtString& error : errors)
    {
        if (!joined.empty())
            joined += "\r\n";
        joined += error;
    }
    return joined;
}

// Whether the project keeps the note of the file at path: the open
// project's own file, opened again.
bool IsNoteOf(CDocTarnelQOV* project, const CExtString& path)
{
    return project && project->GetFileNote() &&
           project->GetFileNote()->GetNotePath() == CFileUseNote::NotePathFor(path);
}

}  // namespace

void CFrmTarnelQOV::OpenProject(const CExtString& path)
{
    if (GetProject())
    {
        m_messages.ShowMessage(kProjectAlreadyOpen, CIMessageService::Icon::None, CIMessageService::Buttons::Ok);
        return;
    }
    OpenProjectInstead(path);
}

bool CFrmTarnelQOV::OpenProjectInstead(const CExtString& path)
{
    std::unique_ptr<CFileUseNote> note;
    if (!TakeProjectNote(path, note))
        return false;
    std::unique_ptr<CDocTarnelQOV> document = ReadProjectFile(path);
    if (!document)
        return false;
    // The same file opened again keeps this copy's note.
    if (IsNoteOf(GetProject(), path))
        note = GetProject()->TakeFileNote();
    document->SetKeepsFileNote(!m_app.IsAutomation());
    document->SetFileNote(std::move(note));
    CloseProject();
    m_state.GetStationPool().ClearStationPool();
    m_state.SetProject(std::move(document));
    CDocTarnelQOV* project = GetProject();
    // The groups read go into the tree bar as one batch: sorted once.
    m_treeBar->BeginGroupBatch();
    project->ShowInProjectTree();
    m_treeBar->EndGroupBatch();
    m_app.AddRecentFile(path);
    m_treeBar->SetProjectName(QString::fromStdString(project->GetProjectStem()));
    OnProjectOpened();
    // What the open project holds differently from its file is said once,
    // as a damaged entry of a dataset station is.
    const std::string notes = JoinLoadErrors(project->GetLoadErrors());
    if (!notes.empty())
        m_messages.ShowMessage(notes, CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
    return true;
}

bool CFrmTarnelQOV::TakeProjectNote(const CExtString& path, std::unique_ptr<CFileUseNote>& note)
{
    note.reset();
    if (m_app.IsAutomation())
        return true;
    if (IsNoteOf(GetProject(), path))
        return true;
    note = std::make_unique<CFileUseNote>();
    const CFileUseNote::Result result = note->Take(path);
    if (result == CFileUseNote::Result::Taken)
        return true;
    const CFileUseNote::Holder other = note->GetOtherHolder();
    note.reset();
    if (result != CFileUseNote::Result::HeldByOther)
        return true;
    return m_messages.ShowMessage(fmt::format(kProjectInUseQuestion, path, CFileUseNote::DescribeHolder(other)),
                                  CIMessageService::kCaption, CIMessageService::Icon::Warning,
                                  CIMessageService::Buttons::YesNo,
                                  CIMessageService::Answer::No) == CIMessageService::Answer::Yes;
}

std::unique_ptr<CDocTarnelQOV> CFrmTarnelQOV::ReadProjectFile(const CExtString& path)
{
    auto document = std::make_unique<CDocTarnelQOV>();
    int result = document->OpenProject(path);
    if ((result & CDocTarnelQOV::kLoadDatasetUnknown) != 0)
    {
        // The dataset the file names may be registered now; the file is read
        // again only when it was, else the attempt ends here.
        ShowLoadFailure(*document, result);
        const std::vector<std::string> before = RegisteredNames(m_state.GetPeakFlowsRegistry());
        RunPeakFlowsRegistryDialog(m_state, this);
        const CExtString dataset = document->GetFileDatasetName();
        if (!m_state.GetPeakFlowsRegistry().FindByName(dataset))
        {
            ShowDatasetStillUnknown(path, dataset, before);
            return nullptr;
        }
        document = std::make_unique<CDocTarnelQOV>();
        result = document->OpenProject(path);
    }
    if (result == 0)
        return document;
    ShowLoadFailure(*document, result);
    return nullptr;
}

void CFrmTarnelQOV::ShowDatasetStillUnknown(const CExtString& path, const CExtString& dataset,
                                            const std::vector<std::string>& registeredBefore)
{
    // A dataset registered in the dialog under another name is named, so
    // that the user sees why the project still did not open.
    std::string added;
    int addedCount = 0;
    for (const std::string& name : RegisteredNames(m_state.GetPeakFlowsRegistry()))
    {
        if (std::find(registeredBefore.begin(), registeredBefore.end(), name) != registeredBefore.end())
            continue;
        added += fmt::format("{}'{}'", added.empty() ? "" : ", ", name);
        ++addedCount;
    }
    std::string text = fmt::format(kDatasetStillUnknown, path, dataset);
    if (addedCount == 1)
        text += fmt::format(kOneOtherRegistered, added);
    else if (addedCount > 1)
        text += fmt::format(kOthersRegistered, added);
    m_messages.ShowMessage(text, CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
}

void CFrmTarnelQOV::ShowLoadFailure(const CDocTarnelQOV& document, int result)
{
    const std::string errors = JoinLoadErrors(document.GetLoadErrors());
    m_messages.ShowMessage(errors.empty() ? fmt::format(kLoadErrorCode, result) : errors,
                           CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
}

// The question whether to close the program for want of a default dataset:
// OK gives true and closes the window once the current event is done; during
// start-up, before the event loop runs, the application object ends the
// process instead (a close queued then would leave the process idle).
bool CFrmTarnelQOV::AskToCloseForDataset()
{
    if (m_messages.ShowMessage(kDefaultDatasetRequired, CIMessageService::Icon::None,
                               CIMessageService::Buttons::OkCancel) != CIMessageService::Answer::Ok)
        return false;
    m_closeAsked = true;
    if (!m_app.IsStarting())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return true;
}

void CFrmTarnelQOV::PutBackDatasetsAfterRefusedClose()
{
    if (!m_datasetsBeforeClose)
        return;
    CDatasetsBefore before = std::move(*m_datasetsBeforeClose);
    m_datasetsBeforeClose.reset();
    m_closeAsked = false;
    m_state.GetPeakFlowsRegistry() = std::move(before.registry);
    CDocTarnelQOV* project = GetProject();
    if (project && project->GetPeakFlowsDataset().GetName() != before.projectDataset.GetName())
    {
        m_state.GetStationPool().ClearStationPool();
        project->SetPeakFlowsDataset(before.projectDataset);
        project->SetMethodYear(before.methodYear);
    }
    const CPeakFlowsDataset* dataset = m_state.GetPeakFlowsRegistry().GetDefaultDataset();
    m_messages.ShowMessage(dataset ? fmt::format(kDatasetsPutBack, dataset->GetName())
                                   : std::string(kDatasetsPutBackWithoutDefault),
                           CIMessageService::Icon::Information, CIMessageService::Buttons::Ok);
}

void CFrmTarnelQOV::OnNewProject()
{
    if (!m_state.GetPeakFlowsRegistry().GetDefaultDataset())
    {
        m_messages.ShowMessage(kNoDatasetForNewProject, CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
        return;
    }
    ReplaceWithNewProject();
}

int CFrmTarnelQOV::BrowseAndOpenProject()
{
    if (!QueryCloseProject())
        return 2;
    CFileDialogRequest request;
    request.open = true;
    request.typeMask = FileTypeMask::kProject | FileTypeMask::kNoAllFiles;
    request.multiSelect = false;
    request.initialFolder = m_state.GetLastSaveDirectory();
    const std::vector<CExtString> files = PromptForFiles(request);
    if (files.empty())
        return 2;
    OpenProjectInstead(files.front());
    return 1;
}

void CFrmTarnelQOV::NewProject()
{
    auto document = std::make_unique<CDocTarnelQOV>();
    document->SetTitle(kUntitled);
    m_state.SetProject(std::move(document));
    CDocTarnelQOV* project = GetProject();
    project->SetKeepsFileNote(!m_app.IsAutomation());
    project->SetUsePotQmed(1);
    OnProjectOpened();
    project->SetDefaultFittings();
    m_state.GetStationPool().ClearStationPool();
    if (const CPeakFlowsDataset* dataset = m_state.GetPeakFlowsRegistry().GetDefaultDataset())
    {
        project->SetPeakFlowsDataset(*dataset);
        project->SetMethodYear(dataset->IsVersionMismatch() ? CDocTarnelQOV::kMethodYear2025
                                                            : CDocTarnelQOV::kMethodYear2008);
    }
    project->ClearSettingsModified();
}

bool CFrmTarnelQOV::ReplaceWithNewProject(std::string_view saveQuestion)
{
    if (!QueryCloseProject(saveQuestion))
        return false;
    CloseProject();
    NewProject();
    return true;
}

void CFrmTarnelQOV::CloseProject()
{
    if (!GetProject())
        return;
    CloseAllChildren();
    m_state.CloseProject();
    OnProjectClosed();
}

bool CFrmTarnelQOV::QueryCloseProject(std::string_view saveQuestion)
{
    return QueryCloseChildren() && m_app.SaveAllModified(saveQuestion);
}

bool CFrmTarnelQOV::QueryCloseChildren()
{
    if (!GetProject())
        return true;
    // A frame a question's answer closes or deletes drops out of the list.
    QList<QPointer<CFrmTarnelBase>> frames;
    const QList<QMdiSubWindow*> children = m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto child = children.crbegin(); child != children.crend(); ++child)
        if (auto* frame = qobject_cast<CFrmTarnelBase*>(*child))
            frames.push_back(frame);
    for (const QPointer<CFrmTarnelBase>& frame : frames)
    {
        if (!frame || !frame->HoldsUnconfirmedWork())
            continue;
        // The question is asked over the window it is about.
        if (frame->isMinimized())
            frame->showNormal();
        m_mdiArea->setActiveSubWindow(frame.data());
        if (!frame->QueryClose())
            return false;
    }
    return true;
}

void CFrmTarnelQOV::CloseAllChildren()
{
    if (!GetProject())
        return;
    // Each child frame goes at once, so that its views leave the document
    // before the document does; also one that was closed and waits for its
    // deferred deletion (the area lists it no more).
    QList<QPointer<QMdiSubWindow>> children;
    for (QMdiSubWindow* child : m_mdiArea->findChildren<QMdiSubWindow*>())
        children.push_back(child);
    for (const QPointer<QMdiSubWindow>& child : children)
        delete child.data();
}

void CFrmTarnelQOV::CloseDashboards()
{
    const CDocTarnelQOV* project = GetProject();
    if (!project)
        return;
    for (CIDocView* view : project->GetViews())
    {
        auto* widget = dynamic_cast<QWidget*>(view);
        if (!widget || !widget->inherits(kDashboardViewClass))
            continue;
        for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        {
            if (auto* child = qobject_cast<QMdiSubWindow*>(parent))
            {
                QMetaObject::invokeMethod(child, &QWidget::close, Qt::QueuedConnection);
                break;
            }
        }
    }
}

void CFrmTarnelQOV::OnProjectOpened()
{
    // The names go in while the bar is hidden, then the bar is fitted once
    // to the tree and the names as they are.
    ShowProjectName();
    m_treeBar->show();
    m_treeBar->FitWidthToLabels();
    m_projectPane->show();
    SwitchMenu(TarnelCommand::kMenuProject);
}

void CFrmTarnelQOV::OnProjectClosed()
{
    m_treeBar->hide();
    m_treeBar->ResetTree();
    UpdateTitle();
    m_projectPane->hide();
    SwitchMenu(TarnelCommand::kMenuNoProject);
}

void CFrmTarnelQOV::OpenProjectForExport(const CExtString& projectPath, const CExtString& outputFolder)
{
    OpenProject(projectPath);
    if (CDocTarnelQOV* project = GetProject())
    {
        project->SetExportMode(true);
        project->SetExportFolder(outputFolder);
    }
    RefreshCommands();
}

void CFrmTarnelQOV::NewProjectForExport(const CExtString& descriptorPath, const CExtString& outputFolder,
                                        bool siteNotes)
{
    NewProject();
    CDocTarnelQOV* project = GetProject();
    project->SetExportMode(true);
    project->SetExportDescriptorFile(descriptorPath);
    project->SetExportFolder(outputFolder);
    project->SetExportSiteNotesFlag(siteNotes);
    project->SetSiteOfInterest(std::string_view(project->GetExportDescriptorFile()));
    project->SetModifiedFlag(true);
    RefreshCommands();
}
