// The main window as the core's host and progress display.

#include "shell/FrmTarnelQOV.h"

#include "controls/UiHooks.h"
#include "project/DocTarnelQOV.h"
#include "shell/ShellDialogs.h"
#include "shell/TarnelQOVApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>

namespace
{

// The filter lines of a file-type mask, in the order of the bits.
// STAND-IN for the file dialog helper of the controls area, which takes
// this place when it lands.
QStringList FilterLines(std::uint32_t mask)
{
    const struct
    {
        std::uint32_t bit;
        const char* line;
    } lines[] = {
        {FileTypeMask::kProject, "TARNEL project (*.txml)"},
        {FileTypeMask::kAnnualMaxima, "Annual Maxima (*.am)"},
        {FileTypeMask::kPeaksOverThreshold, "Peaks Over Threshold (*.pt)"},
        {FileTypeMask::kCsv, "CSV (*.csv)"},
        {FileTypeMask::kXml, "XML (*.xml)"},
        {FileTypeMask::kHtml, "HTML (*.html)"},
        {FileTypeMask::kPdf, "PDF (*.pdf)"},
    };
    QStringList filters;
    for (const auto& line : lines)
    {
        if ((mask & line.bit) != 0)
            filters << QString::fromUtf8(line.line);
    }
    if ((mask & FileTypeMask::kNoAllFiles) == 0)
        filters << QStringLiteral("All Files (*)");
    return filters;
}

// A saved name without an extension takes the one extension of the filter
// line selected.
QString WithFilterExtension(const QString& file, const QString& filter)
{
    if (!QFileInfo(file).suffix().isEmpty())
        return file;
    static const QRegularExpression single(QStringLiteral("\\(\\*(\\.[A-Za-z0-9]+)\\)$"));
    const QRegularExpressionMatch match = single.match(filter);
    return match.hasMatch() ? file + match.captured(1) : file;
}

}  // namespace

std::vector<CExtString> CFrmTarnelQOV::PromptForFiles(const CFileDialogRequest& request)
{
    CUiFileDialogCall call;
    call.parent = this;
    call.mode = !request.open ? CUiFileDialogCall::Mode::Save
                : request.multiSelect ? CUiFileDialogCall::Mode::OpenFiles
                                      : CUiFileDialogCall::Mode::OpenFile;
    call.caption = request.open ? QStringLiteral("Open") : QStringLiteral("Save As");
    call.directory = QString::fromStdString(request.initialFolder);
    call.fileName = QString::fromStdString(request.fileName);
    call.nameFilters = FilterLines(request.typeMask);
    const CUiFileDialogResult result = CUiHooks::RunFileDialog(call);
    std::vector<CExtString> files;
    if (!result.accepted)
        return files;
    for (const QString& file : result.files)
    {
        const QString chosen = request.open ? file : WithFilterExtension(file, result.selectedFilter);
        files.emplace_back(chosen.toStdString());
    }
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
    return RunSupplementaryFolderDialog(this, useFolder, folder);
}

CExtString CFrmTarnelQOV::PromptForFolder(std::string_view title, const CExtString& initialFolder)
{
    CUiFolderCall call;
    call.parent = this;
    call.caption = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    call.directory = QString::fromStdString(initialFolder);
    return CExtString(CUiHooks::BrowseFolder(call).toStdString());
}

void CFrmTarnelQOV::BeginWait(HostWaitNotice notice)
{
    ++m_waitDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowWaitScopeNotice(this, notice);
}

void CFrmTarnelQOV::EndWait()
{
    if (m_waitDepth == 0)
        return;
    --m_waitDepth;
    HideWaitScopeNotice();
    QApplication::restoreOverrideCursor();
}

HostDialogResult CFrmTarnelQOV::RunPeakFlowDatasetsDialog(CDocTarnelQOV* document)
{
    return RunRegistryDialog(this, document);
}

void CFrmTarnelQOV::AddRecentFile(const CExtString& path)
{
    m_app.AddRecentFile(path);
}

bool CFrmTarnelQOV::CreateXmlReport(CPoolingGroup& group, const CExtString& path)
{
    (void)group;
    (void)path;
    return false;
}

bool CFrmTarnelQOV::WriteReportCharts(CPoolingGroup& group, const CExtString& folder, const CExtString& prefix)
{
    return m_chartWriter ? m_chartWriter(group, folder, prefix) : false;
}

// --- Progress: the wait notice while the station pool is built, and a bar
// in the first status-bar pane.

void CFrmTarnelQOV::ShowWaitNotice(std::string_view title, std::string_view text)
{
    (void)title;
    ShowWaitScopeNotice(this, HostWaitNotice::StationLoading);
    statusBar()->showMessage(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void CFrmTarnelQOV::HideWaitNotice()
{
    HideWaitScopeNotice();
    statusBar()->clearMessage();
}

void CFrmTarnelQOV::StartProgress(int total)
{
    if (!m_progress)
    {
        m_progress = new QProgressBar(statusBar());
        m_progress->setObjectName(QStringLiteral("progressBar"));
        m_progress->setTextVisible(false);
        statusBar()->addWidget(m_progress, 1);
    }
    m_progress->setRange(0, total);
    m_progress->setValue(0);
    m_progress->show();
}

void CFrmTarnelQOV::StepProgress()
{
    if (m_progress)
        m_progress->setValue(m_progress->value() + 1);
}

void CFrmTarnelQOV::EndProgress()
{
    if (!m_progress)
        return;
    statusBar()->removeWidget(m_progress);
    delete m_progress;
    m_progress = nullptr;
}
