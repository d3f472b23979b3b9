#pragma once

// The application object: start-up (settings file, log, command line, the
// main window, the first project, the start-up screen and the check for a
// verified default peak-flow dataset), the save question before closing, the
// recent-file list and the routing of key presses to the active view. The
// Qt application object itself belongs to main() (or to the test program);
// this object may be made and destroyed several times in one process, and
// everything it sets globally is reset when it goes. While it lives, a
// failure that the application object's net caught is followed by a refresh
// of the open project's views (RefreshAfterFailure).

#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CFrmTarnelQOV;
class CSettingsStore;
class QMenu;
class QObject;

class CTarnelQOVApp
{
public:
    static constexpr int kRecentFileCount = 4;
    static constexpr const char* kLogFileName = "tarnel_log.txt";

    // Records the start-up folder and fills the distribution method table.
    CTarnelQOVApp();
    // Deletes the main window (writing its settings when start-up failed
    // after it was made) and resets the log, the key routing and the
    // program's application object.
    ~CTarnelQOVApp();
    CTarnelQOVApp(const CTarnelQOVApp&) = delete;
    CTarnelQOVApp& operator=(const CTarnelQOVApp&) = delete;

    // What the program adds to the main window as soon as InitInstance has
    // made it, before any project is opened or saved (the layers above the
    // shell: the report chart writer and the like).
    using FrameSetup = std::function<void(CFrmTarnelQOV& frame)>;
    void SetFrameSetup(FrameSetup setup) { m_frameSetup = std::move(setup); }

    // Start-up with the command-line tokens after the program's name. False
    // ends the program before its event loop (exit code 1). The tokens are
    // the bytes the program was given (file names need not be UTF-8: they
    // are used as they are, and decoded only to be shown); the QStringList
    // form takes each argument's local 8-bit encoding.
    bool InitInstance(const std::vector<std::string>& arguments);
    bool InitInstance(const QStringList& arguments);
    // Writes the recent-file list; the exit code of a normal run (0).
    int ExitInstance();
    // Asks to save a modified project (Yes / No / Cancel): true to go on,
    // false to stop (Cancel, or a save that did not write). The question is
    // the one given (a command that says what comes after it), else "Your
    // Project has been modified, would you like to save the changes?".
    bool SaveAllModified(std::string_view question = {});

    // --- Recent files, most recent first ("Recent File List", "File1" to
    // "File4").
    const std::vector<std::string>& GetRecentFiles() const { return m_recentFiles; }
    // Adds an existing file at the top; a missing file is ignored.
    void AddRecentFile(const std::string& path);
    // Entry i when its file exists; otherwise the entry is dropped and the
    // result empty.
    std::string GetRecentFile(int index);
    // The recent-file command of entry index. An entry whose file is gone
    // is said in one box and dropped, and the open project stays as it was;
    // otherwise asks to save and opens the file in place of the open project
    // (CFrmTarnelQOV::OpenProjectInstead). True when the file was opened.
    bool OnOpenRecentFile(int index);
    // Puts the list into the menu in place of its placeholder, or shows the
    // placeholder disabled (no entries, or the automation mode).
    void OnUpdateRecentFileMenu(QMenu& menu);

    bool IsAutomation() const { return m_automation; }
    // True while InitInstance runs: the event loop has not started yet.
    bool IsStarting() const { return m_starting; }
    const std::string& GetStartupFolder() const { return m_startupFolder; }
    const std::string& GetLogsFolder() const { return m_logsFolder; }
    const std::string& GetSettingsPath() const { return m_settingsPath; }
    CSettingsStore* GetSettingsStore() const { return m_store.get(); }
    CFrmTarnelQOV* GetFrame() const { return m_frame.get(); }

    // "Main Options"/"HideWelcomeScreen": 1 hides the start-up screen; the
    // setter writes it at once.
    bool GetHideWelcomeScreen() const;
    void SetHideWelcomeScreen(bool hide);

    // The key routing (an application event filter); installed again after
    // the main window's MDI area was made or replaced.
    void InstallKeyRouting();

    // After a failure that escaped an event handler (CTarnelApplication),
    // once no handler's own event loop (a modal dialog) runs any more: the
    // command states, then every view of the open project through the
    // document's updates, the current station's bits with the current
    // station and the active group's bits with the active group. The
    // project tree keeps the item it had selected.
    void RefreshAfterFailure();

private:
    bool CheckDefaultDataset();
    // Start-up ends because the user agreed to close: the settings are
    // written and the window goes; InitInstance then gives false.
    bool EndStartupOnClose();
    void LoadRecentFiles();
    void DestroyFrame();

    std::string m_startupFolder;
    bool m_automation = false;
    std::string m_logsFolder;
    std::string m_settingsPath;
    std::unique_ptr<CSettingsStore> m_store;
    std::unique_ptr<CFrmTarnelQOV> m_frame;
    FrameSetup m_frameSetup;
    std::unique_ptr<QObject> m_keyRouter;
    std::vector<std::string> m_recentFiles;
    bool m_loggingStarted = false;
    bool m_starting = false;
    std::function<void()> m_previousRecovery;
};

// The program's application object; null when there is none.
CTarnelQOVApp* GetTarnelApp();

// The process's current directory when the application object was made;
// empty when it could not be read or there is no application object.
std::string GetStartupFolder();

// The user's Documents folder; empty when there is none.
std::string GetKnownFolder();
