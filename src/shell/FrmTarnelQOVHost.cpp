// The main window as the core's host and progress display.

#include "shell/FrmTarnelQOV.h"

#include "project/DocTarnelQOV.h"
#include "controls/FileDialogHelper.h"
#include "controls/UiHooks.h"
#include "controls/WizBrowseDirectory.h"
#include "shell/DlgPeakFlowsRegistry.h"
#include "shell/DlgSupplementaryFolder.h"
#include "shell/SettingsEditors.h"
#include "shell/WaitScope.h"
#include "shell/TarnelQOVApp.h"

#include <QProgressBar>
#include <QUrl>
#include <QStatusBar>


// Serves as the core's host: it opens file and folder dialogs, runs the dataset and settings
// dialogs, shows wait notices and a progress bar, and hands report, chart and file-open requests
// to the project, to stored chart-writer callables or to the system. PromptForFiles returns the
// chosen paths only when the dialog's DoModal gives 1, and an empty vector otherwise. It writes
// the dialog's selected extension back through the request either way. The pool-build notice is a
// CWaitScope held in m_poolNotice from ShowWaitNotice until HideWaitNotice. The progress calls go
// in order StartProgress, any number of StepProgress, then EndProgress; the bar exists only
// between StartProgress and EndProgress.
std::vector<CExtString> CFrmTarnelQOV::PromptForFiles(const CFileDialogRequest& request)
{
    CFileDialogHelper dialog(request.open, request.typeMask, this);
    dialog.SetMultiSelect(request.multiSelect ? 1 : 0);
    dialog.SetFileName(request.fileName);
    dialog.SetInitialDir(request.initialFolder);
    std::vector<CExtString> files;
    const int result = dialog.DoModal();
    // The extension is reported before the result is checked, so the caller gets it even when the
    // dialog is cancelled.
    if (request.selectedExtension != nullptr)
        *request.selectedExtension = dialog.GetSelectedExtension();
    if (result != 1)
        return files;
    for (int i = 0; i < dialog.GetFileCount(); ++i)
        files.push_back(dialog.GetFilePath(i));
    return files;
}

CExtString CFrmTarnelQOV::GetLastSaveDirectory() const
{
    return const_cast<CFrameState&>(m_state).GetLastSaveDirectory();
}

void CFrmTarnelQOV::SetLastSaveDirectory(const CExtString& folder)
{
    m_state.SetLastSaveDirectory(folder);
}

bool CFrmTarnelQOV::ChooseSupplementaryFolder(bool& useFolder, CExtString& folder)
{
    return RunSupplementaryFolderDialog(useFolder, folder, m_state, this);
}

CExtString CFrmTarnelQOV::PromptForFolder(std::string_view title, const CExtString& initialFolder)
{
    CWizBrowseDirectory browser;
    // An empty title is passed as null; the temporary string lives until the end of the full
    // expression, so its c_str pointer stays valid for the whole GetDirectory call.
    return browser.GetDirectory(this, title.empty() ? nullptr : std::string(title).c_str(), initialFolder);
}

void CFrmTarnelQOV::BeginWait(HostWaitNotice notice)
{
    m_waits->Begin(notice, this);
}

void CFrmTarnelQOV::EndWait()
{
    m_waits->End();
}

HostDialogResult CFrmTarnelQOV::RunPeakFlowDatasetsDialog(CDocTarnelQOV* document)
{
    (void)document;
    // The registry dialog works on the frame's shared state, so the document argument is not
    // needed.
    return RunPeakFlowsRegistryDialog(m_state, this);
}

HostDialogResult CFrmTarnelQOV::RunSettingsEditor(HostSettingsEditor editor, CDocTarnelQOV& document,
                                                  CPoolingGroup* group)
{
    return RunRegisteredSettingsEditor(editor, document, group, this);
}

void CFrmTarnelQOV::AddRecentFile(const CExtString& path)
{
    m_app.AddRecentFile(path);
}

void CFrmTarnelQOV::OnProjectFileChanged()
{
    ShowProjectName();
}

bool CFrmTarnelQOV::CreateXmlReport(CPoolingGroup& group, const CExtString& path, std::string& reason)
{
    CDocTarnelQOV* project = GetProject();
    // With no project open this gives false and leaves reason untouched.
    return project && project->CreatePackageXmlReport(group, path, reason);
}

bool CFrmTarnelQOV::WriteReportCharts(CPoolingGroup& group, const CExtString& folder, const CExtString& prefix)
{
    // Without a chart writer installed no charts are written and the call reports failure.
    return m_chartWriter ? m_chartWriter(group, folder, prefix) : false;
}

std::unique_ptr<CIPackageCharts> CFrmTarnelQOV::BeginPackageCharts(const CExtString& folder, int groupCount)
{
    return m_packageChartWriter ? m_packageChartWriter(folder, groupCount) : nullptr;
}

bool CFrmTarnelQOV::OpenFile(const CExtString& path)
{
    // The local path becomes a file URL with every reserved character percent-encoded.
    return CUiHooks::OpenUrl(QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded));
}

// --- Progress: the wait notice while the station pool is built, and a bar
// in the first status-bar pane.

void CFrmTarnelQOV::ShowWaitNotice(std::string_view title, std::string_view text)
{
    // The notice of the first pool build has its own texts.
    (void)title;
    (void)text;
    // A second call replaces the held scope, which ends the earlier one.
    m_poolNotice = std::make_unique<CWaitScope>(HostWaitNotice::StationLoading, this);
}

void CFrmTarnelQOV::HideWaitNotice()
{
    m_poolNotice.reset();
}

void CFrmTarnelQOV::StartProgress(int total)
{
    if (!m_progress)
    {
        // The bar is created on first use and reused by later runs until EndProgress deletes it;
        // stretch 1 lets it fill the pane.
        m_progress = new QProgressBar(statusBar());
        m_progress->setObjectName(QStringLiteral("progressBar"));
        m_progress->setTextVisible(false);
        statusBar()->addWidget(m_progress, 1);
    }
    m_progress->setRange(0, total);
    m_progress->setValue(0);
    m_progressValue = 0;
    // The timer is cleared so that the first step paints at once.
    m_progressShown.invalidate();
    m_progress->show();
}

void CFrmTarnelQOV::StepProgress()
{
    // Some 25 times a second is smooth to the eye; a repaint for every file
    // of a station pool would cost the build more than reading the files.
    constexpr qint64 kShowIntervalMs = 40;
    if (!m_progress)
        return;
    ++m_progressValue;
    // Example: a pool of 1000 files read in two seconds repaints about 50 times rather than 1000.
    // The final step always paints, so the bar ends full.
    if (!m_progressShown.isValid() || m_progressShown.elapsed() >= kShowIntervalMs ||
        m_progressValue >= m_progress->maximum())
    {
        m_progress->setValue(m_progressValue);
        m_progressShown.start();
    }
}

void CFrmTarnelQOV::EndProgress()
{
    if (!m_progress)
        return;
    // The bar is removed from the status bar before it is deleted, and the pointer is cleared so
    // that the next StartProgress builds a new one.
    statusBar()->removeWidget(m_progress);
    delete m_progress;
    m_progress = nullptr;
}
