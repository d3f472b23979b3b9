#pragma once

// The dialogs of the shell that the main window and start-up run: the
// dataset registry, the About box, the supplementary-folder dialog and the
// wait notices, and the start-up screen's setting. Each goes through the UI
// hooks, so tests answer it.
//
// STAND-IN: the registry, About and supplementary-folder dialogs and the
// wait notices are plain placeholders until the shell's dialogs land; only
// this file changes then.

#include "project/IHost.h"

class CDocTarnelQOV;
class CSettingsStore;
class QWidget;

// The peak-flow dataset registry dialog over the main window's registry
// (document null without a project). Ok or Cancel as the dialog ended.
HostDialogResult RunRegistryDialog(QWidget* parent, CDocTarnelQOV* document);

// The About box with the version text, modal.
void RunAboutBox(QWidget* parent);

// The supplementary-folder dialog: true on OK with the choice stored.
bool RunSupplementaryFolderDialog(QWidget* parent, bool& useFolder, CExtString& folder);

// The notice of a wait scope in front of the other windows (nothing for
// HostWaitNotice::None), and its end.
void ShowWaitScopeNotice(QWidget* parent, HostWaitNotice notice);
void HideWaitScopeNotice();

// "Main Options"/"HideWelcomeScreen" is 1.
bool ReadHideWelcomeScreen(const CSettingsStore& store);
// Writes it at once, 1 or 0.
void WriteHideWelcomeScreen(CSettingsStore& store, bool hide);
