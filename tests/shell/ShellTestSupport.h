#pragma once

// Shared pieces of the shell's dialog tests: small peak-flow dataset folders,
// a host that runs the shell's dialogs, and a watch on the wait notice and
// cursor at the moment each message box appears.

#include "controls/UiHooks.h"
#include "project/FrameState.h"
#include "project/IHost.h"
#include "project/TestFolders.h"
#include "qtsupport/UiHooksTestScope.h"
#include "shell/DlgSupplementaryFolder.h"
#include "shell/DlgVerifyPeakFlows.h"

#include <QApplication>
#include <QCursor>

#include <filesystem>
#include <string>
#include <vector>

namespace shell_test
{

// The one station file of the test datasets and its MD5 (md5sum).
inline constexpr const char* kStationFileText = "station 1\n";
inline constexpr const char* kStationFileMd5 = "c7139b827ea89146d27b335463fdb1eb";
// What a damaged copy holds instead, and its MD5 (md5sum).
inline constexpr const char* kDamagedFileText = "station X\n";
inline constexpr const char* kDamagedFileMd5 = "367bf1485731b3d6d43f9541c8066b31";

// Writes <root>/<folderName> with a manifest naming the dataset and listing
// the station file "1001.xml"; a damaged dataset's file does not match its
// checksum. Returns the folder.
inline std::string WriteDatasetFolder(const std::filesystem::path& root, const std::string& folderName,
                                      const std::string& name, const std::string& version = "13.0.4",
                                      bool damaged = false)
{
    const std::filesystem::path folder = root / folderName;
    tarnel_test::WriteBytes(folder / "manifest.xml",
                            "<manifest name=\"" + name + "\" version=\"" + version +
                                "\" released=\"2024-09-30\" url=\"https://example.org\">"
                                "<station number=\"1001\"><file checksum=\"" +
                                kStationFileMd5 + "\">1001.xml</file></station></manifest>");
    tarnel_test::WriteBytes(folder / "1001.xml", damaged ? kDamagedFileText : kStationFileText);
    return folder.string();
}

// A dataset record read from such a folder (manifest only, not verified).
inline CPeakFlowsDataset ReadDataset(const std::string& folder, bool isDefault = false)
{
    CPeakFlowsDataset dataset;
    dataset.SetFolder(folder);
    dataset.ReadManifest();
    dataset.SetDefault(isDefault);
    return dataset;
}

// A host of the main window as far as the shell's dialogs go.
class CTestHost : public CIHost
{
public:
    explicit CTestHost(CFrameState& frame) : m_frame(frame) {}

    std::vector<CExtString> PromptForFiles(const CFileDialogRequest&) override { return {}; }
    CExtString GetLastSaveDirectory() const override { return {}; }
    void SetLastSaveDirectory(const CExtString&) override {}
    bool ChooseSupplementaryFolder(bool& useFolder, CExtString& folder) override
    {
        return RunSupplementaryFolderDialog(useFolder, folder, m_frame, nullptr);
    }

private:
    CFrameState& m_frame;
};

// True when a verification notice is on screen.
inline bool VerificationNoticeShown()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<CDlgVerifyPeakFlows*>(window) && window->isVisible())
            return true;
    return false;
}

inline bool WaitCursorOn()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Passes every call to the test scope it wraps, noting for each message box
// whether the verification notice and the wait cursor were up.
class CNoticeWatch : public CUiHandler
{
public:
    explicit CNoticeWatch(tarnel_test::CUiHooksTestScope& scope)
        : m_scope(scope), m_previous(CUiHooks::InstallHandler(this))
    {
    }
    ~CNoticeWatch() override { CUiHooks::InstallHandler(m_previous); }
    CNoticeWatch(const CNoticeWatch&) = delete;
    CNoticeWatch& operator=(const CNoticeWatch&) = delete;

    // One entry per message box: notice and wait cursor both up.
    std::vector<bool> waitingAtMessage;

    QMessageBox::StandardButton MessageBox(const CUiMessageBoxCall& call) override
    {
        waitingAtMessage.push_back(VerificationNoticeShown() && WaitCursorOn());
        return m_scope.MessageBox(call);
    }
    int RunDialog(QDialog& dialog) override { return m_scope.RunDialog(dialog); }
    QAction* RunPopupMenu(QMenu& menu, const QPoint& position) override
    {
        return m_scope.RunPopupMenu(menu, position);
    }
    CUiFileDialogResult RunFileDialog(const CUiFileDialogCall& call) override { return m_scope.RunFileDialog(call); }
    QString BrowseFolder(const CUiFolderCall& call) override { return m_scope.BrowseFolder(call); }
    bool OpenUrl(const QString& address) override { return m_scope.OpenUrl(address); }
    void Beep() override { m_scope.Beep(); }

private:
    tarnel_test::CUiHooksTestScope& m_scope;
    CUiHandler* m_previous;
};

// The texts of the message boxes shown.
inline QStringList MessageTexts(const tarnel_test::CUiHooksTestScope& ui)
{
    QStringList texts;
    for (const CUiMessageBoxCall& call : ui.messageBoxes)
        texts.push_back(call.text);
    return texts;
}

}  // namespace shell_test
