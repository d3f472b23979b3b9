/*
 * Runs the registry and About dialogs as empty modal boxes with a title, through the UI hooks, and
 * keeps the welcome-screen choice in the settings store as 1 or 0.
 */
#include "shell/ShellDialogs.h"

#include "controls/UiHooks.h"
#include "project/SettingsNames.h"
#include "project/SettingsStore.h"

#include <QDialog>

namespace
{

// STAND-IN: an empty modal box with the dialog's title, so that the runs
// happen where they belong and tests can answer them.
int RunPlaceholder(QWidget* parent, const QString& title)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    // Going through CUiHooks::RunDialog lets tests answer the box with a dialog code.
    return CUiHooks::RunDialog(dialog);
}

}  // namespace

HostDialogResult RunRegistryDialog(QWidget* parent, CDocTarnelQOV* document)
{
    (void)document;
    // Accepted maps to Ok; any other code, a rejection included, maps to Cancel.
    return RunPlaceholder(parent, QStringLiteral("Peak Flow Datasets")) == QDialog::Accepted
               ? HostDialogResult::Ok
               : HostDialogResult::Cancel;
}

void RunAboutBox(QWidget* parent)
{
    RunPlaceholder(parent, QStringLiteral("About TARNEL"));
}

bool RunSupplementaryFolderDialog(QWidget* parent, bool& useFolder, CExtString& folder)
{
    (void)parent;
    (void)useFolder;
    (void)folder;
    return false;
}

void ShowWaitScopeNotice(QWidget* parent, HostWaitNotice notice)
{
    (void)parent;
    (void)notice;
}

void HideWaitScopeNotice() {}

bool ReadHideWelcomeScreen(const CSettingsStore& store)
{
    // Only a stored 1 hides the screen; a missing key reads as 0, and any other number also shows
    // the screen.
    return store.ReadInt(SettingsString(IDS_MAIN_OPTIONS), SettingsString(IDS_HIDE_WELCOME_SCREEN), 0) == 1;
}

void WriteHideWelcomeScreen(CSettingsStore& store, bool hide)
{
    store.WriteInt(SettingsString(IDS_MAIN_OPTIONS), SettingsString(IDS_HIDE_WELCOME_SCREEN), hide ? 1 : 0);
}
